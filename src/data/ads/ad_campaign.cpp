/*
 * An ad first moves through production: AdvanceProduction counts daysToMake down, and
 * CompleteProduction rolls the outcome at zero. After that its region arrays drive broadcasting:
 * ScheduleRegion switches a region at once or starts a countdown, and AdvanceRegionSchedules ticks
 * those countdowns, flipping onAir when they reach zero. UpdatePower derives power from base
 * power, success and bonuses, while the cost methods price regions from level, population from the
 * game services and the cost coefficient or regional factor. Save and Load handle every field in
 * one fixed order that must stay in step.
 */
#include "data/ads/ad_campaign.h"

#include <algorithm>
#include <cmath>

#include "data/game_services.h"
#include "data/world/money_scale.h"
#include "platform/rtl/sysutils.h"
#include "shared/chance.h"
#include "shared/saved_state.h"

// Every per-region array gets cellCount cells; fields not passed in, such as level 2, keep their
// defaults.
AdCampaign::AdCampaign(TGameServices* game_, int cellCount, int regionalFactor_, int regionalDivisor_,
                       int targetPlayer_, int powerBonus_, std::string name_, int productionBudget_, int daysToMake_,
                       int chanceOfSuccess_, int quality_, int adType_, double costCoefficient_, int basePower_,
                       int turnsToStart_, int turnsToCancel_, int maxTurnsCanRun_, bool universal_, int backfireChance_,
                       int attackPowerBonus_)
    : targetPlayer(targetPlayer_),
      productionBudget(productionBudget_),
      daysToMake(daysToMake_),
      totalDaysToMake(daysToMake_),
      chanceOfSuccess(chanceOfSuccess_),
      universal(universal_ ? 1 : 0),
      costCoefficient(costCoefficient_),
      basePower(basePower_),
      backfireChance(backfireChance_),
      attackPowerBonus(attackPowerBonus_),
      turnsToStart(turnsToStart_),
      turnsToCancel(turnsToCancel_),
      maxTurnsCanRun(maxTurnsCanRun_),
      onAir(cellCount),
      runs(cellCount),
      startCountdown(cellCount),
      stopCountdown(cellCount),
      game(game_),
      regionalFactor(regionalFactor_),
      regionalDivisor(regionalDivisor_),
      name(std::move(name_)),
      adType(adType_),
      quality(quality_),
      freeCredits(cellCount),
      powerBonus(powerBonus_) {}

std::unique_ptr<AdCampaign> AdCampaign::AdCampaignForLoading(TGameServices* game) {
  return std::unique_ptr<AdCampaign>(new AdCampaign(game));
}

// Marks production begun even when nothing is left to make. Example: daysToMake 1 drops to 0 and
// the outcome is rolled that day.
void AdCampaign::AdvanceProduction(TStrings* sink) {
  productionBegun = 1;
  if (daysToMake <= 0) return;
  if (--daysToMake > 0) return;
  CompleteProduction(sink);
}

// On the 5 percent failure, successful stays 0 and three more days are set, so the outcome is
// rolled again when they run out. The message is added only when a sink is given.
void AdCampaign::CompleteProduction(TStrings* sink) {
  if (chance(95)) {
    successful = 1;
    highlySuccessful = chance(chanceOfSuccess) ? 1 : 0;
    return;
  }
  daysToMake = 3;
  if (sink) sink->Add("Ad production delayed.");
}

// Forces success without a roll; highlySuccessful keeps its value.
void AdCampaign::FinishProduction() {
  productionBegun = 1;
  daysToMake = 0;
  successful = 1;
}

// An ad still in production returns its days left. Example: at level 2, lifeCounter 30 drops to 27
// and the call returns 3.
int AdCampaign::AgeAd() {
  if (daysToMake != 0) return daysToMake;
  // Read by nothing; held within what a save keeps.
  lifeCounter = static_cast<int>(std::max<long long>(static_cast<long long>(lifeCounter) - (level + 1), -kSavedNumber));
  return level + 1;
}

