/*
 * Checks the players-information screen, mostly through its presenter P. P's text, textHidden,
 * buttonHidden, bars, rows and spyLines tables are indexed by P's own constants. PageOf makes a
 * presenter, shows it and walks it to a candidate's page; tests set spies, coalitions, goals,
 * running mates and offers in the game and compare the tables. Message boxes go to a BoxRecorder,
 * whose queued answers are used in order. Pick lists and modal shows are answered by
 * Application->ScriptModal scripts. Network offers run over FakeLink, with the offers screen, wait
 * box, enabling and clock replaced.
 */
#include "screens/information/players_info.h"

#include <gtest/gtest.h>

#include <map>

#include "box_recorder.h"
#include "data/campaign/hq.h"
#include "data/campaign/spies_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/player/player.h"
#include "data/world/offer.h"
#include "data/world/relations.h"
#include "fake_main_screen.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "screens/information/offer_link.h"
#include "screens/information/players_info_form.h"
#include "screens/kit/load_form.h"
#include "shared/chance.h"

namespace {

using P = TPlayersInfoPresenter;

// Five candidates in the blue party: three more copies of its second one.
std::string extraLeaders() {
  // Returns three leader elements for parties.xml that differ only in id and last name; one last
  // name is long enough for the page to cut.
  std::string out;
  const char* names[][2] = {{"BLU3", "Corran"}, {"BLU4", "Delacourt-Vanstraaten-Montgomery"}, {"BLU5", "Ewell"}};
  for (const auto& n : names)
    out += std::string("<leader id=\"") + n[0] +
           "\"><default_on>1</default_on><status>computer</status><title>Mayor</title><firstname>Bram</firstname>"
           "<lastname>" +
           n[1] +
           "</lastname><image_large>blu2_large.bmp</image_large><image_small>blu2_small.bmp</image_small>"
           "<starting_funds>1000</starting_funds><home_political_unit id=\"NOR\"/><how_well_known>LOW</how_well_known>"
           "<established_primaries>2</established_primaries><leader_color>blue</leader_color>"
           "<political_influence_points>1</political_influence_points>"
           "<age>50</age><sex>male</sex><language_bonus>0</language_bonus><attributes><leadership>3</leadership>"
           "<integrity>3</integrity><experience>3</experience><issue_familiarity>3</issue_familiarity>"
           "<charisma>3</charisma><stamina>3</stamina><debating>3</debating></attributes><crusaders/>"
           "<platform/><percentage_bonuses/><goals><majority_government>0</majority_government>"
           "<percentage>-1</percentage><seats>-1</seats></goals><viceleaders><viceleader id=\"BLUV1\"/>"
           "</viceleaders></leader>";
  return out;
}

class PlayersInfo : public InfoScreen {
 protected:
  // The viewer is the current player that BuildView chose, player 0.
  TGameXml& Start(bool primaries = false) {
    view = BuildView(primaries);
    viewer = game->currentPlayer;
    return *game;
  }
  TPlayer* player(int i) { return game->getPlayer(i); }
  // Player 2, the candidate the form test reaches with one next-party click from the viewer's
  // page.
  TPlayer* red() { return player(2); }
  // The presenter on the page of player i.
  std::unique_ptr<P> PageOf(int i, TOfferLink* link = nullptr) {
    // The same presenter the form uses, with this view's poll mode, the given offer link, and null
    // for its last argument.
    auto p = std::make_unique<P>(game.get(), view.pollMode, link, nullptr);
    p->show();
    // The party is reached before the candidate because nextParty starts a party at its first
    // candidate. Both loops run until they match, so the candidate must be reachable.
    const TLeader* c = player(i)->leader.get();
    while (p->viewedParty() != c->party) p->nextParty();
    while (p->viewedCandidate() != c) p->nextPlayer();
    return p;
  }

