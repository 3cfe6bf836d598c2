// Shapes of scenario an author writes, through the game's own start
// screens, with and without the primaries: what the validator says of the
// file as it opens, in each mode, is what the set-ups then meet. Every
// default plays; a choice the game would refuse is refused on the screen
// where it is made, in words naming the entry, and the person chooses
// again there; a file no set-up of which plays in a mode is refused when it
// opens or when the primaries are switched to that mode.
//
// An entry of a party's running mates with no field under a candidate's id
// stands for him; any other is a running mate once he is off, offered only
// when whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "click.h"
#include "data/candidates/leader.h"
#include "data/candidates/vice_leader.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "engine/scenario_validator.h"
#include "engine/scenario_xml.h"
#include "game_invariants.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/rtl/random.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/load_form.h"
#include "screens/setup/select_player_form.h"
#include "screens/setup/select_scenario_form.h"
#include "screens/setup/start_flow.h"
#include "screens/setup/start_form.h"
#include "set_up_folder.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"
#include "support/test_support.h"
#include "support/xml_leaf.h"

namespace {

using screen_test::clickByEvents;

// The main screen as the start flow sees it: it keeps the game it is given.
struct GameKeeper : TStartFlowHost {
  std::unique_ptr<TGameXml> game;
  std::unique_ptr<TScenarioData> data;
  int region = -1;

