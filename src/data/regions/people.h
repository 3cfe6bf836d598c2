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
  // A leaf's voters only move between its blocks (a move adds to one block
  // what it takes from another, never more than that one holds), so their
  // sum stays as the scenario built it; they go only with the last
  // candidates in the race, who all leave together. What figures counted
  // from them may be off by: each move rounds the two blocks it changes by
  // half a unit in their last place, at most 2^-53 of the leaf's voters
  // each, and a sum of n blocks by n such units. A millionth takes 4.5e9
  // moves, where a day of play moves a leaf's voters some thousands of
  // times over a campaign of some hundreds of days.
  static constexpr double kVoteRounding = 1e-6;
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
  // Sum of every block, the alienated too: what moves leave as it is.
  double Voters() const;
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
  // A candidate with one committed, one leaning and one undecided block
  // (and any alienated), as nearly every candidate in nearly every region
  // is: those blocks, and the three in list order (those that count in his
  // votes), so a take reads them where they lie.
  struct TSingles {
    TPerson* committed;
    TPerson* leaning;
    TPerson* undecided;
    TPerson* counted[3];
  };
  struct TLookup {
    TCandidateBlocks blocks;
    // Null when his blocks are laid out otherwise (or he has none).
    const TSingles* singles = nullptr;
  };

 private:
  // A candidate's place in the block index, with his single blocks beside
  // it: a lookup reads one line of memory.
  struct TSlot {
    const TLeader* candidate = nullptr;
    // -1: a free slot.
    int entry = -1;
    bool single = false;
    TSingles singles{};
  };
  // The candidate's slot in a table of mask + 1 slots, at most half full;
  // null when he has none.
  static const TSlot* probe(const TSlot* slots, std::size_t mask, int shift, const TLeader* candidate);
  // Two free slots, for a finder that finds nothing: the hash's one bit
  // picks either.
  static const TSlot kNoSlots[2];

 public:
  // Good until the next block is added or any goes.
  TLookup Lookup(const TLeader* candidate) const { return Finder()(candidate); }
  // Lookups for a run of takes, the table found once: good while a
  // Lookup's answer is.
  class TFinder {
   public:
    // Finds nothing until one from Finder is given.
    TFinder() = default;
    TLookup operator()(const TLeader* candidate) const {
      const TSlot* slot = probe(slots, mask, shift, candidate);
      if (!slot) return {};
      return {TCandidateBlocks(slot->entry), slot->single ? &slot->singles : nullptr};
    }

   private:
    friend class TPeople;
    TFinder(const TSlot* slots, std::size_t mask, int shift) : slots(slots), mask(mask), shift(shift) {}
    const TSlot* slots = kNoSlots;
    std::size_t mask = 1;
    int shift = 63;
  };
  TFinder Finder() const { return index.Finder(); }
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
  // The block a move to toLeader's toCategory (of the party, when given)
  // fills, made as that move from fromLeader makes it when he has none.
  TPerson* MoveTarget(TLeader* toLeader, TCandidateBlocks to, const TLeader* fromLeader, TParty* party,
                      int toCategory) {
    return targetBlock(toLeader, to, fromLeader, party, toCategory);
  }
  // As above, into the target RivalTarget gave.
  std::pair<double, double> TakeFromRival(TPerson* target, TCandidateBlocks from, double leaningPercent,
                                          double undecidedPercent);
  // A rival's blocks as a run of takes reads them: those that count in his
  // votes, his leaning and his undecided. Good while the handle is.
  struct TRivalBlocks {
    std::span<TPerson* const> counted;
    std::span<TPerson* const> leaning;
    std::span<TPerson* const> undecided;
  };
  TRivalBlocks RivalBlocks(TCandidateBlocks blocks) const { return index.Rival(blocks.entry); }
  // As GetCandidateVotes, over the blocks that count, already found.
  static double CandidateVotes(std::span<TPerson* const> counted);
  // As TakeFromRival into a target, for a run of takes that keeps the
  // target's votes in `held` and writes them back when it is done; the
  // rival is not the target's candidate, so no take reads the target.
  std::pair<double, double> TakeFromRival(double& held, const TRivalBlocks& from, double leaningPercent,
                                          double undecidedPercent);
  // One take of such a run from a single block: percent of its voters into
  // `held`. The result as a move's, given the voter total and what a move
  // that moved nothing returns (NothingMoved).
  static double DrainSingle(double& held, TPerson& source, double percent, double voterTotal, double none);
  double NothingMoved() const { return nothingMoved(); }

  // A withdrawing player's candidate: his voters pass to his nearest rival
  // still in the race, his blocks go.
  void RemoveLeader(TLeader* candidate);
  void RemovePlayer(const TPlayer* player);

  void Save(TStrings& list) const;
  void SaveTurnData(TStrings& list) const { Save(list); }
  // Appends the blocks read.
  int Load(const TStrings& list, int index, TParties* parties);
  void Load(TLineReader& reader, TParties* parties);
  // Replaces every block by those read. With sameVoters, as a game's next
  // turn: blocks whose voters add up to other than these (beyond rounding)
  // are refused.
  int LoadTurnData(const TStrings& list, int index, TParties* parties);
  void LoadTurnData(TLineReader& reader, TParties* parties, bool sameVoters = false);

  double population = 0;
  double eligibleVoters = 0;
  // Kept as built: moves into or out of the alienated do not change it.
  double voterTotal = 0;
  TPoliticalUnit* region = nullptr;

 private:
  // Each candidate's blocks, kept with the list: every move and every count
  // looks a few candidates' blocks up, many times a day. All candidates'
  // blocks lie in two arrays, a candidate's side by side: those that count
  // in his votes (all but the alienated) in list order, and all of them
  // grouped by category (each group in list order), so a lookup touches a
  // few lines of memory, a count adds without asking, and a move visits
  // only the blocks of its category.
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
    TFinder Finder() const { return TFinder(slots.data(), mask, shift); }
    void Prefetch() const;
    // Entry e's blocks that count in his votes, in list order; empty for -1.
    std::span<TPerson* const> Counted(int e) const {
      if (e < 0) return {};
      const TEntry& entry = entries[e];
      return {counted.data() + entry.countedFirst, static_cast<std::size_t>(entry.countedCount)};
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

    // Entry e's blocks, leaning and undecided together; all empty for -1.
    TRivalBlocks Rival(int e) const {
      if (e < 0) return {};
      const TEntry& entry = entries[e];
      TPerson* const* const run = grouped.data() + entry.first;
      using VoteCategory::kLeaning;
      using VoteCategory::kUndecided;
      return {{counted.data() + entry.countedFirst, static_cast<std::size_t>(entry.countedCount)},
              {run + entry.groupEnd[kLeaning - 1], run + entry.groupEnd[kLeaning]},
              {run + entry.groupEnd[kUndecided - 1], run + entry.groupEnd[kUndecided]}};
    }

   private:
    struct TEntry {
      const TLeader* candidate;
      // The candidate's runs in the two arrays.
      int countedFirst;
      int countedCount;
      int first;
      // Where each group ends, counted from the start of the run; the last
      // is the number of his blocks.
      int groupEnd[kGroups];
    };
    static int groupOf(int category) {
      return category >= 0 && category <= VoteCategory::kAlienated ? category : kGroups - 1;
    }
    static constexpr int kFirstBits = 4;
    // The candidate's slot, or the free one where he would go.
    int slotOf(const TLeader* candidate) const;
    // Keeps every slot as it is, in a table of 1 << bits.
    void rehash(int bits);
    // Every slot made again from the entries.
    void relink();
    // The slot's single blocks, from its entry's runs.
    void refresh(TSlot& slot) const;
    // In the order candidates first appear; their runs follow that order.
    std::vector<TEntry> entries;
    std::vector<TPerson*> counted;
    std::vector<TPerson*> grouped;
    // Open addressing, at most half full, never empty.
    std::vector<TSlot> slots = std::vector<TSlot>(std::size_t{1} << kFirstBits);
    int bits = kFirstBits;
    int shift = 64 - kFirstBits;
    std::size_t mask = (std::size_t{1} << kFirstBits) - 1;
  };

  // Whether a block of the candidate's counts in, or gives to, a count or a
  // move of that category (and party, when given).
  static bool matches(const TPerson& block, int category, const TParty* party) {
    return block.category == category && (!party || block.party == party);
  }
  std::span<TPerson* const> countedOf(TCandidateBlocks handle) const { return index.Counted(handle.entry); }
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
  // As drain without a party from one category's group, whose every block
  // matches, into a target's votes held by the caller.
  double drainGroup(double& held, std::span<TPerson* const> sources, double percent) const;
  // What a move that moved nothing returns.
  double nothingMoved() const { return voterTotal < 0 ? -0.0 : 0.0; }

  // The blocks themselves, made in runs so that neighbours in the list are
  // neighbours in memory; a block keeps its address until the list is
  // cleared. A removed block's room is given back only then.
  std::deque<TPerson> store;
  // Creation order matters: moves drain earlier blocks first.
  TBlocks persons;
  TBlockIndex index;
};

