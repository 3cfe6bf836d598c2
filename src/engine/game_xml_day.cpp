// The turn driver: the game's first turn, the hot seat, and a turn's
// preparations, its simulated days and its close. The day is one list of
// named steps in a fixed order; each step decides for itself whether it
// applies today.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "data/campaign/crusaders_box.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/region_info.h"
#include "data/world/issue.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "shared/chance.h"
#include "shared/saved_state.h"

namespace {

// Shorthand for a step that is one member without arguments.
template <void (TGameXml::*step)()>
void call(TGameXml& game) {
  (game.*step)();
}

}  // namespace

// Built once, on the first call, as a function-local static, and returned by reference, so every
// day walks the same list. runDay runs the entries strictly in this order. A step's place decides
// which values it reads: takeWeeklyPoll, for example, sees the momentum left by doMomentumEffects
// and the last national profile update before it. The call template only fits members without
// arguments, so runPacAds is wrapped in a lambda that passes true.
const std::vector<TGameXml::TDayStep>& TGameXml::daySteps() {
  // The weighted momentum read by later steps is only fresh after the
  // repeated profile and leader steps; keep the repeats where they are.
  static const std::vector<TDayStep> steps = {
      {"checkEndOfPrimaries", call<&TGameXml::checkEndOfPrimaries>},
      {"markFirstDayOfTurn", call<&TGameXml::markFirstDayOfTurn>},
      {"removeWithdrawnPlayers", call<&TGameXml::removeWithdrawnPlayers>},
      {"addDaySummaryHeader", call<&TGameXml::addDaySummaryHeader>},
      {"resolveOffers", call<&TGameXml::resolveOffers>},
      {"aiDailyDecisions", call<&TGameXml::aiDailyDecisions>},
      {"updateHumanStrategies", call<&TGameXml::updateHumanStrategies>},
      {"decayIssueProfiles", call<&TGameXml::decayIssueProfiles>},
      {"computeLeaderAppeal", call<&TGameXml::computeLeaderAppeal>},
      {"doDailyFundraising", call<&TGameXml::doDailyFundraising>},
      {"spinNewsStories", call<&TGameXml::spinNewsStories>},
      {"emptyStepAfterSpin", call<&TGameXml::emptyStepAfterSpin>},
      {"applyPlatformChanges", call<&TGameXml::applyPlatformChanges>},
      {"checkOutOfMoney", call<&TGameXml::checkOutOfMoney>},
      {"runFootSoldiers", call<&TGameXml::runFootSoldiers>},
      {"applyHomeRegionBonus", call<&TGameXml::applyHomeRegionBonus>},
      {"doCampaignActivities", call<&TGameXml::doCampaignActivities>},
      {"runAdCampaigns", call<&TGameXml::runAdCampaigns>},
      {"runScandals", call<&TGameXml::runScandals>},
      {"runSpies", call<&TGameXml::runSpies>},
      {"themeAttacksSourRelations", call<&TGameXml::themeAttacksSourRelations>},
      {"doDailyProduction", call<&TGameXml::doDailyProduction>},
      {"updateSkills", call<&TGameXml::updateSkills>},
      {"checkNegativeTheme", call<&TGameXml::checkNegativeTheme>},
      {"driftRelations", call<&TGameXml::driftRelations>},
      {"changeCrusadersRandomly", call<&TGameXml::changeCrusadersRandomly>},
      {"applyEventEffects", call<&TGameXml::applyEventEffects>},
      {"copyPointsToLastTurn", call<&TGameXml::copyPointsToLastTurn>},
      {"updateNationalIssueProfile", call<&TGameXml::updateNationalIssueProfile>},
      {"popConcert", call<&TGameXml::popConcert>},
      {"runInterviews", call<&TGameXml::runInterviews>},
      {"runPacAds", [](TGameXml& game) { game.runPacAds(true); }},
      {"runDebates", call<&TGameXml::runDebates>},
      {"updateNationalIssueProfile", call<&TGameXml::updateNationalIssueProfile>},
      {"updateRegionIssueLeaders", call<&TGameXml::updateRegionIssueLeaders>},
      {"updateEconomy", call<&TGameXml::updateEconomy>},
      {"checkScenarioEvents", call<&TGameXml::checkScenarioEvents>},
      {"updateCoalitions", call<&TGameXml::updateCoalitions>},
      {"updateNationalIssueProfile", call<&TGameXml::updateNationalIssueProfile>},
      {"updateRegionIssueLeaders", call<&TGameXml::updateRegionIssueLeaders>},
      {"checkBigMo", call<&TGameXml::checkBigMo>},
      {"applyNewsStories", call<&TGameXml::applyNewsStories>},
      {"updateNationalIssueProfile", call<&TGameXml::updateNationalIssueProfile>},
      {"updateRegionIssueLeaders", call<&TGameXml::updateRegionIssueLeaders>},
      {"doMomentumEffects", call<&TGameXml::doMomentumEffects>},
      {"updateNationalIssueProfile", call<&TGameXml::updateNationalIssueProfile>},
      {"takeWeeklyPoll", call<&TGameXml::takeWeeklyPoll>},
      {"processPrivatePolls", call<&TGameXml::processPrivatePolls>},
      {"announceDebates", call<&TGameXml::announceDebates>},
      {"setHqMomentumValues", call<&TGameXml::setHqMomentumValues>},
      {"loseFootSoldiersToMomentum", call<&TGameXml::loseFootSoldiersToMomentum>},
      {"announceElectionStart", call<&TGameXml::announceElectionStart>},
      {"reportHqProduction", call<&TGameXml::reportHqProduction>},
      {"announceConventions", call<&TGameXml::announceConventions>},
      {"updateContestCalendar", call<&TGameXml::updateContestCalendar>},
      {"addNewEndorsers", call<&TGameXml::addNewEndorsers>},
      {"updateNewsBox", call<&TGameXml::updateNewsBox>},
      {"applyNewsToLeaders", call<&TGameXml::applyNewsToLeaders>},
      {"aiMakeOffers", call<&TGameXml::aiMakeOffers>},
      {"checkGeneralElectionStart", call<&TGameXml::checkGeneralElectionStart>},
      {"updateHqUpkeep", call<&TGameXml::updateHqUpkeep>},
      {"emptyStepBeforeNewDay", call<&TGameXml::emptyStepBeforeNewDay>},
      {"advanceDate", call<&TGameXml::advanceDate>},
      {"archiveNewsBox", call<&TGameXml::archiveNewsBox>},
  };
  return steps;
}

