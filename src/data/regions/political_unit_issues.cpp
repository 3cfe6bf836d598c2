#include "data/regions/political_unit_issues.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>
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
  for (const TNumberList<double>* list : {&slot.MomentumList(), &slot.WeightedMomentumList()})
    PrefetchBytes(list->Values(), static_cast<std::size_t>(list->Count()) * sizeof(double));
}

// Four players' values side by side, for the loops that walk every player
// on every slot. Built for each processor kind at once (target_clones): the
// same operations on each value as one at a time, so the results are the
// same whichever runs; plain loads and masks only, and no multiplication
// next to an addition that could be fused into one rounding.
using TLanes = std::uint64_t __attribute__((vector_size(32)));
using TSignedLanes = std::int64_t __attribute__((vector_size(32)));
using TRealLanes = double __attribute__((vector_size(32)));
constexpr int kLanes = 4;
#define KZT_LANE_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))

// A region's slots as the weighing walks them, every list holding every
// player at his number.
struct TWeighing {
  const double* const* momentum;
  double* const* weighted;
  const double* importance;
  // Weigh the slot again; otherwise its weighted momentum stands.
  const unsigned char* redo;
  std::size_t slots;
  int players;
  // Each player's total: weighted momentum summed where he has momentum.
  double* total;
  // Each player's momentum summed over the slots (the issue leaders' sums).
  double* sums;
};

// Adding 0 where there is no momentum leaves a total as it is: it starts at
// +0 and a sum of values is -0 only when both are, so it is never -0. Masks
// in place of a choice let the loops run straight: which players have
// momentum is a toss-up. Player by player each total and sum still adds the
// slots in order.
KZT_LANE_CLONES
void weighDense(const TWeighing& job) {
  int i = 0;
  for (; i + kLanes <= job.players; i += kLanes) {
    TRealLanes total = {};
    TRealLanes sum = {};
    for (std::size_t s = 0; s < job.slots; ++s) {
      TRealLanes m;
      std::memcpy(&m, job.momentum[s] + i, sizeof m);
      TRealLanes w;
      if (job.redo[s]) {
        w = m * job.importance[s];
        std::memcpy(job.weighted[s] + i, &w, sizeof w);
      } else {
        std::memcpy(&w, job.weighted[s] + i, sizeof w);
      }
      const auto moving = reinterpret_cast<TLanes>(m != TRealLanes{});
      total += reinterpret_cast<TRealLanes>(reinterpret_cast<TLanes>(w) & moving);
      sum += m;
    }
    std::memcpy(job.total + i, &total, sizeof total);
    std::memcpy(job.sums + i, &sum, sizeof sum);
  }
  for (; i < job.players; ++i) {
    double total = 0;
    double sum = 0;
    for (std::size_t s = 0; s < job.slots; ++s) {
      const double m = job.momentum[s][i];
      double& w = job.weighted[s][i];
      if (job.redo[s]) w = m * job.importance[s];
      const std::uint64_t moving = 0 - static_cast<std::uint64_t>(m != 0);
      total = total + std::bit_cast<double>(std::bit_cast<std::uint64_t>(w) & moving);
      sum += m;
    }
    job.total[i] = total;
    job.sums[i] = sum;
  }
}

// A sub-region's share of each player's mean: the nation adds every region's
// slots this way whenever any changed.
KZT_LANE_CLONES
void addShares(double* mean, const double* m, double population, double ownPopulation, int players) {
  // A save may give a sub-region more people than its aggregate: its share
  // is held at the whole, so the mean stays within its parts.
  if (population > ownPopulation) population = ownPopulation;
  for (int i = 0; i < players; ++i) mean[i] += m[i] * population / ownPopulation;
}

// A momentum moves a step toward 0 with this chance a day.
constexpr int kDecayPercent = 40;

// A slot's momentum list as the decay walks it.
struct TDecayList {
  double* values;
  int count;
};

