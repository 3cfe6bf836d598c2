/*
 * Keeps a region's electorate as a list of voter blocks, each holding the votes of one candidate,
 * party and category, and answers sums and searches over them. MoveVotes and RemoveLeader shift
 * votes between candidates, taking the nearest neighbour in the leader's distance list when one
 * side is not given. While a TIndexScope lives, lookups by candidate go through an index built
 * lazily over appended blocks; otherwise they scan the whole list. Loading reads everything before
 * changing the object.
 */
#include "data/people.h"

#include <algorithm>

#include "data/game_services.h"
#include "data/leader.h"
#include "data/parties.h"
#include "data/party.h"
#include "data/percentages.h"
#include "data/player.h"
#include "data/political_unit.h"
#include "platform/rtl/errors.h"
#include "shared/saved_state.h"

namespace {

// A null party matches a block of any party; candidate and category must match exactly.
bool matches(const TPerson& block, const TLeader* candidate, int category, const TParty* party) {
  return block.candidate == candidate && block.category == category && (!party || block.party == party);
}

using TBlocks = std::vector<std::unique_ptr<TPerson>>;

// What readPeople has read, held apart until adopt puts it in place.
struct TLoadedPeople {
  TBlocks blocks;
  double population = 0;
  double eligibleVoters = 0;
  double voterTotal = 0;
};

// Read whole before anything changes, so a broken text leaves the
// electorate as it was.
TLoadedPeople readPeople(TLineReader& r, TParties* parties) {
  TLoadedPeople loaded;
  const int n = r.Count(TPeople::kMaxLoadedBlocks);
  for (int i = 0; i < n; ++i) {
    auto block = std::make_unique<TPerson>();
    block->Load(r, parties);
    loaded.blocks.push_back(std::move(block));
  }
  // Finite and within any electorate: the vote arithmetic divides by them.
  loaded.population = r.Real(-TPercentages::kMaxLoadedVotes, TPercentages::kMaxLoadedVotes);
  loaded.eligibleVoters = r.Real(-TPercentages::kMaxLoadedVotes, TPercentages::kMaxLoadedVotes);
  loaded.voterTotal = r.Real(-TPercentages::kMaxLoadedVotes, TPercentages::kMaxLoadedVotes);
  return loaded;
}

// Full state appends the blocks read; per-turn state replaces them.
void adopt(TPeople& people, TLoadedPeople loaded, bool replace) {
  if (replace) people.persons.clear();
  for (auto& block : loaded.blocks) people.persons.push_back(std::move(block));
  people.population = loaded.population;
  people.eligibleVoters = loaded.eligibleVoters;
  people.voterTotal = loaded.voterTotal;
}

}  // namespace

// Writes votes, candidate id, party id and category, with an empty id for a missing link; Load
// reads them back in the same order.
void TPerson::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Real(votes);
  w.Text(candidate ? candidate->id : std::string());
  w.Text(party ? party->id : std::string());
  w.Int(category);
}

int TPerson::Load(const TStrings& list, int index, TParties* parties) {
  TLineReader r(list, index);
  Load(r, parties);
  return r.Position();
}

void TPerson::Load(TLineReader& r, TParties* parties) {
  votes = r.Real(-TPercentages::kMaxLoadedVotes, TPercentages::kMaxLoadedVotes);
  const std::string candidateId = r.Text();
  const std::string partyId = r.Text();
  // The category must lie in the range kCommitted to kAlienated.
  category = r.Int(VoteCategory::kCommitted, VoteCategory::kAlienated);
  // Links are found by id through parties; an empty id or a null parties leaves the link null.
  candidate = parties && !candidateId.empty() ? parties->GetLeaderByName(candidateId) : nullptr;
  party = parties && !partyId.empty() ? parties->GetPartyByName(partyId) : nullptr;
}

// Starts a fresh, active index for the life of the scope; the destructor replaces it with an
// inactive one, so lookups go back to scanning. A null people makes the scope do nothing.
TPeople::TIndexScope::TIndexScope(TPeople* people) : people(people) {
  if (!people) return;
  people->index = TCandidateIndex();
  people->index.active = true;
}

TPeople::TIndexScope::~TIndexScope() {
  if (people) people->index = TCandidateIndex();
}

