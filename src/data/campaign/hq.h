// A candidate's headquarters: the keeper of his command points, the budget
// every campaign activity draws on, and the owner of his crusaders. It also
// carries the per-region targeting tables and the targeting points they use.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "data/campaign/crusaders_box.h"
#include "platform/rtl/strings.h"

class TGameServices;
class TLineReader;
class TPlayer;

class HQ {
 public:
  // Rows of the per-region tables: the most regions a scenario may have.
  static constexpr int kRegionRows = 150;
  // Entries per row.
  static constexpr int kRowWidth = 1;
  using TRegionTable = std::array<std::array<int, kRowWidth>, kRegionRows>;

  // For a new game. The game answers for the owner's candidate.
  HQ(TPlayer* player, TGameServices* game, int regionCount, int baseCP);
  // The loading form; Load fills every field.
  static std::unique_ptr<HQ> HQForLoading(TPlayer* player, TGameServices* game);

  // Command points.
  int GetAvailableCP() const { return cpTotal - cpSpent; }
  // Whether n points are free. Granting 0 points is no refusal, and a
  // negative amount is never granted (it would give points back unchecked).
  bool CanSpendCP(int n) const;
  // Commits n points when CanSpendCP(n); otherwise changes nothing.
  bool SpendCP(int n);
  // Gives n points back, unchecked: a take-back in a later turn than its
  // spending frees points the day's recount no longer holds, so the points
  // free may exceed the total until the next recount. Returns n.
  int RefundCP(int n);
  // The candidate's established level + baseCP + morale, at least 1.
  int CalcDailyCP() const;
  int CalcTurnCP(int days) const { return days * CalcDailyCP(); }
  int GetMorale() const { return morale; }
  void SetMorale(int value) { morale = value; }

  // True when a crusader joined by this day's step.
  bool AdvanceCrusaderHiring() { return crusaders->AdvanceHiring(); }

  // Targeting.
  int GetTargetingCP() const { return targetingCP; }
  void AddTargetingCP(int n) { targetingCP += n; }
  int GetTargetingPointsTotal() const;
  int GetTargetingPointsUsed() const;
  int GetTargetingPointsFree() const { return GetTargetingPointsTotal() - GetTargetingPointsUsed(); }
  bool IsRegionTargeted(int region, int slot) const;
  bool IsRegionTargetedPositive(int region, int slot) const;
  int CountPositiveTargets(int region) const;
  int CountNonPositiveTargets(int region) const;
  void ClearRegionTables();
  void ClearSecondTargetingTable();

  // The same lines serve saved games and the per-turn network state.
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int first);
  // Leaves the headquarters as they were when the text is malformed.
  void Load(TLineReader& reader);

  int morale = 0;
  TPlayer* player = nullptr;
  TGameServices* game = nullptr;
  int cpTotal = 0;
  int cpSpent = 0;
  int reserved1 = 0;
  int reserved2 = 0;
  int fixedThree = 3;
  std::string text1;
  std::string text2;
  std::unique_ptr<CrusadersBox> crusaders;
  TRegionTable regionTable{};
  TRegionTable targetingTable{};
  TRegionTable secondTargetingTable{};
  int regionCount = 0;
  // Entries per row the targeting operations look at: 1 below regionCount.
  std::array<int, kRegionRows> targetingSlots{};
  int baseCP = 0;
  int targetingCP = 0;

 private:
  HQ(TPlayer* player, TGameServices* game);
  int establishedLevel() const;
  // The targeting entry, or 0 (reported) outside the table.
  int targetingEntry(int region, int slot, const char* where) const;
  int countTargets(int region, bool positive, const char* where) const;
  // Rows the targeting operations walk.
  int rowsInUse() const;
};
