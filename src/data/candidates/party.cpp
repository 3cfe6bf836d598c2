/*
 * Keeps one party's candidates, running mates, debates, platform issues, polls, convention and
 * logo, and reads and writes them as lines of text. Candidates sit in a list of plain pointers;
 * those read from saved state are owned by loadedLeaders until claimed, while running mates,
 * debates, issues and polls are owned outright. FillPrimaryPoll turns the nation's per-region
 * contests into work copies in pollWork and hands them, with their total last, to a poll. Load
 * reads into a staged party and adopts it only when the read succeeds, and ResolveRegions must
 * follow to bind saved region ids. LoadTurnData captures the per-turn fields first and puts them
 * back when the text is refused.
 */
#include "data/candidates/party.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/bitmap_lines.h"
#include "data/candidates/colour_words.h"
#include "data/elections/convention.h"
#include "data/news_polls/debate.h"
#include "data/elections/election_event.h"
#include "data/game_services.h"
#include "data/world/issue.h"
#include "data/candidates/leader.h"
#include "data/candidates/leader_set.h"
#include "data/regions/percentages.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/vote_categories.h"
#include "data/news_polls/poll_data.h"
#include "data/news_polls/poll_tail.h"
#include "data/elections/seats.h"
#include "data/candidates/vice_leader.h"
#include "platform/gfx/bitmap.h"
#include "shared/saved_state.h"

namespace {

// Moves the item out of the list; null when the list does not hold it.
template <typename T>
std::unique_ptr<T> takeOwned(std::vector<std::unique_ptr<T>>& list, const T* item) {
  // Only the first match is moved out; returning right after erase keeps the invalidated iterator
  // from being used.
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == item) {
      std::unique_ptr<T> taken = std::move(*it);
      list.erase(it);
      return taken;
    }
  return nullptr;
}

// A candidate's seats in a seat list (which names him at most once), tried
// first at `hint`: a region's seats name the party's candidates in order.
int seatsAt(const TNumberList<int>& list, const TLeader* candidate, int hint) {
  // Checking the hint first saves a search: with candidates A and B and a region list [A, B], hint
  // 1 finds B at once, and only a mismatch falls back to IndexOfData; a candidate not listed
  // counts 0 seats.
  if (hint < list.Count() && list.GetData(hint) == candidate) return list.GetValue(hint);
  const int i = list.IndexOfData(candidate);
  return i < 0 ? 0 : list.GetValue(i);
}

}  // namespace

// The logo is always allocated, so Save can write it without a null check; parties stays null
// without game services.
TParty::TParty(TGameServices* game)
    : parties(game ? game->getParties() : nullptr), logo(std::make_unique<TBitmap>()), game(game) {}

TParty::~TParty() = default;

TLeader* TParty::GetLeaderByName(std::string_view leaderId) const {
  for (TLeader* leader : leaders)
    if (leader->id == leaderId) return leader;
  return nullptr;
}

TViceLeader* TParty::GetViceLeaderByName(std::string_view viceLeaderId) const {
  for (const auto& mate : viceLeaders)
    if (mate->id == viceLeaderId) return mate.get();
  return nullptr;
}

// No duplicate check; the returned index is the new candidate's position.
int TParty::AddLeader(TLeader* leader) {
  leaders.push_back(leader);
  return GetLeaderCount() - 1;
}

// Out-of-range indexes give null rather than touching the vector.
TLeader* TParty::GetLeader(int i) const { return i >= 0 && i < GetLeaderCount() ? leaders[i] : nullptr; }

std::unique_ptr<TLeader> TParty::TakeLoadedLeader(TLeader* leader) { return takeOwned(loadedLeaders, leader); }

bool TParty::IsLoadedLeader(const TLeader* leader) const {
  return std::any_of(loadedLeaders.begin(), loadedLeaders.end(), [&](const auto& each) { return each.get() == leader; });
}

int TParty::AddViceLeader(std::unique_ptr<TViceLeader> viceLeader) {
  viceLeaders.push_back(std::move(viceLeader));
  return GetViceLeaderCount() - 1;
}

TViceLeader* TParty::GetViceLeader(int i) const {
  return i >= 0 && i < GetViceLeaderCount() ? viceLeaders[i].get() : nullptr;
}

