// What the validator passes the game also plays: each game it builds saves,
// reads back and goes to a network client as its full state at every point,
// for the cases where play once produced what the save refused (a profile
// word the readers do not know, an endorser's regions named more than once);
// and what it cannot carry (an economy level or goal off its scale, a centre
// move away from its target) is refused by the validator and the game alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ads/ad_types.h"
#include "data/ads/endorsers.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "engine/game_xml.h"
#include "engine/scenario_validator.h"
#include "engine/scenario_xml.h"
#include "platform/rtl/random.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"
#include "played_game.h"
#include "scenario_generator.h"
#include "staged_scenario.h"
#include "support/test_support.h"

namespace {

std::string warnings(const TScenarioValidator& v) {
  std::string all;
  for (const auto& w : v.warnings) all += w.text + "\n";
  return all;
}

// The validator's first fault, and the game's refusal in both modes, are
// the same message, which holds each of the parts.
void expectRefused(const TStagedScenario& staged, const std::vector<std::string>& parts) {
  auto data = staged.Load();
  TScenarioValidator validator(data.get());
  ASSERT_FALSE(validator.errors.empty());
  for (const std::string& part : parts)
    EXPECT_NE(validator.message().find(part), std::string::npos) << validator.message();
  for (const bool primaries : {true, false}) {
    TStagedScenario::SetSetting(*data, "primaries_on", primaries ? "1" : "0");
    kzt_test::ExpectTheGameRefuses(data.get(), validator.message());
  }
  kzt_test::TakeReports();
}

}  // namespace

// "MED" (the word the game shows for the level) is no profile word: the
// issue weighs 255, is warned of, and every save of the game reads back.
TEST(AcceptedScenario, AnUnknownProfileWordIsKeptAs255AndEverySaveReadsBack) {
  TStagedScenario staged(MiniScenario());
  staged.Replace("political_units.xml",
                 "<issue id=\"i01\"><initial_primaries_profile>LOW</initial_primaries_profile>"
                 "<initial_generalelection_profile>MEDIUM<",
                 "<issue id=\"i01\"><initial_primaries_profile>MED</initial_primaries_profile>"
                 "<initial_generalelection_profile>LOWISH<");
  auto data = staged.Load();
  {
    TScenarioValidator validator(data.get());
    ASSERT_TRUE(validator.errors.empty()) << validator.message();
    EXPECT_NE(warnings(validator).find("political_units.xml: nation \"MR\", issue \"i01\": "
                                       "<initial_primaries_profile> \"MED\" is not LOW, MEDIUM, HIGH or VERY HIGH: "
                                       "the issue's importance reads as 255"),
              std::string::npos)
        << warnings(validator);
  }
  for (const bool primaries : {true, false}) {
    {
      auto game = kzt_test::ComputerGame(data.get(), primaries, 5);
      EXPECT_EQ(game->getNation()->issues->GetIssueByName("i01")->importance, kUnknownKeyword);
    }
    kzt_test::ExpectPlaysSavesAndResumes(data.get(), primaries, 5);
    if (HasFatalFailure()) return;
  }
  kzt_test::TakeReports();
}

// "-1" (every region) twice and a region of its own, in a nation of the
// most regions a scenario may have: each region's name once, and the save
// reads back, as a save and as a network client's full state.
TEST(AcceptedScenario, AnEndorserNamingEveryRegionTwiceAndOneMoreSavesInA150RegionNation) {
  kzt_test::TempDir source;
  TScenarioShape shape = ShapeOf(11, TScenarioValidator::kMaxRegions);
  shape.optionals = true;
  WriteScenario(source.Path() + "/wide", shape);
  TStagedScenario staged(source.Path() + "/wide");
  const std::string everyRegion =
      "<political_unit id=\"-1\"><momentum>1</momentum><footsoldiers chance=\"50\">1</footsoldiers></political_unit>";
  staged.Replace("endorsers.xml", everyRegion, everyRegion + everyRegion + "<political_unit id=\"R7\"><momentum>2"
                                                   "</momentum><footsoldiers>1</footsoldiers></political_unit>");
  auto data = staged.Load();
  {
    TScenarioValidator validator(data.get());
    ASSERT_TRUE(validator.errors.empty()) << validator.message();
  }
  auto game = kzt_test::ComputerGame(data.get(), false, 11);
  const TEndorser& endorser = *game->endorsers->GetEndorser(0);
  EXPECT_EQ(endorser.GetRegionNames().Count(), TScenarioValidator::kMaxRegions);
  EXPECT_FALSE(endorser.AffectsAllRegions());
  EXPECT_TRUE(endorser.AffectsRegion(game->getRegion(7)->description->name));
  {
    TScopedRandom seeded(std::make_unique<TSeededRandom>(11));
    game->processTurn();
  }
  const TLineBuffer text = kzt_test::GameText(*game);
  for (const bool asClient : {false, true}) {
    std::unique_ptr<TGameXml> read;
    ASSERT_NO_THROW(read = kzt_test::ReadBack(text, data.get(), asClient)) << (asClient ? "client" : "save");
    kzt_test::ExpectSameText(kzt_test::GameText(*read), text, asClient ? "the client's full state" : "the save");
  }
  kzt_test::TakeReports();
}

