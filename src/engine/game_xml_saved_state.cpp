// The game's saved-state text (a save's body, the network's start payload)
// and the turn text (what a network host sends after each turn). Every owned
// object writes and reads its own lines; this unit fixes their order, the
// game's own values and the links between the objects.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/activities/activity.h"
#include "data/ads/ad_types.h"
#include "data/ads/endorsers.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/int_array_block.h"
#include "data/saved_blocks.h"
#include "data/news_polls/debate.h"
#include "data/news_polls/interviewer.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/news_polls/poll_data.h"
#include "data/news_polls/poll_tail.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/region_ids.h"
#include "data/world/economy.h"
#include "data/world/money_scale.h"
#include "data/world/scenario_events.h"
#include "engine/game_xml.h"
#include "engine/scenario_xml.h"
#include "platform/rtl/files.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/text_pieces.h"
#include "shared/saved_state.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace {

// Bounds on the counts of a saved game: far above anything a scenario makes,
// low enough that a forged count cannot ask for a huge allocation.
constexpr int kMaxLoadedDebates = 1000;
constexpr int kMaxLoadedActivities = 1000;
constexpr int kMaxLoadedInterviewers = 1000;
constexpr int kMaxLoadedNewsBoxes = 10000;
constexpr int kMaxDaysPerTurn = 366;
constexpr double kMaxAlienation = 1e9;
// Whole-day serials of 1 January 1 and 31 December 9999, as the reader's dates.
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;

template <typename T>
void saveList(TLineWriter& w, const std::vector<std::unique_ptr<T>>& list) {
  w.Int(static_cast<long long>(list.size()));
  for (const auto& entry : list) entry->Save(w.Lines());
}

// Each entry a new T read by its own Load(list, first) -> next line.
template <typename T>
std::vector<std::unique_ptr<T>> loadList(TLineReader& r, int limit) {
  const int n = r.Count(limit);
  std::vector<std::unique_ptr<T>> list;
  for (int i = 0; i < n; ++i) {
    auto entry = std::make_unique<T>();
    r.MoveTo(entry->Load(r.Lines(), r.Position()));
    list.push_back(std::move(entry));
  }
  return list;
}


std::vector<std::unique_ptr<TNewsBox>> loadNewsBoxes(TLineReader& r) { return loadList<TNewsBox>(r, kMaxLoadedNewsBoxes); }

// A contest's seats are added over the regions into their aggregates' (and
// polls' and parties' totals) in an int and saved within what a save keeps
// of one contest: the leaves' seats of each contest, added up, stay within
// it, as a scenario's regions (6,666 seats each at most) keep them.
void checkSeatSums(TLineReader& r, const TPoliticalUnit& nation) {
  std::map<const TParty*, long long> sums;
  std::vector<const TPoliticalUnit*> pending{&nation};
  while (!pending.empty()) {
    const TPoliticalUnit* unit = pending.back();
    pending.pop_back();
    for (const auto& child : unit->children) pending.push_back(child.get());
    if (!unit->children.empty()) continue;
    for (const auto& contest : unit->electionEvents)
      if (contest->seats) sums[contest->party] += std::llabs(static_cast<long long>(contest->seats->totalSeats));
  }
  for (const auto& [party, sum] : sums)
    if (sum > TSeats::kMaxLoadedSeats)
      r.Fail("the regions' seats of a contest add up to " + std::to_string(sum) + ", past " +
             std::to_string(TSeats::kMaxLoadedSeats));
}

}  // namespace

// --- the game text ---

