// One scheduled debate: a party's primary debate, or a general-election
// debate of the candidates or of the running mates. Which list holds a
// general-election debate tells the two kinds apart.
#pragma once

#include <string_view>

#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

// "FRENCH" in any case.
bool isFrenchDebateWord(std::string_view word);
// "VICELEADER" in any case: a running mates' debate.
bool isViceLeaderDebateWord(std::string_view word);

class TDebate {
 public:
  TDebate() = default;

  // Three lines: day number, percent to qualify, French flag.
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int first);

  TDateTime date = 0;
  int percentToQualify = 0;
  int french = 0;
};
