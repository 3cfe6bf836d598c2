#include "data/world/economy.h"

#include <gtest/gtest.h>

#include "data/fake_game.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"
#include "support/test_support.h"
#include "world/world_fixture.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;
using world_test::ExpectRoundTrip;

TEST(EconomySpeed, Keywords) {
  const std::vector<std::pair<const char*, int>> cases = {{"slow", 1},   {"Normal", 2}, {"FAST", 3},
                                                          {"medium", 0}, {"", 0},       {"fast ", 3},
                                                          {"fa st", 0}};
  for (const auto& [text, speed] : cases) EXPECT_EQ(parseEconomySpeed(text), speed) << text;
}

class EconomyTest : public ::testing::Test {
 protected:
  EconomyTest() : economy(&game) {
    game.startDate = 40000;
    game.today = 40000;
    game.electionDay = 40100;
  }

  EconomyTrend* addTrend(int target, int weight, int speed) {
    auto t = std::make_unique<EconomyTrend>();
    t->targetValue = target;
    t->weight = weight;
    t->speed = speed;
    EconomyTrend* raw = t.get();
    economy.AddTrend(std::move(t));
    return raw;
  }

  // One Advance with the raw draws scripted; returns how many were drawn.
  int advance(std::vector<int> raws) {
    auto source = std::make_unique<TScriptedRandom>(std::move(raws));
    TScriptedRandom* s = source.get();
    TScopedRandom scope(std::move(source));
    economy.Advance();
    return s->Drawn();
  }

  TFakeGame game;
  TEconomy economy;
};

TEST_F(EconomyTest, TrendsAreDrawnByTheirExactWeights) {
  EconomyTrend* a = addTrend(1, 2, 1);
  addTrend(2, 0, 1);
  EconomyTrend* c = addTrend(5, 3, 1);
  EXPECT_EQ(economy.totalWeight, 5);
  const std::vector<std::pair<int, EconomyTrend*>> draws = {{0, a}, {1, a}, {2, c}, {4, c}, {5, a}};
  for (const auto& [raw, trend] : draws) {
    TScopedRandom random({raw});
    economy.PickTrend();
    EXPECT_EQ(economy.currentTrend, trend) << raw;
  }
  EXPECT_EQ(economy.GetTrend(3), nullptr);
  EXPECT_EQ(economy.GetTrend(-1), nullptr);
}

TEST_F(EconomyTest, NoTrendsChangeNothing) {
  EXPECT_EQ(advance({0}), 0);
  EXPECT_EQ(economy.value, 3);
  TStringList lines;
  economy.Save(lines);
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"3", "0", "0", "0", "-1"}));
}

TEST_F(EconomyTest, ChanceOfAMoveGrowsWithTimeDistanceAndSpeed) {
  addTrend(1, 5, 2);
  // First day: no chance at all, whatever the draw.
  EXPECT_EQ(advance({0, 0, 0}), 3);
  EXPECT_EQ(economy.value, 3);

  // Half way, distance 2, speed draw 1: x = 50 / (100 / (2 x 2)) = 2 percent.
  // The trend is kept, so only the speed and the chance are drawn.
  game.today = 40050;
  EXPECT_EQ(advance({1, 200}), 2);
  EXPECT_EQ(economy.value, 3);
  advance({1, 199});
  EXPECT_EQ(economy.value, 2);
  EXPECT_EQ(economy.step, 0);
  EXPECT_NE(economy.currentTrend, nullptr);

  // Distance 1, speed draw 0: x = 0.5 percent. Reaching the target drops the trend.
  advance({0, 50});
  EXPECT_EQ(economy.value, 2);
  advance({0, 49});
  EXPECT_EQ(economy.value, 1);
  EXPECT_EQ(economy.currentTrend, nullptr);
  EXPECT_EQ(economy.GetTrendCount(), 0);
  EXPECT_EQ(economy.totalWeight, 0);
}

