#include "data/news_polls/poll_data.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory_resource>
#include <new>
#include <string>
#include <utility>

#include "data/elections/election_event.h"
#include "data/game_services.h"
#include "data/candidates/leader.h"
#include "data/candidates/leader_set.h"
#include "data/candidates/party.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/region_ids.h"
#include "data/elections/seats.h"
#include "data/regions/vote_categories.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/text_pieces.h"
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

// A new entry with the binding of one entry and the values of another.
TPollData::TEntry rebound(const TSeats& binding, const TSeats& values, std::pmr::memory_resource* block) {
  TPollData::TEntry entry = newEntry(binding.electionEvent, &values, block);
  entry->savedRegionId = binding.savedRegionId;
  entry->savedPartyName = binding.savedPartyName;
  entry->idsRead = binding.idsRead;
  entry->Assign(values);
  return entry;
}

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
  // A poll holds the nation's entry at least.
  const int count = r.Int(1, TPollData::kMaxLoadedEntries);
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

// One poll of every region with the block its entries were made in. A half
// may serve several polls at once: a new poll's previous half is the poll
// before's current half, and copies of a poll share both.
struct TPollData::THalf {
  // A block for entries made together, of the bytes they were counted to
  // take: a new poll's 151 entries with their lists are one allocation,
  // not a thousand, and lie side by side for the walks over them. A count
  // that fell short goes on from the heap.
  std::pmr::memory_resource& MakeBlock(std::size_t bytes) {
    room = std::make_unique_for_overwrite<std::byte[]>(bytes);
    block = std::make_unique<std::pmr::monotonic_buffer_resource>(room.get(), bytes);
    return *block;
  }

  // The bytes of a made block (MakeBlock); a read half's block takes its own.
  std::unique_ptr<std::byte[]> room;
  // Where a read or made half's entries live: freed after them.
  std::unique_ptr<std::pmr::monotonic_buffer_resource> block;
  // Always holds a poll; an absent poll has no half.
  std::optional<TPoll> poll;
  // The player these entries lost last, while nothing else has changed them:
  // the other polls sharing them need not look for him again.
  const TPlayer* removed = nullptr;
  // Likewise the set of candidates they lost last (its serial; 0 for none).
  std::uint64_t removedSet = 0;
  // Where this half was last read or written: the lines [first, end) of
  // `lines`. A poll read or written next into the same lines finds its
  // previous half there when the poll before's current half repeats.
  const TStrings* lines = nullptr;
  int first = 0;
  int end = 0;
  // Read from text and not bound to the contests yet.
  bool read = false;
  // The text a read half came from, for its checks once bound.
  const TStrings* readFrom = nullptr;
};

struct TPollData::TBody {
  std::shared_ptr<THalf> current;
  std::shared_ptr<THalf> previous;
};

namespace {

const std::optional<TPollData::TPoll> kNoPoll;

std::size_t entries(const TPollData::THalf& half) { return half.poll->size(); }

// A read entry once bound: a poll copies a contest of a region the game
// has (the nation's own under its id), with that contest's figures and no
// seat figure past the seats it holds at stake.
std::string entryFault(const TSeats& entry, TPoliticalUnit* nation) {
  if (entry.savedRegionId != nation->id && !TRegionIds::Find(nation, entry.savedRegionId))
    return "the game has no region " + QuotedPiece(entry.savedRegionId);
  const TElectionEvent* contest = entry.electionEvent;
  if (!contest) return "the region holds no such contest";
  if (std::string fault = contest->FiguresFault(entry); !fault.empty()) return fault;
  const int most = contest->seats->totalSeats;
  for (const int figure : {entry.totalSeats, entry.allocatedSeats, entry.seatsLeft})
    if (figure > most) return "a seat figure " + std::to_string(figure) + " past the contest's " + std::to_string(most);
  for (const TNumberList<int>* list : {&entry.seats, &entry.tooCloseSeats})
    for (int i = 0; i < list->Count(); ++i)
      if (list->GetValue(i) > most)
        return "a candidate's seats " + std::to_string(list->GetValue(i)) + " past the contest's " +
               std::to_string(most);
  return {};
}


// A half of new entries with the bindings of `bindings` (or of the given
// entries when there are none) and the given entries' values; a missing
// entry gives empty values.
template <typename Entries>
std::shared_ptr<TPollData::THalf> madeHalf(const Entries& values, const TPollData::TPoll* bindings) {
  auto half = std::make_shared<TPollData::THalf>();
  std::pmr::memory_resource& block = half->MakeBlock(bytesOfAll(values));
  if (!bindings) {
    half->poll = copyOfAll(values, &block);
    return half;
  }
  const TSeats empty(nullptr);
  TPollData::TPoll poll;
  poll.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const TSeats* value = entryOf(values[i]);
    poll.push_back(rebound(*(*bindings)[i], value ? *value : empty, &block));
  }
  half->poll = std::move(poll);
  return half;
}

