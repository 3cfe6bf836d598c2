#include "screens/campaign/offers_screen.h"

#include <gtest/gtest.h>

#include <set>

#include "box_recorder.h"
#include "campaign_screen_fixture.h"
#include "click.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/world/offer.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "screens/campaign/offers_form.h"
#include "shared/number_list.h"

namespace {

using TItem = TOffersPresenter::TItem;

inline void RightClick(TForm& form, const TControl* c) {
  const int x = c->Left + c->Width / 2, y = c->Top + c->Height / 2;
  form.MouseDown(mbRight, 0, x, y);
  form.MouseUp(mbRight, 0, x, y);
}

// The tooltip the window shows when the pointer rests at a client point.
std::string TooltipAt(TForm& form, int x, int y) { return form.TooltipAt(x, y); }

class Offers : public CampaignScreen {
 protected:
  using CampaignScreen::CampaignScreen;
  // PIPs the candidate holds plus those his open offers carry.
  int PipsEverywhere() const {
    int total = AllPips();
    for (const auto& offer : player->leader->relations->offers) total += offer->GetGivenPipsTotal();
    return total;
  }
  int From(int source) const { return player->leader->relations->GetPIPs(&Leader(source)); }
};

TEST_F(Offers, TheCurrentCandidateIsNeverTheTargetAndNoArrowLeadsToHim) {
  TPlayer& p = Start();
  TOffersPresenter presenter(*game, p);
  // Party BLU: the player's own candidate first, then BLU2; party RED next.
  EXPECT_EQ(presenter.target(), &Leader(1));
  EXPECT_FALSE(presenter.canStep(false, -1));  // back onto himself lands on the same target
  EXPECT_FALSE(presenter.canStep(false, 1));
  EXPECT_FALSE(presenter.canStep(true, -1));
  ASSERT_TRUE(presenter.canStep(true, 1));
  presenter.step(true, 1);
  EXPECT_EQ(presenter.target(), &Leader(2));
  EXPECT_EQ(presenter.targetParty()->id, "RED");
  EXPECT_TRUE(presenter.canStep(true, -1));
  presenter.step(false, 1);
  EXPECT_EQ(presenter.target(), &Leader(3));
  presenter.step(true, -1);
  EXPECT_EQ(presenter.target(), &Leader(1));

  // The last candidate in the party order: nothing after him is offered.
  game->currentPlayer = game->getPlayer(3);
  TOffersPresenter last(*game, *game->getPlayer(3));
  EXPECT_EQ(last.target(), &Leader(0));
  last.step(true, 1);
  EXPECT_EQ(last.target(), &Leader(2));
  EXPECT_FALSE(last.canStep(false, 1));
  last.step(false, 1);
  EXPECT_EQ(last.target(), &Leader(2));
}

TEST_F(Offers, InfluencePointsAreConservedThroughEveryPath) {
  TPlayer& p = Start();
  TLeader& me = *p.leader;
  me.relations->AddPIPs(&Leader(2), 4);
  const int total = PipsEverywhere();
  const int own = OwnPips();
  auto presenter = std::make_unique<TOffersPresenter>(*game, p);
  ASSERT_EQ(presenter->source(), &me);

  // Giving takes at once, per source; taking back returns to that source.
  presenter->givePip(true);
  presenter->givePip(true);
  presenter->selectSource(1);
  presenter->givePip(true);
  presenter->givePip(true);
  presenter->givePip(false);
  EXPECT_EQ(presenter->pipsGiven(), 3);
  EXPECT_EQ(OwnPips(), own - 2);
  EXPECT_EQ(From(2), 3);
  EXPECT_EQ(PipsEverywhere(), total - 3);  // held by the proposal

  // Made: the offer carries them, per source.
  EXPECT_EQ(presenter->makeOffer(), "");
  ASSERT_EQ(me.relations->offers.size(), 1u);
  const TOffer& made = *me.relations->offers[0];
  EXPECT_EQ(made.state, TOffer::kOpen);
  EXPECT_EQ(made.GetGivenPipsTotal(), 3);
  EXPECT_EQ(made.givenPips->GetValue(made.givenPips->IndexOfData(&Leader(2))), 1);
  EXPECT_EQ(presenter->pipsGiven(), 0);
  EXPECT_EQ(PipsEverywhere(), total);
  EXPECT_EQ(p.hq->cpSpent, 2);

  // A removal while a new proposal holds PIPs gives both back.
  presenter->step(true, 1);
  presenter->selectSource(0);
  presenter->givePip(true);
  presenter->removeOffer(presenter->offerLines().at(0).offer);
  EXPECT_TRUE(me.relations->offers.empty());
  EXPECT_EQ(OwnPips(), own);
  EXPECT_EQ(From(2), 4);
  EXPECT_EQ(p.hq->cpSpent, 0);
  EXPECT_FALSE(presenter->proposalInProgress());

  // A discard pays into his own entry, even for points taken from another.
  presenter->selectSource(1);
  presenter->givePip(true);
  presenter->givePip(true);
  presenter->discardProposal();
  EXPECT_EQ(From(2), 2);
  EXPECT_EQ(OwnPips(), own + 2);
  EXPECT_EQ(PipsEverywhere(), total);

  // A proposal left when the screen goes is given back to its source.
  presenter->givePip(true);
  presenter.reset();
  EXPECT_EQ(From(2), 2);
  EXPECT_EQ(PipsEverywhere(), total);
}

TEST_F(Offers, MakingAnOfferCostsTwoPointsOncePerTargetAndTurn) {
  TPlayer& p = Start(true, 3);
  TOffersPresenter presenter(*game, p);
  // An empty offer is an offer.
  EXPECT_EQ(presenter.makeOffer(), "");
  EXPECT_EQ(p.hq->cpSpent, 2);
  EXPECT_EQ(presenter.makeOffer(), "Not enough CPs available! You need 2 CPs to make an offer.");
  p.hq->cpTotal = 10;
  EXPECT_EQ(presenter.makeOffer(), "You can only make one offer per player per turn.");
  {
    // Another visit in the same turn is refused too.
    TOffersPresenter later(*game, p);
    EXPECT_EQ(later.makeOffer(), "You can only make one offer per player per turn.");
    later.removeOffer(later.offerLines().at(0).offer);
    EXPECT_EQ(later.makeOffer(), "");
  }
  EXPECT_EQ(p.hq->cpSpent, 2);
  // An offer the engine has settled cannot be taken back.
  TOffer& offer = *p.leader->relations->offers[0];
  offer.state = TOffer::kRejected;
  presenter.removeOffer(&offer);
  EXPECT_EQ(p.leader->relations->offers.size(), 1u);
  EXPECT_EQ(p.hq->cpSpent, 2);
}

TEST_F(Offers, OneFavourAtATimeWithItsChecksAndNotes) {
  TPlayer& p = Start();
  TOffersPresenter presenter(*game, p);
  presenter.step(true, 1);  // RED1
  const std::string name = Leader(2).lastName;
  EXPECT_EQ(presenter.toggle(TItem::Pact), "");
  EXPECT_EQ(presenter.item(), TItem::Pact);
  EXPECT_EQ(presenter.toggle(TItem::GiveEndorsement),
            "Note: if accepted, you will endorse " + name + ", and be removed from the game.");
  EXPECT_EQ(presenter.item(), TItem::GiveEndorsement);
  EXPECT_EQ(presenter.toggle(TItem::GiveEndorsement), "");
  EXPECT_EQ(presenter.item(), TItem::None);
  EXPECT_EQ(presenter.toggle(TItem::GiveWithdrawal),
            "Note: if accepted, you will withdraw, and be removed from the game.");
  // Early in the primaries nobody has his nomination locked up.
  EXPECT_EQ(presenter.toggle(TItem::GiveViceLeader),
            "You must first have your party's nomination locked up before you can offer other players the "
            "Vice-Presidential spot on your ticket.");
  EXPECT_EQ(presenter.item(), TItem::GiveWithdrawal);
  Leader(2).sex = 1;
  EXPECT_EQ(presenter.toggle(TItem::AskViceLeader),
            name + " must first have the party's nomination locked up before she will consider accepting an offer "
                   "for you to be the Vice-Presidential spot on her ticket.");
  // A party of one cannot give itself away.
  TParty& own = *p.leader->party;
  const auto leaders = own.leaders;
  own.leaders = {p.leader.get()};
  EXPECT_EQ(presenter.toggle(TItem::GiveEndorsement), "You are the last candidate in your party!");
  own.leaders = leaders;
  EXPECT_EQ(presenter.item(), TItem::GiveWithdrawal);
}

TEST_F(Offers, ChanceOnlyForComputerTargetsAndNeverBelowMinusHundred) {
  TPlayer& p = Start();
  TOffersPresenter presenter(*game, p);
  presenter.step(true, 1);
  ASSERT_EQ(game->getPlayer(2)->control, 1);
  presenter.givePip(true);
  const int c = game->getOfferAcceptanceChance(p.leader.get(), &Leader(2), false, false, false, false, false, false,
                                               false, 0, 1);
  EXPECT_EQ(presenter.chanceTexts(),
            std::make_pair(std::string("Chance of Accepting:"), std::to_string(std::max(c, -100)) + "%"));
  presenter.toggle(TItem::AskWithdrawal);
  for (int i = 0; i < 60; ++i) presenter.askPip(true);
  EXPECT_EQ(presenter.chanceTexts().second, "-100%");
  game->getPlayer(2)->control = 0;
  EXPECT_EQ(presenter.chanceTexts(), std::make_pair(std::string(), std::string()));
}

TEST_F(Offers, EachFavourReachesTheChanceAsItsOwnFlag) {
  // After the primaries every nomination is settled; with no running
  // mates yet, no favour is refused.
  TPlayer& p = Start(false);
  for (int i = 0; i < game->getNumPlayers(); ++i) game->getPlayer(i)->viceLeader.reset();
  // The offer the items ride on: 3 points given, 2 asked.
  p.leader->relations->AddPIPs(p.leader.get(), 3);
  TOffersPresenter presenter(*game, p);
  presenter.step(true, 1);
  TLeader* to = &Leader(2);
  ASSERT_EQ(presenter.target(), to);
  // The engine's flags in its order: ask and give running mate, ask and
  // give withdrawal, ask and give endorsement, pact.
  auto chance = [&](int flag) {
    bool f[7] = {};
    if (flag >= 0) f[flag] = true;
    return game->getOfferAcceptanceChance(p.leader.get(), to, f[0], f[1], f[2], f[3], f[4], f[5], f[6], 2, 3);
  };
  const std::pair<TItem, int> items[] = {{TItem::AskViceLeader, 0},  {TItem::GiveViceLeader, 1},
                                         {TItem::AskWithdrawal, 2},  {TItem::GiveWithdrawal, 3},
                                         {TItem::AskEndorsement, 4}, {TItem::GiveEndorsement, 5},
                                         {TItem::Pact, 6}};
  presenter.givePip(true);
  presenter.givePip(true);
  presenter.givePip(true);
  presenter.askPip(true);
  presenter.askPip(true);
  std::set<int> seen;
  for (const auto& [item, flag] : items) {
    const int expected = chance(flag);
    seen.insert(expected);
    presenter.toggle(item);
    ASSERT_EQ(presenter.item(), item) << flag;
    EXPECT_EQ(presenter.chanceTexts().second, std::to_string(std::max(expected, -100)) + "%") << flag;
  }
  // Every flag moves the chance its own way, so a mix-up shows.
  EXPECT_GE(seen.size(), 5u);
}

TEST_F(Offers, OfferLinesAndNetworkOffers) {
  TPlayer& p = Start();
  game->networked = true;
  Leader(1).control = 0;  // a human elsewhere
  TOffersPresenter presenter(*game, p);
  presenter.givePip(true);
  presenter.givePip(true);
  presenter.toggle(TItem::Pact);
  for (int i = 0; i < 3; ++i) presenter.askPip(true);
  presenter.makeOffer();
  presenter.step(true, 1);
  presenter.toggle(TItem::AskEndorsement);
  presenter.makeOffer();
  const auto lines = presenter.offerLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "To: " + Leader(1).lastName + ", 2 PIPs +  N/A Pact     For: 3 PIPs +  N/A Pact     Cost: 2 CPs");
  EXPECT_EQ(lines[1].text, "To: " + Leader(2).lastName + ",      For:  Endorsement     Cost: 2 CPs");
  ASSERT_EQ(presenter.networkOffers().size(), 1u);
  EXPECT_EQ(presenter.networkOffers()[0], lines[0].offer);
  presenter.removeOffer(lines[0].offer);
  EXPECT_TRUE(presenter.networkOffers().empty());
}

