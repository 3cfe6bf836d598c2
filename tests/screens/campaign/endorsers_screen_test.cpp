/*
 * Tests for the endorsers screen, its TEndorsersPresenter and the TendorsersForm that displays it.
 * The Endorsers fixture, built on CampaignScreen, can add five national endorsers to the staged
 * scenario before Start. It can also count PIPs both held and tied up in the player's offers. A
 * presenter is built for a region index, or for getNumRegions() to show national endorsers. The
 * tests check which endorsers are shown, the row texts, CP and PIP offering with their per-turn
 * and per-visit rules, and scrolling. The form tests click images, then check pens, labels, hints,
 * message boxes and caption truncation.
 */
#include "screens/campaign/endorsers_screen.h"

#include <gtest/gtest.h>

#include "box_recorder.h"
#include "campaign_screen_fixture.h"
#include "data/ads/endorser_offer_box.h"
#include "data/ads/endorsers.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "fake_main_screen.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "screens/campaign/endorsers_form.h"
#include "shared/messages.h"
#include "shared/number_list.h"

namespace {

class Endorsers : public CampaignScreen {
 protected:
  // Five more national endorsers, open from the start: six with the
  // scenario's own.
  void MoreNationalEndorsers() {
    // The tests call this before Start. It edits the staged endorsers.xml by inserting five
    // endorser entries in front of its closing tag.
    std::string extra;
    for (int i = 0; i < 5; ++i)
      extra += "<endorser id=\"X" + std::to_string(i) + "\"><name>Extra " + std::to_string(i) +
               "</name><description>none</description><start_date>-1</start_date><end_date>-1</end_date>"
               "<pp_effect>4</pp_effect><monetary_bonus>0</monetary_bonus><political_units_affected>"
               "<political_unit id=\"-1\"><momentum>0</momentum><footsoldiers>0</footsoldiers></political_unit>"
               "</political_units_affected><issues><issue id=\"i01\"><favored_position>LEFT</favored_position>"
               "</issue></issues><party_stance><party id=\"BLU\"><initial_stance>OPEN</initial_stance></party>"
               "</party_stance><leader_stance><leader id=\"BLU1\"><initial_stance>OPEN</initial_stance></leader>"
               "</leader_stance></endorser>";
    staged.Replace("endorsers.xml", "</endorsers>", extra + "</endorsers>");
  }
  // Looks up an endorser by index and dereferences it without checking.
  TEndorser& Endorser(int e) { return *game->endorsers->GetEndorser(e); }
  // PIPs the candidate holds plus those his offers to endorsers carry.
  int PipsEverywhere() {
    // Adds each endorser's offer from this player's leader. FindOffer returns a negative index
    // when the leader has made none.
    int total = AllPips();
    for (int e = 0; e < game->endorsers->GetCount(); ++e) {
      const int i = Endorser(e).FindOffer(player->leader.get());
      if (i >= 0) total += Endorser(e).offers[static_cast<size_t>(i)]->pips->Sum();
    }
    return total;
  }
};

// shown() lists endorser indices. Passing getNumRegions() selects the national view, and 0 selects
// North.
TEST_F(Endorsers, TheNationOrTheSelectedRegionsOpenEndorsers) {
  TPlayer& p = Start();
  TEndorsersPresenter national(*game, p, game->getNumRegions());
  EXPECT_EQ(national.caption(), "National Endorsers");
  EXPECT_EQ(national.shown(), (std::vector<int>{0}));
  TEndorsersPresenter north(*game, p, 0);
  EXPECT_EQ(north.caption(), "Endorsers for North");
  EXPECT_EQ(north.shown(), (std::vector<int>{2}));  // the farm lobby starts later
  // Moving today to endorser 1's start date opens it, so North then shows both endorsers.
  game->today = Endorser(1).startDate;
  EXPECT_EQ(TEndorsersPresenter(*game, p, 0).shown(), (std::vector<int>{1, 2}));

  const TEndorserRow row = national.row(0);
  EXPECT_EQ(row.name, "Teachers Union");
  EXPECT_EQ(row.issueLine, game->getIssueNameOrGeneral(Endorser(0).issue) + " - Far-Left - Endorses by " +
                               longDateText(0, Endorser(0).endDate, true, false));
  // Scores best first, one column per candidate.
  EndorserOfferBox& third = *game->getPlayer(2)->endorserOffers;
  third.SetScore(0, 40);
  const TEndorserRow scored = national.row(0);
  EXPECT_EQ(scored.columns[0].name, Leader(2).lastName);
  EXPECT_EQ(scored.columns[0].score, 40);
  for (int c = 1; c < 4; ++c) {
    EXPECT_TRUE(scored.columns[static_cast<size_t>(c)].filled);
    EXPECT_LE(scored.columns[static_cast<size_t>(c)].score, scored.columns[static_cast<size_t>(c - 1)].score);
  }
  // Only one national endorser is shown, so the second row is empty and reports endorser -1.
  EXPECT_EQ(national.row(1).endorser, -1);
}

// The name line follows the status: an open endorser shows the plain name, leaning adds (+1),
// decided adds (+2), and endorsed adds "!". An empty name falls back to "Endorser". '@' in each
// case stands for candidate 1's last name.
TEST_F(Endorsers, NameAndBonusLinesFollowTheStance) {
  TPlayer& p = Start();
  struct Case {
    const char* status;
    const char* name;
    const char* line;
  };
  const std::string who = Leader(1).lastName;
  for (const Case& c : {Case{"open", "Union", "Union"}, Case{"leaning", "Union", "Union: leaning @ (+1)"},
                        Case{"decided", "Union", "Union: decided @ (+2)"}, Case{"endorsed", "Union", "Union: endorsed @!"},
                        Case{"leaning", "", "Endorser: leaning @ (+1)"}}) {
    Endorser(0).name = c.name;
    Endorser(0).status = c.status;
    Endorser(0).statusCandidate = 1;
    std::string expected = c.line;
    if (const auto at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, who);
    EXPECT_EQ(TEndorsersPresenter(*game, p, game->getNumRegions()).row(0).name, expected) << c.status;
  }
  // Once an endorser has endorsed, its row gives the endorsement as its bonus, hides the influence
  // control and drops the deadline. influence() then refuses and leaves nothing selected.
  Endorser(0).SetStatus("endorsed", 1);
  Endorser(0).endorsedCandidate = 1;
  const TEndorserRow row = TEndorsersPresenter(*game, p, game->getNumRegions()).row(0);
  EXPECT_EQ(row.bonus, "Endorsed " + who + "!");
  EXPECT_TRUE(row.influenceHidden);
  EXPECT_EQ(row.issueLine.find("Endorses by"), std::string::npos);
  TEndorsersPresenter presenter(*game, p, game->getNumRegions());
  EXPECT_EQ(presenter.influence(0), "This endorser has already endorsed someone!");
  EXPECT_EQ(presenter.selected(), -1);
}

TEST_F(Endorsers, TheBonusLineSaysWhatTheEndorsementGivesInTheRegion) {
  TPlayer& p = Start();
  const int e = TEndorsersPresenter(*game, p, 0).row(0).endorser;
  ASSERT_GE(e, 0);
  TEndorser& endorser = Endorser(e);
  endorser.SetStatus("open", -1);
  endorser.endorsedCandidate = -1;
  // Shown as "12,345" after the currency symbol.
  endorser.monetaryBonus = 12345;
  ASSERT_TRUE(endorser.momentum.setValue(0, 7));
  ASSERT_TRUE(endorser.footSoldiers.setValue(0, 4000));
  ASSERT_TRUE(endorser.soldierChance.setValue(0, 30));
  TPoliticalUnitIssues& issues = *game->getRegion(0)->issues;
  // Every issue in region 0 gets importance 0.25, which scales the momentum figure worked in the
  // next comment.
  for (int i = 0; i < issues.GetIssueCount(); ++i) issues.GetIssue(i)->importance = 0.25;
  // Momentum 7 x 0.25 rounds to 2; foot soldiers 30 % of 4000.
  const std::string financial = "Endorsement gives ... Financial (" + game->currency_symbol + " 12,345), ";
  // With issue 1 the momentum is exact; with issue -1 it is marked "est.".
  endorser.issue = 1;
  EXPECT_EQ(TEndorsersPresenter(*game, p, 0).row(0).bonus, financial + "Momentum (+2), Footsoldiers (1,200) ");
  endorser.issue = -1;  // a general endorser: the slots' average weight, an estimate
  EXPECT_EQ(TEndorsersPresenter(*game, p, 0).row(0).bonus, financial + "Momentum (+2 est.), Footsoldiers (1,200) ");
  // Zero money and zero momentum drop both parts, leaving only the foot-soldier figure.
  endorser.monetaryBonus = 0;
  endorser.momentum.setValue(0, 0);
  EXPECT_EQ(TEndorsersPresenter(*game, p, 0).row(0).bonus, "Endorsement gives ... Footsoldiers (1,200) ");
}

TEST_F(Endorsers, CommandPointsAtMostFiveATurnOverAllEndorsers) {
  TPlayer& p = Start();
  game->today = Endorser(1).startDate;
  {
    TEndorsersPresenter north(*game, p, 0);
    north.influence(0);
    // An empty string means the CP offer was accepted.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(north.offerCP(true), "");
    EXPECT_EQ(north.cpsOffered(), 3);
  }
  // Reopened on another endorser: two more, then the cap.
  TEndorsersPresenter again(*game, p, 0);
  EXPECT_EQ(again.cpOfferedThisTurn(), 3);
  again.influence(1);
  EXPECT_EQ(again.offerCP(true), "");
  EXPECT_EQ(again.offerCP(true), "");
  EXPECT_EQ(again.offerCP(true), "You have reached the maximum number of CPs you can offer per turn!");
  // The refused third offer spent nothing, so five CPs are spent in total.
  EXPECT_EQ(p.hq->cpSpent, 5);
  // Taking one back makes room for one more.
  EXPECT_EQ(again.offerCP(false), "");
  EXPECT_EQ(p.hq->cpSpent, 4);
  EXPECT_EQ(again.offerCP(true), "");
  EXPECT_EQ(p.endorserOffers->GetTotalCPOffered(), 5);
  EXPECT_EQ(p.hq->cpSpent, 5);

  // This player cannot afford a CP, so the offer fails and nothing counts as offered.
  TPlayer& poor = Start(true, 0);
  TEndorsersPresenter broke(*game, poor, game->getNumRegions());
  broke.influence(0);
  EXPECT_EQ(broke.offerCP(true), "Not enough CPs!");
  EXPECT_EQ(broke.cpsOffered(), 0);
}

TEST_F(Endorsers, InfluencePointsMoveBetweenSourceAndOfferAndNowhereElse) {
  TPlayer& p = Start();
  TLeader& me = *p.leader;
  // Gives the candidate 3 PIPs in his relation with leader 2, a second source for the table.
  me.relations->AddPIPs(&Leader(2), 3);
  const int total = PipsEverywhere();
  const int ownAtStart = OwnPips();
  TEndorsersPresenter presenter(*game, p, game->getNumRegions());
  // No endorser selected: nothing moves.
  presenter.offerPIP(true);
  EXPECT_EQ(presenter.pipsOffered(), 0);
  presenter.influence(0);
  // Row 0 of the PIP table is the candidate himself and row 1 is leader 2 with 3 PIPs; the default
  // source is row 0.
  const auto table = presenter.pipTable();
  ASSERT_EQ(table[0].source, &me);
  ASSERT_EQ(table[1].source, &Leader(2));
  EXPECT_EQ(table[1].amount, 3);
  EXPECT_EQ(presenter.source(), &me);

  const int effect = Endorser(0).GetPPEffectPerOffer();
  const int score = p.endorserOffers->GetScore(0);
  // One PIP comes from his own pool and two from leader 2. Leader 2 drops from 3 to 1, his own
  // pool drops by 1 and the score rises by 3 × effect. The overall total is unchanged.
  presenter.offerPIP(true);
  presenter.selectSource(1);
  presenter.offerPIP(true);
  presenter.offerPIP(true);
  EXPECT_EQ(presenter.pipsOffered(), 3);
  EXPECT_EQ(me.relations->GetPIPs(&Leader(2)), 1);
  EXPECT_EQ(OwnPips(), ownAtStart - 1);
  EXPECT_EQ(p.endorserOffers->GetScore(0), score + 3 * effect);
  EXPECT_EQ(PipsEverywhere(), total);
  // The offer carries one entry, keyed by the candidate himself.
  const TEndorsementOffer& offer = *Endorser(0).offers[static_cast<size_t>(Endorser(0).FindOffer(&me))];
  EXPECT_EQ(offer.pips->Count(), 1);
  EXPECT_EQ(offer.pips->GetData(0), &me);

  // Taking back returns to the selected source what this visit took.
  presenter.offerPIP(false);
  presenter.offerPIP(false);
  presenter.offerPIP(false);  // the source has all it gave back
  EXPECT_EQ(me.relations->GetPIPs(&Leader(2)), 3);
  // Only the two PIPs taken from leader 2, the selected source, came back; the one from his own
  // pool stays offered.
  EXPECT_EQ(presenter.pipsOffered(), 1);
  EXPECT_EQ(PipsEverywhere(), total);

  // A later visit cannot take back what an earlier one offered.
  TEndorsersPresenter later(*game, p, game->getNumRegions());
  later.influence(0);
  later.offerPIP(false);
  EXPECT_EQ(later.pipsOffered(), 1);
  EXPECT_EQ(OwnPips(), ownAtStart - 1);
  EXPECT_EQ(PipsEverywhere(), total);
}

TEST_F(Endorsers, TheHighlightStaysWithTheSelectedEndorserWhenTheRowsScroll) {
  MoreNationalEndorsers();
  TPlayer& p = Start();
  TEndorsersPresenter presenter(*game, p, game->getNumRegions());
  // Six national endorsers are shown, with three rows visible and room to scroll down.
  ASSERT_EQ(presenter.shown().size(), 6u);
  EXPECT_TRUE(presenter.endorsersUpHidden());
  EXPECT_FALSE(presenter.endorsersDownHidden());
  EXPECT_TRUE(presenter.playersUpHidden());
  EXPECT_TRUE(presenter.playersDownHidden());  // four candidates fill the four columns
  presenter.influence(1);
  const int chosen = presenter.selected();
  EXPECT_EQ(presenter.highlightedRow(), 1);
  // One scroll moves a page of three. The selected endorser is then off-screen, so no row is
  // highlighted while the selection itself is kept.
  presenter.scrollEndorsers(1);
  EXPECT_EQ(presenter.endorserOffset(), 3);
  EXPECT_EQ(presenter.highlightedRow(), -1);
  EXPECT_EQ(presenter.selected(), chosen);
  EXPECT_TRUE(presenter.endorsersDownHidden());
  // The offset is already at its maximum of 6 − 3 = 3, so a further scroll leaves it there.
  presenter.scrollEndorsers(1);  // a stray click past the end
  EXPECT_EQ(presenter.endorserOffset(), 3);
  presenter.scrollEndorsers(-1);
  EXPECT_EQ(presenter.highlightedRow(), 1);
}

TEST_F(Endorsers, ScreenOffersThroughItsImagesAndPaints) {
  MoreNationalEndorsers();
  TPlayer& p = Start();
  BoxRecorder boxes;
  TendorsersForm form(nullptr, view);
  form.Show();
  TEndorsersPresenter& presenter = *form.presenter();
  // These hints show while nothing is selected, and on a details button whose endorser has no
  // description.
  EXPECT_TRUE(form.PIPOfferImage->ShowHint);  // nothing selected yet
  EXPECT_TRUE(form.detailsButton[1]->ShowHint);  // "none"
  EXPECT_FALSE(form.detailsButton[0]->ShowHint);
  Click(form, form.influenceButton[1]);
  // The selected endorser's frame gets a 2-pixel pen in a set colour; the others keep a 1-pixel
  // pen.
  EXPECT_EQ(form.endorserShape[1]->Pen->Width, 2);
  EXPECT_EQ(form.endorserShape[1]->Pen->Color, static_cast<TColor>(16750125));
  EXPECT_EQ(form.endorserShape[0]->Pen->Width, 1);
  const int pips = OwnPips();
  // One PIP and one CP are offered, and both counters read 1.
  Click(form, form.PIPOfferImage);
  Click(form, form.CPImage);
  EXPECT_EQ(OwnPips(), pips - 1);
  EXPECT_EQ(form.TotalPIPsOfferedLabel->Caption, "1");
  EXPECT_EQ(form.CPLabel->Caption, "1");
  // Right clicks take both back.
  for (TControl* c : {static_cast<TControl*>(form.PIPOfferImage), static_cast<TControl*>(form.CPImage)}) {
    // A right press and release 5 pixels inside each image takes its offer back.
    form.MouseDown(mbRight, 0, c->Left + 5, c->Top + 5);
    form.MouseUp(mbRight, 0, c->Left + 5, c->Top + 5);
  }
  EXPECT_EQ(OwnPips(), pips);
  EXPECT_EQ(p.hq->cpSpent, 0);
  // The CP is offered again so that the CP label can be checked after scrolling.
  Click(form, form.CPImage);
  // The score columns fit the names and show the score.
  EXPECT_EQ(form.endorserScoreLabel[0][0]->Caption.find(": "), form.endorserScoreLabel[0][0]->Caption.rfind(": "));
  EXPECT_NE(form.endorserScoreLabel[0][0]->Caption, "");
  // Scrolling moves the frame off the rows; the offer box stays.
  Click(form, form.downEndorsersButton);
  EXPECT_EQ(form.endorserShape[1]->Pen->Width, 1);
  EXPECT_EQ(form.CPLabel->Caption, "1");
  EXPECT_EQ(presenter.endorserOffset(), 3);
  Click(form, form.detailsButton[0]);
  EXPECT_TRUE(boxes.game.empty());  // the fourth endorser's description is "none": no button
  Click(form, form.upEndorsersButton);
  // After scrolling back up, details button 0 belongs to the first endorser and shows its
  // description in a box.
  Click(form, form.detailsButton[0]);
  EXPECT_EQ(boxes.game, (std::vector<std::string>{"Big union. [OK]"}));
  // With no hover text the help line shows the standing hint.
  EXPECT_FALSE(form.endorserHintLabel->ShowHint);
  // Writes the form's back buffer to a PNG for looking at by eye.
  SavePicture(*form.backBuffer(), "endorsers_form.png");
  form.Hide();
}

TEST_F(Endorsers, OpenerShowsTheScreenThenRefreshesThePanels) {
  Start();
  FakeMainScreen host;
  host.running = game.get();
  // Region 0 is selected, so the opener shows North's endorsers. Setting ModalResult in the script
  // closes the form.
  host.state.selectedRegion = 0;
  std::string caption;
  Application->ScriptModal([&](TForm& form) {
    caption = dynamic_cast<TendorsersForm&>(form).presenter()->caption();
    form.ModalResult = 1;
  });
  endorsersButtonClick(host);
  EXPECT_EQ(caption, "Endorsers for North");
  // The only host call logged is the HUD refresh.
  EXPECT_EQ(host.takeLog(), (std::vector<std::string>{"refreshHud"}));
}

// A text of exactly `width` pixels in the canvas's font.
std::string TextOfWidth(TCanvas& canvas, int width) {
  // A brute-force search over strings of up to 29 'e', 11 'i' and 3 'r' characters that returns
  // the first one whose measured width matches. If none matches it records a failure and returns
  // an empty string.
  for (int e = 0; e < 30; ++e)
    for (int i = 0; i < 12; ++i)
      for (int r = 0; r < 4; ++r) {
        const std::string text = std::string(static_cast<size_t>(e), 'e') + std::string(static_cast<size_t>(i), 'i') +
                                 std::string(static_cast<size_t>(r), 'r');
        if (canvas.TextWidth(text) == width) return text;
      }
  ADD_FAILURE() << "no text of width " << width;
  return "";
}

// A score caption keeps the full name when name plus score fit their column's room, and is cut
// with ".." when they are one pixel too wide.
TEST_F(Endorsers, AScoreColumnCutsTheNameOnlyWhenItPassesItsRoom) {
  TPlayer& p = Start();
  ASSERT_GE(game->getNumPlayers(), 4);
  TendorsersForm form(nullptr, view);
  form.Show();
  TBitmap scratch(1, 1);
  // A 1×1 bitmap measures text in the score labels' font, without drawing anything.
  scratch.Canvas->Font->Assign(*form.endorserScoreLabel[0][0]->Font);
  // The room by hand: the next portrait's left edge (36 + 152 (c + 1)) less
  // the score label's (78 + 152 c) less 8 gives 102 for columns 0 to 2; the
  // row band's right edge (24 + 618) less 534 less 8 gives 100 for column 3.
  const int rooms[4] = {102, 102, 102, 100};
  for (int c = 0; c < 4; ++c) {
    const std::string caption = form.endorserScoreLabel[0][c]->Caption;
    // The tail is everything from the last ": ", which is the part that is never cut.
    const std::string tail = caption.substr(caption.rfind(": "));
    for (const int over : {0, 1}) {
      // The name is sized so that name plus tail fills the room exactly (over 0) or passes it by
      // one pixel (over 1).
      const std::string name = TextOfWidth(*scratch.Canvas, rooms[c] - scratch.Canvas->TextWidth(tail) + over);
      // Every candidate gets the same last name, so whichever one lands in column c carries it.
      for (int i = 0; i < game->getNumPlayers(); ++i) game->getPlayer(i)->leader->lastName = name;
      // Rebuilds the captions with the new names.
      form.refreshRows();
      const std::string shown = form.endorserScoreLabel[0][c]->Caption;
      if (over == 0)
        EXPECT_EQ(shown, name + tail) << "column " << c;
      else
        EXPECT_EQ(shown.substr(shown.size() - tail.size() - 3), ".. " + tail) << "column " << c;
    }
  }
  (void)p;
  form.Hide();
}

}  // namespace
