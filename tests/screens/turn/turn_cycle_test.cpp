// The turn cycle on the mini game against a fake main screen: the order of
// an end of turn at a hot seat, the primaries' outcome, the funding offer,
// the lead changes of the turn's news, the offers at the start of a turn and
// the re-entry guard. Every box is answered and recorded by BoxRecorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "box_recorder.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/interviewer.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/world/offer.h"
#include "data/world/relations.h"
#include "fake_turn_host.h"
#include "mini_game.h"
#include "platform/rtl/datetime.h"
#include "screens/kit/form_kit.h"
#include "screens/turn/turn_cycle.h"

namespace {

using Lines = std::vector<std::string>;

// Fixture that records pauses instead of waiting. formKit.sleep is replaced by a recorder in SetUp
// and put back in TearDown, so a pause shows only as its milliseconds in sleeps.
class TurnCycle : public MiniGame {
 protected:
  void SetUp() override {
    savedSleep = formKit.sleep;
    formKit.sleep = [this](int ms) { sleeps.push_back(ms); };
  }
  void TearDown() override { formKit.sleep = savedSleep; }

  // The mini game on its first turn: BLU1 (Dunmere) human, the others
  // computers unless made human here.
  TGameXml& Start(bool primaries, std::vector<int> humans = {0}) {
    // Each call builds a fresh mini game through MiniGame, so a test may call Start more than
    // once.
    TGameXml& g = Build(primaries);
    for (int i = 0; i < g.getNumPlayers(); ++i) {
      const bool human = std::find(humans.begin(), humans.end(), i) != humans.end();
      // Control 0 is human and 1 is computer, set on both the player and its leader.
      g.getPlayer(i)->control = human ? 0 : 1;
      g.getPlayer(i)->leader->control = human ? 0 : 1;
    }
    TScopedRandom seeded(std::make_unique<TSeededRandom>(7));
    // The first turn is begun and ended once under seed 7, with the host's selected region passed
    // for the game to update, so the tests start from the same state.
    g.beginGame();
    g.endPlayerTurn(&host.state.selectedRegion);
    host.running = &g;
    host.state.pollMode = primaries ? 1 : 0;
    return g;
  }
  TLeader& Leader(int i) { return *game->getPlayer(i)->leader; }
  // The entries of the timeline that are one of these (or start like one).
  Lines Only(const Lines& wanted) {
    Lines out;
    // The timeline's order is kept; rfind at 0 is a prefix test, and the break keeps an entry only
    // once even when two prefixes match it.
    for (const std::string& e : host.timeline())
      for (const std::string& w : wanted)
        if (e.rfind(w, 0) == 0) {
          out.push_back(e);
          break;
        }
    return out;
  }