void TGameXml::saveState(TStrings& list) const {
  TLineWriter w(list);
  w.Int(language);
  for (const std::string* text :
       {&name, &scenariopath, &position, &institution, &appointed_by, &spareText1, &currency_symbol, &spareText2})
    w.Text(*text);
  for (int value : {max_per_player, pac, ban_days_before_election, money_coefficient, fundraising_coefficient,
                    pollresults_day, computer_difficulty, spareNumber, base_cp, hotSeatIndex, turnNumber})
    w.Int(value);
  for (bool flag : {economy_on, spies_on, fogofwar_on, primaries_on, dynamism_on, regionalism_on, hasFrenchDebate,
                    coalition_offers, endorsement_offers, non_aggression_offers, viceleader_offers, random_events,
                    savedFlag1, savedFlag2, savedFlag3, savedFlag4})
    w.Flag(flag);
  for (TDateTime date : {startDate, generalElectionStart, electionDay, today}) w.Date(date);
  w.Flag(spareFlag);
  w.Int(endorserCount);

  parties->Save(list);
  nation->Save(list);
  saveList(w, players);
  saveList(w, leaderDebates);
  saveList(w, viceLeaderDebates);
  saveList(w, leaderActivities);
  saveList(w, viceLeaderActivities);
  saveList(w, interviewers);
  events->Save(list);
  w.Int(daysPerTurn);
  WriteTextsBlock(w, crusaderNames);
  w.Flag(spareFlag2);
  w.Flag(viceLeadersActive);
  adTypes->Save(list);

  w.Int(todaysNewsIndex());
  carriedNews->Save(list);
  saveList(w, newsHistory);
  // No count: the boxes, their stories and the players just written give
  // the length.
  for (const auto& box : newsHistory)
    for (const auto& story : box->stories)
      for (const auto& player : players) w.Int(player->GetSpinPoints(story.get()));

  endorsers->Save(list);
  economy->Save(list);
  // Each poll after the first repeats the one before's current poll.
  w.Int(static_cast<long long>(pollHistory.size()));
  for (std::size_t i = 0; i < pollHistory.size(); ++i)
    pollHistory[i]->Save(list, i > 0 ? pollHistory[i - 1].get() : nullptr);
  writeDayState(w);
}

