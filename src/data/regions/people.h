// The electorate of a leaf region: blocks of voters, each leaning to one
// candidate with one degree of attachment and belonging to one party.
// MoveVotes is the one operation that moves voters.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include "data/regions/vote_categories.h"
#include "platform/rtl/strings.h"
#include "shared/prefetch.h"

class TLeader;
class TLineReader;
class TParties;
class TParty;
class TPlayer;
class TPoliticalUnit;

// One block of voters.
class TPerson {
 public:
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index, TParties* parties);
  void Load(TLineReader& reader, TParties* parties);

  double votes = 0;
  TLeader* candidate = nullptr;
  TParty* party = nullptr;
  int category = VoteCategory::kUndecided;
};

class TPeople {
 public:
  // Four blocks per candidate; anything far larger is a broken text.
  static constexpr int kMaxLoadedBlocks = 100000;
  // Every block, in creation order.
  using TBlocks = std::vector<TPerson*>;

  explicit TPeople(TPoliticalUnit* region) : region(region) {}
  TPeople(const TPeople&) = delete;
  TPeople& operator=(const TPeople&) = delete;

  // Outside the list: reported, and null.
  TPerson* GetPerson(int index) const;
  int GetPersonCount() const { return static_cast<int>(persons.size()); }
  // In creation order. A block's candidate and category are fixed once it
  // is added; its address holds until it is removed or the list replaced.
  const TBlocks& Persons() const { return persons; }
  // Appends a copy of the block; returns the electorate's own.
  TPerson* AddPerson(const TPerson& person);
  void ClearPersons();
  // Sum of every block that is not alienated.
  void UpdateVoterTotal();
  double GetCandidateVotes(const TLeader* candidate) const;
  // With a party, only that party's blocks.
  double GetVotes(const TLeader* candidate, int category, const TParty* party) const;
  // The next matching block from *position (0 without one); *position then
  // points after it.
  TPerson* FindPerson(const TLeader* candidate, int category, int* position, const TParty* party) const;
  // Moves percent of fromLeader's fromCategory voters (of the party, when
  // given) to toLeader's toCategory block; a missing candidate is the
  // other's nearest neighbour. Returns the voters moved as a percentage of
  // the voter total.
  double MoveVotes(TLeader* toLeader, TLeader* fromLeader, TParty* party, double percent, int fromCategory,
                   int toCategory);

  // One candidate's blocks, looked up once for a run of counts and moves.
  // A handle stays good while blocks are only added (moves add them); it
  // goes with ClearPersons, a load or a removal. False when the candidate
  // had no block.
  class TCandidateBlocks {
   public:
    TCandidateBlocks() = default;
    explicit operator bool() const { return entry >= 0; }
    bool operator==(const TCandidateBlocks&) const = default;

   private:
    friend class TPeople;
    explicit TCandidateBlocks(int entry) : entry(entry) {}
    int entry = -1;
  };
  TCandidateBlocks BlocksOf(const TLeader* candidate) const { return TCandidateBlocks(index.Find(candidate)); }
  // Asks for the blocks and their index ahead of a run of counts and moves:
  // a pass over many regions asks for the next one's while at this one.
  void Prefetch() const;
  double GetCandidateVotes(TCandidateBlocks blocks) const;
  double GetVotes(TCandidateBlocks blocks, int category, const TParty* party) const;
  // As above, with both candidates given and looked up (either handle empty
  // when that candidate has no block yet).
  double MoveVotes(TLeader* toLeader, TCandidateBlocks to, TLeader* fromLeader, TCandidateBlocks from,
                   TParty* party, double percent, int fromCategory, int toCategory);
  // A rival's voters to toLeader's undecided, as the two MoveVotes above
  // without a party would move them: leaningPercent of his leaning voters,
  // then undecidedPercent of his undecided. Their two results, in order.
  std::pair<double, double> TakeFromRival(TLeader* toLeader, TCandidateBlocks to, TLeader* rival,
                                          TCandidateBlocks from, double leaningPercent, double undecidedPercent);
  // The block TakeFromRival fills for toLeader, made as a take from that
  // rival makes it when he has none; a run of takes finds it once.
  TPerson* RivalTarget(TLeader* toLeader, TCandidateBlocks to, const TLeader* rival) {
    return targetBlock(toLeader, to, rival, nullptr, VoteCategory::kUndecided);
  }
  // As above, into the target RivalTarget gave.
  std::pair<double, double> TakeFromRival(TPerson* target, TCandidateBlocks from, double leaningPercent,
                                          double undecidedPercent);
  // A withdrawing player's candidate: his voters pass to his nearest rival
  // still in the race, his blocks go.
  void RemoveLeader(TLeader* candidate);
  void RemovePlayer(const TPlayer* player);