// The last command wins: a countdown running the other way is cancelled, so
// an ad switched off never ends on air (and is never charged), nor the
// reverse.
void AdCampaign::ScheduleRegion(int cell, int state) {
  if (!onAir.isNumCellWithinBounds(cell, "AdCampaign::ScheduleRegion")) return;
  const bool on = onAir.getValue(cell) != 0;
  const int start = startCountdown.getValue(cell);
  const int stop = stopCountdown.getValue(cell);
  // Example: off, turnsToStart 2, no countdown: the start countdown is set to 2 and the region
  // goes on air after two AdvanceRegionSchedules. A start countdown already running is not
  // restarted.
  if (state == 1) {
    if (on) {
      if (stop != 0) stopCountdown.setValue(cell, 0);
      return;
    }
    stopCountdown.setValue(cell, 0);
    if (turnsToStart <= 0)
      onAir.setValue(cell, 1);
    else if (start <= 0)
      startCountdown.setValue(cell, turnsToStart);
    return;
  }
  if (!on) {
    if (start != 0) startCountdown.setValue(cell, 0);
    return;
  }
  startCountdown.setValue(cell, 0);
  if (turnsToCancel <= 0)
    onAir.setValue(cell, 0);
  else if (stop <= 0)
    stopCountdown.setValue(cell, turnsToCancel);
}

// The fast path skips only regions whose countdowns are both at or below 0, which
// advanceRegionSchedule would leave unchanged anyway.
void AdCampaign::AdvanceRegionSchedules() {
  const int cells = GetCellCount();
  // Most regions count nothing down: find those that do in the plain cells.
  if (startCountdown.getNumCells() >= cells && stopCountdown.getNumCells() >= cells) {
    const int* start = startCountdown.getCells();
    const int* stop = stopCountdown.getCells();
    for (int r = 0; r < cells; ++r)
      if (start[r] > 0 || stop[r] > 0) advanceRegionSchedule(r);
    return;
  }
  for (int r = 0; r < cells; ++r) advanceRegionSchedule(r);
}

// Start is handled before stop, so when both reach zero on the same day the region ends off air.
void AdCampaign::advanceRegionSchedule(int r) {
  if (startCountdown.getValue(r) > 0) {
    startCountdown.incrementValue(r, -1);
    if (startCountdown.getValue(r) == 0) onAir.setValue(r, 1);
  }
  if (stopCountdown.getValue(r) > 0) {
    stopCountdown.incrementValue(r, -1);
    if (stopCountdown.getValue(r) == 0) onAir.setValue(r, 0);
  }
}

// Halting schedules every cell off, the nation's included; with turnsToCancel above 0 regions stop
// only after their countdowns. Clearing the halt switches nothing back on.
int AdCampaign::SetHalted(int flag) {
  halted = flag;
  if (flag == 0) return 0;
  for (int r = 0; r < GetCellCount(); ++r) ScheduleRegion(r, 0);
  return GetCellCount();
}

// The power is formed wide and held within what a save keeps: the base and
// the bonus a save may hold at their edges.
void AdCampaign::UpdatePower() {
  // Example: base 10, highly successful, bonus 3 gives 10+1+2+3 = 16. An unsuccessful ad has power
  // 0.
  const long long sum = static_cast<long long>(basePower) + 1 + (highlySuccessful ? 2 : 0) + powerBonus;
  power = successful ? static_cast<int>(std::clamp<long long>(sum, -kSavedNumber, kSavedNumber)) : 0;
}

// Example: level 2 gives (2*2*3*0.5+1) = 7, times the money coefficient, 0.00005 and the cost
// coefficient.
double AdCampaign::GetCostPerPerson() const {
  return (level * level * 3 * 0.5 + 1) * game->getMoneyCoefficient() * 0.00005 * costCoefficient;
}

double AdCampaign::regionPopulation(int region) const { return game->getRegionPopulation(region); }

// regionCount excludes the last cell, so the nation's population is never added.
double AdCampaign::GetOnAirRegionWeight(bool withFreeCredits) const {
  double sum = 0;
  for (int r = 0; r < regionCount(); ++r)
    if (onAir.getValue(r) != 0 && (withFreeCredits || freeCredits.getValue(r) == 0)) sum += regionPopulation(r);
  return sum;
}

// Only on-air regions without free credits are paid for.
int AdCampaign::GetRunningCost() const {
  // A cost coefficient at its range's end prices a nation far past an int:
  // the turn's cost is money, held at the int's bounds.
  return heldMoney(std::trunc(GetCostPerPerson() * GetOnAirRegionWeight(false)));
}

