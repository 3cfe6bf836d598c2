// A candidate's plan of where to campaign: for every region directly below
// the nation a priority and whether the region is targeted. Reading a
// priority after one changed puts the entries in descending priority order,
// so the order seen by a random pick depends on whether a priority was read.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/strings.h"
#include "shared/number_list.h"

class TPoliticalUnit;

struct StrategyEntry {
  TPoliticalUnit* region = nullptr;
  bool targeted = false;
};

class ElectoralStrategy {
 public:
  // The most entries a saved text may list (a scenario has at most 150
  // regions).
  static constexpr int kMaxLoadedEntries = 150;
  // A region's priority is its value for the candidate, which the game
  // keeps within 0 .. 100.
  static constexpr int kMaxPriority = 100;

  // One entry per child of the nation, priority 0, not targeted.
  explicit ElectoralStrategy(TPoliticalUnit* nation);
  // No entries; for the loader.
  ElectoralStrategy();
  ~ElectoralStrategy();
  ElectoralStrategy(const ElectoralStrategy&) = delete;
  ElectoralStrategy& operator=(const ElectoralStrategy&) = delete;

  int GetCount() const { return entries.Count(); }
  int IndexOfRegion(const TPoliticalUnit* region) const;
  bool IsTargeted(const TPoliticalUnit* region) const;
  void SetTargeted(const TPoliticalUnit* region, bool targeted);
  int GetTargetedCount() const;
  void ClearTargets();
  // Targets every entry whose region's number is flagged (a number past the
  // flags is not): SetTargeted on many regions at once.
  void SetTargetedByNumber(const std::vector<char>& flags);
  // A random targeted region, in entry order; null when none is targeted.
  TPoliticalUnit* GetRandomTargetedRegion() const;
  // Never reorders; the next read does.
  void SetPriority(const TPoliticalUnit* region, int value);
  // Sorts descending first when a priority changed; 0 without an entry.
  int GetPriority(const TPoliticalUnit* region);
  // GetPriority of each region of the list, in its order.
  void GetPriorities(const std::vector<TPoliticalUnit*>& regions, std::vector<int>& priorities);
  // The region of the entry at an index (entry order), null outside.
  TPoliticalUnit* GetRegion(int index) const;

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index, TPoliticalUnit* nation);

 private:
  void AddChildRegions(TPoliticalUnit* nation);
  int AddEntry(TPoliticalUnit* region, int priority, bool targeted);
  StrategyEntry* EntryAt(int index) const;
  StrategyEntry* EntryOf(const TPoliticalUnit* region) const;

  // Value the priority, data the entry.
  TNumberList<int> entries;
  std::vector<std::unique_ptr<StrategyEntry>> storage;
  bool needsSort = false;
  // By region number, where the entry of that region was last seen.
  mutable std::vector<int> placeOf;
};