// --- the first turn and the hot seat ---

void TGameXml::beginGame() {
  // The turn length is set before any other setup, as processTurn and beginGeneralElection also
  // do.
  setDaysPerTurn();
  // Vice leader bonuses go to every player who already has one. Without primaries, the leader
  // bonuses are given now and the running mate counts as chosen, even for a player who has none.
  for (const auto& player : players) {
    if (player->viceLeader) applyViceLeaderBonuses(player.get());
    if (!primaries_on) {
      applyLeaderBonuses(player.get());
      player->viceLeaderChosen = true;
    }
  }
  // Taken before the first poll, so each running candidate's turn stamina starts equal to his
  // stamina.
  copyPointsToLastTurn();
  // The poll just taken is read back below as the last entry of pollHistory.
  takePoll(nullptr);
  TPollData* first = pollHistory.back().get();
  if (primaries_on)
    for (const auto& party : parties->parties) party->TakePrimaryPoll(first, nation.get(), fogofwar_on ? 5 : 0);
  // This call also rebuilds each party's primary calendar while primaries are on, and the loop
  // below reads that calendar through GetPrimaryCount and GetPrimaryDay.
  computeStrategyRegionValues();
  if (primaries_on) {
    // Carried across the parties, not reset for each; nothing reads the
    // value, so the slip costs nothing.
    int a = 2;
    for (const auto& party : parties->parties) {
      a = std::min(a, party->GetPrimaryCount());
      // A worked case: with primary counts 5 then 1, the first party gets a = 2 and ends its early
      // primaries the day after primary 1. The second gets a = 1 and ends them the day after
      // primary 0. A party with no primaries gets day 1.
      party->earlyPrimariesEnd = (a > 0 ? party->GetPrimaryDay(a - 1) : 0) + 1;
    }
  }
  for (int i = 0; i < getNumPlayers(); ++i) {
    TPlayer& player = *players[i];
    // Every player starts from the same first general poll. The primary poll is copied only when
    // his party already has a poll.
    player.generalPoll->CopyFrom(*first);
    if (primaries_on && player.leader->party && player.leader->party->GetLatestPoll())
      player.primaryPoll->CopyFrom(*player.leader->party->GetLatestPoll());
    // The general strategy is updated for every player, the primary one (false) only while
    // primaries are on.
    updateElectoralStrategy(i, true);
    if (primaries_on) updateElectoralStrategy(i, false);
  }
  computeHqCapacity();
  // With -1 here, the first pre-increment in endPlayerTurn lands on player 0.
  hotSeatIndex = -1;
}

