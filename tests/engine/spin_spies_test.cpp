// Spinning today's stories, scandals breaking from opposition research, and
// spies paid, caught, helping and getting in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/activities/breakthrough.h"
#include "data/activities/policy_speeches_box.h"
#include "data/activities/research.h"
#include "data/campaign/spies_box.h"
#include "data/campaign/spy.h"
#include "data/candidates/leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/world/relations.h"
#include "mini_game.h"
#include "news_steps.h"

using namespace news_steps;

namespace {

int relation(TGameXml& game, int a, int b) { return game.getPlayer(a)->leader->relations->relationLevel[b]; }

void setRelations(TGameXml& game, int level) {
  for (int a = 0; a < game.getNumPlayers(); ++a)
    for (int b = 0; b < game.getNumPlayers(); ++b) game.getPlayer(a)->leader->relations->SetRelationLevel(b, level);
}

// A spy on the target, inside or still trying to get in.
int plantSpy(TPlayer& player, int target, bool inside) {
  player.spies->spies.push_back(std::make_unique<Spy>(1, target));
  player.spies->spies.back()->infiltrated = inside ? 1 : 0;
  return player.spies->GetCount() - 1;
}

class Spin : public MiniGame {
 protected:
  TGameXml& BuildQuiet() {
    TGameXml& game = Build();
    game.setDaysPerTurn();  // 7 in the primaries
    setRelations(game, 50);
    game.clearTurnSummaries();
    for (const auto& player : game.players) player->leader->establishedLevel = 3;
    return game;
  }

  TNewsStory& AddStory(int about, int spin, int profile, int kind, const std::string& headline) {
    game->todaysNews->AddStory(about, 4, profile, spin, headline, kind);
    return *game->todaysNews->GetStory(game->todaysNews->GetCount() - 1);
  }
};

}  // namespace

TEST_F(Spin, SuccessChanceByPointsAndEstablishment) {
  TGameXml& game = BuildQuiet();
  TNewsStory& story = AddStory(kGillan, 0, 3, TNewsStory::kOrdinary, "Docks");
  struct Case {
    int points, established, percent;
  };
  const Case cases[] = {{1, 3, 25}, {1, 1, 0}, {2, 5, 100}, {0, 5, 0}, {5, 3, 100}, {2, 2, 25}, {3, 4, 100}, {2, 3, 50}};
  for (const Case& c : cases) {
    TPlayer& player = *game.getPlayer(kDunmere);
    player.spinPoints.clear();
    player.AddSpinPoints(&story, c.points);
    player.leader->establishedLevel = c.established;
    EXPECT_EQ(game.getSpinSuccessChance(kDunmere, 0), c.percent) << c.points << " " << c.established;
  }
  EXPECT_EQ(game.getSpinSuccessChance(9, 0), 0);
}

TEST_F(Spin, OwnStoriesGrowWhenGoodAndShrinkWhenBad) {
  struct Case {
    const char* name;
    int kind, spin, profile;
    int spinAfter, profileAfter;  // after the clamp and the day's ageing
    bool stillSpinnable;
  };
  const Case cases[] = {
      {"neutral story", TNewsStory::kOrdinary, 0, 3, 1, 3, false},
      {"bad story", TNewsStory::kOrdinary, -1, 3, 0, 1, false},
      {"own scandal", TNewsStory::kScandal, 0, 5, 0, 3, true},
  };
  for (const Case& c : cases) {
    TGameXml& game = BuildQuiet();
    TNewsStory& story = AddStory(kDunmere, c.spin, c.profile, c.kind, "Dunmere Story");
    game.getPlayer(kDunmere)->AddSpinPoints(&story, 1);
    // Resentment roll (never against oneself), the 25 % spin, a scandal's
    // exhaustion roll.
    EXPECT_EQ(withDraws({kHit, 2499, kMiss}, [&] { game.spinNewsStories(); }),
              c.kind == TNewsStory::kScandal ? 3 : 2)
        << c.name;
    ASSERT_EQ(game.todaysNews->GetCount(), 1) << c.name;
    const TNewsStory& after = *game.todaysNews->GetStory(0);
    EXPECT_EQ(after.GetSpin(), c.spinAfter) << c.name;
    EXPECT_EQ(after.GetProfile(), c.profileAfter) << c.name;
    EXPECT_EQ(after.IsSpinnable() != 0, c.stillSpinnable) << c.name;
    EXPECT_EQ(game.getPlayer(kDunmere)->GetTotalSpinPoints(), 0);
    EXPECT_EQ(relation(game, kDunmere, kDunmere), 50);
    EXPECT_EQ(summary(game, kNettlefield),
              (std::vector<std::string>{"Dunmere successfully spun story \"Dunmere Story\"", ""}))
        << c.name;
  }
}

