// The national economy: one level that drifts a step at a time toward
// targets the scenario offers, drawn by weight.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/rtl/strings.h"

class TGameServices;
class TLineReader;

// "slow" 1, "normal" 2, "fast" 3 (any case); anything else 0.
int parseEconomySpeed(std::string_view text);

struct EconomyTrend {
  int targetValue = 0;
  int weight = 0;
  int speed = 0;
};

class TEconomy {
 public:
  static constexpr int kMinValue = 1;
  static constexpr int kMaxValue = 5;

  explicit TEconomy(TGameServices* game) : game(game) {}
  TEconomy(const TEconomy&) = delete;
  TEconomy& operator=(const TEconomy&) = delete;

  // Adds the trend's weight to totalWeight.
  void AddTrend(std::unique_ptr<EconomyTrend> trend);
  int GetTrendCount() const { return static_cast<int>(trends.size()); }
  EconomyTrend* GetTrend(int index) const;
  // Draws the trend to follow by weight; none without trends.
  void PickTrend();
  // Drops the current trend once the level has reached its target.
  void RemoveTrendIfReached();
  // Once per simulated day.
  void Advance();

  // value, step, totalWeight, the trends, the current trend's index or -1.
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index);
  void Load(TLineReader& reader);

  TGameServices* game = nullptr;
  // Held within kMinValue..kMaxValue by Advance.
  int value = 3;
  int step = 0;
  int totalWeight = 0;
  std::vector<std::unique_ptr<EconomyTrend>> trends;
  // One of trends, or null.
  EconomyTrend* currentTrend = nullptr;

 private:
  int currentIndex() const;
};