// The voters at and below a region and its leaves: what a contest there can
// count. A leaf's contest counts its blocks that are not alienated (those of
// its ballot's candidates); an aggregate's adds up its sub-regions' (one
// contest each), and election day draws a tie in a leaf by one more vote.
struct TVoterReach {
  double voters = 0;
  int leaves = 0;
  double MostCounted() const { return voters * (1 + TPeople::kVoteRounding) + leaves; }
};

// Inline: a momentum step looks candidates up tens of thousands of times a day.
inline std::size_t hashOfCandidate(const TLeader* candidate, int shift) {
  // Fibonacci hashing of the address; the low bits of a pointer are alike.
  const std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(candidate)) *
                          0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(h >> shift);
}

inline const TPeople::TSlot* TPeople::probe(const TSlot* slots, std::size_t mask, int shift,
                                            const TLeader* candidate) {
  for (std::size_t s = hashOfCandidate(candidate, shift);; s = (s + 1) & mask) {
    const TSlot& slot = slots[s];
    // A free slot's candidate is null, and a block's may be.
    if (slot.candidate == candidate) return slot.entry >= 0 ? &slot : nullptr;
    if (slot.entry < 0) return nullptr;
  }
}

inline int TPeople::TBlockIndex::slotOf(const TLeader* candidate) const {
  for (std::size_t s = hashOfCandidate(candidate, shift);; s = (s + 1) & mask) {
    const TSlot& slot = slots[s];
    if (slot.entry < 0 || slot.candidate == candidate) return static_cast<int>(s);
  }
}

