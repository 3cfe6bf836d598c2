#include "data/regions/political_unit_issues.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "data/game_services.h"
#include "data/world/issue.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/leader_set.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"
#include "shared/prefetch.h"
#include "shared/saved_state.h"

namespace {

// A scenario's issue file defines the slots; anything far beyond the 22 focus
// slots is a broken text.
constexpr int kMaxLoadedSlots = 1000;

// The running total is cut to an integer after each slot, so a slot weighs
// the integer part of its importance.
int addWeight(int total, const TIssue& slot) { return static_cast<int>(total + slot.importance); }

// Keys are never reused, so no two tables of players share one: a list's
// finding made against one table is never taken for another's.
void prefetchLists(const TIssue& slot) {
  for (const TNumberList<double>* list : {&slot.momentum, &slot.weightedMomentum})
    PrefetchBytes(list->Values(), static_cast<std::size_t>(list->Count()) * sizeof(double));
}

std::uint64_t newPlayersKey() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace

TPoliticalUnitIssues::TPoliticalUnitIssues(TPoliticalUnit* region) : region(region) {}

TPoliticalUnitIssues::~TPoliticalUnitIssues() {
  issueSlots.clear();
  weightedMomentum.Clear();
}

void TPoliticalUnitIssues::packMomentum() {
  // Each list starts on a cache line's edge, counted from the block's start.
  constexpr std::size_t kLine = 64;
  const auto room = [](const TNumberList<double>& list) { return (list.BlockBytes() + kLine - 1) / kLine * kLine; };
  const std::byte* begin = momentumBlock.get();
  const std::byte* end = begin + momentumBytes;
  bool packed = true;
  std::size_t bytes = 0;
  const auto visit = [&](const TNumberList<double>& list) {
    if (list.BlockBytes() == 0) return;
    const auto* at = reinterpret_cast<const std::byte*>(list.Values());
    packed = packed && list.Placed() && at >= begin && at + list.BlockBytes() <= end;
    bytes += room(list);
  };
  for (const auto& slot : issueSlots) {
    visit(slot->momentum);
    visit(slot->weightedMomentum);
  }
  visit(weightedMomentum);
  if (packed) return;
  // The lists leave the old block for the new one before it goes.
  auto block = std::make_unique_for_overwrite<std::byte[]>(bytes);
  std::byte* next = block.get();
  const auto place = [&](TNumberList<double>& list) {
    if (list.BlockBytes() == 0) return;
    const std::size_t taken = room(list);
    list.PlaceIn(next);
    next += taken;
  };
  for (const auto& slot : issueSlots) {
    place(slot->momentum);
    place(slot->weightedMomentum);
  }
  place(weightedMomentum);
  momentumBlock = std::move(block);
  momentumBytes = bytes;
}

void TPoliticalUnitIssues::AddIssue(std::unique_ptr<TIssue> issue) {
  if (issue) issueSlots.push_back(std::move(issue));
}

TIssue* TPoliticalUnitIssues::GetIssue(int slot) const {
  return slot >= 0 && slot < GetIssueCount() ? issueSlots[slot].get() : nullptr;
}

TIssue* TPoliticalUnitIssues::GetIssueByName(std::string_view issueId) const {
  for (const auto& slot : issueSlots)
    if (slot->id == issueId) return slot.get();
  return nullptr;
}

double TPoliticalUnitIssues::GetAverageImportance() const {
  if (issueSlots.empty()) return 0;
  double sum = 0;
  for (const auto& slot : issueSlots) sum += slot->importance;
  return sum / GetIssueCount();
}

int TPoliticalUnitIssues::randomWeightedSlot(int firstSlot) const {
  int total = 0;
  for (int s = firstSlot; s < GetIssueCount(); ++s) total = addWeight(total, *issueSlots[s]);
  const int r = Random(total);
  int running = 0;
  for (int s = firstSlot; s < GetIssueCount(); ++s) {
    running = addWeight(running, *issueSlots[s]);
    if (r < running) return s;
  }
  SystemMessageBox("error in TPoliticalUnitIssues::GetRandomWeightedIssue ()", "error");
  return -1;
}

int TPoliticalUnitIssues::GetRandomWeightedIssue() const {
  const int slot = randomWeightedSlot(0);
  return slot < 0 ? 0 : slot;
}

int TPoliticalUnitIssues::GetRandomWeightedIssueNotAttribute() const {
  const int slot = randomWeightedSlot(kFirstIssueSlot);
  return slot < 0 ? 0 : slot - kFirstIssueSlot;
}

int TPoliticalUnitIssues::SetWeightedMomentum(TLeader* candidate, double value) {
  const int i = candidate ? weightedMomentum.IndexOfData(candidate) : -1;
  if (i < 0) return weightedMomentum.Add(value, candidate);
  weightedMomentum.SetValue(i, value);
  return i;
}

double TPoliticalUnitIssues::GetWeightedMomentum(int playerNumber) const {
  return playerNumber >= 0 && playerNumber < weightedMomentum.Count() ? weightedMomentum.GetValue(playerNumber) : 0.0;
}

double TPoliticalUnitIssues::GetWeightedMomentumByLeader(const TLeader* candidate) const {
  return GetWeightedMomentum(candidate ? weightedMomentum.IndexOfData(candidate) : -1);
}

double TPoliticalUnitIssues::GetMomentumSum(int playerNumber) const {
  double sum = 0;
  for (const auto& slot : issueSlots) sum += slot->GetMomentum(playerNumber);
  return sum;
}

void TPoliticalUnitIssues::GetMomentumSums(int count, std::vector<double>& sums) const {
  sums.assign(static_cast<std::size_t>(std::max(count, 0)), 0.0);
  // Each player's sum still adds the slots in order.
  for (const auto& slot : issueSlots) {
    const double* values = slot->momentum.Values();
    const int held = std::min(count, slot->GetMomentumCount());
    for (int i = 0; i < held; ++i) sums[i] += values[i];
  }
}

void TPoliticalUnitIssues::RecalculateMomentum(int numPlayers) {
  TGameServices* game = region ? region->game : nullptr;
  TPlayerTable players;
  for (int i = 0; i < numPlayers; ++i) players.candidates.push_back(game ? game->getPlayerLeader(i) : nullptr);
  for (int i = 0; i < numPlayers && players.distinct; ++i)
    for (int j = 0; j < i; ++j)
      if (players.candidates[i] == players.candidates[j]) players.distinct = false;
  while (players.present < numPlayers && players.candidates[players.present]) ++players.present;
  if (players.candidates != keyedPlayers || playersKey == 0) {
    keyedPlayers = players.candidates;
    playersKey = newPlayersKey();
  }
  players.key = playersKey;
  recalculateMomentum(players);
}

namespace {

// Momentum lists are made in player order, so a candidate's entry is found
// at his player number. Checked once per list and players, and again only
// when the list's layout changes: where it does not hold, the entry is
// searched for as the by-candidate operations do.
class TPlayerEntries {
 public:
  // The region's player table.
  template <typename Table>
  TPlayerEntries(TNumberList<double>& list, const Table& table)
      : list(&list), players(&table.candidates) {
    const int covered = std::min(list.Count(), static_cast<int>(players->size()));
    if (const std::optional<bool> known = list.LayoutVerdict(table.key)) {
      ordered = *known;
    } else {
      void* const* data = list.DataPointers();
      // Entry i holds player i's candidate, and none is null.
      ordered = table.distinct && covered <= table.present &&
                (covered == 0 || (data && std::memcmp(data, players->data(), covered * sizeof(void*)) == 0));
      list.SetLayoutVerdict(table.key, ordered);
    }
    if (ordered && covered == static_cast<int>(players->size())) values = list.Values();
  }

