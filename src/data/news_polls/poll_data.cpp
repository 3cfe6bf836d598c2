#include "data/news_polls/poll_data.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory_resource>
#include <new>
#include <utility>

#include "data/elections/election_event.h"
#include "data/game_services.h"
#include "data/candidates/leader.h"
#include "data/candidates/leader_set.h"
#include "data/candidates/party.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/saved_lists.h"
#include "data/elections/seats.h"
#include "data/regions/vote_categories.h"
#include "shared/saved_state.h"

namespace {

constexpr int kUnrounded = -1;

// The first block of a read poll; later ones grow from it. A region's entry
// with its lists takes about 1.5 KB.
constexpr std::size_t kFirstBlock = 64 * 1024;

const TPoliticalUnit* regionOf(const TSeats& entry) {
  return entry.electionEvent ? entry.electionEvent->region : nullptr;
}

bool held(const TSeats& entry) { return entry.electionEvent && entry.electionEvent->held; }

// Entries loaded but not yet relinked have no contest: they match no region.
TSeats* findEntry(const std::optional<TPollData::TPoll>& poll, const TPoliticalUnit* region) {
  if (!poll || poll->empty()) return nullptr;
  if (!region) return poll->back().get();
  // A poll lists the regions in their numbering, so the entry at the
  // region's number is nearly always his own; no other region carries his id
  // (scenarios refuse a repeated one, and a loaded poll is relinked by id).
  const int number = region->regionNumber;
  if (number >= 0 && number < static_cast<int>(poll->size()) && regionOf(*(*poll)[number]) == region)
    return (*poll)[number].get();
  for (const auto& entry : *poll) {
    const TPoliticalUnit* own = regionOf(*entry);
    if (own && (own == region || own->id == region->id)) return entry.get();
  }
  return nullptr;
}

const TPercentages* sharesOf(const TSeats* entry) { return entry ? entry->GetPercentages() : nullptr; }

// Bytes a new entry holding `values` takes in a block, its lists included
// (an entry and its lists come in whole multiples of their alignment).
std::size_t entryBytes(const TSeats* values) { return sizeof(TSeats) + (values ? TSeats::CopyBytes(*values) : 0); }

// A new entry bound to the contest, to be given `values` (when there are
// any): made in `block` with room there for its lists when a block is
// given, else on its own.
TPollData::TEntry newEntry(TElectionEvent* contest, const TSeats* values, std::pmr::memory_resource* block) {
  if (!block) return std::make_unique<TSeats>(contest);
  TPollData::TEntry entry(new (block->allocate(sizeof(TSeats), alignof(TSeats))) TSeats(contest),
                          TPollData::TEntryRelease(true));
  if (values) entry->ReserveCopyIn(*block, *values);
  return entry;
}

// A new entry bound to the same contest (or to the same saved names), with
// the other's values. A missing entry gives an empty one.
TPollData::TEntry copyOf(const TSeats* other, std::pmr::memory_resource* block = nullptr) {
  TPollData::TEntry entry = newEntry(other ? other->electionEvent : nullptr, other, block);
  if (!other) return entry;
  entry->savedRegionId = other->savedRegionId;
  entry->savedPartyName = other->savedPartyName;
  entry->Assign(*other);
  return entry;
}

const TSeats* entryOf(const TSeats* entry) { return entry; }
const TSeats* entryOf(const TPollData::TEntry& entry) { return entry.get(); }

template <typename Entries>
std::size_t bytesOfAll(const Entries& entries) {
  std::size_t bytes = 0;
  for (const auto& entry : entries) bytes += entryBytes(entryOf(entry));
  return bytes;
}

template <typename Entries>
TPollData::TPoll copyOfAll(const Entries& entries, std::pmr::memory_resource* block = nullptr) {
  TPollData::TPoll poll;
  poll.reserve(entries.size());
  for (const auto& entry : entries) poll.push_back(copyOf(entryOf(entry), block));
  return poll;
}

// Keeps the target's entries (and their contests) when the layout matches.
void copyInto(std::optional<TPollData::TPoll>& target, const std::optional<TPollData::TPoll>& source) {
  if (!source) return;
  if (!target || target->size() != source->size()) {
    target = copyOfAll(*source);
    return;
  }
  for (std::size_t i = 0; i < source->size(); ++i) (*target)[i]->Assign(*(*source)[i]);
}

// A new entry with the binding of one entry and the values of another.
TPollData::TEntry rebound(const TSeats& binding, const TSeats& values, std::pmr::memory_resource* block) {
  TPollData::TEntry entry = newEntry(binding.electionEvent, &values, block);
  entry->savedRegionId = binding.savedRegionId;
  entry->savedPartyName = binding.savedPartyName;
  entry->idsRead = binding.idsRead;
  entry->Assign(values);
  return entry;
}

std::size_t bytesOf(const std::optional<TPollData::TPoll>& poll) { return poll ? bytesOfAll(*poll) : 0; }

// Everything an entry holds, its binding and how its ids were read included.
std::optional<TPollData::TPoll> exactCopy(const std::optional<TPollData::TPoll>& poll,
                                          std::pmr::memory_resource* block) {
  if (!poll) return std::nullopt;
  TPollData::TPoll copy;
  copy.reserve(poll->size());
  for (const auto& entry : *poll) copy.push_back(rebound(*entry, *entry, block));
  return copy;
}

bool sameBinding(const TSeats& a, const TSeats& b) {
  return a.electionEvent == b.electionEvent && a.idsRead == b.idsRead && a.savedRegionId == b.savedRegionId &&
         a.savedPartyName == b.savedPartyName;
}

// Whether copyInto would leave the target holding what the source holds,
// binding and all, so that the two may share the source's entries.
bool copyGivesSource(const std::optional<TPollData::TPoll>& target, const std::optional<TPollData::TPoll>& source) {
  if (!source) return !target;
  if (!target || target->size() != source->size())
    return std::none_of(source->begin(), source->end(), [](const auto& entry) { return entry->idsRead; });
  for (std::size_t i = 0; i < source->size(); ++i)
    if (!sameBinding(*(*target)[i], *(*source)[i])) return false;
  return true;
}

std::optional<TPollData::TPoll> loadPoll(const TStrings& list, int& position, TParties* parties,
                                         std::pmr::memory_resource& block) {
  TLineReader r(list, position);
  if (r.Null()) {
    position = r.Position();
    return std::nullopt;
  }
  const int count = r.Count(TPollData::kMaxLoadedEntries);
  position = r.Position();
  TPollData::TPoll poll;
  poll.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    TPollData::TEntry entry = newEntry(nullptr, nullptr, &block);
    // The regions' entries name the same candidates, mostly in one order.
    position = entry->Load(list, position, parties, &block, i > 0 ? poll.back().get() : nullptr);
    poll.push_back(std::move(entry));
  }
  return poll;
}