std::unique_ptr<TViceLeader> TParty::TakeViceLeader(TViceLeader* viceLeader) {
  return takeOwned(viceLeaders, viceLeader);
}

int TParty::AddDebate(std::unique_ptr<TDebate> debate) {
  debates.push_back(std::move(debate));
  return GetDebateCount() - 1;
}

TDebate* TParty::GetDebate(int i) const { return i >= 0 && i < GetDebateCount() ? debates[i].get() : nullptr; }

void TParty::AddRegionalUnit(TPoliticalUnit* region) { regionalUnits.push_back(region); }

void TParty::SetConvention(std::unique_ptr<TConvention> newConvention) { convention = std::move(newConvention); }

int TParty::AddPoll(std::unique_ptr<TPollData> poll) {
  polls.push_back(std::move(poll));
  // The new poll's index marks it as changed for this turn's poll tail.
  NotePollChanged(GetPollCount() - 1);
  return GetPollCount() - 1;
}

// Lowers the first changed index and never raises it: after StartPollTurn with 5 polls it is 5;
// NotePollChanged(2) makes it 2, and a later 4 leaves it 2; negative indexes count as 0.
void TParty::NotePollChanged(int index) { firstPollChanged = std::min(firstPollChanged, std::max(index, 0)); }

TPollData* TParty::GetPoll(int i) const { return i >= 0 && i < GetPollCount() ? polls[i].get() : nullptr; }

TPollData* TParty::GetLatestPoll() const { return polls.empty() ? nullptr : polls.back().get(); }

void TParty::TakePrimaryPoll(TPollData* publicPoll, TPoliticalUnit* nation, int pollError) {
  if (!publicPoll || !nation) return;
  auto poll = std::make_unique<TPollData>(nullptr, game);
  // The new poll's previous results are the last poll's.
  if (TPollData* latest = GetLatestPoll()) poll->CopyFrom(*latest);
  // The raw pointer is taken before the unique_ptr is moved into the list.
  TPollData* added = poll.get();
  AddPoll(std::move(poll));
  // Filled after AddPoll, so the poll is already in the list and marked changed while it is
  // written.
  FillPrimaryPoll(added, publicPoll, pollError, nation);
}

void TParty::FillPrimaryPoll(TPollData* target, TPollData* publicPoll, int pollError, TPoliticalUnit* nation) {
  if (!target || !publicPoll || !nation) return;
  // Without a nation-level contest for this party the target is left as it was.
  TElectionEvent* nationContest = nation->GetElectionEventForParty(this);
  if (!nationContest) return;
  // The regions are work entries 1 on.
  TSeats& total = pollWork.EmptyTotal(nationContest);
  std::vector<TSeats*> poll;
  poll.reserve(static_cast<std::size_t>(nation->GetChildCount()) + 1);
  // With each candidate named once, his seats are summed over the regions
  // and entered at the end, in the order the first region would enter them.
  const std::size_t n = leaders.size();
  // The summed path below needs every candidate non-null and distinct; this pairwise check costs
  // n*(n-1)/2 comparisons, and any duplicate or null sends every region through per-candidate
  // SetSeats instead.
  bool plain = true;
  for (std::size_t k = 0; k < n && plain; ++k) {
    plain = leaders[k] != nullptr;
    for (std::size_t j = 0; j < k && plain; ++j) plain = leaders[j] != leaders[k];
  }
  std::vector<int> won(n, 0);
  std::vector<int> tooClose(n, 0);
  std::vector<double> committed, leaning, undecided;
  for (int i = 0; i < nation->GetChildCount(); ++i) {
    TElectionEvent* contest = nation->GetChild(i)->GetElectionEventForParty(this);
    if (!contest) continue;
    const TPercentages& votes = *contest->GetSeats()->GetPercentages();
    // The work index counts only regions that have a contest: if regions 0 and 2 have one and
    // region 1 does not, they use entries 1 and 2 with no gap.
    TSeats& copy = pollWork.CopyOf(poll.size() + 1, contest);
    votes.GetVotes(leaders, VoteCategory::kCommitted, committed);
    votes.GetVotes(leaders, VoteCategory::kLeaning, leaning);
    votes.GetVotes(leaders, VoteCategory::kUndecided, undecided);
    for (std::vector<double>* list : {&committed, &leaning, &undecided})
      for (double& value : *list) value = std::trunc(value);
    copy.GetPercentages()->SetVotes(leaders, committed, leaning, undecided);
    // Contests already held keep their exact shares; only open ones get the poll error.
    if (!contest->held) copy.GetPercentages()->ApplyPollError(pollError);
    copy.Allocate(false, -1);
    // The total's seat counters are plain sums of the regions' counters.
    total.totalSeats += copy.totalSeats;
    total.allocatedSeats += copy.allocatedSeats;
    total.seatsLeft += copy.seatsLeft;
    if (plain) {
      for (std::size_t k = 0; k < n; ++k) {
        won[k] += seatsAt(copy.seats, leaders[k], static_cast<int>(k));
        tooClose[k] += seatsAt(copy.tooCloseSeats, leaders[k], static_cast<int>(k));
      }
    } else {
      for (TLeader* leader : leaders) {
        total.SetSeats(total.GetSeats(leader) + copy.GetSeats(leader), leader);
        total.SetTooCloseSeats(total.GetTooCloseSeats(leader) + copy.GetTooCloseSeats(leader), leader);
      }
    }
    // The total's percentages accumulate every region's adjusted percentages, after the poll
    // error.
    total.GetPercentages()->Add(*copy.GetPercentages());
    poll.push_back(&copy);
  }
  // When no region had a contest, the total keeps the seats EmptyTotal gave it.
  if (plain && !poll.empty())
    for (std::size_t k = 0; k < n; ++k) {
      total.SetSeats(won[k], leaders[k]);
      total.SetTooCloseSeats(tooClose[k], leaders[k]);
    }
  // The nation's total goes after every region entry, so it is always the last element handed
  // over.
  poll.push_back(&total);
  target->SetNewPoll(poll);
}