  // Every player's entry at his number, read and written in place; null
  // otherwise.
  double* Dense() const { return values; }

  // Player i's candidate's value; 0 when he has no entry.
  double Get(int i) const {
    if (ordered) return i < list->Count() ? list->GetValue(i) : 0.0;
    const TLeader* candidate = (*players)[i];
    const int at = candidate ? list->IndexOfData(candidate) : -1;
    return at < 0 ? 0.0 : list->GetValue(at);
  }

  // Only an existing entry changes.
  void Update(int i, double value) {
    if (ordered) {
      list->SetValue(i, value);
      return;
    }
    const TLeader* candidate = (*players)[i];
    if (const int at = candidate ? list->IndexOfData(candidate) : -1; at >= 0) list->SetValue(at, value);
  }

 private:
  TNumberList<double>* list;
  const std::vector<const TLeader*>* players;
  bool ordered = false;
  double* values = nullptr;
};

}  // namespace

// An aggregate's momentum is the population-weighted mean of its
// sub-regions'. Each sub-region is added in as soon as it is recalculated,
// while its lists are still at hand; each player's mean still adds the
// sub-regions in order.
class TPoliticalUnitIssues::TChildMeans {
 public:
  TChildMeans(TPoliticalUnitIssues& own, const TPlayerTable& players)
      : own(own),
        players(players),
        numPlayers(static_cast<int>(players.candidates.size())),
        active(own.region->game && !own.region->children.empty()),
        ownPopulation(own.region->description->population),
        childCount(static_cast<double>(own.region->children.size())) {
    if (active) means.assign(static_cast<std::size_t>(own.GetIssueCount()) * numPlayers, 0.0);
  }

