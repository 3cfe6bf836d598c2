#include "screens/setup/scenario_setup.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "data/world/scenario_events.h"
#include "engine/game_xml.h"
#include "engine/scenario_validator.h"
#include "screens/setup/candidate_selection.h"
#include "set_up_folder.h"
#include "support/test_support.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace {

std::string text(const TXmlNode* node, const char* child) {
  const TXmlNode* c = node ? node->getChildByName(child) : nullptr;
  return c ? c->getText() : "<none>";
}

TXmlNode* candidateOf(TScenarioSetup& s, int party, int candidate) {
  return s.party(party)->getChildByName("leaders")->getChild(candidate);
}

// The counts as the document says they should be.
void expectInvariants(TScenarioSetup& s) {
  int humans = 0, computers = 0, parties = 0;
  for (int p = 0; p < s.partyCount(); ++p) {
    TXmlNode* party = s.party(p);
    int notOff = 0;
    if (s.primariesMode) {
      TXmlNode* leaders = party->getChildByName("leaders");
      for (int c = 0; c < leaders->getChildCount(); ++c) {
        const std::string type = text(leaders->getChild(c), "status");
        humans += type == "human";
        computers += type == "computer";
        notOff += type != "off";
      }
    } else {
      const std::string type = text(party, "status");
      humans += type == "human";
      computers += type == "computer";
      notOff += type != "off";
    }
    EXPECT_EQ(text(party, "leaders_selected"), std::to_string(notOff)) << text(party, "name");
    parties += notOff > 0;
  }
  EXPECT_EQ(s.humanCount, humans);
  EXPECT_EQ(s.computerCount, computers);
  EXPECT_EQ(s.partiesSelected, parties);
}

// The candidate selection after the set-up, each party's choice confirmed
// as it stands.
void selectTheCandidates(TScenarioSetup& setup) {
  TCandidateSelection selection;
  selection.scenarioData = setup.scenarioData.get();
  selection.scenarioFolder = setup.scenarioFolder;
  selection.start();
  for (int party = 0; selection.state == TCandidateSelection::TState::open; ++party) {
    ASSERT_LT(party, 3);
    std::string refusal;
    ASSERT_TRUE(selection.confirm(refusal)) << refusal;
  }
  EXPECT_EQ(selection.state, TCandidateSelection::TState::ok);
}

struct ScenarioSetup : ::testing::Test {
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(setup.loadCatalogue(error)) << error;
    setup.setDefaultOptions();
    ASSERT_TRUE(setup.openScenario(setup.scenarioList[0], error)) << error;
  }
  TSetUpFolder folder;
  TScenarioSetup setup;
};

TEST_F(ScenarioSetup, OpensTheDefaultScenarioWithTheFirstCandidateHuman) {
  EXPECT_EQ(setup.scenarioFolder, "vantmark");
  EXPECT_EQ(setup.scenarioName, "Vantmark");
  EXPECT_EQ(text(setup.scenarioData->getScenario(), "scenariopath"), "Scenarios\\vantmark");
  EXPECT_EQ(text(candidateOf(setup, 0, 0), "status"), "human");
  EXPECT_EQ(text(candidateOf(setup, 1, 1), "status"), "computer");
  EXPECT_EQ(setup.humanCount, 1);
  EXPECT_EQ(setup.computerCount, 6);
  expectInvariants(setup);
  // The panels show the first party's candidates.
  EXPECT_EQ(setup.entryCount(), 3);
  EXPECT_EQ(setup.panelNames[1], "Bram Kettering");
  EXPECT_EQ(setup.panelPictureFiles[0].rfind("scenarios/vantmark/party_images/candidates/", 0), 0u);
  EXPECT_EQ(setup.panelPlayer(3), nullptr);
}