// The economy's levels are 1 .. 5: a start or a trend's target outside them
// is refused (a target of 6 was never reached, and no other trend was drawn
// again; a start of 9 fell to 5 on the first day, told as a fall).
TEST(AcceptedScenario, EconomyLevelsOffTheScaleAreRefused) {
  TStagedScenario staged(MiniScenario());
  staged.Replace("scenario.xml", "<initial>3</initial>", "<initial>9</initial>");
  expectRefused(staged, {"scenario.xml, <initial> in <economy>: '9' is outside 1 .. 5"});
  staged.Replace("scenario.xml", "<initial>9</initial>", "<initial>5</initial>");
  staged.Replace("scenario.xml", "<economy_target>4</economy_target>", "<economy_target>6</economy_target>");
  expectRefused(staged, {"scenario.xml, <economy_target> in <target>: '6' is outside 1 .. 5"});
}

// An outcome's centre move goes toward its target and stops there; one
// away from it (a negative distance) would carry the centres past the scale
// a save keeps: refused.
TEST(AcceptedScenario, ACentreMoveAwayFromItsTargetIsRefused) {
  TStagedScenario staged(MiniScenario());
  staged.Replace("events.xml", "<distance_issue_center_moves>1<", "<distance_issue_center_moves>-1<");
  expectRefused(
      staged,
      {"events.xml, <distance_issue_center_moves> in <outcome> of <scripted_event id=\"E1\">: '-1' is outside 0 .. "
       "100000000"});
}

// Every party left out (each one's own edge of the range) leaves nobody to
// play or win: refused, not built into a game of no candidates.
TEST(AcceptedScenario, AScenarioWithNoPartyTakingPartIsRefused) {
  TStagedScenario staged(MiniScenario());
  for (int party = 0; party < 2; ++party)
    staged.Replace("parties.xml", "<leaders_selected>2<", "<leaders_selected>0<");
  expectRefused(staged, {"parties.xml: no party takes part (<leaders_selected> above 0) with a candidate in play"});
}