  void Add(const TPoliticalUnit& child) {
    if (!active) return;
    const int population = child.description->population;
    for (int s = 0; s < own.GetIssueCount(); ++s) {
      double* mean = means.data() + static_cast<std::size_t>(s) * numPlayers;
      // A child without the slot counts 0: an empty list does.
      TIssue* childSlot = child.issues->GetIssue(s);
      const TPlayerEntries entries(childSlot ? childSlot->momentum : none, players);
      if (const double* m = entries.Dense(); m && ownPopulation != 0) {
        for (int i = 0; i < numPlayers; ++i) mean[i] += m[i] * population / ownPopulation;
        continue;
      }
      for (int i = 0; i < numPlayers; ++i) {
        const double momentum = entries.Get(i);
        // Without population to weigh by, every sub-region counts alike.
        if (ownPopulation != 0)
          mean[i] += momentum * population / ownPopulation;
        else
          mean[i] += momentum / childCount;
      }
    }
  }

  void Store() {
    if (!active) return;
    for (int s = 0; s < own.GetIssueCount(); ++s) {
      TPlayerEntries slot(own.issueSlots[s]->momentum, players);
      const double* mean = means.data() + static_cast<std::size_t>(s) * numPlayers;
      for (int i = 0; i < numPlayers; ++i) slot.Update(i, mean[i]);
    }
  }

