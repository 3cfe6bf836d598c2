#include "data/regions/people.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/game_services.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/regions/percentages.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

namespace {

struct TLoadedPeople {
  std::vector<TPerson> blocks;
  double population = 0;
  double eligibleVoters = 0;
  double voterTotal = 0;
};

// Read whole before anything changes, so a broken text leaves the
// electorate as it was.
constexpr double kMaxLeafVotes = TPercentages::kMaxLoadedVotes / 151;

TLoadedPeople readPeople(TLineReader& r, TParties* parties, const TPeople* same) {
  const int first = r.Position();
  TLoadedPeople loaded;
  const int n = r.Count(TPeople::kMaxLoadedBlocks);
  loaded.blocks.resize(n);
  for (TPerson& block : loaded.blocks) block.Load(r, parties);
  // Votes move between a leaf's blocks and add up over the regions into the
  // nation's: a leaf's blocks hold no more than a save keeps for the nation,
  // shared by the most regions a game has and the nation itself.
  double held = 0;
  for (const TPerson& block : loaded.blocks) held += block.votes;
  if (held > kMaxLeafVotes)
    r.Fail("the voter blocks hold " + RealToText(held) + " votes, more than " + RealToText(kMaxLeafVotes));
  if (same) {
    const double before = same->Voters();
    if (std::fabs(held - before) > TPeople::kVoteRounding * std::max(held, before))
      TLineReader(r.Lines(), first)
          .Fail("the voter blocks hold " + RealToText(held) + " votes where the region's held " +
                RealToText(before) + ": voters only move between a region's blocks");
  }
  // Finite and within any electorate: the vote arithmetic divides by them.
  const int figuresLine = r.Position();
  loaded.population = r.Real(-TPercentages::kMaxLoadedVotes, TPercentages::kMaxLoadedVotes);
  loaded.eligibleVoters = r.Real(-TPercentages::kMaxLoadedVotes, TPercentages::kMaxLoadedVotes);
  loaded.voterTotal = r.Real(-TPercentages::kMaxLoadedVotes, TPercentages::kMaxLoadedVotes);
  if (same) {
    // The scenario sets the three as the game is built and no turn changes
    // them (voters move between blocks; the total is the one the game
    // started with): a turn's are the last ones exactly, as written.
    const double held[] = {same->population, same->eligibleVoters, same->voterTotal};
    const double read[] = {loaded.population, loaded.eligibleVoters, loaded.voterTotal};
    const char* names[] = {"population", "eligible voters", "voter total"};
    for (int k = 0; k < 3; ++k)
      if (read[k] != held[k])
        TLineReader(r.Lines(), figuresLine + k)
            .Fail("the region's " + std::string(names[k]) + " " + RealToText(read[k]) + " where it was " +
                  RealToText(held[k]) + ": no turn changes it");
  }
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
  w.Text(candidate ? std::string_view(candidate->id) : std::string_view());
  w.Text(party ? std::string_view(party->id) : std::string_view());
  w.Int(category);
}

int TPerson::Load(const TStrings& list, int index, TParties* parties) {
  TLineReader r(list, index);
  Load(r, parties);
  return r.Position();
}

void TPerson::Load(TLineReader& r, TParties* parties) {
  // A block gives voters up to all it holds and never below nothing.
  votes = r.Real(0, TPercentages::kMaxLoadedVotes);
  const std::string candidateId = r.Text();
  const std::string partyId = r.Text();
  category = r.Int(VoteCategory::kCommitted, VoteCategory::kAlienated);
  candidate = parties && !candidateId.empty() ? parties->GetLeaderByName(candidateId) : nullptr;
  party = parties && !partyId.empty() ? parties->GetPartyByName(partyId) : nullptr;
}

const TPeople::TSlot TPeople::kNoSlots[2]{};

void TPeople::TBlockIndex::Clear() {
  entries.clear();
  counted.clear();
  grouped.clear();
  slots.assign(std::size_t{1} << kFirstBits, TSlot{});
  bits = kFirstBits;
  shift = 64 - bits;
  mask = slots.size() - 1;
}

void TPeople::TBlockIndex::rehash(int newBits) {
  std::vector<TSlot> old(std::size_t{1} << newBits);
  old.swap(slots);
  bits = newBits;
  shift = 64 - bits;
  mask = slots.size() - 1;
  for (const TSlot& slot : old)
    if (slot.entry >= 0) slots[slotOf(slot.candidate)] = slot;
}

void TPeople::TBlockIndex::relink() {
  slots.assign(slots.size(), TSlot{});
  for (int e = 0; e < static_cast<int>(entries.size()); ++e) {
    TSlot& slot = slots[slotOf(entries[e].candidate)];
    slot.candidate = entries[e].candidate;
    slot.entry = e;
    refresh(slot);
  }
}

void TPeople::TBlockIndex::refresh(TSlot& slot) const {
  using namespace VoteCategory;
  const std::span<TPerson* const> own = Counted(slot.entry);
  const std::span<TPerson* const> committed = Group(slot.entry, kCommitted);
  const std::span<TPerson* const> leaning = Group(slot.entry, kLeaning);
  const std::span<TPerson* const> undecided = Group(slot.entry, kUndecided);
  // Three that count, one of each: no block of another category counts.
  slot.single = own.size() == 3 && committed.size() == 1 && leaning.size() == 1 && undecided.size() == 1;
  slot.singles = slot.single ? TSingles{committed[0], leaning[0], undecided[0], {own[0], own[1], own[2]}} : TSingles{};
}

void TPeople::TBlockIndex::Add(TPerson* block) {
  // At most half full, so a search always meets a free slot.
  if ((entries.size() + 1) * 2 > slots.size()) rehash(bits + 1);
  TSlot& slot = slots[slotOf(block->candidate)];
  const int g = groupOf(block->category);
  const bool counts = block->category != VoteCategory::kAlienated;
  if (slot.entry < 0) {
    slot.candidate = block->candidate;
    slot.entry = static_cast<int>(entries.size());
    TEntry entry{block->candidate, static_cast<int>(counted.size()), counts ? 1 : 0, static_cast<int>(grouped.size()),
                 {}};
    for (int k = g; k < kGroups; ++k) entry.groupEnd[k] = 1;
    entries.push_back(entry);
    if (counts) counted.push_back(block);
    grouped.push_back(block);
    refresh(slot);
    return;
  }
  // The newest block ends its candidate's runs and its group; later runs
  // move up one.
  const int e = slot.entry;
  TEntry& entry = entries[e];
  grouped.insert(grouped.begin() + entry.first + entry.groupEnd[g], block);
  for (int k = g; k < kGroups; ++k) ++entry.groupEnd[k];
  if (counts) {
    counted.insert(counted.begin() + entry.countedFirst + entry.countedCount, block);
    ++entry.countedCount;
  }
  for (std::size_t later = e + 1; later < entries.size(); ++later) {
    ++entries[later].first;
    if (counts) ++entries[later].countedFirst;
  }
  // The others' single blocks are where they were.
  refresh(slot);
}

void TPeople::TBlockIndex::Build(const TBlocks& blocks) {
  Clear();
  // Each candidate's entry, in the order of first appearance, with his
  // counted blocks and his count per group; then the runs laid out and
  // filled.
  std::vector<int> entryOf(blocks.size());
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const TPerson* block = blocks[b];
    if ((entries.size() + 1) * 2 > slots.size()) rehash(bits + 1);
    TSlot& slot = slots[slotOf(block->candidate)];
    if (slot.entry < 0) {
      slot.candidate = block->candidate;
      slot.entry = static_cast<int>(entries.size());
      entries.push_back(TEntry{block->candidate, 0, 0, 0, {}});
    }
    TEntry& entry = entries[slot.entry];
    if (block->category != VoteCategory::kAlienated) ++entry.countedCount;
    ++entry.groupEnd[groupOf(block->category)];
    entryOf[b] = slot.entry;
  }
  // Filled so far: per entry, of the counted run (slot 0) and of each group.
  std::vector<std::array<int, kGroups + 1>> filled(entries.size());
  int first = 0;
  int countedFirst = 0;
  for (std::size_t e = 0; e < entries.size(); ++e) {
    TEntry& entry = entries[e];
    for (int k = 1; k < kGroups; ++k) entry.groupEnd[k] += entry.groupEnd[k - 1];
    entry.first = first;
    first += entry.groupEnd[kGroups - 1];
    entry.countedFirst = countedFirst;
    countedFirst += entry.countedCount;
    for (int k = 0; k < kGroups; ++k) filled[e][k + 1] = k > 0 ? entry.groupEnd[k - 1] : 0;
  }
  counted.resize(countedFirst);
  grouped.resize(blocks.size());
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    TPerson* block = blocks[b];
    const TEntry& entry = entries[entryOf[b]];
    std::array<int, kGroups + 1>& at = filled[entryOf[b]];
    if (block->category != VoteCategory::kAlienated) counted[entry.countedFirst + at[0]++] = block;
    grouped[entry.first + at[groupOf(block->category) + 1]++] = block;
  }
  for (TSlot& slot : slots)
    if (slot.entry >= 0) refresh(slot);
}

