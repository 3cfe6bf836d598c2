#include "data/regions/people.h"

#include <algorithm>

#include "data/game_services.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/regions/percentages.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "platform/rtl/errors.h"
#include "shared/saved_state.h"

namespace {

// Whether a block of the candidate's gives to (or takes from) a move or a
// count of that category and party.
bool inCategory(const TPerson& block, int category, const TParty* party) {
  return block.category == category && (!party || block.party == party);
}

struct TLoadedPeople {
  std::vector<TPerson> blocks;
  double population = 0;
  double eligibleVoters = 0;
  double voterTotal = 0;
};

// Read whole before anything changes, so a broken text leaves the
// electorate as it was.
TLoadedPeople readPeople(TLineReader& r, TParties* parties) {
  TLoadedPeople loaded;
  const int n = r.Count(TPeople::kMaxLoadedBlocks);
  loaded.blocks.resize(n);
  for (TPerson& block : loaded.blocks) block.Load(r, parties);
  // Finite and within any electorate: the vote arithmetic divides by them.
  loaded.population = r.Real(-TPercentages::kMaxLoadedVotes, TPercentages::kMaxLoadedVotes);
  loaded.eligibleVoters = r.Real(-TPercentages::kMaxLoadedVotes, TPercentages::kMaxLoadedVotes);
  loaded.voterTotal = r.Real(-TPercentages::kMaxLoadedVotes, TPercentages::kMaxLoadedVotes);
  return loaded;
}

// Full state appends the blocks read; per-turn state replaces them.
void adopt(TPeople& people, const TLoadedPeople& loaded, bool replace) {
  if (replace) people.ClearPersons();
  for (const TPerson& block : loaded.blocks) people.AddPerson(block);
  people.population = loaded.population;
  people.eligibleVoters = loaded.eligibleVoters;
  people.voterTotal = loaded.voterTotal;
}

}  // namespace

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
  category = r.Int(VoteCategory::kCommitted, VoteCategory::kAlienated);
  candidate = parties && !candidateId.empty() ? parties->GetLeaderByName(candidateId) : nullptr;
  party = parties && !partyId.empty() ? parties->GetPartyByName(partyId) : nullptr;
}

void TPeople::TBlockIndex::Clear() {
  entries.clear();
  blocks.clear();
  slots.clear();
  bits = 0;
}

void TPeople::TBlockIndex::rehash(int newBits) {
  bits = newBits;
  slots.assign(std::size_t{1} << bits, -1);
  for (int e = 0; e < static_cast<int>(entries.size()); ++e) slots[slotOf(entries[e].candidate)] = e;
}

void TPeople::TBlockIndex::Add(TPerson* block) {
  // At most half full, so a search always meets a free slot.
  if (slots.empty() || (entries.size() + 1) * 2 > slots.size()) rehash(std::max(bits + 1, 4));
  const int s = slotOf(block->candidate);
  if (slots[s] < 0) {
    slots[s] = static_cast<int>(entries.size());
    entries.push_back({block->candidate, static_cast<int>(blocks.size()), 1});
    blocks.push_back(block);
    return;
  }
  // The newest block ends its candidate's run; later runs move up one.
  const int e = slots[s];
  TEntry& entry = entries[e];
  blocks.insert(blocks.begin() + entry.first + entry.count, block);
  ++entry.count;
  for (std::size_t later = e + 1; later < entries.size(); ++later) ++entries[later].first;
}

void TPeople::reindex() {
  index.Clear();
  for (TPerson* block : persons) index.Add(block);
}

TPerson* TPeople::GetPerson(int index) const {
  if (index < 0 || index >= GetPersonCount()) {
    SystemMessageBox("TPerson index out of List bounds in People::GetPerson ()", "Error");
    return nullptr;
  }
  return persons[index];
}

TPerson* TPeople::AddPerson(const TPerson& person) {
  TPerson* block = &store.emplace_back(person);
  persons.push_back(block);
  index.Add(block);
  return block;
}

void TPeople::ClearPersons() {
  persons.clear();
  index.Clear();
  store.clear();
}

void TPeople::UpdateVoterTotal() {
  voterTotal = 0;
  for (const TPerson* block : persons)
    if (block->category != VoteCategory::kAlienated) voterTotal += block->votes;
}

double TPeople::GetCandidateVotes(const TLeader* candidate) const { return GetCandidateVotes(BlocksOf(candidate)); }

double TPeople::GetCandidateVotes(TCandidateBlocks blocks) const {
  double sum = 0;
  for (const TPerson* block : blocksOf(blocks))
    if (block->category != VoteCategory::kAlienated) sum += block->votes;
  return sum;
}