// A goal is read within what it is compared with: a percent of the vote
// (-1 for none) and the nation's seats; past those it is refused, and a
// goal is kept as its text, which the goal line shows.
TEST(AcceptedScenario, GoalsAreReadWithinWhatTheyAreComparedWith) {
  TStagedScenario staged(MiniScenario());
  auto data = staged.Load();
  TXmlNode* leader = data->getParties()->getChild(0)->getChildByName("leaders")->getChild(0);
  TXmlNode* element = leader->getChildByName("goals");
  ASSERT_NE(element, nullptr);
  const auto set = [&](const char* key, const std::string& value) {
    TXmlNode* child = element->getChildByName(key);
    if (!child) {
      auto made = std::make_unique<TXmlNode>(element);
      made->name = key;
      child = element->getChild(element->addChild(std::move(made)));
    }
    child->setText(value);
  };
  struct Case {
    const char* key;
    const char* value;
    const char* fault;  // null: read, kept as `kept`
    const char* kept;
  } cases[] = {
      {"percentage", "-1", nullptr, "-1"},
      {"percentage", "100", nullptr, "100"},
      {"percentage", "045", nullptr, "045"},
      {"percentage", "-2", "'-2' is outside -1 .. 100", nullptr},
      {"percentage", "101", "'101' is outside -1 .. 100", nullptr},
      {"percentage", "-2147483649", "'-2147483649' is outside -1 .. 100", nullptr},
      {"seats", "1000000", nullptr, "1000000"},
      {"seats", "1000001", "'1000001' is outside -1 .. 1000000", nullptr},
      {"seats", "99999999999", "'99999999999' is outside -1 .. 1000000", nullptr},
      {"seats", "+1", "'+1' is not a whole number", nullptr},
      {"majority_government", "00", nullptr, "00"},
      {"majority_government", "1.0", "'1.0' is not a whole number", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    set("percentage", "-1");
    set("seats", "-1");
    set("majority_government", "0");
    set(c.key, c.value);
    TScenarioValidator validator(data.get());
    if (c.fault) {
      ASSERT_FALSE(validator.errors.empty());
      EXPECT_EQ(validator.message(),
                std::string("parties.xml, <") + c.key + "> in <goals> of <leader id=\"BLU1\">: " + c.fault);
      EXPECT_THROW(TGameXml(data.get(), false), EScenarioError);
      continue;
    }
    ASSERT_TRUE(validator.errors.empty()) << validator.message();
    TGameXml game(data.get(), false);
    const TPlayer* player = game.getPlayer(0);
    bool found = false;
    for (int g = 0; g < player->GetGoalCount(); ++g)
      if (player->GetGoal(g).key == c.key) {
        EXPECT_EQ(player->GetGoal(g).value, c.kept);
        found = true;
      }
    EXPECT_TRUE(found);
  }
  kzt_test::TakeReports();
}

namespace {

// A generated scenario of two regions with every optional element, loaded.
struct TGenerated {
  explicit TGenerated(std::uint64_t seed) {
    TScenarioShape shape = ShapeOf(seed, 2);
    shape.optionals = true;
    WriteScenario(source.Path() + "/generated", shape);
    staged = std::make_unique<TStagedScenario>(source.Path() + "/generated");
  }
  kzt_test::TempDir source;
  std::unique_ptr<TStagedScenario> staged;
};

void forEachNode(TXmlNode* node, const std::function<void(TXmlNode&)>& visit) {
  visit(*node);
  for (int i = 0; i < node->getChildCount(); ++i) forEachNode(node->getChild(i), visit);
}

std::vector<TXmlNode*> roots(const TScenarioData& data) {
  return {data.getScenario(), data.getIssues(),   data.getPoliticalUnits(), data.getPercentages(), data.getParties(),
          data.getRelations(), data.getEvents(), data.getAds(),            data.getActivities(),  data.getEndorsers()};
}

bool under(const TXmlNode& node, std::string_view name) { return node.parent && node.parent->name == name; }

// Every keyword field the readers compare with a table of words, given a
// word of none: the ideology words, the profile, level, sex, speed, stance,
// day, seat, debate, interviewer and relation words.
void giveEveryKeywordAnUnknownWord(const TScenarioData& data) {
  for (TXmlNode* root : roots(data))
    forEachNode(root, [&](TXmlNode& n) {
      const std::string& name = n.name;
      if (n.getChildCount() > 0) return;
      const bool ideology = name == "center" || name == "favored_position" || name == "target_issue_center" ||
                            name == "stance" || (name == "issue" && under(n, "platform")) ||
                            (name == "name" && under(n, "position"));
      if (ideology)
        n.setText("CENTRE");
      else if (name == "initial_primaries_profile" || name == "initial_generalelection_profile")
        n.setText("MED");
      else if (name == "how_well_known" || name == "visibility" || name == "contentiousness")
        n.setText("LOWISH");
      else if (name == "sex" || name == "speed" || name == "initial_stance" || name == "open_closed" ||
               name == "pollresults_day" || name == "language" || (name == "type" && under(n, "seat")) ||
               (name == "type" && n.parent && n.parent->parent && n.parent->parent->name == "general_election"))
        n.setText("UNHEARD-OF");
      else if (under(n, "leaders") && root == data.getRelations())
        n.setText("LUKEWARM");
    });
}

// The list's first entry copied until the list holds `entries`.
void grow(TXmlNode* list, int entries) {
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->getChildCount(), 0) << list->name;
  while (list->getChildCount() < entries) {
    auto copy = std::make_unique<TXmlNode>(list);
    copy->copyFrom(*list->getChild(0));
    list->addChild(std::move(copy));
  }
}

TXmlNode* firstNamed(const TXmlNode* root, std::string_view name) {
  TXmlNode* found = nullptr;
  forEachNode(const_cast<TXmlNode*>(root), [&](TXmlNode& n) {
    if (!found && n.name == name) found = &n;
  });
  return found;
}

// The scenario's lists that do not name things by id, each at the most
// entries a scenario may give (an ad type's qualities at the most a save
// keeps of them).
void growEveryListToItsLargest(const TScenarioData& data) {
  constexpr int n = TScenarioValidator::kMaxListEntries;
  const TXmlNode* region = data.getPoliticalUnits()->getChild(0)->getChildByName("political_units")->getChild(0);
  grow(region->getChildByName("cities"), n);
  grow(firstNamed(region, "fill_positions"), n);
  grow(firstNamed(data.getIssues()->getChild(5), "positions"), n);
  TXmlNode* party = data.getParties()->getChild(0);
  TXmlNode* leader = party->getChildByName("leaders")->getChild(0);
  for (const char* list : {"crusaders", "percentage_bonuses", "goals", "platform"}) grow(leader->getChildByName(list), n);
  grow(party->getChildByName("platform"), n);
  grow(party->getChildByName("regional_party_political_units"), n);
  grow(firstNamed(data.getScenario(), "targets"), n);
  for (const char* list : {"headlines", "outcomes", "effects", "conditions"}) grow(firstNamed(data.getEvents(), list), n);
  grow(firstNamed(data.getEndorsers(), "political_units_affected"), n);
  grow(firstNamed(data.getEndorsers(), "party_stance"), n);
  grow(firstNamed(data.getAds(), "ad_qualities"), TAdType::kMaxQualities);
}

}  // namespace