std::shared_ptr<TPollData::THalf> exactHalf(const TPollData::THalf& other) {
  auto half = std::make_shared<TPollData::THalf>();
  std::pmr::memory_resource& block = half->MakeBlock(bytesOfAll(*other.poll));
  half->poll = exactCopy(other.poll, &block);
  return half;
}

// Whether the two halves' entries are bound alike, place by place: then a
// copy of one's values onto the other's bindings is the one itself.
bool sameBindings(const TPollData::THalf& a, const TPollData::THalf& b) {
  if (entries(a) != entries(b)) return false;
  for (std::size_t i = 0; i < entries(a); ++i)
    if (!sameBinding(*(*a.poll)[i], *(*b.poll)[i])) return false;
  return true;
}

}  // namespace

TPollData::TPollData(TPlayer* owner, TGameServices* game)
    : owner(owner), game(game), body_(std::make_shared<TBody>()) {}

TPollData::~TPollData() = default;

TPollData::TBody& TPollData::ownBody() const {
  if (body_.use_count() > 1) body_ = std::make_shared<TBody>(*body_);
  return *body_;
}

// The half as this poll's own, to be changed; null stays null.
TPollData::THalf* TPollData::ownHalf(std::shared_ptr<THalf> TBody::*which) const {
  std::shared_ptr<THalf>& half = ownBody().*which;
  if (!half) return nullptr;
  if (half.use_count() > 1) half = exactHalf(*half);
  half->removed = nullptr;
  half->removedSet = 0;
  half->lines = nullptr;
  return half.get();
}

const std::optional<TPollData::TPoll>& TPollData::CurrentPoll() const {
  return body_->current ? body_->current->poll : kNoPoll;
}

const std::optional<TPollData::TPoll>& TPollData::PreviousPoll() const {
  return body_->previous ? body_->previous->poll : kNoPoll;
}

void TPollData::SetNewPoll(const std::vector<TSeats*>& poll) {
  TBody& body = ownBody();
  std::shared_ptr<THalf>& current = body.current;
  std::shared_ptr<THalf>& previous = body.previous;
  if (!current || !previous) {
    // The first poll: both halves hold the same entries.
    current = madeHalf(poll, nullptr);
    previous = current;
    return;
  }
  if (entries(*current) != poll.size()) {
    // Another layout: shifting entry by entry would mix the two.
    previous = std::move(current);
    current = madeHalf(poll, nullptr);
    return;
  }
  if (sameBindings(*previous, *current)) {
    // The current half becomes the previous one as it stands; the previous
    // half's entries, when no other poll holds them, take the new values.
    std::shared_ptr<THalf> spare = std::move(previous);
    previous = current;
    if (spare.use_count() == 1 && spare != previous) {
      const TSeats empty(nullptr);
      for (std::size_t i = 0; i < poll.size(); ++i) (*spare->poll)[i]->Assign(poll[i] ? *poll[i] : empty);
      spare->removed = nullptr;
      spare->removedSet = 0;
      spare->lines = nullptr;
      current = std::move(spare);
    } else {
      current = madeHalf(poll, &*previous->poll);
    }
    return;
  }
  // Bound apart: each half keeps its bindings and takes the values.
  if (previous.use_count() == 1 && current.use_count() == 1) {
    const TSeats empty(nullptr);
    for (std::size_t i = 0; i < poll.size(); ++i) {
      (*previous->poll)[i]->Assign(*(*current->poll)[i]);
      (*current->poll)[i]->Assign(poll[i] ? *poll[i] : empty);
    }
    for (THalf* half : {previous.get(), current.get()}) {
      half->removed = nullptr;
      half->removedSet = 0;
      half->lines = nullptr;
    }
    return;
  }
  std::shared_ptr<THalf> shifted = madeHalf(*current->poll, &*previous->poll);
  current = madeHalf(poll, &*current->poll);
  previous = std::move(shifted);
}