TEST_F(ScenarioSetup, DefaultsFollowPartyAndCandidateSwitches) {
  auto set = [](TXmlNode* node, const char* value) { node->getChildByName("default_on")->setText(value); };
  set(setup.party(2), "0");            // the whole Green League off
  set(candidateOf(setup, 1, 1), "0");  // one Red candidate off
  set(candidateOf(setup, 0, 0), "0");  // the person's candidate, off by default
  setup.resetPlayerTypes();
  EXPECT_EQ(text(candidateOf(setup, 2, 0), "status"), "off");
  EXPECT_EQ(text(candidateOf(setup, 1, 1), "status"), "off");
  EXPECT_EQ(text(candidateOf(setup, 0, 0), "status"), "human");
  EXPECT_EQ(text(setup.party(0), "leaders_selected"), "3");
  EXPECT_EQ(setup.partiesSelected, 2);
  expectInvariants(setup);

  setup.togglePrimaries();  // parties now
  EXPECT_FALSE(setup.primariesMode);
  EXPECT_EQ(text(setup.party(0), "status"), "human");
  EXPECT_EQ(text(setup.party(1), "status"), "computer");
  EXPECT_EQ(text(setup.party(2), "status"), "off");
  EXPECT_EQ(setup.entryCount(), 3);
  EXPECT_EQ(setup.panelNames[2], "Green League");
  EXPECT_FALSE(setup.nextPartyShown());
  expectInvariants(setup);
}

TEST_F(ScenarioSetup, CyclingKeepsTheCountsInStep) {
  struct Step {
    int panel;
    bool network;
    const char* after;
  };
  // Panel 0 is the human; in a network game an off panel comes back as a
  // computer while a human exists.
  for (const Step& step :
       {Step{0, false, "computer"}, Step{0, false, "off"}, Step{0, false, "human"}, Step{1, true, "off"},
        Step{1, true, "computer"}, Step{0, true, "computer"}, Step{0, true, "off"}, Step{0, true, "human"}}) {
    setup.networkGame = step.network;
    setup.cyclePlayerType(step.panel);
    EXPECT_EQ(setup.panelType(step.panel), step.after);
    expectInvariants(setup);
  }
  // The only player of a party turned off takes the party out, and back.
  setup.nextParty();
  setup.nextParty();
  EXPECT_EQ(setup.panelNames[0], "Mira Marrow");
  EXPECT_FALSE(setup.nextPartyShown());
  EXPECT_TRUE(setup.previousPartyShown());
  setup.cyclePlayerType(0);
  EXPECT_EQ(setup.partiesSelected, 2);
  setup.networkGame = false;
  setup.cyclePlayerType(0);
  EXPECT_EQ(setup.partiesSelected, 3);
  expectInvariants(setup);
}

TEST_F(ScenarioSetup, PagesThroughSixCandidates) {
  std::string error;
  ASSERT_TRUE(setup.changeScenario("ostria", error)) << error;
  EXPECT_EQ(setup.entryCount(), 6);
  EXPECT_FALSE(setup.previousPageShown());
  EXPECT_TRUE(setup.nextPageShown());
  setup.nextPage();
  EXPECT_EQ(setup.firstPanel, 4);
  EXPECT_NE(setup.panelPlayer(1), nullptr);
  EXPECT_EQ(setup.panelPlayer(2), nullptr);
  EXPECT_EQ(setup.panelType(2), "off");
  setup.cyclePlayerType(2);  // an empty panel changes nothing
  EXPECT_TRUE(setup.previousPageShown());
  EXPECT_FALSE(setup.nextPageShown());
  setup.nextParty();
  EXPECT_EQ(setup.firstPanel, 0);
  EXPECT_EQ(setup.panelNames[0], "Mira Marrow");
  expectInvariants(setup);
}

TEST_F(ScenarioSetup, PictureNamesStayInTheScenarioFolder) {
  candidateOf(setup, 0, 1)->getChildByName("image_large")->setText("../../../graphics/general/frame.bmp");
  setup.togglePrimaries();
  setup.togglePrimaries();
  EXPECT_EQ(setup.panelPictureFiles[1], "");
  EXPECT_NE(setup.panelPictureFiles[0], "");
}