int TGameXml::loadState(const TStrings& list, int first) {
  TLineReader r(list, first);
  // Everything below is made new; reading over a game in play would free
  // what the screens still point at.
  if (parties || nation || !players.empty()) r.Fail("a game in play cannot be read into");

  language = r.Int(0, 1);
  for (std::string* text :
       {&name, &scenariopath, &position, &institution, &appointed_by, &spareText1, &currency_symbol, &spareText2})
    *text = r.Text();
  const int pathLine = first + 2;
  max_per_player = r.Int(-kSavedNumber, kSavedNumber);
  pac = r.Int(-kSavedNumber, kSavedNumber);
  ban_days_before_election = r.Int(-kSavedNumber, kSavedNumber);
  // Both divide the computer players' ad arithmetic.
  money_coefficient = r.Int(1, kMaxMoneyCoefficient);
  fundraising_coefficient = r.Int(1, kMaxMoneyCoefficient);
  pollresults_day = r.Int(0, 7);
  computer_difficulty = r.Int(0, 2);
  spareNumber = r.Int(-kSavedNumber, kSavedNumber);
  base_cp = r.Int(-kSavedNumber, kSavedNumber);
  hotSeatIndex = r.Int(-kSavedNumber, kSavedNumber);
  turnNumber = r.Int(-kSavedNumber, kSavedNumber);
  const int primariesLine = r.Position() + 3;
  for (bool* flag : {&economy_on, &spies_on, &fogofwar_on, &primaries_on, &dynamism_on, &regionalism_on,
                     &hasFrenchDebate, &coalition_offers, &endorsement_offers, &non_aggression_offers,
                     &viceleader_offers, &random_events, &savedFlag1, &savedFlag2, &savedFlag3, &savedFlag4})
    *flag = r.Flag();
  for (TDateTime* date : {&startDate, &generalElectionStart, &electionDay, &today}) *date = r.Date();
  checkSavedDate(TLineReader(list, r.Position() - 1));
  checkSavedPrimaries(TLineReader(list, primariesLine));
  spareFlag = r.Flag();
  endorserCount = r.Int(-kSavedNumber, kSavedNumber);

  parties = TParties::TPartiesForLoading(this);
  r.MoveTo(parties->Load(list, r.Position()));
  // Nothing below adds or drops a candidate of the parties.
  TParties::TIdIndex ids(*parties);
  nation = std::make_unique<TPoliticalUnit>(this, nullptr);
  nation->Load(r, parties.get(), TPoliticalUnit::TCheck::kGame);
  checkSeatSums(r, *nation);
  checkScenarioSeats(list);
  // Every region below the nation, numbered as the scenario reader numbers
  // them: the per-region tables saved with the players use those numbers.
  regions.clear();
  if (!nation->NumberRegions(regions)) r.Fail("too many regions");
  // The tree stays as read from here on: the polls below find their
  // entries' regions in one table.
  TRegionIds regionIds(*nation);

  const int playerCount = r.Count(kMaxPlayers);
  for (int i = 0; i < playerCount; ++i) {
    auto player = TPlayer::TPlayerForLoading(this);
    r.MoveTo(player->Load(list, r.Position(), parties.get(), nation.get(), i));
    player->RelinkRegions(nation.get(), parties.get());
    // Earlier games never set the flag; the party knows whether it holds office.
    const TParty* party = player->leader ? player->leader->party : nullptr;
    if (player->incumbentParty == 0 && party && party->incumbent) player->incumbentParty = 1;
    players.push_back(std::move(player));
  }
  // -1: saved before anyone's turn; the rotation then starts at the first
  // candidate, as it would have in the game saved.
  if (hotSeatIndex != -1 && !isValidPlayerIndex(hotSeatIndex)) hotSeatIndex = 0;
  currentPlayer = getPlayer(std::max(hotSeatIndex, 0));
  parties->ResolveRegions(nation.get());

  leaderDebates = loadList<TDebate>(r, kMaxLoadedDebates);
  viceLeaderDebates = loadList<TDebate>(r, kMaxLoadedDebates);
  leaderActivities = loadList<TActivity>(r, kMaxLoadedActivities);
  viceLeaderActivities = loadList<TActivity>(r, kMaxLoadedActivities);
  interviewers = loadList<TInterviewer>(r, kMaxLoadedInterviewers);
  // The players read their interviewer before the game's existed.
  for (const auto& player : players) player->RelinkInterviewer();
  events = std::make_unique<TScenarioEvents>(this);
  events->Load(r, [this](std::string_view id) { return nationIssue(id); });

  daysPerTurn = r.Int(1, kMaxDaysPerTurn);
  ReadTextsBlock(r, crusaderNames);
  spareFlag2 = r.Flag();
  viceLeadersActive = r.Flag();
  adTypes = std::make_unique<TAdTypes>();
  r.MoveTo(adTypes->Load(list, r.Position()));

  const int todaysIndex = r.Int(-kSavedNumber, kSavedNumber);
  carriedNews = std::make_unique<TNewsBox>();
  r.MoveTo(carriedNews->Load(list, r.Position()));
  newsHistory = loadNewsBoxes(r);
  for (const auto& box : newsHistory)
    for (const auto& story : box->stories)
      for (const auto& player : players)
        if (const int points = r.Int(-kSavedNumber, kSavedNumber); points > 0)
          player->AddSpinPoints(story.get(), points);
  pickTodaysNews(todaysIndex);

  endorsers = TEndorsersBox::TEndorsersBoxForLoading(this);
  r.MoveTo(endorsers->Load(list, r.Position(), parties.get()));
  economy = std::make_unique<TEconomy>(this);
  economy->Load(r);
  const int polls = r.Count(MostPollsByToday(this));
  for (int i = 0; i < polls; ++i) {
    // Each poll after the first shares with the one before what repeats it.
    auto poll = std::make_unique<TPollData>(nullptr, this);
    r.MoveTo(poll->Load(list, r.Position(), parties.get(), i > 0 ? pollHistory.back().get() : nullptr));
    poll->RelinkRegions(nation.get(), parties.get());
    pollHistory.push_back(std::move(poll));
  }
  readDayState(r);
  checkPollFigures(list);
  const int next = r.Position();

  // A picture folder from a save or a peer: the folder the caller opened, or
  // one that stays below the game folder.
  const bool pathOpened = scenarioData && scenariopath == scenarioData->path;
  if (!networked || withGraphics) {
    if (!pathOpened && !IsSafeRelativePath(scenariopath))
      throw ESavedStateError(pathLine, "the scenario folder " + QuotedPiece(scenariopath) + " leaves the game folder");
    try {
      loadCandidateGraphics();
    } catch (const std::exception& e) {
      throw ESavedStateError(pathLine, std::string("the scenario's pictures cannot be read: ") + e.what());
    }
  }
  computeIssueDistances();
  restorePartyCoefficients();
  // Only now: a refused text must not change the money of the game in play.
  SetMoneyScale(money_coefficient);
  constructed = true;
  return next;
}