template <typename Action>
void forEachEntry(std::optional<TPollData::TPoll>& poll, Action action) {
  if (poll)
    for (auto& entry : *poll) action(*entry);
}

double partyShare(const TPercentages& shares, const TParty* party) {
  return party ? shares.GetPartyPercentage(party, VoteCategory::kTotal, kUnrounded) : 0;
}

// The entry's seats when the party leads its race beyond a toss-up.
int leadSeats(const TSeats* entry, const TParty* party) {
  const TPercentages* shares = sharesOf(entry);
  if (!shares) return 0;
  const TParty* first = shares->GetRankedParty(1);
  if (!first || first != party) return 0;
  const double margin = partyShare(*shares, first) - partyShare(*shares, shares->GetRankedParty(2));
  return marginStatusText(margin, "", "", held(*entry)).code != 0 ? entry->totalSeats : 0;
}

// The parties' race; the candidates' race is kept by the poll.
int partiesStatus(const TSeats* entry, std::string* text) {
  const TPercentages* shares = sharesOf(entry);
  if (!shares) return 0;
  const TParty* first = shares->GetRankedParty(1);
  if (!first) return 0;
  const TParty* second = shares->GetRankedParty(2);
  const TMarginStatus status = marginStatusText(partyShare(*shares, first) - partyShare(*shares, second), first->name,
                                                second ? second->name : std::string(), held(*entry));
  if (text) *text = status.text;
  return status.code;
}

int seatsOf(const TSeats* entry, const TLeader* leader) {
  if (!entry) return 0;
  return leader ? entry->GetSeats(leader) : entry->totalSeats;
}