  TComponent* startFormsOwner() override { return nullptr; }
  void showIntro(const std::function<void()>& duringPause) override {
    if (duringPause) duringPause();
  }
  void resetForStartFlow() override {}
  bool loadGame() override { return false; }
  void showStatusBox(const std::string&) override {}
  void closeStatusBox() override {}
  void setTimedGame(int) override {}
  void freeGame() override { game.reset(); }
  void adoptGame(std::unique_ptr<TGameXml> g, std::unique_ptr<TScenarioData> d, const std::string&,
                 const std::string&) override {
    game = std::move(g);
    data = std::move(d);
  }
  int* selectedRegionSlot() override { return &region; }
  void beginFirstTurn() override {}
  void showLoadedGame() override {}
  bool startNetworkFlow() override { return false; }
  void exitFromStartScreen() override {}
};

enum class TShape { namesOnly, fieldMissing, notesOnly, emptyAttributes, standIn, whole };
enum class TVerdict { clean, warned, refused };

const char* const kCandidates[] = {"BLU1", "BLU2", "BLU3", "RED1", "RED2", "RED3", "GRN1"};

// The entry under a candidate's id, named "Ticket" and the id so that an
// offer of it is seen on the screen.
void addEntry(TXmlNode* list, const std::string& id, TShape shape) {
  TXmlNode* entry = kzt_test::AddElement(list, "viceleader");
  entry->setAttribute("id", id);
  if (shape == TShape::standIn) return;
  if (shape == TShape::notesOnly) {
    kzt_test::AddElement(entry, "notes", "to be written");
    return;
  }
  if (shape == TShape::emptyAttributes) {
    kzt_test::AddElement(entry, "attributes", "");
    return;
  }
  kzt_test::AddElement(entry, "firstname", "Ticket");
  kzt_test::AddElement(entry, "lastname", id);
  if (shape == TShape::namesOnly) return;
  kzt_test::AddElement(entry, "sex", "female");
  kzt_test::AddElement(entry, "age", "50");
  if (shape != TShape::fieldMissing) kzt_test::AddElement(entry, "how_well_known", "MEDIUM");
  kzt_test::AddElement(entry, "political_points_cost", "2");
  TXmlNode* attributes = kzt_test::AddElement(entry, "attributes", "");
  for (const char* a :
       {"leadership", "integrity", "experience", "issue_familiarity", "charisma", "stamina", "debating"})
    kzt_test::AddElement(attributes, a, "3");
}

// The entries added under each of the given candidates' ids in their
// party's running mates, and named at the head of every list of the party.
void giveEntries(TScenarioData& data, const std::vector<std::string>& under, TShape shape) {
  TXmlNode* parties = data.getParties();
  for (int p = 0; p < parties->getChildCount(); ++p) {
    TXmlNode* party = parties->getChild(p);
    TXmlNode* leaders = party->getChildByName("leaders");
    for (int c = 0; c < leaders->getChildCount(); ++c) {
      const std::string id = idOf(leaders->getChild(c));
      if (std::find(under.begin(), under.end(), id) == under.end()) continue;
      addEntry(party->getChildByName("viceleaders"), id, shape);
      for (int k = 0; k < leaders->getChildCount(); ++k) {
        TXmlNode* own = leaders->getChild(k)->getChildByName("viceleaders");
        std::vector<std::unique_ptr<TXmlNode>> after;
        while (own->getChildCount() > 0) after.push_back(own->removeChild(own->getChild(0)));
        addEntry(own, id, TShape::standIn);
        for (auto& entry : after) own->addChild(std::move(entry));
      }
    }
  }
}

TXmlNode* leaderOf(TScenarioData& data, const std::string& id) {
  return data.getParties()->findNodeByAttribute("leader", "id", id);
}

// Cora Rookwood is "off" as written but on by default, and her
// starting shares in the primaries lack a number in the first region.
void unfinishedSharesOfOneOff(TScenarioData& data) {
  leaderOf(data, "BLU3")->getChildByName("status")->setText("off");
  TXmlNode* region = data.getPercentages()->getChildByName("political_units")->getChild(0);
  TXmlNode* shares = region->findNodeByAttribute("leader", "id", "BLU3");
  shares->removeChild(shares->getChildByName("committed"));
}

void issueTypeWord(TScenarioData& data, const char* word) {
  data.getIssues()->getChild(0)->getChildByName("type")->setText(word);
}

struct TEntryCase {
  const char* name;
  std::function<void(TScenarioData&)> shape;
  // The validator on the file as it opens, with and without the
  // primaries, and the ids ("running mate" or "leader") its findings that
  // refuse a set-up name (in each mode that is not clean).
  TVerdict with, without;
  std::set<std::string> named;
  // With the primaries: who cannot be switched off (his entry would be
  // read) and who cannot be put in play.
  std::set<std::string> mustPlay, cannotPlay;
  // Without them: the places on Blue's list the game refuses.
  std::set<int> refusedPlaces;
  // What Ada Dunmere is offered as running mates.
  std::set<std::string> adaOffered;
};

void PrintTo(const TEntryCase& c, std::ostream* out) { *out << c.name; }

const std::set<std::string> kBlueMates = {"Dell Zennor", "Edda Gillan", "Fenn Nettlefield"};
const std::set<std::string> kSixWithRivals = {"BLU1", "BLU2", "BLU3", "RED1", "RED2", "RED3"};
const std::vector<std::string> kEvery(std::begin(kCandidates), std::end(kCandidates));

std::function<void(TScenarioData&)> entries(std::vector<std::string> under, TShape shape) {
  return [under, shape](TScenarioData& data) { giveEntries(data, under, shape); };
}

const TEntryCase kCases[] = {
    // Under Bram Kettering's id only: whoever else Blue plays, it is read;
    // the game plays only the sets-up that keep him in play.
    {"namesOnlyUnderOne", entries({"BLU2"}, TShape::namesOnly), TVerdict::warned, TVerdict::warned, {"BLU2"},
     {"BLU2"}, {}, {0, 2}, kBlueMates},
    {"fieldMissingUnderOne", entries({"BLU2"}, TShape::fieldMissing), TVerdict::warned, TVerdict::warned, {"BLU2"},
     {"BLU2"}, {}, {0, 2}, kBlueMates},
    {"notesOnlyUnderOne", entries({"BLU2"}, TShape::notesOnly), TVerdict::warned, TVerdict::warned, {"BLU2"},
     {"BLU2"}, {}, {0, 2}, kBlueMates},
    {"emptyAttributesUnderOne", entries({"BLU2"}, TShape::emptyAttributes), TVerdict::warned, TVerdict::warned,
     {"BLU2"}, {"BLU2"}, {}, {0, 2}, kBlueMates},
    // Under every candidate's: without the primaries each choice of Blue's
    // and Red's candidate puts two such candidates off, so the file is
    // refused in that mode; with them nobody of Blue or Red can be off
    // while his party plays. Green's one candidate is never off while
    // Green plays.
    {"namesOnlyUnderEvery", entries(kEvery, TShape::namesOnly), TVerdict::warned, TVerdict::refused,
     kSixWithRivals, kSixWithRivals, {}, {}, kBlueMates},
    {"fieldMissingUnderEvery", entries(kEvery, TShape::fieldMissing), TVerdict::warned, TVerdict::refused,
     kSixWithRivals, kSixWithRivals, {}, {}, kBlueMates},
    {"standInsUnderEvery", entries(kEvery, TShape::standIn), TVerdict::clean, TVerdict::clean, {}, {}, {}, {},
     kBlueMates},
    // Whole: a running mate once its candidate is off, and offered then.
    {"wholeUnderEvery", entries(kEvery, TShape::whole), TVerdict::clean, TVerdict::clean, {}, {}, {}, {},
     {"Ticket BLU2", "Ticket BLU3", "Dell Zennor", "Edda Gillan", "Fenn Nettlefield"}},
    // The attributes told from the issues by a word other than ATTRIBUTE:
    // refused as the file opens, naming the file; padded, it reads as the
    // word.
    {"attributeTypeWord", [](TScenarioData& d) { issueTypeWord(d, "Attributes"); }, TVerdict::refused,
     TVerdict::refused, {}, {}, {}, {}, kBlueMates},
    {"attributeTypePadded", [](TScenarioData& d) { issueTypeWord(d, " ATTRIBUTE "); }, TVerdict::clean,
     TVerdict::clean, {}, {}, {}, {}, kBlueMates},
    // "off" as written, on by default, her primaries shares unfinished:
    // with the primaries she starts off and cannot be put in play.
    {"offOnByDefaultWithUnfinishedShares", unfinishedSharesOfOneOff, TVerdict::warned, TVerdict::clean, {"BLU3"},
     {}, {"BLU3"}, {}, kBlueMates},
    // What the start screens write is theirs: a chosen running mate in
    // another case, a count with a sign.
    {"chosenRunningMateInLowerCase",
     [](TScenarioData& d) { leaderOf(d, "BLU1")->getChildByName("selected_veep")->setText("bluv1"); },
     TVerdict::clean, TVerdict::clean, {}, {}, {}, {}, kBlueMates},
    {"countWithASign",
     [](TScenarioData& d) { d.getParties()->getChild(0)->getChildByName("leaders_selected")->setText("+1"); },
     TVerdict::clean, TVerdict::clean, {}, {}, {}, {}, kBlueMates},
};

// The ids whose running-mate entries or candidate elements a text names.
std::set<std::string> namedIds(const std::string& text) {
  std::set<std::string> named;
  for (const char* id : kCandidates)
    for (const char* kind : {"running mate \"", "leader \""})
      if (text.find(kind + std::string(id) + "\"") != std::string::npos) named.insert(id);
  return named;
}

// The verdict of a validator, and the ids its refusing findings name.
TVerdict verdictOf(const TScenarioValidator& v, std::set<std::string>& named) {
  named.clear();
  if (!v.errors.empty()) {
    for (const TScenarioFinding& f : v.errors)
      for (const std::string& id : namedIds(f.text)) named.insert(id);
    return TVerdict::refused;
  }
  bool warned = false;
  for (const TScenarioFinding& f : v.warnings)
    if (f.text.find("is refused)") != std::string::npos) {
      warned = true;
      for (const std::string& id : namedIds(f.text)) named.insert(id);
    }
  return warned ? TVerdict::warned : TVerdict::clean;
}

struct CandidateEntries : ::testing::TestWithParam<TEntryCase> {
  void SetUp() override {
    formKit.soundOn = false;
    previousHook = Application->SetMessageBoxHook([this](const std::string& text, const std::string&, int) {
      boxes.push_back(text);
      return IDOK;
    });
    const std::unique_ptr<TScenarioData> data = folder.scenario(0).Load();
    GetParam().shape(*data);
    data->save();
  }
  void TearDown() override {
    Application->SetMessageBoxHook(previousHook);
    EXPECT_EQ(Application->PendingModalSteps(), 0);
  }

