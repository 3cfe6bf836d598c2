// The turn driver: the hot seat, a turn's days and news boxes, the switch to
// the general election, and whole games played headless.
#include <gtest/gtest.h>

#include <sstream>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/candidates/leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/people.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "mini_game.h"

namespace {

bool hasLine(const TStrings& lines, const std::string& text) {
  for (int i = 0; i < lines.Count(); ++i)
    if (lines[i] == text) return true;
  return false;
}

bool hasStory(const TNewsBox& box, const std::string& headline) {
  for (int i = 0; i < box.GetCount(); ++i)
    if (box.GetStory(i)->headline == headline) return true;
  return false;
}

void setControls(TGameXml& game, const std::vector<int>& controls) {
  for (int i = 0; i < game.getNumPlayers(); ++i) {
    game.getPlayer(i)->control = controls[i];
    game.getPlayer(i)->leader->control = controls[i];
  }
}

}  // namespace

using TurnDriver = MiniGame;

TEST_F(TurnDriver, HotSeatOpensEachLocalHumanThenProcessesTheTurn) {
  TGameXml& game = Build();
  ASSERT_EQ(game.getNumPlayers(), 4);
  setControls(game, {0, 1, 0, 1});
  TScopedRandom seeded(std::make_unique<TSeededRandom>(11));
  game.beginGame();
  EXPECT_EQ(game.hotSeatIndex, -1);

  int region = -5;
  ASSERT_TRUE(game.endPlayerTurn(&region));
  EXPECT_EQ(game.hotSeatIndex, 0);
  EXPECT_EQ(game.currentPlayer, game.getPlayer(0));
  EXPECT_EQ(region, game.getNumRegions());
  ASSERT_TRUE(game.endPlayerTurn(&region));
  EXPECT_EQ(game.hotSeatIndex, 2);
  EXPECT_EQ(game.turnNumber, 0);
  ASSERT_TRUE(game.endPlayerTurn(&region));
  EXPECT_EQ(game.hotSeatIndex, 0);
  EXPECT_EQ(game.turnNumber, 1);
  EXPECT_EQ(game.today, game.startDate + 7);

  // A network human's turn is opened by the network layer, never here; a
  // take-over makes a computer candidate a local human at the next call.
  game.getPlayer(2)->networkHuman = 1;
  game.getPlayer(3)->takeOverPending = true;
  ASSERT_TRUE(game.endPlayerTurn(&region));
  EXPECT_EQ(game.hotSeatIndex, 3);
  EXPECT_EQ(game.getPlayer(3)->control, 0);
  EXPECT_EQ(game.getPlayer(3)->leader->control, 0);
  EXPECT_EQ(game.turnNumber, 1);
}

TEST_F(TurnDriver, EndPlayerTurnStopsWithoutLocalHumansAndAfterTheElection) {
  TGameXml& game = Build();
  setControls(game, {1, 1, 1, 1});
  TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
  game.beginGame();
  int region = -5;
  // One turn is processed, then the rotation stops instead of running on.
  EXPECT_FALSE(game.endPlayerTurn(&region));
  EXPECT_EQ(game.turnNumber, 1);
  EXPECT_EQ(game.hotSeatIndex, -1);
  EXPECT_EQ(region, -5);

  setControls(game, {0, 1, 1, 1});
  game.today = game.electionDay + 1;
  game.hotSeatIndex = 0;  // the human has just ended his turn
  EXPECT_FALSE(game.endPlayerTurn(&region));
  EXPECT_EQ(game.turnNumber, 1);
}

