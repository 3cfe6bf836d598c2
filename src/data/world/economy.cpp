/*
 * Moves an economy level one step at a time toward the target of a trend drawn by weight, and
 * saves and restores that state as lines. Advance draws a trend when none is current. It then
 * steps the level by one, with a chance whose argument grows with the days elapsed, the distance
 * to the target and a random draw on the trend's speed. Reaching the target drops the trend, so a
 * later day draws again. The current trend is held by pointer into trends and saved as its index.
 */
#include "data/world/economy.h"

#include <algorithm>
#include <cstdlib>

#include "data/game_services.h"
#include "data/world/keywords.h"
#include "data/world/weighted_choice.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "shared/chance.h"
#include "shared/saved_state.h"

namespace {
// A scenario offers a few trends; more is a broken text.
constexpr int kMaxLoadedTrends = 10000;
}  // namespace

// keywordIndex's position plus one, so a miss gives 0.
int parseEconomySpeed(std::string_view text) { return keywordIndex(KeywordLower(text), {"slow", "normal", "fast"}) + 1; }

void TEconomy::AddTrend(std::unique_ptr<EconomyTrend> trend) {
  totalWeight += trend->weight;
  trends.push_back(std::move(trend));
}

EconomyTrend* TEconomy::GetTrend(int index) const {
  return index >= 0 && index < GetTrendCount() ? trends[index].get() : nullptr;
}

void TEconomy::PickTrend() {
  const int r = Random(totalWeight);
  // GetTrend turns an out-of-range choice, as with no trends, into null.
  currentTrend = GetTrend(weightedChoice(r, GetTrendCount(), [this](int i) { return trends[i]->weight; }));
}

void TEconomy::RemoveTrendIfReached() {
  if (!currentTrend || value != currentTrend->targetValue) return;
  // Taking the weight back keeps totalWeight the sum of the listed trends' weights, as AddTrend
  // builds it.
  totalWeight -= currentTrend->weight;
  trends.erase(trends.begin() + currentIndex());
  currentTrend = nullptr;
}

void TEconomy::Advance() {
  if (!game) return;
  if (!currentTrend) PickTrend();
  if (!currentTrend) return;
  const int elapsed = DaysBetween(game->getStartDate(), game->getToday());
  const int total = DaysBetween(game->getStartDate(), game->getElectionDay());
  const int d = std::abs(value - currentTrend->targetValue);
  if (d > 0) {
    const int r = Random(currentTrend->speed);
    // A campaign of no days counts as over: the chance of its last day.
    const double x = total > 0 ? elapsed / (total / (static_cast<double>(d) * (r + 1))) : d * (r + 1.0);
    // x is elapsed × d × (r + 1) / total: on day 25 of 100, two steps from the target and with r
    // 1, x is 25 / (100 / 4) = 1.0.
    step = chance(x) ? 1 : 0;
  } else {
    step = chance(0.01) ? 1 : 0;
  }
  // At the target the else branch runs, so the rare step moves the level downward, away from it.
  if (currentTrend->targetValue > value)
    value += step;
  else
    value -= step;
  // The rare drop away from a reached target must not leave the scale.
  value = std::clamp(value, kMinValue, kMaxValue);
  // Only a taken step can reach a target; step is zero again whenever Advance gets past this
  // point.
  if (step > 0) {
    RemoveTrendIfReached();
    step = 0;
  }
}

int TEconomy::currentIndex() const {
  for (int i = 0; i < GetTrendCount(); ++i)
    if (trends[i].get() == currentTrend) return i;
  return -1;
}

void TEconomy::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Int(value);
  w.Int(step);
  w.Int(totalWeight);
  w.Int(GetTrendCount());
  for (const auto& t : trends) {
    w.Int(t->targetValue);
    w.Int(t->weight);
    w.Int(t->speed);
  }
  w.Int(currentIndex());
}

int TEconomy::Load(const TStrings& list, int index) {
  TLineReader r(list, index);
  Load(r);
  return r.Position();
}

// All fields are read into locals first and assigned together below; totalWeight is taken as
// saved, not summed from the trends.
void TEconomy::Load(TLineReader& r) {
  const int newValue = r.Int(-kSavedNumber, kSavedNumber);
  const int newStep = r.Int(-kSavedNumber, kSavedNumber);
  const int newWeight = r.Int(-kSavedNumber, kSavedNumber);
  const int n = r.Count(kMaxLoadedTrends);
  std::vector<std::unique_ptr<EconomyTrend>> newTrends;
  for (int i = 0; i < n; ++i) {
    auto t = std::make_unique<EconomyTrend>();
    t->targetValue = r.Int(-kSavedNumber, kSavedNumber);
    t->weight = r.Int(-kSavedNumber, kSavedNumber);
    t->speed = r.Int(-kSavedNumber, kSavedNumber);
    newTrends.push_back(std::move(t));
  }
  // The current trend must be one of those just read.
  const int current = r.Int(-1, n - 1);
  value = newValue;
  step = newStep;
  totalWeight = newWeight;
  trends = std::move(newTrends);
  // -1, which currentIndex saves when there is no trend, restores none.
  currentTrend = current >= 0 ? trends[current].get() : nullptr;
}
