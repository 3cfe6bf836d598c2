// Extreme numbers from a shared scenario, a shared save and a peer's orders:
// each is refused naming where it sits, and a value at the edge of its range
// is read and played for two turns without fault (the sanitizers watch).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>

#include "data/activities/activity.h"
#include "data/ads/ad_box.h"
#include "data/ads/ad_types.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "mini_game.h"
#include "platform/rtl/files.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"
#include "shared/xml/xml_node.h"

namespace {

struct TScenarioEdit {
  const char* what;
  const char* file;
  const char* from;
  const char* to;
  // What the refusal must name: the element and the value.
  const char* element;
  const char* value;
};

const TScenarioEdit kRefusedScenarios[] = {
    {"ad credits granted one at a time", "parties.xml", "<credits>2</credits>", "<credits>2147483647</credits>",
     "<credits>", "2147483647"},
    {"funds no int holds", "parties.xml", "<funds>800000</funds>", "<funds>1e308</funds>", "<funds>", "1e308"},
    {"funds past half an int, added to a candidate's at the nomination", "parties.xml", "<funds>800000</funds>",
     "<funds>1000000001</funds>", "<funds>", "1000000001"},
    {"an ad budget below any int", "ads.xml", "<budget>5000</budget>", "<budget>-1e308</budget>", "<budget>",
     "-1e308"},
    {"a whole number past 64 bits", "parties.xml", "<established>4</established>",
     "<established>99999999999999999999</established>", "<established>", "99999999999999999999"},
    {"a whole number past any real", "parties.xml", "<established>4</established>",
     "<established>1e400</established>", "<established>", "1e400"},
    {"an attribute squared in play", "parties.xml", "<charisma>3</charisma>", "<charisma>2147483647</charisma>",
     "<charisma>", "2147483647"},
    {"an endorser's momentum", "endorsers.xml", "<momentum>1</momentum>", "<momentum>2147483647</momentum>",
     "<momentum>", "2147483647"},
    {"a region's population", "political_units.xml", "<population>1000000</population>",
     "<population>-2147483648</population>", "<population>", "-2147483648"},
};

class HostileScenario : public MiniGame, public ::testing::WithParamInterface<TScenarioEdit> {};

TEST_P(HostileScenario, IsRefusedNamingTheFileTheElementAndTheValue) {
  const TScenarioEdit& edit = GetParam();
  staged.Replace(edit.file, edit.from, edit.to);
  try {
    // The general election reads every field, the parties' ad credits too.
    Build(false);
    FAIL() << edit.what << " was read";
  } catch (const EScenarioError& e) {
    const std::string said = e.what();
    EXPECT_NE(said.find(edit.file), std::string::npos) << said;
    EXPECT_NE(said.find(edit.element), std::string::npos) << said;
    EXPECT_NE(said.find(edit.value), std::string::npos) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, HostileScenario, ::testing::ValuesIn(kRefusedScenarios));

using HostileValues = MiniGame;

void playTwoTurns(TGameXml& game) {
  TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
  for (int turn = 0; turn < 2; ++turn) game.processTurn();
}

// Each region fits an int, their sum does not: the refusal names the sum
// that is past (the other regions add 600000 + 400000 people and 420000 +
// 280000 voters).
TEST_F(HostileValues, PopulationsAddingUpPastAnIntAreRefusedNamingTheSumPast) {
  const struct {
    const char* population;
    const char* voters;
    const char* said;  // null: built
  } cases[] = {
      {"2147483647", "700000", "the regions' population adds up to 2148483647, past 2147483647"},
      {"2146483647", "700000", nullptr},
      {"2147483000", "2147483000",
       "the regions' population adds up to 2148483000 and their eligible voters to 2148183000, both past 2147483647"},
      {"1000000", "2146783648", "the regions' eligible voters add up to 2147483648, past 2147483647"},
      {"1000000", "2146783647", nullptr},
  };
  const std::string units = staged.File("political_units.xml");
  const std::string asShipped = ReadFileBytes(units);
  for (const auto& c : cases) {
    WriteFileBytes(units, asShipped);
    staged.Replace("political_units.xml", "<population>1000000</population>",
                   std::string("<population>") + c.population + "</population>");
    staged.Replace("political_units.xml", "<eligible_voters>700000</eligible_voters>",
                   std::string("<eligible_voters>") + c.voters + "</eligible_voters>");
    try {
      Build();
      EXPECT_EQ(c.said, nullptr) << c.population << " " << c.voters << " were read";
    } catch (const EScenarioError& e) {
      const std::string said = e.what();
      ASSERT_NE(c.said, nullptr) << said;
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
      EXPECT_EQ(e.fileName, "political_units.xml");
      // A sum within an int is not named.
      for (const char* sum : {"population", "eligible voters"})
        if (std::string(c.said).find(sum) == std::string::npos) {
          EXPECT_EQ(said.find(sum), std::string::npos) << said;
        }
    }
  }
}

// At the edge of each range the game is built and plays.
TEST_F(HostileValues, NumbersAtTheEdgeOfTheirRangesArePlayed) {
  staged.Replace("parties.xml", "<credits>2</credits>", "<credits>1000</credits>");
  staged.Replace("parties.xml", "<funds>800000</funds>", "<funds>1000000000</funds>");
  staged.Replace("parties.xml", "<charisma>3</charisma>", "<charisma>100</charisma>");
  staged.Replace("endorsers.xml", "<momentum>1</momentum>", "<momentum>90</momentum>");
  TGameXml& game = Build(false);
  game.beginGame();
  EXPECT_EQ(game.getPlayerByName("BLU2")->CountAdCredits("RADIO"), 1000);
  playTwoTurns(game);
}

// The line a change of the game moves, found by writing the text twice.
int changedLine(const std::function<void(TStrings&)>& write, const std::function<void()>& change) {
  // Line buffers, as saves are written: no string of its own for each line.
  TLineBuffer before, after;
  write(before);
  change();
  write(after);
  for (int i = 0; i < before.Count() && i < after.Count(); ++i)
    if (before.View(i) != after.View(i)) return i;
  return -1;
}

std::unique_ptr<TGameXml> readGame(const TStrings& text, TScenarioData* data) {
  auto game = std::make_unique<TGameXml>();
  game->scenarioData = data;
  game->loadState(text, 0);
  return game;
}

TEST_F(HostileValues, ASaveWithAHugeWeightedMomentumIsRefusedAndOneInRangePlays) {
  TGameXml& game = Build();
  game.beginGame();
  TPoliticalUnit* region = game.getRegion(0);
  TLeader* leader = game.getPlayer(0)->leader.get();
  const auto save = [&](TStrings& lines) { game.saveState(lines); };
  const int line = changedLine(save, [&] { region->issues->SetWeightedMomentum(leader, 3.5); });
  ASSERT_GE(line, 0);
  TStringList text;
  game.saveState(text);
  // The day's momentum effects try once a tenth of a point: 2^31 would
  // hang the day, 1e308 never end it.
  for (const char* huge : {"2147483647", "1e308", "-1e308"}) {
    text.Put(line, huge);
    try {
      readGame(text, data.get());
      FAIL() << huge << " was read";
    } catch (const ESavedStateError& e) {
      EXPECT_NE(std::string(e.what()).find("is outside"), std::string::npos) << e.what();
      EXPECT_EQ(e.Line(), line);
    }
  }
  // A region's total may reach the largest slot momentum times the largest
  // importance, for every slot.
  const double edge = kMaxWeightedMomentum * TPoliticalUnitIssues::kSlots;
  text.Put(line, FloatToStr(edge));
  auto read = readGame(text, data.get());
  EXPECT_DOUBLE_EQ(read->getRegion(0)->issues->GetWeightedMomentumByLeader(read->getPlayer(0)->leader.get()), edge);
  playTwoTurns(*read);
}

TEST_F(HostileValues, ASaveWithAHugeSlotMomentumOrImportanceIsRefused) {
  TGameXml& game = Build();
  game.beginGame();
  TIssue* slot = game.getRegion(1)->issues->GetIssue(3);
  ASSERT_NE(slot, nullptr);
  const auto save = [&](TStrings& lines) { game.saveState(lines); };
  const int momentum = changedLine(save, [&] { slot->SetMomentum(0, 1.5); });
  const int importance = changedLine(save, [&] { slot->importance = 2.5; });
  ASSERT_GE(momentum, 0);
  ASSERT_GE(importance, 0);
  TStringList text;
  game.saveState(text);
  for (const auto& [line, value] : {std::pair{momentum, "101"}, std::pair{importance, "255.5"}}) {
    TStringList changed;
    changed.Assign(text);
    changed.Put(line, value);
    EXPECT_THROW(readGame(changed, data.get()), ESavedStateError) << value;
  }
}

// Plain lines of a save: each number within what the game computes with.
// Refused past its range naming the line and the value; at its edge read
// and played.
TEST_F(HostileValues, ASavesPlainNumbersHaveRangesAndTheirEdgesPlay) {
  TGameXml& game = Build();
  game.beginGame();
  TLeader* leader = game.getPlayer(0)->leader.get();
  TAdType* radio = game.adTypes->GetType(0);
  ASSERT_NE(radio, nullptr);
  const auto save = [&](TStrings& lines) { game.saveState(lines); };
  struct Field {
    const char* what;
    int line;
    const char* outside;
    const char* message;
    const char* edge;
  };
  const Field fields[] = {
      // Money is any int: play forms its sums wider and holds them there.
      {"a leader's funds", changedLine(save, [&] { leader->funds = 12345; }), "-2147483648",
       "-2147483648 is outside -2147483647 .. 2147483647", "2147483647"},
      {"a leader's starting funds", changedLine(save, [&] { leader->startingFunds = 54321; }), "-2147483648",
       "-2147483648 is outside -2147483647 .. 2147483647", "-2147483647"},
      {"a leader's appeal", changedLine(save, [&] { leader->appeal = 37; }), "101", "101 is outside 0 .. 100", "100"},
      {"a party's funds", changedLine(save, [&] { leader->party->funds = 4242; }), "-2147483648",
       "-2147483648 is outside -2147483647 .. 2147483647", "2147483647"},
      {"a leader's energy", changedLine(save, [&] { leader->energy = 77; }), "100000001",
       "100000001 is outside -100000000 .. 100000000", "100000000"},
      {"an ad type's cost coefficient", changedLine(save, [&] { radio->costCoefficient = 2.5; }), "1e308",
       "1e+308 is outside -1e+08 .. 1e+08", "3.25"},
      {"an ad type's backfire chance", changedLine(save, [&] { radio->backfireChance = 13; }), "2147483647",
       "2147483647 is outside -100000000 .. 100000000", "100"},
  };
  TStringList text;
  game.saveState(text);
  for (const Field& f : fields) {
    ASSERT_GE(f.line, 0) << f.what;
    TStringList changed;
    changed.Assign(text);
    changed.Put(f.line, f.outside);
    try {
      readGame(changed, data.get());
      ADD_FAILURE() << f.what << ": " << f.outside << " was read";
    } catch (const ESavedStateError& e) {
      EXPECT_EQ(e.Line(), f.line) << f.what;
      EXPECT_EQ(std::string(e.what()), "saved state line " + std::to_string(f.line + 1) + ": " + f.message) << f.what;
    }
  }
  // Every edge at once, then two turns.
  for (const Field& f : fields) text.Put(f.line, f.edge);
  auto read = readGame(text, data.get());
  EXPECT_EQ(read->getPlayer(0)->leader->appeal, 100);
  playTwoTurns(*read);
}

// An ad of a cost coefficient at its range's ends prices the nation far past
// an int each turn: the cost is held at the int's ends, a candidate who
// cannot pay is told so, one whom the ad pays has his funds held, and the
// next save reads.
TEST_F(HostileValues, AnAdPricedPastAnIntIsHeldAtItsEnds) {
  for (const double coefficient : {1e8, -1e8}) {
    SCOPED_TRACE(coefficient);
    TGameXml& game = Build(false);
    game.beginGame();
    TPlayer& player = *game.getPlayer(0);
    AdBox& box = *player.adBox;
    box.CreateAd(0, 0, "Spot", 100, 0, 50, 1, 0, coefficient, 5, 0, 0, -1, false, 0, 0);
    const int ad = box.GetCount() - 1;
    box.FinishProduction(ad);
    for (int r = 0; r < game.getNumRegions(); ++r) game.setAdInRegion(0, ad, r, 1, false);
    EXPECT_EQ(box.GetRunningCost(ad), coefficient > 0 ? INT_MAX : -INT_MAX);
    playTwoTurns(game);
    if (coefficient > 0) {
      bool told = false;
      for (int i = 0; i < player.turnSummary.Count(); ++i)
        told = told ||
               player.turnSummary.View(i) == "Could not run ad this turn because not enough funds for ad budget!";
      EXPECT_TRUE(told);
    } else {
      EXPECT_EQ(player.leader->funds, INT_MAX);
    }
    TStringList text;
    game.saveState(text);
    EXPECT_NO_THROW(readGame(text, data.get()));
  }
}

// Draws of the game's generator, counted: the work of a turn's support
// changes, one draw a round.
class TCountingRandom : public TRandomSource {
 public:
  explicit TCountingRandom(std::uint64_t seed) : inner(seed) {}
  int Next() override {
    ++drawn;
    return inner.Next();
  }
  TSeededRandom inner;
  long long drawn = 0;
};

// Two turns of a computer game from the data with every activity's base
// power set: the draws they took.
long long drawsOfTwoTurns(TScenarioData& data, const std::string& basePower) {
  std::vector<TXmlNode*> pending{data.getActivities()};
  while (!pending.empty()) {
    TXmlNode* node = pending.back();
    pending.pop_back();
    if (node->name == "base_power") node->setText(basePower);
    for (int i = 0; i < node->getChildCount(); ++i) pending.push_back(node->getChild(i));
  }
  auto source = std::make_unique<TCountingRandom>(3);
  TCountingRandom* counted = source.get();
  TScopedRandom seeded(std::move(source));
  TGameXml game(&data, false);
  for (const auto& player : game.players) player->control = 1;
  game.beginGame();
  for (int turn = 0; turn < 2; ++turn) game.processTurn();
  return counted->drawn;
}

// A support change rolls a round for every 10 points of power, up to a
// bound: an activity's base power at its range's end (100,000,000, ten
// million rounds) plays two turns with exactly the draws of one past the
// bound, where one within it draws fewer.
TEST_F(HostileValues, AnActivitysPowerAtItsEdgeDrawsNoMoreThanTheBoundsRounds) {
  data = staged.Load();
  const long long bound = drawsOfTwoTurns(*data, "2000");
  EXPECT_EQ(drawsOfTwoTurns(*data, "100000000"), bound);
  EXPECT_LT(drawsOfTwoTurns(*data, "500"), bound);
}

// The same power read from a save: the scenario's activities as a save
// holds them, at the end of the save's range.
TEST_F(HostileValues, ASavedActivityPowerAtItsEdgeDrawsNoMoreThanTheBoundsRounds) {
  TGameXml& game = Build();
  for (const auto& player : game.players) player->control = 1;
  game.beginGame();
  const auto save = [&](TStrings& lines) { game.saveState(lines); };
  std::vector<int> lines;
  for (const auto& activity : game.leaderActivities) {
    lines.push_back(changedLine(save, [&] { activity->basePower = 4711; }));
    ASSERT_GE(lines.back(), 0);
  }
  TStringList text;
  game.saveState(text);
  const auto draws = [&](const char* power) {
    for (const int line : lines) text.Put(line, power);
    auto read = readGame(text, data.get());
    auto source = std::make_unique<TCountingRandom>(5);
    TCountingRandom* counted = source.get();
    TScopedRandom seeded(std::move(source));
    for (int turn = 0; turn < 2; ++turn) read->processTurn();
    return counted->drawn;
  };
  const long long bound = draws("2000");
  EXPECT_EQ(draws("100000000"), bound);
  EXPECT_LT(draws("500"), bound);
  EXPECT_EQ(draws("-100000000"), draws("-2000"));
}

// A peer's orders carry his candidate's issue stands, whose differences
// the host scales: a stand no keyword has is refused and the candidate kept.
TEST_F(HostileValues, OrdersWithAHugeIssueStandAreRefusedAndTheCandidateKept) {
  TGameXml& game = Build();
  game.beginGame();
  TLeader& leader = *game.getPlayer(1)->leader;
  TIssue* stand = leader.GetIssuePosition(TPoliticalUnitIssues::kFirstIssueSlot);
  ASSERT_NE(stand, nullptr);
  const auto save = [&](TStrings& lines) { leader.SaveTurnData(lines); };
  const int line = changedLine(save, [&] { stand->position = stand->position == 7 ? 6 : 7; });
  ASSERT_GE(line, 0);
  TStringList orders;
  leader.SaveTurnData(orders);
  const int before = stand->position;
  orders.Put(line, "2147483647");
  EXPECT_THROW(leader.LoadTurnData(orders, 0), ESavedStateError);
  EXPECT_EQ(stand->position, before);
  playTwoTurns(game);
}

}  // namespace
