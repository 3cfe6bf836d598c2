/*
 * Owns the scenario's simple events, its scripted events and the ids of the fired events, and
 * saves them as three blocks in that order; an absent block is written as a null marker. Load
 * reads all three blocks into locals before replacing any member. The turn data holds the simple
 * events in full, but only timesCanOccur and totalChance of each scripted event, and LoadTurnData
 * copies those two numbers onto the scripted events already held, matched by position.
 */
#include "data/world/scenario_events.h"

#include <algorithm>

#include "data/saved_lists.h"
#include "shared/saved_state.h"

namespace {

// Scenarios hold dozens of events; more is a broken text.
constexpr int kMaxLoadedEntries = 100000;

// Writes a null marker for an absent list, otherwise the count and then each id; loadOccurred
// reads the same shape back.
void saveOccurred(TLineWriter& w, const TStringList* occurred) {
  if (!occurred) {
    w.Null();
    return;
  }
  w.Int(occurred->Count());
  for (int i = 0; i < occurred->Count(); ++i) w.Text((*occurred)[i]);
}

std::unique_ptr<TStringList> loadOccurred(TLineReader& r) {
  if (r.Null()) return nullptr;
  auto ids = std::make_unique<TStringList>();
  // The count is capped at kMaxLoadedEntries.
  const int n = r.Count(kMaxLoadedEntries);
  for (int i = 0; i < n; ++i) ids->Add(r.Text());
  return ids;
}

TOptionalList<TSSimpleEvent> loadSimpleEvents(TLineReader& r, const TIssueLookup& nationIssues) {
  return loadOptionalList<TSSimpleEvent>(
      r, kMaxLoadedEntries, [&nationIssues](TLineReader& rd, TSSimpleEvent& e) { e.Load(rd, nationIssues); });
}

}  // namespace

void TScenarioEvents::AddSimpleEvent(std::unique_ptr<TSSimpleEvent> event) {
  if (!simpleEvents) simpleEvents.emplace();
  simpleEvents->push_back(std::move(event));
}

TSSimpleEvent* TScenarioEvents::GetSimpleEvent(int index) const { return optionalListAt(simpleEvents, index); }

std::unique_ptr<TSSimpleEvent> TScenarioEvents::RemoveSimpleEvent(const TSSimpleEvent* event) {
  if (!simpleEvents) return nullptr;
  // Matched by pointer, not by content.
  auto it =
      std::find_if(simpleEvents->begin(), simpleEvents->end(), [event](const auto& e) { return e.get() == event; });
  if (it == simpleEvents->end()) return nullptr;
  auto removed = std::move(*it);
  // The later events move down one index.
  simpleEvents->erase(it);
  return removed;
}

void TScenarioEvents::AddScenarioEvent(std::unique_ptr<TScenarioEvent> event) {
  if (!scenarioEvents) scenarioEvents.emplace();
  scenarioEvents->push_back(std::move(event));
}

TScenarioEvent* TScenarioEvents::GetScenarioEvent(int index) const { return optionalListAt(scenarioEvents, index); }

void TScenarioEvents::MarkOccurred(std::string_view id) {
  // The list is made on the first id.
  if (!occurred) occurred = std::make_unique<TStringList>();
  // An id that IndexOf already finds is not added again.
  if (occurred->IndexOf(id) < 0) occurred->Add(id);
}

// Recorded without regard to case, but asked for exactly: a condition must
// name the event as the event names itself.
bool TScenarioEvents::HasOccurred(std::string_view id) const {
  // False when no id has been marked yet.
  if (!occurred) return false;
  for (int i = 0; i < occurred->Count(); ++i)
    if (occurred->Get(i) == id) return true;
  return false;
}

void TScenarioEvents::Save(TStrings& list) const {
  TLineWriter w(list);
  saveOptionalList(w, simpleEvents, [&list](const TSSimpleEvent& e) { e.Save(list); });
  saveOptionalList(w, scenarioEvents, [&list](const TScenarioEvent& e) { e.Save(list); });
  saveOccurred(w, occurred.get());
}

int TScenarioEvents::Load(const TStrings& list, int index, const TIssueLookup& nationIssues) {
  TLineReader r(list, index);
  Load(r, nationIssues);
  return r.Position();
}

void TScenarioEvents::Load(TLineReader& r, const TIssueLookup& nationIssues) {
  auto simple = loadSimpleEvents(r, nationIssues);
  auto scripted = loadOptionalList<TScenarioEvent>(
      r, kMaxLoadedEntries, [&nationIssues](TLineReader& rd, TScenarioEvent& e) { e.Load(rd, nationIssues); });
  // All three blocks are read before any member changes.
  auto ids = loadOccurred(r);
  simpleEvents = std::move(simple);
  scenarioEvents = std::move(scripted);
  occurred = std::move(ids);
}

void TScenarioEvents::SaveTurnData(TStrings& list) const {
  TLineWriter w(list);
  saveOptionalList(w, simpleEvents, [&list](const TSSimpleEvent& e) { e.Save(list); });
  // Each scripted event writes only its two turn numbers here, so LoadTurnData has to read them
  // with TScenarioEvent::LoadTurnData.
  saveOptionalList(w, scenarioEvents, [&list](const TScenarioEvent& e) { e.SaveTurnData(list); });
  saveOccurred(w, occurred.get());
}

int TScenarioEvents::LoadTurnData(const TStrings& list, int index, const TIssueLookup& nationIssues) {
  TLineReader r(list, index);
  LoadTurnData(r, nationIssues);
  return r.Position();
}

// Read whole before anything changes, so a broken text leaves the events as
// they were. The scripted events' lines update the first events in list
// order; lines for events this side does not hold are dropped.
void TScenarioEvents::LoadTurnData(TLineReader& r, const TIssueLookup& nationIssues) {
  auto simple = loadSimpleEvents(r, nationIssues);
  // These events only carry the two numbers read for each entry; none of them is kept.
  auto numbers = loadOptionalList<TScenarioEvent>(r, kMaxLoadedEntries,
                                                  [](TLineReader& rd, TScenarioEvent& e) { e.LoadTurnData(rd); });
  auto ids = loadOccurred(r);

  simpleEvents = std::move(simple);
  // A null marker for the scripted events drops every event held.
  if (!numbers) {
    scenarioEvents.reset();
  } else {
    // With 5 entries read and 3 events held, n is 3 and the last two entries are lost; with 2 read
    // and 3 held, the third event keeps its own numbers.
    const int n = std::min(static_cast<int>(numbers->size()), GetScenarioEventCount());
    for (int i = 0; i < n; ++i) {
      (*scenarioEvents)[i]->timesCanOccur = (*numbers)[i]->timesCanOccur;
      (*scenarioEvents)[i]->totalChance = (*numbers)[i]->totalChance;
    }
  }
  occurred = std::move(ids);
}
