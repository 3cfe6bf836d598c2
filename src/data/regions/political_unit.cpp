#include "data/regions/political_unit.h"

#include <cstdint>
#include <vector>

#include "data/elections/ballot.h"
#include "data/elections/election_event.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/regions/people.h"
#include "data/regions/percentages.h"
#include "data/player/player.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/elections/seats.h"
#include "data/candidates/leader_set.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/text_pieces.h"
#include "shared/saved_state.h"

namespace {

// Every candidate of every party on the ballot, on it or not, with the flag.
template <typename Visit>
void forEachBallotCandidate(const TElectionEvent& contest, Visit visit) {
  const TBallot* ballot = contest.ballot.get();
  if (!ballot) return;
  for (int b = 0; b < ballot->GetCount(); ++b) {
    const TPartyOnBallot* entry = ballot->GetPartyOnBallot(b);
    if (!entry->party) continue;
    for (TLeader* candidate : entry->party->leaders) visit(*entry, candidate);
  }
}

// A candidate's value in a seat list, 0 without an entry; tried first at
// `hint`, since children's lists name their candidates in ballot order.
int entryOf(const TNumberList<int>& list, const TLeader* candidate, int hint) {
  if (hint < list.Count() && list.GetData(hint) == candidate) return list.GetValue(hint);
  const int i = list.IndexOfData(candidate);
  return i < 0 ? 0 : list.GetValue(i);
}

// Where each candidate stands on a ballot, for the lists that name only
// some of them, in another order (the seats too close to call): a list is
// read once rather than searched for every candidate of the ballot.
class TBallotPlaces {
 public:
  explicit TBallotPlaces(const std::vector<TLeader*>& ballot) : places_(ballot.size()), next_(ballot.size(), -1) {
    if (ballot.size() > static_cast<std::size_t>(kMaxPlaces)) return;
    usable_ = true;
    // From the last place back, so that each candidate's chain runs in
    // ballot order.
    for (int k = static_cast<int>(ballot.size()) - 1; k >= 0; --k) {
      TSlot& slot = slotOf(ballot[k]);
      slot.candidate = ballot[k];
      next_[k] = slot.first;
      slot.first = k;
    }
  }

  bool Usable() const { return usable_; }

  // For each place, the first entry of the list naming its candidate, -1
  // for none.
  const std::vector<int>& FirstEntries(const TNumberList<int>& list) {
    places_.assign(places_.size(), -1);
    void* const* data = list.DataPointers();
    if (!data) return places_;
    for (int j = 0; j < list.Count(); ++j) {
      const TSlot& slot = slotOf(data[j]);
      for (int k = slot.candidate ? slot.first : -1; k >= 0; k = next_[k])
        if (places_[k] < 0) places_[k] = j;
    }
    return places_;
  }

 private:
  static constexpr int kMaxPlaces = 64;
  static constexpr int kSlots = 2 * kMaxPlaces;
  struct TSlot {
    const void* candidate = nullptr;
    int first = -1;
  };

  // The candidate's slot, or the empty one where he would go.
  TSlot& slotOf(const void* candidate) {
    const auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(candidate)) * 0x9E3779B97F4A7C15ull;
    for (unsigned s = static_cast<unsigned>(h >> 57);; s = (s + 1) % kSlots)
      if (slots_[s].candidate == candidate || !slots_[s].candidate) return slots_[s];
  }

  bool usable_ = false;
  TSlot slots_[kSlots];
  std::vector<int> places_;
  // The next place of the same candidate; -1 after his last.
  std::vector<int> next_;
};

constexpr int kShareCategories[] = {VoteCategory::kCommitted, VoteCategory::kLeaning, VoteCategory::kUndecided};

}  // namespace

TPoliticalUnit::TPoliticalUnit(TGameServices* game, TPoliticalUnit* parent) : TPoliticalUnit(game, "", parent) {}

TPoliticalUnit::TPoliticalUnit(TGameServices* game, std::string_view id, TPoliticalUnit* parent)
    : id(id),
      parent(parent),
      description(std::make_unique<TPoliticalUnitDescription>()),
      issues(std::make_unique<TPoliticalUnitIssues>(this)),
      game(game) {}

TPoliticalUnit::~TPoliticalUnit() = default;

TPoliticalUnit* TPoliticalUnit::GetChild(int index) const {
  return index >= 0 && index < GetChildCount() ? children[index].get() : nullptr;
}

TPoliticalUnit* TPoliticalUnit::GetChildById(std::string_view childId) const {
  return GetChild(GetChildIndexById(childId));
}