int TParty::AddIssue(std::unique_ptr<TIssue> issue) {
  issues.push_back(std::move(issue));
  return GetIssueCount() - 1;
}

TIssue* TParty::GetIssue(int i) const { return i >= 0 && i < GetIssueCount() ? issues[i].get() : nullptr; }

void TParty::BuildPrimaryCalendar(TPoliticalUnit* nation) {
  // Cleared first, so a null nation leaves an empty calendar.
  primaryCalendar.Clear();
  if (!nation) return;
  // Without game services today is 0.
  const TDateTime today = game ? game->getToday() : 0;
  for (int i = 0; i < nation->GetChildCount(); ++i) {
    TPoliticalUnit* region = nation->GetChild(i);
    const TElectionEvent* contest = region->GetElectionEventForParty(this);
    // A region is kept when DaysBetween from today to its contest's date is not negative, keyed by
    // that date's whole day.
    if (contest && DaysBetween(today, contest->date) >= 0) primaryCalendar.Add(WholeDay(contest->date), region);
  }
  // Sorting happens after every add, so the places recorded below are positions in the sorted
  // list.
  primaryCalendar.SetSorted(0);
  // Every region's candidates ask for its place, region after region.
  calendarPlaces.clear();
  for (int i = 0; i < primaryCalendar.Count(); ++i) {
    const int number = static_cast<const TPoliticalUnit*>(primaryCalendar.GetData(i))->regionNumber;
    // Numbers outside 0..kMaxRegions get no cached place and are found by the linear search in
    // GetPrimaryIndex.
    if (number < 0 || number > TPoliticalUnit::kMaxRegions) continue;
    if (number >= static_cast<int>(calendarPlaces.size())) calendarPlaces.resize(number + 1, -1);
    // When a region appears more than once, its first place is the one kept.
    if (calendarPlaces[number] < 0) calendarPlaces[number] = i;
  }
}

// Out-of-range indexes give day 0.
int TParty::GetPrimaryDay(int i) const { return i >= 0 && i < GetPrimaryCount() ? primaryCalendar.GetValue(i) : 0; }

int TParty::GetPrimaryIndex(const TPoliticalUnit* region) const {
  const int number = region ? region->regionNumber : -1;
  if (number >= 0 && number < static_cast<int>(calendarPlaces.size())) {
    const int place = calendarPlaces[number];
    // The cached place is used only when that slot still holds this region; otherwise, and for a
    // null region, IndexOfData searches the list.
    if (place >= 0 && place < primaryCalendar.Count() && primaryCalendar.GetData(place) == region) return place;
  }
  return primaryCalendar.IndexOfData(region);
}