// Null when no scope is active. Otherwise it indexes the blocks appended since the last call and
// returns the candidate's list, or a shared empty list when he has none. Example: 5 blocks indexed
// and the list now 3 long, so the index is cleared and blocks 0 to 2 are indexed again.
const std::vector<TPerson*>* TPeople::indexedBlocks(const TLeader* candidate) const {
  if (!index.active) return nullptr;
  // Only appends are expected; anything else starts the index afresh.
  if (index.indexed > persons.size()) {
    index.blocks.clear();
    index.indexed = 0;
  }
  for (; index.indexed < persons.size(); ++index.indexed) {
    TPerson* block = persons[index.indexed].get();
    index.blocks[block->candidate].push_back(block);
  }
  static const std::vector<TPerson*> kNone;
  const auto found = index.blocks.find(candidate);
  return found == index.blocks.end() ? &kNone : &found->second;
}

// Calls f on each of the candidate's blocks in list order, through the index when one is active
// and by a full scan otherwise.
template <typename F>
void TPeople::forEachBlockOf(const TLeader* candidate, F f) const {
  if (const auto* blocks = indexedBlocks(candidate)) {
    for (TPerson* block : *blocks) f(*block);
    return;
  }
  for (const auto& block : persons)
    if (block->candidate == candidate) f(*block);
}

// An index out of range shows a message box and yields null.
TPerson* TPeople::GetPerson(int index) const {
  if (index < 0 || index >= GetPersonCount()) {
    SystemMessageBox("TPerson index out of List bounds in People::GetPerson ()", "Error");
    return nullptr;
  }
  return persons[index].get();
}

void TPeople::AddPerson(std::unique_ptr<TPerson> person) {
  if (person) persons.push_back(std::move(person));
}

// Sums the votes of every block outside the alienated category.
void TPeople::UpdateVoterTotal() {
  voterTotal = 0;
  for (const auto& block : persons)
    if (block->category != VoteCategory::kAlienated) voterTotal += block->votes;
}

double TPeople::GetCandidateVotes(const TLeader* candidate) const {
  double sum = 0;
  forEachBlockOf(candidate, [&](const TPerson& block) {
    if (block.category != VoteCategory::kAlienated) sum += block.votes;
  });
  return sum;
}

// Always scans the whole list, even when an index is active.
double TPeople::GetVotes(const TLeader* candidate, int category, const TParty* party) const {
  double sum = 0;
  for (const auto& block : persons)
    if (matches(*block, candidate, category, party)) sum += block->votes;
  return sum;
}

// Starts at *position, where a negative value counts as 0. On a hit it stores the index after the
// hit, so repeated calls walk every match: with matches at 2 and 5 and position 0, the first call
// returns block 2 and sets 3, and the next returns block 5 and sets 6.
TPerson* TPeople::FindPerson(const TLeader* candidate, int category, int* position, const TParty* party) const {
  for (int i = position ? std::max(*position, 0) : 0; i < GetPersonCount(); ++i)
    if (matches(*persons[i], candidate, category, party)) {
      if (position) *position = i + 1;
      return persons[i].get();
    }
  return nullptr;
}

// Without a region or a game, every candidate counts as in the race.
bool TPeople::inRace(const TLeader* candidate) const {
  TGameServices* game = region ? region->game : nullptr;
  return !game || !game->isOutOfRace(candidate);
}

// The first neighbour in distance order that is in the race and, when a party is given, belongs to
// it.
TLeader* TPeople::nearestInRace(const TLeader* from, const TParty* party) const {
  for (int i = 0; i < from->GetDistanceCount(); ++i) {
    TLeader* neighbour = from->GetDistanceLeader(i);
    if (neighbour && inRace(neighbour) && (!party || neighbour->party == party)) return neighbour;
  }
  return nullptr;
}

// Whether he is still in the race is not asked: he only gives voters up.
TLeader* TPeople::nearestHolding(const TLeader* to, int category, const TParty* party) const {
  for (int i = 0; i < to->GetDistanceCount(); ++i) {
    TLeader* neighbour = to->GetDistanceLeader(i);
    if (neighbour && FindPerson(neighbour, category, nullptr, party)) return neighbour;
  }
  return nullptr;
}

