// Broken variants of the mini scenario: each is refused with a message that
// names the file, the element and the fault, and no game is built.
#include "engine/scenario_validator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "data/elections/ballot.h"
#include "data/elections/election_event.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "engine/game_xml.h"
#include "engine/scenario_running_mates.h"
#include "platform/gfx/canvas.h"
#include "shared/xml/xml_node.h"
#include "staged_scenario.h"

namespace {

struct BrokenCase {
  const char* name;
  const char* file;
  const char* from;
  const char* to;
  const char* message;
  bool primaries = true;
};

const BrokenCase kCases[] = {
    {"MissingElement", "scenario.xml", "<currency_symbol>$</currency_symbol>", "",
     "scenario.xml: missing element <currency_symbol>"},
    {"ZeroMoneyCoefficient", "scenario.xml", "<money_coefficient>1</money_coefficient>",
     "<money_coefficient>0</money_coefficient>", "scenario.xml, <money_coefficient> in <scenario>: '0' is outside 1 .. 1000"},
    {"NegativeFundraisingCoefficient", "scenario.xml", "<fundraising_coefficient>10</fundraising_coefficient>",
     "<fundraising_coefficient>-2</fundraising_coefficient>",
     "scenario.xml, <fundraising_coefficient> in <scenario>: '-2' is outside 1 .. 1000"},
    {"ZeroPopulation", "political_units.xml", "<population>1000000</population>", "<population>0</population>",
     "political_units.xml, <population> in <political_unit id=\"NOR\">: '0' is outside 1 .. 2147483647"},
    {"EndBeforeStart", "scenario.xml", "<end_date>04/06/2009</end_date>", "<end_date>01/01/2009</end_date>",
     "scenario.xml: <general_election/end_date> comes before the start"},
    {"NotADate", "scenario.xml", "<start_date>01/05/2009</start_date>", "<start_date>2009-01-05</start_date>",
     "scenario.xml: <primaries/start_date> is not a date mm/dd/yyyy: \"2009-01-05\""},
    {"RegionsBelowARegion", "political_units.xml", "<election_events>",
     "<political_units><political_unit id=\"SUB\"/></political_units><election_events>",
     "political_units.xml: region \"NOR\": has regions of its own"},
    {"DuplicatedCandidate", "parties.xml", "<leader id=\"BLU2\">", "<leader id=\"BLU1\">",
     "parties.xml: party \"BLU\": duplicated id \"BLU1\""},
    // The bonus would go to a region that does not exist.
    {"UnknownBonusRegion", "parties.xml", "<percentage_bonuses><political_unit id=\"NOR\">",
     "<percentage_bonuses><political_unit id=\"NORTH\">",
     "parties.xml: party \"BLU\", leader \"BLU1\": unknown region id \"NORTH\""},
    {"UnknownCandidatePlatformIssue", "parties.xml", "<platform><issue id=\"i01\">FAR-RIGHT",
     "<platform><issue id=\"i99\">FAR-RIGHT",
     "parties.xml: party \"BLU\", leader \"BLU1\", platform: unknown issue id \"i99\""},
    {"UnknownRunningMate", "parties.xml", "<selected_veep>BLUV1</selected_veep>",
     "<selected_veep>BLUV9</selected_veep>",
     "parties.xml: party \"BLU\", leader \"BLU1\": <selected_veep> names no running mate of the party: \"BLUV9\"",
     false},
    {"RunningMateTakenTwice", "parties.xml", "<selected_veep>BLUV2</selected_veep>",
     "<selected_veep>BLUV1</selected_veep>",
     "parties.xml: party \"BLU\", leader \"BLU2\": <selected_veep> \"BLUV1\" is already another candidate's", false},
    {"PictureLeavesItsFolder", "parties.xml", "<picture>blu.bmp</picture>", "<picture>../../blu.bmp</picture>",
     "parties.xml: party \"BLU\": picture name \"../../blu.bmp\" leaves its folder"},
    {"NoConventionWithPrimaries", "parties.xml",
     "<convention><start_date>02/23/2009</start_date><end_date>02/26/2009</end_date><nomination_date>02/26/2009"
     "</nomination_date><political_unit id=\"NOR\"/><location>North City</location></convention>",
     "", "parties.xml: party \"BLU\": missing element <convention> (needed with primaries)"},
    {"MissingActivityTemplate", "activities.xml", "<name>Practise Issue Knowledge</name>", "<name>Study</name>",
     "activities.xml: leaders: lacks the activity \"Practise Issue Knowledge\" the game needs"},
    {"MissingRunningMateTemplate", "activities.xml",
     // The running mates' copy: the one after a fundraiser without a focus.
     "<has_issue_focus>0</has_issue_focus><requires_location>1</requires_location></activity>\n"
     "      <activity id=\"debate_prep\"><name>Debate Prep</name>",
     "<has_issue_focus>0</has_issue_focus><requires_location>1</requires_location></activity>\n"
     "      <activity id=\"debate_prep\"><name>Debate Practice</name>",
     "activities.xml: viceleaders: lacks the activity \"debate prep\" the game needs"},
    {"AdWithoutHighQuality", "ads.xml", "<name>HIGH</name>", "<name>TOP</name>",
     "ads.xml: ad \"TV\": <ad_qualities> lacks the quality HIGH"},
    {"RandomEventsNotANumber", "events.xml", "<random_events on=\"1\">", "<random_events on=\"yes\">",
     "events.xml, <random_events> in <events>, attribute on: 'yes' is not a whole number"},
    // The switch says whether the simple events are read: without it the
    // file says nothing the game could play.
    {"RandomEventsWithoutTheirSwitch", "events.xml", "<random_events on=\"1\">", "<random_events>",
     "events.xml, <random_events> in <events>, attribute on: missing"},
    {"NoHeadline", "events.xml",
     "<headlines><headline>Taxes Crisis Deepens!</headline><headline>Taxes Debate Heats Up</headline></headlines>",
     "<headlines/>", "events.xml: simple event \"i01\": <headlines> lists no headline"},
    {"FootSoldierChanceNotANumber", "endorsers.xml", "<footsoldiers chance=\"50\">", "<footsoldiers chance=\"half\">",
     "endorsers.xml, <footsoldiers> in <political_unit id=\"-1\">, attribute chance: 'half' is not a whole number"},
    {"DuplicatedInterviewerName", "scenario.xml", "</interviewers>",
     "<interviewer><name>Ann Vox</name><stance>LEFT</stance><visibility>LOW</visibility>"
     "<contentiousness>LOW</contentiousness></interviewer></interviewers>",
     "scenario.xml: interviewer 2: duplicated interviewer name \"Ann Vox\""},
    // The readers find a party's candidates at the first `party` element with
    // its id, here one inside Blue's.
    {"PartyElementShadowed", "parties.xml", "<picture>blu.bmp</picture>",
     "<picture>blu.bmp</picture><allies><party id=\"RED\"/></allies>",
     "parties.xml: party \"RED\": is not the first <party> element with its id"},
};

class BrokenScenario : public ::testing::TestWithParam<BrokenCase> {};

}  // namespace