TEST_F(TurnDriver, TurnLengthsAcrossTheStartOfTheGeneralElection) {
  TGameXml& game = Build();
  // The campaign starts 52 days in: seven weeks, a three-day turn, then days.
  game.generalElectionStart = game.startDate + 52;
  TScopedRandom seeded(std::make_unique<TSeededRandom>(7));
  game.beginGame();
  int days = 0;
  std::vector<int> playersAfterDay;
  game.afterDay = [&](int) {
    ++days;
    playersAfterDay.push_back(game.getNumPlayers());
  };
  std::vector<int> lengths;
  std::vector<bool> primaries;
  for (int turn = 0; turn < 10; ++turn) {
    days = 0;
    playersAfterDay.clear();
    // Withdrawn in the last week: he leaves on the short turn's first day
    // by the calendar (day 51, a multiple of 3), its third simulated day.
    if (turn == 7) game.getPlayer(3)->outOfRace = true;
    game.processTurn();
    if (turn == 7) {
      EXPECT_EQ(playersAfterDay, (std::vector<int>{4, 4, 3}));
    }
    lengths.push_back(days);
    primaries.push_back(game.primaries_on);
    if (turn == 7) {
      EXPECT_TRUE(
          hasLine(game.getPlayer(0)->turnSummary, "We have now entered the General Election. Turns take 1 day."));
      EXPECT_TRUE(hasStory(*game.todaysNews, "General Election Begins!"));
      EXPECT_DOUBLE_EQ(game.intra_party_coefficient, 2.0);
      EXPECT_DOUBLE_EQ(game.inter_party_coefficient, 2.0);
    }
  }
  EXPECT_EQ(lengths, (std::vector<int>{7, 7, 7, 7, 7, 7, 7, 3, 1, 1}));
  // The campaign opens on the last day of the short turn; the primaries end
  // on the next day's first step.
  EXPECT_TRUE(primaries[7]);
  EXPECT_FALSE(primaries[8]);
  EXPECT_EQ(game.today, game.startDate + 54);
}

TEST_F(TurnDriver, ATurnLeavesOneNewsBoxPerDayAndCarriesStoriesOver) {
  TGameXml& game = Build();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(9));
  game.beginGame();
  game.processTurn();
  ASSERT_EQ(game.getNumNewsBoxes(), 7);
  EXPECT_EQ(game.todaysNews, game.getNewsBox(6));
  // The opening story is announced on the first day and dropped when that
  // day's box is ranked.
  EXPECT_FALSE(hasStory(*game.getNewsBox(0), "Election Begins!"));
  // Every player's summary opens each day with its header and a separator.
  const TStrings& summary = game.getPlayer(1)->turnSummary;
  int headers = 0;
  for (int i = 0; i < summary.Count(); ++i)
    if (summary[i].rfind("Summary for : ", 0) == 0) ++headers;
  EXPECT_EQ(headers, 7);
  EXPECT_EQ(summary[0], "Summary for : Mon January 05, 2009");
  EXPECT_EQ(summary[1], "");
  EXPECT_EQ(game.pollHistory.size(), 2u);  // the first poll and Thursday's

  game.carriedNews->AddStory(-1, -1, 2, 0, "Held Over", 0);
  game.processTurn();
  EXPECT_EQ(game.getNumNewsBoxes(), 7);
  EXPECT_TRUE(hasStory(*game.getNewsBox(0), "Held Over"));
  EXPECT_EQ(game.carriedNews->GetCount(), 0);
  // The opening story belongs to the game's first day only.
  game.today = game.startDate;
  game.announceElectionStart();
  EXPECT_TRUE(hasStory(*game.todaysNews, "Election Begins!"));
  game.today = game.startDate + 1;
  const int before = game.todaysNews->GetCount();
  game.announceElectionStart();
  EXPECT_EQ(game.todaysNews->GetCount(), before);
}

TEST_F(TurnDriver, WithdrawnPlayersLeaveOnTheFirstDayOfATurn) {
  TGameXml& game = Build();
  game.getPlayer(1)->outOfRace = true;
  game.getPlayer(2)->outOfRace = true;
  TPlayer* last = game.getPlayer(3);
  game.daysPerTurn = 7;
  game.today = game.startDate + 3;
  game.removeWithdrawnPlayers();
  EXPECT_EQ(game.getNumPlayers(), 4);
  game.today = game.startDate + 7;
  game.removeWithdrawnPlayers();
  ASSERT_EQ(game.getNumPlayers(), 2);
  EXPECT_EQ(game.getPlayer(1), last);
  EXPECT_EQ(last->playerIndex, 1);
}