int TParty::GetFirstPrimaryIndexOfSameDay(const TPoliticalUnit* region) const {
  const int own = GetPrimaryIndex(region);
  if (own < 0) return -1;
  const int day = primaryCalendar.GetValue(own);
  // Scans from the start, so with days [10, 10, 12] a region at place 1 gives place 0.
  for (int i = 0; i < GetPrimaryCount(); ++i)
    if (primaryCalendar.GetValue(i) == day) return i;
  return own;
}

TColor TParty::GetColour() const { return colourFromWord(colour, 0); }

TColor TParty::GetSecondColour() const { return colourFromWord(colour, 1); }

void TParty::RemovePlayer(TPlayer* player) {
  if (!player) return;
  // Every occurrence of the player's candidate pointer is dropped from the list; the candidate
  // object itself is not deleted.
  leaders.erase(std::remove(leaders.begin(), leaders.end(), player->leader.get()), leaders.end());
  for (const auto& poll : polls) poll->RemovePlayer(player);
  for (const auto& issue : issues) issue->RemoveLeader(player->leader.get());
}

void TParty::RemoveLeaderOnly(const TLeader* leader) {
  // Leaves polls and issues untouched; RemoveLeaders must follow for the group.
  leaders.erase(std::remove(leaders.begin(), leaders.end(), leader), leaders.end());
}

void TParty::RemoveLeaders(const TLeaderSet& leaving) {
  // An empty set changes nothing and skips the poll and issue walks.
  if (leaving.Empty()) return;
  for (const auto& poll : polls) poll->RemoveLeaders(leaving);
  for (const auto& issue : issues) issue->RemoveLeaders(leaving);
}

// The write order must match readFull exactly, since the reader takes fields by position.
void TParty::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Text(id);
  w.Text(name);
  w.Text(abbreviation);
  w.Int(GetViceLeaderCount());
  for (const auto& mate : viceLeaders) mate->Save(list);
  w.Int(GetLeaderCount());
  for (const TLeader* leader : leaders) leader->Save(list);
  w.Int(funds);
  w.Int(established);
  w.Real(fundraisingCoefficient);
  w.Int(GetDebateCount());
  for (const auto& debate : debates) debate->Save(list);
  w.Flag(nationwide);
  w.Int(static_cast<int>(regionalUnits.size()));
  for (const TPoliticalUnit* region : regionalUnits) w.Text(region->id);
  // A party without a convention writes a default one, so readFull always finds a convention
  // block.
  if (convention)
    convention->Save(list);
  else
    TConvention(nullptr).Save(list);
  WriteBitmapLines(w, *logo);
  w.Int(spareNumber1);
  w.Int(spareNumber2);
  w.Text(colour);
  w.Flag(conventionHeld);
  w.Flag(conventionAnnounced);
  w.Int(index);
  w.Real(blockGrant);
  w.Flag(incumbent);
}

int TParty::Load(const TStrings& list, int first, TParties* allParties) {
  // Read into a party of its own, taken over whole once the text is read.
  TParty staged(game);
  const int next = staged.readFull(list, first, allParties);
  // Reached only when readFull returns, so a read that throws leaves this party unchanged and
  // discards the staged one.
  adopt(staged);
  return next;
}

void TParty::adopt(TParty& from) {
  // Polls, issues, regionalUnits, the calendar and game are not taken from the staged party and
  // keep their current values.
  parties = from.parties;
  id = std::move(from.id);
  name = std::move(from.name);
  abbreviation = std::move(from.abbreviation);
  viceLeaders = std::move(from.viceLeaders);
  // Running mates, candidates and the convention were read with the staged party as their owner
  // and must point back to this one before it is destroyed.
  for (const auto& mate : viceLeaders) mate->party = this;
  leaders = std::move(from.leaders);
  loadedLeaders = std::move(from.loadedLeaders);
  for (TLeader* leader : leaders) leader->party = this;
  funds = from.funds;
  established = from.established;
  fundraisingCoefficient = from.fundraisingCoefficient;
  debates = std::move(from.debates);
  nationwide = from.nationwide;
  // The ids are copied, not resolved; ResolveRegions binds them later.
  savedRegionIds.Assign(from.savedRegionIds);
  convention = std::move(from.convention);
  if (convention) convention->party = this;
  logo = std::move(from.logo);
  spareNumber1 = from.spareNumber1;
  spareNumber2 = from.spareNumber2;
  colour = std::move(from.colour);
  conventionHeld = from.conventionHeld;
  conventionAnnounced = from.conventionAnnounced;
  index = from.index;
  blockGrant = from.blockGrant;
  incumbent = from.incumbent;
}