TEST_P(BrokenScenario, IsRefusedWithItsMessageAndNothingIsBuilt) {
  const BrokenCase& c = GetParam();
  TStagedScenario staged(MiniScenario());
  staged.Replace(c.file, c.from, c.to);
  auto data = staged.Load();
  TStagedScenario::SetSetting(*data, "primaries_on", c.primaries ? "1" : "0");

  TScenarioValidator validator(data.get());
  ASSERT_FALSE(validator.errors.empty());
  EXPECT_EQ(validator.errors.front().file, c.file);
  EXPECT_EQ(validator.errors.front().text.rfind(c.message, 0), 0u) << validator.errors.front().text;

  // A running game survives a refused one.
  std::unique_ptr<TGameXml> game;
  {
    TStagedScenario fine(MiniScenario(), "fine");
    auto fineData = fine.Load();
    game = std::make_unique<TGameXml>(fineData.get(), false);
  }
  TGameXml* before = game.get();
  try {
    game = std::make_unique<TGameXml>(data.get(), false);
    FAIL() << "built a broken scenario";
  } catch (const EScenarioError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    EXPECT_EQ(e.fileName, c.file);
  }
  EXPECT_EQ(game.get(), before);
  EXPECT_EQ(game->getNumPlayers(), 4);
  kzt_test::TakeReports();
}