int TPoliticalUnit::GetChildIndexById(std::string_view childId) const {
  for (int i = 0; i < GetChildCount(); ++i)
    if (children[i]->id == childId) return i;
  return -1;
}

int TPoliticalUnit::GetChildIndexByName(std::string_view name) const {
  const std::string wanted = UpperCase(name);
  for (int i = 0; i < GetChildCount(); ++i)
    if (UpperCase(children[i]->description->name) == wanted) return i;
  return -1;
}

void TPoliticalUnit::AddChild(std::unique_ptr<TPoliticalUnit> region) {
  if (region) children.push_back(std::move(region));
}

TElectionEvent* TPoliticalUnit::GetElectionEvent(int index) const {
  return index >= 0 && index < GetElectionEventCount() ? electionEvents[index].get() : nullptr;
}

TElectionEvent* TPoliticalUnit::GetElectionEventForParty(const TParty* party) const {
  for (const auto& contest : electionEvents)
    if (contest->party == party) return contest.get();
  return nullptr;
}

TSeats* TPoliticalUnit::GetSeatsForParty(int rule, const TParty* party, bool anyRule) const {
  for (const auto& contest : electionEvents)
    if (contest->party == party && contest->seats && (anyRule || contest->seats->allocationRule == rule))
      return contest->seats.get();
  return nullptr;
}

void TPoliticalUnit::AddElectionEvent(std::unique_ptr<TElectionEvent> contest) {
  if (contest) electionEvents.push_back(std::move(contest));
}

bool TPoliticalUnit::NumberRegions(std::vector<TPoliticalUnit*>& regions) {
  for (const auto& child : children) child->numberBelow(regions);
  // The region count, not the number of direct sub-regions: in a deeper
  // tree that would be some real region's number too.
  regionNumber = static_cast<int>(regions.size());
  if (regionNumber <= kMaxRegions) return true;
  SystemMessageBox("too many regions in scenario", "error");
  return false;
}

void TPoliticalUnit::numberBelow(std::vector<TPoliticalUnit*>& regions) {
  for (const auto& child : children) child->numberBelow(regions);
  regionNumber = static_cast<int>(regions.size());
  regions.push_back(this);
}

void TPoliticalUnit::CreateAggregateElectionEvents() {
  if (kind != kAggregate) return;
  // Sub-regions first: in a deeper tree a contest held only below an
  // aggregate child would otherwise never reach this region.
  for (const auto& child : children)
    if (child->electionEvents.empty()) child->CreateAggregateElectionEvents();
  for (const auto& child : children)
    for (const auto& childContest : child->electionEvents) {
      const int rule = childContest->seats->allocationRule;
      if (GetSeatsForParty(rule, childContest->party, false)) continue;
      auto contest = std::make_unique<TElectionEvent>(this, childContest->electionType);
      contest->date = childContest->date;
      contest->seats->allocationRule = rule;
      contest->party = childContest->party;
      for (int b = 0; b < childContest->ballot->GetCount(); ++b)
        contest->ballot->AddParty(childContest->ballot->GetPartyOnBallot(b)->party, true);
      AddElectionEvent(std::move(contest));
    }
}

void TPoliticalUnit::prefetchPeople() const {
  if (people) people->Prefetch();
}

void TPoliticalUnit::RecalculateVotes() {
  if (kind == kAggregate)
    recalculateAggregateVotes();
  else
    recalculateLeafVotes();
}

void TPoliticalUnit::recalculateLeafVotes() {
  // The count of a contest: its ballot's candidates with their votes. Kept
  // from region to region, so that a recount over the tree allocates once.
  struct TCount {
    std::vector<TLeader*> ballot;
    std::vector<double> votes[3];
  };
  thread_local TCount count;
  // The order of the additions fixes the order of the entries, and so the
  // order of tied candidates: ballot order, each candidate's committed,
  // leaning and undecided votes in turn.
  for (const auto& contest : electionEvents) {
    TPercentages& shares = *contest->seats->percentages;
    count.ballot.clear();
    if (contest->held) {
      forEachBallotCandidate(*contest, [&](const TPartyOnBallot&, TLeader* candidate) {
        count.ballot.push_back(candidate);
      });
      shares.EnsureEntries(count.ballot);
      continue;
    }
    for (std::vector<double>& votes : count.votes) votes.clear();
    forEachBallotCandidate(*contest, [&](const TPartyOnBallot& entry, TLeader* candidate) {
      count.ballot.push_back(candidate);
      const bool counted = entry.onBallot && people;
      // Looked up once for his three counts.
      const TPeople::TCandidateBlocks blocks = counted ? people->BlocksOf(candidate) : TPeople::TCandidateBlocks();
      const TParty* party = contest->closed ? entry.party : nullptr;
      for (int c = 0; c < 3; ++c)
        count.votes[c].push_back(counted ? people->GetVotes(blocks, kShareCategories[c], party) : 0.0);
    });
    shares.SetVotes(count.ballot, count.votes[0], count.votes[1], count.votes[2]);
  }
}