void TPeople::TBlockIndex::Drop(const TLeader* candidate) {
  const int e = Find(candidate);
  if (e < 0) return;
  const TEntry gone = entries[e];
  const int total = gone.groupEnd[kGroups - 1];
  counted.erase(counted.begin() + gone.countedFirst, counted.begin() + gone.countedFirst + gone.countedCount);
  grouped.erase(grouped.begin() + gone.first, grouped.begin() + gone.first + total);
  entries.erase(entries.begin() + e);
  for (std::size_t later = e; later < entries.size(); ++later) {
    entries[later].first -= total;
    entries[later].countedFirst -= gone.countedCount;
  }
  // Later entries moved down a number.
  relink();
}

void TPeople::reindex() { index.Build(persons); }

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

double TPeople::Voters() const {
  double sum = 0;
  for (const TPerson* block : persons) sum += block->votes;
  return sum;
}

double TPeople::GetCandidateVotes(const TLeader* candidate) const { return GetCandidateVotes(BlocksOf(candidate)); }

double TPeople::GetVotes(const TLeader* candidate, int category, const TParty* party) const {
  return GetVotes(BlocksOf(candidate), category, party);
}

TPerson* TPeople::FindPerson(const TLeader* candidate, int category, int* position, const TParty* party) const {
  for (int i = position ? std::max(*position, 0) : 0; i < GetPersonCount(); ++i)
    if (persons[i]->candidate == candidate && matches(*persons[i], category, party)) {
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
    for (const TPerson* block : blocksOf(BlocksOf(neighbour), category))
      if (matches(*block, category, party)) return neighbour;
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

double TPeople::MoveVotes(TLeader* toLeader, TCandidateBlocks to, TLeader* fromLeader, TCandidateBlocks from,
                          TParty* party, double percent, int fromCategory, int toCategory) {
  TPerson* target = targetBlock(toLeader, to, fromLeader, party, toCategory);
  // Looked for after the target: a new block may be the source's
  // candidate's too (a move to himself), and makes his entry.
  if (!from) from = BlocksOf(fromLeader);
  return drain(target, from, party, percent, fromCategory);
}

void TPeople::RemoveLeader(TLeader* candidate) {
  // The index is rebuilt only where a move reads it: after the first move
  // his blocks are mostly empty and only go. Since it was last right, only
  // his blocks have gone (moves add blocks as the index has them), so at
  // the end, with every block of his gone, dropping his entry puts it right.
  bool stale = false;
  for (int i = 0; i < GetPersonCount();) {
    if (persons[i]->candidate != candidate) {
      ++i;
      continue;
    }
    if (persons[i]->votes > 0) {
      if (stale) reindex();
      stale = false;
      // His nearest rival in the race takes them all; the committed only lean.
      MoveVotes(nullptr, candidate, nullptr, 100, VoteCategory::kCommitted, VoteCategory::kLeaning);
      MoveVotes(nullptr, candidate, nullptr, 100, VoteCategory::kLeaning, VoteCategory::kLeaning);
      MoveVotes(nullptr, candidate, nullptr, 100, VoteCategory::kUndecided, VoteCategory::kUndecided);
      MoveVotes(nullptr, candidate, nullptr, 100, VoteCategory::kAlienated, VoteCategory::kAlienated);
    }
    persons.erase(persons.begin() + i);
    stale = true;
  }
  if (stale) index.Drop(candidate);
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

void TPeople::Load(TLineReader& r, TParties* parties) { adopt(*this, readPeople(r, parties, nullptr), false); }

int TPeople::LoadTurnData(const TStrings& list, int index, TParties* parties) {
  TLineReader r(list, index);
  LoadTurnData(r, parties);
  return r.Position();
}

void TPeople::LoadTurnData(TLineReader& r, TParties* parties, bool sameVoters) {
  adopt(*this, readPeople(r, parties, sameVoters ? this : nullptr), true);
}
