// The day's own news: the economy credited to the incumbents, campaigns
// too negative, campaigns out of money, the weekly poll's front-runner, and
// the ranking of today's box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/activities/theme.h"
#include "data/ads/ad_box.h"
#include "data/campaign/spies_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/world/economy.h"
#include "data/world/issue.h"
#include "mini_game.h"
#include "news_steps.h"

using namespace news_steps;

namespace {

// The economy's next step is one level toward the target (with draws that
// hit).
void steerEconomy(TGameXml& game, int from, int to) {
  // Only one trend remains, and it is made current, so updateEconomy can only move value from
  // `from` toward `to`. totalWeight is reset together with the emptied list.
  TEconomy& economy = *game.economy;
  economy.trends.clear();
  economy.totalWeight = 0;
  economy.value = from;
  auto trend = std::make_unique<EconomyTrend>();
  trend->targetValue = to;
  trend->weight = 1;
  trend->speed = 1;
  economy.AddTrend(std::move(trend));
  economy.currentTrend = economy.trends.front().get();
  game.today = game.startDate + 10;
}

// A candidate's own issue records keep no momentum entries unless given
// some: one per player, in player order.
void giveExperienceEntries(TGameXml& game) {
  // Each candidate's experience issue gets one momentum entry for every player's leader, added in
  // player order. Because of that order, index p in experienceMomentum is player p.
  for (const auto& holder : game.players) {
    TIssue* experience = holder->leader->FindIssuePosition("experience");
    for (const auto& player : game.players) experience->SetMomentumByLeader(player->leader.get(), 0);
  }
}

double experienceMomentum(TGameXml& game, int player) {
  // Reads the entry at the player's own index from his own experience issue, which is the entry
  // the economy credit changes.
  return game.getPlayer(player)->leader->FindIssuePosition("experience")->GetMomentum(player);
}

}  // namespace

using DayNews = MiniGame;