TEST_F(ScenarioSetup, ChangeScenarioReopensOnlyAnotherOne) {
  setup.cyclePlayerType(1);
  std::string error;
  // The open scenario again keeps every choice.
  EXPECT_FALSE(setup.changeScenario("vantmark/", error));
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(setup.panelType(1), "off");
  // A folder that cannot be read leaves the open one as it was.
  EXPECT_FALSE(setup.changeScenario("missing", error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_EQ(setup.scenarioFolder, "vantmark");
  EXPECT_EQ(setup.panelType(1), "off");
  EXPECT_FALSE(setup.changeScenario("../vantmark", error));
  EXPECT_EQ(setup.scenarioFolder, "vantmark");
  EXPECT_TRUE(setup.changeScenario("ostria", error));
  EXPECT_EQ(setup.scenarioName, "Federation of Ostria");
  setup.closeScenario();
  EXPECT_EQ(setup.scenarioData, nullptr);
}

TEST_F(ScenarioSetup, GraphicsFolderFallsBackToTheStockOne) {
  auto background = [&](const char* value) {
    TXmlNode* s = setup.scenarioData->getScenario();
    if (value)
      s->getChildByName("background_images")->setText(value);
    else
      s->removeChild(s->getChildByName("background_images"));
    return setup.scenarioGraphicsFolder();
  };
  const std::string stock = "graphics/scenario-specific/united-states-2008/";
  EXPECT_EQ(background(" vantmark "), "graphics/scenario-specific/vantmark/");
  EXPECT_EQ(background("nowhere"), stock);  // no ads.bmp there
  EXPECT_EQ(background("../../etc"), stock);
  EXPECT_EQ(background(nullptr), stock);
}

TEST_F(ScenarioSetup, AnEmptyCatalogueIsRefusedWithAReason) {
  folder.Write("scenarios/scenarios.txt", "");
  std::filesystem::remove(folder.Root() + "/scenarios/ostria");
  std::filesystem::remove_all(folder.Root() + "/scenarios/vantmark");
  std::string error;
  EXPECT_FALSE(setup.loadCatalogue(error));
  EXPECT_NE(error.find("No scenario"), std::string::npos);
}

TEST(ScenarioOptions, DifficultyAndTimeCycle) {
  TScenarioSetup s;
  for (int expected : {2, 0, 1}) {
    s.cycleDifficulty();
    EXPECT_EQ(s.computerDifficulty, expected);
  }
  EXPECT_EQ(s.difficultyText(), "Computer: Medium");
  struct Step {
    int from;
    bool more;
    int to;
  };
  for (const Step& c :
       {Step{105, true, 120}, Step{120, true, 150}, Step{300, true, 360}, Step{600, true, 900}, Step{3600, true, 0},
        Step{300, false, 270}, Step{600, false, 540}, Step{0, false, 3600}, Step{15, false, 0}, Step{0, true, 15}}) {
    s.secondsPerTurn = c.from;
    c.more ? s.moreTime() : s.lessTime();
    EXPECT_EQ(s.secondsPerTurn, c.to) << c.from << (c.more ? " up" : " down");
  }
  // Up from Off climbs through every step and wraps to Off; down retraces it.
  s.secondsPerTurn = 0;
  std::vector<int> up{0};
  do {
    s.moreTime();
    up.push_back(s.secondsPerTurn);
  } while (s.secondsPerTurn != 0 && up.size() < 100);
  EXPECT_EQ(up.size(), 31u);
  std::vector<int> down{0};
  do {
    s.lessTime();
    down.push_back(s.secondsPerTurn);
  } while (s.secondsPerTurn != 0 && down.size() < 100);
  EXPECT_EQ(std::vector<int>(down.rbegin(), down.rend()), up);
  for (auto [seconds, shown] : {std::pair{0, "Off"}, {-5, "Off"}, {15, "00:15"}, {90, "01:30"}, {3600, "60:00"}})
    EXPECT_EQ(TScenarioSetup::timeText(seconds), shown);
}

TEST_F(ScenarioSetup, TheCheckRunsInOrderAndWritesTheSettings) {
  using C = TScenarioSetup::TCheck;
  TXmlNode* settings = setup.scenarioData->getScenario();
  const int children = settings->getChildCount();
  // Too many players wins over everything else; nothing is written.
  setup.computerCount = 40;
  setup.partiesSelected = 0;
  EXPECT_EQ(setup.checkSetUp(), C::tooManyPlayers);
  EXPECT_EQ(TScenarioSetup::checkMessage(C::tooManyPlayers),
            "Maximum number of players allowed is 32. Please turn some players to the 'off' state.");
  setup.resetPlayerTypes();
  // Only the Green League left in play.
  for (int party = 0; party < 2; ++party, setup.nextParty())
    for (int i = 0; i < 3; ++i)
      while (setup.panelType(i) != "off") setup.cyclePlayerType(i);
  EXPECT_EQ(setup.partiesSelected, 1);
  EXPECT_EQ(setup.checkSetUp(), C::tooFewParties);
  EXPECT_EQ(settings->getChildCount(), children);

  // Every player a computer: the settings are written, then refused.
  setup.shownPartyIndex = 0;
  setup.resetPlayerTypes();
  setup.cyclePlayerType(0);
  setup.computerDifficulty = 2;
  setup.secondsPerTurn = 90;
  setup.economyOn = 0;
  EXPECT_EQ(setup.checkSetUp(), C::noHuman);
  const char* names[] = {"regionalism_on", "primaries_on", "economy_on",          "spies_on",
                         "fogofwar_on",    "dynamism_on",  "computer_difficulty", "timed_game"};
  const char* values[] = {"1", "1", "0", "1", "1", "0", "2", "90"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(text(settings, names[i]), values[i]) << names[i];
  const int written = settings->getChildCount();

  setup.resetPlayerTypes();
  EXPECT_EQ(setup.checkSetUp(), C::ok);
  EXPECT_EQ(settings->getChildCount(), written);  // replaced, not added
}

// A party none of whose candidates has a running mate to choose cannot take
// part without the primaries: it shows Off, stays off when clicked, and the
// set-up reaches a game that builds and begins. Green either has no
// candidate, or its only entry carries its candidate's own id (he is no
// running mate of his own).
TEST_F(ScenarioSetup, APartyThatCannotTakePartStaysOffAndTheGameBegins) {
  const std::pair<const char*, std::function<void(TXmlNode*)>> shapes[] = {
      {"no candidate",
       [](TXmlNode* green) {
         TXmlNode* leaders = green->getChildByName("leaders");
         while (leaders->getChildCount() > 0) leaders->removeChild(leaders->getChild(0));
       }},
      {"the only entry under the candidate's id",
       [](TXmlNode* green) {
         TXmlNode* mira = green->getChildByName("leaders")->getChild(0);
         mira->getChildByName("viceleaders")->getChild(0)->setAttribute("id", "GRN1");
         mira->getChildByName("selected_veep")->setText("GRN1");
         green->getChildByName("viceleaders")->getChild(0)->setAttribute("id", "GRN1");
       }},
  };
  for (const auto& [name, shape] : shapes) {
    SCOPED_TRACE(name);
    std::string error;
    ASSERT_TRUE(setup.openScenario("vantmark", error)) << error;
    shape(setup.party(2));
    setup.togglePrimaries();
    ASSERT_FALSE(setup.primariesMode);
    EXPECT_EQ(setup.panelType(0), "human");
    EXPECT_EQ(setup.panelType(1), "computer");
    EXPECT_EQ(setup.panelType(2), "off");
    for (int click = 0; click < 3; ++click) {
      setup.cyclePlayerType(2);
      EXPECT_EQ(setup.panelType(2), "off") << click;
    }
    expectInvariants(setup);
    ASSERT_EQ(setup.checkSetUp(), TScenarioSetup::TCheck::ok);
    selectTheCandidates(setup);
    if (HasFatalFailure()) return;
    EXPECT_EQ(setup.gameRefusal(), "");
    TGameXml game(setup.scenarioData.get(), false);
    game.beginGame();
    EXPECT_EQ(game.getNumPlayers(), 2);
    kzt_test::TakeReports();
    setup.togglePrimaries();
  }
}

// A switch reads as the game reads a number: blanks before it are passed
// over.
TEST_F(ScenarioSetup, ASwitchReadsAsTheGameReadsIt) {
  setup.party(2)->getChildByName("default_on")->setText(" 1");
  setup.resetPlayerTypes();
  EXPECT_EQ(text(candidateOf(setup, 2, 0), "status"), "computer");
  setup.party(2)->getChildByName("default_on")->setText(" 0");
  setup.resetPlayerTypes();
  EXPECT_EQ(text(candidateOf(setup, 2, 0), "status"), "off");
}

// The person takes the first party that can play; the primaries show no
// panel of a party without candidates.
TEST_F(ScenarioSetup, ThePersonTakesTheFirstPartyThatCanPlay) {
  TXmlNode* blue = setup.party(0)->getChildByName("leaders");
  while (blue->getChildCount() > 0) blue->removeChild(blue->getChild(0));
  setup.resetPlayerTypes();
  EXPECT_EQ(setup.entryCount(), 0);
  EXPECT_EQ(text(candidateOf(setup, 1, 0), "status"), "human");
  expectInvariants(setup);
  setup.togglePrimaries();
  EXPECT_EQ(setup.panelType(0), "off");
  EXPECT_EQ(setup.panelType(1), "human");
  expectInvariants(setup);
}

// What the game refuses is refused at OK in the validator's words, and the
// screen stays.
TEST_F(ScenarioSetup, ASetUpTheGameWouldRefuseIsToldInTheValidatorsWords) {
  EXPECT_EQ(setup.gameRefusal(), "");
  candidateOf(setup, 1, 0)->getChildByName("age")->setText("old");
  const std::string refusal = setup.gameRefusal();
  EXPECT_EQ(refusal, TScenarioValidator(setup.scenarioData.get(), true, false).message());
  EXPECT_NE(refusal.find("parties.xml, <age> in <leader id=\"RED1\">: 'old' is not a whole number"),
            std::string::npos)
      << refusal;
}

// Every number these screens read of a scenario is read as the game reads
// it: a form the validator refuses is refused when the scenario is opened,
// with the validator's message, never taken as 0.
TEST(ScenarioSetupNumbers, FormsTheGameRefusesAreRefusedAtTheScenarioChoice) {
  struct Case {
    const char* from;
    const char* element;
  } cases[] = {{"<default_on>1</default_on>", "default_on"},
               {"<majority_government>0</majority_government>", "majority_government"},
               {"<percentage>-1</percentage>", "percentage"},
               {"<seats>-1</seats>", "seats"}};
  for (const Case& c : cases)
    // (Blanks around a number are passed over: "1 " reads 1 in every reader.)
    for (const char* form : {"+1", "0x1", "1abc", "1.0"}) {
      SCOPED_TRACE(std::string(c.element) + " '" + form + "'");
      TSetUpFolder folder;
      folder.scenario(0).Replace("parties.xml", c.from,
                                 "<" + std::string(c.element) + ">" + form + "</" + c.element + ">");
      TScenarioSetup setup;
      std::string error;
      ASSERT_TRUE(setup.loadCatalogue(error)) << error;
      EXPECT_FALSE(setup.openScenario("vantmark", error));
      EXPECT_EQ(setup.scenarioData, nullptr);
      EXPECT_NE(error.find("parties.xml, <" + std::string(c.element) + "> in "), std::string::npos) << error;
      EXPECT_NE(error.find("'" + std::string(form) + "'"), std::string::npos) << error;
      auto data = folder.scenario(0).Load();
      TScenarioValidator validator(data.get(), std::nullopt, false);
      EXPECT_EQ(validator.message().substr(0, error.size()), error);
    }
}

TEST(ScenarioCheck, TwoPlayersOfOneParty) {
  TScenarioSetup s;
  s.humanCount = 1;
  s.partiesSelected = 2;
  EXPECT_EQ(s.checkSetUp(), TScenarioSetup::TCheck::tooFewPlayers);
  EXPECT_EQ(TScenarioSetup::checkMessage(TScenarioSetup::TCheck::tooFewPlayers),
            "You need at least two players selected!");
}

}  // namespace

// events.xml as XML tools write it, naming a document type kept in another
// file: the scenario opens, and the game is built without reading that file
// and tells of it.
TEST(ScenarioSetupOpening, AFileNamingAnOutsideDocumentTypeOpensAndTheGameTellsOfIt) {
  TSetUpFolder folder;
  folder.scenario(0).Replace("events.xml", "<events>",
                             "<?xml version=\"1.0\"?>\n<!DOCTYPE events SYSTEM \"events.dtd\">\n<events>");
  TScenarioSetup setup;
  std::string error;
  ASSERT_TRUE(setup.loadCatalogue(error)) << error;
  setup.setDefaultOptions();
  ASSERT_TRUE(setup.openScenario("vantmark", error)) << error;
  ASSERT_EQ(setup.checkSetUp(), TScenarioSetup::TCheck::ok);
  selectTheCandidates(setup);
  if (HasFatalFailure()) return;
  EXPECT_EQ(setup.gameRefusal(), "");
  kzt_test::TakeReports();
  TGameXml game(setup.scenarioData.get(), false);
  EXPECT_GT(game.events->GetScenarioEventCount(), 0);
  EXPECT_TRUE(kzt_test::TakeReports().empty());
  ASSERT_EQ(game.scenarioWarnings.size(), 1u);
  EXPECT_EQ(game.scenarioWarnings[0], "events.xml, line 2: the document type's declarations in "
                                      "\"events.dtd\" lie outside the file: read without them");
}