void TPoliticalUnit::recalculateAggregateVotes() {
  if (electionEvents.empty()) CreateAggregateElectionEvents();
  bool anyOpen = false;
  for (const auto& contest : electionEvents) anyOpen = anyOpen || !contest->held;
  if (!anyOpen) return;
  // Recalculating a sub-region gives the same result every time, so once
  // serves every contest here.
  forEachChildAhead([](TPoliticalUnit& child) { child.RecalculateVotes(); });
  for (const auto& contest : electionEvents) {
    if (contest->held) continue;
    TSeats& seats = *contest->seats;
    seats.totalSeats = 0;
    seats.Reset();
    seats.percentages->Clear();
    for (const auto& child : children)
      if (const TSeats* childSeats = child->GetSeatsForParty(seats.allocationRule, contest->party, true)) {
        seats.totalSeats += childSeats->totalSeats;
        seats.percentages->Add(*childSeats->percentages);
      }
  }
}

void TPoliticalUnit::RecalculateSeats() {
  if (kind != kAggregate) {
    for (const auto& contest : electionEvents) contest->seats->Allocate(false, -1);
    return;
  }
  if (electionEvents.empty()) return;
  // As with the votes: one pass below serves every contest.
  for (const auto& child : children) child->RecalculateSeats();
  for (const auto& contest : electionEvents) sumChildSeats(*contest);
}

void TPoliticalUnit::sumChildSeats(TElectionEvent& contest) {
  TSeats& seats = *contest.seats;
  seats.Reset();
  seats.totalSeats = 0;
  seats.allocatedSeats = 0;
  seats.seatsLeft = 0;
  // Summed per place on the ballot first, then entered in ballot order: the
  // entries and their values come out as adding child by child gives them
  // (a candidate named twice counts twice, as there).
  std::vector<TLeader*> ballot;
  forEachBallotCandidate(contest, [&](const TPartyOnBallot&, TLeader* candidate) {
    if (candidate) ballot.push_back(candidate);
  });
  std::vector<int> won(ballot.size(), 0);
  std::vector<int> tooClose(ballot.size(), 0);
  TBallotPlaces places(ballot);
  bool anyChild = false;
  for (const auto& child : children) {
    const TSeats* childSeats = child->GetSeatsForParty(seats.allocationRule, contest.party, true);
    if (!childSeats) continue;
    anyChild = true;
    seats.totalSeats += childSeats->totalSeats;
    seats.allocatedSeats += childSeats->allocatedSeats;
    seats.seatsLeft += childSeats->seatsLeft;
    for (std::size_t k = 0; k < ballot.size(); ++k)
      won[k] += entryOf(childSeats->seats, ballot[k], static_cast<int>(k));
    const TNumberList<int>& close = childSeats->tooCloseSeats;
    if (!places.Usable()) {
      for (std::size_t k = 0; k < ballot.size(); ++k) tooClose[k] += entryOf(close, ballot[k], static_cast<int>(k));
      continue;
    }
    // As entryOf for each place: the entry at the place itself first.
    const std::vector<int>& first = places.FirstEntries(close);
    for (std::size_t k = 0; k < ballot.size(); ++k) {
      const int at = static_cast<int>(k);
      if (at < close.Count() && close.GetData(at) == ballot[k])
        tooClose[k] += close.GetValue(at);
      else if (first[k] >= 0)
        tooClose[k] += close.GetValue(first[k]);
    }
  }
  if (!anyChild) return;
  for (std::size_t k = 0; k < ballot.size(); ++k) {
    seats.SetSeats(seats.GetSeats(ballot[k]) + won[k], ballot[k]);
    seats.SetTooCloseSeats(seats.GetTooCloseSeats(ballot[k]) + tooClose[k], ballot[k]);
  }
}