TEST_F(Offers, ScreenAsksBeforeDiscardingAProposal) {
  TPlayer& p = Start();
  p.leader->relations->AddPIPs(&Leader(2), 2);
  BoxRecorder boxes;
  TOffersForm form(nullptr, game.get());
  form.Show();
  EXPECT_EQ(form.CandidateOfferedToLabel->Caption, Leader(1).lastName);
  EXPECT_TRUE(form.PreviousLeaderImage->ShowHint);
  Click(form, form.NextPartyImage);
  EXPECT_EQ(form.CandidateOfferedToLabel->Caption, Leader(2).lastName);
  EXPECT_EQ(form.OddsOfAcceptingTitleLabel->Caption, "Chance of Accepting:");
  Click(form, form.candidateNameTableLabel[1]);
  EXPECT_FALSE(form.CandidateSelector[1]->ShowHint);
  EXPECT_TRUE(form.CandidateSelector[0]->ShowHint);
  Click(form, form.PIPOfferImage);
  EXPECT_EQ(form.TotalPIPsOfferedLabel->Caption, "1");
  EXPECT_FALSE(form.OfferedPIPsSelector->ShowHint);
  Click(form, form.NonAggressionPactImage);
  EXPECT_FALSE(form.itemSelector[0]->ShowHint);
  EXPECT_FALSE(form.itemSelector[4]->ShowHint);  // the pact shows on both sides
  SavePicture(*form.backBuffer(), "offers_form.png");

  // The total takes clicks as its picture does: right takes one back.
  Click(form, form.TotalPIPsOfferedLabel);
  EXPECT_EQ(form.TotalPIPsOfferedLabel->Caption, "2");
  RightClick(form, form.TotalPIPsOfferedLabel);
  EXPECT_EQ(form.TotalPIPsOfferedLabel->Caption, "1");
  Click(form, form.TotalPIPsInReturnLabel);
  Click(form, form.TotalPIPsInReturnLabel);
  RightClick(form, form.TotalPIPsInReturnLabel);
  EXPECT_EQ(form.TotalPIPsInReturnLabel->Caption, "1");
  EXPECT_FALSE(form.RxPIPsSelector->ShowHint);
  RightClick(form, form.RxPIPImage);
  RightClick(form, form.TotalPIPsInReturnLabel);
  EXPECT_EQ(form.TotalPIPsInReturnLabel->Caption, "0");
  EXPECT_TRUE(form.RxPIPsSelector->ShowHint);

  const int own = OwnPips();
  boxes.answers = {7, 6};
  Click(form, form.doneImage);
  EXPECT_EQ(form.ModalResult, 0);
  EXPECT_EQ(From(2), 1);
  Click(form, form.doneImage);
  EXPECT_EQ(boxes.game, (std::vector<std::string>(2, "Are you sure you wish to discard the current offer? [Yes/No]")));
  EXPECT_EQ(form.ModalResult, 1);
  // Discarded into his own entry, though taken from another's.
  EXPECT_EQ(From(2), 1);
  EXPECT_EQ(OwnPips(), own + 1);

  // Made, then selected in the list and removed through the screen.
  form.ModalResult = 0;
  Click(form, form.OfferImage);
  ASSERT_EQ(form.offerLines().size(), 1u);
  form.MouseUp(mbLeft, 0, TOffersForm::kListLeft + 10, TOffersForm::kListTop + 3);
  EXPECT_EQ(form.selectedLine(), 0);
  // The pictures' hints are their tooltips, and nothing else has one.
  for (const TControl* c : {static_cast<const TControl*>(form.PIPOfferImage), static_cast<const TControl*>(form.RxWithdrawalImage)})
    EXPECT_EQ(TooltipAt(form, c->Left + 1, c->Top + c->Height - 1), c->Hint);
  EXPECT_EQ(form.PIPOfferImage->Hint, "Offer Political Influence Points to Selected Candidate.");
  EXPECT_EQ(form.RxWithdrawalImage->Hint, "Ask Selected Candidate to Withdraw from the Race.");
  EXPECT_EQ(TooltipAt(form, TOffersForm::kListLeft + 10, TOffersForm::kListTop + 3), "");
  Click(form, form.RemoveImage);
  EXPECT_TRUE(form.offerLines().empty());
  EXPECT_EQ(p.hq->cpSpent, 0);
  form.Hide();
}