TEST_F(EconomyTest, TheSpeedFactorIsDrawnBelowTheTrendsSpeed) {
  addTrend(1, 5, 2);
  game.today = 40050;
  advance({0, 0, 9999});  // picks the trend; no move
  // Speed 2: a draw of 2 is factor 1, x = 50 / (100 / 2) = 1 percent.
  advance({2, 100});
  EXPECT_EQ(economy.value, 3);
  advance({2, 99});
  EXPECT_EQ(economy.value, 2);
  // A draw of 3 is factor 2 at distance 1: x = 1 percent again.
  advance({3, 100});
  EXPECT_EQ(economy.value, 2);
  advance({3, 99});
  EXPECT_EQ(economy.value, 1);
}

TEST_F(EconomyTest, AReachedTargetRarelyDropsButNeverLeavesTheScale) {
  addTrend(3, 1, 1);
  game.today = 40050;
  advance({0, 1});  // one in ten thousand: not this time
  EXPECT_EQ(economy.value, 3);
  advance({0, 0});
  EXPECT_EQ(economy.value, 2);
  EXPECT_EQ(economy.GetTrendCount(), 1);  // kept until the level is back

  economy.value = 1;
  economy.GetTrend(0)->targetValue = 1;
  advance({0, 0});
  EXPECT_EQ(economy.value, 1);
  // A target beyond the scale is followed only to its edge.
  addTrend(9, 1, 1);
  economy.value = 5;
  economy.currentTrend = economy.GetTrend(economy.GetTrendCount() - 1);
  advance({0, 0, 0});
  EXPECT_EQ(economy.value, 5);
}

TEST_F(EconomyTest, CampaignOfNoDaysDoesNotDivideByZero) {
  game.electionDay = game.startDate;
  addTrend(5, 1, 1);
  // Counted as the last day: distance 2 gives a 2 percent chance.
  advance({0, 0, 199});
  EXPECT_EQ(economy.value, 4);
  advance({0, 100});  // distance 1 now: 1 percent
  EXPECT_EQ(economy.value, 4);
}

TEST_F(EconomyTest, SavedStateKeepsTheCurrentTrend) {
  economy.value = 4;
  addTrend(1, 2, 1);
  EconomyTrend* b = addTrend(5, 3, 3);
  addTrend(2, 4, 0);
  economy.currentTrend = b;
  TStringList lines;
  economy.Save(lines);
  EXPECT_EQ(LinesOf(lines),
            (std::vector<std::string>{"4", "0", "9", "3", "1", "2", "1", "5", "3", "3", "2", "4", "0", "1"}));
  ExpectRoundTrip([&](TStrings& l) { economy.Save(l); },
                  [&](const TStrings& l, int i, TStrings& again) {
                    TEconomy back(&game);
                    const int end = back.Load(l, i);
                    EXPECT_EQ(end, i + 5 + 3 * 3);
                    EXPECT_EQ(back.currentTrend, back.GetTrend(1));
                    back.Save(again);
                    return end;
                  });
}

TEST_F(EconomyTest, MalformedTextIsRefusedAndLeavesTheEconomyAsItWas) {
  addTrend(1, 2, 1);
  economy.currentTrend = economy.GetTrend(0);
  const std::vector<std::vector<std::string>> broken = {
      {"3", "0", "0", "-1", "-1"},                // negative count
      {"3", "0", "2", "1", "1", "2", "1", "1"},   // current trend beyond the list
      {"3", "0", "2", "1", "1", "2", "1", "-2"},  // current trend below -1
      {"3", "0", "2", "2", "1", "2", "1"},        // trends cut short
  };
  for (const auto& text : broken) {
    TStringList lines = MakeLines(text);
    EXPECT_THROW(economy.Load(lines, 0), ESavedStateError);
    EXPECT_EQ(economy.GetTrendCount(), 1);
    EXPECT_EQ(economy.currentTrend, economy.GetTrend(0));
  }
}