int TParty::readFull(const TStrings& list, int first, TParties* allParties) {
  TLineReader r(list, first);
  parties = allParties;
  id = r.Text();
  name = r.Text();
  abbreviation = r.Text();
  // Each list count is capped at kMaxLoadedItems, so a bad count cannot drive a huge loop.
  const int mates = r.Count(kMaxLoadedItems);
  viceLeaders.clear();
  for (int i = 0; i < mates; ++i) {
    auto mate = TViceLeader::TViceLeaderForLoading();
    r.MoveTo(mate->Load(list, r.Position(), this));
    viceLeaders.push_back(std::move(mate));
  }
  const int candidates = r.Count(kMaxLoadedItems);
  leaders.clear();
  loadedLeaders.clear();
  for (int i = 0; i < candidates; ++i) {
    auto leader = TLeader::TLeaderForLoading();
    r.MoveTo(leader->Load(list, r.Position(), this));
    // The list gets the raw pointer while loadedLeaders keeps ownership until TakeLoadedLeader
    // hands the candidate over.
    leaders.push_back(leader.get());
    loadedLeaders.push_back(std::move(leader));
  }
  funds = r.Int(-kSavedMoney, kSavedMoney);
  established = r.Int(-kSavedNumber, kSavedNumber);
  fundraisingCoefficient = r.Real(-kSavedNumber, kSavedNumber);
  const int debateCount = r.Count(kMaxLoadedItems);
  debates.clear();
  for (int i = 0; i < debateCount; ++i) {
    auto debate = std::make_unique<TDebate>();
    r.MoveTo(debate->Load(list, r.Position()));
    debates.push_back(std::move(debate));
  }
  nationwide = r.Flag();
  const int regionCount = r.Count(kMaxLoadedItems);
  savedRegionIds.Clear();
  for (int i = 0; i < regionCount; ++i) savedRegionIds.Add(r.Text());
  // Built with this party as owner; when reading into a staged party, adopt repoints it.
  auto newConvention = std::make_unique<TConvention>(this);
  r.MoveTo(newConvention->Load(list, r.Position()));
  convention = std::move(newConvention);
  auto newLogo = std::make_unique<TBitmap>();
  // The logo's side is limited to kMaxLogoSide while it is read.
  ReadBitmapLines(r, *newLogo, kMaxLogoSide);
  logo = std::move(newLogo);
  spareNumber1 = r.Int(-kSavedNumber, kSavedNumber);
  spareNumber2 = r.Int(-kSavedNumber, kSavedNumber);
  colour = r.Text();
  conventionHeld = r.Flag();
  conventionAnnounced = r.Flag();
  index = r.Int(-kSavedNumber, kSavedNumber);
  blockGrant = r.Real(-kSavedMoney, kSavedMoney);
  incumbent = r.Flag();
  return r.Position();
}

void TParty::ResolveRegions(TPoliticalUnit* nation, TParties* allParties) {
  parties = allParties;
  // The calendar is rebuilt even for a null nation, which leaves it empty.
  BuildPrimaryCalendar(nation);
  if (!nation) return;
  // The ids are consumed, so a second binding adds no region twice.
  for (int i = 0; i < savedRegionIds.Count(); ++i)
    if (TPoliticalUnit* region = nation->GetChildById(savedRegionIds[i])) regionalUnits.push_back(region);
  savedRegionIds.Clear();
  if (convention) convention->ResolveRegion(nation);
  for (const auto& poll : polls) poll->RelinkRegions(nation, allParties);
  for (const auto& mate : viceLeaders) mate->ResolvePercentageBonusRegions(nation);
  // Bound in place: the bonuses keep their saved order.
  for (TLeader* leader : leaders) leader->ResolvePercentageBonusRegions(nation);
}