TEST_F(Spin, RivalsSpinAStoryDownOnceForSureThenByChance) {
  for (int second : {kMiss, kHit}) {
    TGameXml& game = BuildQuiet();
    TNewsStory& story = AddStory(kGillan, 1, 3, TNewsStory::kOrdinary, "Gillan Opens Bridge");
    game.getPlayer(kDunmere)->AddSpinPoints(&story, 5);
    game.getPlayer(kKettering)->AddSpinPoints(&story, 5);
    game.getPlayer(kNettlefield)->AddSpinPoints(&story, 5);
    game.getPlayer(kNettlefield)->outOfRace = true;
    // Each: resentment (100 %), spin (100 %); the second success then needs
    // the 20 % roll.
    EXPECT_EQ(withDraws({kMiss, kMiss, kMiss, kMiss, second}, [&] { game.spinNewsStories(); }), 5);
    const TNewsStory& after = *game.todaysNews->GetStory(0);
    // Good news played down (spin 0, profile 2), then once more only when the
    // roll lets it (spin -1, profile back up to 3); a day's ageing follows.
    EXPECT_EQ(after.GetSpin(), second == kHit ? -1 : 0);
    EXPECT_EQ(after.GetProfile(), second == kHit ? 2 : 1);
    EXPECT_EQ(relation(game, kGillan, kDunmere), 49);
    EXPECT_EQ(relation(game, kKettering, kGillan), 49);
    EXPECT_EQ(relation(game, kGillan, kNettlefield), 50);
    EXPECT_EQ(summary(game, kGillan),
              (std::vector<std::string>{"Dunmere successfully spun story \"Gillan Opens Bridge\"",
                                        "Kettering successfully spun story \"Gillan Opens Bridge\"", ""}));
  }
}

TEST_F(Spin, SpiesInsideMayRescueAFailedSpin) {
  for (bool helped : {true, false}) {
    TGameXml& game = BuildQuiet();
    for (const auto& player : game.players) player->turnSummary.Add("Summary");
    TNewsStory& story = AddStory(kGillan, -1, 3, TNewsStory::kOrdinary, "Gillan Under Fire");
    TPlayer& dunmere = *game.getPlayer(kDunmere);
    dunmere.AddSpinPoints(&story, 1);
    dunmere.leader->establishedLevel = 1;  // 0 % of his own
    plantSpy(dunmere, kGillan, false);     // still trying: never helps
    plantSpy(dunmere, kNettlefield, true); // aims elsewhere
    plantSpy(dunmere, kGillan, true);
    // Resentment, his own spin, the one spy that may help.
    EXPECT_EQ(withDraws({kMiss, kHit, helped ? 999 : 1000}, [&] { game.spinNewsStories(); }), 3);
    const TNewsStory& after = *game.todaysNews->GetStory(0);
    if (helped) {
      // Bad news played up: spin -2, clamped to -1; profile 4, aged to 3.
      EXPECT_EQ(after.GetSpin(), -1);
      EXPECT_EQ(after.GetProfile(), 3);
      EXPECT_EQ(summary(game, kDunmere),
                (std::vector<std::string>{"Summary", "Our spy has helped us successfully spin!", "",
                                          "Dunmere successfully spun story \"Gillan Under Fire\"", ""}));
      EXPECT_EQ(summary(game, kGillan),
                (std::vector<std::string>{"Summary", "", "Dunmere successfully spun story \"Gillan Under Fire\"", ""}));
    } else {
      EXPECT_EQ(after.GetSpin(), -1);
      EXPECT_EQ(after.GetProfile(), 2);
      EXPECT_EQ(summary(game, kDunmere),
                (std::vector<std::string>{"Summary", "",
                                          "Our spin attempts for story \"Gillan Under Fire\" were unsuccessful."}));
      EXPECT_EQ(summary(game, kGillan), std::vector<std::string>{"Summary"});
    }
    EXPECT_EQ(dunmere.GetTotalSpinPoints(), 0);
  }
}