TPollData* TPollData::CopyFrom(const TPollData& other) {
  if (&other == this) return this;
  pollAge = other.pollAge;
  if (body_ == other.body_) return this;
  const TBody& source = *other.body_;
  const auto givesSource = [](const std::shared_ptr<THalf>& target, const std::shared_ptr<THalf>& from) {
    return target == from || copyGivesSource(target ? target->poll : kNoPoll, from ? from->poll : kNoPoll);
  };
  if (givesSource(body_->current, source.current) && givesSource(body_->previous, source.previous)) {
    body_ = other.body_;
    return this;
  }
  // Half by half: a half the copy would make the source's own is shared.
  for (std::shared_ptr<THalf> TBody::*which : {&TBody::current, &TBody::previous}) {
    const std::shared_ptr<THalf>& from = source.*which;
    if (!from) continue;
    if (givesSource(body_.get()->*which, from)) {
      ownBody().*which = from;
      continue;
    }
    std::shared_ptr<THalf>& target = ownBody().*which;
    if (!target || entries(*target) != entries(*from)) {
      target = madeHalf(*from->poll, nullptr);
      continue;
    }
    THalf& half = *ownHalf(which);
    for (std::size_t i = 0; i < entries(*from); ++i) (*half.poll)[i]->Assign(*(*from->poll)[i]);
  }
  return this;
}

const TSeats* TPollData::GetRegionSeats(const TPoliticalUnit* region) const {
  return findEntry(CurrentPoll(), region);
}

const TSeats* TPollData::GetPreviousRegionSeats(const TPoliticalUnit* region) const {
  return findEntry(PreviousPoll(), region);
}

const TPercentages* TPollData::GetRegionPercentages(const TPoliticalUnit* region) const {
  return sharesOf(GetRegionSeats(region));
}

const TPercentages* TPollData::GetPreviousRegionPercentages(const TPoliticalUnit* region) const {
  return sharesOf(GetPreviousRegionSeats(region));
}

TSeats* TPollData::OwnRegionSeats(const TPoliticalUnit* region) {
  THalf* half = ownHalf(&TBody::current);
  return half ? findEntry(half->poll, region) : nullptr;
}

TPercentages* TPollData::OwnRegionPercentages(const TPoliticalUnit* region) {
  TSeats* entry = OwnRegionSeats(region);
  return entry ? entry->GetPercentages() : nullptr;
}

TPercentages* TPollData::OwnPreviousRegionPercentages(const TPoliticalUnit* region) {
  THalf* half = ownHalf(&TBody::previous);
  TSeats* entry = half ? findEntry(half->poll, region) : nullptr;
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
  if (const auto& currentPoll = CurrentPoll())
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
  return seatsInLead(CurrentPoll(), party, region);
}

int TPollData::GetPreviousPartySeatsInLead(const TParty* party, const TPoliticalUnit* region) const {
  return seatsInLead(PreviousPoll(), party, region);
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
    THalf* half = ownHalf(previous ? &TBody::previous : &TBody::current);
    TPercentages* owned = findEntry(half->poll, region)->GetPercentages();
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
  if (!player) return;
  for (THalf* half : {body_->current.get(), body_->previous.get()}) {
    if (!half || half->removed == player) continue;
    for (auto& entry : *half->poll) entry->RemovePlayer(player);
    half->removed = player;
    half->lines = nullptr;
  }
}

