// One named position a scenario offers on an issue, on the 1..7 scale.
#pragma once

#include <string>

#include "platform/rtl/strings.h"

class TLineReader;

class TIssuePosition {
 public:
  // The loader's empty position.
  TIssuePosition() = default;
  explicit TIssuePosition(unsigned int number) { SetPosition(number); }

  // Also names the position with its ideology word.
  void SetPosition(unsigned int number);
  void Assign(const TIssuePosition& other);

  // id, scaleName, description, position, fundraising.
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index);
  // scaleName is taken as saved, not recomputed from the number.
  void Load(TLineReader& reader);

  std::string id;
  std::string scaleName;
  std::string description;
  unsigned int position = 0;
  int fundraising = 0;
};
