/*
 * Maps condition keywords to kinds and saves a condition as two lines, the kind and then the
 * subject id, which are read back in that order.
 */
#include "data/world/event_condition.h"

#include "data/world/keywords.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

int parseConditionKind(std::string_view text) {
  const int i = keywordIndex(KeywordLower(text), {"who", "event_occurred", "event_not_occurred"});
  // Keyword positions equal the Kind values; a miss falls back to kWho.
  return i < 0 ? TEventCondition::kWho : i;
}

void TEventCondition::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Int(kind);
  w.Text(subjectId);
}

int TEventCondition::Load(const TStrings& list, int index) {
  TLineReader r(list, index);
  Load(r);
  return r.Position();
}

void TEventCondition::Load(TLineReader& r) {
  kind = r.Int(-kSavedNumber, kSavedNumber);
  subjectId = r.Text();
}