// Comparing whole days ignores the time of day, so election day itself is still played and the
// game ends only once the date has passed it.
bool TGameXml::isGameOver() const { return WholeDay(today) > WholeDay(electionDay); }

bool TGameXml::hasLocalHumanInRotation() const {
  // A player counts when he is human-controlled (control 0) and plays at this machine
  // (networkHuman 0).
  return std::any_of(players.begin(), players.end(),
                     [](const auto& p) { return p->control == 0 && p->networkHuman == 0; });
}

// Hands the seat to the next local human in player order and returns true with currentPlayer set.
// When the round runs out, it plays a whole turn and starts a new round from player 0. It returns
// false when the game is over or no local human is left.
bool TGameXml::endPlayerTurn(int* selectedRegion) {
  for (;;) {
    // Pending takeovers are applied first. Control 0 is not skipped below, so a player handed to
    // the human this turn joins the rotation at once.
    for (const auto& player : players)
      if (player->takeOverPending) {
        player->control = 0;
        player->leader->control = 0;
        player->takeOverPending = false;
      }
    // Network humans and computer players (control 1) are passed over.
    do {
      ++hotSeatIndex;
    } while (hotSeatIndex < getNumPlayers() &&
             (players[hotSeatIndex]->networkHuman != 0 || players[hotSeatIndex]->control == 1));
    if (hotSeatIndex < getNumPlayers()) {
      currentPlayer = players[hotSeatIndex].get();
      // The region is set to getNumRegions(), one past the last region index.
      if (selectedRegion) *selectedRegion = getNumRegions();
      return true;
    }
    hotSeatIndex = -1;
    // Checked before processTurn, so no turn is simulated once the election day is past.
    if (isGameOver()) return false;
    processTurn();
    // Without anyone at this machine the rotation would never stop.
    if (!hasLocalHumanInRotation()) return false;
  }
}

// --- the turn ---

void TGameXml::processTurn() {
  // Recomputed each turn because beginGeneralElection changes the turn length.
  setDaysPerTurn();
  compareStartDates();
  playerWithdrew = false;
  pollTakenThisTurn = false;
  // The turn text carries the poll lists on from the first poll this turn
  // adds or rewrites.
  firstPublicPollChanged = static_cast<int>(pollHistory.size());
  for (const auto& party : parties->parties) party->StartPollTurn();
  // This must run before carryOverNewsStories, which writes into the box it points todaysNews at.
  pruneNewsHistory();
  carryOverNewsStories();
  computeIssueDistances();
  clearTurnSummaries();
  resetDailyFundsChange();
  // markFirstDayOfTurn sets this again on day 0 of the loop.
  firstDayOfTurn = false;
  playerWithdrew = false;
  // Strategy values and, while primaries are on, primary calendars are rebuilt at the start of
  // every turn.
  computeStrategyRegionValues();
  dayOfTurn = 0;

  // daysPerTurn is read again before each day. If beginGeneralElection shortens it mid-turn, the
  // turn ends as soon as dayOfTurn reaches the new length. afterDay, when set, receives the count
  // of days done, from 1 upward.
  while (dayOfTurn < daysPerTurn) {
    runDay();
    ++dayOfTurn;
    if (afterDay) afterDay(dayOfTurn);
  }

  // The copy made by the last archive step is dropped: between turns today's
  // box is the last day's box of the history.
  dayNews.reset();
  // This relies on at least one day having archived a box into newsHistory during this turn.
  todaysNews = newsHistory.back().get();
  // Held within what a save keeps, as every counter play carries on.
  if (turnNumber < kSavedNumber) ++turnNumber;
  // Conventions and the pact countdown run once per turn, after the last day.
  runPartyConventions();
  updateRelationsDaily();
}

