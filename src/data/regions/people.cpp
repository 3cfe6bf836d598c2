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

bool matches(const TPerson& block, const TLeader* candidate, int category, const TParty* party) {
  return block.candidate == candidate && block.category == category && (!party || block.party == party);
}

using TBlocks = TPeople::TBlocks;

// The first of the candidate's blocks (in list order) that matches.
TPerson* firstMatch(const std::vector<TPerson*>& blocks, const TLeader* candidate, int category,
                    const TParty* party) {
  for (TPerson* block : blocks)
    if (matches(*block, candidate, category, party)) return block;
  return nullptr;
}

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
  if (replace) people.ClearPersons();
  for (auto& block : loaded.blocks) people.AddPerson(std::move(block));
  people.population = loaded.population;
  people.eligibleVoters = loaded.eligibleVoters;
  people.voterTotal = loaded.voterTotal;
}

const std::vector<TPerson*> kNoBlocks;

bool knownCategory(int category) { return category >= 0 && category <= VoteCategory::kAlienated; }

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
  slots.clear();
  bits = 0;
}

void TPeople::TBlockIndex::rehash(int newBits) {
  bits = newBits;
  slots.assign(std::size_t{1} << bits, -1);
  for (int e = 0; e < static_cast<int>(entries.size()); ++e) slots[slotOf(entries[e]->candidate)] = e;
}

void TPeople::TBlockIndex::Add(TPerson* block) {
  // At most half full, so a search always meets a free slot.
  if (slots.empty() || (entries.size() + 1) * 2 > slots.size()) rehash(std::max(bits + 1, 4));
  const int s = slotOf(block->candidate);
  if (slots[s] < 0) {
    slots[s] = static_cast<int>(entries.size());
    entries.push_back(std::unique_ptr<TCandidateBlocks>(new TCandidateBlocks(block->candidate)));
  }
  TCandidateBlocks& entry = *entries[slots[s]];
  entry.blocks.push_back(block);
  if (block->category >= 0 && block->category <= VoteCategory::kAlienated)
    entry.byCategory[block->category].push_back(block);
}

void TPeople::reindex() {
  index.Clear();
  for (const auto& block : persons) index.Add(block.get());
}

TPerson* TPeople::GetPerson(int index) const {
  if (index < 0 || index >= GetPersonCount()) {
    SystemMessageBox("TPerson index out of List bounds in People::GetPerson ()", "Error");
    return nullptr;
  }
  return persons[index].get();
}

void TPeople::AddPerson(std::unique_ptr<TPerson> person) {
  if (!person) return;
  index.Add(person.get());
  persons.push_back(std::move(person));
}

void TPeople::ClearPersons() {
  persons.clear();
  index.Clear();
}

void TPeople::UpdateVoterTotal() {
  voterTotal = 0;
  for (const auto& block : persons)
    if (block->category != VoteCategory::kAlienated) voterTotal += block->votes;
}

double TPeople::GetCandidateVotes(const TLeader* candidate) const { return GetCandidateVotes(index.Find(candidate)); }

double TPeople::GetCandidateVotes(const TCandidateBlocks* blocks) const {
  double sum = 0;
  if (blocks)
    for (const TPerson* block : blocks->blocks)
      if (block->category != VoteCategory::kAlienated) sum += block->votes;
  return sum;
}

double TPeople::GetVotes(const TLeader* candidate, int category, const TParty* party) const {
  double sum = 0;
  if (const TCandidateBlocks* blocks = index.Find(candidate))
    for (const TPerson* block : blocks->inCategory(category))
      if (matches(*block, candidate, category, party)) sum += block->votes;
  return sum;
}