// A second click on the pact takes it back on both rows, and Offer then
// makes an offer of nothing (each clicked by window events): nothing checks
// the proposal, and it costs its two points like any other.
TEST_F(Offers, APactClickedTwiceLeavesAnEmptyOfferAtFullCost) {
  TPlayer& p = Start();
  BoxRecorder boxes;
  TOffersForm form(nullptr, game.get());
  form.Show();
  screen_test::clickByEvents(form, form.NonAggressionPactImage);
  EXPECT_FALSE(form.itemSelector[0]->ShowHint);
  screen_test::clickByEvents(form, form.RxNonAggressionPactImage);
  for (const TShape* frame : form.itemSelector) EXPECT_TRUE(frame->ShowHint);
  screen_test::clickByEvents(form, form.OfferImage);
  ASSERT_EQ(p.leader->relations->offers.size(), 1u);
  const TOffer& offer = *p.leader->relations->offers[0];
  EXPECT_FALSE(offer.givePact || offer.askPact);
  EXPECT_EQ(offer.GetGivenPipsTotal() + offer.askedPips, 0);
  EXPECT_EQ(p.hq->cpSpent, 2);
  ASSERT_EQ(form.offerLines().size(), 1u);
  EXPECT_EQ(form.offerLines()[0].text, "To: " + Leader(1).lastName + ",      Cost: 2 CPs");
  EXPECT_EQ(boxes.game, std::vector<std::string>{});
  form.Hide();
}