TEST_F(DayNews, TheEconomyIsCreditedToTheIncumbentParty) {
  struct Case {
    const char* name;
    int from, to;
    bool incumbent;
    bool creditedOut;
    const char* headline;  // empty: no story
    int whoAbout;
    int spin;
    double momentum;  // the credited candidate's experience momentum, from 0
  };
  // Falling gives -1 momentum and spin 1, and rising gives +1. Reaching 1 adds "Economy Looks
  // Gloomy", and reaching 4 adds "Economy Booming!". If the incumbent candidate is out of the
  // race, the story is about -1 with spin -1 and no momentum changes. Without incumbents, no story
  // runs.
  const Case cases[] = {
      {"falls", 3, 2, true, false, "Blue Party Bad For Economy!", kDunmere, 1, -1},
      {"falls to the bottom", 2, 1, true, false, "Blue Party Bad For Economy! Economy Looks Gloomy", kDunmere, 1, -1},
      {"rises", 2, 3, true, false, "Blue Party Good For Economy!", kDunmere, 1, 1},
      {"booms", 3, 4, true, false, "Blue Party Good For Economy! Economy Booming!", kDunmere, 1, 1},
      {"credited one out", 3, 4, true, true, "Blue Party Good For Economy! Economy Booming!", -1, -1, 0},
      {"no incumbents", 2, 1, false, false, "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    TGameXml& game = Build(false);
    game.clearTurnSummaries();
    game.parties->GetPartyByName("BLU")->incumbent = c.incumbent;
    game.getPlayer(kDunmere)->outOfRace = c.creditedOut;
    giveExperienceEntries(game);
    steerEconomy(game, c.from, c.to);
    // The single hitting draw lets the one-level step happen. Nettlefield is expected to get the
    // indicators message in every case, even when no story runs.
    withDraws({kHit}, [&] { game.updateEconomy(); });
    EXPECT_EQ(game.economy->value, c.to) << c.name;
    EXPECT_EQ(summary(game, kNettlefield), std::vector<std::string>{"Economic indicators change!"}) << c.name;
    if (*c.headline == 0) {
      EXPECT_EQ(game.todaysNews->GetCount(), 0) << c.name;
      continue;
    }
    ASSERT_EQ(game.todaysNews->GetCount(), 1) << c.name;
    const TNewsStory& story = *game.todaysNews->GetStory(0);
    EXPECT_EQ(story.GetHeadline(), c.headline);
    EXPECT_EQ(story.GetWhoAbout(), c.whoAbout) << c.name;
    EXPECT_EQ(story.GetSpin(), c.spin) << c.name;
    EXPECT_EQ(story.GetIssueFocus(), 2);
    EXPECT_EQ(story.GetProfile(), 3);
    EXPECT_EQ(story.GetKind(), TNewsStory::kOneDay);
    EXPECT_EQ(experienceMomentum(game, kDunmere), c.momentum) << c.name;
  }
}

TEST_F(DayNews, AnEconomyThatHoldsMakesNoNewsAndCreditMomentumStaysInBounds) {
  TGameXml& game = Build(false);
  game.clearTurnSummaries();
  game.economy->trends.clear();
  // With no current trend, the value holds. Neither a story nor a summary line is produced.
  game.economy->currentTrend = nullptr;
  game.updateEconomy();
  EXPECT_EQ(game.todaysNews->GetCount(), 0);
  EXPECT_TRUE(summary(game, kDunmere).empty());

  // Like every other momentum, the credit stays within -2 .. 2.
  giveExperienceEntries(game);
  TIssue* experience = game.getPlayer(kDunmere)->leader->FindIssuePosition("experience");
  // 1.5 plus the +1 credit from the 4 to 5 rise would be 2.5, which is held at 2.
  experience->SetMomentum(kDunmere, 1.5);
  steerEconomy(game, 4, 5);
  withDraws({kHit}, [&] { game.updateEconomy(); });
  EXPECT_EQ(experience->GetMomentum(kDunmere), 2);
}

TEST_F(DayNews, InThePrimariesOneOfTheCloseFrontRunnersIsCredited) {
  TGameXml& game = Build(true);
  {
    // Seed 3 makes the poll repeatable; its national Blue shares are then replaced with 400 for
    // Dunmere and 380 for Kettering.
    TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
    game.takePoll(nullptr);
  }
  TParty& blue = *game.parties->GetPartyByName("BLU");
  blue.TakePrimaryPoll(game.pollHistory.back().get(), game.nation.get(), 0);
  TPercentages& shares = *blue.GetLatestPoll()->OwnRegionPercentages(game.nation.get());
  shares.Clear();
  shares.AddVotes(game.getPlayer(kDunmere)->leader.get(), 0, 400);
  shares.AddVotes(game.getPlayer(kKettering)->leader.get(), 0, 380);
  giveExperienceEntries(game);
  steerEconomy(game, 3, 2);
  // Both are within 4 points: the third draw picks the second of them.
  EXPECT_EQ(withDraws({kHit, kHit, 1}, [&] { game.updateEconomy(); }), 3);
  ASSERT_EQ(game.todaysNews->GetCount(), 1);
  EXPECT_EQ(game.todaysNews->GetStory(0)->GetWhoAbout(), kKettering);
  EXPECT_EQ(experienceMomentum(game, kKettering), -1);
}

TEST_F(DayNews, AThemeAttackingRivalsMayGetBadPress) {
  struct Case {
    int established;
    int attackingSlots;
    std::vector<int> draws;
    bool story;
    int drawn;
  };
  // The first draw is compared against the percentage out of 10000. At 4 %, 399 hits and 400
  // misses; at 2 %, 199 hits. Below level 3, a first hit leads to a second roll at 40 %, where
  // 3999 hits. With no attacking slot the chance is 0 %, but one draw is still taken.
  const Case cases[] = {
      {4, 2, {399}, true, 1},          // 4 %, well established: no second roll
      {4, 2, {400}, false, 1},         //
      {3, 1, {199}, true, 1},          // 2 %
      {2, 1, {kHit, 3999}, true, 2},   // then 40 %
      {2, 1, {kHit, 4000}, false, 2},  //
      {0, 1, {kHit, kHit}, false, 2},  // 0 %: never
      {4, 0, {kHit}, false, 1},        // no attack: 0 %, still rolled
  };
  for (const Case& c : cases) {
    TGameXml& game = Build();
    game.clearTurnSummaries();
    // Everyone but Dunmere leaves the race, so only his theme is checked.
    for (int p = 1; p < game.getNumPlayers(); ++p) game.getPlayer(p)->outOfRace = true;
    TPlayer& player = *game.getPlayer(kDunmere);
    player.leader->establishedLevel = c.established;
    for (int slot = 0; slot < Theme::kSlots; ++slot) {
      // Each slot gets issue 10 + slot. The first attackingSlots slots aim at Gillan, and the rest
      // aim at Dunmere himself.
      player.theme->SetSlotIssue(10 + slot, slot);
      // Slot 2 aims at himself, which is no attack.
      player.theme->SetSlotWho(slot < c.attackingSlots ? kGillan : kDunmere, slot);
    }
    EXPECT_EQ(withDraws(c.draws, [&] { game.checkNegativeTheme(); }), c.drawn) << c.established;
    if (!c.story) {
      EXPECT_EQ(game.todaysNews->GetCount(), 0) << c.established;
      EXPECT_TRUE(summary(game, kDunmere).empty());
      continue;
    }
    EXPECT_EQ(summary(game, kDunmere),
              std::vector<std::string>{
                  "We received a negative news article because our theme is attacking other candidates."});
    ASSERT_EQ(game.todaysNews->GetCount(), 1);
    const TNewsStory& story = *game.todaysNews->GetStory(0);
    EXPECT_EQ(story.GetHeadline(), "Dunmere Campaign Too Negative?");
    EXPECT_EQ(story.GetWhoAbout(), kDunmere);
    EXPECT_EQ(story.GetIssueFocus(), 0);
    // The story's profile follows establishment: 3 above level 3, otherwise 2.
    EXPECT_EQ(story.GetProfile(), c.established > 3 ? 3 : 2);
    EXPECT_EQ(story.GetSpin(), -1);
    EXPECT_EQ(story.GetKind(), TNewsStory::kOrdinary);
  }
}

namespace {

// A candidate deep in debt, with an ad on air, one in production, a private
// poll ordered, spies and spin points on today's story.
void spendEverything(TGameXml& game, int p) {
  // Funds of -1 put the candidate in debt. The ad with 0 days to make is on air, and the one with
  // 3 days is in production. The spin points go on today's story 0, so a story must already be in
  // the box.
  TPlayer& player = *game.getPlayer(p);
  player.leader->funds = -1;
  AdBox& ads = *player.adBox;
  for (int days : {0, 3}) {
    ads.CreateAd(-1, 0, "Ad", 1000, days, 50, 1, 0, 1.0, 3, 1, 1, 3, false, 0, 0);
    ads.SetDaysToMake(ads.GetCount() - 1, days);
  }
  player.privatePollsOrdered = 1;
  player.spies->AddSpy(kGillan);
  player.spies->AddSpy(kNettlefield);
  player.AddSpinPoints(game.todaysNews->GetStory(0), 2);
}

}  // namespace

TEST_F(DayNews, ACampaignOutOfMoneyIsReportedOnceAndStopsSpending) {
  TGameXml& game = Build();
  game.clearTurnSummaries();
  // This story is index 0, which the spin points need, and it pushes the out-of-money story to
  // index 1.
  game.todaysNews->AddStory(kGillan, 5, 3, 0, "Gillan Visits Docks", TNewsStory::kOrdinary);
  for (int p : {kDunmere, kKettering, kGillan}) spendEverything(game, p);
  // Dunmere's 10001 is reported while Gillan's 10000 is not, so the cut-off lies between them.
  // Kettering has control 1 and is not reported two days before the election.
  game.getPlayer(kDunmere)->leader->startingFunds = 10001;  // human, enough to have spent
  game.getPlayer(kKettering)->leader->startingFunds = 90000;
  game.getPlayer(kKettering)->control = 1;
  game.getPlayer(kGillan)->leader->startingFunds = 10000;  // too little to be news
  game.today = game.electionDay - 2;                       // a computer's debt is no news now
  game.checkOutOfMoney();

  EXPECT_EQ(summary(game, kDunmere), std::vector<std::string>{"Our campaign is out of money!"});
  EXPECT_TRUE(summary(game, kKettering).empty());
  EXPECT_TRUE(summary(game, kGillan).empty());
  ASSERT_EQ(game.todaysNews->GetCount(), 2);
  const TNewsStory& story = *game.todaysNews->GetStory(1);
  EXPECT_EQ(story.GetHeadline(), "Dunmere's Campaign Out Of Funds!");
  EXPECT_EQ(story.GetWhoAbout(), kDunmere);
  EXPECT_EQ(story.GetProfile(), 3);
  EXPECT_EQ(story.GetSpin(), -1);
  // outOfMoneyAnnounced is set only for the one reported. It is what keeps the report from
  // repeating on the second call.
  EXPECT_EQ(game.getPlayer(kDunmere)->outOfMoneyAnnounced, 1);
  EXPECT_EQ(game.getPlayer(kKettering)->outOfMoneyAnnounced, 0);
  // Every campaign in debt stops spending, reported or not: the production ad is dropped, the
  // on-air ad is halted, and polls, spies and spin points are cleared.
  for (int p : {kDunmere, kKettering, kGillan}) {
    const TPlayer& player = *game.getPlayer(p);
    ASSERT_EQ(player.adBox->GetCount(), 1) << p;
    EXPECT_EQ(player.adBox->GetDaysToMake(0), 0) << "the ad in production goes";
    EXPECT_EQ(player.adBox->IsHalted(0), 1);
    EXPECT_EQ(player.privatePollsOrdered, 0);
    EXPECT_EQ(player.spies->GetCount(), 0);
    EXPECT_EQ(player.GetTotalSpinPoints(), 0);
  }

  // Still in debt the next day: no second report.
  game.clearTurnSummaries();
  game.checkOutOfMoney();
  EXPECT_TRUE(summary(game, kDunmere).empty());
  EXPECT_EQ(game.todaysNews->GetCount(), 2);
  // A candidate in funds, or out of the race, is left alone.
  spendEverything(game, kNettlefield);
  game.getPlayer(kNettlefield)->outOfRace = true;
  game.checkOutOfMoney();
  EXPECT_EQ(game.getPlayer(kNettlefield)->spies->GetCount(), 2);
}

namespace {

class PollLeads : public MiniGame {
 protected:
  // Two public polls whose national shares (percent) are set.
  void SetPolls(const std::vector<double>& previous, const std::vector<double>& current) {
    // The history is cleared and refilled, previous then current. reportPollLeads compares these
    // two polls.
    game->pollHistory.clear();
    addPublicPoll(*game, previous);
    addPublicPoll(*game, current);
  }
};

}  // namespace

TEST_F(PollLeads, TheHeadlineNamesTheFrontRunner) {
  struct Case {
    const char* name;
    // Dunmere and Kettering are Blue, Gillan and Nettlefield Red.
    std::vector<double> previous, current;
    const char* headline;
    int about;
    int spin;
  };
  // Shares are in the order Dunmere, Kettering, Gillan, Nettlefield. Kettering overtaking 40 to 35
  // with 45 gives "Takes Lead" and spin 1. Dunmere's 40 is only 1.5 over 38.5, so the race is
  // even. Red's total of 25 + 20 = 45 beats Blue's 30, so Gillan is named despite Dunmere's higher
  // share. Gaps of 30, 5 and 2 read commanding, ahead and even.
  const Case cases[] = {
      {"a new leader in the party", {40, 30, 10, 5}, {35, 45, 10, 5}, "Kettering Takes Lead in Polls!", kKettering, 1},
      {"a new leader, not 2 points clear", {30, 0, 45, 0}, {40, 0, 38.5, 0}, "Dunmere And Gillan Even In Polls",
       kDunmere, 0},
      {"the parties' totals decide", {20, 0, 40, 10}, {30, 0, 25, 20}, "Gillan Comfortably Ahead Of Dunmere In Polls",
       kGillan, 0},
      {"commanding", {50, 0, 20, 0}, {50, 0, 20, 0}, "Dunmere Has Commanding Leads In Polls", kDunmere, 0},
      {"ahead", {40, 0, 35, 0}, {40, 0, 35, 0}, "Dunmere Ahead Of Gillan In Polls", kDunmere, 0},
      {"even", {40, 0, 38, 0}, {40, 0, 38, 0}, "Dunmere And Gillan Even In Polls", kDunmere, 0},
  };
  for (const Case& c : cases) {
    Build();
    SetPolls(c.previous, c.current);
    game->reportPollLeads();
    ASSERT_EQ(game->todaysNews->GetCount(), 1) << c.name;
    const TNewsStory& story = *game->todaysNews->GetStory(0);
    EXPECT_EQ(story.GetHeadline(), c.headline) << c.name;
    EXPECT_EQ(story.GetWhoAbout(), c.about) << c.name;
    EXPECT_EQ(story.GetSpin(), c.spin) << c.name;
    EXPECT_EQ(story.GetIssueFocus(), 0);
    EXPECT_EQ(story.GetProfile(), 3);
    EXPECT_EQ(story.GetKind(), TNewsStory::kOrdinary);
  }
}

TEST_F(PollLeads, NoHeadlineNamesARivalWhoIsNotThere) {
  TGameXml& game = Build();
  // Only Dunmere is in the race. At 10 % no story runs, but at 30 % alone he has "Commanding
  // Leads".
  for (int p = 1; p < game.getNumPlayers(); ++p) game.getPlayer(p)->outOfRace = true;
  SetPolls({10, 0, 0, 0}, {10, 0, 0, 0});
  game.reportPollLeads();
  EXPECT_EQ(game.todaysNews->GetCount(), 0);
  SetPolls({30, 0, 0, 0}, {30, 0, 0, 0});
  game.reportPollLeads();
  ASSERT_EQ(game.todaysNews->GetCount(), 1);
  EXPECT_EQ(game.todaysNews->GetStory(0)->GetHeadline(), "Dunmere Has Commanding Leads In Polls");
  // One poll is no trend.
  game.pollHistory.erase(game.pollHistory.begin());
  game.reportPollLeads();
  EXPECT_EQ(game.todaysNews->GetCount(), 1);
}

TEST_F(DayNews, EconomyWordsImportanceColoursAndTheRankedBox) {
  TGameXml& game = Build();
  const char* english[] = {"Very Weak", "Weak", "Mediocre", "Strong", "Very Strong"};
  const char* german[] = {"Sehr schwach", "Schwach", "Mittelmäßig", "Stark", "Sehr stark"};
  // The economy value runs 1..5 and picks index value - 1 from language 0 (English) or 1 (German).
  for (int value = 1; value <= 5; ++value) {
    game.economy->value = value;
    game.language = 0;
    EXPECT_EQ(game.getEconomyText(0), english[value - 1]);
    game.language = 1;
    EXPECT_EQ(game.getEconomyText(0), german[value - 1]);
  }
  EXPECT_EQ(TGameXml::getImportanceColour(1), clYellow);
  EXPECT_EQ(TGameXml::getImportanceColour(2), RGB(255, 128, 0));
  EXPECT_EQ(TGameXml::getImportanceColour(3), clRed);
  EXPECT_EQ(TGameXml::getImportanceColour(4), clFuchsia);
  // Importance outside 1..4 falls back to white.
  EXPECT_EQ(TGameXml::getImportanceColour(0), clWhite);
  EXPECT_EQ(TGameXml::getImportanceColour(5), clWhite);

  TNewsBox& box = *game.todaysNews;
  box.AddStory(-1, -1, 9, 0, "Election Begins!", TNewsStory::kOrdinary);
  for (int profile : {1, 5, 2, 4}) box.AddStory(0, 4, profile, 1, "Story " + std::to_string(profile), 0);
  // Only the two highest profiles remain, 5 then 4. "Election Begins!" and profiles 1 and 2 are
  // dropped, and every kept story is marked as not new.
  game.updateNewsBox();
  ASSERT_EQ(box.GetCount(), 2);
  EXPECT_EQ(box.GetStory(0)->GetHeadline(), "Story 5");
  EXPECT_EQ(box.GetStory(1)->GetHeadline(), "Story 4");
  for (int s = 0; s < box.GetCount(); ++s) EXPECT_EQ(box.IsNew(s), 0);
}