  void Save(TStrings& list) const;
  void SaveTurnData(TStrings& list) const { Save(list); }
  // Appends the blocks read.
  int Load(const TStrings& list, int index, TParties* parties);
  void Load(TLineReader& reader, TParties* parties);
  // Replaces every block by those read.
  int LoadTurnData(const TStrings& list, int index, TParties* parties);
  void LoadTurnData(TLineReader& reader, TParties* parties);

  double population = 0;
  double eligibleVoters = 0;
  // Kept as built: moves into or out of the alienated do not change it.
  double voterTotal = 0;
  TPoliticalUnit* region = nullptr;

 private:
  // Each candidate's blocks, kept with the list: every move and every count
  // looks a few candidates' blocks up, many times a day. All candidates'
  // blocks lie in two arrays, a candidate's side by side: once in list
  // order, and once grouped by category (each group in list order), so a
  // lookup touches a few lines of memory and a move visits only the
  // blocks of its category.
  class TBlockIndex {
   public:
    // Categories 0..3 have a group each; any other category shares the last.
    static constexpr int kGroups = VoteCategory::kAlienated + 2;

    void Clear();
    // The block comes last in list order.
    void Add(TPerson* block);
    // Clear, then Add of every block in turn, laid out in two passes.
    void Build(const TBlocks& blocks);
    // The candidate's entry and blocks leave; the others keep their order,
    // as Build over the list without his blocks would lay them out.
    void Drop(const TLeader* candidate);
    // Entry number; -1 when the candidate has no block.
    int Find(const TLeader* candidate) const;
    void Prefetch() const;
    // Entry e's blocks in list order; empty for -1.
    std::span<TPerson* const> Blocks(int e) const {
      if (e < 0) return {};
      const TEntry& entry = entries[e];
      return {inOrder.data() + entry.first, static_cast<std::size_t>(entry.count)};
    }
    // Entry e's blocks of the category's group, in list order; empty for -1.
    // The last group holds every category outside 0..3.
    std::span<TPerson* const> Group(int e, int category) const {
      if (e < 0) return {};
      const TEntry& entry = entries[e];
      const int g = groupOf(category);
      const int begin = g > 0 ? entry.groupEnd[g - 1] : 0;
      return {grouped.data() + entry.first + begin, static_cast<std::size_t>(entry.groupEnd[g] - begin)};
    }

   private:
    struct TEntry {
      const TLeader* candidate;
      // The candidate's run in both arrays.
      int first;
      int count;
      // Where each group ends, counted from the start of the run.
      int groupEnd[kGroups];
    };
    static int groupOf(int category) {
      return category >= 0 && category <= VoteCategory::kAlienated ? category : kGroups - 1;
    }
    int slotOf(const TLeader* candidate) const;
    void rehash(int bits);
    // In the order candidates first appear; their runs follow that order.
    std::vector<TEntry> entries;
    std::vector<TPerson*> inOrder;
    std::vector<TPerson*> grouped;
    // Open addressing over entry numbers; -1 is a free slot.
    std::vector<int> slots;
    int bits = 0;
  };

  // Whether a block of the candidate's counts in, or gives to, a count or a
  // move of that category (and party, when given).
  static bool matches(const TPerson& block, int category, const TParty* party) {
    return block.category == category && (!party || block.party == party);
  }
  std::span<TPerson* const> blocksOf(TCandidateBlocks handle) const { return index.Blocks(handle.entry); }
  std::span<TPerson* const> blocksOf(TCandidateBlocks handle, int category) const {
    return index.Group(handle.entry, category);
  }
  bool inRace(const TLeader* candidate) const;
  TLeader* nearestInRace(const TLeader* from, const TParty* party) const;
  TLeader* nearestHolding(const TLeader* to, int category, const TParty* party) const;
  void reindex();
  // The first of toLeader's blocks a move fills, made when he has none.
  TPerson* targetBlock(TLeader* toLeader, TCandidateBlocks to, const TLeader* fromLeader, TParty* party,
                       int toCategory);
  TPerson* addTarget(TLeader* toLeader, const TLeader* fromLeader, TParty* party, int toCategory);
  // Moves percent of the matching sources into the target; the result of
  // MoveVotes.
  double drain(TPerson* target, TCandidateBlocks from, const TParty* party, double percent, int fromCategory);

  // The blocks themselves, made in runs so that neighbours in the list are
  // neighbours in memory; a block keeps its address until the list is
  // cleared. A removed block's room is given back only then.
  std::deque<TPerson> store;
  // Creation order matters: moves drain earlier blocks first.
  TBlocks persons;
  TBlockIndex index;
};