void TGameXml::runDay() {
  for (const TDayStep& step : daySteps()) step.run(*this);
}

// Only the last archived box survives into the new turn, as its working box. The history is then
// emptied, so afterwards it holds only this turn's days. With an empty history (the first turn) a
// new empty box is made.
void TGameXml::pruneNewsHistory() {
  if (newsHistory.empty()) {
    dayNews = std::make_unique<TNewsBox>();
  } else {
    dayNews = std::move(newsHistory.back());
    newsHistory.clear();
  }
  todaysNews = dayNews.get();
}

void TGameXml::carryOverNewsStories() {
  // Each carried story is copied into today's box. The carried list is then cleared, so no story
  // is carried twice.
  for (int i = 0; i < carriedNews->GetCount(); ++i) {
    auto copy = std::make_unique<TNewsStory>();
    copy->CopyFrom(*carriedNews->GetStory(i));
    todaysNews->AddExistingStory(std::move(copy));
  }
  carriedNews->Clear();
}

void TGameXml::resetDailyFundsChange() {
  for (const auto& player : players) player->leader->fundsChangeToday = 0;
}

// For each party, its place on every region's ballot is computed once and reused for those of its
// candidates whose own leader belongs to it. Candidates without a player are skipped. The player's
// own leader, not the party member being visited, decides the value. A player without a leader
// gets 0 everywhere. The same value goes into both strategies.
void TGameXml::computeStrategyRegionValues() {
  std::vector<const TPartyOnBallot*> onBallot;
  for (const auto& party : parties->parties) {
    if (primaries_on) party->BuildPrimaryCalendar(nation.get());
    // The party's place on each region's ballot, the same for each of its
    // candidates.
    onBallot.clear();
    for (TPoliticalUnit* region : regions) onBallot.push_back(partyOnGeneralBallot(region, party.get()));
    for (TLeader* leader : party->leaders) {
      TPlayer* player = leader->player;
      if (!player) continue;
      for (std::size_t r = 0; r < regions.size(); ++r) {
        TPoliticalUnit* region = regions[r];
        const TLeader* own = player->leader.get();
        const int value =
            !own ? 0
                 : regionStrategyValue(region, player,
                                       own->party == party.get() ? onBallot[r] : partyOnGeneralBallot(region, own->party));
        player->generalStrategy->SetPriority(region, value);
        if (primaries_on) player->primaryStrategy->SetPriority(region, value);
      }
    }
  }
}

// --- the day's own steps ---

void TGameXml::checkEndOfPrimaries() {
  // This is the day's first step, so on the general election's first day every later step already
  // sees primaries off. The general election itself was begun by checkGeneralElectionStart the day
  // before.
  if (primariesEndOn(today)) primaries_on = false;
}

bool TGameXml::primariesEndOn(TDateTime day) const {
  // This is true only while primaries are still on, and only on the general election's start date.
  return primaries_on && WholeDay(day) == WholeDay(generalElectionStart);
}

// Only day 0 of a turn is the first day. The steps gated by isFirstDayOfTurn, such as withdrawals
// and offer settling, depend on this running before them.
void TGameXml::markFirstDayOfTurn() { firstDayOfTurn = dayOfTurn == 0; }

void TGameXml::removeWithdrawnPlayers() {
  // By the date: in a turn cut short before the general election they leave
  // on the day the date takes for a turn's first, inside the turn. A network
  // client drops whom the host's turn text no longer names.
  if (!isFirstDayOfTurn()) return;
  // In player order, together.
  std::vector<TPlayer*> leaving;
  for (const auto& player : players)
    if (player->outOfRace) leaving.push_back(player.get());
  if (!leaving.empty()) withdrawPlayers(leaving);
}

void TGameXml::addDaySummaryHeader() {
  // -1 is passed as the player number. The empty message that follows is a blank spacer line.
  addPlayerMessage(-1, "Summary for : " + FormatDateTime("ddd mmmm dd, yyyy", today), false);
  addPlayerMessage(-1, "", false);
}

void TGameXml::updateHumanStrategies() {
  // Only human-controlled candidates who are still running have their strategy kind updated.
  for (const auto& player : players)
    if (player->control == 0 && !player->outOfRace) updateStrategyKind(player.get());
}