double undecidedTotal(const TPercentages& shares) {
  double total = 0;
  for (int i = 0; i < shares.GetCount(VoteCategory::kUndecided); ++i)
    total += shares.GetVotesAt(i, VoteCategory::kUndecided);
  return total;
}

double undecidedPercent(const TSeats* entry, int decimals) {
  const TPercentages* shares = sharesOf(entry);
  return shares ? shares->ToPercentage(decimals, undecidedTotal(*shares)) : 0;
}

double percentOf(const TSeats* entry, const TLeader* leader, int category, int decimals) {
  const TPercentages* shares = sharesOf(entry);
  return shares ? shares->GetPercentage(leader, category, decimals) : 0;
}

double partyPercentOf(const TSeats* entry, const TParty* party, int category, int decimals) {
  const TPercentages* shares = sharesOf(entry);
  return shares && party ? shares->GetPartyPercentage(party, category, decimals) : 0;
}

// a: margin in whole points, u: undecided share in percent.
int standingOf(int a, double u) {
  if (a > 5 && a > 2 * u) return 4;
  if (a < -4 && 0.5 * u < std::abs(a)) return 0;
  if (a > 15) return 4;
  if (a > 5) return 3;
  if (a < -15) return 0;
  if (a < -5) return 1;
  return 2;
}

}  // namespace

const TSeats* GetRegionSeats(const TPollData* poll, const TPoliticalUnit* region) {
  return poll ? poll->GetRegionSeats(region) : nullptr;
}

void TPollData::TEntryRelease::operator()(TSeats* entry) const {
  if (inBlock)
    entry->~TSeats();
  else
    delete entry;
}

struct TPollData::TBody {
  // A block for entries made together, of the bytes they were counted to
  // take: a new poll's 2 x 151 entries with their lists are one allocation,
  // not some two thousand, and lie side by side for the walks over them.
  // A count that fell short goes on from the heap.
  std::pmr::memory_resource& MakeBlock(std::size_t bytes) {
    room = std::make_unique_for_overwrite<std::byte[]>(bytes);
    block = std::make_unique<std::pmr::monotonic_buffer_resource>(room.get(), bytes);
    return *block;
  }

  // The bytes of a made block (MakeBlock); a read poll's block takes its own.
  std::unique_ptr<std::byte[]> room;
  // Where a read or made poll's entries live: freed after them.
  std::unique_ptr<std::pmr::monotonic_buffer_resource> block;
  std::optional<TPoll> currentPoll;
  std::optional<TPoll> previousPoll;
  // The player these entries lost last, while nothing else has changed them:
  // the other polls sharing them need not look for him again.
  const TPlayer* removed = nullptr;
  // Likewise the set of candidates they lost last (its serial; 0 for none).
  std::uint64_t removedSet = 0;
};

TPollData::TPollData(TPlayer* owner, TGameServices* game)
    : owner(owner), game(game), body_(std::make_shared<TBody>()) {}

TPollData::~TPollData() = default;

TPollData::TBody& TPollData::own() const {
  if (body_.use_count() > 1) {
    auto copy = std::make_shared<TBody>();
    std::pmr::memory_resource& block = copy->MakeBlock(bytesOf(body_->currentPoll) + bytesOf(body_->previousPoll));
    copy->currentPoll = exactCopy(body_->currentPoll, &block);
    copy->previousPoll = exactCopy(body_->previousPoll, &block);
    body_ = std::move(copy);
  }
  body_->removed = nullptr;
  body_->removedSet = 0;
  return *body_;
}

const std::optional<TPollData::TPoll>& TPollData::CurrentPoll() const { return body_->currentPoll; }

const std::optional<TPollData::TPoll>& TPollData::PreviousPoll() const { return body_->previousPoll; }

