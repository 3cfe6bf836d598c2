// A scripted event: a date window, a daily chance, conditions and weighted
// outcomes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/world/event_condition.h"
#include "data/world/event_outcome.h"
#include "data/world/issue.h"
#include "data/saved_lists.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

class TLineReader;

class TScenarioEvent {
 public:
  TScenarioEvent() = default;
  TScenarioEvent(const TScenarioEvent&) = delete;
  TScenarioEvent& operator=(const TScenarioEvent&) = delete;

  void AddCondition(std::unique_ptr<TEventCondition> condition);
  TEventCondition* GetCondition(int index) const;
  int GetConditionCount() const { return optionalListCount(conditions); }
  // Also adds the outcome's chance to totalChance.
  void AddOutcome(std::unique_ptr<TEventOutcome> outcome);
  TEventOutcome* GetOutcome(int index) const;
  int GetOutcomeCount() const { return optionalListCount(outcomes); }
  // Draws one number below totalChance and picks by weight; null only when
  // there are no outcomes.
  TEventOutcome* PickOutcome() const;

  void Save(TStrings& list) const;
  // totalChance is taken as saved, not recomputed.
  int Load(const TStrings& list, int index, const TIssueLookup& nationIssues);
  void Load(TLineReader& reader, const TIssueLookup& nationIssues);
  // timesCanOccur and totalChance.
  void SaveTurnData(TStrings& list) const;
  int LoadTurnData(const TStrings& list, int index);
  void LoadTurnData(TLineReader& reader);

  std::string id;
  // How many more times it may fire.
  int timesCanOccur = 0;
  // Fires on its end date if it still may and its conditions hold.
  bool willOccur = false;
  // Percent chance per day inside the window.
  int chanceOccurs = 0;
  TDateTime startDate = 0;
  TDateTime endDate = 0;
  // Both absent until the first entry (saved as "NULL").
  TOptionalList<TEventCondition> conditions;
  TOptionalList<TEventOutcome> outcomes;
  int totalChance = 0;
};
