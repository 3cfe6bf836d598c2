// The scenario's simple issue events and scripted events, with the ids of the
// scripted events that have fired.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/world/issue.h"
#include "data/saved_lists.h"
#include "data/world/scenario_event.h"
#include "data/world/simple_event.h"
#include "platform/rtl/strings.h"

class TGameServices;
class TLineReader;

class TScenarioEvents {
 public:
  explicit TScenarioEvents(TGameServices* game) : game(game) {}
  TScenarioEvents(const TScenarioEvents&) = delete;
  TScenarioEvents& operator=(const TScenarioEvents&) = delete;

  void AddSimpleEvent(std::unique_ptr<TSSimpleEvent> event);
  TSSimpleEvent* GetSimpleEvent(int index) const;
  int GetSimpleEventCount() const { return optionalListCount(simpleEvents); }
  // Takes the event out of the list and hands it to the caller, who may
  // still read it; null when the list does not hold it.
  std::unique_ptr<TSSimpleEvent> RemoveSimpleEvent(const TSSimpleEvent* event);

  void AddScenarioEvent(std::unique_ptr<TScenarioEvent> event);
  TScenarioEvent* GetScenarioEvent(int index) const;
  int GetScenarioEventCount() const { return optionalListCount(scenarioEvents); }

  // Ids are compared without regard to case, both when recording and when
  // asking, so one event is one entry whatever the spelling.
  void MarkOccurred(std::string_view id);
  bool HasOccurred(std::string_view id) const;

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index, const TIssueLookup& nationIssues);
  void Load(TLineReader& reader, const TIssueLookup& nationIssues);
  // The simple events in full, the two changing numbers of each scripted
  // event and the fired ids.
  void SaveTurnData(TStrings& list) const;
  int LoadTurnData(const TStrings& list, int index, const TIssueLookup& nationIssues);
  void LoadTurnData(TLineReader& reader, const TIssueLookup& nationIssues);

  TGameServices* game = nullptr;
  // Each absent until its first entry (saved as "NULL").
  TOptionalList<TSSimpleEvent> simpleEvents;
  TOptionalList<TScenarioEvent> scenarioEvents;
  std::unique_ptr<TStringList> occurred;
};