void TPollData::SetNewPoll(const std::vector<TSeats*>& poll) {
  if (body_.use_count() > 1) {
    // Shared: the new entries are made at once rather than copied first and
    // then overwritten.
    body_ = std::make_shared<TBody>(shiftedBody(*body_, poll));
    return;
  }
  TBody& body = own();
  std::optional<TPoll>& currentPoll = body.currentPoll;
  std::optional<TPoll>& previousPoll = body.previousPoll;
  if (currentPoll && previousPoll && currentPoll->size() == poll.size()) {
    const TSeats empty(nullptr);
    for (std::size_t i = 0; i < poll.size(); ++i) {
      (*previousPoll)[i]->Assign(*(*currentPoll)[i]);
      (*currentPoll)[i]->Assign(poll[i] ? *poll[i] : empty);
    }
  } else if (currentPoll && previousPoll) {
    // Another layout: shifting entry by entry would mix the two.
    previousPoll = std::move(currentPoll);
    currentPoll = copyOfAll(poll);
  } else {
    currentPoll = copyOfAll(poll);
    previousPoll = copyOfAll(*currentPoll);
  }
}

// What SetNewPoll makes of the given entries, as new entries in one block.
TPollData::TBody TPollData::shiftedBody(const TBody& body, const std::vector<TSeats*>& poll) {
  TBody shifted;
  const std::optional<TPoll>& currentPoll = body.currentPoll;
  const std::optional<TPoll>& previousPoll = body.previousPoll;
  if (currentPoll && previousPoll && currentPoll->size() == poll.size()) {
    const TSeats empty(nullptr);
    std::pmr::memory_resource& block = shifted.MakeBlock(bytesOf(currentPoll) + bytesOfAll(poll));
    TPoll current, previous;
    current.reserve(poll.size());
    previous.reserve(poll.size());
    for (std::size_t i = 0; i < poll.size(); ++i) {
      previous.push_back(rebound(*(*previousPoll)[i], *(*currentPoll)[i], &block));
      current.push_back(rebound(*(*currentPoll)[i], poll[i] ? *poll[i] : empty, &block));
    }
    shifted.currentPoll = std::move(current);
    shifted.previousPoll = std::move(previous);
  } else if (currentPoll && previousPoll) {
    std::pmr::memory_resource& block = shifted.MakeBlock(bytesOf(currentPoll) + bytesOfAll(poll));
    shifted.previousPoll = exactCopy(currentPoll, &block);
    shifted.currentPoll = copyOfAll(poll, &block);
  } else {
    // The copy of a copy takes what the copy took.
    std::pmr::memory_resource& block = shifted.MakeBlock(2 * bytesOfAll(poll));
    shifted.currentPoll = copyOfAll(poll, &block);
    shifted.previousPoll = copyOfAll(*shifted.currentPoll, &block);
  }
  return shifted;
}

TPollData* TPollData::CopyFrom(const TPollData& other) {
  if (&other == this) return this;
  pollAge = other.pollAge;
  if (body_ == other.body_) return this;
  const TBody& source = *other.body_;
  if (copyGivesSource(body_->currentPoll, source.currentPoll) &&
      copyGivesSource(body_->previousPoll, source.previousPoll)) {
    body_ = other.body_;
    return this;
  }
  TBody& target = own();
  copyInto(target.currentPoll, source.currentPoll);
  copyInto(target.previousPoll, source.previousPoll);
  return this;
}

const TSeats* TPollData::GetRegionSeats(const TPoliticalUnit* region) const {
  return findEntry(body_->currentPoll, region);
}

const TSeats* TPollData::GetPreviousRegionSeats(const TPoliticalUnit* region) const {
  return findEntry(body_->previousPoll, region);
}

const TPercentages* TPollData::GetRegionPercentages(const TPoliticalUnit* region) const {
  return sharesOf(GetRegionSeats(region));
}

const TPercentages* TPollData::GetPreviousRegionPercentages(const TPoliticalUnit* region) const {
  return sharesOf(GetPreviousRegionSeats(region));
}

TSeats* TPollData::OwnRegionSeats(const TPoliticalUnit* region) { return findEntry(own().currentPoll, region); }

TPercentages* TPollData::OwnRegionPercentages(const TPoliticalUnit* region) {
  TSeats* entry = OwnRegionSeats(region);
  return entry ? entry->GetPercentages() : nullptr;
}

TPercentages* TPollData::OwnPreviousRegionPercentages(const TPoliticalUnit* region) {
  TSeats* entry = findEntry(own().previousPoll, region);
  return entry ? entry->GetPercentages() : nullptr;
}

double TPollData::GetPercent(const TLeader* leader, const TPoliticalUnit* region, int category, int decimals) const {
  return percentOf(GetRegionSeats(region), leader, category, decimals);
}