void TGameXml::decayIssueProfiles() {
  // Every region's momentum decays each day before the national issues are touched.
  for (TPoliticalUnit* region : regions) region->issues->DecayMomentum();
  for (int slot = 0; slot < TPoliticalUnitIssues::kSlots; ++slot) {
    TIssue* issue = nation->issues->GetIssue(slot);
    // A 90 percent roll that fails: the draw the game's order of draws holds.
    if (chance(90) || !issue) continue;
    // Play keeps the progress near 0 .. 100; one a save left at its edge is
    // held there rather than counted past what a save reads.
    issue->decayDelay = std::max(issue->decayDelay - 1.0, -static_cast<double>(kSavedNumber));
    // Once the delay drops below zero, each further hit removes 1 importance while importance is
    // above 1. At or below 1 the delay is reset to 0 instead. For example, delay 0.5 becomes -0.5
    // on a hit and importance 3 falls to 2.
    if (issue->decayDelay < 0.0) {
      if (issue->importance > 1.0)
        issue->importance -= 1.0;
      else
        issue->decayDelay = 0.0;
    }
  }
}

void TGameXml::doCampaignActivities() {
  doLeaderActivities();
  doViceLeaderActivities();
  // Crusaders are moved before their activities run.
  moveCrusaders();
  doCrusaderActivities();
}

void TGameXml::doDailyProduction() {
  growThemeBonuses();
  advanceResearch();
  refreshPolicySpeeches();
  createFootSoldiers();
  createCrusaders();
  produceAds();
  processEndorsements();
  reportSpies();
}

void TGameXml::updateSkills() {
  updateIssueFamiliarity();
  updateDebatingSkill();
  updateViceLeaderDebatingSkill();
}

// Runs each day at its place in the list, and once from beginGame. Candidates out of the race keep
// their last snapshot.
void TGameXml::copyPointsToLastTurn() {
  for (const auto& player : players) {
    if (player->outOfRace) continue;
    player->leader->turnStamina = player->leader->stamina;
    if (player->viceLeader) player->viceLeader->turnStamina = player->viceLeader->stamina;
  }
}

// The national momentum is rebuilt for the current number of players. The day does this five
// times, after each group of steps that changes momentum.
void TGameXml::updateNationalIssueProfile() { nation->issues->RecalculateMomentum(getNumPlayers()); }

void TGameXml::runDebates() {
  // Leader debates come first, then vice leader debates, then primary debates.
  runLeaderDebates();
  runViceLeaderDebates();
  runPrimaryDebates();
}

// A region's owner is the only running player with the highest momentum sum, provided that sum is
// at least 10. A tie clears the owner but keeps best, so a later higher sum still wins. Sums 12,
// 15, 15 give no owner, while 15, 15, 20 give player 2.
void TGameXml::updateRegionIssueLeaders() {
  const int n = getNumPlayers();
  // Who is in the race, asked once for all the regions.
  std::vector<char> running(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) running[i] = !players[i]->outOfRace;
  std::vector<double> sums;
  for (TPoliticalUnit* region : regions) {
    int owner = -1;
    double best = 0;
    // The sums are read by player index, so this must fill at least n entries.
    region->issues->GetMomentumSums(n, sums);
    for (int i = 0; i < n; ++i) {
      if (!running[i]) continue;
      const double sum = sums[i];
      if (sum < 10) continue;
      // A tie with the best so far leaves the region without an owner.
      if (sum == best) {
        owner = -1;
      } else if (sum > best) {
        owner = i;
        best = sum;
      }
    }
    region->issues->issueLeader = owner;
  }
}

// One day's worth of momentum effects is applied.
void TGameXml::doMomentumEffects() { nation->DoMomentumEffects(1); }

void TGameXml::setHqMomentumValues() {
  for (int i = 0; i < getNumPlayers(); ++i)
    if (!players[i]->outOfRace) players[i]->hq->SetMorale(static_cast<int>(std::trunc(0.2 * getNationalMomentum(i))));
}