// Against a rival's story a spy's help counts for sure while fewer than two
// spins have: after one own success the first spy helps for sure, the next
// only with the 20 % roll.
TEST_F(Spin, ASpysHelpCountsForSureUpToTwoSpins) {
  for (int third : {kMiss, kHit}) {
    TGameXml& game = BuildQuiet();
    TNewsStory& story = AddStory(kGillan, 1, 3, TNewsStory::kOrdinary, "Gillan Opens Bridge");
    game.getPlayer(kDunmere)->AddSpinPoints(&story, 5);  // 100 %
    for (int n : {kKettering, kNettlefield}) {
      TPlayer& p = *game.getPlayer(n);
      p.AddSpinPoints(&story, 1);
      p.leader->establishedLevel = 1;  // 0 % of his own
      plantSpy(p, kGillan, true);
    }
    // Dunmere: resentment, spin. Kettering and Nettlefield: resentment,
    // spin, the spy's 10 %; Nettlefield's help then needs the 20 % roll.
    EXPECT_EQ(withDraws({kMiss, kMiss, kMiss, kMiss, 999, kMiss, kMiss, 999, third},
                        [&] { game.spinNewsStories(); }),
              9);
    // Good news down (spin 0, profile 2), then up as bad news (-1, 3), then
    // with the roll once more (-2, 4); clamped to -1 and aged by 1.
    const TNewsStory& after = *game.todaysNews->GetStory(0);
    EXPECT_EQ(after.GetSpin(), -1);
    EXPECT_EQ(after.GetProfile(), third == kHit ? 3 : 2);
  }
}

TEST_F(Spin, OnlyScandalsStaySpinnableUntilTheyExhaustThemselves) {
  TGameXml& game = BuildQuiet();
  AddStory(kGillan, -1, 9, TNewsStory::kScandal, "Gillan Scandal!!!");
  AddStory(kGillan, 0, 5, TNewsStory::kOrdinary, "Gillan Tours");
  // Nobody spins: only the scandal rolls to end.
  EXPECT_EQ(withDraws({kMiss}, [&] { game.spinNewsStories(); }), 1);
  EXPECT_EQ(game.todaysNews->IsSpinnable(0), 1);
  EXPECT_EQ(game.todaysNews->IsSpinnable(1), 0);
  EXPECT_TRUE(summary(game, kDunmere).empty());
  EXPECT_EQ(withDraws({999}, [&] { game.spinNewsStories(); }), 1);
  EXPECT_EQ(game.todaysNews->IsSpinnable(0), 0);
  EXPECT_EQ(summary(game, kDunmere),
            std::vector<std::string>{"The Gillan scandal has exhausted itself - no more spinning on this story."});
  EXPECT_EQ(withDraws({kHit}, [&] { game.spinNewsStories(); }), 0);
}

namespace {

using Scandals = Spin;

void addScandal(TPlayer& player, int subject, int target, int damage, int usedWhere) {
  auto b = std::make_unique<Breakthrough>(subject, target);
  b->scandal = 1;
  b->beingResearched = 0;
  b->inUse = 1;
  b->usedWhere = usedWhere;
  b->damage = damage;
  player.research->breakthroughs.push_back(std::move(b));
}

}  // namespace

