// The electorate of a leaf region: blocks of voters, each leaning to one
// candidate with one degree of attachment and belonging to one party.
// MoveVotes is the one operation that moves voters.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "data/regions/vote_categories.h"
#include "platform/rtl/strings.h"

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
  using TBlocks = std::vector<std::unique_ptr<TPerson>>;

  explicit TPeople(TPoliticalUnit* region) : region(region) {}
  TPeople(const TPeople&) = delete;
  TPeople& operator=(const TPeople&) = delete;

  // Outside the list: reported, and null.
  TPerson* GetPerson(int index) const;
  int GetPersonCount() const { return static_cast<int>(persons.size()); }
  // In creation order. A block's candidate and category are fixed once it
  // is added.
  const TBlocks& Persons() const { return persons; }
  void AddPerson(std::unique_ptr<TPerson> person);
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
  // A handle stays valid while blocks are only added (moves add them); it
  // goes with ClearPersons, a load or a removal.
  class TCandidateBlocks {
   private:
    friend class TPeople;
    explicit TCandidateBlocks(const TLeader* candidate) : candidate(candidate) {}
    // The categories' blocks, each in list order.
    // A category outside the known ones is looked for among all of them.
    const std::vector<TPerson*>& inCategory(int category) const {
      return category >= 0 && category <= VoteCategory::kAlienated ? byCategory[category] : blocks;
    }
    const TLeader* candidate;
    std::vector<TPerson*> blocks;
    std::vector<TPerson*> byCategory[VoteCategory::kAlienated + 1];
  };
  // Null when the candidate has no block.
  const TCandidateBlocks* BlocksOf(const TLeader* candidate) const { return index.Find(candidate); }
  double GetCandidateVotes(const TCandidateBlocks* blocks) const;
  // As above, with both candidates given and looked up (either handle null
  // when that candidate has no block yet).
  double MoveVotes(TLeader* toLeader, const TCandidateBlocks* to, TLeader* fromLeader, const TCandidateBlocks* from,
                   TParty* party, double percent, int fromCategory, int toCategory);
  // A rival's voters to toLeader's undecided, as the two MoveVotes above
  // without a party would move them: leaningPercent of his leaning voters,
  // then undecidedPercent of his undecided. Their two results, in order.
  std::pair<double, double> TakeFromRival(TLeader* toLeader, const TCandidateBlocks* to, TLeader* rival,
                                          const TCandidateBlocks* from, double leaningPercent,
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
  // Each candidate's blocks in list order, kept with the list: every move
  // and every count looks a few candidates' blocks up, many times a day.
  class TBlockIndex {
   public:
    void Clear();
    void Add(TPerson* block);
    // Null when the candidate has no block.
    TCandidateBlocks* Find(const TLeader* candidate) const;

   private:
    int slotOf(const TLeader* candidate) const;
    void rehash(int bits);
    // Held apart so a handle outlives the list's growth.
    std::vector<std::unique_ptr<TCandidateBlocks>> entries;
    // Open addressing over entry numbers; -1 is a free slot.
    std::vector<int> slots;
    int bits = 0;
  };

  bool inRace(const TLeader* candidate) const;
  TLeader* nearestInRace(const TLeader* from, const TParty* party) const;
  TLeader* nearestHolding(const TLeader* to, int category, const TParty* party) const;
  void reindex();
  // The first of toLeader's blocks a move fills, made when he has none.
  TPerson* targetBlock(TLeader* toLeader, const TCandidateBlocks* to, const TLeader* fromLeader, TParty* party,
                       int toCategory);
  TPerson* addTarget(TLeader* toLeader, const TLeader* fromLeader, TParty* party, int toCategory);
  // Moves percent of the matching sources into the target; the result of
  // MoveVotes.
  double drain(TPerson* target, const TCandidateBlocks* from, const TLeader* fromLeader, const TParty* party,
               double percent, int fromCategory);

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
    if (e < 0 || entries[e]->candidate == candidate) return static_cast<int>(s);
  }
}

inline TPeople::TCandidateBlocks* TPeople::TBlockIndex::Find(const TLeader* candidate) const {
  if (slots.empty()) return nullptr;
  const int e = slots[slotOf(candidate)];
  return e < 0 ? nullptr : entries[e].get();
}