TEST_F(TurnDriver, RegionIssueLeaderNeedsTenAndATieLeavesNoOwner) {
  TGameXml& game = Build();
  TPoliticalUnit* north = game.getRegion(0);
  const auto setSums = [&](const std::vector<double>& sums) {
    for (int p = 0; p < game.getNumPlayers(); ++p) {
      for (int s = 0; s < north->issues->GetIssueCount(); ++s) north->issues->GetIssue(s)->SetMomentum(p, 0);
      // Filled 2 a slot (the most a slot holds), the rest in the next one.
      double left = p < static_cast<int>(sums.size()) ? sums[p] : 0;
      for (int s = 4; left > 0; ++s, left -= 2) north->issues->GetIssue(s)->SetMomentum(p, std::min(left, 2.0));
    }
  };
  struct Case {
    std::vector<double> sums;
    int owner;
  };
  const Case cases[] = {
      {{12, 12, 9, 0}, -1}, {{12, 12, 12, 0}, -1}, {{12, 11.5, 12, 0}, -1}, {{12, 12, 12, 11.9}, -1},
      {{6, 9.9, 0, 0}, -1}, {{10, 0, 0, 0}, 0},    {{11, 11, 11.5, 0}, 2},  {{0, 10.5, 11, 11}, -1},
  };
  for (const Case& c : cases) {
    setSums(c.sums);
    game.updateRegionIssueLeaders();
    EXPECT_EQ(north->issues->issueLeader, c.owner) << c.sums[0] << " " << c.sums[1] << " " << c.sums[2];
  }
}

TEST_F(TurnDriver, IssueImportanceDecaysToOneAndNoFurther) {
  TGameXml& game = Build();
  TIssue* issue = game.nation->issues->GetIssue(6);
  issue->importance = 3;
  issue->decayDelay = 2;
  TScopedRandom seeded(std::make_unique<TSeededRandom>(21));
  for (int day = 0; day < 400; ++day) game.decayIssueProfiles();
  EXPECT_DOUBLE_EQ(issue->importance, 1.0);
  EXPECT_GE(issue->decayDelay, -1.0);
  EXPECT_LE(issue->decayDelay, 0.0);
}

// --- whole games, headless ---

namespace {

// The whole saved state of the game.
std::string stateText(const TGameXml& game) {
  TStringList lines;
  game.saveState(lines);
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "\n";
  return text;
}

void collectLeaves(TPoliticalUnit* unit, std::vector<TPoliticalUnit*>& leaves) {
  if (unit->people) leaves.push_back(unit);
  for (const auto& child : unit->children) collectLeaves(child.get(), leaves);
}

double voters(const TPoliticalUnit& leaf) {
  double sum = 0;
  for (const auto& block : leaf.people->Persons()) sum += block->votes;
  return sum;
}

// Plays ten turns with every candidate on the computer, checking after each
// day that voters are neither made nor lost, no block goes negative or
// non-finite and every player number in play is valid.
std::string playTenTurns(TGameXml& game) {
  for (const auto& player : game.players) {
    player->control = 1;
    player->leader->control = 1;
  }
  game.beginGame();
  std::vector<TPoliticalUnit*> leaves;
  collectLeaves(game.nation.get(), leaves);
  std::vector<double> start;
  for (const TPoliticalUnit* leaf : leaves) start.push_back(voters(*leaf));
  int checked = 0;
  game.afterDay = [&](int) {
    ++checked;
    for (size_t i = 0; i < leaves.size(); ++i) {
      ASSERT_NEAR(voters(*leaves[i]), start[i], 1e-6 * std::max(1.0, start[i])) << leaves[i]->id;
      for (const auto& block : leaves[i]->people->Persons())
        ASSERT_TRUE(std::isfinite(block->votes) && block->votes >= 0) << leaves[i]->id;
    }
    const int n = game.getNumPlayers();
    ASSERT_GE(game.hotSeatIndex, -1);
    ASSERT_LT(game.hotSeatIndex, n);
    for (int r = 0; r < game.getNumRegions(); ++r) {
      const int owner = game.getRegion(r)->issues->issueLeader;
      ASSERT_TRUE(owner >= -1 && owner < n) << r;
    }
    for (int i = 0; i < game.todaysNews->GetCount(); ++i) {
      const int who = game.todaysNews->GetStory(i)->whoAbout;
      ASSERT_TRUE(who >= -1 && who < n) << game.todaysNews->GetStory(i)->headline;
    }
    for (int i = 0; i < n; ++i) ASSERT_EQ(game.getPlayer(i)->playerIndex, i);
  };
  int region = 0;
  for (int turn = 0; turn < 10; ++turn) game.endPlayerTurn(&region);
  EXPECT_EQ(game.turnNumber, 10);
  EXPECT_EQ(checked, 70);
  return stateText(game);
}

}  // namespace