// Inline: a momentum step looks candidates up tens of thousands of times a day.
inline int TPeople::TBlockIndex::slotOf(const TLeader* candidate) const {
  // Fibonacci hashing of the address; the low bits of a pointer are alike.
  const std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(candidate)) *
                          0x9E3779B97F4A7C15ull;
  const std::size_t mask = slots.size() - 1;
  for (std::size_t s = static_cast<std::size_t>(h >> (64 - bits));; s = (s + 1) & mask) {
    const int e = slots[s];
    if (e < 0 || entries[e].candidate == candidate) return static_cast<int>(s);
  }
}

inline int TPeople::TBlockIndex::Find(const TLeader* candidate) const {
  return slots.empty() ? -1 : slots[slotOf(candidate)];
}

inline void TPeople::TBlockIndex::Prefetch() const {
  PrefetchSpan(std::span(slots));
  PrefetchSpan(std::span(entries));
  PrefetchSpan(std::span(inOrder));
  PrefetchSpan(std::span(grouped));
}

inline void TPeople::Prefetch() const {
  index.Prefetch();
  // The blocks lie in runs; their pointers, in list order, find them.
  for (const TPerson* block : persons) __builtin_prefetch(block);
}

// The counts and moves a momentum try makes by the thousand, inline.
inline double TPeople::GetCandidateVotes(TCandidateBlocks blocks) const {
  double sum = 0;
  for (const TPerson* block : blocksOf(blocks))
    if (block->category != VoteCategory::kAlienated) sum += block->votes;
  return sum;
}

inline double TPeople::GetVotes(TCandidateBlocks blocks, int category, const TParty* party) const {
  double sum = 0;
  for (const TPerson* block : blocksOf(blocks, category))
    if (matches(*block, category, party)) sum += block->votes;
  return sum;
}

inline TPerson* TPeople::targetBlock(TLeader* toLeader, TCandidateBlocks to, const TLeader* fromLeader,
                                     TParty* party, int toCategory) {
  // An empty handle may be older than a block an earlier move made.
  if (!to) to = BlocksOf(toLeader);
  for (TPerson* block : blocksOf(to, toCategory))
    if (matches(*block, toCategory, party)) return block;
  return addTarget(toLeader, fromLeader, party, toCategory);
}

inline double TPeople::drain(TPerson* target, TCandidateBlocks from, const TParty* party, double percent,
                             int fromCategory) {
  const std::span<TPerson* const> sources = blocksOf(from, fromCategory);
  // Sums begin at their first term, not at 0 + it: a move's figures wait
  // on each other from one take to the next, and the sign of a zero here
  // changes nothing (only a positive amount or share is used).
  auto it = sources.begin();
  const auto end = sources.end();
  while (it != end && !matches(**it, fromCategory, party)) ++it;
  // Nothing moved: 0 over the voter total, without the division.
  const double none = voterTotal < 0 ? -0.0 : 0.0;
  if (it == end) return none;
  double left = percent * 0.01 * (*it)->votes;
  for (auto next = it + 1; next != end; ++next)
    if (matches(**next, fromCategory, party)) left += percent * 0.01 * (*next)->votes;
  // The source blocks give in list order, each up to all it holds.
  double moved = 0;
  bool any = false;
  for (; it != end; ++it) {
    TPerson* source = *it;
    if (left <= 0) break;
    if (!matches(*source, fromCategory, party)) continue;
    const double given = std::min(source->votes, left);
    if (given <= 0) continue;
    source->votes -= given;
    target->votes += given;
    left -= given;
    moved = any ? moved + given : given;
    any = true;
  }
  if (!any) return none;
  return voterTotal != 0 ? moved / voterTotal * 100 : 0.0;
}

inline std::pair<double, double> TPeople::TakeFromRival(TPerson* target, TCandidateBlocks from, double leaningPercent,
                                                        double undecidedPercent) {
  using namespace VoteCategory;
  const double first = drain(target, from, nullptr, leaningPercent, kLeaning);
  return {first, drain(target, from, nullptr, undecidedPercent, kUndecided)};
}

inline std::pair<double, double> TPeople::TakeFromRival(TLeader* toLeader, TCandidateBlocks to, TLeader* rival,
                                                        TCandidateBlocks from, double leaningPercent,
                                                        double undecidedPercent) {
  // The first move leaves the target where the second would find it.
  TPerson* target = RivalTarget(toLeader, to, rival);
  if (!from) from = BlocksOf(rival);
  return TakeFromRival(target, from, leaningPercent, undecidedPercent);
}
