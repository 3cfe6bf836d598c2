// A candidate's crusaders: the ones hired (at most five) and the one hire
// that may be under way. The headquarters own it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/campaign/crusader.h"
#include "data/campaign/upgrade.h"
#include "platform/rtl/strings.h"

class TLineReader;

class CrusadersBox {
 public:
  static constexpr int kMaxCrusaders = 5;
  static constexpr int kHiringDays = 10;
  // Region counts a saved text may give (per-region tables hold 150).
  static constexpr int kMaxRegions = 150;

  explicit CrusadersBox(int regionCount);
  // The loading form; Load fills every field.
  static std::unique_ptr<CrusadersBox> CrusadersBoxForLoading();

  // True when no hire is under way and one more crusader may join.
  bool CanStartHiring() const { return !IsHiring() && CanHire(); }
  // Starts a hire; false, with nothing changed, when CanStartHiring does not
  // hold. The caller pays for the hire only once it is started.
  bool StartHiring(const std::string& name, int basePower, int days);
  // One day of the hire; true when the crusader joined today.
  bool AdvanceHiring();
  // The pending hire joins the list.
  void HireCrusader();
  // An empty name or the pending one cancels the hire under way (its progress
  // stays for the next hire); any other name dismisses that crusader. True
  // when something was cancelled or dismissed.
  bool RemoveCrusader(const std::string& name);

  bool IsHiring() const { return hiring->active != 0; }
  int GetHiringProgress() const { return hiring->progress; }
  int GetHiringProgressNeeded() const { return hiring->threshold; }
  int GetHiringCPPerDay() const { return hiring->progressPerStep; }
  int GetHiringDays() const { return kHiringDays; }
  // Command points the hire under way takes in a turn of the given days:
  // the days it still needs, at most the turn's, at its daily rate. The
  // turn's count and the screen's spend and refund all use this, so a hire
  // cancelled in a later turn gives back what that turn's count charged.
  int GetHiringCommitment(int daysPerTurn) const;

  int GetCount() const { return static_cast<int>(crusaderList.size()); }
  bool CanHire() const { return GetCount() < kMaxCrusaders; }
  int CountInRegion(int region) const;

  // Per crusader, by index in hiring order.
  std::string GetName(int i) const;
  int GetRegion(int i) const;
  void SetRegion(int i, int region);
  int GetDaysLeft(int i) const;
  void SetDaysLeft(int i, int days);
  int GetBasePower(int i) const;
  int GetEnergy(int i) const;
  void LoseEnergy(int i, int n);
  void GainEnergy(int i, int n);
  int GetMode(int i) const;
  std::string GetModeText(int i) const;
  std::string GetStatusText(int i) const;
  std::string GetStatusNumberText(int i) const;
  void ToggleStatus(int i);
  bool IsResting(int i) const;
  int GetRegionVisits(int i, int region) const;
  void AddRegionVisit(int i, int region);
  void SetAllRegionVisits(int i, int value);

  // The shape of the hire tracker the box builds and keeps between days;
  // a text that gives another is refused.
  static bool IsOneHire(const Upgrade& hiring);

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int first);
  // Leaves the box as it was when the text is malformed.
  void Load(TLineReader& reader);

  std::vector<std::unique_ptr<Crusader>> crusaderList;
  std::unique_ptr<Upgrade> hiring;
  int regionCount = 0;
  int hiringDays = kHiringDays;
  std::string pendingName;
  int pendingBasePower = 0;
  int pendingDays = 0;

 private:
  struct ForLoading {};
  explicit CrusadersBox(ForLoading) {}
  Crusader* at(int i, const char* where) const;
};