// The decay's constants on the seeded generator's raw values.
struct TDecayDraw {
  static constexpr std::uint64_t kSign = 0x8000'0000'0000'0000;
  static constexpr std::uint64_t kInfinity = 0x7FF0'0000'0000'0000;
  // The chance succeeds on a draw v whose v % 10000 is below its percent x
  // 100. For v below 2^31 the remainder's share of 10000 is the low 64 bits
  // of v x ceil(2^64 / 10000) as a share of 2^64 (a remainder taken by one
  // multiplication), so the test is one comparison: checked for every v.
  static constexpr std::uint64_t kShare = ~std::uint64_t{0} / 10000 + 1;
  static constexpr std::uint64_t kBelow =
      static_cast<std::uint64_t>((static_cast<unsigned __int128>(kDecayPercent * 100) << 64) / 10000) + 1;

  // All ones for any momentum but 0 or NaN, which draw nothing.
  static std::uint64_t Moving(std::uint64_t bits) {
    return 0 - static_cast<std::uint64_t>(((bits & ~kSign) - 1) < kInfinity);
  }
  // One entry: `state` is the generator's state before this entry's draw,
  // and becomes the state after it when the entry draws. Written with masks:
  // the compiler turns plain conditions back into jumps, and both the sign
  // and the outcome are a toss-up.
  static void One(double& m, std::uint64_t& state, double step) {
    const double now = m;
    const auto bits = std::bit_cast<std::uint64_t>(now);
    const std::uint64_t moving = Moving(bits);
    const auto drawn = static_cast<std::uint64_t>(TSeededRandom::ValueAt(state + TSeededRandom::kStep));
    state += TSeededRandom::kStep & moving;
    const std::uint64_t hit = moving & (0 - static_cast<std::uint64_t>(drawn * kShare < kBelow));
    // One step toward 0.
    const double moved = now + std::copysign(step, -now);
    m = std::bit_cast<double>(((std::bit_cast<std::uint64_t>(moved) ^ bits) & hit) ^ bits);
  }
};

// The decay on the seeded generator, which it steps itself, for lists that
// may be shorter than the players: player by player, slot by slot, the
// order of the draws.
void decaySeededRagged(const TDecayList* lists, std::size_t n, int numPlayers, double step, std::uint64_t& state) {
  for (int i = 0; i < numPlayers; ++i)
    for (std::size_t s = 0; s < n; ++s)
      if (i < lists[s].count) TDecayDraw::One(lists[s].values[i], state, step);
}

