// Goal sentences, spectrum names and the campaign score.
#include "screens/kit/goal_texts.h"

#include <gtest/gtest.h>

#include "data/player/player.h"
#include "shared/xml/xml_node.h"

namespace {

using Goals = std::vector<PlayerGoal>;

std::string fromPlayer(const Goals& goals) {
  auto player = TPlayer::TPlayerForLoading(nullptr);
  for (const PlayerGoal& g : goals) player->AddGoal(g.key, g.value);
  return goalText(player.get());
}

std::unique_ptr<TXmlNode> goalsElement(const Goals& goals) {
  auto root = std::make_unique<TXmlNode>();
  root->name = "goals";
  for (const PlayerGoal& g : goals) {
    auto child = std::make_unique<TXmlNode>(root.get());
    child->name = g.key;
    child->setText(g.value);
    root->addChild(std::move(child));
  }
  return root;
}

}  // namespace

TEST(GoalText, PiecesJoinAsTheyCome) {
  struct Case {
    Goals goals;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{{"majority_government", "1"}}, "Win a Majority Government"},
      {{{"majority_government", "0"}, {"seats", "-1"}, {"percentage", "-1"}}, ""},
      {{{"official_opposition", "1"}, {"seats", "50"}}, "Become the Official Opposition, with at least 50 Electoral Votes"},
      {{{"percentage", "45"}, {"seats", "270"}}, "Win at least 45% Nationally and 270 Electoral Votes"},
      {{{"seats", "1"}}, "Win at least 1 Electoral Vote"},
      {{{"seats", "0"}}, "Win at least 0 Electoral Votes"},
      {{{"percentage", "-1"}, {"seats", "300"}}, "Win at least 300 Electoral Votes"},
      {{{"minority_government", "1"}, {"percentage", "40"}}, "Win a Minority Government, with at least 40% Nationally"},
      // Two government goals run together: the sentence has always read so.
      {{{"majority_government", "1"}, {"minority_government", "1"}},
       "Win a Majority GovernmentWin a Minority Government"},
      {{{"unknown", "5"}, {"seats", "2"}}, "Win at least 2 Electoral Votes"},
      // The percentage is shown as its text; the seats as their number.
      {{{"percentage", "045"}, {"seats", "0270"}}, "Win at least 045% Nationally and 270 Electoral Votes"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fromPlayer(c.goals), c.text) << c.text;
    EXPECT_EQ(goalTextFromXml(goalsElement(c.goals).get()), c.text) << c.text;
  }
  EXPECT_EQ(goalText(nullptr), "");
  EXPECT_EQ(goalTextFromXml(nullptr), "");
}

TEST(GoalText, ListOrderAgainstElementOrder) {
  // The player's list is read in its own order; the element always in the
  // fixed one, so a seats goal listed first joins differently.
  const Goals goals = {{"seats", "100"}, {"percentage", "30"}, {"official_opposition", "1"}};
  EXPECT_EQ(fromPlayer(goals), "Win at least 100 Electoral Votes, with at least 30% NationallyBecome the Official Opposition");
  EXPECT_EQ(goalTextFromXml(goalsElement(goals).get()),
            "Become the Official Opposition, with at least 30% Nationally and 100 Electoral Votes");
  // The element's government goals count by number: "00" is still no goal.
  EXPECT_EQ(goalTextFromXml(goalsElement({{"majority_government", "00"}}).get()), "");
  EXPECT_EQ(fromPlayer({{"majority_government", "00"}}), "Win a Majority Government");
}

TEST(SpectrumName, SevenStepsAndNothingOutside) {
  const char* names[] = {"", "Far-Left", "Left", "Center-Left", "Centrist", "Center-Right", "Right", "Far-Right", ""};
  for (int p = 0; p <= 8; ++p) EXPECT_EQ(spectrumName(p), names[p]) << p;
  EXPECT_EQ(spectrumName(-1), "");
}

TEST(CalcScore, ExtendedPrecisionTable) {
  struct Case {
    int won, total, popular, score;
  } cases[] = {
      {303, 537, 50, 32}, {270, 538, 50, 25}, {286, 538, 51, 30}, {0, 538, 30, 0},
      // 64-bit doubles would give 104 here.
      {538, 538, 60, 102},
      // p = 49: the popular term is -6 (toward zero), not -7, which would
      // give 29.
      {300, 538, 49, 30},
      // 538 x 1.2 lies just below 645.6 here as well: 84, where doubles give 85.
      {538, 538, 50, 84},
      // Far below the line: clamped at 0.
      {100, 538, 20, 0},
      // No votes at all: nothing to score.
      {0, 0, 50, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(calcScore(c.won, c.total, c.popular), c.score) << c.won << "/" << c.total << " " << c.popular;
}
