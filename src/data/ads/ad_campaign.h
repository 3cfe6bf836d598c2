// One ad a candidate makes: produced over some days from an ad type at a
// quality, then switched on and off region by region, each switch taking
// effect after its type's delay. Per-region arrays have one cell per region
// and a last one for the nation.
#pragma once

#include <memory>
#include <string>

#include "shared/quib_int_array.h"

class TGameServices;
class TLineReader;
class TLineWriter;
class TStrings;

class AdCampaign {
 public:
  // Far above any level an ad reaches in play; its square stays in an int.
  static constexpr int kMaxLevel = 1000;

  // A new ad as the advertising screen or a computer player makes it.
  AdCampaign(TGameServices* game, int cellCount, int regionalFactor, int regionalDivisor, int targetPlayer,
             int powerBonus, std::string name, int productionBudget, int daysToMake, int chanceOfSuccess, int quality,
             int adType, double costCoefficient, int basePower, int turnsToStart, int turnsToCancel, int maxTurnsCanRun,
             bool universal, int backfireChance, int attackPowerBonus);
  // The bare ad a saved text is read into.
  static std::unique_ptr<AdCampaign> AdCampaignForLoading(TGameServices* game);

  // One day of production; "Ad production delayed." goes to the sink.
  void AdvanceProduction(TStrings* sink);
  // Completes at 95 percent (highly successful at chanceOfSuccess); else
  // three more days.
  void CompleteProduction(TStrings* sink);
  void FinishProduction();
  int AgeAd();
  // State 1 switches on, anything else off.
  void ScheduleRegion(int cell, int state);
  void AdvanceRegionSchedules();
  int SetHalted(int flag);
  void UpdatePower();

  double GetCostPerPerson() const;
  // Population of the regions on air, free-credit regions only with the flag.
  double GetOnAirRegionWeight(bool withFreeCredits) const;
  int GetRunningCost() const;
  int GetRegionRunningCost(int region) const;
  double GetFreeCreditShare() const;
  // "Running", "Stopping (n)", "Not running" or "Starting (n)".
  std::string GetRegionStatusText(int cell) const;
  int GetCellCount() const { return onAir.getNumCells(); }

  void Save(TLineWriter& w) const;
  void Load(TLineReader& r);

  int successful = 0;
  int highlySuccessful = 0;
  int focus = 0;
  int targetPlayer = 0;
  int productionBudget = 0;
  int daysToMake = 0;
  int totalDaysToMake = 0;
  int power = 0;
  int reservedHundred = 100;
  int chanceOfSuccess = 0;
  int universal = 0;
  double costCoefficient = 0;
  int basePower = 0;
  int backfireChance = 0;
  int attackPowerBonus = 0;
  int turnsToStart = 0;
  int turnsToCancel = 0;
  int maxTurnsCanRun = -1;
  int level = 2;
  int reservedZero = 0;
  int usesInsight = 0;
  QUIBintArray onAir;
  QUIBintArray runs;
  QUIBintArray startCountdown;
  QUIBintArray stopCountdown;
  int productionBegun = 0;
  int halted = 0;
  TGameServices* game = nullptr;
  int regionalFactor = 5;
  int regionalDivisor = 1000;
  int lifeCounter = 30;
  std::string name;
  int adType = 0;
  int quality = 0;
  QUIBintArray freeCredits;
  int productionPaid = 0;
  int backfired = 0;
  int powerBonus = 0;

 private:
  explicit AdCampaign(TGameServices* game) : game(game) {}
  double regionPopulation(int region) const;
  // One region's start and stop countdowns a day on.
  void advanceRegionSchedule(int r);
  int regionCount() const { return GetCellCount() - 1; }
};
