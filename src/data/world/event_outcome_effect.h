// One effect of a scripted event's outcome: momentum on the outcome's issue
// or money, for a party, a candidate, a running mate or the holders of an
// issue position.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/strings.h"

class TLineReader;

// "party" 0, "leader" 1, "viceleader" 2, "issue_position" 3 (any case); anything else 0.
int parseEffectTarget(std::string_view text);
// "momentum" 0, "financial" 1 (any case); anything else 0.
int parseEffectKind(std::string_view text);

class TEventOutcomeEffect {
 public:
  enum Target { kParty = 0, kLeader = 1, kViceLeader = 2, kIssuePosition = 3 };
  enum Kind { kMomentum = 0, kFinancial = 1 };

  TEventOutcomeEffect() = default;
  TEventOutcomeEffect(int target, int kind) : target(target), kind(kind) {}

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index);
  void Load(TLineReader& reader);

  int target = kParty;
  int kind = kMomentum;
  std::string targetId;
  int amount = 0;
};