double TPoliticalUnit::MoveVotes(TLeader* toLeader, TLeader* fromLeader, int toCategory, int fromCategory,
                                 double percent, TParty* party, bool scaleByAppeal) {
  if (people) {
    // Scaled in this order; the other grouping differs in the last bit.
    if (scaleByAppeal && toLeader) percent = percent * toLeader->appeal * 0.01;
    return people->MoveVotes(toLeader, fromLeader, party, percent, fromCategory, toCategory);
  }
  double sum = 0;
  for (const auto& child : children)
    sum += child->MoveVotes(toLeader, fromLeader, toCategory, fromCategory, percent, party, scaleByAppeal);
  return sum;
}

void TPoliticalUnit::RemovePlayer(const TPlayer* player) {
  if (player) RemoveLeader(player->leader.get());
}

void TPoliticalUnit::RemoveLeader(TLeader* candidate) {
  for (const auto& contest : electionEvents) contest->seats->RemoveLeader(candidate);
  for (const auto& child : children) child->RemoveLeader(candidate);
  if (people) people->RemoveLeader(candidate);
  issues->RemoveLeader(candidate);
}

// Nothing below a region reads its contests or issue slots while voters
// are handed on, so the halves may run apart.
void TPoliticalUnit::RemoveVoters(TLeader* candidate) {
  for (const auto& child : children) child->RemoveVoters(candidate);
  if (people) people->RemoveLeader(candidate);
}

void TPoliticalUnit::RemoveLeaders(const TLeaderSet& leaving) {
  if (leaving.Empty()) return;
  for (const auto& contest : electionEvents) contest->seats->RemoveLeaders(leaving);
  for (const auto& child : children) child->RemoveLeaders(leaving);
  issues->RemoveLeaders(leaving);
}

void TPoliticalUnit::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Text(id);
  w.Int(kind);
  if (children.empty()) {
    w.Null();
  } else {
    w.Int(GetChildCount());
    for (const auto& child : children) child->Save(list);
  }
  if (electionEvents.empty()) {
    w.Null();
  } else {
    w.Int(GetElectionEventCount());
    for (const auto& contest : electionEvents) contest->Save(list);
  }
  // "0" stands for no electorate. A leaf always writes one (an empty one if
  // it has none), so a leaf's "0" is an electorate without blocks; only an
  // aggregate's "0" means none.
  if (kind == kLeaf && !people)
    TPeople(nullptr).Save(list);
  else if (people && (kind == kLeaf || people->GetPersonCount() > 0))
    people->Save(list);
  else
    w.Int(0);
  description->Save(list);
  issues->Save(list);
  w.Int(regionNumber);
}

int TPoliticalUnit::Load(const TStrings& list, int index, TParties* parties) {
  TLineReader r(list, index);
  Load(r, parties);
  return r.Position();
}

TVoterReach TPoliticalUnit::VoterReach() const {
  // A leaf counts its own blocks, an aggregate its sub-regions' counts.
  if (kind != kAggregate) return {people ? people->Voters() : 0.0, 1};
  TVoterReach reach;
  for (const auto& child : children) {
    const TVoterReach below = child->VoterReach();
    reach.voters += below.voters;
    reach.leaves += below.leaves;
  }
  return reach;
}

void TPoliticalUnit::Load(TLineReader& r, TParties* parties, TCheck check) {
  // The tree read so far is set aside whole and put back when the text is
  // refused, so the regions keep their identity.
  std::string keptId = std::move(id);
  const int keptKind = kind;
  auto keptChildren = std::move(children);
  auto keptContests = std::move(electionEvents);
  auto keptPeople = std::move(people);
  auto keptDescription = std::move(description);
  auto keptIssues = std::move(issues);
  const int keptNumber = regionNumber;
  children.clear();
  electionEvents.clear();
  try {
    int regionsLeft = kMaxRegions;
    load(r, parties, regionsLeft, check);
  } catch (const ESavedStateError&) {
    id = std::move(keptId);
    kind = keptKind;
    children = std::move(keptChildren);
    electionEvents = std::move(keptContests);
    people = std::move(keptPeople);
    description = std::move(keptDescription);
    issues = std::move(keptIssues);
    regionNumber = keptNumber;
    throw;
  }
}