TPerson* TPeople::FindPerson(const TLeader* candidate, int category, int* position, const TParty* party) const {
  for (int i = position ? std::max(*position, 0) : 0; i < GetPersonCount(); ++i)
    if (matches(*persons[i], candidate, category, party)) {
      if (position) *position = i + 1;
      return persons[i].get();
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
    const TCandidateBlocks* blocks = neighbour ? index.Find(neighbour) : nullptr;
    if (blocks && firstMatch(blocks->inCategory(category), neighbour, category, party)) return neighbour;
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
  return MoveVotes(toLeader, index.Find(toLeader), fromLeader, index.Find(fromLeader), party, percent, fromCategory,
                   toCategory);
}

TPerson* TPeople::targetBlock(TLeader* toLeader, const TCandidateBlocks* to, const TLeader* fromLeader, TParty* party,
                              int toCategory) {
  if (to) {
    const std::vector<TPerson*>& blocks = to->inCategory(toCategory);
    // A category's own list holds only the candidate's blocks of that
    // category, so there only the party is left to compare.
    if (knownCategory(toCategory) && !party) {
      if (!blocks.empty()) return blocks.front();
    } else if (TPerson* found = firstMatch(blocks, toLeader, toCategory, party)) {
      return found;
    }
  }
  return addTarget(toLeader, fromLeader, party, toCategory);
}

// Out of line: rare, and it keeps the moves' own frames small.
[[gnu::noinline]] TPerson* TPeople::addTarget(TLeader* toLeader, const TLeader* fromLeader, TParty* party,
                                              int toCategory) {
  // The voters keep their party: the new block is the source's party's.
  auto block = std::make_unique<TPerson>();
  block->candidate = toLeader;
  block->party = party ? party : fromLeader->party;
  block->category = toCategory;
  TPerson* target = block.get();
  AddPerson(std::move(block));
  return target;
}

double TPeople::drain(TPerson* target, const TCandidateBlocks* from, const TLeader* fromLeader, const TParty* party,
                      double percent, int fromCategory) {
  const std::vector<TPerson*>& sources = from ? from->inCategory(fromCategory) : kNoBlocks;
  const bool ownList = knownCategory(fromCategory);
  const auto gives = [&](const TPerson& source) {
    return ownList ? !party || source.party == party : matches(source, fromLeader, fromCategory, party);
  };
  double left = 0;
  for (const TPerson* source : sources)
    if (gives(*source)) left += percent * 0.01 * source->votes;
  // The source blocks give in list order, each up to all it holds.
  double moved = 0;
  for (TPerson* source : sources) {
    if (left <= 0) break;
    if (!gives(*source)) continue;
    const double given = std::min(source->votes, left);
    if (given <= 0) continue;
    source->votes -= given;
    target->votes += given;
    left -= given;
    moved += given;
  }
  return voterTotal != 0 ? moved / voterTotal * 100 : 0.0;
}

double TPeople::MoveVotes(TLeader* toLeader, const TCandidateBlocks* to, TLeader* fromLeader,
                          const TCandidateBlocks* from, TParty* party, double percent, int fromCategory,
                          int toCategory) {
  TPerson* target = targetBlock(toLeader, to, fromLeader, party, toCategory);
  // Taken after the target: a new block may be the first source's
  // candidate's too (a move to himself), and grows his lists.
  if (!from && fromLeader == toLeader) from = index.Find(fromLeader);
  return drain(target, from, fromLeader, party, percent, fromCategory);
}

std::pair<double, double> TPeople::TakeFromRival(TLeader* toLeader, const TCandidateBlocks* to, TLeader* rival,
                                                 const TCandidateBlocks* from, double leaningPercent,
                                                 double undecidedPercent) {
  using namespace VoteCategory;
  // Without his handle each move would look for (or make) its own target.
  if (!to)
    return {MoveVotes(toLeader, to, rival, from, nullptr, leaningPercent, kLeaning, kUndecided),
            MoveVotes(toLeader, to, rival, from, nullptr, undecidedPercent, kUndecided, kUndecided)};
  // The first move leaves the target where the second would find it.
  TPerson* target = targetBlock(toLeader, to, rival, nullptr, kUndecided);
  if (!from && rival == toLeader) from = index.Find(rival);
  const double first = drain(target, from, rival, nullptr, leaningPercent, kLeaning);
  return {first, drain(target, from, rival, nullptr, undecidedPercent, kUndecided)};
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