  // New Game on the start screen, the scenario screen driven by `choose`
  // (OK pressed when it says so, else Cancel): true when the game was
  // built. `queueMore` queues the steps of the screens the scenario
  // screen's OK shows.
  bool startAGame(const std::function<bool(TselectScenarioForm&)>& choose,
                  const std::function<void()>& queueMore = {}) {
    host = GameKeeper();
    boxes.clear();
    bool accepted = false;
    opened = false;
    Application->ScriptModal([&](TForm& f) {
      auto& start = dynamic_cast<TstartForm&>(f);
      clickByEvents(start, start.newGameButton);
      if (!accepted) clickByEvents(start, start.exitButton);
    });
    Application->ScriptModal([&](TForm& f) {
      auto& screen = dynamic_cast<TselectScenarioForm&>(f);
      // Refused as it opened: the screen closes itself.
      if (!screen.setup.scenarioData) return;
      opened = true;
      if (choose(screen)) {
        const size_t before = boxes.size();
        clickByEvents(screen, screen.okButton);
        accepted = screen.ModalResult == 1;
        EXPECT_TRUE(accepted) << (boxes.size() > before ? boxes.back() : "");
        if (accepted) return;
      }
      clickByEvents(screen, screen.cancelButton);
    });
    if (queueMore) queueMore();
    TStartFlow flow(host);
    const TStartFlow::TOutcome outcome = flow.run();
    EXPECT_EQ(outcome, accepted ? TStartFlow::TOutcome::newGame : TStartFlow::TOutcome::exit);
    EXPECT_EQ(host.game != nullptr, accepted);
    return accepted && host.game;
  }

