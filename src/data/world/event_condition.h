// A condition of a scripted event: on a candidate still in the race, or on
// another scripted event having fired or not.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/strings.h"

class TLineReader;

// "who" 0, "event_occurred" 1, "event_not_occurred" 2 (any case); anything else 0.
int parseConditionKind(std::string_view text);

class TEventCondition {
 public:
  enum Kind { kWho = 0, kEventOccurred = 1, kEventNotOccurred = 2 };

  TEventCondition() = default;
  explicit TEventCondition(int kind) : kind(kind) {}

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index);
  void Load(TLineReader& reader);

  int kind = kWho;
  // A candidate's id or a scripted event's id.
  std::string subjectId;
};
