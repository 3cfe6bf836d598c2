/*
 * Keeps a scripted event's conditions and outcomes, keeping totalChance as the sum of the chances
 * of the outcomes added, and picks an outcome by one draw below that total. Save and Load write
 * and read the fields in one fixed order, the two lists each as a null marker or as their entries.
 * The turn-data pair carries only timesCanOccur and totalChance, in that order.
 */
#include "data/world/scenario_event.h"

#include "data/saved_lists.h"
#include "data/world/weighted_choice.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"

namespace {
// Events have a few conditions and outcomes; more is a broken text.
constexpr int kMaxLoadedEntries = 10000;
}  // namespace

void TScenarioEvent::AddCondition(std::unique_ptr<TEventCondition> condition) {
  if (!conditions) conditions.emplace();
  conditions->push_back(std::move(condition));
}

TEventCondition* TScenarioEvent::GetCondition(int index) const { return optionalListAt(conditions, index); }

void TScenarioEvent::AddOutcome(std::unique_ptr<TEventOutcome> outcome) {
  if (!outcomes) outcomes.emplace();
  // Outcomes with chances 30 and 70 make totalChance 100; a draw of 45 passes the running sum 30
  // and stops at 100, so the second outcome is picked.
  totalChance += outcome->chance;
  outcomes->push_back(std::move(outcome));
}

TEventOutcome* TScenarioEvent::GetOutcome(int index) const { return optionalListAt(outcomes, index); }

TEventOutcome* TScenarioEvent::PickOutcome() const {
  const int r = Random(totalChance);
  return GetOutcome(weightedChoice(r, GetOutcomeCount(), [this](int i) { return (*outcomes)[i]->chance; }));
}

void TScenarioEvent::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Text(id);
  w.Int(timesCanOccur);
  w.Flag(willOccur);
  w.Int(chanceOccurs);
  w.Date(startDate);
  w.Date(endDate);
  saveOptionalList(w, conditions, [&list](const TEventCondition& c) { c.Save(list); });
  saveOptionalList(w, outcomes, [&list](const TEventOutcome& o) { o.Save(list); });
  // Written after both lists; Load reads it in the same place.
  w.Int(totalChance);
}

int TScenarioEvent::Load(const TStrings& list, int index, const TIssueLookup& nationIssues) {
  TLineReader r(list, index);
  Load(r, nationIssues);
  return r.Position();
}

void TScenarioEvent::Load(TLineReader& r, const TIssueLookup& nationIssues) {
  id = r.Text();
  // Numbers are read within plus or minus kSavedNumber.
  timesCanOccur = r.Int(-kSavedNumber, kSavedNumber);
  willOccur = r.Flag();
  chanceOccurs = r.Int(-kSavedNumber, kSavedNumber);
  startDate = r.Date();
  endDate = r.Date();
  // At most kMaxLoadedEntries entries are read for each list.
  conditions =
      loadOptionalList<TEventCondition>(r, kMaxLoadedEntries, [](TLineReader& rd, TEventCondition& c) { c.Load(rd); });
  outcomes = loadOptionalList<TEventOutcome>(
      r, kMaxLoadedEntries, [&nationIssues](TLineReader& rd, TEventOutcome& o) { o.Load(rd, nationIssues); });
  totalChance = r.Int(-kSavedNumber, kSavedNumber);
}

void TScenarioEvent::SaveTurnData(TStrings& list) const {
  TLineWriter w(list);
  w.Int(timesCanOccur);
  w.Int(totalChance);
}

int TScenarioEvent::LoadTurnData(const TStrings& list, int index) {
  TLineReader r(list, index);
  LoadTurnData(r);
  return r.Position();
}

void TScenarioEvent::LoadTurnData(TLineReader& r) {
  const int times = r.Int(-kSavedNumber, kSavedNumber);
  totalChance = r.Int(-kSavedNumber, kSavedNumber);
  // Assigned only after both numbers have been read, in the order SaveTurnData writes them.
  timesCanOccur = times;
}
