/*
 * Tests the regional momentum screen. momentumCellText formats one issue cell.
 * TRegionalIssuesPresenter picks the title, the page of players or party candidates and the cell
 * texts. TregionalIssuesForm lays these out with issue profile bars, and an opener starts it from
 * the main screen. The fixture's Open builds a view for general or primary elections and selects a
 * region, where an index equal to getNumRegions stands for the whole nation.
 */
#include "screens/information/regional_issues_form.h"

#include <gtest/gtest.h>

#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "fake_main_screen.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "shared/chance.h"

namespace {

TEST(MomentumCell, WeightedValueWithMomentumTimesImportanceAndMax) {
  struct Case {
    double w, m, importance;
    bool inRegion;
    const char* text;
  };
  // Above importance 1 with nonzero momentum, the cell adds momentum times importance in brackets.
  // Momentum of exactly 2.0 adds "max", but only inside a region. 1.9 is below that, so it gets no
  // mark.
  const Case cases[] = {
      {1.5, 0.5, 3, true, "+1.5  (+0.5 x 3)"},
      {-1.5, -0.5, 2.5, true, "-1.5  (-0.5 x 2.5)"},
      // Importance 1: the weighted value alone.
      {0.4, 0.4, 1, true, "+0.4"},
      // Momentum 0 with importance above 1: "+-" and nothing else.
      {0, 0, 3, true, "+-"},
      {0.2, 0, 3, true, "+0.2"},
      // Exactly 2.0 in a region is the most there is.
      {4, 2.0, 2, true, "+4  (+2 x 2) max"},
      {2, 2.0, 1, true, "+2 max"},
      {4, 2.0, 2, false, "+4  (+2 x 2)"},
      {3.9, 1.9, 2, true, "+3.9  (+1.9 x 2)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(momentumCellText(c.w, c.m, c.importance, c.inRegion), c.text) << c.text;
}

class RegionalIssues : public InfoScreen {
 protected:
  void Open(bool primaries, int region) {
    view = BuildView(primaries);
    view.selectedRegion = region;
  }
  TMainScreenView view;
};

TEST_F(RegionalIssues, CellsTotalsAndProfileBarsOfTheRegion) {
  Open(false, 0);
  TPoliticalUnit* region = game->getRegion(0);
  TLeader* first = game->getPlayer(0)->leader.get();
  TIssue* slot5 = region->issues->GetIssue(5);
  slot5->importance = 2;
  // Region 0's issue 5 gets momentum 2.0 and weighted momentum 4.04 for the first player. The cell
  // shows this as "+4  (+2 x 2) max".
  slot5->UpdateMomentumByLeader(first, 2.0);
  slot5->UpdateWeightedMomentumByLeader(first, 4.04);
  TIssue* nation6 = game->nation->issues->GetIssue(6);
  // Decay delays 9.7, 10, 0 and 100 on the nation's issues 0, 1, 2 and 6 are the four bar cases
  // checked below.
  game->nation->issues->GetIssue(0)->decayDelay = 9.7;
  game->nation->issues->GetIssue(1)->decayDelay = 10;
  game->nation->issues->GetIssue(2)->decayDelay = 0;
  nation6->decayDelay = 100;

  TregionalIssuesForm form(nullptr, view);
  form.Show();
  EXPECT_EQ(form.playerLabel[0][5]->Caption, "+4  (+2 x 2) max");
  EXPECT_EQ(form.playerLabel[0][5]->Font->Color, game->getIssueImportanceColour(5));
  // The total under each player is the region's weighted momentum rounded to one decimal place and
  // signed.
  EXPECT_EQ(form.playerAPLabel[0]->Caption,
            signedRealText(roundTo(region->issues->GetWeightedMomentumByLeader(first), 1), false));
  EXPECT_EQ(form.playerNameLabel[0]->Caption, first->lastName);
  EXPECT_EQ(form.playerNameLabel[0]->Font->Color, game->getPlayer(0)->GetColour());
  EXPECT_EQ(form.issueAttribNameLabel[5]->Caption, game->getIssueNameOrRandom(5));
  // 9 is red, 10 navy, 0 two pixels wide; 100 the whole back bar less one.
  EXPECT_EQ(form.ProfileProgressLabel[0]->Caption, "9/100");
  EXPECT_EQ(form.ProfileProgressFrontShape[0]->Brush->Color, clRed);
  EXPECT_EQ(form.ProfileProgressFrontShape[1]->Brush->Color, clNavy);
  EXPECT_EQ(form.ProfileProgressFrontShape[2]->Width, 2);
  EXPECT_EQ(form.ProfileProgressFrontShape[6]->Width, 44);
  EXPECT_EQ(form.ProfileProgressBackShape[6]->Pen->Color, game->getIssueImportanceColour(6));
  // The red bar is painted.
  const TShape* red = form.ProfileProgressFrontShape[0];
  // A pixel just inside the bar's left edge, 4 below its top, has the bar's colour.
  EXPECT_EQ(form.backBuffer()->Canvas->GetPixel(red->Left + 1, red->Top + 4), clRed);
  SavePicture(*form.backBuffer(), "regional_issues_form.png");
  form.Hide();
}

TEST_F(RegionalIssues, TheWholeCountryNeverShowsMax) {
  Open(false, 0);
  TLeader* first = game->getPlayer(0)->leader.get();
  // Choosing the nation index gives the same 2.0 momentum a cell without "max".
  view.selectedRegion = game->getNumRegions();
  TIssue* slot5 = game->nation->issues->GetIssue(5);
  slot5->importance = 2;
  slot5->UpdateMomentumByLeader(first, 2.0);
  slot5->UpdateWeightedMomentumByLeader(first, 4);
  TregionalIssuesForm form(nullptr, view);
  form.Show();
  EXPECT_EQ(form.playerLabel[0][5]->Caption, "+4  (+2 x 2)");
  form.Hide();
}

TEST_F(RegionalIssues, TitleNamesTheRegionOrTheCountry) {
  Open(false, 0);
  struct Case {
    int region;
    std::string title;
  };
  // A region title starts "Regional Momentum - "; the nation's starts "Momentum - " and uses the
  // nation's name.
  const Case cases[] = {{0, "Regional Momentum - " + game->getRegion(0)->description->name},
                        {game->getNumRegions(), "Momentum - " + game->nation->description->name}};
  for (const Case& c : cases) {
    TRegionalIssuesPresenter p(game.get(), c.region);
    EXPECT_EQ(p.title(), c.title);
  }
}

TEST_F(RegionalIssues, WithoutPrimariesPagesOfFourPlayers) {
  Open(false, 0);
  const int players = game->getNumPlayers();
  TregionalIssuesForm form(nullptr, view);
  form.Show();
  EXPECT_TRUE(form.partyImage->ShowHint);
  EXPECT_TRUE(form.prevPartyImage->ShowHint);
  EXPECT_TRUE(form.nextPartyImage->ShowHint);
  EXPECT_TRUE(form.previousImage->ShowHint);
  // The next-page arrow is hidden when four players or fewer fit one page.
  EXPECT_EQ(form.nextImage->ShowHint, players <= 4);
  for (int c = 0; c < 4; ++c) {
    const TPlayer* p = game->getPlayer(c);
    // A column with no player has an empty name and an empty total.
    EXPECT_EQ(form.playerNameLabel[c]->Caption, p ? p->leader->lastName : "") << c;
    EXPECT_EQ(form.playerAPLabel[c]->Caption.empty(), p == nullptr) << c;
  }
  // Past the end of the list the columns stay empty.
  TRegionalIssuesPresenter presenter(game.get(), 0);
  // After start, asking for the column one past the last player gives no column and an empty cell.
  presenter.start();
  EXPECT_EQ(presenter.column(players), nullptr);
  EXPECT_EQ(presenter.cellText(5, players), "");
  form.Hide();
}

TEST_F(RegionalIssues, WithPrimariesOneParty) {
  Open(true, 0);
  TParty* own = game->currentPlayer->leader->party;
  TregionalIssuesForm form(nullptr, view);
  form.Show();
  // With primaries the party logo shows, and the columns hold the candidates of the current
  // player's party.
  EXPECT_FALSE(form.partyImage->ShowHint);
  EXPECT_EQ(form.presenter.party(), own);
  for (TLeader* l : form.presenter.candidates()) EXPECT_EQ(l->party, own);
  ASSERT_FALSE(form.presenter.candidates().empty());
  EXPECT_EQ(form.playerNameLabel[0]->Caption, form.presenter.candidates()[0]->lastName);
  const bool next = !form.nextPartyImage->ShowHint;
  // With two parties exactly one arrow is shown; the shown one is clicked.
  ASSERT_NE(next, !form.prevPartyImage->ShowHint);  // two parties: one way to go
  Click(form, next ? form.nextPartyImage : form.prevPartyImage);
  TParty* other = form.presenter.party();
  EXPECT_NE(other, own);
  // Changing party goes back to the first page.
  EXPECT_EQ(form.presenter.pageStart(), 0);
  ASSERT_FALSE(form.presenter.candidates().empty());
  EXPECT_EQ(form.presenter.candidates()[0]->party, other);
  EXPECT_EQ(form.playerNameLabel[0]->Caption, form.presenter.candidates()[0]->lastName);
  // The party's logo is drawn into its place.
  const TImage* logo = form.partyImage;
  // The centre of the logo differs from the background just right of it.
  EXPECT_NE(form.backBuffer()->Canvas->GetPixel(logo->Left + logo->Width / 2, logo->Top + logo->Height / 2),
            form.backBuffer()->Canvas->GetPixel(logo->Left + logo->Width + 2, logo->Top + logo->Height / 2));
  form.Hide();
}

TEST_F(RegionalIssues, OpenerShowsTheSelectedRegionAndChangesNothing) {
  TGameXml& g = Build(false);
  g.currentPlayer = g.getPlayer(0);
  FakeMainScreen host;
  host.running = &g;
  // The region comes from the host's state, since the view passed below is default-built.
  host.state.selectedRegion = 2;
  std::string title;
  Application->ScriptModal([&](TForm& shown) {
    auto& form = dynamic_cast<TregionalIssuesForm&>(shown);
    title = form.presenter.title();
    Click(form, form.doneImage);
  });
  regionalMomentumButtonClick(host, TMainScreenView{});
  EXPECT_EQ(title, "Regional Momentum - " + g.getRegion(2)->description->name);
  // An empty log shows the opener asks nothing of the host, not even a refresh.
  EXPECT_TRUE(host.takeLog().empty());
}

}  // namespace
