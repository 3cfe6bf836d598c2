// Vantmark with the primaries as an author may write it: each candidate's
// list of running mates names his rivals, and each party holds entries with
// their ids (Blue's bare, Red's full). The file loads in both modes; after a
// convention won by a person he is offered his beaten rivals, takes one, a
// save keeps him and the game plays to its winner; a computer nominee draws
// among the same pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/player/player.h"
#include "engine/scenario_validator.h"
#include "info_screen_fixture.h"
#include "platform/forms/application.h"
#include "platform/forms/list_box.h"
#include "played_game.h"
#include "screens/information/players_info.h"
#include "screens/kit/load_form.h"

namespace {

using Ids = std::vector<std::string>;

class RivalRunningMate : public InfoScreen {
 protected:
  RivalRunningMate() : InfoScreen(BundledScenario("vantmark"), "vantmark") {}

  void SetUp() override {
    InfoScreen::SetUp();
    GiveVantmarkRivalRunningMates(staged.File("parties.xml"));
  }
};

TEST_F(RivalRunningMate, APersonsNomineeTakesABeatenRivalWhomASaveKeepsAndTheGamePlaysOn) {
  TGameXml& g = Build(true);
  for (const bool primaries : {true, false}) {
    const TScenarioValidator validator(data.get(), primaries);
    EXPECT_TRUE(validator.errors.empty()) << primaries << ": " << validator.message();
    for (const TScenarioFinding& w : validator.warnings)
      EXPECT_EQ(w.text.find("viceleader"), std::string::npos) << w.text;
  }
  // No entry under a candidate's id became a running mate.
  for (const auto& party : g.parties->parties)
    for (int i = 0; i < party->GetViceLeaderCount(); ++i) {
      EXPECT_NE(party->GetViceLeader(i)->firstName, "Entry") << party->GetViceLeader(i)->id;
      EXPECT_NE(party->GetViceLeader(i)->firstName, "") << party->GetViceLeader(i)->id;
    }
  EXPECT_EQ(g.parties->GetParty(0)->GetViceLeaderCount(), 3);
  EXPECT_EQ(g.parties->GetParty(1)->GetViceLeaderCount(), 3);

  // Whoever of Blue wins its convention is a person; the rest play alone.
  TParty* blue = g.parties->GetParty(0);
  for (const auto& player : g.players) {
    const bool person = player->leader->party == blue;
    player->control = person ? 0 : 1;
    player->leader->control = person ? 0 : 1;
  }
  {
    TScopedRandom seeded(std::make_unique<TSeededRandom>(11));
    g.beginGame();
  }
  for (int turns = 0; !blue->conventionHeld; ++turns) {
    ASSERT_LT(turns, 60) << "Blue holds no convention";
    TScopedRandom seeded(std::make_unique<TSeededRandom>(1000 + g.turnNumber));
    g.processTurn();
  }
  ASSERT_EQ(blue->GetLeaderCount(), 3);
  TLeader* nominee = nullptr;
  Ids beaten;
  for (int k = 0; k < blue->GetLeaderCount(); ++k)
    if (blue->GetLeader(k)->nominee)
      nominee = blue->GetLeader(k);
    else
      beaten.push_back(blue->GetLeader(k)->id);
  ASSERT_NE(nominee, nullptr);
  TPlayer* viewer = nominee->player;
  ASSERT_EQ(viewer->viceLeader, nullptr);
  ASSERT_EQ(beaten.size(), 2u);
  // Each beaten rival is in Blue's pool as himself, with his own id.
  for (const std::string& id : beaten) {
    const TViceLeader* rival = blue->GetViceLeaderByName(id);
    ASSERT_NE(rival, nullptr) << id;
    EXPECT_EQ(rival->lastName, g.parties->GetLeaderByName(id)->lastName);
  }

  // His pick list: his list's mates in the pool, in his list's order, the
  // three of the party and then his two beaten rivals.
  Ids names;
  for (const char* id : {"BLUV1", "BLUV2", "BLUV3"})
    names.push_back(blue->GetViceLeaderByName(id)->firstName + " " + blue->GetViceLeaderByName(id)->lastName);
  for (const std::string& id : beaten)
    names.push_back(g.parties->GetLeaderByName(id)->firstName + " " + g.parties->GetLeaderByName(id)->lastName);
  Ids offered;
  Application->ScriptModal([&](TForm& dialog) {
    auto& pick = dynamic_cast<TloadForm&>(dialog);
    EXPECT_EQ(pick.title(), "Available Vice-Presidents");
    for (int i = 0; i < pick.listBox->Items->Count(); ++i) offered.push_back(pick.listBox->Items->Get(i));
    // The first beaten rival; the first line when he is not offered, so
    // that the list is not shown again.
    const auto rival = std::find(offered.begin(), offered.end(), names[3]);
    pick.listBox->ItemIndex = rival == offered.end() ? 0 : static_cast<int>(rival - offered.begin());
    dialog.ModalResult = 1;
  });
  g.currentPlayer = viewer;
  {
    TPlayersInfoPresenter page(&g, 1, nullptr, nullptr);
    page.show();
  }
  EXPECT_EQ(Application->PendingModalSteps(), 0);
  EXPECT_EQ(offered, names);
  ASSERT_NE(viewer->viceLeader, nullptr);
  const std::string taken = beaten.front();
  EXPECT_EQ(viewer->viceLeader->id, taken);
  EXPECT_EQ(viewer->viceLeader->player, viewer);
  EXPECT_EQ(blue->GetViceLeaderByName(taken), nullptr);
  viewer->viceLeaderChosen = true;
  g.applyViceLeaderBonuses(viewer);
  std::filesystem::current_path(std::filesystem::path(staged.Folder()).parent_path().parent_path());

  // A save keeps him, beside the candidate he was, as what was saved.
  const TLineBuffer text = kzt_test::GameText(g);
  std::unique_ptr<TGameXml> read = kzt_test::ReadBack(text, data.get(), false);
  kzt_test::ExpectSameText(kzt_test::GameText(*read), text, "the save after the choice");
  TPlayer* again = read->getPlayer(viewer->playerIndex);
  ASSERT_NE(again->viceLeader, nullptr);
  EXPECT_EQ(again->viceLeader->id, taken);
  EXPECT_EQ(again->viceLeader->lastName, g.parties->GetLeaderByName(taken)->lastName);
  EXPECT_EQ(again->viceLeader->player, again);
  EXPECT_TRUE(again->viceLeaderChosen);

  // The game read back plays to its winner, the rival on the ticket.
  for (const auto& player : read->players) {
    player->control = 1;
    player->leader->control = 1;
  }
  kzt_test::PlayToTheEnd(*read, 23);
  if (HasFatalFailure()) return;
  kzt_test::ExpectAWinner(*read);
  EXPECT_EQ(read->parties->GetParty(0)->GetLeader(0)->player->viceLeader->id, taken);

  // Red's nominee, a computer, drew from the same pool: the party's mates
  // and his beaten rivals, never an entry under a candidate's id.
  const TParty* red = read->parties->GetParty(1);
  ASSERT_TRUE(red->conventionHeld);
  ASSERT_EQ(red->GetLeaderCount(), 1);
  const TLeader* redNominee = red->GetLeader(0);
  ASSERT_TRUE(redNominee->nominee);
  std::set<std::string> redPool = {"REDV1", "REDV2", "REDV3", "RED1", "RED2", "RED3"};
  redPool.erase(redNominee->id);
  ASSERT_NE(redNominee->player->viceLeader, nullptr);
  EXPECT_EQ(redPool.count(redNominee->player->viceLeader->id), 1u) << redNominee->player->viceLeader->id;
  EXPECT_NE(redNominee->player->viceLeader->firstName, "Entry");
}

}  // namespace