  // The game goes through a turn, every candidate on the computer.
  void playATurn() {
    ASSERT_TRUE(host.game);
    for (const auto& player : host.game->players) {
      player->control = 1;
      player->leader->control = 1;
    }
    TInvariants invariants(*host.game);
    host.game->afterDay = [&](int) { invariants.Check(); };
    TScopedRandom seeded(std::make_unique<TSeededRandom>(11));
    const int turn = host.game->turnNumber;
    host.game->processTurn();
    host.game->afterDay = nullptr;
    EXPECT_EQ(host.game->turnNumber, turn + 1);
    kzt_test::TakeReports();
  }

  TSetUpFolder folder;
  GameKeeper host;
  TMessageBoxHook previousHook;
  std::vector<std::string> boxes;
  bool opened = false;
};

// Change Player on the selection screen to the line at `place`.
void changePlayer(TselectPlayerForm& players, int place) {
  Application->ScriptModal([place](TForm& list) {
    auto& pick = dynamic_cast<TloadForm&>(list);
    QListWidget* lines = pick.listBox->List();
    const QPointF at = lines->visualItemRect(lines->item(place)).center();
    // A double click on the line takes it.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, lines->viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(lines->viewport(), &event);
    }
  });
  clickByEvents(players, players.loadPlayerButton);
}