void TPoliticalUnit::load(TLineReader& r, TParties* parties, int& regionsLeft, TCheck check) {
  id = r.Text();
  kind = r.Int(kLeaf, kAggregate);
  if (!r.Null()) {
    // A saved tree holds no more regions than a scenario may: that bounds
    // its depth as well.
    const int n = r.Count(regionsLeft);
    regionsLeft -= n;
    for (int i = 0; i < n; ++i) {
      auto child = std::make_unique<TPoliticalUnit>(game, this);
      child->load(r, parties, regionsLeft, check);
      children.push_back(std::move(child));
    }
  }
  std::vector<int> contestLines;
  if (!r.Null()) {
    const int n = r.Count(kMaxLoadedContests);
    for (int i = 0; i < n; ++i) {
      auto contest = std::make_unique<TElectionEvent>(this);
      contestLines.push_back(r.Position());
      r.MoveTo(contest->Load(r.Lines(), r.Position(), parties));
      electionEvents.push_back(std::move(contest));
    }
  }
  if (kind == kAggregate && r.PeekIs("0")) {
    r.Skip();
  } else {
    people = std::make_unique<TPeople>(this);
    people->Load(r, parties);
  }
  const int figuresEnd = r.Position();
  // A leaf's contests come before its electorate: checked once both are read.
  if (check == TCheck::kGame && !electionEvents.empty()) {
    const TVoterReach reach = VoterReach();
    for (std::size_t i = 0; i < electionEvents.size(); ++i) {
      const TElectionEvent& contest = *electionEvents[i];
      if (const std::string fault = contest.FiguresFault(*contest.seats, reach); !fault.empty())
        TLineReader(r.Lines(), contestLines[i])
            .Fail("the contest of region " + QuotedPiece(id) + ", party " +
                  QuotedPiece(contest.party ? contest.party->id : "NULL") + ": " + fault);
    }
  }
  description = std::make_unique<TPoliticalUnitDescription>();
  description->Load(r);
  if (check == TCheck::kGame && kind == kLeaf && people) checkElectorateFigures(r.Lines(), figuresEnd - 3);
  issues = std::make_unique<TPoliticalUnitIssues>(this);
  issues->Load(r, parties);
  regionNumber = r.Int(0, kMaxRegions);
}

// A leaf's electorate figures as the game built them, which no turn changes:
// the population and eligible voters of the region's description (or both
// 0, for a leaf the percentages leave out), and the voter total, the blocks'
// voters outside the alienated then: within 0 .. the blocks' voters, which
// moves keep (to kVoteRounding) as long as a candidate is in the race.
void TPoliticalUnit::checkElectorateFigures(const TStrings& lines, int first) const {
  const double population = description->population;
  const double eligible = description->eligible_voters;
  const bool built = people->population == population && people->eligibleVoters == eligible;
  const bool empty = people->population == 0 && people->eligibleVoters == 0;
  if (!built && !empty)
    TLineReader(lines, people->population != population ? first : first + 1)
        .Fail("the electorate of region " + QuotedPiece(id) + " counts " + RealToText(people->population) +
              " people and " + RealToText(people->eligibleVoters) + " eligible voters where the region has " +
              RealToText(population) + " and " + RealToText(eligible));
  const double voters = people->Voters();
  if (!(people->voterTotal >= 0 && people->voterTotal <= voters + TPeople::kVoteRounding * voters))
    TLineReader(lines, first + 2)
        .Fail("the voter total " + RealToText(people->voterTotal) + " of region " + QuotedPiece(id) +
              " is outside 0 .. its blocks' " + RealToText(voters) + " voters");
}

void TPoliticalUnit::SaveTurnData(TStrings& list) const {
  for (const auto& child : children) child->SaveTurnData(list);
  for (const auto& contest : electionEvents) contest->SaveTurnData(list);
  if (people) people->SaveTurnData(list);
  issues->SaveTurnData(list);
}

int TPoliticalUnit::LoadTurnData(const TStrings& list, int index, TParties* parties) {
  TLineReader r(list, index);
  LoadTurnData(r, parties);
  return r.Position();
}

void TPoliticalUnit::LoadTurnData(TLineReader& r, TParties* parties, TCheck check) {
  ReadOrRestore([&](TStrings& lines) { SaveTurnData(lines); }, [&] { loadTurnData(r, parties, check); },
                [&](const TStrings& lines) {
                  TLineReader before(lines, 0);
                  loadTurnData(before, parties, TCheck::kLayout);
                });
}

void TPoliticalUnit::loadTurnData(TLineReader& r, TParties* parties, TCheck check) {
  for (const auto& child : children) child->loadTurnData(r, parties, check);
  for (const auto& contest : electionEvents) r.MoveTo(contest->LoadTurnData(r.Lines(), r.Position(), parties));
  if (people) people->LoadTurnData(r, parties, check == TCheck::kGame);
  issues->LoadTurnData(r, parties);
}
