// One weighted outcome of a scripted event: what it does to an issue of the
// nation, its effects on candidates and money, and its headline.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/world/event_outcome_effect.h"
#include "data/world/issue.h"
#include "platform/rtl/strings.h"

class TLineReader;

class TEventOutcome {
 public:
  TEventOutcome() = default;
  TEventOutcome(const TEventOutcome&) = delete;
  TEventOutcome& operator=(const TEventOutcome&) = delete;

  void AddEffect(std::unique_ptr<TEventOutcomeEffect> effect) { effects.push_back(std::move(effect)); }
  // Null outside 0..count-1.
  TEventOutcomeEffect* GetEffect(int index) const;
  int GetEffectCount() const { return static_cast<int>(effects.size()); }

  void Save(TStrings& list) const;
  // An issue id the nation does not hold leaves the outcome without issue.
  int Load(const TStrings& list, int index, const TIssueLookup& nationIssues);
  void Load(TLineReader& reader, const TIssueLookup& nationIssues);

  // Weight among the event's outcomes.
  int chance = 0;
  int profileChange = 0;
  // Percent chance that the issue's centres move, how far and toward which
  // centre (1..7).
  int centreMoveChance = 0;
  int centreMoveDistance = 0;
  int targetCentre = 0;
  // Despite the name: the percent chance per region that the momentum
  // effects take hold.
  int momentumChange = 0;
  std::string headline;
  // One of the nation's issue slots; not owned.
  TIssue* issue = nullptr;
  std::vector<std::unique_ptr<TEventOutcomeEffect>> effects;
};