  // boxes must be declared before host: members are built in declaration order, and host is built
  // with boxes.
  BoxRecorder boxes;
  FakeTurnHost host{boxes};
  std::vector<int> sleeps;
  std::function<void(int)> savedSleep;
};

// --- the end of a turn ---

TEST_F(TurnCycle, TwoHumansAndComputersCallTheSecondToTheMachineThenProcessAndCallTheFirstBack) {
  TGameXml& g = Start(true, {0, 2});
  host.options.autosave = true;
  ASSERT_EQ(g.currentPlayer, g.getPlayer(0));
  const TDateTime start = g.today;

  TScopedRandom seeded(std::make_unique<TSeededRandom>(11));
  // Players 0 and 2 are human here, so the first end of turn only hands over to player 2.
  ASSERT_TRUE(host.guard.endTurn(host));
  // The second human is called to the machine behind the curtain, with no
  // processing; the day stays.
  EXPECT_EQ(g.currentPlayer, g.getPlayer(2));
  EXPECT_EQ(g.today, start);
  // The filter includes "status", yet here only "close status" shows up: no status text is opened
  // at a handover that has no processing.
  EXPECT_EQ(Only({"stopTimer", "closeActivity", "curtain", "status", "close status", "box", "summary", "startTimer"}),
            (Lines{"stopTimer", "closeActivity", "curtain on", "close status",
                   "box Click 'OK' for " + Leader(2).lastName + "'s turn [OK]", "curtain off", "summary", "startTimer"}));
  // The selected party follows the human who was called.
  EXPECT_EQ(host.state.selectedParty, Leader(2).party);
  EXPECT_TRUE(std::filesystem::exists("savegames/autosave.sav")) << "the folder is made when missing";

  host.log.clear();
  ASSERT_TRUE(host.guard.endTurn(host));
  // The last human: curtain and "Processing turn ...", the turn runs, then
  // the first human is called back before the curtain lifts.
  EXPECT_EQ(g.currentPlayer, g.getPlayer(0));
  EXPECT_GT(g.today, start);
  // Only the last human's end of turn runs processing, with the status text shown under the
  // curtain.
  const Lines flow = Only({"curtain", "status", "close status", "box Click", "summary", "startTimer"});
  EXPECT_EQ(flow, (Lines{"curtain on", "status Processing turn ...", "close status", "box Click 'OK' for Dunmere's turn [OK]",
                         "curtain off", "summary", "startTimer"}));
  // The selected region is set to getNumRegions, one past the last region.
  EXPECT_EQ(host.state.selectedRegion, g.getNumRegions());
}

TEST_F(TurnCycle, ASingleHumanSeesOnlyProcessingAndNoAutosaveInANetworkGame) {
  Start(false);
  host.options.autosave = true;
  // In a network game the host's networkTurn runs in place of the processing, with no curtain or
  // box filtered in, and the autosave is skipped.
  host.network = true;
  TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
  host.guard.endTurn(host);
  // The network turn stands in for the engine's.
  EXPECT_EQ(Only({"curtain on", "status", "networkTurn", "box Click"}), (Lines{"status Processing turn ...", "networkTurn"}));
  EXPECT_FALSE(std::filesystem::exists("savegames/autosave.sav"));
}

TEST_F(TurnCycle, NoHumanLeftOrQuittingReturnsToTheStartFlowAndStops) {
  TGameXml& g = Start(false);
  // With the only human out of the race, the end of turn goes straight to these four steps and
  // shows nothing.
  g.getPlayer(0)->outOfRace = true;
  host.guard.endTurn(host);
  EXPECT_EQ(host.timeline(), (Lines{"stopTimer", "closeActivity", "freeGame", "startFlow"}));

  Start(false);
  host.log.clear();
  host.network = true;
  // Quitting during a network game ends with the network freed before the game is.
  host.quit = true;
  host.guard.endTurn(host);
  const Lines log = host.timeline();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(Lines(log.end() - 4, log.end()), (Lines{"curtain off", "freeNetwork", "freeGame", "startFlow"}));
}

TEST_F(TurnCycle, ElectionNightComesOnTheFirstTurnPastElectionDayAndEndsTheGame) {
  TGameXml& g = Start(false);
  // Election day is set to today; the turn's end moves the day past it, and so election night
  // opens.
  g.electionDay = g.today;
  TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
  host.guard.endTurn(host);
  const Lines log = host.timeline();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(Lines(log.end() - 3, log.end()), (Lines{"electionNight", "freeGame", "startFlow"}));
}

TEST_F(TurnCycle, ElectionNightWaitsForTheDayAfterElectionDay) {
  TGameXml& g = Start(false);
  const TDateTime day = g.today;
  // Days after election day, and whether the turn's end opens the night.
  for (const auto& [after, night] : {std::pair{-1, false}, std::pair{0, false}, std::pair{1, true}}) {
    // after counts the days since election day. Only at 1, when election day was yesterday, does
    // checkElectionDay open the night and return true.
    g.electionDay = day - after;
    EXPECT_EQ(checkElectionDay(host), night) << after;
    if (night) {
      EXPECT_EQ(host.timeline().back(), "startFlow");
    }
  }
}

// --- the outcome of the primaries ---

class Primaries : public TurnCycle {
 protected:
  // BLU's convention held and won by BLU2 (Kettering).
  void LoseTo(bool nomineeHuman) {
    // Player 1 (BLU2) is made human only when the nominee is to be human.
    Start(true, nomineeHuman ? std::vector<int>{0, 1} : std::vector<int>{0});
    Leader(0).party->conventionHeld = true;
    // The convention takes the loser out of the race.
    game->getPlayer(0)->outOfRace = true;
    Leader(1).nominee = true;
    Leader(1).computerNominee = !nomineeHuman;
  }
};

TEST_F(Primaries, LostToAComputerOffersToContinueAsTheNominee) {
  LoseTo(false);
  // 6 answers Yes and 7 answers No to the recorded boxes, as in the interview test below.
  boxes.answers = {6};
  TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
  // Returns false because the human at this seat lost.
  EXPECT_FALSE(checkPrimariesOutcome(host));
  ASSERT_FALSE(boxes.game.empty());
  EXPECT_EQ(boxes.game.front(),
            "You have lost the primaries election and will be deleted from the game. Would you like to continue "
            "playing as Bram Kettering? [Yes/No]");
  EXPECT_TRUE(game->getPlayer(0)->outOfRace);
  // The turn was ended again: the nominee's player is now the human's.
  EXPECT_EQ(game->getPlayer(1)->control, 0);
  EXPECT_EQ(game->currentPlayer, game->getPlayer(1));
}

TEST_F(Primaries, DecliningOrLosingToAHumanOnlySaysFarewell) {
  LoseTo(false);
  // No to continuing gives the farewell as a second box, and the game ends at this machine.
  boxes.answers = {7};
  EXPECT_FALSE(checkPrimariesOutcome(host));
  ASSERT_EQ(boxes.game.size(), 2u);
  EXPECT_EQ(boxes.game[1], "Thanks for playing! [OK]");
  // Nobody is left at this machine.
  const Lines log = host.timeline();
  EXPECT_EQ(Lines(log.end() - 2, log.end()), (Lines{"freeGame", "startFlow"}));

  boxes.game.clear();
  // The nominee is human, so the loser is offered nothing to take over: there is a single box, and
  // the turn passes to player 1.
  LoseTo(true);
  TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
  EXPECT_FALSE(checkPrimariesOutcome(host));
  ASSERT_FALSE(boxes.game.empty());
  EXPECT_EQ(boxes.game.front(),
            "You have lost the primaries election and will be deleted from the game. Thank you for playing! [OK]");
  EXPECT_EQ(game->currentPlayer, game->getPlayer(1));

  // His later turns pass on without the farewell again.
  boxes.game.clear();
  // Back at the loser's seat, checkPrimariesOutcome returns false again, but it must not repeat
  // the lost-primaries box.
  game->currentPlayer = game->getPlayer(0);
  game->hotSeatIndex = 0;
  EXPECT_FALSE(checkPrimariesOutcome(host));
  EXPECT_TRUE(boxes.game.empty() || boxes.game.front().rfind("You have lost", 0) != 0);
}

TEST_F(Primaries, WinningChargesTheRunningMateAndAnnouncesHim) {
  Start(true);
  TLeader& c = Leader(0);
  c.party->conventionHeld = true;
  c.nominee = true;
  // The block grant is set to 0, which keeps a funding question out of the boxes.
  c.party->blockGrant = 0;
  c.establishedLevel = 3;
  // The starting PIPs are counted from 0 even when they are negative, matching the max in the
  // check.
  const int pips = std::max(0, c.relations->GetPIPs(&c));
  const int energy = c.energy;
  host.state.runningMatePipCost = 2;
  host.state.runningMateEnergyCost = 150;
  // Stands in for the player's pick: the player takes the party's first running mate when the
  // host's players step runs.
  host.onPlayers = [&] {
    TParty& party = *c.party;
    game->getPlayer(0)->SetViceLeader(party.TakeViceLeader(party.GetViceLeader(0)));
  };
  const int stories = game->carriedNews->GetCount();
  // Returns true because the human at this seat won.
  EXPECT_TRUE(checkPrimariesOutcome(host));
  EXPECT_TRUE(c.computerNominee) << "handled once";
  EXPECT_EQ(boxes.game[1],
            "Congratulations on winning your party's nomination.  You must now pick a Vice-Presidential candidate. "
            "[OK]");
  EXPECT_EQ(Only({"players"}), Lines{"players"});
  EXPECT_TRUE(game->getPlayer(0)->viceLeaderChosen);
  ASSERT_EQ(game->carriedNews->GetCount(), stories + 1);
  // The nominee gains 15 PIPs and pays runningMatePipCost (2).
  EXPECT_EQ(c.relations->GetPIPs(&c), pips + 15 - 2);
  EXPECT_EQ(c.energy, energy - 150);
  EXPECT_EQ(c.colourWord, c.party->colour);
  // Winning ends the primaries' poll mode.
  EXPECT_EQ(host.state.pollMode, 0);

  // Handled: a second look changes nothing.
  boxes.game.clear();
  EXPECT_TRUE(checkPrimariesOutcome(host));
  EXPECT_TRUE(boxes.game.empty());
}

TEST_F(Primaries, ANomineeWithNobodyToPickIsNotToldToPickAndRunsOnWithout) {
  Start(true);
  TLeader& c = Leader(0);
  c.party->conventionHeld = true;
  c.nominee = true;
  c.party->blockGrant = 0;
  // The author emptied her list: the pool still holds running mates, none hers.
  c.viceLeaderIds = std::make_unique<TStringList>();
  ASSERT_GT(c.party->GetViceLeaderCount(), 0);
  const int stories = game->carriedNews->GetCount();
  EXPECT_TRUE(checkPrimariesOutcome(host));
  // There is no one on her list, so the box leaves out the instruction to pick, no players step
  // asks for a choice beyond the one filtered, and no story is added.
  EXPECT_EQ(boxes.game[1], "Congratulations on winning your party's nomination. [OK]");
  EXPECT_EQ(Only({"players"}), Lines{"players"});
  EXPECT_EQ(game->getPlayer(0)->viceLeader, nullptr);
  EXPECT_FALSE(game->getPlayer(0)->viceLeaderChosen);
  EXPECT_EQ(game->carriedNews->GetCount(), stories);
}

// --- the funding of the general election ---

TEST_F(TurnCycle, FundingTextsFollowTheFundsAtHand) {
  // One funding offer. The fields are the funds before, the party's funds, the grant, the answer
  // given, the expected first box, the funds after and whether the leader still raises funds.
  struct Case {
    int funds, partyFunds;
    double grant;
    int answer;
    const char* text;
    int fundsAfter;
    bool raises;
  };
  // A grant of 0 asks no question and adds the party funds to the funds at hand. Accepting a grant
  // sets the funds to the grant (300000.9 gives 300000) and stops fundraising. Declining keeps the
  // funds and adds the party funds, for example 5000 plus 2500 gives 7500.
  const Case cases[] = {
      {0, 0, 0, 6,
       "Dunmere, your party is not eligible for federal public funding. You can, however, fundraise an unlimited "
       "amount in the general election. [OK]",
       0, true},
      {5000, 800, 0, 6,
       "Dunmere, your party is not eligible for federal public funding. You can, however, fundraise an unlimited "
       "amount in the general election, and can carry over any of your remaining funds from the primaries. You also "
       "receive party funds ($800). [OK]",
       5800, true},
      {0, 0, 300000.9, 6,
       "Dunmere, do you want to accept the federal block grant ($300,000)? If you accept, you will not be able to "
       "fundraise additional amounts. [Yes/No]",
       300000, false},
      {5000, 0, 300000, 7,
       "Dunmere, do you want to accept the federal block grant ($300,000)? If you accept, you will not be able to "
       "fundraise additional amounts and will not be able to spend any of your remaining funds from the primaries. "
       "If you don't accept, you can continue to use the funds you currently have ($5,000). [Yes/No]",
       5000, true},
      {5000, 2500, 300000, 7,
       "Dunmere, do you want to accept the federal block grant ($300,000)? If you accept, you will not be able to "
       "fundraise additional amounts and will not be able to spend any of your remaining funds from the primaries. "
       "If you don't accept, you can continue to use the funds you currently have ($5,000) and receive party funds "
       "($2,500). [Yes/No]",
       7500, true},
  };
  Start(false);
  TLeader& c = Leader(0);
  for (const Case& k : cases) {
    c.SetFunds(k.funds);
    // Reset each case, because accepting a grant turns fundraising off.
    c.raisesOwnFunds = true;
    c.party->funds = k.partyFunds;
    c.party->blockGrant = k.grant;
    boxes.game.clear();
    boxes.answers = {k.answer};
    // offerPublicFunding returns true only when a grant was offered and accepted.
    EXPECT_EQ(offerPublicFunding(host, game->getPlayer(0)), k.grant != 0 && k.answer == 6) << k.text;
    ASSERT_FALSE(boxes.game.empty());
    EXPECT_EQ(boxes.game[0], k.text);
    EXPECT_EQ(c.GetFunds(), k.fundsAfter) << k.text;
    EXPECT_EQ(c.raisesOwnFunds, k.raises) << k.text;
  }
  // The answers' own boxes.
  EXPECT_EQ(boxes.game.back(),
            "You have declined federal public funding. You can fundraise an unlimited amount in the general election, "
            "and can carry over any of your remaining funds from the primaries. You also receive party funds ($2,500). "
            "[OK]");
  // Accepting a grant of 1000 reports the new funds.
  c.party->blockGrant = 1000;
  boxes.game.clear();
  boxes.answers = {6};
  offerPublicFunding(host, game->getPlayer(0));
  EXPECT_EQ(boxes.game.back(), "Your funds have been set to $1,000. [OK]");
}

// --- lead changes ---

class LeadChanges : public TurnCycle {
 protected:
  // Two candidates' shares now and before in a region of the poll.
  static void Set(TPercentages* shares, TLeader* a, double va, TLeader* b, double vb) {
    // Cleared first, so each case holds just these two candidates' votes in that region.
    shares->Clear();
    shares->AddVotes(a, 0, va);
    shares->AddVotes(b, 0, vb);
  }
};

TEST_F(LeadChanges, AnnouncedOnlyWhenTheLeaderChangesOrATieBegins) {
  Start(true);
  TPollData& poll = *game->getPlayer(0)->generalPoll;
  TPoliticalUnit* north = game->getRegion(0);
  TLeader* own = &Leader(0);
  // Own and rival share a party, so mode 1, used for the primaries, names candidates and mode 0
  // names parties.
  TLeader* rival = &Leader(1);  // same party
  TLeader* red = &Leader(2);
  struct Case {
    int mode;
    TLeader *nowA, *nowB;
    double a, b;
    TLeader *beforeA, *beforeB;
    double pa, pb;
    const char* text;
  };
  // A lead taken either way is announced. A near-even result, such as 51 to 49 or 50 to 49, is
  // told as a new tie only when the last poll was not already tied; after 50 to 50 nothing is
  // said. A leader that stays ahead is never announced.
  const Case cases[] = {
      {1, own, rival, 60, 40, rival, own, 60, 40, "We are now ahead in North!"},
      {1, rival, own, 60, 40, own, rival, 60, 40, "Kettering has taken the lead in North."},
      {1, own, rival, 51, 49, own, rival, 70, 30, "It is now a tie in North! (Dunmere-Kettering)"},
      {1, own, rival, 51, 49, own, rival, 50, 50, ""},
      {1, own, rival, 80, 20, own, rival, 55, 45, ""},
      {0, own, red, 60, 40, red, own, 60, 40, "We are now ahead in North!"},
      {0, red, own, 60, 40, own, red, 60, 40, "The Red Party party has taken the lead in North."},
      {0, red, own, 50, 49, red, own, 90, 10, "It is now a tie in North!"},
  };
  for (const Case& k : cases) {
    Set(poll.OwnRegionPercentages(north), k.nowA, k.a, k.nowB, k.b);
    Set(poll.OwnPreviousRegionPercentages(north), k.beforeA, k.pa, k.beforeB, k.pb);
    EXPECT_EQ(leadChangeText(poll, north, k.mode, own), k.text);
  }
}

TEST_F(LeadChanges, ComeOnThePollNewsDayBelowTheMapAndLeaveTheNationSelected) {
  TGameXml& g = Start(false);
  TPollData& poll = *g.getPlayer(0)->generalPoll;
  g.newEndorsersAvailable = true;
  // Not the first day; a Friday, with the results on Fridays (polled on
  // Thursdays).
  g.pollresults_day = 5;
  g.today = g.startDate + 1;
  while (DayOfWeek(g.today) != 6) g.today += 1;
  EXPECT_TRUE(isPollNewsDay(g));
  // Only region 1, South, changes leader, to Red. Regions 0 and 2 keep Dunmere ahead, so theirs
  // stay silent.
  Set(poll.OwnRegionPercentages(g.getRegion(1)), &Leader(2), 60, &Leader(0), 40);
  Set(poll.OwnPreviousRegionPercentages(g.getRegion(1)), &Leader(0), 60, &Leader(2), 40);
  for (int r : {0, 2}) {
    Set(poll.OwnRegionPercentages(g.getRegion(r)), &Leader(0), 60, &Leader(2), 40);
    Set(poll.OwnPreviousRegionPercentages(g.getRegion(r)), &Leader(0), 60, &Leader(2), 40);
  }
  host.state.selectedRegion = 0;
  showTurnNews(host);
  EXPECT_EQ(boxes.game, (Lines{"New endorsers available. See Turn Summary for details. [OK]",
                               "The Red Party party has taken the lead in South. [OK]"}));
  // Both boxes are placed at the same top of 517.
  EXPECT_EQ(boxes.tops, (std::vector<int>{517, 517}));
  EXPECT_FALSE(g.newEndorsersAvailable);
  // Both pauses were recorded, not waited, by the fixture's sleep.
  EXPECT_EQ(sleeps, (std::vector<int>{25, 100}));
  // Whatever region was selected, the news leaves getNumRegions, the nation, selected.
  EXPECT_EQ(host.state.selectedRegion, g.getNumRegions());

  // Any other day only the endorsers' note could come.
  boxes.game.clear();
  // The day after the poll news day brings no lead changes, and the endorsers' note was already
  // cleared.
  g.today += 1;
  showTurnNews(host);
  EXPECT_TRUE(boxes.game.empty());
}

// --- the start of a turn ---

TEST_F(TurnCycle, FirstTurnWelcomesThenOffersAndTheInterview) {
  TGameXml& g = Start(false);
  TPlayer& p = *g.getPlayer(0);
  // The summary is emptied so the welcome lines start at its first line.
  p.turnSummary.Clear();
  p.interviewOffered = true;
  p.interviewer = g.interviewers.front().get();
  p.interviewChance = 64;
  p.messages.Add("A queued word.");
  // Answers are used in box order: the first box, the queued message, needs no answer.
  boxes.answers = {7, 6};  // decline the grant, accept the interview
  // Queued messages are shown as boxes and the queue is left empty.
  showQueuedMessages(host);
  startOfTurn(host);
  EXPECT_EQ(p.messages.Count(), 0);
  EXPECT_TRUE(p.interviewAccepted);
  ASSERT_GE(boxes.game.size(), 4u);
  EXPECT_EQ(boxes.game[0], "A queued word. [OK]");
  EXPECT_EQ(boxes.game[1].rfind("Dunmere, do you want to accept the federal block grant", 0), 0u);
  EXPECT_EQ(boxes.game.back(),
            "You have been offered an interview with Ann Vox. Criticality: Medium. Profile: High. Chance of Success: "
            "64. Accept? [Yes/No]");
  // The welcome ends with a closing line, something more, and the help line last.
  ASSERT_GE(p.turnSummary.Count(), 10);
  EXPECT_EQ(p.turnSummary.Get(0), "Ada Dunmere, welcome to the election.");
  EXPECT_EQ(p.turnSummary.Get(p.turnSummary.Count() - 3), "Take it to 'em, President-To-Be!");
  EXPECT_EQ(p.turnSummary.Get(p.turnSummary.Count() - 1), "For help at any time, press the F1 key.");
  EXPECT_EQ(Only({"summary", "refreshHud", "drawScreen"}), (Lines{"summary", "refreshHud", "drawScreen"}));
}

// The goal line names the goals; a scenario without one says nothing of a
// goal rather than "Your party goal is: .".
TEST_F(TurnCycle, TheWelcomeNamesTheGoalOnlyWhenThereIsOne) {
  TGameXml& g = Start(false);
  TPlayer& p = *g.getPlayer(0);
  p.goals.clear();
  p.AddGoal("percentage", "45");
  p.AddGoal("seats", "270");
  p.turnSummary.Clear();
  addWelcomeLines(g, p);
  ASSERT_GE(p.turnSummary.Count(), 5);
  EXPECT_EQ(p.turnSummary.Get(1), "");
  EXPECT_EQ(p.turnSummary.Get(2), "Your party goal is: Win at least 45% Nationally and 270 Electoral Votes.");
  EXPECT_EQ(p.turnSummary.Get(3), "");
  const int withGoal = p.turnSummary.Count();

  p.goals.clear();
  p.AddGoal("seats", "-1");
  p.turnSummary.Clear();
  addWelcomeLines(g, p);
  // Without a goal, the goal line and the blank after it are left out, two lines fewer.
  EXPECT_EQ(p.turnSummary.Count(), withGoal - 2);
  EXPECT_EQ(p.turnSummary.Get(1), "");
  EXPECT_EQ(p.turnSummary.Get(2), "This screen is where you will receive daily updates on what is happening in the campaign.");
  for (int i = 0; i < p.turnSummary.Count(); ++i) EXPECT_EQ(p.turnSummary.Get(i).find("goal"), std::string::npos);
}

TEST_F(TurnCycle, AdBanNoticeOnItsFirstDay) {
  TGameXml& g = Start(true);
  // The ad ban starts on different days relative to the election: at -2 the whole campaign falls
  // under it, and at getDaysToElection it starts today.
  g.ban_days_before_election = -2;
  startOfTurn(host);
  EXPECT_EQ(boxes.game.back(), "Note: government regulations forbid ads from being run in the campaign. [OK]");
  boxes.game.clear();
  g.ban_days_before_election = g.getDaysToElection();
  startOfTurn(host);
  EXPECT_EQ(boxes.game.back(),
            "Note: government regulations forbid ads from being run from this point on in the campaign. Any ads sets to "
            "run will be turned off. [OK]");
}

// --- offers ---

TEST_F(TurnCycle, ASecondCoalitionOfferIsRefusedOnceTheFirstIsAccepted) {
  Start(false);
  TRelations& mine = *Leader(0).relations;
  // Both Red candidates offer; Blue's other candidate withdraws.
  Leader(2).relations->SetCoalitionChange(0, 1);
  Leader(3).relations->SetCoalitionChange(0, 1);
  Leader(1).relations->SetCoalitionChange(0, -1);
  mine.SetCoalitionPartner(1, true);
  Leader(1).relations->SetCoalitionPartner(0, true);
  // Only the first offer gets an answer; the second is refused by the game because a coalition now
  // stands.
  boxes.answers = {6};
  askCoalitionOffers(host, 0);
  EXPECT_EQ(boxes.game,
            (Lines{"The Blue Party party has withdrawn from our formal coalition! [OK]",
                   "The Red Party party has offered to enter into a formal coalition with us. Should we accept? (Note "
                   "another party is also making a coalition offer to us this turn: Red Party) [Yes/No]",
                   "We must refuse the Red Party party coalition offer because we are already in a coalition with "
                   "another party. [OK]"}));
  EXPECT_EQ(Leader(1).relations->GetCoalitionResponse(0), 3);
  EXPECT_FALSE(mine.IsCoalitionPartner(1));
  EXPECT_FALSE(Leader(1).relations->IsCoalitionPartner(0));
  EXPECT_EQ(Leader(2).relations->GetCoalitionResponse(0), 1);
  EXPECT_TRUE(mine.IsCoalitionPartner(2));
  EXPECT_TRUE(Leader(2).relations->IsCoalitionPartner(0));
  // The refused offer is cleared: its change and response both go back to 0, and no partnership is
  // made.
  EXPECT_EQ(Leader(3).relations->GetCoalitionChange(0), 0);
  EXPECT_EQ(Leader(3).relations->GetCoalitionResponse(0), 0);
  EXPECT_FALSE(mine.IsCoalitionPartner(3));
}

TEST_F(TurnCycle, OwnDealsAreReportedAndUnansweredOnesGiveTheirPointsBack) {
  Start(false);
  TLeader& c = Leader(0);
  TLeader& source = Leader(3);
  // Adds one offer from Dunmere to Leader(2) in a given state. It is a pact or not, and when pips
  // is non-zero it gives that many of the source's PIPs.
  auto deal = [&](int state, bool pact, int pips) {
    auto given = std::make_unique<TNumberList<int>>();
    if (pips) given->Add(pips, &source);
    auto offer = std::make_unique<TOffer>(&c, &Leader(2), std::move(given), 0, pact, false, false, false, false, false,
                                          false, false);
    offer->state = state;
    c.relations->offers.push_back(std::move(offer));
  };
  // In order: an accepted pact, an accepted deal, a rejected deal and an open deal that gives 7
  // PIPs.
  deal(TOffer::kAccepted, true, 0);
  deal(TOffer::kAccepted, false, 0);
  deal(TOffer::kRejected, false, 0);
  deal(TOffer::kOpen, false, 7);
  // Counted from 0 even when negative, as in the expected value.
  const int held = std::max(0, c.relations->GetPIPs(&source));
  const std::string pact = c.relations->offers[0]->GetText();
  const std::string text = c.relations->offers[3]->GetText();
  reportOfferResults(host, game->getPlayer(0));
  ASSERT_EQ(boxes.game.size(), 4u);
  EXPECT_EQ(boxes.game[0], "Dunmere's " + pact + " has been accepted. This will last for 20 turns. [OK]");
  EXPECT_EQ(boxes.game[1].find("This will last"), std::string::npos);
  EXPECT_NE(boxes.game[2].find(" has been rejected. [OK]"), std::string::npos);
  EXPECT_EQ(boxes.game[3], "Dunmere's " + text + " was not considered. [OK]");
  // The open offer's 7 PIPs go back, and every reported offer is taken off the list.
  EXPECT_EQ(c.relations->GetPIPs(&source), held + 7);
  EXPECT_TRUE(c.relations->offers.empty());
}

TEST_F(TurnCycle, DealsOfferedToThePlayerAreAnsweredExceptInNetworkGames) {
  Start(false);
  TLeader& from = Leader(2);
  from.relations->offers.push_back(std::make_unique<TOffer>(&from, &Leader(0), nullptr, 0, true, false, false, false,
                                                            false, false, false, false));
  from.relations->offers.push_back(std::make_unique<TOffer>(&from, &Leader(1), nullptr, 0, false, false, false, false,
                                                            false, false, false, false));
  TOffer& mine = *from.relations->offers[0];
  TOffer& other = *from.relations->offers[1];
  // In a network game no offer is asked.
  host.network = true;
  askDealOffers(host, game->getPlayer(0));
  EXPECT_TRUE(boxes.game.empty());
  host.network = false;
  boxes.answers = {7};
  askDealOffers(host, game->getPlayer(0));
  // Only the offer to player 0 is asked. A pact's question names its 20 turns.
  EXPECT_EQ(boxes.game, Lines{"Gillan has offered: " + mine.GetText() + " for 20 turns.  Do you wish to Accept? [Yes/No]"});
  EXPECT_EQ(mine.state, TOffer::kRejected);
  EXPECT_EQ(other.state, TOffer::kOpen);
}

TEST_F(TurnCycle, AComputersDealsAnsweredOnEarlierTurnsAreNotAskedAgain) {
  Start(false);
  TLeader& from = Leader(2);
  // What a computer's list holds three turns on: the endorsement it offered
  // each turn, the first two already answered and settled, the third new.
  for (const int state : {TOffer::kRejected, TOffer::kAccepted, TOffer::kOpen}) {
    from.relations->offers.push_back(std::make_unique<TOffer>(&from, &Leader(0), nullptr, 0, false, false, true, false,
                                                              false, false, false, false));
    from.relations->offers.back()->state = state;
  }
  boxes.answers = {6};
  askDealOffers(host, game->getPlayer(0));
  // Only the open offer is asked. An endorsement's question has no "for 20 turns".
  EXPECT_EQ(boxes.game,
            Lines{"Gillan has offered: " + from.relations->offers[2]->GetText() + " Do you wish to Accept? [Yes/No]"});
  EXPECT_EQ(from.relations->offers[0]->state, TOffer::kRejected);
  EXPECT_EQ(from.relations->offers[1]->state, TOffer::kAccepted);
  EXPECT_EQ(from.relations->offers[2]->state, TOffer::kAccepted);
}

// --- the guard ---

TEST_F(TurnCycle, TheGuardRefusesASecondEndOfTurnAndHoldsACloseUntilTheTurnIsOver) {
  Start(false);
  bool inner = true;
  bool deferred = false;
  // onSummary runs inside the end of turn. There a second endTurn is refused, and deferClose holds
  // the close until the turn is over.
  host.onSummary = [&] {
    inner = host.guard.endTurn(host);
    deferred = host.guard.deferClose();
  };
  TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
  EXPECT_TRUE(host.guard.endTurn(host));
  EXPECT_FALSE(inner);
  EXPECT_TRUE(deferred);
  EXPECT_FALSE(host.guard.active());
  EXPECT_FALSE(host.guard.deferClose()) << "outside a turn a close goes ahead";
  const Lines log = host.timeline();
  // The refused inner end of turn did not stop the timer a second time.
  EXPECT_EQ(std::count(log.begin(), log.end(), "stopTimer"), 1);
  EXPECT_EQ(log.back(), "close") << "the close waited for the turn's end";
}

TEST_F(TurnCycle, ANewGameBegunWhileTheLastOneEndedOpensItsFirstTurn) {
  TGameXml& g = Start(false);
  g.getPlayer(0)->outOfRace = true;
  // The start flow that the end of the game runs begins another game.
  struct Restart : FakeTurnHost {
    using FakeTurnHost::FakeTurnHost;
    std::function<void()> onStartFlow;
    // Records the start flow as the base host does, then runs the hook, so a new game can begin
    // inside the old game's end.
    void runStartFlow() override {
      record("startFlow");
      if (onStartFlow) onStartFlow();
    }
  };
  Restart restart(boxes);
  restart.running = &g;
  restart.onStartFlow = [&] {
    restart.running = game.get();
    g.getPlayer(0)->outOfRace = false;
    // A first turn opened while the old end of turn is still running is allowed, and it runs once
    // that end is over.
    EXPECT_TRUE(restart.guard.openFirstTurn(restart));
  };
  restart.guard.endTurn(restart);
  const Lines log = restart.timeline();
  EXPECT_EQ(Lines(log.begin(), log.begin() + 4), (Lines{"stopTimer", "closeActivity", "freeGame", "startFlow"}));
  // The timeline ends with the new game's timer started, and the guard is left inactive.
  EXPECT_EQ(log.back(), "startTimer") << "the new game's turn opened and its timer runs";
  EXPECT_FALSE(restart.guard.active());
}

}  // namespace