double TPeople::GetVotes(const TLeader* candidate, int category, const TParty* party) const {
  double sum = 0;
  for (const TPerson* block : blocksOf(BlocksOf(candidate)))
    if (inCategory(*block, category, party)) sum += block->votes;
  return sum;
}

TPerson* TPeople::FindPerson(const TLeader* candidate, int category, int* position, const TParty* party) const {
  for (int i = position ? std::max(*position, 0) : 0; i < GetPersonCount(); ++i)
    if (persons[i]->candidate == candidate && inCategory(*persons[i], category, party)) {
      if (position) *position = i + 1;
      return persons[i];
    }
  return nullptr;
}

bool TPeople::inRace(const TLeader* candidate) const {
  TGameServices* game = region ? region->game : nullptr;
  return !game || !game->isOutOfRace(candidate);
}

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
    if (!neighbour) continue;
    for (const TPerson* block : blocksOf(BlocksOf(neighbour)))
      if (inCategory(*block, category, party)) return neighbour;
  }
  return nullptr;
}

double TPeople::MoveVotes(TLeader* toLeader, TLeader* fromLeader, TParty* party, double percent, int fromCategory,
                          int toCategory) {
  if (!toLeader && fromLeader && fromLeader->GetDistanceCount() > 0) {
    toLeader = nearestInRace(fromLeader, party);
  } else if (!fromLeader && toLeader && toLeader->GetDistanceCount() > 0) {
    fromLeader = nearestHolding(toLeader, fromCategory, party);
  }
  if (!toLeader || !fromLeader) return 0;
  return MoveVotes(toLeader, BlocksOf(toLeader), fromLeader, BlocksOf(fromLeader), party, percent, fromCategory,
                   toCategory);
}

TPerson* TPeople::targetBlock(TLeader* toLeader, TCandidateBlocks to, const TLeader* fromLeader, TParty* party,
                              int toCategory) {
  // An empty handle may be older than a block an earlier move made.
  if (!to) to = BlocksOf(toLeader);
  for (TPerson* block : blocksOf(to))
    if (inCategory(*block, toCategory, party)) return block;
  return addTarget(toLeader, fromLeader, party, toCategory);
}

// Out of line: rare, and it keeps the moves' own frames small.
[[gnu::noinline]] TPerson* TPeople::addTarget(TLeader* toLeader, const TLeader* fromLeader, TParty* party,
                                              int toCategory) {
  // The voters keep their party: the new block is the source's party's.
  TPerson block;
  block.candidate = toLeader;
  block.party = party ? party : fromLeader->party;
  block.category = toCategory;
  return AddPerson(block);
}

double TPeople::drain(TPerson* target, TCandidateBlocks from, const TParty* party, double percent,
                      int fromCategory) {
  const std::span<TPerson* const> sources = blocksOf(from);
  double left = 0;
  for (const TPerson* source : sources)
    if (inCategory(*source, fromCategory, party)) left += percent * 0.01 * source->votes;
  // The source blocks give in list order, each up to all it holds.
  double moved = 0;
  for (TPerson* source : sources) {
    if (left <= 0) break;
    if (!inCategory(*source, fromCategory, party)) continue;
    const double given = std::min(source->votes, left);
    if (given <= 0) continue;
    source->votes -= given;
    target->votes += given;
    left -= given;
    moved += given;
  }
  return voterTotal != 0 ? moved / voterTotal * 100 : 0.0;
}

double TPeople::MoveVotes(TLeader* toLeader, TCandidateBlocks to, TLeader* fromLeader, TCandidateBlocks from,
                          TParty* party, double percent, int fromCategory, int toCategory) {
  TPerson* target = targetBlock(toLeader, to, fromLeader, party, toCategory);
  // Looked for after the target: a new block may be the source's
  // candidate's too (a move to himself), and makes his entry.
  if (!from) from = BlocksOf(fromLeader);
  return drain(target, from, party, percent, fromCategory);
}

std::pair<double, double> TPeople::TakeFromRival(TLeader* toLeader, TCandidateBlocks to, TLeader* rival,
                                                 TCandidateBlocks from, double leaningPercent,
                                                 double undecidedPercent) {
  using namespace VoteCategory;
  // The first move leaves the target where the second would find it.
  TPerson* target = targetBlock(toLeader, to, rival, nullptr, kUndecided);
  if (!from) from = BlocksOf(rival);
  const double first = drain(target, from, nullptr, leaningPercent, kLeaning);
  return {first, drain(target, from, nullptr, undecidedPercent, kUndecided)};
}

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
    reindex();
  }
}

void TPeople::RemovePlayer(const TPlayer* player) {
  if (player) RemoveLeader(player->leader.get());
}

void TPeople::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Int(GetPersonCount());
  for (const auto& block : persons) block->Save(list);
  w.Real(population);
  w.Real(eligibleVoters);
  w.Real(voterTotal);
}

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