 private:
  TPoliticalUnitIssues& own;
  const TPlayerTable& players;
  const int numPlayers;
  const bool active;
  const int ownPopulation;
  const double childCount;
  TNumberList<double> none;
  // Slot by slot, each player's running mean.
  std::vector<double> means;
};

void TPoliticalUnitIssues::recalculateMomentum(const TPlayerTable& players) {
  packMomentum();
  if (region && region->kind == TPoliticalUnit::kAggregate) {
    TChildMeans means(*this, players);
    for (const auto& child : region->children) {
      child->issues->recalculateMomentum(players);
      means.Add(*child);
    }
    means.Store();
  }
  weighMomentum(players);
}

void TPoliticalUnitIssues::weighMomentum(const TPlayerTable& players) {
  const int numPlayers = static_cast<int>(players.candidates.size());
  for (int i = 0; i < numPlayers; ++i) weightedMomentum.SetValue(i, 0);
  // The slots and their lists lie apart in memory and are seldom in cache
  // when the day reaches them: they are asked for a few slots ahead.
  constexpr std::size_t kAhead = 4;
  for (const auto& slot : issueSlots) __builtin_prefetch(slot.get());
  for (std::size_t s = 0; s < kAhead && s < issueSlots.size(); ++s) prefetchLists(*issueSlots[s]);
  // Slot by slot: each player's total still adds the slots in order.
  for (std::size_t s = 0; s < issueSlots.size(); ++s) {
    const auto& slot = issueSlots[s];
    if (s + kAhead < issueSlots.size()) prefetchLists(*issueSlots[s + kAhead]);
    const TPlayerEntries momentum(slot->momentum, players);
    TPlayerEntries weighted(slot->weightedMomentum, players);
    const double* m = momentum.Dense();
    double* w = weighted.Dense();
    if (m && w && weightedMomentum.Count() >= numPlayers) {
      // Each list holds every player at his number, as the loop below reads
      // and writes them.
      double* total = weightedMomentum.Values();
      const double importance = slot->importance;
      for (int i = 0; i < numPlayers; ++i) {
        w[i] = m[i] * importance;
        // Adding 0 where there is no momentum leaves the total as it is:
        // it starts at +0 above and a sum of values is -0 only when both
        // are, so it is never -0. Without a branch the loop runs straight.
        total[i] = total[i] + (m[i] != 0 ? w[i] : 0.0);
      }
      continue;
    }
    for (int i = 0; i < numPlayers; ++i) {
      weighted.Update(i, momentum.Get(i) * slot->importance);
      if (slot->GetMomentum(i) != 0)
        weightedMomentum.SetValue(i, GetWeightedMomentum(i) + slot->GetWeightedMomentum(i));
    }
  }
}

void TPoliticalUnitIssues::DecayMomentum() {
  TGameServices* game = region ? region->game : nullptr;
  if (!game) return;
  packMomentum();
  // A turn has at least one day.
  const double step = 1.0 / std::max(game->getDaysPerTurn(), 1);
  // The slots' lists, read in place; a player past a list's end has no
  // momentum there and draws nothing. Player by player, slot by slot: the
  // order of the draws.
  struct TList {
    double* values;
    int count;
  };
  std::vector<TList> lists;
  lists.reserve(issueSlots.size());
  for (const auto& slot : issueSlots) lists.push_back({slot->momentum.Values(), slot->momentum.Count()});
  const int numPlayers = game->getNumPlayers();
  constexpr double kPercent = 40;
  if (TSeededRandom* seeded = SeededSource()) {
    // The seeded generator stepped here: every entry computes a draw, and
    // only one with momentum takes it. Neither the sign nor the outcome
    // costs a jump, and both are a toss-up.
    std::uint64_t state = seeded->State();
    // Written with masks: the compiler turns plain conditions back into jumps.
    constexpr std::uint64_t kSign = 0x8000'0000'0000'0000;
    constexpr std::uint64_t kInfinity = 0x7FF0'0000'0000'0000;
    // chance(kPercent) succeeds on a draw below this.
    constexpr int kBelow = static_cast<int>(kPercent * 100);
    for (int i = 0; i < numPlayers; ++i)
      for (const TList& list : lists) {
        if (i >= list.count) continue;
        double& m = list.values[i];
        const double now = m;
        const auto bits = std::bit_cast<std::uint64_t>(now);
        // All ones for any momentum but 0 or NaN, which draw nothing.
        const std::uint64_t moving = 0 - static_cast<std::uint64_t>(((bits & ~kSign) - 1) < kInfinity);
        const int drawn = TSeededRandom::ValueAt(state + TSeededRandom::kStep) % 10000;
        state += TSeededRandom::kStep & moving;
        const std::uint64_t hit = moving & (0 - static_cast<std::uint64_t>(drawn < kBelow));
        // One step toward 0.
        const double moved = now + std::copysign(step, -now);
        m = std::bit_cast<double>((std::bit_cast<std::uint64_t>(moved) & hit) | (bits & ~hit));
      }
    seeded->SetState(state);
    return;
  }
  for (int i = 0; i < numPlayers; ++i)
    for (const TList& list : lists) {
      if (i >= list.count) continue;
      double& m = list.values[i];
      // One draw for any momentum but none; the sign of the momentum and
      // the draw's outcome then choose the change without a jump, as both
      // are a toss-up and mispredicted jumps cost most of this loop.
      if (!(m > 0 || m < 0)) continue;
      const double toward = m > 0 ? -step : step;
      const bool hit = chance(kPercent);
      m += hit ? toward : 0.0;
    }
}

void TPoliticalUnitIssues::RemoveLeader(const TLeader* candidate) {
  for (const auto& slot : issueSlots) slot->RemoveLeader(candidate);
  const int i = candidate ? weightedMomentum.IndexOfData(candidate) : -1;
  if (i >= 0) weightedMomentum.Delete(i);
}

void TPoliticalUnitIssues::RemovePlayer(const TPlayer* player) {
  if (player) RemoveLeader(player->leader.get());
}

void TPoliticalUnitIssues::RemoveLeaders(const TLeaderSet& leaving) {
  for (const auto& slot : issueSlots) slot->RemoveLeaders(leaving);
  weightedMomentum.RemoveFirstOf([&leaving](const void* leader) { return leaving.NumberOf(leader); }, [](double) {});
}

void TPoliticalUnitIssues::saveWeighted(TStrings& list) const {
  TLineWriter w(list);
  w.Int(weightedMomentum.Count());
  for (int i = 0; i < weightedMomentum.Count(); ++i) {
    w.Real(weightedMomentum.GetValue(i));
    const auto* candidate = static_cast<const TLeader*>(weightedMomentum.GetData(i));
    w.Text(candidate ? std::string_view(candidate->id) : std::string_view());
  }
  w.Int(issueLeader);
  w.Int(spareNumber);
}

// An entry whose candidate no party holds keeps its place without one:
// skipping it would hand every later player the entry of the one before.
void TPoliticalUnitIssues::loadWeighted(TLineReader& r, TParties* parties) {
  TNumberList<double> loaded;
  // A total is the sum of the slots' weighted momentum: a text cannot widen
  // it by naming more slots than a region has.
  const double limit = kMaxWeightedMomentum * kSlots;
  const int n = r.Count(kMaxLoadedEntries);
  for (int i = 0; i < n; ++i) {
    const double value = r.Real(-limit, limit);
    const std::string id = r.Text();
    loaded.Add(value, parties && !id.empty() ? parties->GetLeaderByName(id) : nullptr);
  }
  const int newIssueLeader = r.Int(-kSavedNumber, kSavedNumber);
  const int newSpare = r.Int(-kSavedNumber, kSavedNumber);
  weightedMomentum = std::move(loaded);
  issueLeader = newIssueLeader;
  spareNumber = newSpare;
}

void TPoliticalUnitIssues::saveSlots(TStrings& list, bool turnData) const {
  TLineWriter(list).Int(GetIssueCount());
  for (const auto& slot : issueSlots) turnData ? slot->SaveTurnData(list) : slot->Save(list);
  saveWeighted(list);
}

void TPoliticalUnitIssues::Save(TStrings& list) const { saveSlots(list, false); }

int TPoliticalUnitIssues::Load(const TStrings& list, int index, TParties* parties) {
  TLineReader r(list, index);
  Load(r, parties);
  return r.Position();
}

void TPoliticalUnitIssues::Load(TLineReader& r, TParties* parties) {
  const int n = r.Count(kMaxLoadedSlots);
  std::vector<std::unique_ptr<TIssue>> slots;
  for (int i = 0; i < n; ++i) {
    auto slot = std::make_unique<TIssue>();
    slot->Load(r, parties);
    slots.push_back(std::move(slot));
  }
  loadWeighted(r, parties);
  issueSlots = std::move(slots);
}

void TPoliticalUnitIssues::SaveTurnData(TStrings& list) const { saveSlots(list, true); }

int TPoliticalUnitIssues::LoadTurnData(const TStrings& list, int index, TParties* parties) {
  TLineReader r(list, index);
  LoadTurnData(r, parties);
  return r.Position();
}

void TPoliticalUnitIssues::LoadTurnData(TLineReader& r, TParties* parties) {
  // The lines fill the slots that exist; a peer cannot name more.
  const int n = r.Count(GetIssueCount());
  for (int i = 0; i < n; ++i) issueSlots[i]->LoadTurnData(r, parties);
  loadWeighted(r, parties);
}