INSTANTIATE_TEST_SUITE_P(Variants, BrokenScenario, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioValidator, TheBundledAndMiniScenariosHaveNoFault) {
  for (const std::string& source : {MiniScenario(), BundledScenario("vantmark"), BundledScenario("ostria")})
    for (const char* primaries : {"1", "0"}) {
      TStagedScenario staged(source);
      auto data = staged.Load();
      TStagedScenario::SetSetting(*data, "primaries_on", primaries);
      TScenarioValidator validator(data.get());
      EXPECT_TRUE(validator.errors.empty()) << source << ": " << validator.errors.front().text;
      EXPECT_TRUE(validator.warnings.empty()) << source;
    }
}

// Forms the readers accept pass the validator too, and read as meant.
TEST(ScenarioValidator, WhatTheReadersAcceptPasses) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"ballot parties wrapped, beside another element",
       "<type>GENERAL</type><seat><type>FPP</type><number>10</number></seat><ballot><party id=\"BLU\"/><party "
       "id=\"RED\"/></ballot>",
       "<type>GENERAL</type><seat><type>FPP</type><number>10</number></seat><ballot><note/><group><party "
       "id=\"BLU\"/></group><list><more><party id=\"RED\"/></more></list></ballot>"},
      {"a contest type in lower case", "<type>GENERAL</type><seat><type>FPP</type><number>10</number>",
       "<type>general</type><seat><type>FPP</type><number>10</number>"},
      {"an unknown contest type, read as the general election",
       "<type>GENERAL</type><seat><type>FPP</type><number>10</number>",
       "<type>ELECTION</type><seat><type>FPP</type><number>10</number>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStagedScenario staged(MiniScenario());
    staged.Replace("political_units.xml", c.from, c.to);
    auto data = staged.Load();
    TScenarioValidator validator(data.get());
    EXPECT_TRUE(validator.errors.empty()) << validator.errors.front().text;
    TGameXml game(data.get(), false);
    TPoliticalUnit* north = game.getNation()->GetChildById("NOR");
    ASSERT_TRUE(north);
    const TElectionEvent* general = north->GetElectionEventForParty(nullptr);
    ASSERT_TRUE(general);
    for (const char* party : {"BLU", "RED"}) {
      const TPartyOnBallot* entry = general->ballot->GetPartyOnBallotByName(party);
      ASSERT_TRUE(entry) << party;
      EXPECT_TRUE(entry->onBallot) << party;
    }
    kzt_test::TakeReports();
  }
}

// What the game refuses only in the mode the scenario is not played in is
// found by the trial build of that mode, and says which mode it is.
TEST(ScenarioValidator, ATrialBuildsFaultSaysWhichModeItComesFrom) {
  const struct {
    bool primaries;  // as the scenario is played
    const char* openTag;
    const char* said;
  } cases[] = {
      {false, "<convention>",
       "parties.xml: party \"BLU\": missing element <convention> (needed with primaries) (in a game with the "
       "primaries)"},
      {true, "<advertising>",
       "parties.xml: party \"BLU\": missing element <advertising/ad_credits> (in a game without the primaries)"},
  };
  for (const auto& c : cases) {
    TStagedScenario staged(MiniScenario());
    staged.ReplaceElement("parties.xml", c.openTag, "");
    auto data = staged.Load();
    TStagedScenario::SetSetting(*data, "primaries_on", c.primaries ? "1" : "0");
    // The scenario's own mode finds nothing.
    EXPECT_TRUE(TScenarioValidator(data.get(), std::nullopt, false).errors.empty()) << c.openTag;
    const TScenarioValidator validator(data.get());
    ASSERT_EQ(validator.errors.size(), 1u) << c.openTag;
    EXPECT_EQ(validator.errors[0].text.rfind(c.said, 0), 0u) << validator.errors[0].text;
    EXPECT_TRUE(validator.errors[0].text.ends_with(c.primaries ? "(in a game without the primaries)"
                                                               : "(in a game with the primaries)"))
        << validator.errors[0].text;
    kzt_test::TakeReports();
  }
}