// --- the turn text ---

void TGameXml::saveTurnData(TStrings& list) const {
  TLineWriter w(list);
  w.Date(today);
  writeHeldPlayers(w);
  parties->SaveTurnData(list);
  nation->SaveTurnData(list);
  for (const auto& player : players) player->SaveTurnData(list);
  events->SaveTurnData(list);
  w.Int(daysPerTurn);
  WriteTextsBlock(w, crusaderNames);
  w.Int(todaysNewsIndex());
  carriedNews->Save(list);
  saveList(w, newsHistory);
  endorsers->SaveTurnData(list);
  economy->Save(list);
  WritePollTail(w, pollHistory, firstPublicPollChanged);
  writeTurnFigures(w);
  writeDayState(w);
}

int TGameXml::loadTurnData(const TStrings& list) {
  // The objects take their turn lines one after another, so a text refused
  // halfway would leave the game part old, part new: it is read into a copy
  // of this game first, and applied here only when the copy took it whole.
  {
    TLineBuffer whole;
    saveState(whole);
    TGameXml trial;
    trial.networked = true;
    trial.withGraphics = false;
    trial.loadState(whole, 0);
    trial.applyTurnData(list);
  }
  return applyTurnData(list);
}

int TGameXml::applyTurnData(const TStrings& list) {
  TLineReader r(list, 0);
  const TDateTime dayBefore = today;
  const bool primariesBefore = primaries_on;
  // A real on this line; the day starts at midnight. A turn plays the days
  // the date it began on gives it (1 .. 7): no other date follows.
  const int turnDays = turnDaysFrom(dayBefore);
  const TDateTime date = std::trunc(r.Real(kFirstDay, kLastDay));
  if (WholeDay(date) != WholeDay(dayBefore) + turnDays)
    TLineReader(list, 0).Fail("the date " + std::to_string(WholeDay(date)) + " is not the last date " +
                              std::to_string(WholeDay(dayBefore)) + " plus the turn's " + std::to_string(turnDays) +
                              " days");
  today = date;
  readHeldPlayers(r);
  r.MoveTo(parties->LoadTurnData(list, r.Position()));
  nation->LoadTurnData(r, parties.get(), TPoliticalUnit::TCheck::kGame);
  for (const auto& player : players) r.MoveTo(player->LoadTurnData(this, list, r.Position()));
  events->LoadTurnData(r, [this](std::string_view id) { return nationIssue(id); });

  daysPerTurn = r.Int(1, kMaxDaysPerTurn);
  ReadTextsBlock(r, crusaderNames);

  const int todaysIndex = r.Int(-kSavedNumber, kSavedNumber);
  auto carried = std::make_unique<TNewsBox>();
  r.MoveTo(carried->Load(list, r.Position()));
  auto history = loadNewsBoxes(r);
  carriedNews = std::move(carried);
  newsHistory = std::move(history);
  pickTodaysNews(todaysIndex);

  r.MoveTo(endorsers->LoadTurnData(list, r.Position(), parties.get()));
  economy->Load(r);
  TPollTail polls = ReadPollTail(r, pollHistory, MostPollsByToday(this), this, parties.get(), nation.get());
  TPollList dropped;
  ApplyPollTail(pollHistory, polls, dropped);
  readTurnFigures(r);
  checkSeatSums(r, *nation);
  readDayState(r);
  checkPollFigures(list);
  // The switch is not in the text: the host's day steps turned the
  // primaries off on one of the days this turn played.
  for (int day = WholeDay(dayBefore); day < WholeDay(today); ++day)
    if (primariesEndOn(day)) primaries_on = false;
  // Nor are the party coefficients: the host set both to 2.0 on the eve of
  // the general election, when this turn went through it with the primaries on.
  const int eve = WholeDay(generalElectionStart) - 1;
  if (primariesBefore && WholeDay(dayBefore) <= eve && WholeDay(today) > eve) {
    intra_party_coefficient = 2.0;
    inter_party_coefficient = 2.0;
  }

  // Not carried: only screens read the distances before the next turn
  // works them out afresh.
  computeIssueDistances();
  noteTurnTextShared();
  return r.Position();
}

