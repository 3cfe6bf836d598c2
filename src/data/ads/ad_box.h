// A candidate's ads. Most operations take the ad's index in the box and
// forward to the ad; the box adds the free broadcast credits.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ads/ad_campaign.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

class TGameServices;

class AdBox {
 public:
  // Upper bound on the ad count Load accepts.
  static constexpr int kMaxAds = 1000;
  // Upper bound on the region cell count Load accepts; every ad's arrays must have exactly that
  // many cells.
  static constexpr int kMaxCells = 151;
  // Cap on the line count of each credit list read by Load.
  static constexpr int kMaxTableLines = 100000;

  // The table may be null; GetFreeCreditsLeft then returns 0 for every name.
  AdBox(int cellCount, int regionalFactor, int regionalDivisor, int regionalism,
        std::unique_ptr<TStringList> freeCreditTable, TGameServices* game);
  // The bare box a saved text is read into.
  static std::unique_ptr<AdBox> AdBoxForLoading(TGameServices* game);

  void CreateAd(int targetPlayer, int powerBonus, const std::string& name, int productionBudget, int daysToMake,
                int chanceOfSuccess, int quality, int adType, double costCoefficient, int basePower, int turnsToStart,
                int turnsToCancel, int maxTurnsCanRun, bool universal, int backfireChance, int attackPowerBonus);
  void ChangeAdType(int ad, int adType, const std::string& name, int productionBudget, int daysToMake,
                    int chanceOfSuccess, bool universal, double costCoefficient, int basePower, int turnsToStart,
                    int turnsToCancel, int maxTurnsCanRun, int backfireChance, int attackPowerBonus);
  // Ads after the removed one shift down, so indices held elsewhere go stale.
  void RemoveAd(int ad);
  int GetCount() const { return static_cast<int>(ads.size()); }
  // The ad itself, null outside the box.
  AdCampaign* GetAd(int ad) const;

  // Every per-ad accessor below goes through at(). Only GetAd answers a bad index with null.
  void SetFocus(int ad, int v) { at(ad).focus = v; }
  int GetFocus(int ad) const { return at(ad).focus; }
  void SetTargetPlayer(int ad, int v) { at(ad).targetPlayer = v; }
  int GetTargetPlayer(int ad) const { return at(ad).targetPlayer; }
  void SetProductionBudget(int ad, int v) { at(ad).productionBudget = v; }
  int GetProductionBudget(int ad) const { return at(ad).productionBudget; }
  void SetUsesInsight(int ad, int v) { at(ad).usesInsight = v; }
  int GetUsesInsight(int ad) const { return at(ad).usesInsight; }
  int GetPower(int ad) const { return at(ad).power; }
  // Sets the remaining days and the total together, so production restarts at full length.
  void SetDaysToMake(int ad, int v) { at(ad).daysToMake = at(ad).totalDaysToMake = v; }
  int GetDaysToMake(int ad) const { return at(ad).daysToMake; }
  int GetTotalDaysToMake(int ad) const { return at(ad).totalDaysToMake; }
  int HasProductionBegun(int ad) const { return at(ad).productionBegun; }
  int IsHalted(int ad) const { return at(ad).halted; }
  void SetSuccessful(int ad, int v) { at(ad).successful = v; }
  int IsSuccessful(int ad) const { return at(ad).successful; }
  int IsHighlySuccessful(int ad) const { return at(ad).highlySuccessful; }
  void SetPowerBonus(int ad, int v) { at(ad).powerBonus = v; }
  void SetAdType(int ad, int v) { at(ad).adType = v; }
  int GetAdType(int ad) const { return at(ad).adType; }
  void SetName(int ad, const std::string& v) { at(ad).name = v; }
  std::string GetName(int ad) const { return at(ad).name; }
  void SetChanceOfSuccess(int ad, int v) { at(ad).chanceOfSuccess = v; }
  int GetChanceOfSuccess(int ad) const { return at(ad).chanceOfSuccess; }
  void SetQuality(int ad, int v) { at(ad).quality = v; }
  int GetQuality(int ad) const { return at(ad).quality; }
  void SetUniversal(int ad, int v) { at(ad).universal = v; }
  int IsUniversal(int ad) const { return at(ad).universal; }
  void SetCostCoefficient(int ad, double v) { at(ad).costCoefficient = v; }
  void SetBasePower(int ad, int v) { at(ad).basePower = v; }
  void SetBackfireChance(int ad, int v) { at(ad).backfireChance = v; }
  int GetBackfireChance(int ad) const { return at(ad).backfireChance; }
  void SetAttackPowerBonus(int ad, int v) { at(ad).attackPowerBonus = v; }
  int GetAttackPowerBonus(int ad) const { return at(ad).attackPowerBonus; }
  void SetTurnsToStart(int ad, int v) { at(ad).turnsToStart = v; }
  int GetTurnsToStart(int ad) const { return at(ad).turnsToStart; }
  void SetTurnsToCancel(int ad, int v) { at(ad).turnsToCancel = v; }
  int GetTurnsToCancel(int ad) const { return at(ad).turnsToCancel; }
  void SetMaxTurnsCanRun(int ad, int v) { at(ad).maxTurnsCanRun = v; }
  int GetMaxTurnsCanRun(int ad) const { return at(ad).maxTurnsCanRun; }
  // Only sets the flag; nothing here clears it.
  void SetProductionPaid(int ad) { at(ad).productionPaid = 1; }
  int IsProductionPaid(int ad) const { return at(ad).productionPaid; }
  void SetBackfired(int ad, int v) { at(ad).backfired = v; }
  int HasBackfired(int ad) const { return at(ad).backfired; }
  // Region indexes the ad's per-region cells; the last cell is the nation.
  bool IsRunningInRegion(int ad, int region) const { return at(ad).onAir.getValue(region) != 0; }
  int GetRunsInRegion(int ad, int region) const { return at(ad).runs.getValue(region); }
  void AddRunInRegion(int ad, int region) { at(ad).runs.incrementValue(region, 1); }
  int GetStartCountdown(int ad, int region) const { return at(ad).startCountdown.getValue(region); }
  // Writes the countdown directly, without ScheduleRegion's cancelling of the opposite countdown.
  void SetStartCountdown(int ad, int region, int v) { at(ad).startCountdown.setValue(region, v); }
  int GetStopCountdown(int ad, int region) const { return at(ad).stopCountdown.getValue(region); }
  void SetStopCountdown(int ad, int region, int v) { at(ad).stopCountdown.setValue(region, v); }
  bool UsesFreeCreditsInRegion(int ad, int region) const { return at(ad).freeCredits.getValue(region) != 0; }
  void SetUsesFreeCreditsInRegion(int ad, int region, bool v) { at(ad).freeCredits.setValue(region, v ? 1 : 0); }