TEST_F(Scandals, ReleasedScandalsBreakTheSameDay) {
  TGameXml& game = BuildQuiet();
  for (const auto& player : game.players) {
    player->control = 0;  // no computer theme rolls
    player->policySpeeches->SetAvailable(1, 0);
  }
  TPlayer& dunmere = *game.getPlayer(kDunmere);
  addScandal(dunmere, 1, kGillan, 2, 0);        // to the press: breaks, sticks at 80 %
  addScandal(dunmere, 1, kGillan, 2, 1);        // used by an ad: stays
  addScandal(dunmere, 0, kNettlefield, 0, 0);   // damage 0 never sticks
  addScandal(dunmere, 2, 9, 2, 0);              // no such candidate: stays
  addScandal(dunmere, 3, kKettering, 5, 0);     // damage above 2 counts as 1: 40 %
  dunmere.research->breakthroughs.push_back(std::make_unique<Breakthrough>(8, -1));
  game.getPlayer(kGillan)->leader->focusModifiers.setValue(1, 3);
  game.getPlayer(kKettering)->leader->focusModifiers.setValue(3, 1);

  EXPECT_EQ(withDraws({7999, kHit, 3999}, [&] { game.runScandals(); }), 3);
  EXPECT_EQ(game.getPlayer(kGillan)->leader->GetFocusModifier(1), 2);
  EXPECT_EQ(game.getPlayer(kKettering)->leader->GetFocusModifier(3), 1);  // left alone, nothing said
  EXPECT_EQ(relation(game, kDunmere, kGillan), 41);
  EXPECT_EQ(relation(game, kNettlefield, kDunmere), 47);
  EXPECT_EQ(relation(game, kKettering, kDunmere), 44);
  EXPECT_EQ(summary(game, kKettering),
            (std::vector<std::string>{"Scandal on Gillan!", "Scandal on Gillan sticks! (-1 to Integrity.)", "",
                                      "Scandal on Nettlefield!", "", "Scandal on Kettering!", ""}));
  ASSERT_EQ(game.todaysNews->GetCount(), 3);
  struct Story {
    const char* headline;
    int about, slot, profile;
  };
  const Story stories[] = {
      {"Gillan Scandal!!!", kGillan, 1, 9}, {"Nettlefield Scandal!!!", kNettlefield, 0, 3},
      {"Kettering Scandal!!!", kKettering, 3, 6}};
  for (int s = 0; s < 3; ++s) {
    const TNewsStory& story = *game.todaysNews->GetStory(s);
    EXPECT_EQ(story.GetHeadline(), stories[s].headline);
    EXPECT_EQ(story.GetWhoAbout(), stories[s].about);
    EXPECT_EQ(story.GetIssueFocus(), stories[s].slot);
    EXPECT_EQ(story.GetProfile(), stories[s].profile);
    EXPECT_EQ(story.GetSpin(), -1);
    EXPECT_EQ(story.GetKind(), TNewsStory::kScandal);
  }
  EXPECT_TRUE(game.getPlayer(kNettlefield)->policySpeeches->IsAvailable(1));
  // What did not break is still there, in order.
  ASSERT_EQ(dunmere.research->GetCount(), 3);
  EXPECT_EQ(dunmere.research->GetUsedWhere(0), 1);
  EXPECT_EQ(dunmere.research->GetTarget(1), 9);
  EXPECT_FALSE(dunmere.research->IsScandal(2));
}

namespace {

using Spies = Spin;

}  // namespace