void TPollData::RemoveLeaders(const TLeaderSet& leaving) {
  if (leaving.Empty()) return;
  for (THalf* half : {body_->current.get(), body_->previous.get()}) {
    if (!half || half->removedSet == leaving.Serial()) continue;
    for (auto& entry : *half->poll) entry->RemoveLeaders(leaving);
    half->removedSet = leaving.Serial();
    half->lines = nullptr;
  }
}

namespace {

// Whether the n lines from `at` repeat those from `from`, all within the list.
bool linesRepeat(const TStrings& list, int from, int at, int n) {
  if (n <= 0 || from < 0 || at < 0 || at > list.Count() - n || from > list.Count() - n) return false;
  if (const TLineBuffer* buffer = AsLineBuffer(list)) {
    for (int i = 0; i < n; ++i)
      if (buffer->ViewInRange(from + i) != buffer->ViewInRange(at + i)) return false;
    return true;
  }
  for (int i = 0; i < n; ++i)
    if (list.Get(from + i) != list.Get(at + i)) return false;
  return true;
}

}  // namespace

// A half whose lines were just written into the list (`repeated`, this
// poll's current half or the poll before's) is written again by copying
// them: the same entries give the same lines.
void TPollData::saveHalf(TStrings& list, THalf* half, const THalf* repeated) {
  TLineWriter w(list);
  if (!half) {
    w.Null();
    return;
  }
  if (half == repeated && half->lines == &list && half->end <= list.Count() && half->first < half->end) {
    if (TLineBuffer* buffer = AsLineBuffer(list)) {
      for (int i = half->first; i < half->end; ++i) buffer->Append(buffer->ViewInRange(i));
    } else {
      for (int i = half->first; i < half->end; ++i) list.Add(std::string(list.Get(i)));
    }
    return;
  }
  const int first = list.Count();
  w.Int(static_cast<long long>(entries(*half)));
  for (const auto& entry : *half->poll) entry->Save(list);
  half->lines = &list;
  half->first = first;
  half->end = list.Count();
}

void TPollData::Save(TStrings& list, const TPollData* before) const {
  THalf* current = body_->current.get();
  THalf* previous = body_->previous.get();
  saveHalf(list, current, nullptr);
  saveHalf(list, previous, previous == current ? current : before ? before->body_->current.get() : nullptr);
  TLineWriter(list).Int(pollAge);
}

std::shared_ptr<TPollData::THalf> TPollData::loadHalf(const TStrings& list, int& position, TParties* parties) {
  const int first = position;
  auto half = std::make_shared<THalf>();
  half->block = std::make_unique<std::pmr::monotonic_buffer_resource>(kFirstBlock);
  std::optional<TPoll> poll = loadPoll(list, position, parties, *half->block);
  if (!poll) return nullptr;
  half->poll = std::move(poll);
  half->read = true;
  half->readFrom = &list;
  half->lines = &list;
  half->first = first;
  half->end = position;
  return half;
}

int TPollData::Load(const TStrings& list, int index, TParties* parties, const TPollData* before) {
  int position = index;
  std::shared_ptr<THalf> current = loadHalf(list, position, parties);
  // The previous half mostly repeats the current one (a first poll) or the
  // poll before's current half (the weekly polls): the same lines give the
  // same entries, which are then shared.
  std::shared_ptr<THalf> previous;
  for (const THalf* repeated : {current.get(), before ? before->body_->current.get() : nullptr}) {
    if (!repeated || repeated->lines != &list || !linesRepeat(list, repeated->first, position, repeated->end - repeated->first))
      continue;
    previous = repeated == current.get() ? current : before->body_->current;
    position += repeated->end - repeated->first;
    break;
  }
  if (!previous) previous = loadHalf(list, position, parties);
  TLineReader r(list, position);
  const int age = r.Int(0, kMaxAge);
  body_ = std::make_shared<TBody>();
  body_->current = std::move(current);
  body_->previous = std::move(previous);
  pollAge = age;
  return r.Position();
}