// Each running player loses at most one foot soldier a day. The boxes are indexed by region, so
// box r belongs to regions[r]. Only regions with negative weighted momentum can lose one.
void TGameXml::loseFootSoldiersToMomentum() {
  std::vector<FootSoldiersBox*> boxes;
  for (int i = 0; i < getNumPlayers(); ++i) {
    TPlayer& player = *players[i];
    if (player.outOfRace) continue;
    player.CollectFootSoldierBoxes(getNumRegions(), boxes);
    bool lost = false;
    for (int r = 0; r < static_cast<int>(boxes.size()) && !lost; ++r) {
      FootSoldiersBox* box = boxes[r];
      // Where nobody can leave nothing is drawn, whatever the momentum.
      if (!box || box->GetCount() == 0) continue;
      const double x = regions[r]->issues->GetWeightedMomentum(i);
      if (x >= 0) continue;
      // a is the whole part of the momentum's size: -30.7 gives 30, and anything above -1 gives 0.
      const int a = std::abs(static_cast<int>(std::trunc(x)));
      for (int n = box->GetCount(); n > 0 && !lost; --n) {
        // Each soldier in the box gets a roll of a percent and then 5 percent; the second roll is
        // drawn only when the first succeeds. At a = 30 that is 1.5 percent per soldier. The loop
        // stops at the first loss.
        if (!chance(a) || !chance(5)) continue;
        player.turnSummary.Add("Lost a footsoldier in " + regions[r]->description->name +
                               " due to negative national momentum.");
        box->RemoveLastFootSoldier();
        lost = true;
      }
    }
    // The blank summary line is added only when a soldier was lost.
    if (lost) player.turnSummary.Add("");
  }
}

void TGameXml::announceElectionStart() {
  if (WholeDay(today) == WholeDay(startDate)) todaysNews->AddStory(-1, -1, 1, 0, "Election Begins!", 0);
}

void TGameXml::checkGeneralElectionStart() {
  // Runs only while primaries are on, on the day before the general election's start date, one day
  // before checkEndOfPrimaries switches primaries off.
  if (!primaries_on || WholeDay(today) != WholeDay(generalElectionStart) - 1) return;
  beginGeneralElection();
  takePoll(nullptr);
  // The new poll becomes every player's general poll.
  for (const auto& player : players) player->generalPoll->CopyFrom(*pollHistory.back());
}

void TGameXml::beginGeneralElection() {
  // The same text goes to the player messages and to each player's own messages.
  const std::string entered = "We have now entered the General Election. Turns take 1 day.";
  addPlayerMessage(-1, entered, false);
  todaysNews->AddStory(-1, -1, 3, 0, "General Election Begins!", 0);
  for (const auto& player : players) {
    player->AddMessage(entered);
    player->leader->SetAllRegionVisits(0);
    if (player->viceLeader) player->viceLeader->SetAllRegionVisits(0);
    CrusadersBox& crusaders = *player->hq->crusaders;
    // The visit counts of the leader, any vice leader and every crusader are all reset to zero.
    for (int c = 0; c < crusaders.GetCount(); ++c) crusaders.SetAllRegionVisits(c, 0);
    player->AddMessage(
        "The number of times you have visited any given region has been reset to zero. You can campaign in any "
        "region without penalty until you reach the limit again.");
  }
  // processTurn rereads this during its day loop, so a shorter length takes effect within the
  // current turn.
  setDaysPerTurn();
  // Both coefficients scale the moved support in redistributeSupport when it is asked to use them.
  intra_party_coefficient = 2.0;
  inter_party_coefficient = 2.0;
}

void TGameXml::updateHqUpkeep() {
  computeHqCapacity();
  countHqUsage();
  chargeHqOverload();
}

// Runs after the day's other steps and before the box is archived.
void TGameXml::advanceDate() { today += 1; }

void TGameXml::archiveNewsBox() {
  // The day's box goes into the history. The next day starts from a copy of it, so its stories
  // stay visible tomorrow. processTurn drops the copy made on the turn's last day.
  newsHistory.push_back(std::move(dayNews));
  dayNews = std::make_unique<TNewsBox>();
  dayNews->CopyFrom(*newsHistory.back());
  todaysNews = dayNews.get();
}

// --- after the days ---

void TGameXml::runPartyConventions() {
  // Conventions are scheduled only while primaries are on.
  if (!primaries_on) return;
  for (const auto& party : parties->parties) scheduleConventions(party.get());
}

void TGameXml::updateRelationsDaily() {
  for (const auto& player : players)
    if (!player->outOfRace) player->leader->relations->CountDownPacts();
}