TEST_F(Offers, OpenFunctionAnswersTheNetworkOffers) {
  Start();
  game->networked = true;
  Leader(1).control = 0;
  Application->ScriptModal([](TForm& form) {
    auto& offers = dynamic_cast<TOffersForm&>(form);
    Click(offers, offers.OfferImage);
    Click(offers, offers.doneImage);
  });
  const std::vector<TOffer*> sent = openOffersScreen(nullptr, game.get());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->toLeader, &Leader(1));
  EXPECT_EQ(player->leader->relations->offers.at(0).get(), sent[0]);
}

// The shipped scenario of seven candidates in three parties.
class OffersInVantmark : public Offers {
 protected:
  OffersInVantmark() : Offers(BundledScenario("vantmark"), "vantmark") {}
};

TEST_F(OffersInVantmark, EveryOfferOfTheTurnIsListedSelectableAndRemovable) {
  TPlayer& p = Start();
  BoxRecorder boxes;
  TOffersForm form(nullptr, game.get());
  form.Show();
  const int own = OwnPips();
  ASSERT_GE(own, 6);
  // One point to every other candidate, walking the arrows.
  std::vector<std::string> targets;
  for (;;) {
    targets.push_back(form.CandidateOfferedToLabel->Caption);
    Click(form, form.PIPOfferImage);
    Click(form, form.OfferImage);
    if (!form.NextLeaderImage->ShowHint)
      Click(form, form.NextLeaderImage);
    else if (!form.NextPartyImage->ShowHint)
      Click(form, form.NextPartyImage);
    else
      break;
  }
  ASSERT_EQ(targets.size(), 6u);
  ASSERT_EQ(form.offerLines().size(), 6u);
  EXPECT_EQ(p.hq->cpSpent, 12);
  EXPECT_EQ(OwnPips(), own - 6);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(form.offerLines()[i].text, "To: " + targets[i] + ", 1 PIPs     Cost: 2 CPs");

  // Four lines in view; the arrow beside the list brings the rest in.
  EXPECT_TRUE(form.OffersUpImage->ShowHint);
  ASSERT_FALSE(form.OffersDownImage->ShowHint);
  Click(form, form.OffersDownImage);
  Click(form, form.OffersDownImage);
  EXPECT_EQ(form.topLine(), 2);
  EXPECT_TRUE(form.OffersDownImage->ShowHint);
  EXPECT_FALSE(form.OffersUpImage->ShowHint);
  const int lastRow = TOffersForm::kListTop + 3 * TOffersForm::kLineHeight;
  form.MouseDown(mbLeft, 0, TOffersForm::kListLeft + 10, lastRow + 3);
  form.MouseUp(mbLeft, 0, TOffersForm::kListLeft + 10, lastRow + 3);
  ASSERT_EQ(form.selectedLine(), 5);
  EXPECT_EQ(form.backBuffer()->Canvas->Pixels[TOffersForm::kListLeft + 1][lastRow + 1], clBlue);
  SavePicture(*form.backBuffer(), "offers_form_six_offers.png");

  // Each removed from the bottom of the view: its 2 CPs and its point back.
  for (int left = 5; left >= 0; --left) {
    const int row = left - form.topLine();
    ASSERT_GE(row, 0);
    const int y = TOffersForm::kListTop + row * TOffersForm::kLineHeight + 3;
    form.MouseDown(mbLeft, 0, TOffersForm::kListLeft + 10, y);
    form.MouseUp(mbLeft, 0, TOffersForm::kListLeft + 10, y);
    ASSERT_EQ(form.selectedLine(), left);
    Click(form, form.RemoveImage);
    ASSERT_EQ(form.offerLines().size(), static_cast<size_t>(left));
    EXPECT_EQ(p.hq->cpSpent, 2 * left);
    EXPECT_EQ(OwnPips(), own - left);
  }
  EXPECT_TRUE(p.leader->relations->offers.empty());
  form.Hide();
}

