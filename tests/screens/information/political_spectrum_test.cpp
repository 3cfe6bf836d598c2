#include "screens/information/political_spectrum.h"

#include <gtest/gtest.h>

#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "staged_scenario.h"

namespace {

class Spectrum : public InfoScreen {
 protected:
  void SetUp() override {
    InfoScreen::SetUp();
    view = BuildView();
    for (int i = 0; i < 4; ++i) leaders.push_back(game->getPlayer(i)->leader.get());
    // Three candidates share position 3 on the first issue, the fourth
    // stands at 6.
    for (int i = 0; i < 4; ++i) leaders[i]->GetIssuePosition(4)->position = i < 3 ? 3 : 6;
  }
  TColor colourOf(int player) { return game->getPlayer(player)->GetColour(); }

  TMainScreenView view;
  std::vector<TLeader*> leaders;
};

void blank(TBitmap& area) {
  area.SetSize(520, 306);
  area.Canvas->Brush->Color = clFuchsia;
  area.Canvas->FillRect(Rect(0, 0, 520, 306));
}

// The screen's graph: box 470 x 251 in 520 x 306, so left 25, top 27,
// middle m = 235 and a scale step A = 470 / 6. Pixels are read inside the
// box and beside it, away from every text.
TEST_F(Spectrum, GraphPixels) {
  TBitmap area;
  blank(area);
  drawPoliticalSpectrum(game.get(), area.Canvas, 520, 306, 470, 251, 7, leaders, 4, {"Far Left", "Far Right"}, 0xFFFF80,
                        12, 0xFF0000, 0x0000FF, 2.0, true, 5.0, clLime);
  SavePicture(area, "spectrum_graph.png");
  TCanvas* c = area.Canvas;
  EXPECT_EQ(c->Pixels[25][27], clBlack);  // frame corners
  EXPECT_EQ(c->Pixels[494][277], clBlack);
  EXPECT_EQ(c->Pixels[5][150], clFuchsia);  // outside the box nothing is drawn
  // The fill: the left colour at the left edge, the right colour two steps
  // from its edge, and the overdrawn middle column from the right half
  // (k = 233 of 235: 0xFF, 233 * 255 / 235 = 252 twice).
  EXPECT_EQ(c->Pixels[26][60], TColor(0xFF0000));
  EXPECT_EQ(c->Pixels[493][60], TColor(0x0202FF));
  EXPECT_EQ(c->Pixels[262][60], TColor(0xFCFCFF));
  // The white I-beam at 2 (x = 103): its stem, its black top edge.
  EXPECT_EQ(c->Pixels[103][200], clWhite);
  EXPECT_EQ(c->Pixels[103][25], clBlack);
  // The second marker at 5 (x = 338) in its own colour.
  EXPECT_EQ(c->Pixels[338][60], clLime);
  // Three arrows stacked at 3 (x = 181), 11 pixels apart around the middle
  // (tips at y = 157, 146, 135), first drawn lowest; the fourth alone at 6.
  EXPECT_EQ(c->Pixels[181][157 + 5], colourOf(0));
  EXPECT_EQ(c->Pixels[181][146 + 5], colourOf(1));
  EXPECT_EQ(c->Pixels[181][135 + 5], colourOf(2));
  EXPECT_EQ(c->Pixels[416][146 + 5], colourOf(3));
}

TEST_F(Spectrum, NoWhiteMarkerBelowTheScale) {
  TBitmap area;
  blank(area);
  drawPoliticalSpectrum(game.get(), area.Canvas, 520, 306, 470, 251, 7, {}, 4, {}, 0xFFFF80, 12, 0xFF0000, 0x0000FF, 0,
                        false, 0, clBlack);
  EXPECT_EQ(area.Canvas->Pixels[103][200], area.Canvas->Pixels[103][60]);
  EXPECT_NE(area.Canvas->Pixels[103][200], clWhite);
}

TEST_F(Spectrum, ScreenPagesIssuesAndTheOverallView) {
  TPolSpectrumForm form(nullptr, view);
  form.Show();
  EXPECT_EQ(form.shownCandidates(), leaders);
  EXPECT_EQ(form.candidateNameTableLabel[1]->Caption, leaders[1]->lastName);
  EXPECT_EQ(form.candidateNameTableLabel[4]->Caption, "");
  // Four players: no paging; the first issue hides the previous arrow.
  EXPECT_TRUE(form.PreviousPlayersButton->ShowHint);
  EXPECT_TRUE(form.NextPlayersButton->ShowHint);
  EXPECT_TRUE(form.PreviousIssueButton->ShowHint);
  EXPECT_FALSE(form.NextIssueButton->ShowHint);
  const TIssue* first = game->getRegion(game->getNumRegions())->issues->GetIssue(4);
  EXPECT_DOUBLE_EQ(form.whiteMarkerPosition(), first->centre);
  SavePicture(*form.backBuffer(), "political_spectrum.png");

  Click(form, form.NextIssueButton);
  EXPECT_EQ(form.issueRow, 1);
  EXPECT_FALSE(form.PreviousIssueButton->ShowHint);
  for (int i = 0; i < 20; ++i)
    if (!form.NextIssueButton->ShowHint) Click(form, form.NextIssueButton);
  EXPECT_EQ(form.issueRow, 17);  // the eighteenth issue hides the next arrow

  // The overall view hides both issue arrows; "%" returns to the issue.
  Click(form, form.OverallPlankPositionsButton);
  EXPECT_EQ(form.issueRow, -1);
  EXPECT_TRUE(form.PreviousIssueButton->ShowHint);
  EXPECT_TRUE(form.NextIssueButton->ShowHint);
  // Its white marker: the issue centres weighted by importance, inside the scale.
  double sum = 0, weights = 0;
  for (int slot = 4; slot < 22; ++slot) {
    const TIssue* issue = game->getRegion(game->getNumRegions())->issues->GetIssue(slot);
    sum += issue->centre * issue->importance;
    weights += issue->importance;
  }
  EXPECT_NEAR(form.whiteMarkerPosition(), sum / weights, 1e-9);
  EXPECT_GE(form.whiteMarkerPosition(), 1);
  SavePicture(*form.backBuffer(), "political_spectrum_overall.png");
  Click(form, form.OverallPlankPositionsButton);
  EXPECT_EQ(form.issueRow, 17);

  // A hidden arrow takes no click.
  Click(form, form.NextIssueButton);
  EXPECT_EQ(form.issueRow, 17);
  form.Hide();
}

TEST_F(Spectrum, TheDonePictureClosesWithOne) {
  TPolSpectrumForm form(nullptr, view);
  Application->ScriptModal([&](TForm&) { Click(form, form.doneImage); });
  EXPECT_EQ(form.ShowModal(), 1);
}

// Eighteen candidates: two pages, the second with two names.
TEST(SpectrumPaging, SixteenAPage) {
  TStagedScenario staged(BundledScenario("ostria"));
  auto data = staged.Load();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
  TGameXml game(data.get(), false);
  ASSERT_EQ(game.getNumPlayers(), 18);
  game.currentPlayer = game.getPlayer(0);
  formKit.programFolder = KZT_GAME_DIR;
  formKit.soundOn = false;
  TMainScreenView view;
  view.game = &game;
  view.selectedRegion = game.getNumRegions();
  {
    TPolSpectrumForm form(nullptr, view);
    form.Show();
    EXPECT_EQ(form.shownCandidates().size(), 16u);
    EXPECT_FALSE(form.NextPlayersButton->ShowHint);
    Click(form, form.NextPlayersButton);
    EXPECT_EQ(form.candidateOffset, 16);
    ASSERT_EQ(form.shownCandidates().size(), 2u);
    EXPECT_EQ(form.shownCandidates()[1], game.getPlayer(17)->leader.get());
    EXPECT_EQ(form.candidateNameTableLabel[1]->Caption, game.getPlayer(17)->leader->lastName);
    EXPECT_EQ(form.candidateNameTableLabel[2]->Caption, "");
    EXPECT_TRUE(form.NextPlayersButton->ShowHint);
    EXPECT_FALSE(form.PreviousPlayersButton->ShowHint);
    Click(form, form.PreviousPlayersButton);
    EXPECT_EQ(form.candidateOffset, 0);
    form.Hide();
  }
  formKit.programFolder.clear();
  kzt_test::TakeReports();
}

}  // namespace
