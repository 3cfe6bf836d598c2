/*
 * Ad types are scenario templates. Each TAdType holds cost, power, timing and backfire settings
 * plus a list of named qualities (budget, turns to make, chance of success). TAdTypes keeps them
 * in order and looks them up by index or id; its index getters return a neutral default (0, or -1
 * for maxTurnsCanRun) outside the list instead of throwing. Quality levels 0, 1 and 2 map to the
 * quality names "LOW", "MED" and "HIGH". Save and Load mirror each other field by field, and
 * TAdTypes::Load appends to the types already held.
 */
#include "data/ads/ad_types.h"

#include <algorithm>

#include "shared/saved_state.h"

namespace {

// As the scenario's range of the type's base power: an ad made from the type
// adds its level (up to 1,000) and its bonuses, within what a save keeps.
constexpr int kMaxAdTypeBasePower = 10'000'000;

}  // namespace

// A level outside 0..2 gives an empty view, which GetQuality takes as no quality.
std::string_view adQualityWord(int level) {
  static constexpr std::string_view kWords[] = {"LOW", "MED", "HIGH"};
  return level >= 0 && level < 3 ? kWords[level] : std::string_view();
}

// Duplicate names are accepted; FindQuality returns the first. The new quality's index is
// returned.
int TAdType::AddQuality(std::string_view qualityName, int budget, int turnsToMake, int chanceOfSuccess) {
  qualities.push_back(std::make_unique<AdQualityStruct>(
      AdQualityStruct{std::string(qualityName), budget, turnsToMake, chanceOfSuccess}));
  return static_cast<int>(qualities.size()) - 1;
}

const AdQualityStruct* TAdType::FindQuality(std::string_view qualityName) const {
  for (const auto& q : qualities)
    if (q->name == qualityName) return q.get();
  return nullptr;
}

const AdQualityStruct* TAdType::GetQuality(int level) const {
  const std::string_view word = adQualityWord(level);
  return word.empty() ? nullptr : FindQuality(word);
}

void TAdType::Save(TLineWriter& w) const {
  w.Text(id);
  w.Text(name);
  w.Text(description);
  w.Flag(universal);
  w.Real(costCoefficient);
  w.Int(basePower);
  w.Int(backfireChance);
  w.Int(attackPowerBonus);
  w.Int(turnsToStart);
  w.Int(turnsToCancel);
  w.Int(maxTurnsCanRun);
  w.Int(immediatelyAvailable);
  w.Int(GetQualityCount());
  for (const auto& q : qualities) {
    w.Text(q->name);
    w.Int(q->budget);
    w.Int(q->turnsToMake);
    w.Int(q->chanceOfSuccess);
  }
}

void TAdType::Load(TLineReader& r) {
  id = r.Text();
  name = r.Text();
  description = r.Text();
  universal = r.Flag();
  costCoefficient = r.Real(-kSavedNumber, kSavedNumber);
  basePower = r.Int(-kMaxAdTypeBasePower, kMaxAdTypeBasePower);
  backfireChance = r.Int(-kSavedNumber, kSavedNumber);
  attackPowerBonus = r.Int(-kSavedNumber, kSavedNumber);
  turnsToStart = r.Int(-kSavedNumber, kSavedNumber);
  turnsToCancel = r.Int(-kSavedNumber, kSavedNumber);
  maxTurnsCanRun = r.Int(-kSavedNumber, kSavedNumber);
  immediatelyAvailable = r.Int(-kSavedNumber, kSavedNumber);
  // At most kMaxQualities qualities are read for each type.
  const int n = r.Count(kMaxQualities);
  for (int i = 0; i < n; ++i) {
    const std::string qualityName = r.Text();
    const int budget = r.Int(-kSavedNumber, kSavedNumber);
    const int turns = r.Int(-kSavedNumber, kSavedNumber);
    const int chance = r.Int(-kSavedNumber, kSavedNumber);
    AddQuality(qualityName, budget, turns, chance);
  }
}

void TAdTypes::Add(std::unique_ptr<TAdType> type) { types.push_back(std::move(type)); }

