// Entries of a party's running mates under its candidates' ids, through the
// game's own start screens: what the validator says of the scenario as it
// opens, in each mode, is what the set-ups then meet. An entry with no
// field stands for its candidate; any other is a running mate once its
// candidate is off, offered only when whole, and a set-up that would read
// an unfinished one is refused at the scenario choice in the validator's
// words, never once the game is being built.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <algorithm>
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

enum class TShape { namesOnly, fieldMissing, standIn, whole };
enum class TVerdict { clean, warned, refused };

const char* const kCandidates[] = {"BLU1", "BLU2", "BLU3", "RED1", "RED2", "RED3", "GRN1"};

// The entry under a candidate's id, named "Ticket" and the id so that an
// offer of it is seen on the screen.
void addEntry(TXmlNode* list, const std::string& id, TShape shape) {
  TXmlNode* entry = kzt_test::AddElement(list, "viceleader");
  entry->setAttribute("id", id);
  if (shape == TShape::standIn) return;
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
void giveEntries(const TStagedScenario& vantmark, const std::vector<std::string>& under, TShape shape) {
  const std::unique_ptr<TScenarioData> data = vantmark.Load();
  TXmlNode* parties = data->getParties();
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
  data->save();
}

struct TEntryCase {
  const char* name;
  TShape shape;
  std::vector<std::string> under;
  // The validator at opening, without and with the primaries, and the
  // candidates whose unfinished entries it names.
  TVerdict without, with;
  std::set<std::string> namedWithout, namedWith;
  // Without the primaries: the choices (the same place in each party's
  // list) the game takes. With them: the candidates whose switching off
  // the game takes.
  std::set<int> playsWithout;
  std::set<std::string> playsWith;
  // What Ada Dunmere is offered as running mates.
  std::set<std::string> adaOffered;
};

void PrintTo(const TEntryCase& c, std::ostream* out) { *out << c.name; }

const std::set<std::string> kBlueMates = {"Dell Zennor", "Edda Gillan", "Fenn Nettlefield"};
const std::set<std::string> kEverySwitchOff(std::begin(kCandidates), std::end(kCandidates));

std::set<std::string> without(std::set<std::string> all, const std::string& id) {
  all.erase(id);
  return all;
}

const TEntryCase kCases[] = {
    // Under Bram Kettering's id only: whoever else Blue plays, it is read.
    {"namesOnlyUnderOne",
     TShape::namesOnly,
     {"BLU2"},
     TVerdict::warned,
     TVerdict::warned,
     {"BLU2"},
     {"BLU2"},
     {1},
     without(kEverySwitchOff, "BLU2"),
     kBlueMates},
    {"fieldMissingUnderOne",
     TShape::fieldMissing,
     {"BLU2"},
     TVerdict::warned,
     TVerdict::warned,
     {"BLU2"},
     {"BLU2"},
     {1},
     without(kEverySwitchOff, "BLU2"),
     kBlueMates},
    // Under every candidate's: without the primaries each choice of Blue's
    // and Red's candidate puts two such candidates off; Green's one
    // candidate is never off while Green plays.
    {"namesOnlyUnderEvery",
     TShape::namesOnly,
     {std::begin(kCandidates), std::end(kCandidates)},
     TVerdict::refused,
     TVerdict::warned,
     {"BLU1", "BLU2", "BLU3", "RED1", "RED2", "RED3"},
     {"BLU1", "BLU2", "BLU3", "RED1", "RED2", "RED3"},
     {},
     {"GRN1"},
     kBlueMates},
    {"fieldMissingUnderEvery",
     TShape::fieldMissing,
     {std::begin(kCandidates), std::end(kCandidates)},
     TVerdict::refused,
     TVerdict::warned,
     {"BLU1", "BLU2", "BLU3", "RED1", "RED2", "RED3"},
     {"BLU1", "BLU2", "BLU3", "RED1", "RED2", "RED3"},
     {},
     {"GRN1"},
     kBlueMates},
    {"standInsUnderEvery",
     TShape::standIn,
     {std::begin(kCandidates), std::end(kCandidates)},
     TVerdict::clean,
     TVerdict::clean,
     {},
     {},
     {0, 1, 2},
     kEverySwitchOff,
     kBlueMates},
    // Whole: a running mate once its candidate is off, and offered then.
    {"wholeUnderEvery",
     TShape::whole,
     {std::begin(kCandidates), std::end(kCandidates)},
     TVerdict::clean,
     TVerdict::clean,
     {},
     {},
     {0, 1, 2},
     kEverySwitchOff,
     {"Ticket BLU2", "Ticket BLU3", "Dell Zennor", "Edda Gillan", "Fenn Nettlefield"}},
};

// The candidates whose entries the findings name.
std::set<std::string> namedEntries(const std::vector<TScenarioFinding>& findings) {
  std::set<std::string> named;
  for (const TScenarioFinding& f : findings)
    for (const char* id : kCandidates)
      if (f.text.find("running mate \"" + std::string(id) + "\"") != std::string::npos) named.insert(id);
  return named;
}

struct CandidateEntries : ::testing::TestWithParam<TEntryCase> {
  void SetUp() override {
    formKit.soundOn = false;
    previousHook = Application->SetMessageBoxHook([this](const std::string& text, const std::string&, int) {
      boxes.push_back(text);
      return IDOK;
    });
    giveEntries(folder.scenario(0), GetParam().under, GetParam().shape);
  }
  void TearDown() override {
    Application->SetMessageBoxHook(previousHook);
    EXPECT_EQ(Application->PendingModalSteps(), 0);
  }

  // New Game on the start screen, the scenario screen driven by `choose`
  // and its OK: true when the game was built; a refusal at OK is kept and
  // the screens are left.
  // `queueMore` queues the steps of the screens the scenario screen's OK
  // shows.
  bool startAGame(const std::function<void(TselectScenarioForm&)>& choose,
                  const std::function<void()>& queueMore = {}) {
    host = GameKeeper();
    boxes.clear();
    refusal.clear();
    bool accepted = false;
    Application->ScriptModal([&](TForm& f) {
      auto& start = dynamic_cast<TstartForm&>(f);
      clickByEvents(start, start.newGameButton);
      if (!accepted) clickByEvents(start, start.exitButton);
    });
    Application->ScriptModal([&](TForm& f) {
      auto& screen = dynamic_cast<TselectScenarioForm&>(f);
      choose(screen);
      const size_t before = boxes.size();
      clickByEvents(screen, screen.okButton);
      accepted = screen.ModalResult == 1;
      if (accepted) return;
      // The last box is the refusal (the selection's own may come before).
      EXPECT_GT(boxes.size(), before);
      if (boxes.size() > before) refusal = boxes.back();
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
  }

  // The refusal names an entry under a candidate's id that the validator
  // named at opening.
  void expectRefusalNamed(const std::set<std::string>& named) {
    const std::set<std::string> inRefusal = namedEntries({{"parties.xml", refusal}});
    EXPECT_EQ(inRefusal.size(), 1u) << refusal;
    for (const std::string& id : inRefusal) EXPECT_EQ(named.count(id), 1u) << refusal;
  }

  TSetUpFolder folder;
  GameKeeper host;
  TMessageBoxHook previousHook;
  std::vector<std::string> boxes;
  std::string refusal;
};

TEST_P(CandidateEntries, TheVerdictAtOpeningIsWhatTheSetUpsMeet) {
  const TEntryCase& c = GetParam();
  // The validator on the scenario as it opens, in each mode; with its
  // trial builds in both modes it refuses what either mode refuses.
  {
    const std::unique_ptr<TScenarioData> opened = folder.scenario(0).Load();
    for (const bool primaries : {false, true}) {
      SCOPED_TRACE(primaries ? "validator with the primaries" : "validator without the primaries");
      const TScenarioValidator validator(opened.get(), primaries, false);
      const TVerdict verdict = !validator.errors.empty()                   ? TVerdict::refused
                               : !namedEntries(validator.warnings).empty() ? TVerdict::warned
                                                                           : TVerdict::clean;
      EXPECT_EQ(verdict, primaries ? c.with : c.without) << validator.message();
      const std::set<std::string> named =
          namedEntries(verdict == TVerdict::refused ? validator.errors : validator.warnings);
      EXPECT_EQ(named, primaries ? c.namedWith : c.namedWithout);
      const TScenarioValidator withTrials(opened.get(), primaries);
      EXPECT_EQ(withTrials.errors.empty(), c.with != TVerdict::refused && c.without != TVerdict::refused)
          << withTrials.message();
    }
  }

  // Without the primaries: the same place on each party's list chosen
  // through Change Player, every running mate offered gone round with
  // Change, OK on each party.
  for (int chosen = 0; chosen < 3; ++chosen) {
    SCOPED_TRACE("without the primaries, candidate " + std::to_string(chosen + 1) + " of each party");
    std::vector<std::set<std::string>> offered;
    const auto selection = [&] {
      Application->ScriptModal([&](TForm& f) {
        auto& players = dynamic_cast<TselectPlayerForm&>(f);
        for (int party = 0; party < 3; ++party) {
          const int place = std::min(chosen, players.selection.candidateCount() - 1);
          if (place != players.selection.currentCandidate) {
            Application->ScriptModal([place](TForm& list) {
              auto& pick = dynamic_cast<TloadForm&>(list);
              QListWidget* lines = pick.listBox->List();
              const QPointF at = lines->visualItemRect(lines->item(place)).center();
              // A double click on the line takes it.
              for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, at, lines->viewport()->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(lines->viewport(), &event);
              }
            });
            clickByEvents(players, players.loadPlayerButton);
          }
          EXPECT_EQ(players.selection.currentCandidate, place);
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
    const bool played =
        startAGame([](TselectScenarioForm& screen) { clickByEvents(screen, screen.primariesButton); }, selection);
    ASSERT_EQ(offered.size(), 3u);
    // Nobody is offered an unfinished entry, nor his own.
    for (const std::set<std::string>& names : offered)
      for (const std::string& name : names)
        if (name.rfind("Ticket ", 0) == 0) {
          EXPECT_EQ(c.shape, TShape::whole) << name;
        }
    if (chosen == 0) {
      EXPECT_EQ(offered[0], c.adaOffered);
    }
    if (chosen == 1) {
      EXPECT_EQ(offered[0].count("Ticket BLU2"), 0u);
    }
    EXPECT_EQ(played, c.playsWithout.count(chosen) == 1) << refusal;
    if (played) {
      ASSERT_EQ(host.game->getNumPlayers(), 3);
      ASSERT_NE(host.game->getPlayer(0)->viceLeader, nullptr);
      EXPECT_EQ(offered[0].count(host.game->getPlayer(0)->viceLeader->firstName + " " +
                                 host.game->getPlayer(0)->viceLeader->lastName),
                1u);
      playATurn();
    } else {
      expectRefusalNamed(c.namedWithout);
    }
    kzt_test::TakeReports();
  }

  // With the primaries: each candidate switched off on his party's panel.
  for (size_t k = 0; k < std::size(kCandidates); ++k) {
    const std::string id = kCandidates[k];
    SCOPED_TRACE("with the primaries, " + id + " off");
    const int party = static_cast<int>(k / 3), panel = static_cast<int>(k % 3);
    const bool played = startAGame([&](TselectScenarioForm& screen) {
      for (int next = 0; next < party; ++next) clickByEvents(screen, screen.nextPartyPrimariesButton);
      // Ada Dunmere is the person's: Bram Kettering takes her place first.
      if (k == 0)
        while (screen.setup.panelType(1) != "human") clickByEvents(screen, screen.playerTypeButton[1]);
      while (screen.setup.panelType(panel) != "off") clickByEvents(screen, screen.playerTypeButton[panel]);
    });
    EXPECT_EQ(played, c.playsWith.count(id) == 1) << refusal;
    if (played) {
      EXPECT_EQ(host.game->getNumPlayers(), 6);
      playATurn();
    } else {
      expectRefusalNamed(c.namedWith);
      EXPECT_NE(refusal.find("running mate \"" + id + "\""), std::string::npos) << refusal;
    }
    kzt_test::TakeReports();
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CandidateEntries, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TEntryCase>& info) { return info.param.name; });

}  // namespace