void TPollData::SaveAgainst(TStrings& list, std::span<const TPollData* const> held) const {
  TLineWriter w(list);
  const auto place = [&](const THalf* half) {
    if (!half) return 0;
    for (std::size_t k = 0; k < held.size(); ++k) {
      if (!held[k]) continue;
      const int twice = 2 * static_cast<int>(k);
      if (held[k]->body_->current.get() == half) return -2 - twice;
      if (held[k]->body_->previous.get() == half) return -3 - twice;
    }
    return 0;
  };
  THalf* current = body_->current.get();
  THalf* previous = body_->previous.get();
  if (const int named = place(current))
    w.Int(named);
  else
    saveHalf(list, current, nullptr);
  if (previous && previous == current)
    w.Int(-1);
  else if (const int named = place(previous))
    w.Int(named);
  else
    saveHalf(list, previous, nullptr);
  w.Int(pollAge);
}

int TPollData::LoadAgainst(const TStrings& list, int index, TParties* parties, TPoliticalUnit* nation,
                           std::span<const TPollData* const> held) {
  int position = index;
  std::shared_ptr<THalf> halves[2];
  bool read[2] = {false, false};
  for (int h = 0; h < 2; ++h) {
    const std::string_view line = TLineReader(list, position).View();
    if (line.empty() || line.front() != '-') {
      halves[h] = loadHalf(list, position, parties);
      read[h] = halves[h] != nullptr;
      continue;
    }
    TLineReader r(list, position);
    // Bounded by the halves the receiver was given.
    const int named = r.Int(-1 - 2 * static_cast<int>(held.size()), -1);
    if (named == -1) {
      if (h == 0 || !halves[0]) r.Fail("the previous poll repeats a current one that is not there");
      halves[h] = halves[0];
    } else {
      const TPollData* source = held[static_cast<std::size_t>((-2 - named) / 2)];
      const bool previous = (-2 - named) % 2 != 0;
      if (source) halves[h] = previous ? source->body_->previous : source->body_->current;
      if (!halves[h]) TLineReader(list, position).Fail("the poll names one the receiver does not hold");
    }
    position = r.Position();
  }
  TLineReader r(list, position);
  const int age = r.Int(0, kMaxAge);
  for (int h = 0; h < 2; ++h) {
    if (!read[h]) continue;
    for (auto& entry : *halves[h]->poll) entry->ResolveOwner(nation, parties);
    halves[h]->read = false;
  }
  body_ = std::make_shared<TBody>();
  body_->current = std::move(halves[0]);
  body_->previous = std::move(halves[1]);
  pollAge = age;
  return r.Position();
}

void TPollData::CheckReadFigures(const TStrings& list, TPoliticalUnit* nation) const {
  if (!nation) return;
  for (const THalf* half : {body_->current.get(), body_->previous.get()}) {
    if (!half || half->readFrom != &list) continue;
    for (const auto& entry : *half->poll)
      if (const std::string fault = entryFault(*entry, nation); !fault.empty())
        TLineReader(list, entry->loadedLine)
            .Fail("the poll of region " + QuotedPiece(entry->savedRegionId) + ", party " +
                  QuotedPiece(entry->savedPartyName) + ": " + fault);
  }
}

void TPollData::ShareFrom(const TPollData& other) {
  body_ = other.body_;
  pollAge = other.pollAge;
}

void TPollData::RelinkRegions(TPoliticalUnit* root, TParties* parties) {
  for (std::shared_ptr<THalf> TBody::*which : {&TBody::current, &TBody::previous}) {
    THalf* half = ((*body_).*which).get();
    if (!half) continue;
    const bool changes = std::any_of(half->poll->begin(), half->poll->end(), [&](const TEntry& entry) {
      return entry->ResolvedOwner(root, parties) != entry->electionEvent;
    });
    if (changes) {
      // A read half shared by polls read together is bound once for them
      // all: the polls read with one game's parties are bound to its regions.
      if (!half->read) half = ownHalf(which);
      for (auto& entry : *half->poll) entry->ResolveOwner(root, parties);
    }
  }
  for (THalf* half : {body_->current.get(), body_->previous.get()})
    if (half) half->read = false;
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