TEST_P(CandidateEntries, EveryChoiceOfferedPlaysOrIsRefusedWhereItIsMade) {
  const TEntryCase& c = GetParam();
  // The validator on the file as it opens, in each mode.
  std::string refusedWith, refusedWithout;
  {
    const std::unique_ptr<TScenarioData> opened = folder.scenario(0).Load();
    for (const bool primaries : {true, false}) {
      SCOPED_TRACE(primaries ? "validator with the primaries" : "validator without the primaries");
      const TScenarioValidator validator(opened.get(), primaries, false, TScenarioValidator::TReading::file);
      std::set<std::string> named;
      const TVerdict verdict = verdictOf(validator, named);
      EXPECT_EQ(verdict, primaries ? c.with : c.without) << validator.message();
      EXPECT_EQ(named, verdict == TVerdict::clean ? std::set<std::string>{} : c.named);
      (primaries ? refusedWith : refusedWithout) = validator.message();
      // With its trial builds of the default set-ups it refuses what
      // either mode refuses.
      const TScenarioValidator withTrials(opened.get(), primaries, true, TScenarioValidator::TReading::file);
      EXPECT_EQ(withTrials.errors.empty(), c.with != TVerdict::refused && c.without != TVerdict::refused)
          << withTrials.message();
    }
  }

  // Refused in both modes: the scenario screen refuses it as it opens, in
  // the validator's words, and the person is back on the start screen.
  if (c.with == TVerdict::refused && c.without == TVerdict::refused) {
    EXPECT_FALSE(startAGame([](TselectScenarioForm&) { return true; }));
    EXPECT_FALSE(opened);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], refusedWith);
    return;
  }

  // Without the primaries.
  if (c.without == TVerdict::refused) {
    // The switch is refused in the validator's words; the primaries stay.
    EXPECT_FALSE(startAGame([&](TselectScenarioForm& screen) {
      clickByEvents(screen, screen.primariesButton);
      EXPECT_TRUE(screen.setup.primariesMode);
      EXPECT_EQ(boxes, std::vector<std::string>{"This scenario cannot be played without the primaries: " +
                                                refusedWithout});
      return false;
    }));
  } else {
    // The defaults (-1), then the same place on each party's list chosen
    // through Change Player, every running mate offered gone round with
    // Change, OK on each party.
    for (int chosen = -1; chosen < 3; ++chosen) {
      SCOPED_TRACE("without the primaries, choice " + std::to_string(chosen));
      std::vector<std::set<std::string>> offered;
      std::vector<std::string> refusals;
      const auto selection = [&] {
        Application->ScriptModal([&](TForm& f) {
          auto& players = dynamic_cast<TselectPlayerForm&>(f);
          for (int party = 0; party < 3; ++party) {
            const int place = std::min(chosen, players.selection.candidateCount() - 1);
            const int shown = players.selection.currentCandidate;
            // The default is a choice the game plays.
            if (party == 0) { EXPECT_EQ(c.refusedPlaces.count(shown), 0u) << shown; }
            if (chosen >= 0 && party < 2 && place != shown) {
              const size_t before = boxes.size();
              changePlayer(players, place);
              const bool refused = party == 0 && c.refusedPlaces.count(place) == 1;
              EXPECT_EQ(players.selection.currentCandidate, refused ? shown : place);
              ASSERT_EQ(boxes.size(), before + (refused ? 1 : 0));
              if (refused) {
                refusals.push_back(boxes.back());
                // It names the choice, the entry read and a choice that plays.
                EXPECT_NE(boxes.back().find(players.selection.candidateNames()[place] + " cannot be the party's "
                                                                                       "candidate"),
                          std::string::npos)
                    << boxes.back();
                EXPECT_EQ(namedIds(boxes.back()).size(), 1u) << boxes.back();
                for (const std::string& id : namedIds(boxes.back())) EXPECT_EQ(c.named.count(id), 1u) << id;
                EXPECT_NE(boxes.back().find("Please choose " + players.selection.candidateName()), std::string::npos)
                    << boxes.back();
              }
            }
            std::set<std::string> names;
            for (int change = 0; change < 6; ++change) {
              names.insert(players.runningMateLabel->Caption);
              clickByEvents(players, players.changeVeepButton);
            }
            offered.push_back(names);
            if (party == 0 && chosen == 0) SavePicture(*players.backBuffer(), std::string("entries_") + c.name + ".png");
            clickByEvents(players, players.okButton);
          }
        });
      };
      const bool played = startAGame(
          [](TselectScenarioForm& screen) {
            clickByEvents(screen, screen.primariesButton);
            return !screen.setup.primariesMode;
          },
          selection);
      ASSERT_TRUE(played);
      ASSERT_EQ(offered.size(), 3u);
      // Nobody is offered an unfinished entry, nor his own.
      const bool whole = c.adaOffered.count("Ticket BLU2") == 1;
      for (size_t party = 0; party < offered.size(); ++party)
        for (const std::string& name : offered[party])
          if (name.rfind("Ticket ", 0) == 0) { EXPECT_TRUE(whole) << name; }
      if (chosen == 0 && c.refusedPlaces.count(0) == 0) { EXPECT_EQ(offered[0], c.adaOffered); }
      ASSERT_EQ(host.game->getNumPlayers(), 3);
      ASSERT_NE(host.game->getPlayer(0)->viceLeader, nullptr);
      EXPECT_EQ(offered[0].count(host.game->getPlayer(0)->viceLeader->firstName + " " +
                                 host.game->getPlayer(0)->viceLeader->lastName),
                1u);
      // Each refused place refused on Blue's list, where made.
      EXPECT_EQ(refusals.size(), chosen >= 0 ? c.refusedPlaces.count(chosen) : 0u);
      playATurn();
    }
  }

  // With the primaries: the defaults, then each candidate switched off on
  // his party's panel (or, off by default, put in play).
  for (int k = -1; k < static_cast<int>(std::size(kCandidates)); ++k) {
    const std::string id = k < 0 ? "" : kCandidates[k];
    SCOPED_TRACE("with the primaries, " + (k < 0 ? std::string("the defaults") : id));
    const bool played = startAGame([&](TselectScenarioForm& screen) {
      for (const char* cannot : kCandidates)
        if (c.cannotPlay.count(cannot)) {
          const TXmlNode* leader = leaderOf(*screen.setup.scenarioData, cannot);
          EXPECT_EQ(leader->getChildByName("status")->getText(), "off") << cannot;
        }
      if (k < 0) return true;
      const int party = k / 3, panel = k % 3;
      for (int next = 0; next < party; ++next) clickByEvents(screen, screen.nextPartyPrimariesButton);
      if (screen.setup.panelType(panel) == "off") {
        // Off by default: put in play, unless the game cannot play him.
        clickByEvents(screen, screen.playerTypeButton[panel]);
        const bool refused = c.cannotPlay.count(id) == 1;
        EXPECT_EQ(screen.setup.panelType(panel), refused ? "off" : "human");
        EXPECT_EQ(boxes.size(), refused ? 1u : 0u);
        if (refused && !boxes.empty()) { EXPECT_EQ(namedIds(boxes[0]), std::set<std::string>{id}) << boxes[0]; }
        return true;
      }
      // Ada Dunmere is the person's: Bram Kettering takes her place first.
      if (k == 0)
        while (screen.setup.panelType(1) != "human") clickByEvents(screen, screen.playerTypeButton[1]);
      boxes.clear();
      bool wentOff = false;
      for (int click = 0; click < 3 && !wentOff && boxes.empty(); ++click) {
        clickByEvents(screen, screen.playerTypeButton[panel]);
        wentOff = screen.setup.panelType(panel) == "off";
      }
      const bool refused = c.mustPlay.count(id) == 1;
      EXPECT_EQ(wentOff, !refused);
      EXPECT_EQ(boxes.size(), refused ? 1u : 0u);
      if (refused && !boxes.empty()) {
        EXPECT_EQ(namedIds(boxes[0]), std::set<std::string>{id}) << boxes[0];
        EXPECT_NE(boxes[0].find("cannot be off while"), std::string::npos) << boxes[0];
      }
      return true;
    });
    EXPECT_TRUE(played);
    if (played) playATurn();
  }
}