// Prices the region whether or not the ad runs there. Example: level 2, population 1,000,000,
// factor 5, divisor 1000 gives 7 * 1,000,000 * 5 / 1000 = 7000.
int AdCampaign::GetRegionRunningCost(int region) const {
  // Level at most 1,000, a population within an int and a saved factor of
  // up to +-1e8 make at most ~3.2e23: inside a float, far past an int. The
  // cost is money, held at the int's bounds like the ad's running cost.
  const double cost = (level * level * 1.5 + 1) * regionPopulation(region) * regionalFactor / regionalDivisor;
  return heldMoney(std::trunc(static_cast<float>(cost)));
}

// Counts free-credit regions whether on air or not. Example: populations 300 and 700 with credits
// in the first give 0.3; a zero total gives 0.
double AdCampaign::GetFreeCreditShare() const {
  double free = 0, all = 0;
  for (int r = 0; r < regionCount(); ++r) {
    const double population = regionPopulation(r);
    all += population;
    if (freeCredits.getValue(r) != 0) free += population;
  }
  return all > 0 ? free / all : 0;
}

// A countdown below 1 means no switch is pending.
std::string AdCampaign::GetRegionStatusText(int cell) const {
  if (onAir.getValue(cell) != 0) {
    const int stop = stopCountdown.getValue(cell);
    return stop < 1 ? "Running" : "Stopping (" + std::to_string(stop) + ")";
  }
  const int start = startCountdown.getValue(cell);
  return start < 1 ? "Not running" : "Starting (" + std::to_string(start) + ")";
}

// The order here is the one Load reads; adding a field means changing both.
void AdCampaign::Save(TLineWriter& w) const {
  for (int v : {successful, highlySuccessful, focus, targetPlayer, productionBudget, daysToMake, totalDaysToMake, power,
                reservedHundred, chanceOfSuccess, universal})
    w.Int(v);
  w.Real(costCoefficient);
  for (int v : {basePower, backfireChance, attackPowerBonus, turnsToStart, turnsToCancel, maxTurnsCanRun, level,
                reservedZero, usesInsight})
    w.Int(v);
  for (const QUIBintArray* a : {&onAir, &runs, &startCountdown, &stopCountdown}) a->save(w);
  for (int v : {productionBegun, halted, regionalFactor, regionalDivisor, lifeCounter}) w.Int(v);
  w.Text(name);
  w.Int(adType);
  w.Int(quality);
  freeCredits.save(w);
  for (int v : {productionPaid, backfired, powerBonus}) w.Int(v);
}

// Region array sizes are not checked here; AdBox::Load compares them with the box's cell count
// after all ads have read.
void AdCampaign::Load(TLineReader& r) {
  for (int* v : {&successful, &highlySuccessful, &focus, &targetPlayer, &productionBudget, &daysToMake,
                 &totalDaysToMake, &power, &reservedHundred, &chanceOfSuccess, &universal})
    *v = r.Int(-kSavedNumber, kSavedNumber);
  costCoefficient = r.Real(-kSavedNumber, kSavedNumber);
  for (int* v : {&basePower, &backfireChance, &attackPowerBonus, &turnsToStart, &turnsToCancel, &maxTurnsCanRun, &level,
                 &reservedZero, &usesInsight})
    *v = r.Int(-kSavedNumber, kSavedNumber);
  for (QUIBintArray* a : {&onAir, &runs, &startCountdown, &stopCountdown}) a->load(r);
  // Squared in every cost.
  if (level < 0 || level > kMaxLevel) r.Fail("an ad's level " + IntToStr(level) + " is outside 0 .. " + IntToStr(kMaxLevel));
  for (int* v : {&productionBegun, &halted, &regionalFactor}) *v = r.Int(-kSavedNumber, kSavedNumber);
  // The one-region cost divides by it.
  regionalDivisor = r.Int(1, kSavedNumber);
  lifeCounter = r.Int(-kSavedNumber, kSavedNumber);
  name = r.Text();
  adType = r.Int(-kSavedNumber, kSavedNumber);
  quality = r.Int(-kSavedNumber, kSavedNumber);
  freeCredits.load(r);
  for (int* v : {&productionPaid, &backfired, &powerBonus}) *v = r.Int(-kSavedNumber, kSavedNumber);
}