TEST_F(Spies, ActOnlyOnTheLastDayOfTheTurn) {
  TGameXml& game = BuildQuiet();
  TPlayer& dunmere = *game.getPlayer(kDunmere);
  plantSpy(dunmere, kGillan, true);
  plantSpy(dunmere, kNettlefield, false);
  plantSpy(dunmere, 9, true);  // a target that is no player: passed over
  dunmere.research->StartResearch(1, kGillan);
  const int funds = dunmere.leader->funds;
  const int upkeep = dunmere.spies->GetSpyUpkeep(0);

  game.today = game.startDate + 5;
  EXPECT_EQ(withDraws({kHit}, [&] { game.runSpies(); }), 0);
  EXPECT_EQ(dunmere.leader->funds, funds);
  EXPECT_EQ(dunmere.spies->GetCount(), 3);

  // Caught (24 is inside 0.25 %), a scandal too; the next spy is still
  // trying, so it cannot help the research.
  game.today = game.startDate + 6;
  EXPECT_EQ(withDraws({24, kHit, 25}, [&] { game.runSpies(); }), 3);
  EXPECT_EQ(dunmere.leader->funds, funds - 3 * upkeep);
  ASSERT_EQ(dunmere.spies->GetCount(), 2);
  EXPECT_EQ(dunmere.spies->GetSpyTarget(0), kNettlefield);
  EXPECT_TRUE(dunmere.research->IsResearching());
  EXPECT_EQ(summary(game, kDunmere),
            (std::vector<std::string>{"One of our spies has been caught!", "Our spy has caused a scandal!"}));
  EXPECT_EQ(summary(game, kGillan), std::vector<std::string>{"We have caught a spy!"});
  EXPECT_EQ(relation(game, kDunmere, kGillan), 44);
  ASSERT_EQ(game.todaysNews->GetCount(), 1);
  const TNewsStory& story = *game.todaysNews->GetStory(0);
  EXPECT_EQ(story.GetHeadline(), "Spy Working For Dunmere's Campaign Caught By Gillan!");
  EXPECT_EQ(story.GetWhoAbout(), kDunmere);
  EXPECT_EQ(story.GetIssueFocus(), 1);
  EXPECT_EQ(story.GetProfile(), 3);
  EXPECT_EQ(story.GetKind(), TNewsStory::kScandal);

  // A spy inside helps finish research on an attribute (2 %), whoever it
  // aims at; finishing it draws the scandal's damage.
  game.clearTurnSummaries();
  dunmere.spies->spies[0]->infiltrated = 1;
  EXPECT_EQ(withDraws({25, 199, kHit, kHit}, [&] { game.runSpies(); }), 4);
  EXPECT_FALSE(dunmere.research->IsResearching());
  EXPECT_EQ(summary(game, kDunmere),
            (std::vector<std::string>{"Our spy has helped us complete our scandal research!",
                                      "Scandal research completed."}));
  EXPECT_EQ(dunmere.spies->GetCount(), 2);
}

TEST_F(Spies, CaughtWithoutAScandalAndTheDailyInfiltrationReport) {
  TGameXml& game = BuildQuiet();
  TPlayer& kettering = *game.getPlayer(kKettering);
  plantSpy(kettering, kGillan, false);
  plantSpy(kettering, kNettlefield, true);
  game.today = game.startDate + 6;
  EXPECT_EQ(withDraws({24, kMiss, kMiss}, [&] { game.runSpies(); }), 3);
  EXPECT_EQ(kettering.spies->GetCount(), 1);
  EXPECT_EQ(game.todaysNews->GetCount(), 0);
  EXPECT_EQ(relation(game, kKettering, kGillan), 47);

  // A trying spy rolls every day at a growing chance; one inside is quiet.
  plantSpy(kettering, kGillan, false);
  game.clearTurnSummaries();
  EXPECT_EQ(withDraws({200}, [&] { game.reportSpies(); }), 1);  // 2 %: fails
  EXPECT_TRUE(summary(game, kKettering).empty());
  EXPECT_EQ(withDraws({399}, [&] { game.reportSpies(); }), 1);  // 4 %: gets in
  EXPECT_EQ(summary(game, kKettering),
            std::vector<std::string>{"Our spy has infiltrated our opponent's headquarters!"});
  EXPECT_EQ(withDraws({kHit}, [&] { game.reportSpies(); }), 0);
  kettering.outOfRace = true;
  plantSpy(kettering, kGillan, false);
  EXPECT_EQ(withDraws({kHit}, [&] { game.reportSpies(); }), 0);
}