// The same when every list holds every player. The generator is counted:
// the k-th draw from a state is ValueAt(state + k x kStep). So once each
// player's draws are counted, the state his first draw starts from is known,
// and four players decay side by side, each with his own state, every
// entry still taking the draw the walk player by player would give it.
KZT_LANE_CLONES
void decaySeededFull(const TDecayList* lists, std::size_t n, int numPlayers, double step, std::uint64_t& state) {
  using D = TDecayDraw;
  // Unsigned comparisons as signed ones of values with the top bit turned:
  // the older processors compare 64-bit lanes only as signed.
  constexpr auto kMovingBelow = static_cast<std::int64_t>(D::kInfinity ^ D::kSign);
  constexpr auto kHitBelow = static_cast<std::int64_t>(D::kBelow ^ D::kSign);
  // Each player's starting state: the draws of the players before him.
  std::array<std::uint64_t, 64> few;
  std::vector<std::uint64_t> many(numPlayers > 64 ? numPlayers : 0);
  std::uint64_t* const starts = numPlayers > 64 ? many.data() : few.data();
  int i = 0;
  for (; i + kLanes <= numPlayers; i += kLanes) {
    TLanes drawing = {};
    for (std::size_t s = 0; s < n; ++s) {
      TLanes bits;
      std::memcpy(&bits, lists[s].values + i, sizeof bits);
      // The count grows by one where the mask is all ones.
      drawing -= reinterpret_cast<TLanes>(reinterpret_cast<TSignedLanes>(((bits & ~D::kSign) - 1) ^ D::kSign) <
                                          kMovingBelow);
    }
    std::memcpy(starts + i, &drawing, sizeof drawing);
  }
  for (; i < numPlayers; ++i) {
    std::uint64_t drawing = 0;
    for (std::size_t s = 0; s < n; ++s) drawing -= D::Moving(std::bit_cast<std::uint64_t>(lists[s].values[i]));
    starts[i] = drawing;
  }
  for (i = 0; i < numPlayers; ++i) {
    const std::uint64_t drawing = starts[i];
    starts[i] = state;
    state += drawing * TSeededRandom::kStep;
  }
  const std::uint64_t stepBits = std::bit_cast<std::uint64_t>(step);
  for (i = 0; i + kLanes <= numPlayers; i += kLanes) {
    TLanes at;
    std::memcpy(&at, starts + i, sizeof at);
    for (std::size_t s = 0; s < n; ++s) {
      double* const values = lists[s].values + i;
      TLanes bits;
      std::memcpy(&bits, values, sizeof bits);
      const auto moving = reinterpret_cast<TLanes>(
          reinterpret_cast<TSignedLanes>(((bits & ~D::kSign) - 1) ^ D::kSign) < kMovingBelow);
      // TSeededRandom::ValueAt, lane by lane.
      TLanes drawn = at + TSeededRandom::kStep;
      drawn = (drawn ^ (drawn >> 30)) * 0xBF58476D1CE4E5B9ULL;
      drawn = (drawn ^ (drawn >> 27)) * 0x94D049BB133111EBULL;
      drawn = (drawn ^ (drawn >> 31)) >> 33;
      at += TSeededRandom::kStep & moving;
      const TLanes hit =
          moving & reinterpret_cast<TLanes>(reinterpret_cast<TSignedLanes>((drawn * D::kShare) ^ D::kSign) < kHitBelow);
      // One step toward 0: the step with the sign the momentum lacks.
      const TLanes toward = stepBits | (~bits & D::kSign);
      const auto moved =
          reinterpret_cast<TLanes>(reinterpret_cast<TRealLanes>(bits) + reinterpret_cast<TRealLanes>(toward));
      bits ^= (moved ^ bits) & hit;
      std::memcpy(values, &bits, sizeof bits);
    }
  }
  for (; i < numPlayers; ++i) {
    std::uint64_t at = starts[i];
    for (std::size_t s = 0; s < n; ++s) D::One(lists[s].values[i], at, step);
  }
}

std::uint64_t newPlayersKey() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

std::atomic<std::uint64_t> totalsVersion{0};
void totalsMoved() { totalsVersion.fetch_add(1, std::memory_order_relaxed); }

// The finding on a region's totals that no candidate holds two entries,
// kept with the list's layout under a key of its own.
const std::uint64_t kDistinctKey = newPlayersKey();

// A candidate's total: his first entry, 0 without one. When no candidate
// holds two entries, his only one is searched for from `at` on (after the
// last one found), as the callers mostly ask in list order.
[[gnu::noinline]] double findTotal(const TNumberList<double>& totals, const TLeader* candidate, int& at) {
  void* const* data = totals.DataPointers();
  const int n = totals.Count();
  std::optional<bool> distinct = totals.LayoutVerdict(kDistinctKey);
  if (!distinct) {
    bool holds = true;
    for (int i = 1; i < n && holds; ++i)
      for (int j = 0; j < i && holds; ++j) holds = !data[i] || data[i] != data[j];
    totals.SetLayoutVerdict(kDistinctKey, holds);
    distinct = holds;
  }
  if (!*distinct) {
    const int first = totals.IndexOfData(candidate);
    return first < 0 ? 0.0 : totals.Values()[first];
  }
  int i = at < n ? at : 0;
  for (int k = 0; k < n; ++k) {
    if (data[i] == candidate) {
      at = i + 1;
      return totals.Values()[i];
    }
    i = i + 1 < n ? i + 1 : 0;
  }
  return 0.0;
}

}  // namespace

TPoliticalUnitIssues::TPoliticalUnitIssues(TPoliticalUnit* region) : region(region) { totalsMoved(); }

TPoliticalUnitIssues::~TPoliticalUnitIssues() {
  totalsMoved();
  issueSlots.clear();
  weightedMomentum.Clear();
}