double TPollData::GetPreviousPercent(const TLeader* leader, const TPoliticalUnit* region, int category,
                                     int decimals) const {
  return percentOf(GetPreviousRegionSeats(region), leader, category, decimals);
}

double TPollData::GetPartyPercent(const TParty* party, const TPoliticalUnit* region, int category, int decimals) const {
  return partyPercentOf(GetRegionSeats(region), party, category, decimals);
}

double TPollData::GetPreviousPartyPercent(const TParty* party, const TPoliticalUnit* region, int category,
                                          int decimals) const {
  return partyPercentOf(GetPreviousRegionSeats(region), party, category, decimals);
}

int TPollData::GetLeadMargin(const TLeader* leader, const TPoliticalUnit* region) const {
  const TPercentages* shares = GetRegionPercentages(region);
  return shares ? shares->GetMargin(leader, kUnrounded) : 0;
}

int TPollData::GetPartyLeadMargin(const TParty* party, const TPoliticalUnit* region) const {
  const TPercentages* shares = GetRegionPercentages(region);
  return shares ? shares->GetPartyMargin(party, kUnrounded) : 0;
}

TLeader* TPollData::GetFrontRunner(const TPoliticalUnit* region) const {
  const TPercentages* shares = GetRegionPercentages(region);
  return shares ? shares->GetRankedCandidate(1) : nullptr;
}

TParty* TPollData::GetRankedParty(int n, const TPoliticalUnit* region) const {
  const TPercentages* shares = GetRegionPercentages(region);
  return shares ? shares->GetRankedParty(n) : nullptr;
}

TLeader* TPollData::GetTopRival(const TPoliticalUnit* region, const TLeader* leader) const {
  if (!leader) leader = ownerLeader();
  const TPercentages* shares = GetRegionPercentages(region);
  return leader && shares ? shares->GetLeadingOpponent(leader) : nullptr;
}

double TPollData::GetUndecidedTotal(const TPoliticalUnit* region) const {
  const TPercentages* shares = GetRegionPercentages(region);
  return shares ? undecidedTotal(*shares) : 0;
}

double TPollData::GetUndecidedPercent(const TPoliticalUnit* region, int decimals) const {
  return undecidedPercent(GetRegionSeats(region), decimals);
}

double TPollData::GetPreviousUndecidedPercent(const TPoliticalUnit* region, int decimals) const {
  return undecidedPercent(GetPreviousRegionSeats(region), decimals);
}

int TPollData::GetSeats(const TLeader* leader, const TPoliticalUnit* region) const {
  return seatsOf(GetRegionSeats(region), leader);
}

int TPollData::GetPreviousSeats(const TLeader* leader, const TPoliticalUnit* region) const {
  return seatsOf(GetPreviousRegionSeats(region), leader);
}

int TPollData::GetTotalSeats(const TLeader* leader, const TPoliticalUnit* region) const {
  if (region) {
    const TSeats* entry = GetRegionSeats(region);
    return entry && held(*entry) ? seatsOf(entry, leader) : 0;
  }
  int total = 0;
  if (const auto& currentPoll = body_->currentPoll)
    for (const auto& entry : *currentPoll) {
      const TPoliticalUnit* own = regionOf(*entry);
      if (held(*entry) && own && own->kind != TPoliticalUnit::kAggregate) total += seatsOf(entry.get(), leader);
    }
  return total;
}

int TPollData::seatsInLead(const std::optional<TPoll>& poll, const TParty* party, const TPoliticalUnit* region) const {
  if (!region) {
    const TSeats* nation = findEntry(poll, nullptr);
    region = nation ? regionOf(*nation) : nullptr;
    if (!region) return 0;
  }
  if (region->kind != TPoliticalUnit::kAggregate) return leadSeats(findEntry(poll, region), party);
  int total = 0;
  for (int i = 0; i < region->GetChildCount(); ++i) total += leadSeats(findEntry(poll, region->GetChild(i)), party);
  return total;
}

int TPollData::GetPartySeatsInLead(const TParty* party, const TPoliticalUnit* region) const {
  return seatsInLead(body_->currentPoll, party, region);
}

int TPollData::GetPreviousPartySeatsInLead(const TParty* party, const TPoliticalUnit* region) const {
  return seatsInLead(body_->previousPoll, party, region);
}