TEST(ScenarioValidator, MissingPicturesAreFaultsExceptTheSmallPortrait) {
  TStagedScenario staged(MiniScenario());
  staged.Remove("scenarios/mini/party_images/candidates/blu2_small.bmp");
  auto data = staged.Load();
  kzt_test::TakeReports();
  TGameXml game(data.get(), false);
  EXPECT_TRUE(kzt_test::TakeReports().empty());
  ASSERT_EQ(game.scenarioWarnings.size(), 1u);
  EXPECT_NE(game.scenarioWarnings[0].find("parties.xml: party \"BLU\", leader \"BLU2\": missing picture file"),
            std::string::npos);
  // The small portrait's cell stays blank (white).
  const int x = TGameXml::stripSectionStart(2, 4) + 1 * 32 + 10;
  EXPECT_EQ(game.colourStrip->Canvas->GetPixel(x, 10), clWhite);

  for (const char* missing :
       {"scenarios/mini/party_images/candidates/red1_large.bmp", "graphics/map_icons/flag_veep_dark-blue.bmp",
        "scenarios/mini/party_images/red.bmp", "scenarios/mini/activity_images/rest.bmp"}) {
    staged.Remove(missing);
    auto broken = staged.Load();
    TScenarioValidator validator(broken.get());
    bool named = false;
    for (const auto& e : validator.errors) named = named || e.text.find("missing picture file") != std::string::npos;
    EXPECT_TRUE(named) << missing;
  }
}