void TParty::SaveTurnData(TStrings& list) const {
  TLineWriter w(list);
  // Candidates are written with no count, so the reader needs the same candidates in the same
  // order.
  for (const TLeader* leader : leaders) leader->SaveTurnData(list);
  w.Int(GetViceLeaderCount());
  for (const auto& mate : viceLeaders) mate->Save(list);
  w.Int(funds);
  w.Int(established);
  // Only polls from firstPollChanged on are written as the tail.
  WritePollTail(w, polls, firstPollChanged);
  w.Flag(conventionHeld);
  w.Flag(conventionAnnounced);
}

int TParty::LoadTurnData(const TStrings& list, int first) {
  // The per-turn fields are captured before any line is read.
  TTurnState before = captureTurn();
  try {
    return readTurn(list, first, before);
  } catch (const ESavedStateError&) {
    // Only ESavedStateError restores the captured state; it is then rethrown to the caller.
    restoreTurn(before);
    throw;
  }
}

TParty::TTurnState TParty::captureTurn() const {
  TTurnState state;
  for (const TLeader* leader : leaders) leader->SaveTurnData(state.leaderLines);
  state.funds = funds;
  state.established = established;
  state.conventionHeld = conventionHeld;
  state.conventionAnnounced = conventionAnnounced;
  return state;
}

void TParty::restoreTurn(TTurnState& state) {
  int line = 0;
  // Each candidate's LoadTurnData returns the next line, which the next candidate starts from.
  for (TLeader* leader : leaders) line = leader->LoadTurnData(state.leaderLines, line);
  // Running mates are swapped back only if readTurn reached the point of replacing them.
  if (state.viceLeadersReplaced) viceLeaders = std::move(state.replacedViceLeaders);
  state.viceLeadersReplaced = false;
  funds = state.funds;
  established = state.established;
  if (state.pollsReplaced) {
    // Polls are cut to the count kept and the replaced ones appended back: with pollsKept 3 and
    // two replaced polls, the list again ends with those two after the first three.
    polls.resize(std::min(polls.size(), state.pollsKept));
    for (auto& poll : state.replacedPolls) polls.push_back(std::move(poll));
    state.replacedPolls.clear();
    state.pollsReplaced = false;
  }
  conventionHeld = state.conventionHeld;
  conventionAnnounced = state.conventionAnnounced;
}

// The candidates' lines apply as they are read (each candidate undoes his own
// when refused); everything of the party's own is applied only at the end.
int TParty::readTurn(const TStrings& list, int first, TTurnState& state) {
  TLineReader r(list, first);
  // The nation is needed to bind the bonus regions of each candidate and running mate as they are
  // read.
  TPoliticalUnit* nation = game ? game->getNation() : nullptr;
  for (TLeader* leader : leaders) {
    r.MoveTo(leader->LoadTurnData(list, r.Position()));
    leader->ResolvePercentageBonusRegions(nation);
  }
  const int mates = r.Count(kMaxLoadedItems);
  std::vector<std::unique_ptr<TViceLeader>> read;
  for (int i = 0; i < mates; ++i) {
    auto mate = TViceLeader::TViceLeaderForLoading();
    r.MoveTo(mate->Load(list, r.Position(), this));
    mate->ResolvePercentageBonusRegions(nation);
    read.push_back(std::move(mate));
  }
  // Every line is read into locals before any party field changes, so a refusal during the reads
  // leaves those fields as captured.
  const int newFunds = r.Int(-kSavedMoney, kSavedMoney);
  const int newEstablished = r.Int(-kSavedNumber, kSavedNumber);
  TPollTail tail = ReadPollTail(r, polls, MostPollsByToday(game), game, parties, nation);
  const bool held = r.Flag();
  const bool announced = r.Flag();

  // The old running mates are kept until the caller is sure of the text.
  state.replacedViceLeaders = std::move(viceLeaders);
  state.viceLeadersReplaced = true;
  viceLeaders = std::move(read);
  funds = newFunds;
  established = newEstablished;
  // pollsKept is set before ApplyPollTail so restoreTurn knows where to cut the list.
  state.pollsKept = static_cast<size_t>(tail.keep);
  state.pollsReplaced = true;
  ApplyPollTail(polls, tail, state.replacedPolls);
  conventionHeld = held;
  conventionAnnounced = announced;
  return r.Position();
}