// --- helpers ---

void TGameXml::writeHeldPlayers(TLineWriter& w) const {
  w.Int(static_cast<long long>(players.size()));
  for (const auto& player : players) w.Text(player->leader->id);
}

void TGameXml::readHeldPlayers(TLineReader& r) {
  // The writer only ever drops candidates: the ones named are ours, in our
  // order, and at least one is left in play.
  const int held = r.Count(getNumPlayers());
  if (held == 0) TLineReader(r.Lines(), r.Position() - 1).Fail("the turn leaves no candidate in play");
  std::vector<TPlayer*> leaving;
  std::size_t next = 0;
  for (int i = 0; i < held; ++i) {
    const std::string_view id = r.View();
    while (next < players.size() && players[next]->leader->id != id) leaving.push_back(players[next++].get());
    if (next == players.size())
      TLineReader(r.Lines(), r.Position() - 1).Fail("a candidate this game does not hold in that place");
    ++next;
  }
  while (next < players.size()) leaving.push_back(players[next++].get());
  if (!leaving.empty()) withdrawPlayers(leaving);
}

// The per-player counters, the three day flags and universal alienation:
// the last lines of both texts.
void TGameXml::writeDayState(TLineWriter& w) const {
  playerTable.save(w);
  w.Flag(firstDayOfTurn);
  w.Flag(playerWithdrew);
  w.Flag(newEndorsersAvailable);
  w.Real(universal_alienated);
}

void TGameXml::readDayState(TLineReader& r) {
  // Indexed by player number: 32 cells at the start, one per candidate
  // still in play once someone has withdrawn.
  const int tableLine = r.Position();
  playerTable = ReadIntArrayBlock(r, -1, "per-player counters");
  if (playerTable.getNumCells() > kMaxPlayers)
    TLineReader(r.Lines(), tableLine).Fail("per-player counters has more than 32 cells");
  firstDayOfTurn = r.Flag();
  playerWithdrew = r.Flag();
  newEndorsersAvailable = r.Flag();
  universal_alienated = r.Real(-kMaxAlienation, kMaxAlienation);
}

// A save's day lies in its game: from the start to the end of the last turn
// it can play, which ends within a week (turnDaysFrom) past election day.
void TGameXml::checkSavedDate(const TLineReader& at) const {
  constexpr int kLongestTurn = 7;
  const int start = WholeDay(startDate);
  const int day = WholeDay(today);
  const int last = std::max(start, WholeDay(electionDay)) + kLongestTurn;
  if (day < start || day > last)
    at.Fail("the date " + std::to_string(day) + " is outside the game's " + std::to_string(start) + " .. " +
            std::to_string(last));
}