  TMainScreenView view;
  TPlayer* viewer = nullptr;
};

TEST_F(PlayersInfo, OwnPageShowsEveryValueAndNoActionOnHimself) {
  Start();
  // Energy 50 and a debating progress of 9 select the bar colours checked below.
  viewer->leader->energy = 50;
  viewer->leader->debatingProgress = 9;
  auto p = PageOf(0);
  ASSERT_EQ(p->viewedPlayer(), viewer);
  const TLeader& c = *viewer->leader;
  EXPECT_EQ(p->text[P::kName], c.title + " " + c.firstName + " " + c.lastName);
  EXPECT_EQ(p->text[P::kPartyName], "Blue Party");
  EXPECT_EQ(p->text[P::kScore], "Score: " + std::to_string(game->getCampaignScore(viewer, true)));
  EXPECT_EQ(p->text[P::kHumanComputer], "Human");
  EXPECT_EQ(p->text[P::kIssueFamiliarity], "Issue Familiarity: " + std::to_string(c.issueFamiliarity));
  EXPECT_EQ(p->text[P::kDebating], "Debating Skill: " + std::to_string(c.debating));
  EXPECT_EQ(p->text[P::kFunds], "Current funds: $ " + thousandsText(c.GetFunds()));
  EXPECT_EQ(p->text[P::kWhere].rfind("Where: ", 0), 0u);
  EXPECT_EQ(p->text[P::kFrenchBonus], "");
  // On his own page the spy and coalition buttons are hidden, and so is the offer line.
  EXPECT_TRUE(p->buttonHidden[P::kCreateSpy]);
  EXPECT_TRUE(p->buttonHidden[P::kCoalition]);
  EXPECT_TRUE(p->textHidden[P::kOfferCoalition]);
  for (const auto& bar : p->bars) EXPECT_TRUE(bar.shown);
  // Energy 50 is navy, a progress of 9 red.
  EXPECT_TRUE(p->bars[P::kEnergyBar].navy);
  EXPECT_FALSE(p->bars[P::kDebatingBar].navy);
  EXPECT_EQ(p->text[P::kDebatingProgress], "9/100");
  // His own row of the table is grey and blank; his party mate's has a level.
  EXPECT_EQ(p->rows[0].name, c.lastName);
  EXPECT_EQ(p->rows[0].colour, clGray);
  EXPECT_EQ(p->rows[0].level, "");
  // Player 1's row shows the viewer's relation level with him and, in brackets, its word.
  const int level = c.relations->GetRelationLevel(player(1)->playerIndex);
  EXPECT_EQ(p->rows[1].level, std::to_string(level));
  EXPECT_EQ(p->rows[1].word, "(" + relationLevelText(level) + ")");
  // The title's leading spaces are part of the text and are compared exactly.
  EXPECT_EQ(p->text[P::kRelationsTitle], "                 Relations");
}

TEST_F(PlayersInfo, TheGoalLineSaysNothingOfAGoalTheScenarioDoesNotSet) {
  Start();
  // Cleared so that only the goals added below count. A majority of 0 and a percentage of -1 leave
  // the line empty until a seat goal of 12 is added.
  viewer->goals.clear();
  viewer->AddGoal("majority_government", "0");
  viewer->AddGoal("percentage", "-1");
  EXPECT_EQ(PageOf(0)->text[P::kPartyGoal], "");
  viewer->AddGoal("seats", "12");
  EXPECT_EQ(PageOf(0)->text[P::kPartyGoal].rfind("Party goal for this election: ", 0), 0u);
  EXPECT_GT(PageOf(0)->text[P::kPartyGoal].size(), std::string("Party goal for this election: ").size());
}

TEST_F(PlayersInfo, AnotherCandidatesHiddenValuesNeedAnInfiltratedSpy) {
  Start();
  struct Case {
    const char* name;
    bool spiesOn;
    bool infiltrated;
    bool shown;
  };
  // A hidden value needs an infiltrated spy only while spies are on; with spies off, everything is
  // shown.
  const Case cases[] = {{"spies on, no spy in", true, false, false},
                        {"spies off", false, false, true},
                        {"a spy inside", true, true, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    game->spies_on = k.spiesOn;
    // Each case starts from one spy aimed at the red candidate, marked as inside only when the
    // case asks.
    viewer->spies->spies.clear();
    viewer->spies->AddSpy(red()->playerIndex);
    if (k.infiltrated) viewer->spies->spies[0]->infiltrated = 1;
    auto p = PageOf(2);
    const TLeader& c = *red()->leader;
    EXPECT_EQ(p->text[P::kIssueFamiliarity],
              "Issue Familiarity: " + (k.shown ? std::to_string(c.issueFamiliarity) : "(need a spy)"));
    EXPECT_EQ(p->text[P::kDebating], "Debating Skill: " + (k.shown ? std::to_string(c.debating) : "(need a spy)"));
    EXPECT_EQ(p->bars[P::kFamiliarityBar].shown, k.shown);
    EXPECT_EQ(p->bars[P::kDebatingBar].shown, k.shown);
    // Leadership shows in every case.
    EXPECT_EQ(p->text[P::kLeadership], "Leadership: " + std::to_string(c.leadership));
    // A computer candidate: his level and no score.
    EXPECT_EQ(p->text[P::kHumanComputer], "Computer - Medium");
    EXPECT_EQ(p->text[P::kScore], "");
    // The spy button follows only the spies option, whatever the spy's state.
    EXPECT_EQ(p->buttonHidden[P::kCreateSpy], !k.spiesOn);
    EXPECT_EQ(p->spyLines[0], k.infiltrated ? "Spy: $ 50/turn, 0.25% chance caught per turn"
                                            : "Spy: 1% chance of infiltration, $ 50/turn");
    // Only one spy exists, so the second spy line is blank.
    EXPECT_EQ(p->spyLines[1], "");
  }
}

TEST_F(PlayersInfo, RunningMatePage) {
  Start();
  game->spies_on = false;
  // Spies are off and the French debate is on, so the running mate's page shows the French bonus
  // line.
  game->hasFrenchDebate = true;
  auto p = PageOf(2);
  ASSERT_FALSE(p->buttonHidden[P::kViceLeaderData]);
  // Kept to show that the toggle leaves the score line as it was.
  const std::string score = p->text[P::kScore];
  p->toggleRunningMate();
  const TViceLeader& m = *red()->viceLeader;
  EXPECT_EQ(p->text[P::kName], m.firstName + " " + m.lastName);
  EXPECT_EQ(p->text[P::kInformationFor], "Information displayed for " + m.firstName + " " + m.lastName);
  EXPECT_EQ(p->text[P::kIssueFamiliarity], "Issue Familiarity: " + std::to_string(m.issueFamiliarity));
  // Spies off does not reveal a running mate's debating.
  EXPECT_EQ(p->text[P::kDebating], "Debating Skill: unknown");
  EXPECT_EQ(p->text[P::kFrenchBonus], "(French bonus: " + signedNumberText(m.languageBonus, false, "") + ")");
  EXPECT_EQ(p->text[P::kFunds], "Current funds: $ " + thousandsText(red()->leader->GetFunds()));
  EXPECT_EQ(p->text[P::kElectability], "");
  EXPECT_EQ(p->text[P::kScore], score);
  EXPECT_FALSE(p->bars[P::kEstablishedBar].shown);
  EXPECT_FALSE(p->bars[P::kFamiliarityBar].shown);
  EXPECT_TRUE(p->buttonHidden[P::kOffers]);
  EXPECT_TRUE(p->buttonHidden[P::kNextPlayer]);
  EXPECT_TRUE(p->portraitHidden);
  // Candidate navigation leaves the running mate's page.
  p->previousPlayer();
  // Candidate navigation drops the running-mate view and shows the candidate's titled name again.
  EXPECT_FALSE(p->runningMateView);
  EXPECT_EQ(p->text[P::kName].rfind(red()->leader->title, 0), 0u);
}

TEST_F(PlayersInfo, PagingThroughFiveCandidatesOfAParty) {
  // The three extra leaders go just before the end of the leader list whose vice leaders start
  // with BLUV1, before Start(true) builds the game.
  staged.Replace("parties.xml", "</leaders>\n      <viceleaders>\n         <viceleader id=\"BLUV1\">",
                 extraLeaders() + "</leaders>\n      <viceleaders>\n         <viceleader id=\"BLUV1\">");
  Start(true);
  auto p = PageOf(0);
  ASSERT_EQ(p->viewedParty()->GetLeaderCount(), 5);
  // The table has four rows. Candidates 0 to 3 fill it, so only the Down button shows.
  EXPECT_TRUE(p->buttonHidden[P::kUp]);
  EXPECT_FALSE(p->buttonHidden[P::kDown]);
  EXPECT_EQ(p->rows[3].name, "Delacourt-Vanstraaten-Montgomery");
  // One Down moves the offset to 4: row 0 becomes the fifth candidate and row 1 is blank.
  p->down();
  EXPECT_EQ(p->rows[0].name, "Ewell");
  EXPECT_EQ(p->rows[1].name, "");
  EXPECT_FALSE(p->buttonHidden[P::kUp]);
  EXPECT_TRUE(p->buttonHidden[P::kDown]);
  // The table's party arrows wrap and keep the offset: the red party's two
  // candidates leave this page empty.
  p->nextRelationsParty();
  // There are two parties, so next from index 1 wraps to 0 and previous from 0 returns to 1. The
  // kept offset of 4 passes the red party's two candidates.
  EXPECT_EQ(p->relationsPartyIndex, 1);
  EXPECT_EQ(p->rows[0].name, "");
  p->nextRelationsParty();
  EXPECT_EQ(p->relationsPartyIndex, 0);
  p->previousRelationsParty();
  EXPECT_EQ(p->relationsPartyIndex, 1);
  // Up brings the offset back to 0, so row 0 is the red party's first candidate.
  p->up();
  EXPECT_EQ(p->rows[0].name, game->parties->GetParty(1)->GetLeader(0)->lastName);
  // Walking the party's candidates: arrows at both ends, a long name cut.
  for (int i = 0; i < 4; ++i) p->nextPlayer();
  // Indexes run from 0 to 4, so four steps reach the last candidate, whose next arrow is hidden.
  EXPECT_EQ(p->viewedLeaderIndex, 4);
  EXPECT_TRUE(p->buttonHidden[P::kNextPlayer]);
  // Index 3 is the long-named candidate; the shown name ends in two dots where it was cut.
  p->previousPlayer();
  const std::string name = p->text[P::kName];
  EXPECT_EQ(name.substr(name.size() - 2), "..");
  // The next party starts with its first candidate.
  p->nextParty();
  // The page is at index 0 after the move; no party follows, so the next-party arrow is hidden.
  EXPECT_EQ(p->viewedLeaderIndex, 0);
  EXPECT_TRUE(p->buttonHidden[P::kNextParty]);
  EXPECT_FALSE(p->buttonHidden[P::kPreviousParty]);
}

TEST_F(PlayersInfo, APartyWhoseCandidatesHaveAllWithdrawnShowsAnEmptyPage) {
  Start();
  // Both candidates of party 1 withdraw, which leaves it empty.
  game->withdrawPlayer(player(3));
  game->withdrawPlayer(player(2));
  ASSERT_EQ(game->parties->GetParty(1)->GetLeaderCount(), 0);
  auto p = PageOf(0);
  p->nextParty();
  EXPECT_EQ(p->viewedCandidate(), nullptr);
  EXPECT_EQ(p->text[P::kName], "");
  EXPECT_TRUE(p->buttonHidden[P::kNextPlayer]);
  EXPECT_TRUE(p->buttonHidden[P::kCreateSpy]);
  // With no candidate on the page the actions do nothing: no spy is made, and the coalition call
  // returns false.
  p->createSpy();
  EXPECT_FALSE(p->offerCoalition());
  EXPECT_EQ(viewer->spies->GetCount(), 0);
}

TEST_F(PlayersInfo, SpyButtonPlantsCancelsAndStopsAtThree) {
  Start();
  BoxRecorder boxes;
  auto p = PageOf(2);
  const int target = red()->playerIndex;
  SpiesBox& box = *viewer->spies;
  // A spy on player 1 shows that the count and the cap look only at spies on the target.
  box.AddSpy(player(1)->playerIndex);  // aimed elsewhere: untouched throughout
  // The first press plants a spy without asking anything.
  p->createSpy();
  ASSERT_EQ(box.CountSpiesOn(target), 1);
  // Still trying: the button offers to cancel; No keeps it, Yes removes it.
  boxes.answers = {7, 6};
  p->createSpy();
  EXPECT_EQ(box.CountSpiesOn(target), 1);
  p->createSpy();
  EXPECT_EQ(box.CountSpiesOn(target), 0);
  EXPECT_EQ(boxes.game, std::vector<std::string>(2, "Are you sure you want to cancel spy creation? [Yes/No]"));
  // Three inside: the fourth is refused.
  for (int i = 0; i < 3; ++i) {
    box.AddSpy(target);
    box.spies.back()->infiltrated = 1;
  }
  boxes.game.clear();
  // With three spies inside, the press is refused with a plain box and the count stays at 3.
  p->createSpy();
  EXPECT_EQ(box.CountSpiesOn(target), 3);
  EXPECT_EQ(boxes.game, std::vector<std::string>{"You cannot create any more spies for this player. [OK]"});
  EXPECT_EQ(box.CountSpiesOn(player(1)->playerIndex), 1);
  // The third spy line belongs to an infiltrated spy, so it shows the cost and the chance of being
  // caught.
  EXPECT_EQ(p->spyLines[2], "Spy: $ 50/turn, 0.25% chance caught per turn");
}

TEST_F(PlayersInfo, CoalitionButtonRulesCostsAndRefusals) {
  Start();
  game->coalition_offers = true;
  TRelations& own = *viewer->leader->relations;
  TRelations& theirs = *red()->leader->relations;
  const int slot = red()->playerIndex, other = player(3)->playerIndex;
  HQ& hq = *viewer->hq;
  // In each case, cpFree sets cpSpent to 10 minus it; box is the one question or refusal; status
  // is the coalition change toward the red slot afterwards; and cpSpent is the change in points
  // spent.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int cpFree;
    std::string box;
    int status;  // after Yes
    int cpSpent;
  };
  const std::string offer = "Offer formal coalition with the Red Party party? (Costs 2 CPs.) [Yes/No]";
  const Case cases[] = {
      {"offer", [] {}, 5, offer, 1, 2},
      {"one CP left", [] {}, 1,
       "Not enough CPs available! You need 2 CPs to offer or withdraw from a coalition. [OK]", 0, 0},
      {"withdraw from a partner", [&] { own.SetCoalitionPartner(slot, true); }, 5,
       "Withdraw from formal coalition with the Red Party party? (Costs 2 CPs.) [Yes/No]", -1, 2},
      // A pending change (made on this screen or read from a save) is
      // taken back with no CPs free, and gives its 2 back.
      {"cancel an offer: no CPs needed, 2 back", [&] { own.SetCoalitionChange(slot, 1); hq.cpSpent = hq.cpTotal; }, 0,
       "Remove offer of formal coalition with the Red Party party? [Yes/No]", 0, -2},
      {"cancel a withdrawal", [&] { own.SetCoalitionChange(slot, -1); hq.cpSpent = hq.cpTotal; }, 0,
       "Remove motion to withdraw from formal coalition with the Red Party party? [Yes/No]", 0, -2},
      // The viewer's own ties are checked before the other side's.
      {"viewer in another coalition",
       [&] { own.SetCoalitionPartner(other, true); theirs.SetCoalitionPartner(other, true); }, 5,
       "You are already in another coalition. Withdraw from your other coalition first. [OK]", 0, 0},
      {"viewer offering elsewhere", [&] { own.SetCoalitionChange(other, 1); theirs.SetCoalitionChange(other, 1); },
       5, "You are already making another coalition offer. Withdraw your other coalition offer first. [OK]", 0, 0},
      {"they are in a coalition", [&] { theirs.SetCoalitionPartner(other, true); }, 5,
       "This party is already in another coalition. Try another party that isn't in a coalition. [OK]", 0, 0},
      {"they are in talks", [&] { theirs.SetCoalitionChange(other, 1); }, 5,
       "This party is currently in coalition talks with another party. Try a different party. [OK]", 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Every slot on both sides is cleared before each case, since earlier cases left partners and
    // changes set.
    for (TRelations* r : {&own, &theirs})
      for (int s = 0; s < TRelations::kSlots; ++s) {
        r->SetCoalitionPartner(s, false);
        r->SetCoalitionChange(s, 0);
      }
    hq.cpTotal = 10;
    hq.cpSpent = 10 - k.cpFree;
    k.arrange();
    const int spentBefore = hq.cpSpent;
    BoxRecorder boxes;
    auto p = PageOf(2);
    ASSERT_FALSE(p->buttonHidden[P::kCoalition]);
    // The call returns true only when a Yes/No question was asked; a refusal returns false and
    // changes nothing.
    const bool asked = k.box.find("[Yes/No]") != std::string::npos;
    EXPECT_EQ(p->offerCoalition(), asked);
    EXPECT_EQ(boxes.game, std::vector<std::string>{k.box});
    EXPECT_EQ(own.GetCoalitionChange(slot), k.status);
    EXPECT_EQ(hq.cpSpent - spentBefore, k.cpSpent);
    // An open offer also changes the offer line's text.
    if (k.status == 1) {
      EXPECT_EQ(p->text[P::kOfferCoalition], "Offering ...");
    }
  }
  // No changes nothing.
  hq.cpSpent = 0;
  own.SetCoalitionPartner(other, false);
  own.SetCoalitionChange(other, 0);
  theirs.SetCoalitionChange(other, 0);
  theirs.SetCoalitionPartner(other, false);
  BoxRecorder boxes;
  // No (7) leaves the change and the points alone, and the call still returns true.
  boxes.answers = {7};
  auto p = PageOf(2);
  EXPECT_TRUE(p->offerCoalition());
  EXPECT_EQ(own.GetCoalitionChange(slot), 0);
  EXPECT_EQ(hq.cpSpent, 0);
  // A partner is marked.
  own.SetCoalitionPartner(slot, true);
  p->refresh();
  EXPECT_TRUE(p->coalitionMark);
}

class RunningMate : public PlayersInfo {
 protected:
  // Each test starts with primaries and with the viewer as his party's nominee with no running
  // mate; own holds his own PIPs for the cost checks.
  void SetUp() override {
    PlayersInfo::SetUp();
    Start(true);
    viewer->leader->nominee = true;
    party = viewer->leader->party;
    own = viewer->leader->relations->GetPIPs(viewer->leader.get());
  }
  // Picks line `row` of the next pick list; a negative row closes it.
  void Pick(int row) {
    Application->ScriptModal([this, row](TForm& dialog) {
      auto& pick = dynamic_cast<TloadForm&>(dialog);
      titles.push_back(pick.title());
      EXPECT_FALSE(pick.cancelOnImage->Visible);
      if (row >= 0) pick.listBox->ItemIndex = row;
      // A result of 1 accepts the chosen line; 2 closes the list without a choice.
      dialog.ModalResult = row >= 0 ? 1 : 2;
    });
  }
  TParty* party = nullptr;
  int own = 0;
  std::vector<std::string> titles;
};

TEST_F(RunningMate, ANomineeWithoutOneChoosesAtOnceAndPaysTheDifferenceLater) {
  ASSERT_EQ(viewer->viceLeader, nullptr);
  // The test needs at least the 2 PIPs that the second running mate costs.
  ASSERT_GE(own, 2);
  BoxRecorder boxes;
  // Both answers are queued before show(), which opens the list at once for a nominee with no
  // running mate.
  Pick(-1);  // closed without a choice: shown again
  Pick(1);   // the second allowed one, 2 PIPs
  P p(game.get(), 0, nullptr, nullptr);
  p.show();
  EXPECT_EQ(titles.size(), 2u);
  ASSERT_NE(viewer->viceLeader, nullptr);
  EXPECT_EQ(viewer->viceLeader->id, "BLUV2");
  EXPECT_EQ(viewer->viceLeader->player, viewer);
  // The chosen running mate leaves the party's pool.
  EXPECT_EQ(party->GetViceLeaderByName("BLUV2"), nullptr);
  EXPECT_EQ(p.runningMatePipCost, 2);
  EXPECT_EQ(p.runningMateEnergyCost, 0);
  EXPECT_TRUE(p.runningMateView);
  // Until the choice is final, the running mate can still be changed from this page.
  EXPECT_FALSE(p.buttonHidden[P::kChangeViceLeader]);
  // The placeholder lines of a first running-mate page are blank.
  EXPECT_EQ(p.text[P::kScore], "");
  EXPECT_EQ(p.text[P::kFundsRaised], "");
  ASSERT_EQ(boxes.game.size(), 1u);
  EXPECT_EQ(boxes.game[0].rfind("You can view the Veep attributes on the next form.", 0), 0u);
  // A cheaper one: a negative cost, the old one back in the pool, no hint.
  Pick(0);
  p.changeViceLeader();
  EXPECT_EQ(viewer->viceLeader->id, "BLUV1");
  EXPECT_NE(party->GetViceLeaderByName("BLUV2"), nullptr);
  // Taking the cheaper one returns the first to the pool and gives a negative cost against the 2
  // already counted.
  EXPECT_EQ(p.runningMatePipCost, -1);
  EXPECT_EQ(boxes.game.size(), 1u);
  // Once the choice is final the button goes.
  viewer->viceLeaderChosen = true;
  p.refresh();
  EXPECT_TRUE(p.buttonHidden[P::kChangeViceLeader]);
}

TEST_F(RunningMate, MissingPipsAreTakenFromEnergyWhenThePlayerAgrees) {
  party->GetViceLeaderByName("BLUV2")->pipCost = own + 3;
  BoxRecorder boxes;
  boxes.answers = {7, 6};  // No shows the list again; Yes takes him
  Pick(1);
  Pick(1);
  P p(game.get(), 0, nullptr, nullptr);
  p.show();
  EXPECT_EQ(titles.size(), 2u);
  EXPECT_EQ(boxes.game[0],
            "You do not have sufficient PIPs. Your Energy Points will be adjusted to compensate. Do you wish to "
            "continue? [Yes/No]");
  // With Yes, all of his own PIPs are spent, and the 3 PIPs he is short are charged as 150 energy.
  EXPECT_EQ(p.runningMatePipCost, own);
  EXPECT_EQ(p.runningMateEnergyCost, 150);
}

TEST_F(RunningMate, WithNobodyElseInThePoolTheRunningMateStays) {
  // Both allowed running mates are taken out of the pool.
  auto first = party->TakeViceLeader(party->GetViceLeaderByName("BLUV1"));
  // The first becomes the viewer's running mate; gone keeps the removed second one alive until the
  // test ends.
  viewer->SetViceLeader(std::move(first));
  auto gone = party->TakeViceLeader(party->GetViceLeaderByName("BLUV2"));
  BoxRecorder boxes;
  P p(game.get(), 0, nullptr, nullptr);
  p.show();
  p.changeViceLeader();
  // With only the current one left for his list, the change is refused and nothing is charged.
  EXPECT_EQ(boxes.game,
            std::vector<std::string>{
                "You cannot change your Veep because you only have 1 Veep from which to choose. [OK]"});
  EXPECT_EQ(viewer->viceLeader->id, "BLUV1");
  EXPECT_EQ(p.runningMatePipCost, 0);
}

TEST_F(RunningMate, WithNobodyInThePoolANomineeWithoutOneIsToldThereIsNone) {
  // His list names nobody left in the pool; he has no running mate yet.
  auto gone1 = party->TakeViceLeader(party->GetViceLeaderByName("BLUV1"));
  auto gone2 = party->TakeViceLeader(party->GetViceLeaderByName("BLUV2"));
  ASSERT_EQ(viewer->viceLeader, nullptr);
  BoxRecorder boxes;
  P p(game.get(), 0, nullptr, nullptr);
  p.show();
  // With nobody left to choose, show only reports it and charges nothing.
  EXPECT_EQ(boxes.game, std::vector<std::string>{
                            "You cannot choose a Veep because there is no Veep from which to choose. [OK]"});
  EXPECT_EQ(viewer->viceLeader, nullptr);
  EXPECT_EQ(p.runningMatePipCost, 0);
  EXPECT_EQ(p.runningMateEnergyCost, 0);
}

// --- network offers ---

class FakeLink : public TOfferLink {
 public:
  // Peers keyed by id, as findPlayer reports them; removing an entry acts as that player leaving.
  std::map<std::uint32_t, TOfferPeer> peers;
  // What sendMakeOffer was given, one entry per send, with the lines copied out as strings.
  std::vector<std::uint32_t> sentTo;
  std::vector<std::vector<std::string>> sentLines;
  TAnswerHandler accept, reject;
  std::function<void()> onPump;
  // pump is called while the presenter waits, so onPump is where a test answers, moves the clock
  // or removes a peer.
  int pumps = 0;

  std::optional<TOfferPeer> findPlayer(std::uint32_t id) override {
    auto it = peers.find(id);
    return it == peers.end() ? std::nullopt : std::optional<TOfferPeer>(it->second);
  }
  void sendMakeOffer(std::uint32_t id, const TStrings& lines) override {
    sentTo.push_back(id);
    sentLines.emplace_back();
    for (int i = 0; i < lines.Count(); ++i) sentLines.back().push_back(lines[i]);
  }
  // The presenter registers its answer handlers here; the last network test checks that they are
  // emptied when it goes.
  void setAnswerHandlers(TAnswerHandler a, TAnswerHandler r) override {
    accept = std::move(a);
    reject = std::move(r);
  }
  void pump() override {
    ++pumps;
    if (onPump) onPump();
  }
};

class NetworkOffers : public PlayersInfo {
 protected:
  // The remote candidate's id is set to this number's decimal text, so answers and findPlayer can
  // name him by it.
  static constexpr std::uint32_t kRemote = 65537;
  void SetUp() override {
    PlayersInfo::SetUp();
    Start();
    remote = red()->leader.get();
    remote->id = std::to_string(kRemote);
    link.peers[kRemote] = {2, "Rita", remote->firstName + " " + remote->lastName};
    viewer->hq->cpTotal = 10;
    viewer->hq->cpSpent = 0;
    // The offers screen is replaced by one that returns made; TearDown restores it.
    saved_ = runOffersScreen;
    runOffersScreen = [this](TComponent*) { return made; };
  }
  void TearDown() override {
    runOffersScreen = saved_;
    PlayersInfo::TearDown();
  }
  // An offer of the viewer's, as the offers screen leaves it (2 CPs spent,
  // the PIPs it gives taken from his own).
  TOffer* Offer(bool givePact, int pips = 0) {
    // With pips 5, the offer carries 5 of the viewer's own PIPs and his own fall by 5; each offer
    // also spends 2 CPs.
    std::unique_ptr<TNumberList<int>> given;
    if (pips > 0) {
      given = std::make_unique<TNumberList<int>>();
      given->Add(pips, viewer->leader.get());
      viewer->leader->relations->AddPIPs(viewer->leader.get(), -pips);
    }
    auto offer = std::make_unique<TOffer>(viewer->leader.get(), remote, std::move(given), 0, givePact, false, false,
                                          false, false, false, false, false);
    // Starts open; the answers below move it to accepted or rejected.
    offer->state = TOffer::kOpen;
    viewer->hq->SpendCP(2);
    made.push_back(offer.get());
    viewer->leader->relations->offers.push_back(std::move(offer));
    return made.back();
  }
  std::unique_ptr<P> Screen() {
    auto p = std::make_unique<P>(game.get(), 0, &link, nullptr);
    p->show();
    // The wait box, the enabling and the clock are replaced after show. The clock reads minutes,
    // so a pump that adds one moves time forward one minute.
    p->showWaitBox = [this](const std::string& text) {
      waits.push_back(text);
      return std::make_unique<TForm>(nullptr);
    };
    p->setEnabled = [this](bool on) { enabled.push_back(on); };
    p->clock = [this] { return std::chrono::steady_clock::time_point(std::chrono::minutes(minutes)); };
    return p;
  }

  FakeLink link;
  TLeader* remote = nullptr;
  std::vector<TOffer*> made;
  std::vector<std::string> waits;
  std::vector<bool> enabled;
  int minutes = 0;

 private:
  TOffersScreenRunner saved_;
};

TEST_F(NetworkOffers, TwoOffersToOneCandidateAreAnsweredInOrder) {
  TOffer* first = Offer(true);
  TOffer* second = Offer(false);
  BoxRecorder boxes;
  auto p = Screen();
  ASSERT_TRUE(link.accept);
  // An answer from a player who has no candidate here changes nothing.
  link.accept(4242);
  // Each offer is answered after it was sent: the first accepted, the second rejected.
  link.onPump = [&] {
    // Each answer waits until its own offer has been sent, so the order of sends decides which
    // offer is accepted.
    if (link.sentTo.size() == 1 && first->state == TOffer::kOpen) link.accept(kRemote);
    if (link.sentTo.size() == 2 && second->state == TOffer::kOpen) link.reject(kRemote);
  };
  p->offers();
  EXPECT_EQ(link.sentTo, std::vector<std::uint32_t>(2, kRemote));
  TStringList lines;
  first->Save(lines);
  EXPECT_EQ(link.sentLines[0].size(), static_cast<size_t>(lines.Count()));
  EXPECT_EQ(first->state, TOffer::kAccepted);
  EXPECT_EQ(second->state, TOffer::kRejected);
  const std::string name = remote->firstName + " " + remote->lastName;
  EXPECT_EQ(waits, std::vector<std::string>(2, "Offer made to " + name + ". Waiting for response..."));
  // The screen is disabled while each offer waits and enabled again after its answer.
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, true}));
  const std::string from = viewer->leader->lastName + "'s ";
  EXPECT_EQ(boxes.game, (std::vector<std::string>{
                            from + first->GetText() + " has been accepted. This will last for 20 turns. [OK]",
                            from + second->GetText() + " has been rejected. [OK]"}));
  EXPECT_FALSE(p->waiting());
  // Answers do not give back the offers' points.
  EXPECT_EQ(viewer->hq->cpSpent, 4);
}