TEST(HeadlessGame, TenTurnsOfTheSmallScenarioAreTheSameForTheSameSeed) {
  TStagedScenario staged(BundledScenario("vantmark"), "vantmark");
  std::string texts[3];
  const std::uint64_t seeds[3] = {2024, 2024, 77};
  for (int run = 0; run < 3; ++run) {
    auto data = staged.Load();
    // Building the game draws too: seed before it.
    TScopedRandom seeded(std::make_unique<TSeededRandom>(seeds[run]));
    TGameXml game(data.get(), false);
    texts[run] = playTenTurns(game);
    if (HasFatalFailure()) return;
  }
  // Line by line: a diff of the whole text would be too large to print.
  std::istringstream first(texts[0]), second(texts[1]);
  std::string a, b;
  for (int line = 1; std::getline(first, a); ++line) {
    ASSERT_TRUE(std::getline(second, b)) << "the second run's text ends at line " << line;
    ASSERT_EQ(a, b) << "line " << line;
  }
  EXPECT_FALSE(std::getline(second, b)) << "the second run's text is longer";
  // The seed reaches the game: another one plays another game.
  EXPECT_NE(texts[0], texts[2]);
  kzt_test::TakeReports();
}

// The day's 64 steps, in their order; the repeated profile and leader steps
// keep their places.
TEST(DaySteps, RunInTheirOrder) {
  const char* const expected[] = {
      "checkEndOfPrimaries", "markFirstDayOfTurn", "removeWithdrawnPlayers", "addDaySummaryHeader",
      "resolveOffers", "aiDailyDecisions", "updateHumanStrategies", "decayIssueProfiles", "computeLeaderAppeal",
      "doDailyFundraising", "spinNewsStories", "emptyStepAfterSpin", "applyPlatformChanges", "checkOutOfMoney",
      "runFootSoldiers", "applyHomeRegionBonus", "doCampaignActivities", "runAdCampaigns", "runScandals",
      "runSpies", "themeAttacksSourRelations", "doDailyProduction", "updateSkills", "checkNegativeTheme",
      "driftRelations", "changeCrusadersRandomly", "applyEventEffects", "copyPointsToLastTurn",
      "updateNationalIssueProfile", "popConcert", "runInterviews", "runPacAds", "runDebates",
      "updateNationalIssueProfile", "updateRegionIssueLeaders", "updateEconomy", "checkScenarioEvents",
      "updateCoalitions", "updateNationalIssueProfile", "updateRegionIssueLeaders", "checkBigMo",
      "applyNewsStories", "updateNationalIssueProfile", "updateRegionIssueLeaders", "doMomentumEffects",
      "updateNationalIssueProfile", "takeWeeklyPoll", "processPrivatePolls", "announceDebates",
      "setHqMomentumValues", "loseFootSoldiersToMomentum", "announceElectionStart", "reportHqProduction",
      "announceConventions", "updateContestCalendar", "addNewEndorsers", "updateNewsBox", "applyNewsToLeaders",
      "aiMakeOffers", "checkGeneralElectionStart", "updateHqUpkeep", "emptyStepBeforeNewDay", "advanceDate",
      "archiveNewsBox"};
  const auto& steps = TGameXml::daySteps();
  ASSERT_EQ(steps.size(), std::size(expected));
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_STREQ(steps[i].name, expected[i]) << "step " << i + 1;
}
