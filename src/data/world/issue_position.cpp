/*
 * Sets, copies, saves and loads one issue position; Save and Load handle its five fields in the
 * same fixed order.
 */
#include "data/world/issue_position.h"

#include <limits>

#include "data/world/issue.h"
#include "shared/saved_state.h"

void TIssuePosition::SetPosition(unsigned int number) {
  position = number;
  // Numbers above 7 become 0 before naming, so they and 0 are all "Unknown"; 3 gives
  // "Center-Left".
  scaleName = ideologyName(number > 7 ? 0 : static_cast<int>(number));
}

void TIssuePosition::Assign(const TIssuePosition& other) {
  id = other.id;
  scaleName = other.scaleName;
  description = other.description;
  position = other.position;
  fundraising = other.fundraising;
}

void TIssuePosition::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Text(id);
  w.Text(scaleName);
  w.Text(description);
  w.Int(position);
  w.Int(fundraising);
}

int TIssuePosition::Load(const TStrings& list, int index) {
  TLineReader r(list, index);
  Load(r);
  return r.Position();
}

void TIssuePosition::Load(TLineReader& reader) {
  id = reader.Text();
  scaleName = reader.Text();
  description = reader.Text();
  // Read as a non-negative int, so the unsigned field never holds more than the int maximum.
  position = static_cast<unsigned int>(reader.Int(0, std::numeric_limits<int>::max()));
  fundraising = reader.Int(-kSavedNumber, kSavedNumber);
}