// The primaries run from the game's start until the first step of the
// general election's first day, and a turn ends on that day at the latest
// while they run (turnDaysFrom): a saved day past it has them off, and one
// before it, in a game that has them, on.
void TGameXml::checkSavedPrimaries(const TLineReader& at) const {
  const int day = WholeDay(today);
  const int general = WholeDay(generalElectionStart);
  if (primaries_on && day > general)
    at.Fail("the primaries are on on day " + std::to_string(day) + ", past the general election's start " +
            std::to_string(general));
  if (!primaries_on && day < general)
    at.Fail("the primaries are off on day " + std::to_string(day) + ", before the general election's start " +
            std::to_string(general));
}

namespace {

const TXmlNode* unitElementOf(const TXmlNode* list, const std::string& id) {
  for (int i = 0; list && i < list->getChildCount(); ++i)
    if (idOf(list->getChild(i)) == id) return list->getChild(i);
  return nullptr;
}

// Whether the game was built with the primaries: only then does a region
// hold a contest of a party. No turn adds or drops a contest, so this holds
// after the primaries end too.
bool builtWithPrimaries(const TPoliticalUnit& nation) {
  std::vector<const TPoliticalUnit*> pending{&nation};
  while (!pending.empty()) {
    const TPoliticalUnit* unit = pending.back();
    pending.pop_back();
    for (const auto& contest : unit->electionEvents)
      if (contest->party) return true;
    for (const auto& child : unit->children) pending.push_back(child.get());
  }
  return false;
}

// The elements the scenario reader made a leaf's own contests from, in its
// order: the leaf's contests begin with one of each, and any further ones
// are placeholders for contests held elsewhere.
std::vector<const TXmlNode*> contestElementsOf(const TXmlNode* unit, bool primaries, const TParties& parties) {
  std::vector<const TXmlNode*> read;
  const TXmlNode* list = childAt(unit, "election_events");
  for (int i = 0; list && i < list->getChildCount(); ++i)
    if (contestIsRead(list->getChild(i), primaries,
                      [&](const std::string& id) { return parties.GetPartyByName(id) != nullptr; }))
      read.push_back(list->getChild(i));
  return read;
}

// Whether the contest is the one the element makes: its kind, and for a
// primary or caucus its party.
bool contestIsOf(const TElectionEvent& contest, const TXmlNode* element) {
  const int kind = parseElectionKind(childAt(element, "type")->getText());
  if (contest.electionType != kind) return false;
  if (kind == TElectionEvent::kGeneral) return contest.party == nullptr;
  return contest.party && contest.party->id == idOf(childAt(element, "party"));
}

// "a general election", "a primary of party 'BLU'", ...
std::string contestText(int kind, const std::string& partyId) {
  if (kind == TElectionEvent::kPrimary) return "a primary of party " + QuotedPiece(partyId);
  if (kind == TElectionEvent::kCaucus) return "a caucus of party " + QuotedPiece(partyId);
  return "a general election";
}

}  // namespace