// Green's one candidate names no running mate: Green cannot take part
// without the primaries. Put on, it is refused with the reason; with Red put
// off, OK says why fewer than two parties take part, naming what keeps
// Green out, and the screen stays.
TEST(NoPartyMessage, NamesTheFaultsThatPutThePartiesOut) {
  formKit.soundOn = false;
  std::vector<std::string> boxes;
  const TMessageBoxHook previous = Application->SetMessageBoxHook([&](const std::string& text, const std::string&, int) {
    boxes.push_back(text);
    return IDOK;
  });
  TSetUpFolder folder;
  {
    const std::unique_ptr<TScenarioData> data = folder.scenario(0).Load();
    TXmlNode* own = leaderOf(*data, "GRN1")->getChildByName("viceleaders");
    while (own->getChildCount() > 0) own->removeChild(own->getChild(0));
    data->save();
  }
  GameKeeper host;
  bool stayed = false;
  Application->ScriptModal([&](TForm& f) {
    auto& start = dynamic_cast<TstartForm&>(f);
    clickByEvents(start, start.newGameButton);
    clickByEvents(start, start.exitButton);
  });
  Application->ScriptModal([&](TForm& f) {
    auto& screen = dynamic_cast<TselectScenarioForm&>(f);
    clickByEvents(screen, screen.primariesButton);
    ASSERT_FALSE(screen.setup.primariesMode);
    EXPECT_TRUE(boxes.empty());
    // Green starts off; put on, it is refused with its reason.
    EXPECT_EQ(screen.setup.panelType(2), "off");
    clickByEvents(screen, screen.playerTypeButton[2]);
    EXPECT_EQ(screen.setup.panelType(2), "off");
    ASSERT_EQ(boxes.size(), 1u);
    const std::string why =
        "Green League cannot take part: parties.xml: party \"GRN\": no candidate of the party has a running mate "
        "the game can take";
    EXPECT_EQ(boxes[0], why + ". It stays off.");
    while (screen.setup.panelType(1) != "off") clickByEvents(screen, screen.playerTypeButton[1]);
    clickByEvents(screen, screen.okButton);
    stayed = screen.ModalResult == 0;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "You need at least two parties selected! " + why + ".");
    clickByEvents(screen, screen.cancelButton);
  });
  TStartFlow flow(host);
  EXPECT_EQ(flow.run(), TStartFlow::TOutcome::exit);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Application->PendingModalSteps(), 0);
  Application->SetMessageBoxHook(previous);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CandidateEntries, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TEntryCase>& info) { return info.param.name; });

}  // namespace