TEST_F(OffersInVantmark, PartyArrowsPassOverAPartyEmptiedByWithdrawals) {
  Start();
  TOffersForm form(nullptr, game.get());
  form.Show();
  TParties& parties = *game->parties;
  ASSERT_EQ(parties.GetCount(), 3);
  ASSERT_EQ(player->leader->party, parties.GetParty(0));
  // Every candidate of the middle party withdraws.
  TParty& middle = *parties.GetParty(1);
  for (int i = game->getNumPlayers() - 1; i >= 0; --i)
    if (game->getPlayer(i)->leader->party == &middle) middle.RemovePlayer(game->getPlayer(i));
  ASSERT_EQ(middle.GetLeaderCount(), 0);
  form.refresh();
  ASSERT_FALSE(form.NextPartyImage->ShowHint);
  Click(form, form.NextPartyImage);
  EXPECT_EQ(form.PartyOfferingToLabel->Caption, parties.GetParty(2)->name);
  EXPECT_EQ(form.CandidateOfferedToLabel->Caption, parties.GetParty(2)->GetLeader(0)->lastName);
  EXPECT_TRUE(form.NextPartyImage->ShowHint);
  ASSERT_FALSE(form.PreviousPartyImage->ShowHint);
  Click(form, form.PreviousPartyImage);
  EXPECT_EQ(form.PartyOfferingToLabel->Caption, parties.GetParty(0)->name);
  EXPECT_EQ(form.CandidateOfferedToLabel->Caption, parties.GetParty(0)->GetLeader(1)->lastName);
  form.Hide();
}

}  // namespace