// Moves percent of the source's matching votes into one target block and returns the amount as a
// percentage of voterTotal. A missing target is the source's nearest neighbour in the race, and a
// missing source is the target's nearest neighbour holding such voters; if either is still null,
// nothing moves. Example: sources holding 40 and 10 with percent 50 give left = 25, the first
// block gives all 25 and the second nothing, and with voterTotal 1000 the call returns 2.5.
double TPeople::MoveVotes(TLeader* toLeader, TLeader* fromLeader, TParty* party, double percent, int fromCategory,
                          int toCategory) {
  if (!toLeader && fromLeader && fromLeader->GetDistanceCount() > 0) {
    toLeader = nearestInRace(fromLeader, party);
  } else if (!fromLeader && toLeader && toLeader->GetDistanceCount() > 0) {
    fromLeader = nearestHolding(toLeader, fromCategory, party);
  }
  if (!toLeader || !fromLeader) return 0;

  TPerson* target = nullptr;
  forEachBlockOf(toLeader, [&](TPerson& block) {
    if (!target && matches(block, toLeader, toCategory, party)) target = &block;
  });
  if (!target) {
    // The voters keep their party: the new block is the source's party's.
    auto block = std::make_unique<TPerson>();
    block->candidate = toLeader;
    block->party = party ? party : fromLeader->party;
    block->category = toCategory;
    target = block.get();
    // Appended, so an active index takes it in on its next lookup.
    persons.push_back(std::move(block));
  }

  double left = 0;
  // sources is a member list, cleared and refilled on each call.
  sources.clear();
  forEachBlockOf(fromLeader, [&](TPerson& block) {
    if (!matches(block, fromLeader, fromCategory, party)) return;
    left += percent * 0.01 * block.votes;
    sources.push_back(&block);
  });
  // The source blocks give in list order, each up to all it holds.
  double moved = 0;
  for (TPerson* source : sources) {
    if (left <= 0) break;
    const double given = std::min(source->votes, left);
    if (given <= 0) continue;
    source->votes -= given;
    target->votes += given;
    left -= given;
    moved += given;
  }
  // Uses the stored voterTotal, which moving votes does not recompute.
  return voterTotal != 0 ? moved / voterTotal * 100 : 0.0;
}

// At his first block holding votes, all his voters in every category and party are moved out
// before that block is erased. i stays put after an erase, so the block that slid into place is
// checked next.
void TPeople::RemoveLeader(TLeader* candidate) {
  for (int i = 0; i < GetPersonCount();) {
    if (persons[i]->candidate != candidate) {
      ++i;
      continue;
    }
    if (persons[i]->votes > 0) {
      // His nearest rival in the race takes them all; the committed only lean.
      MoveVotes(nullptr, candidate, nullptr, 100, VoteCategory::kCommitted, VoteCategory::kLeaning);
      MoveVotes(nullptr, candidate, nullptr, 100, VoteCategory::kLeaning, VoteCategory::kLeaning);
      MoveVotes(nullptr, candidate, nullptr, 100, VoteCategory::kUndecided, VoteCategory::kUndecided);
      MoveVotes(nullptr, candidate, nullptr, 100, VoteCategory::kAlienated, VoteCategory::kAlienated);
    }
    persons.erase(persons.begin() + i);
  }
}

// A null player changes nothing.
void TPeople::RemovePlayer(const TPlayer* player) {
  if (player) RemoveLeader(player->leader.get());
}

// Writes the count, each block, and then the three totals, in the order readPeople reads them.
void TPeople::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Int(GetPersonCount());
  for (const auto& block : persons) block->Save(list);
  w.Real(population);
  w.Real(eligibleVoters);
  w.Real(voterTotal);
}

// Returns the position just past what was read.
int TPeople::Load(const TStrings& list, int index, TParties* parties) {
  TLineReader r(list, index);
  Load(r, parties);
  return r.Position();
}

void TPeople::Load(TLineReader& r, TParties* parties) { adopt(*this, readPeople(r, parties), false); }

int TPeople::LoadTurnData(const TStrings& list, int index, TParties* parties) {
  TLineReader r(list, index);
  LoadTurnData(r, parties);
  return r.Position();
}

void TPeople::LoadTurnData(TLineReader& r, TParties* parties) { adopt(*this, readPeople(r, parties), true); }