TEST_F(NetworkOffers, AWaitEndsWhenTheTimeIsUpOrThePlayerLeaves) {
  struct Case {
    const char* name;
    std::function<void()> pump;
    std::string box;
  };
  const std::string name = "Gillan";
  // Each time-out pump adds a minute, and the wait gives up at 3, as checked after the loop; the
  // departure case adds no minutes.
  const Case cases[] = {
      {"time out", [&] { ++minutes; },
       remote->firstName + " " + remote->lastName +
           " has not answered your offer in time. Your offer has been withdrawn. [OK]"},
      {"departure", [&] { link.peers.clear(); },
       remote->firstName + " " + remote->lastName + " has left the game. Your offer has been withdrawn. [OK]"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    link.peers[kRemote] = {2, "Rita", remote->firstName + " " + remote->lastName};
    viewer->hq->cpSpent = 0;
    made.clear();
    TOffer* offer = Offer(false);
    BoxRecorder boxes;
    auto p = Screen();
    link.pumps = 0;
    link.onPump = k.pump;
    p->offers();
    EXPECT_EQ(offer->state, TOffer::kRejected);
    EXPECT_EQ(boxes.game, std::vector<std::string>{k.box});
    // A withdrawn offer gives its 2 CPs back, so nothing stays spent.
    EXPECT_EQ(viewer->hq->cpSpent, 0);
    EXPECT_FALSE(p->waiting());
    EXPECT_EQ(enabled.back(), true);
    // A late answer finds no open offer.
    if (link.accept) link.accept(kRemote);
    EXPECT_EQ(offer->state, TOffer::kRejected);
  }
  // Three minutes of one-minute pumps.
  EXPECT_EQ(minutes, 3);
}

// A dropped offer gives back its 2 CPs and the 5 PIPs it carried: the
// viewer holds his 12 own PIPs again (12 - 5 + 5).
TEST_F(NetworkOffers, AnOfferToAPlayerWhoseTurnIsOverIsDroppedWithItsPoints) {
  TRelations& relations = *viewer->leader->relations;
  TLeader* own = viewer->leader.get();
  // Sets the viewer's own PIPs to exactly 12, whatever the scenario gave him.
  relations.AddPIPs(own, 12 - relations.GetPIPs(own));
  ASSERT_EQ(relations.GetPIPs(own), 12);
  // A peer status of 3 is the case where the remote player's turn is over.
  link.peers[kRemote].status = 3;
  Offer(false, 5);
  ASSERT_EQ(relations.GetPIPs(own), 7);
  BoxRecorder boxes;
  auto p = Screen();
  p->offers();
  // Nothing is sent, and the offer is removed from the viewer's list.
  EXPECT_TRUE(link.sentTo.empty());
  EXPECT_TRUE(relations.offers.empty());
  EXPECT_EQ(viewer->hq->cpSpent, 0);
  EXPECT_EQ(relations.GetPIPs(own), 12);
  EXPECT_EQ(boxes.game, std::vector<std::string>{
                            "Rita has already completed their turn. Please remake offer on your next turn. [OK]"});
  // Nobody plays the candidate any more: dropped as well.
  link.peers.clear();
  // With the peers cleared, findPlayer fails for the candidate; made is cleared so the replaced
  // offers screen returns only the new offer.
  made.clear();
  Offer(false, 5);
  p->offers();
  EXPECT_TRUE(link.sentTo.empty());
  EXPECT_TRUE(relations.offers.empty());
  EXPECT_EQ(viewer->hq->cpSpent, 0);
  EXPECT_EQ(relations.GetPIPs(own), 12);
}

TEST_F(NetworkOffers, TheScreenGivesUpItsHandlersWhenItGoes) {
  {
    // The block ends the presenter's life before the second check.
    auto p = Screen();
    // Constructing the presenter registers both handlers.
    EXPECT_TRUE(link.accept && link.reject);
  }
  EXPECT_FALSE(link.accept || link.reject);
}

// --- the form ---

TEST_F(PlayersInfo, FormPaintsThePagesAndTheClosePictureAnswersOne) {
  Start();
  game->coalition_offers = true;
  // A coalition partner and a spy on the red candidate give the other page its check mark and its
  // spy button state.
  viewer->leader->relations->SetCoalitionPartner(red()->playerIndex, true);
  viewer->spies->AddSpy(red()->playerIndex);
  TplayersInfoForm form(nullptr, view);
  form.Show();
  // After Show, the global playersInfoForm points at this form.
  EXPECT_EQ(playersInfoForm, &form);
  SavePicture(*form.backBuffer(), "players_info_own.png");
  // Over the spy button's place nothing is drawn on his own page.
  const TImage* spy = form.buttons[P::kCreateSpy];
  EXPECT_TRUE(spy->ShowHint);
  // To the red party's first candidate.
  Click(form, form.buttons[P::kNextParty]);
  EXPECT_EQ(form.presenter.viewedPlayer(), red());
  // The form's labels mirror the presenter's text table.
  EXPECT_EQ(form.labels[P::kName]->Caption, form.presenter.text[P::kName]);
  EXPECT_FALSE(form.buttons[P::kCreateSpy]->ShowHint);
  TCanvas* face = form.backBuffer()->Canvas;
  // The check mark of a coalition partner, right in the coalition button.
  const TImage* b = form.buttons[P::kCoalition];
  // A partner gets a lime check mark drawn inside the coalition button.
  EXPECT_EQ(face->Pixels[b->Left + b->Width - 21 + 8][b->Top + 4 + 13], clLime);
  SavePicture(*form.backBuffer(), "players_info_other.png");
  // The running mate's box: white with bands of the party's second colour.
  Click(form, form.buttons[P::kViceLeaderData]);
  const TImage* box = form.candidateImage;
  EXPECT_EQ(face->Pixels[box->Left + 2][box->Top + 2], game->parties->GetParty(1)->GetSecondColour());
  EXPECT_EQ(face->Pixels[box->Left + 2][box->Top + box->Height / 2 - 10], clWhite);
  SavePicture(*form.backBuffer(), "players_info_running_mate.png");
  // An icon explains itself while hovered.
  const TImage* icon = form.icons[TplayersInfoForm::kLeadershipIcon];
  form.MouseMove(0, icon->Left + 5, icon->Top + 5);
  EXPECT_EQ(form.helpLabel->Caption.rfind("Leadership affects", 0), 0u);
  // The offers button's help, worded as the screen words it.
  Click(form, form.buttons[P::kViceLeaderData]);
  // The second click leaves the running-mate view, where the offers button shows again.
  const TImage* offers = form.buttons[P::kOffers];
  ASSERT_FALSE(offers->ShowHint);
  form.MouseMove(0, offers->Left + 5, offers->Top + 5);
  EXPECT_EQ(form.helpLabel->Caption, "Maker offers to other players.");
  form.Hide();
  // The close script must be set before ShowModal; it clicks the done picture, and the modal
  // result is 1.
  Application->ScriptModal([&](TForm&) { Click(form, form.doneImage); });
  EXPECT_EQ(form.ShowModal(), 1);
}

TEST_F(PlayersInfo, OpenerHandsTheCostsToTheMainScreen) {
  Start();
  FakeMainScreen host;
  host.running = game.get();
  // A rejected offer in the viewer's list, which should be cleared once the screen closes.
  auto rejected = std::make_unique<TOffer>(viewer->leader.get(), red()->leader.get(), nullptr, 0, false, false, false,
                                           false, false, false, false, false);
  rejected->state = TOffer::kRejected;
  viewer->leader->relations->offers.push_back(std::move(rejected));
  bool shown = false;
  Application->ScriptModal([&](TForm& form) {
    shown = dynamic_cast<TplayersInfoForm*>(&form) != nullptr;
    form.ModalResult = 1;
  });
  playersButtonClick(host);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(viewer->leader->relations->offers.empty());
  // The only host call is one refreshHud after the screen closes.
  EXPECT_EQ(host.takeLog(), std::vector<std::string>{"refreshHud"});
}

}  // namespace