inline int TPeople::TBlockIndex::Find(const TLeader* candidate) const {
  const TSlot* slot = probe(slots.data(), mask, shift, candidate);
  return slot ? slot->entry : -1;
}

inline void TPeople::TBlockIndex::Prefetch() const {
  PrefetchSpan(std::span(slots));
  PrefetchSpan(std::span(entries));
  PrefetchSpan(std::span(counted));
  PrefetchSpan(std::span(grouped));
}

inline void TPeople::Prefetch() const {
  index.Prefetch();
  // The blocks lie in runs; their pointers, in list order, find them.
  for (const TPerson* block : persons) __builtin_prefetch(block);
}

// The counts and moves a momentum try makes by the thousand, inline.
inline double TPeople::CandidateVotes(std::span<TPerson* const> counted) {
  double sum = 0;
  for (const TPerson* block : counted) sum += block->votes;
  return sum;
}

inline double TPeople::GetCandidateVotes(TCandidateBlocks blocks) const { return CandidateVotes(countedOf(blocks)); }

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
  const double none = nothingMoved();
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

inline double TPeople::drainGroup(double& held, std::span<TPerson* const> sources, double percent) const {
  // Mostly a single block: its share is the whole amount, which it always
  // holds.
  if (sources.size() == 1) return DrainSingle(held, *sources[0], percent, voterTotal, nothingMoved());
  // As drain.
  if (sources.empty()) return nothingMoved();
  double left = percent * 0.01 * sources[0]->votes;
  for (std::size_t k = 1; k < sources.size(); ++k) left += percent * 0.01 * sources[k]->votes;
  double moved = 0;
  bool any = false;
  for (TPerson* source : sources) {
    if (left <= 0) break;
    const double given = std::min(source->votes, left);
    if (given <= 0) continue;
    source->votes -= given;
    held += given;
    left -= given;
    moved = any ? moved + given : given;
    any = true;
  }
  if (!any) return nothingMoved();
  return voterTotal != 0 ? moved / voterTotal * 100 : 0.0;
}

inline double TPeople::DrainSingle(double& held, TPerson& source, double percent, double voterTotal, double none) {
  const double left = percent * 0.01 * source.votes;
  if (left <= 0) return none;
  const double given = std::min(source.votes, left);
  if (given <= 0) return none;
  source.votes -= given;
  held += given;
  return voterTotal != 0 ? given / voterTotal * 100 : 0.0;
}

inline std::pair<double, double> TPeople::TakeFromRival(double& held, const TRivalBlocks& from, double leaningPercent,
                                                        double undecidedPercent) {
  const double first = drainGroup(held, from.leaning, leaningPercent);
  return {first, drainGroup(held, from.undecided, undecidedPercent)};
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