int TPollData::GetRegionStatus(const TPoliticalUnit* region, int mode, std::string* text) const {
  if (mode == 1) return candidateStatus(false, region, text);
  return partiesStatus(GetRegionSeats(region), text);
}

int TPollData::GetPreviousRegionStatus(const TPoliticalUnit* region, int mode, std::string* text) const {
  if (mode == 1) return candidateStatus(true, region, text);
  return partiesStatus(GetPreviousRegionSeats(region), text);
}

// The entry's status brought up to date; only a changed one makes the
// entries this poll's own.
int TPollData::candidateStatus(bool previous, const TPoliticalUnit* region, std::string* text) const {
  const TPercentages* shares = sharesOf(previous ? GetPreviousRegionSeats(region) : GetRegionSeats(region));
  if (!shares) return 0;
  TMarginStatus status = shares->CurrentStatus(-1);
  if (status.code != shares->statusCode || status.text != shares->statusText) {
    TBody& body = own();
    TPercentages* owned = findEntry(previous ? body.previousPoll : body.currentPoll, region)->GetPercentages();
    owned->statusCode = status.code;
    owned->statusText = status.text;
  }
  if (text) *text = std::move(status.text);
  return status.code;
}

int TPollData::GetStanding(const TPoliticalUnit* region) const {
  const TLeader* leader = ownerLeader();
  const TPercentages* shares = GetRegionPercentages(region);
  if (!leader || !shares) return standingOf(0, 0);
  return standingOf(shares->GetMargin(leader, kUnrounded),
                    shares->GetPercentage(leader, VoteCategory::kUndecided, kUnrounded));
}

std::string TPollData::GetStandingText(const TPoliticalUnit* region) const {
  static const char* const kWords[] = {"Very Poor", "Poor", "Fair", "Good", "Excellent"};
  return kWords[GetStanding(region)];
}

void TPollData::RemovePlayer(TPlayer* player) {
  if (!player || body_->removed == player) return;
  const auto remove = [player](TSeats& entry) { entry.RemovePlayer(player); };
  forEachEntry(body_->currentPoll, remove);
  forEachEntry(body_->previousPoll, remove);
  body_->removed = player;
}

void TPollData::RemoveLeaders(const TLeaderSet& leaving) {
  if (leaving.Empty() || body_->removedSet == leaving.Serial()) return;
  const auto remove = [&leaving](TSeats& entry) { entry.RemoveLeaders(leaving); };
  forEachEntry(body_->currentPoll, remove);
  forEachEntry(body_->previousPoll, remove);
  body_->removedSet = leaving.Serial();
}

void TPollData::Save(TStrings& list) const {
  TLineWriter w(list);
  const auto save = [&list](const TSeats& entry) { entry.Save(list); };
  saveOptionalList(w, body_->currentPoll, save);
  saveOptionalList(w, body_->previousPoll, save);
  w.Int(pollAge);
}

int TPollData::Load(const TStrings& list, int index, TParties* parties) {
  int position = index;
  auto block = std::make_unique<std::pmr::monotonic_buffer_resource>(kFirstBlock);
  auto current = loadPoll(list, position, parties, *block);
  auto previous = loadPoll(list, position, parties, *block);
  TLineReader r(list, position);
  const int age = r.Int(-kSavedNumber, kSavedNumber);
  body_ = std::make_shared<TBody>();
  body_->block = std::move(block);
  body_->currentPoll = std::move(current);
  body_->previousPoll = std::move(previous);
  pollAge = age;
  return r.Position();
}

void TPollData::RelinkRegions(TPoliticalUnit* root, TParties* parties) {
  const auto relink = [root, parties](TSeats& entry) { entry.ResolveOwner(root, parties); };
  TBody& body = own();
  forEachEntry(body.currentPoll, relink);
  forEachEntry(body.previousPoll, relink);
}

// The owner's candidate points back at him.
TLeader* TPollData::ownerLeader() const {
  if (!owner || !game) return nullptr;
  for (int i = 0; i < game->getNumPlayers(); ++i) {
    TLeader* leader = game->getPlayerLeader(i);
    if (leader && leader->player == owner) return leader;
  }
  return nullptr;
}