// A leaf contest holds the seats and the cut-off the scenario gives it (a
// placeholder for a party with no contest there, none of either), and an
// aggregate's are worked out from its sub-regions with no cut-off: no turn
// changes either. Regions the scenario lacks are left to the other checks.
void TGameXml::checkScenarioSeats(const TStrings& list) const {
  const TXmlNode* units = scenarioData ? scenarioData->getPoliticalUnits() : nullptr;
  if (!units || units->getChildCount() == 0) return;
  const bool primaries = builtWithPrimaries(*nation);
  std::vector<std::pair<const TPoliticalUnit*, const TXmlNode*>> pending{{nation.get(), units->getChild(0)}};
  while (!pending.empty()) {
    const auto [unit, element] = pending.back();
    pending.pop_back();
    const TXmlNode* below = childAt(element, "political_units");
    for (const auto& child : unit->children)
      if (const TXmlNode* e = unitElementOf(below, child->id)) pending.emplace_back(child.get(), e);
    const std::vector<const TXmlNode*> own =
        unit->children.empty() ? contestElementsOf(element, primaries, *parties) : std::vector<const TXmlNode*>();
    for (std::size_t i = 0; i < unit->electionEvents.size(); ++i) {
      const TElectionEvent& contest = *unit->electionEvents[i];
      const TSeats& seats = *contest.seats;
      const TXmlNode* e = i < own.size() ? own[i] : nullptr;
      // Its kind stands on the line before its seats.
      if (e && !contestIsOf(contest, e))
        TLineReader(list, seats.loadedLine - 1)
            .Fail("the " + std::to_string(i + 1) + ". contest of region " + QuotedPiece(unit->id) + " is " +
                  contestText(contest.electionType, contest.party ? contest.party->id : "") +
                  " where the scenario gives " +
                  contestText(parseElectionKind(childAt(e, "type")->getText()), idOf(childAt(e, "party"))));
      int total = seats.totalSeats;
      double cutOff = 0;
      if (unit->children.empty()) {
        total = e ? intAt(e, "seat/number") : 0;
        if (const TXmlNode* cut = e ? childAt(e, "seat/cut_off") : nullptr) cutOff = realOf(cut);
      }
      if (seats.totalSeats == total && seats.cutOff == cutOff) continue;
      TLineReader(list, seats.loadedLine)
          .Fail("the contest of region " + QuotedPiece(unit->id) + ", party " +
                QuotedPiece(contest.party ? contest.party->id : "NULL") + " holds " +
                std::to_string(seats.totalSeats) + " seats with the cut-off " + RealToText(seats.cutOff) +
                " where the scenario gives " + std::to_string(total) + " and " + RealToText(cutOff));
    }
  }
}

// The public polls, the parties' and the candidates' own: the texts carry
// each whole or name one the reader holds.
void TGameXml::checkPollFigures(const TStrings& list) const {
  for (const auto& poll : pollHistory) poll->CheckReadFigures(list, nation.get());
  for (const auto& party : parties->parties)
    for (int i = 0; i < party->GetPollCount(); ++i) party->GetPoll(i)->CheckReadFigures(list, nation.get());
  for (const auto& player : players)
    for (const TPollData* poll : {player->generalPoll.get(), player->primaryPoll.get()})
      if (poll) poll->CheckReadFigures(list, nation.get());
}

int TGameXml::todaysNewsIndex() const {
  for (int i = 0; i < getNumNewsBoxes(); ++i)
    if (newsHistory[i].get() == todaysNews) return i;
  return -1;
}

void TGameXml::pickTodaysNews(int index) {
  // The writer never leaves the history empty; the game needs a box anyway.
  if (newsHistory.empty()) newsHistory.push_back(std::make_unique<TNewsBox>());
  todaysNews = index >= 0 && index < getNumNewsBoxes() ? newsHistory[index].get() : newsHistory.back().get();
}

void TGameXml::restorePartyCoefficients() {
  intra_party_coefficient = 2.0;
  inter_party_coefficient = 2.0;
  // The general election sets both to 2.0 the day before it starts.
  if (!primaries_on || WholeDay(today) >= WholeDay(generalElectionStart)) return;
  const TXmlNode* settings = scenarioData ? scenarioData->getScenario() : nullptr;
  if (!childAt(settings, "intra_party_coefficient") || !childAt(settings, "inter_party_coefficient")) return;
  intra_party_coefficient = realAt(settings, "intra_party_coefficient");
  inter_party_coefficient = realAt(settings, "inter_party_coefficient");
}
