// One rule for the validator and the game: every range of the scenario
// range table plays at its edge (to its winner, every save read back) and
// is refused one step past it, by the validator and by the game with the
// same message; and where the readers read on past a fault, the validator
// warns and the game plays to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ads/endorsers.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/elections/election_event.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "engine/game_xml.h"
#include "engine/scenario_ranges.h"
#include "engine/scenario_validator.h"
#include "played_game.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/random.h"
#include "scenario_generator.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"
#include "staged_scenario.h"
#include "support/test_support.h"

namespace {

TXmlNode* rootOf(const TScenarioData& data, std::string_view file) {
  for (TXmlNode* root : {data.getScenario(), data.getIssues(), data.getPoliticalUnits(), data.getPercentages(),
                         data.getParties(), data.getRelations(), data.getEvents(), data.getAds(),
                         data.getActivities(), data.getEndorsers()})
    if (root->name + ".xml" == file) return root;
  return nullptr;
}

// Every element, depth first, that the predicate takes.
void findNodes(TXmlNode* node, const std::function<bool(const TXmlNode&)>& takes, std::vector<TXmlNode*>& found) {
  if (takes(*node)) found.push_back(node);
  for (int i = 0; i < node->getChildCount(); ++i) findNodes(node->getChild(i), takes, found);
}

bool hasAncestor(const TXmlNode& node, std::string_view name, int levels) {
  const TXmlNode* at = node.parent;
  for (int i = 0; at && i < levels; ++i, at = at->parent)
    if (at->name == name) return true;
  return false;
}

// Where an entry's number is written: every element of its kind, or an
// attribute of each; all at once, so that what play sums over candidates,
// ads or activities meets the edge in each of them.
struct Place {
  std::vector<TXmlNode*> nodes;
  std::string attribute;
  void Set(const std::string& text) const {
    for (TXmlNode* node : nodes) SetOne(node, text);
  }
  void SetOne(TXmlNode* node, const std::string& text) const {
    if (attribute.empty())
      node->setText(text);
    else
      node->setAttribute(attribute, text);
  }
};

Place placeOf(const TScenarioData& data, const TScenarioRangeEntry& e) {
  Place place;
  TXmlNode* root = rootOf(data, e.file);
  if (!root) return place;
  const std::string element(e.element), parent(e.parent);
  std::function<bool(const TXmlNode&)> takes;
  // An attribute's entry: the element is the attribute, the role the
  // element that carries it.
  if (parent == "random_events" || parent == "footsoldiers") {
    takes = [&](const TXmlNode& n) { return n.name == parent; };
    place.attribute = element;
  } else if (parent == "effect") {
    takes = [&](const TXmlNode& n) {
      return hasAncestor(n, "effects", 2) && n.getChildCount() == 0 &&
             (element.empty() ? n.name != "financial" : n.name == element);
    };
  } else if (parent == "crusader" || parent == "running mate") {
    takes = [&](const TXmlNode& n) {
      return n.name == element && n.parent && n.parent->name == (parent == "crusader" ? "crusader" : "viceleader");
    };
  } else if (parent == "leaders" || parent == "viceleaders") {
    takes = [&](const TXmlNode& n) { return n.name == element && hasAncestor(n, parent, 2); };
  } else {
    // "chance" of scenario.xml is a trend's; elsewhere every one of its name.
    takes = [&](const TXmlNode& n) { return n.name == element && n.getChildCount() == 0; };
  }
  findNodes(root, takes, place.nodes);
  // Every party left out leaves no game: its edge is one party's.
  if (element == "leaders_selected") place.nodes.resize(std::min<std::size_t>(place.nodes.size(), 1));
  // The endorsers of a region add their momentum up within the one range:
  // its edge is one endorser's, the others moving nothing.
  if (element == "momentum" && e.file == "endorsers.xml") {
    for (std::size_t i = 1; i < place.nodes.size(); ++i) place.nodes[i]->setText("0");
    place.nodes.resize(std::min<std::size_t>(place.nodes.size(), 1));
  }
  return place;
}

std::string text(double value, bool whole) {
  if (whole) return scenarioRangeBound(value);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// The next value past an edge: one more whole number, or the next real the
// text can spell.
double past(double edge, bool whole, int direction) {
  if (whole) return edge + direction;
  const double step = std::max(1e-6, std::fabs(edge) * 1e-12);
  return edge + direction * step;
}

class RangeEdge : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(RangeEdge, PlaysAtTheEdgeAndIsRefusedPastItWithTheSameMessage) {
  const TScenarioRangeEntry& e = scenarioRangeTable()[GetParam()];
  SCOPED_TRACE(std::string(e.file) + " <" + std::string(e.element) + "> " + std::string(e.parent));
  kzt_test::TempDir source;
  // One region, so that a region's edge is also the nation's.
  TScenarioShape shape = ShapeOf(4, 1);
  shape.parties = 2;
  shape.optionals = true;
  WriteScenario(source.Path() + "/edges", shape);
  TStagedScenario staged(source.Path() + "/edges");
  for (const int direction : {-1, 1}) {
    const double edge = direction < 0 ? e.range.low : e.range.high;
    SCOPED_TRACE("at " + text(edge, e.range.whole));
    auto data = staged.Load();
    const Place place = placeOf(*data, e);
    ASSERT_FALSE(place.nodes.empty()) << "the generated scenario has no such element";
    place.Set(text(edge, e.range.whole));
    {
      TScenarioValidator validator(data.get());
      ASSERT_TRUE(validator.errors.empty()) << "edge " << text(edge, e.range.whole) << ": " << validator.message();
    }
    for (const bool primaries : {true, false}) {
      // A region's seats at 0 leave nothing at stake in a nation of one.
      kzt_test::ExpectPlaysSavesAndResumes(data.get(), primaries, 3, !(e.element == "number" && edge == 0));
      if (HasFatalFailure()) return;
    }
    TStagedScenario::SetSetting(*data, "primaries_on", "1");
    // One step past it: the validator's first fault is the game's refusal,
    // in the mode that reads the number (some are read in one mode only).
    const std::string beyond = text(past(edge, e.range.whole, direction), e.range.whole);
    // Only the first place past it, the others at the edge: the fault is
    // one, told alike by the validator and the game in either mode.
    place.SetOne(place.nodes.front(), beyond);
    TScenarioValidator validator(data.get());
    ASSERT_FALSE(validator.errors.empty()) << beyond << " passed";
    EXPECT_NE(validator.message().find("'" + beyond + "'"), std::string::npos) << validator.message();
    int refusals = 0;
    // The set-up writes the primaries switch itself: that one is built as
    // it stands.
    const bool theSwitch = e.element == "primaries_on";
    for (const bool primaries : {true, false}) {
      if (theSwitch && !primaries) break;
      if (!theSwitch) TStagedScenario::SetSetting(*data, "primaries_on", primaries ? "1" : "0");
      try {
        TGameXml game(data.get(), false);
      } catch (const EScenarioError& refused) {
        ++refusals;
        // A fault of the validator's trial build names the mode it came from.
        const std::string mode =
            primaries ? " (in a game with the primaries)" : " (in a game without the primaries)";
        const std::string said = validator.message();
        EXPECT_TRUE(said == refused.what() || said == refused.what() + mode) << said << "\n" << refused.what();
        EXPECT_EQ(refused.fileName, e.file);
      }
    }
    EXPECT_GT(refusals, 0) << beyond << " was built in both modes";
  }
  for (const auto& report : kzt_test::TakeReports()) ADD_FAILURE() << report.caption << ": " << report.text;
}

INSTANTIATE_TEST_SUITE_P(Table, RangeEdge, ::testing::Range(0, static_cast<int>(scenarioRangeTable().size())),
                         [](const auto& info) {
                           const TScenarioRangeEntry& e = scenarioRangeTable()[info.param];
                           std::string name = std::string(e.file.substr(0, e.file.find('.'))) + "_" +
                                              std::string(e.element.empty() ? "any" : e.element) +
                                              (e.parent.empty() ? "" : "_" + std::string(e.parent));
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

namespace {

bool warned(const TScenarioValidator& v, const std::string& text) {
  for (const auto& w : v.warnings)
    if (w.text == text) return true;
  return false;
}

std::string warnings(const TScenarioValidator& v) {
  std::string all;
  for (const auto& w : v.warnings) all += w.text + "\n";
  return all;
}

// The scenario passes with the warnings named, and plays to a winner with
// the primaries on and off; check looks at each game once built.
void expectWarnedAndPlayed(const TStagedScenario& staged, const std::vector<std::string>& expected,
                           const std::function<void(TGameXml&)>& check) {
  auto data = staged.Load();
  TScenarioValidator validator(data.get());
  ASSERT_TRUE(validator.errors.empty()) << validator.message();
  for (const std::string& w : expected) EXPECT_TRUE(warned(validator, w)) << w << "\nwarned:\n" << warnings(validator);
  EXPECT_EQ(validator.warnings.size(), expected.size()) << warnings(validator);
  for (const bool primaries : {true, false}) {
    SCOPED_TRACE(primaries ? "primaries" : "general election");
    auto game = kzt_test::ComputerGame(data.get(), primaries, 7);
    check(*game);
    kzt_test::PlayToTheEnd(*game, 7);
    if (::testing::Test::HasFatalFailure()) return;
    kzt_test::ExpectAWinner(*game);
  }
  // The warnings wait for the screen that starts the game; nothing is
  // reported while it is built and played.
  for (const auto& report : kzt_test::TakeReports()) ADD_FAILURE() << report.caption << ": " << report.text;
}

}  // namespace

// The region leaves the issue out and has one slot fewer than its
// neighbours.
TEST(ScenarioReadOn, ARegionWhoseIssueCentresLackAnIssueIsWarnedAndPlays) {
  TStagedScenario staged(MiniScenario());
  staged.Replace("political_units.xml", "<issue id=\"i05\"><center>", "<issue id=\"i5\"><center>");
  expectWarnedAndPlayed(
      staged, {"political_units.xml: region \"NOR\", issue_centers: lacks issue \"i05\": the region has no slot for it"},
      [](TGameXml& game) {
        const TPoliticalUnit* north = game.getNation()->GetChildById("NOR");
        const TPoliticalUnit* south = game.getNation()->GetChildById("SOU");
        EXPECT_EQ(north->issues->GetIssueCount() + 1, south->issues->GetIssueCount());
        EXPECT_EQ(north->issues->GetIssueByName("i05"), nullptr);
      });
}

// Without its general contest the region takes the nation's placeholder,
// held from the start.
TEST(ScenarioReadOn, ARegionWithoutItsGeneralContestIsWarnedAndPlays) {
  TStagedScenario staged(MiniScenario());
  staged.Replace("political_units.xml",
                 "<election_event><type>GENERAL</type><seat><type>FPP</type><number>10</number></seat><ballot><party "
                 "id=\"BLU\"/><party id=\"RED\"/></ballot></election_event>",
                 "");
  expectWarnedAndPlayed(staged,
                        {"political_units.xml: region \"NOR\", election_events: 0 GENERAL election events, not one: "
                         "the region takes a placeholder contest"},
                        [](TGameXml& game) {
                          const TElectionEvent* general =
                              game.getNation()->GetChildById("NOR")->GetElectionEventForParty(nullptr);
                          ASSERT_NE(general, nullptr);
                          EXPECT_TRUE(general->held);
                        });
}

// Ids that name nothing are skipped, each told with its file, place and id.
TEST(ScenarioReadOn, IdsThatNameNothingAreWarnedSkippedAndPlay) {
  TStagedScenario staged(MiniScenario());
  // A region's shares of a party and of a candidate nobody knows.
  staged.Replace("percentages.xml", "</parties>",
                 "<party id=\"GRN\"><general_election><starting_percentage>10</starting_percentage><committed>10"
                 "</committed><undecided>10</undecided><leaning>10</leaning><alienated>10</alienated>"
                 "</general_election></party></parties>");
  staged.Replace("percentages.xml", "<leaders>",
                 "<leaders><leader id=\"BLU9\"><starting_percentage>1</starting_percentage><committed>1</committed>"
                 "<undecided>1</undecided><leaning>1</leaning><alienated>1</alienated></leader>");
  // A primary of no party, and a ballot naming one wrapped.
  staged.Replace("political_units.xml", "<type>PRIMARY</type><party id=\"BLU\"/>", "<type>PRIMARY</type><party id=\"GRN\"/>");
  staged.Replace("political_units.xml", "<ballot><party id=\"BLU\"/><party id=\"RED\"/></ballot>",
                 "<ballot><party id=\"BLU\"/><party id=\"RED\"/><group><party id=\"GRN\"/></group></ballot>");
  staged.Replace("relations.xml", "to=\"RED1\"", "to=\"RED7\"");
  staged.Replace("endorsers.xml", "<political_unit id=\"NOR\">", "<political_unit id=\"WEST\">");
  staged.Replace("endorsers.xml", "<issue id=\"i01\">", "<issue id=\"i99\">");
  staged.Replace("endorsers.xml", "<party id=\"BLU\"><initial_stance>", "<party id=\"GRN\"><initial_stance>");
  staged.Replace("endorsers.xml", "<leader id=\"BLU1\"><initial_stance>", "<leader id=\"NOONE\"><initial_stance>");
  expectWarnedAndPlayed(
      staged,
      {"percentages.xml: region \"NOR\": unknown party id \"GRN\": skipped",
       "percentages.xml: region \"NOR\", party \"BLU\": unknown candidate id \"BLU9\": skipped",
       "political_units.xml: region \"NOR\", election event 2: unknown party id \"GRN\": skipped",
       "political_units.xml: region \"NOR\", election event 1, ballot: unknown party id \"GRN\": skipped",
       "relations.xml: relation 1: unknown candidate id \"RED7\": skipped",
       "endorsers.xml: endorser \"N2\": unknown region id \"WEST\": skipped",
       "endorsers.xml: endorser \"N1\": unknown issue id \"i99\": skipped",
       "endorsers.xml: endorser \"N1\", party_stance: unknown party id \"GRN\": skipped",
       "endorsers.xml: endorser \"N1\", leader_stance: unknown candidate id \"NOONE\": skipped"},
      [](TGameXml& game) {
        // The primary of no party is no contest: the region takes Blue's
        // placeholder, held from the start. The endorser of an unknown issue
        // stands for no issue.
        const TElectionEvent* blue =
            game.getNation()->GetChildById("NOR")->GetElectionEventForParty(game.parties->GetPartyByName("BLU"));
        if (game.primaries_on) {
          ASSERT_NE(blue, nullptr);
          EXPECT_TRUE(blue->held);
        } else {
          EXPECT_EQ(blue, nullptr);
        }
        EXPECT_EQ(game.endorsers->GetIssue(0), -1);
      });
}

// A national campaign's money: a party's funds of 45,000,000 and a grant of
// 50,000,000 at a money coefficient of 50 pass, build in both modes and play
// to the end.
TEST(ScenarioMoney, ACampaignOfTensOfMillionsPassesAndPlays) {
  TStagedScenario staged(MiniScenario());
  staged.Replace("scenario.xml", "<money_coefficient>1</money_coefficient>", "<money_coefficient>50</money_coefficient>");
  staged.Replace("parties.xml", "<funds>800000</funds>", "<funds>45000000</funds>");
  staged.Replace("parties.xml", "<generalelection_block_grant>300000</generalelection_block_grant>",
                 "<generalelection_block_grant>50000000</generalelection_block_grant>");
  expectWarnedAndPlayed(staged, {}, [](TGameXml& game) {
    EXPECT_EQ(game.parties->GetPartyByName("BLU")->funds, 45000000);
  });
}

// A number is read as it is written or refused, by the validator and the
// game alike: no form passes the range and reads as another number. (The
// blanks around a number and an empty text, which read as written, are
// ScenarioNumbers' cases.)
TEST(ScenarioMoney, MalformedNumbersAreRefusedByTheValidatorAndTheGameAlike) {
  struct Field {
    const char* file;
    const char* from;
    const char* element;
  };
  const Field fields[] = {{"parties.xml", "<funds>800000</funds>", "funds"},
                          {"political_units.xml", "<population>1000000</population>", "population"},
                          {"endorsers.xml", "<footsoldiers>1</footsoldiers>", "footsoldiers"},
                          {"scenario.xml", "<base_cp>4</base_cp>", "base_cp"}};
  for (const Field& f : fields)
    for (const char* form : {"1 2", "+5", "0x10", "12abc", "99999999999"}) {
      SCOPED_TRACE(std::string(f.element) + " '" + form + "'");
      TStagedScenario staged(MiniScenario());
      staged.Replace(f.file, f.from, "<" + std::string(f.element) + ">" + form + "</" + f.element + ">");
      auto data = staged.Load();
      TScenarioValidator validator(data.get());
      ASSERT_EQ(validator.errors.size(), 1u) << validator.message();
      EXPECT_NE(validator.message().find(std::string(f.file) + ", <" + f.element + "> in "), std::string::npos)
          << validator.message();
      EXPECT_NE(validator.message().find("'" + std::string(form) + "'"), std::string::npos) << validator.message();
      kzt_test::ExpectTheGameRefuses(data.get(), validator.message());
    }
  kzt_test::TakeReports();
}