std::uint64_t TPoliticalUnitIssues::TotalsVersion() { return totalsVersion.load(std::memory_order_relaxed); }

void TPoliticalUnitIssues::packMomentum() {
  // Each list starts on a cache line's edge, counted from the block's start.
  constexpr std::size_t kLine = 64;
  const auto room = [](const TNumberList<double>& list) { return (list.BlockBytes() + kLine - 1) / kLine * kLine; };
  // Nothing relaid since the last pack: every list is where it put it.
  if (packedAt != 0 && totalsChanged <= packedAt && packedSlots.size() == issueSlots.size()) {
    bool still = true;
    for (std::size_t s = 0; s < issueSlots.size(); ++s)
      still = still & (packedSlots[s] == issueSlots[s].get()) & (issueSlots[s]->LastRelay() <= packedAt);
    if (still) return;
  }
  denseLists.valid = false;
  packedAt = LastMomentumChange();
  packedSlots.clear();
  for (const auto& slot : issueSlots) packedSlots.push_back(slot.get());
  const std::byte* begin = momentumBlock.get();
  const std::byte* end = begin + momentumBytes;
  // Mostly every list is in place already, and only this check runs.
  bool packed = true;
  const auto inBlock = [&](const TNumberList<double>& list) {
    const std::size_t held = list.BlockBytes();
    const auto* at = reinterpret_cast<const std::byte*>(list.Values());
    return held == 0 || (list.Placed() && at >= begin && at + held <= end);
  };
  for (std::size_t s = 0; s < issueSlots.size() && packed; ++s)
    packed = inBlock(issueSlots[s]->momentum) && inBlock(issueSlots[s]->weightedMomentum);
  if (packed && inBlock(weightedMomentum)) return;
  std::size_t bytes = 0;
  const auto visit = [&](const TNumberList<double>& list) { bytes += room(list); };
  for (const auto& slot : issueSlots) {
    visit(slot->momentum);
    visit(slot->weightedMomentum);
  }
  visit(weightedMomentum);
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
  totalsChanged = NextMomentumChange();
  totalsMoved();
  const int i = candidate ? weightedMomentum.IndexOfData(candidate) : -1;
  if (i < 0) return weightedMomentum.Add(value, candidate);
  weightedMomentum.SetValue(i, value);
  return i;
}

double TPoliticalUnitIssues::GetWeightedMomentum(int playerNumber) const {
  return playerNumber >= 0 && playerNumber < weightedMomentum.Count() ? weightedMomentum.GetValue(playerNumber) : 0.0;
}

double TPoliticalUnitIssues::GetWeightedMomentumByLeader(const TLeader* candidate) const {
  void* const* data = weightedMomentum.DataPointers();
  const int n = weightedMomentum.Count();
  if (!candidate || !data || n == 0) return 0.0;
  // Mostly he is at his player number, where the lists are made to hold
  // him, and no other entry names him.
  const int number = candidate->player ? candidate->player->playerIndex : -1;
  if (number >= 0 && number < n && data[number] == candidate && weightedMomentum.LayoutVerdict(kDistinctKey) == true)
    return weightedMomentum.Values()[number];
  return findTotal(weightedMomentum, candidate, lookupAt);
}

double TPoliticalUnitIssues::GetMomentumSum(int playerNumber) const {
  double sum = 0;
  for (const auto& slot : issueSlots) sum += slot->GetMomentum(playerNumber);
  return sum;
}