namespace {

// A bare element with an id, enough for the counting rules.
void addChild(TXmlNode* parent, const std::string& name, const std::string& id, const std::string& status = "") {
  auto node = std::make_unique<TXmlNode>();
  node->name = name;
  node->setAttribute("id", id);
  if (!status.empty()) {
    auto s = std::make_unique<TXmlNode>();
    s->name = "status";
    s->setText(status);
    node->addChild(std::move(s));
  }
  parent->addChild(std::move(node));
}

bool anyError(const TScenarioValidator& v, const std::string& text) {
  for (const auto& e : v.errors)
    if (e.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(ScenarioValidator, TooManyRegionsOrCandidates) {
  TStagedScenario staged(MiniScenario());
  auto data = staged.Load();
  TXmlNode* regions = data->getPoliticalUnits()->getChild(0)->getChildByName("political_units");
  for (int i = 0; i < 147; ++i) addChild(regions, "political_unit", "X" + std::to_string(i));
  TScenarioValidator atLimit(data.get());
  EXPECT_FALSE(anyError(atLimit, "too many regions"));
  addChild(regions, "political_unit", "LAST");
  TScenarioValidator over(data.get());
  EXPECT_TRUE(anyError(over, "political_units.xml: too many regions in scenario: 151, at most 150"));

  auto parties = staged.Load();
  TXmlNode* leaders = parties->getParties()->getChild(0)->getChildByName("leaders");
  for (int i = 0; i < 28; ++i) addChild(leaders, "leader", "EXTRA" + std::to_string(i), "computer");
  EXPECT_FALSE(anyError(TScenarioValidator(parties.get()), "candidates in play"));
  addChild(leaders, "leader", "OFF", "off");
  EXPECT_FALSE(anyError(TScenarioValidator(parties.get()), "candidates in play"));
  addChild(leaders, "leader", "ONE_MORE", "computer");
  EXPECT_TRUE(anyError(TScenarioValidator(parties.get()), "parties.xml: 33 candidates in play; at most 32 can play"));
}

TEST(ScenarioValidator, APictureThatCannotBeReadRefusesTheScenario) {
  TStagedScenario staged(MiniScenario());
  std::ofstream(staged.File("party_images/red.bmp"), std::ios::trunc) << "not a picture";
  auto data = staged.Load();
  try {
    TGameXml game(data.get(), false);
    FAIL() << "built with a broken logo";
  } catch (const EScenarioError& e) {
    EXPECT_NE(std::string(e.what()).find("red.bmp"), std::string::npos) << e.what();
  }
  kzt_test::TakeReports();
}

// Which running mates a candidate may take, one rule for the validator, the
// game's reader, the candidate selection and the editor. A candidate's own
// list is kept as written (an empty or repeated id dropped): it may name
// his rivals, who join the party's running mates when they lose the
// convention. A party's entry with the id of a candidate in play stands for
// him and is not read, however bare; once he is off a full entry is a
// running mate of its own, a bare one still his stand-in. An entry of a list
// that can never reach the pool is told.
TEST(ScenarioValidator, RunningMatesARivalMayBeAndWhatEachReaderMakesOfThem) {
  using Ids = std::vector<std::string>;
  TStagedScenario staged(MiniScenario());
  auto data = staged.Load();
  TXmlNode* blue = data->getParties()->getChild(0);
  TXmlNode* leaders = blue->getChildByName("leaders");
  TXmlNode* ada = leaders->getChild(0);
  TXmlNode* bram = leaders->getChild(1);
  TXmlNode* own = ada->getChildByName("viceleaders");
  while (own->getChildCount() > 0) own->removeChild(own->getChild(0));
  for (const char* id : {"BLUV2", "BLU2", "REDV1", "", "BLUV1", "BLUV2", "BLU1"}) addChild(own, "viceleader", id);
  addChild(blue->getChildByName("viceleaders"), "viceleader", "BLU2");

  EXPECT_EQ(runningMateList(*ada), (Ids{"BLUV2", "BLU2", "REDV1", "BLUV1", "BLU1"}));
  EXPECT_EQ(partyRunningMateIds(*blue), (Ids{"BLUV1", "BLUV2"}));
  // Another party's mate and her own id never reach Blue's pool.
  EXPECT_EQ(reachableRunningMates(*blue, *ada), (Ids{"BLUV2", "BLU2", "BLUV1"}));
  // Chosen without the primaries, Bram is off: his bare entry is still his
  // stand-in, never offered.
  EXPECT_EQ(runningMatesOfTheChosen(*blue, *ada), (Ids{"BLUV2", "BLUV1"}));
  EXPECT_EQ(runningMatesOfTheChosen(*blue, *bram), (Ids{"BLUV1", "BLUV2"}));

  for (const bool primaries : {true, false}) {
    SCOPED_TRACE(primaries ? "primaries" : "general election");
    const TScenarioValidator validator(data.get(), primaries);
    EXPECT_TRUE(validator.errors.empty()) << validator.message();
    Ids told;
    for (const auto& w : validator.warnings)
      if (w.text.find("<viceleaders>") != std::string::npos) told.push_back(w.text);
    // The list is read with the primaries only.
    const Ids expected = primaries
                             ? Ids{"parties.xml: party \"BLU\", leader \"BLU1\": <viceleaders> names \"REDV1\", "
                                   "neither a running mate of the party nor a rival in play: never offered to her",
                                   "parties.xml: party \"BLU\", leader \"BLU1\": <viceleaders> names \"BLU1\", "
                                   "neither a running mate of the party nor a rival in play: never offered to her"}
                             : Ids{};
    EXPECT_EQ(told, expected);
  }
  {
    // The game reads the same: her list as written, Bram's entry skipped.
    TGameXml game(data.get(), false);
    ASSERT_TRUE(game.constructed);
    const TLeader* first = game.getParties()->GetLeaderByName("BLU1");
    ASSERT_NE(first, nullptr);
    Ids kept;
    for (int i = 0; i < first->GetViceLeaderIdCount(); ++i) kept.push_back(first->GetViceLeaderId(i));
    EXPECT_EQ(kept, runningMateList(*ada));
    const TParty* party = first->party;
    EXPECT_EQ(party->GetViceLeaderCount(), 2);
    EXPECT_EQ(party->GetViceLeaderByName("BLU2"), nullptr);
  }

  // A list that names nothing the pool can hold is told once more.
  TXmlNode* second = bram->getChildByName("viceleaders");
  while (second->getChildCount() > 0) second->removeChild(second->getChild(0));
  addChild(second, "viceleader", "REDV2");
  EXPECT_TRUE(reachableRunningMates(*blue, *bram).empty());
  const TScenarioValidator told(data.get(), true);
  EXPECT_TRUE(told.errors.empty()) << told.message();
  EXPECT_EQ(told.warnings.back().text,
            "parties.xml: party \"BLU\", leader \"BLU2\": <viceleaders> names no running mate of the party: played by "
            "a person, he has none to choose once nominated");

  // Bram off: his bare entry stays his stand-in, in either mode, and the
  // game reads no running mate from it.
  bram->getChildByName("status")->setText("off");
  EXPECT_TRUE(isStandIn(*blue, *blue->getChildByName("viceleaders")->findChildByAttribute("", "id", "BLU2")));
  EXPECT_EQ(partyRunningMateIds(*blue), (Ids{"BLUV1", "BLUV2"}));
  EXPECT_EQ(reachableRunningMates(*blue, *ada), (Ids{"BLUV2", "BLUV1"}));
  for (const bool primaries : {true, false}) {
    const TScenarioValidator offStandIn(data.get(), primaries);
    EXPECT_TRUE(offStandIn.errors.empty()) << offStandIn.message();
  }
  // With one field it is a running mate of his own, and must be whole.
  addChild(blue->getChildByName("viceleaders")->findChildByAttribute("", "id", "BLU2"), "firstname", "");
  EXPECT_FALSE(isStandIn(*blue, *blue->getChildByName("viceleaders")->findChildByAttribute("", "id", "BLU2")));
  EXPECT_EQ(partyRunningMateIds(*blue), (Ids{"BLUV1", "BLUV2", "BLU2"}));
  const TScenarioValidator refused(data.get(), false);
  ASSERT_FALSE(refused.errors.empty());
  EXPECT_EQ(refused.errors.front().text,
            "parties.xml: party \"BLU\", running mate \"BLU2\": missing element <lastname>");
}

namespace {

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

}  // namespace

// A list past what a save keeps is told with the region or the event it
// belongs to: a map's points and an outcome's effects carry no id of their
// own, nor does the element around them.
TEST(ScenarioValidator, AListPastItsCapNamesTheRegionOrEventItBelongsTo) {
  TStagedScenario staged(MiniScenario());
  const std::string point = "<point><x>62</x><y>182</y></point>";
  staged.Replace("political_units.xml", "<fill_positions>" + point + "</fill_positions>",
                 "<fill_positions>" + repeated(point, 1001) + "</fill_positions>");
  // The first outcome of E1 has two effects; 999 more make 1001.
  const std::string effect = "<leader id=\"RED1\"><momentum>-1</momentum></leader>";
  staged.Replace("events.xml", "<effects>" + effect, "<effects>" + repeated(effect, 1000));
  auto data = staged.Load();
  TScenarioValidator validator(data.get());
  const std::string fills =
      "political_units.xml, <fill_positions> in <map> of <political_unit id=\"NOR\">: holds 1001 entries; a save "
      "keeps at most 1000";
  const std::string effects =
      "events.xml, <effects> in <outcome> of <scripted_event id=\"E1\">: holds 1001 entries; a save keeps at most "
      "1000";
  EXPECT_TRUE(anyError(validator, fills)) << validator.message();
  EXPECT_TRUE(anyError(validator, effects)) << validator.message();
  try {
    TGameXml game(data.get(), false);
    ADD_FAILURE() << "built";
  } catch (const EScenarioError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(fills, 0), 0u) << e.what();
  }
  kzt_test::TakeReports();
}

// A party that takes part without candidates is told so before what else
// it lacks: with the primaries, a convention as well.
TEST(ScenarioValidator, APartyWithoutCandidatesIsToldSoFirst) {
  struct Case {
    const char* what;
    const char* leaders;
    const char* message;
  };
  const Case cases[] = {
      {"no list of candidates", "",
       "parties.xml: party \"BLU\": takes part but has no candidates: missing element <leaders>"},
      {"an empty list", "<leaders></leaders>", "parties.xml: party \"BLU\": takes part but has no candidate in play"},
      {"every candidate off",
       "<leaders><leader id=\"BLU1\"><status>off</status></leader><leader id=\"BLU2\"><status>off</status></leader>"
       "</leaders>",
       "parties.xml: party \"BLU\": takes part but has no candidate in play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TStagedScenario staged(MiniScenario());
    staged.ReplaceElement("parties.xml", "<convention>", "");
    staged.ReplaceElement("parties.xml", "<leaders>", c.leaders);
    auto data = staged.Load();
    TStagedScenario::SetSetting(*data, "primaries_on", "1");
    TScenarioValidator validator(data.get());
    ASSERT_GE(validator.errors.size(), 2u);
    EXPECT_EQ(validator.errors[0].text, c.message);
    EXPECT_EQ(validator.errors[0].file, "parties.xml");
    EXPECT_TRUE(anyError(validator, "parties.xml: party \"BLU\": missing element <convention> (needed with primaries)"))
        << validator.message();
  }
  kzt_test::TakeReports();
}

namespace {

size_t holding(const std::vector<TScenarioFinding>& findings, const std::string& part) {
  return static_cast<size_t>(std::count_if(findings.begin(), findings.end(), [&](const TScenarioFinding& f) {
    return f.text.find(part) != std::string::npos;
  }));
}

// A running mate's home bonus is a number the reader takes: a word there is
// refused, naming the running mate, in the set-up and in the file alike.
TEST(ScenarioValidator, ARunningMatesBonusWordIsRefused) {
  TStagedScenario staged(MiniScenario());
  staged.Replace("parties.xml",
                 "<firstname>Cora</firstname><lastname>Rookwood</lastname><sex>male</sex><home_political_unit "
                 "id=\"SOU\"/>",
                 "<firstname>Cora</firstname><lastname>Rookwood</lastname><sex>male</sex><home_political_unit "
                 "id=\"SOU\"/><percentage_bonuses><political_unit id=\"NOR\"><bonus>lots</bonus></political_unit>"
                 "</percentage_bonuses>");
  auto data = staged.Load();
  for (const auto reading : {TScenarioValidator::TReading::setUp, TScenarioValidator::TReading::file}) {
    const TScenarioValidator validator(data.get(), true, false, reading);
    EXPECT_EQ(holding(validator.errors, "parties.xml, <bonus> in <political_unit id=\"NOR\">: 'lots' is not a whole "
                                        "number"),
              1u)
        << validator.message();
  }
  // A number there passes.
  TStagedScenario sound(MiniScenario());
  sound.Replace("parties.xml", "<lastname>Rookwood</lastname>",
                "<lastname>Rookwood</lastname><percentage_bonuses><political_unit id=\"NOR\"><bonus>3</bonus>"
                "</political_unit></percentage_bonuses>");
  auto soundData = sound.Load();
  EXPECT_TRUE(TScenarioValidator(soundData.get(), true, false).errors.empty());
}

// With the primaries each candidate in play has starting shares of his own
// in every region; one a set-up leaves off needs none.
TEST(ScenarioValidator, OnlyACandidateInPlayIsToldHeHasNoPrimariesShares) {
  TStagedScenario staged(MiniScenario());
  staged.Replace("percentages.xml",
                 "<leader id=\"BLU2\"><starting_percentage>55</starting_percentage><committed>30</committed><undecided>52"
                 "</undecided><leaning>18</leaning><alienated>-1</alienated></leader>",
                 "");
  auto data = staged.Load();
  const std::string told =
      "percentages.xml: region \"NOR\", party \"BLU\": no starting shares for candidate \"BLU2\" in the primaries";
  EXPECT_EQ(holding(TScenarioValidator(data.get(), true, false).warnings, told), 1u);
  TXmlNode* leaders = data->getParties()->getChild(0)->getChildByName("leaders");
  leaders->getChild(1)->getChildByName("status")->setText("off");
  data->getParties()->getChild(0)->getChildByName("leaders_selected")->setText("1");
  const TScenarioValidator off(data.get(), true, false);
  EXPECT_TRUE(off.errors.empty()) << off.message();
  EXPECT_EQ(holding(off.warnings, "no starting shares for candidate \"BLU2\""), 0u);
}

// Whether an issue is a candidate attribute is its <type> word, in the
// validator as in the readers: a word other than ATTRIBUTE in one of the
// first four slots is refused when the file opens, naming the file; blanks
// around the word are the author's layout.
TEST(ScenarioValidator, AnAttributeIsTheWordAttributeInEveryReader) {
  const struct {
    const char* word;
    bool refused;
  } cases[] = {{"Attributes", true}, {" ATTRIBUTE ", false}, {"\n      attribute\n   ", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    TStagedScenario staged(MiniScenario());
    staged.Replace("issues.xml", "<type>ATTRIBUTE</type>", std::string("<type>") + c.word + "</type>");
    auto data = staged.Load();
    for (const bool primaries : {true, false}) {
      const TScenarioValidator file(data.get(), primaries, true, TScenarioValidator::TReading::file);
      EXPECT_EQ(!file.errors.empty(), c.refused) << file.message();
      if (c.refused) {
        EXPECT_EQ(file.errors.front().file, "issues.xml");
        EXPECT_EQ(file.errors.front().text.rfind("issues.xml: issue \"leadership\": <type> \"Attributes\" is not "
                                                 "ATTRIBUTE: slot 0 holds a candidate attribute",
                                                 0),
                  0u)
            << file.message();
      }
    }
    TStagedScenario::SetSetting(*data, "primaries_on", "1");
    if (c.refused) {
      try {
        TGameXml game(data.get(), false);
        ADD_FAILURE() << "built";
      } catch (const EScenarioError& e) {
        EXPECT_EQ(e.fileName, "issues.xml") << e.what();
      }
    } else {
      TGameXml game(data.get(), false);
      EXPECT_EQ(game.getNation()->issues->GetIssue(0)->isIssue, 0);
    }
    kzt_test::TakeReports();
  }
}

}  // namespace
