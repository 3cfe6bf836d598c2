// The catalogue of ad types the scenario offers, each with its three
// production qualities. Ads copy their type's values when made, so the
// catalogue never changes during play; a saved game carries it whole.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/strings.h"

class TLineReader;
class TLineWriter;

struct AdQualityStruct {
  std::string name;  // "LOW", "MED" or "HIGH"
  int budget = 0;
  int turnsToMake = 0;
  int chanceOfSuccess = 0;
};

class TAdType {
 public:
  // The most qualities a saved type may list.
  static constexpr int kMaxQualities = 16;

  int AddQuality(std::string_view name, int budget, int turnsToMake, int chanceOfSuccess);
  const AdQualityStruct* FindQuality(std::string_view name) const;
  // Level 0 "LOW", 1 "MED", 2 "HIGH", found by word; null for any other level.
  const AdQualityStruct* GetQuality(int level) const;
  int GetQualityCount() const { return static_cast<int>(qualities.size()); }

  void Save(TLineWriter& w) const;
  void Load(TLineReader& r);

  std::string id;
  std::string name;
  std::string description;
  bool universal = false;
  double costCoefficient = 0;
  int basePower = 0;
  int backfireChance = 0;
  int attackPowerBonus = 0;
  int turnsToStart = 0;
  int turnsToCancel = 0;
  int maxTurnsCanRun = -1;
  int immediatelyAvailable = 0;

 private:
  std::vector<std::unique_ptr<AdQualityStruct>> qualities;
};

// The word of a quality level, "" outside 0..2.
std::string_view adQualityWord(int level);

class TAdTypes {
 public:
  static constexpr int kMaxTypes = 1000;

  void Add(std::unique_ptr<TAdType> type);
  int GetCount() const { return static_cast<int>(types.size()); }
  int GetCountWrapper() const { return GetCount(); }
  TAdType* GetType(int index) const;
  std::string GetId(int index) const;
  TAdType* FindById(std::string_view id) const;
  int IndexOfId(std::string_view id) const;
  // The id after this one, wrapping to the first; "" for an empty catalogue.
  std::string GetNextId(std::string_view id) const;
  int GetNextIndex(int index) const;

  // Field readers by type index: a neutral value (0, false, -1 for the run
  // limit) for an index outside the catalogue.
  bool IsUniversal(int index) const;
  double GetCostCoefficient(int index) const;
  int GetBasePower(int index) const;
  int GetBackfireChance(int index) const;
  int GetAttackPowerBonus(int index) const;
  int GetTurnsToStart(int index) const;
  int GetTurnsToCancel(int index) const;
  int GetMaxTurnsCanRun(int index) const;
  int GetImmediatelyAvailable(int index) const;

  // Quality readers: 0 for a bad type or a missing quality.
  int GetBudget(int index, int level) const;
  int GetTurnsToMake(int index, int level) const;
  // Plus 50 with an insight, at most 100.
  int GetChanceOfSuccess(int index, int level, bool usesInsight) const;
  bool AnyImmediatelyAvailable() const;

  void Save(TStrings& lines) const;
  // Appends the saved types; returns the line after the last.
  int Load(const TStrings& lines, int first);

 private:
  const AdQualityStruct* quality(int index, int level) const;
  std::vector<std::unique_ptr<TAdType>> types;
};