void TPoliticalUnitIssues::GetMomentumSums(int count, std::vector<double>& sums) const {
  count = std::max(count, 0);
  bool same = summed.count == count && summed.slots.size() == issueSlots.size();
  for (std::size_t s = 0; s < issueSlots.size() && same; ++s)
    same = summed.slots[s] == issueSlots[s].get() && issueSlots[s]->LastChange() <= summed.at;
  if (!same) {
    summed.at = LastMomentumChange();
    summed.count = count;
    summed.slots.clear();
    summed.sums.assign(static_cast<std::size_t>(count), 0.0);
    // Each player's sum still adds the slots in order.
    for (const auto& slot : issueSlots) {
      summed.slots.push_back(slot.get());
      const double* values = slot->momentum.Values();
      const int held = std::min(count, slot->GetMomentumCount());
      for (int i = 0; i < held; ++i) summed.sums[i] += values[i];
    }
  }
  sums = summed.sums;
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
  findChanges(players);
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
    // The sub-region was just recalculated: lists its weighing found in
    // place for these players are still there.
    const TDenseLists& kept = child.issues->denseLists;
    const std::size_t held = kept.valid && kept.playersKey == players.key ? kept.momentum.size() : 0;
    for (int s = 0; s < own.GetIssueCount(); ++s) {
      if (!own.redo[s]) continue;
      double* mean = means.data() + static_cast<std::size_t>(s) * numPlayers;
      if (static_cast<std::size_t>(s) < held && ownPopulation != 0) {
        addShares(mean, kept.momentum[s], population, ownPopulation, numPlayers);
        continue;
      }
      // A child without the slot counts 0: an empty list does.
      TIssue* childSlot = child.issues->GetIssue(s);
      const TPlayerEntries entries(childSlot ? childSlot->momentum : none, players);
      if (const double* m = entries.Dense(); m && ownPopulation != 0) {
        addShares(mean, m, population, ownPopulation, numPlayers);
        continue;
      }
      for (int i = 0; i < numPlayers; ++i) {
        const double momentum = entries.Get(i);
        // Without population to weigh by, every sub-region counts alike.
        if (ownPopulation != 0)
          mean[i] += momentum * std::min(population, ownPopulation) / ownPopulation;
        else
          mean[i] += momentum / childCount;
      }
    }
  }

  // The slots taken again are marked changed: what reads them, as the
  // region above does, reads them again.
  void Store() {
    if (!active) return;
    const std::uint64_t change = NextMomentumChange();
    for (int s = 0; s < own.GetIssueCount(); ++s) {
      if (!own.redo[s]) continue;
      own.issueSlots[s]->lastChange = change;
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

bool TPoliticalUnitIssues::takesMeans() const {
  return region && region->kind == TPoliticalUnit::kAggregate && region->game && !region->children.empty();
}

bool TPoliticalUnitIssues::findChanges(const TPlayerTable& players) {
  bool below = false;
  if (region && region->kind == TPoliticalUnit::kAggregate)
    for (const auto& child : region->children) below = child->issues->findChanges(players) || below;
  changedHere = findChangedSlots(players);
  changedBelow = below;
  return changedHere || below;
}

void TPoliticalUnitIssues::recalculateMomentum(const TPlayerTable& players) {
  if (!changedHere && !changedBelow) return;
  if (changedHere) packMomentum();
  if (region && region->kind == TPoliticalUnit::kAggregate) {
    TChildMeans means(*this, players);
    for (const auto& child : region->children) {
      child->issues->recalculateMomentum(players);
      if (changedHere) means.Add(*child);
    }
    if (changedHere) means.Store();
  }
  if (!changedHere) return;
  weighMomentum(players);
  noteWeighing(players);
}

bool TPoliticalUnitIssues::findChangedSlots(const TPlayerTable& players) {
  const std::size_t n = issueSlots.size();
  const bool aggregate = region && region->kind == TPoliticalUnit::kAggregate;
  const bool means = takesMeans();
  bool all = weighed.at == 0 || !weighed.inPlace || weighed.playersKey != players.key || totalsChanged > weighed.at ||
             weighed.aggregate != aggregate || weighed.means != means || weighed.slots.size() != n;
  if (!all && aggregate) {
    all = weighed.population != region->description->population || weighed.children.size() != region->children.size();
    for (std::size_t c = 0; c < region->children.size() && !all; ++c) {
      const TPoliticalUnit& child = *region->children[c];
      all = weighed.children[c] != TChildSeen{child.issues.get(), child.description->population, child.issues->GetIssueCount()};
    }
  }
  redo.assign(n, all ? 1 : 0);
  if (all) return true;
  bool any = false;
  // Every slot is read: the tests without jumps.
  for (std::size_t s = 0; s < n; ++s) {
    const TIssue& slot = *issueSlots[s];
    redo[s] = (weighed.slots[s] != &slot) |
              (weighed.importances[s] != std::bit_cast<std::uint64_t>(slot.importance)) |
              (slot.LastChange() > weighed.at);
    any = any | redo[s];
  }
  // A mean is taken again where any sub-region's slot changed, or will
  // change as that sub-region takes its own mean again.
  if (means)
    for (const auto& child : region->children) {
      const TPoliticalUnitIssues& theirs = *child->issues;
      // Nothing of theirs changed since their weighing, and that came
      // before this region's: none of their slots is newer than ours.
      if (!theirs.changedHere && theirs.weighed.at != 0 && theirs.weighed.at <= weighed.at) continue;
      const std::size_t held = std::min(n, theirs.issueSlots.size());
      const bool theirMeans = theirs.changedHere && theirs.takesMeans();
      for (std::size_t s = 0; s < held; ++s)
        if (theirs.issueSlots[s]->LastChange() > weighed.at || (theirMeans && theirs.redo[s])) redo[s] = 1;
    }
  for (std::size_t s = 0; s < n && !any; ++s) any = redo[s];
  return any;
}

void TPoliticalUnitIssues::noteWeighing(const TPlayerTable& players) {
  weighed.at = LastMomentumChange();
  weighed.playersKey = players.key;
  weighed.aggregate = region && region->kind == TPoliticalUnit::kAggregate;
  weighed.means = takesMeans();
  const std::size_t n = issueSlots.size();
  weighed.slots.resize(n);
  weighed.importances.resize(n);
  for (std::size_t s = 0; s < n; ++s) {
    weighed.slots[s] = issueSlots[s].get();
    weighed.importances[s] = std::bit_cast<std::uint64_t>(issueSlots[s]->importance);
  }
  weighed.children.clear();
  if (!weighed.aggregate) return;
  weighed.population = region->description->population;
  for (const auto& child : region->children)
    weighed.children.push_back({child->issues.get(), child->description->population, child->issues->GetIssueCount()});
}

void TPoliticalUnitIssues::weighMomentum(const TPlayerTable& players) {
  const int numPlayers = static_cast<int>(players.candidates.size());
  totalsMoved();
  weighed.inPlace = true;
  // When every list holds every player at his number, all slots are walked
  // at once, and the issue leaders' sums come with them.
  const std::size_t n = issueSlots.size();
  const bool few = n <= static_cast<std::size_t>(kSlots);
  std::array<const double*, kSlots> fewMomentum;
  std::array<double*, kSlots> fewWeighted;
  std::array<double, kSlots> fewImportance;
  std::vector<const double*> manyMomentum(few ? 0 : n);
  std::vector<double*> manyWeighted(few ? 0 : n);
  std::vector<double> manyImportance(few ? 0 : n);
  const double** const momentum = few ? fewMomentum.data() : manyMomentum.data();
  double** const weighted = few ? fewWeighted.data() : manyWeighted.data();
  double* const importance = few ? fewImportance.data() : manyImportance.data();
  bool dense = weightedMomentum.Count() >= numPlayers;
  const bool kept = dense && denseLists.valid && denseLists.playersKey == players.key && denseLists.momentum.size() == n;
  // The lists are seldom in cache when the day reaches them: they are asked
  // for before the walk needs them.
  for (std::size_t s = 0; s < n && dense; ++s) {
    prefetchLists(*issueSlots[s]);
    if (kept) {
      momentum[s] = denseLists.momentum[s];
      weighted[s] = denseLists.weighted[s];
    } else {
      momentum[s] = TPlayerEntries(issueSlots[s]->momentum, players).Dense();
      weighted[s] = TPlayerEntries(issueSlots[s]->weightedMomentum, players).Dense();
    }
    importance[s] = issueSlots[s]->importance;
    dense = momentum[s] && weighted[s];
  }
  if (!kept) {
    denseLists.valid = dense;
    denseLists.playersKey = players.key;
    denseLists.momentum.assign(momentum, momentum + (dense ? n : 0));
    denseLists.weighted.assign(weighted, weighted + (dense ? n : 0));
  }
  if (dense) {
    const int count = std::max(numPlayers, 0);
    summed.sums.resize(static_cast<std::size_t>(count));
    weighDense({momentum, weighted, importance, redo.data(), n, numPlayers, weightedMomentum.Values(),
                summed.sums.data()});
    // The sums as GetMomentumSums would take them now.
    summed.at = LastMomentumChange();
    summed.count = count;
    summed.slots.resize(n);
    for (std::size_t s = 0; s < n; ++s) summed.slots[s] = issueSlots[s].get();
    return;
  }
  for (int i = 0; i < numPlayers; ++i) weightedMomentum.SetValue(i, 0);
  // Slot by slot: each player's total still adds the slots in order.
  for (std::size_t s = 0; s < n; ++s) {
    const auto& slot = issueSlots[s];
    const TPlayerEntries entries(slot->momentum, players);
    TPlayerEntries weights(slot->weightedMomentum, players);
    const double* m = entries.Dense();
    double* w = weights.Dense();
    // A slot not to weigh again holds what weighing it would give.
    const bool again = redo[s];
    if (m && w && weightedMomentum.Count() >= numPlayers) {
      double* total = weightedMomentum.Values();
      for (int i = 0; i < numPlayers; ++i) {
        if (again) w[i] = m[i] * slot->importance;
        total[i] = total[i] + (m[i] != 0 ? w[i] : 0.0);
      }
      continue;
    }
    weighed.inPlace = false;
    for (int i = 0; i < numPlayers; ++i) {
      if (again) weights.Update(i, entries.Get(i) * slot->importance);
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
  const std::size_t n = issueSlots.size();
  std::array<TDecayList, kSlots> few;
  std::vector<TDecayList> many(n > kSlots ? n : 0);
  TDecayList* const lists = n > kSlots ? many.data() : few.data();
  // One number for every slot the walk may change.
  const std::uint64_t change = NextMomentumChange();
  const int numPlayers = game->getNumPlayers();
  bool full = true;
  for (std::size_t s = 0; s < n; ++s) {
    TNumberList<double>& momentum = issueSlots[s]->momentum;
    lists[s] = {momentum.Values(), momentum.Count()};
    if (momentum.Count() > 0) issueSlots[s]->lastChange = change;
    full = full && momentum.Count() >= numPlayers;
  }
  if (TSeededRandom* seeded = SeededSource()) {
    std::uint64_t state = seeded->State();
    if (full)
      decaySeededFull(lists, n, numPlayers, step, state);
    else
      decaySeededRagged(lists, n, numPlayers, step, state);
    seeded->SetState(state);
    return;
  }
  for (int i = 0; i < numPlayers; ++i)
    for (const TDecayList& list : std::span(lists, n)) {
      if (i >= list.count) continue;
      double& m = list.values[i];
      // One draw for any momentum but none; the sign of the momentum and
      // the draw's outcome then choose the change without a jump, as both
      // are a toss-up and mispredicted jumps cost most of this loop.
      if (!(m > 0 || m < 0)) continue;
      const double toward = m > 0 ? -step : step;
      const bool hit = chance(kDecayPercent);
      m += hit ? toward : 0.0;
    }
}

void TPoliticalUnitIssues::RemoveLeader(const TLeader* candidate) {
  for (const auto& slot : issueSlots) slot->RemoveLeader(candidate);
  totalsChanged = NextMomentumChange();
  totalsMoved();
  const int i = candidate ? weightedMomentum.IndexOfData(candidate) : -1;
  if (i >= 0) weightedMomentum.Delete(i);
}

void TPoliticalUnitIssues::RemovePlayer(const TPlayer* player) {
  if (player) RemoveLeader(player->leader.get());
}

void TPoliticalUnitIssues::RemoveLeaders(const TLeaderSet& leaving) {
  for (const auto& slot : issueSlots) slot->RemoveLeaders(leaving);
  totalsChanged = NextMomentumChange();
  totalsMoved();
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
  totalsChanged = NextMomentumChange();
  totalsMoved();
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