  double GetCostPerPerson(int ad) const { return at(ad).GetCostPerPerson(); }
  int GetRunningCost(int ad) const { return at(ad).GetRunningCost(); }
  int GetRegionRunningCost(int ad, int region) const { return at(ad).GetRegionRunningCost(region); }
  // Returns 0 when clearing. When setting, every cell is scheduled off and the cell count is
  // returned.
  int SetHalted(int ad, int flag) { return at(ad).SetHalted(flag); }
  // State 1 schedules the region on; any other value schedules it off.
  void ScheduleRegion(int ad, int region, int state) { at(ad).ScheduleRegion(region, state); }
  void AdvanceRegionSchedules(TStrings* sink);
  void AdvanceProduction(TStrings* sink);
  void FinishProduction(int ad) { at(ad).FinishProduction(); }
  void AgeAds();
  // Every ad's power from its production; returns the number of ads.
  int UpdatePowers();
  // True when any ad still has production days left.
  bool IsMakingAd() const;
  // The first ad in production; -1 (and a report) when there is none.
  int getNumAdMaking() const;
  int CountAdsRunningInRegion(int region) const;
  std::string GetRegionStatusText(int ad, int region) const { return at(ad).GetRegionStatusText(region); }

  // Credits of the table under the name less those used; a speck below 0
  // counts as 0. 0 without a table or an entry.
  double GetFreeCreditsLeft(std::string_view name) const;
  // Logged amounts for the name plus the free-credit share of each ad bearing that name.
  double GetFreeCreditsUsed(std::string_view name) const;
  void RecordFreeCreditsUsed(std::string_view name, double amount);

  void Save(TStrings& lines) const;
  // Reads every ad apart and changes the box only when the whole text reads.
  int Load(const TStrings& lines, int first);

  // Both lists stay owned by the box and are replaced by the next Load. The table may be null; the
  // log never is.
  int GetCellCount() const { return cellCount; }
  int GetRegionalism() const { return regionalism; }
  const TStringList* GetFreeCreditTable() const { return freeCreditTable.get(); }
  const TStringList* GetFreeCreditLog() const { return freeCreditLog.get(); }

 private:
  // Loading box: no ads, zero cells and default regional settings until Load fills it in.
  explicit AdBox(TGameServices* game) : game(game) {}
  // A bad index raises EListError, as any list of the platform does.
  AdCampaign& at(int ad) const;

  std::vector<std::unique_ptr<AdCampaign>> ads;
  int cellCount = 0;
  // Defaults a box keeps until Load; the one-region cost multiplies by the factor and divides by
  // the divisor, e.g. 5/1000.
  int regionalFactor = 5;
  int regionalDivisor = 1000;
  int regionalism = 0;
  TGameServices* game = nullptr;
  // Null means no credits are granted under any name.
  std::unique_ptr<TStringList> freeCreditTable;
  // Default member initializer, so the loading constructor also starts with an empty log.
  std::unique_ptr<TStringList> freeCreditLog = std::make_unique<TStringList>();
};