TAdType* TAdTypes::GetType(int index) const { return index >= 0 && index < GetCount() ? types[index].get() : nullptr; }

std::string TAdTypes::GetId(int index) const {
  const TAdType* t = GetType(index);
  return t ? t->id : std::string();
}

TAdType* TAdTypes::FindById(std::string_view id) const {
  const int i = IndexOfId(id);
  return i < 0 ? nullptr : types[i].get();
}

int TAdTypes::IndexOfId(std::string_view id) const {
  for (int i = 0; i < GetCount(); ++i)
    if (types[i]->id == id) return i;
  return -1;
}

// Cycles through the ids: with a, b, c, "b" gives "c", while "c" or an unknown id gives "a". An
// empty list gives an empty string.
std::string TAdTypes::GetNextId(std::string_view id) const {
  if (types.empty()) return {};
  const int i = IndexOfId(id);
  return GetId(i == -1 || i + 1 == GetCount() ? 0 : i + 1);
}

// Example with three types: 0 gives 1, 2 gives 0, -1 gives 0. With no types every index gives 0.
int TAdTypes::GetNextIndex(int index) const { return index < 0 || index >= GetCount() - 1 ? 0 : index + 1; }

bool TAdTypes::IsUniversal(int i) const { return GetType(i) && GetType(i)->universal; }
double TAdTypes::GetCostCoefficient(int i) const { return GetType(i) ? GetType(i)->costCoefficient : 0; }
int TAdTypes::GetBasePower(int i) const { return GetType(i) ? GetType(i)->basePower : 0; }
int TAdTypes::GetBackfireChance(int i) const { return GetType(i) ? GetType(i)->backfireChance : 0; }
int TAdTypes::GetAttackPowerBonus(int i) const { return GetType(i) ? GetType(i)->attackPowerBonus : 0; }
int TAdTypes::GetTurnsToStart(int i) const { return GetType(i) ? GetType(i)->turnsToStart : 0; }
int TAdTypes::GetTurnsToCancel(int i) const { return GetType(i) ? GetType(i)->turnsToCancel : 0; }
int TAdTypes::GetMaxTurnsCanRun(int i) const { return GetType(i) ? GetType(i)->maxTurnsCanRun : -1; }
int TAdTypes::GetImmediatelyAvailable(int i) const { return GetType(i) ? GetType(i)->immediatelyAvailable : 0; }

const AdQualityStruct* TAdTypes::quality(int index, int level) const {
  const TAdType* t = GetType(index);
  return t ? t->GetQuality(level) : nullptr;
}

int TAdTypes::GetBudget(int index, int level) const {
  const AdQualityStruct* q = quality(index, level);
  return q ? q->budget : 0;
}

int TAdTypes::GetTurnsToMake(int index, int level) const {
  const AdQualityStruct* q = quality(index, level);
  return q ? q->turnsToMake : 0;
}

// Insight adds 50, capped at 100: 60 becomes 100. A missing type or quality gives 0.
int TAdTypes::GetChanceOfSuccess(int index, int level, bool usesInsight) const {
  const AdQualityStruct* q = quality(index, level);
  if (!q) return 0;
  return std::min(q->chanceOfSuccess + (usesInsight ? 50 : 0), 100);
}

bool TAdTypes::AnyImmediatelyAvailable() const {
  return std::any_of(types.begin(), types.end(), [](const auto& t) { return t->immediatelyAvailable != 0; });
}

void TAdTypes::Save(TStrings& lines) const {
  TLineWriter w(lines);
  w.Int(GetCount());
  for (const auto& t : types) t->Save(w);
}

int TAdTypes::Load(const TStrings& lines, int first) {
  TLineReader r(lines, first);
  const int n = r.Count(kMaxTypes);
  // Read everything before adding, so a malformed text adds nothing.
  std::vector<std::unique_ptr<TAdType>> loaded;
  for (int i = 0; i < n; ++i) {
    auto t = std::make_unique<TAdType>();
    t->Load(r);
    loaded.push_back(std::move(t));
  }
  // New types follow the existing ones, so earlier indices keep their meaning.
  for (auto& t : loaded) types.push_back(std::move(t));
  return r.Position();
}