// Each keyword field with a word the readers do not know: the validator
// passes (the profile warned of), and both modes play to their winner with
// every save read back, as a save and by a network client, and the latest
// going on to the same end.
TEST(AcceptedScenario, EveryKeywordWithAnUnknownWordPlaysSavesAndResumes) {
  TGenerated generated(31);
  for (const bool primaries : {true, false}) {
    auto data = generated.staged->Load();
    giveEveryKeywordAnUnknownWord(*data);
    {
      TScenarioValidator validator(data.get());
      ASSERT_TRUE(validator.errors.empty()) << validator.message();
      EXPECT_NE(warnings(validator).find("\"MED\" is not LOW, MEDIUM, HIGH or VERY HIGH"), std::string::npos);
    }
    kzt_test::ExpectPlaysSavesAndResumes(data.get(), primaries, 31);
    if (HasFatalFailure()) return;
  }
  kzt_test::TakeReports();
}

// Every list at its largest passes, plays to its winner in both modes and
// every save reads back; one entry more is refused, by the validator and
// the game alike, naming the list.
TEST(AcceptedScenario, EveryListAtItsLargestPlaysSavesAndResumesAndOneMoreIsRefused) {
  TGenerated generated(32);
  for (const bool primaries : {true, false}) {
    auto data = generated.staged->Load();
    growEveryListToItsLargest(*data);
    if (HasFatalFailure()) return;
    {
      TScenarioValidator validator(data.get());
      ASSERT_TRUE(validator.errors.empty()) << validator.message();
    }
    kzt_test::ExpectPlaysSavesAndResumes(data.get(), primaries, 32);
    if (HasFatalFailure()) return;
  }
  const auto refused = [&](const std::function<void(TScenarioData&)>& change, const std::string& expected) {
    SCOPED_TRACE(expected);
    auto data = generated.staged->Load();
    change(*data);
    TScenarioValidator validator(data.get());
    EXPECT_EQ(validator.message(), expected);
    kzt_test::ExpectTheGameRefuses(data.get(), expected);
  };
  refused([](TScenarioData& d) { grow(firstNamed(d.getScenario(), "targets"), TScenarioValidator::kMaxListEntries + 1); },
          "scenario.xml, <targets> in <economy>: holds 1001 entries; a save keeps at most 1000");
  refused([](TScenarioData& d) { grow(firstNamed(d.getAds(), "ad_qualities"), TAdType::kMaxQualities + 1); },
          "ads.xml: ad \"" + idOf(generated.staged->Load()->getAds()->getChild(0)) +
              "\": <ad_qualities> holds 17 qualities; a save keeps at most 16");
  kzt_test::TakeReports();
}
