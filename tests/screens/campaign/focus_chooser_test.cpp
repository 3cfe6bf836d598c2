/*
 * Tests drive the focus-chooser presenter through its row, lightbulb, player and party clicks in
 * speech, ad, research and theme modes. Each click's returned message is checked, along with the
 * texts, colours and flags it leaves behind. The fixture builds the main-screen view and keeps the
 * current player, and its helpers seed a found insight or open a presenter on a given row, target
 * and mode. Insight tests also read the player's research and speech or ad boxes, because lighting
 * a bulb changes state there. The last test scripts the modal dialog, reading pixels and labels
 * before clicking OK or Cancel.
 */
#include "screens/campaign/focus_chooser.h"

#include <gtest/gtest.h>

#include "box_recorder.h"
#include "data/activities/policy_speeches_box.h"
#include "data/activities/research.h"
#include "data/ads/ad_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/world/relations.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"

namespace {

class FocusChooser : public InfoScreen {
 protected:
  // Each test calls Build before any other helper, since player stays null until it is read from
  // game->currentPlayer here.
  void Build(bool primaries) {
    view = BuildView(primaries);
    player = game->currentPlayer;
  }
  // A found insight on an issue.
  void insightOn(int slot) {
    // Zeroing beingResearched on the newest breakthrough turns the research just started into an
    // insight, so CountInsights(slot, -1) reports 1 in the tests below.
    player->research->StartResearch(slot, -1);
    player->research->breakthroughs.back()->beingResearched = 0;
  }
  // Every presenter opened this way gets the same title and final argument of 1, and it is
  // returned only after show() has filled its texts and flags.
  TFocusPresenter open(int row, int target, int mode) {
    TFocusPresenter p(game.get(), player);
    p.setup(row, target, "Title", mode, 1);
    p.show();
    return p;
  }
  std::string lastName(int i) { return game->getPlayer(i)->leader->lastName; }

  TMainScreenView view;
  TPlayer* player = nullptr;
};

// Issue 9 is given no speeches, and rows 0 to 3 are expected to stay blank and unclickable in
// speech mode.
TEST_F(FocusChooser, SpeechModeOffersOnlyIssuesWithASpeechLeft) {
  Build(false);
  player->policySpeeches->SetAvailable(9, 0);
  TFocusPresenter p = open(10, 0, fmSpeech);
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(p.rowText[row], "");
    EXPECT_FALSE(p.iconShown[row]);
    EXPECT_EQ(p.clickRow(row), "");
  }
  EXPECT_EQ(p.infoText[10], "1 speech left.");
  EXPECT_EQ(p.infoText[9], "");
  EXPECT_EQ(p.rowColour[10], game->getIssueImportanceColour(10));
  // A refused click returns its message and keeps the earlier chosenRow of 10, while an accepted
  // click on 12 moves it.
  EXPECT_EQ(p.clickRow(9), "No more speeches currently available for this issue.");
  EXPECT_EQ(p.chosenRow, 10);
  EXPECT_EQ(p.clickRow(12), "");
  EXPECT_EQ(p.chosenRow, 12);
  EXPECT_EQ(p.whatWho, game->getIssueNameOrRandom(12) + " / " + lastName(0));
}

// The order matters: a bulb clicked before its row is refused, and the row then the bulb takes the
// insight, dropping the count from 1 to 0.
TEST_F(FocusChooser, ASpeechTakesAnInsightAndMovingOffReleasesIt) {
  Build(false);
  insightOn(7);
  TFocusPresenter p = open(10, 0, fmSpeech);
  EXPECT_TRUE(p.bulbShown[7]);
  EXPECT_FALSE(p.bulbShown[8]);
  EXPECT_EQ(p.clickBulb(7), "First click on the issue name, then click on the lightbulb.");
  EXPECT_FALSE(player->policySpeeches->IsInsightInUse());
  EXPECT_EQ(p.clickRow(7), "Click on the lightbulb to use the insight for this issue.");
  EXPECT_EQ(p.clickBulb(7), "You are now using this insight for this speech.");
  EXPECT_TRUE(p.insightFlag);
  EXPECT_TRUE(p.bulbLit[7]);
  EXPECT_TRUE(player->policySpeeches->IsInsightInUse());
  EXPECT_EQ(player->research->CountInsights(7, -1), 0);
  // The bulb stays shown while the insight is in use.
  EXPECT_TRUE(p.bulbShown[7]);
  // Another row gives the insight back.
  p.clickRow(11);
  EXPECT_FALSE(p.insightFlag);
  EXPECT_FALSE(p.bulbLit[7]);
  EXPECT_FALSE(player->policySpeeches->IsInsightInUse());
  EXPECT_EQ(player->research->CountInsights(7, -1), 1);
  // And a second click on a lit bulb puts it out.
  p.clickRow(7);
  p.clickBulb(7);
  EXPECT_EQ(p.clickBulb(7), "You are now no longer using this insight for this speech.");
  EXPECT_EQ(player->research->CountInsights(7, -1), 1);
}

// In ad mode a bulb click does nothing until an ad exists, and the inner scope ends that first
// presenter before the box check.
TEST_F(FocusChooser, AnAdTakesAnInsightOnlyWhileOneIsInProduction) {
  Build(false);
  insightOn(6);
  BoxRecorder boxes;
  {
    TFocusPresenter p = open(6, 0, fmAd);
    EXPECT_TRUE(p.bulbShown[6]);
    EXPECT_FALSE(p.bulbShown[2]);
    EXPECT_EQ(p.clickBulb(6), "");
    EXPECT_EQ(player->research->CountInsights(6, -1), 1);
  }
  EXPECT_EQ(boxes.system, std::vector<std::string>{}) << "no error box without an ad in production";
  player->adBox->CreateAd(0, 0, "Spot", 1000, 3, 50, 1, 0, 1.0, 2, 1, 1, 5, true, 0, 0);
  TFocusPresenter p = open(6, 0, fmAd);
  // With ad 0 in production the bulb marks it as using the insight, and insightFlag stays false in
  // this mode.
  EXPECT_EQ(p.clickBulb(6), "You are now using this insight for this ad.");
  EXPECT_EQ(player->adBox->GetUsesInsight(0), 1);
  EXPECT_EQ(p.infoText[6], "     Using");
  EXPECT_FALSE(p.insightFlag);
  EXPECT_EQ(p.clickBulb(6), "You are now no longer using this insight for this ad.");
  EXPECT_EQ(player->adBox->GetUsesInsight(0), 0);
  EXPECT_EQ(p.infoText[6], "");
}

TEST_F(FocusChooser, ResearchNeverTargetsThePlayerHimself) {
  Build(false);
  TFocusPresenter p = open(0, player->playerIndex, fmResearch);
  EXPECT_EQ(p.chosenPlayer, 1) << "the candidate after his own";
  EXPECT_EQ(p.playerText[0], "") << "his own line is hidden";
  EXPECT_EQ(p.playerText[1], lastName(1));
  EXPECT_EQ(p.whatWho, game->getIssueNameOrRandom(0) + " / Attacking " + lastName(1));
  EXPECT_EQ(p.clickPlayer(0), "");
  EXPECT_EQ(p.chosenPlayer, 1);
  // An issue: no target, no list.
  p.clickRow(9);
  EXPECT_FALSE(p.playersShown);
  EXPECT_EQ(p.playerText[1], "");
  EXPECT_FALSE(p.upShown || p.downShown || p.partyShown);
  EXPECT_EQ(p.whatWho, game->getIssueNameOrRandom(9));
}

// A pact with player 2 blocks him as a theme target, keeping chosenPlayer at 0, but research may
// still pick him.
TEST_F(FocusChooser, PactPartnersAreResearchTargetsButNotAttackTargets) {
  Build(false);
  player->leader->relations->AddPact(game->getPlayer(2)->leader.get());
  TFocusPresenter theme = open(8, 0, fmTheme);
  EXPECT_EQ(theme.clickPlayer(2), "You are in a Non-Aggression Pact with " + lastName(2) +
                                      ". Please select a different player to attack.");
  EXPECT_EQ(theme.chosenPlayer, 0);
  EXPECT_EQ(theme.clickPlayer(3), "");
  EXPECT_EQ(theme.chosenPlayer, 3);
  TFocusPresenter research = open(1, 1, fmResearch);
  EXPECT_EQ(research.clickPlayer(2), "");
  EXPECT_EQ(research.chosenPlayer, 2);
}

// Row -1 and target -1 leave no row chosen, pick his own candidate and show "Random" in whatWho.
TEST_F(FocusChooser, NoTargetMeansTheOwnCandidateAndTheTitleStands) {
  Build(false);
  TFocusPresenter p(game.get(), player);
  p.setup(-1, -1, "Select Theme Focus", fmTheme, 1);
  p.show();
  EXPECT_EQ(p.title, "Select Theme Focus");
  EXPECT_EQ(p.chosenRow, -1);
  EXPECT_EQ(p.chosenPlayer, player->playerIndex);
  EXPECT_EQ(p.whatWho, "Random / " + lastName(0));
}

// The player's party holds only himself: research skips it both ways.
TEST_F(FocusChooser, ResearchInThePrimariesSkipsTheOwnLoneParty) {
  // In the primaries, dropping player 1's leader leaves his party with only himself; research then
  // opens on player 2's party and its arrows neither show nor move.
  Build(true);
  TParty* own = player->leader->party;
  std::erase(own->leaders, game->getPlayer(1)->leader.get());
  ASSERT_EQ(game->parties->GetCount(), 2);
  TFocusPresenter p = open(0, player->playerIndex, fmResearch);
  EXPECT_EQ(game->parties->GetParty(p.partyIndex), game->getPlayer(2)->leader->party);
  EXPECT_EQ(p.playerText[0], lastName(2));
  EXPECT_EQ(p.chosenPlayer, 2);
  EXPECT_FALSE(p.previousPartyShown);
  EXPECT_FALSE(p.nextPartyShown);
  p.nextParty();
  EXPECT_EQ(game->parties->GetParty(p.partyIndex), game->getPlayer(2)->leader->party);
  p.previousParty();
  EXPECT_EQ(game->parties->GetParty(p.partyIndex), game->getPlayer(2)->leader->party);
  // Other modes show his party.
  TFocusPresenter theme = open(8, player->playerIndex, fmTheme);
  EXPECT_EQ(theme.candidates, std::vector<TLeader*>{player->leader.get()});
  EXPECT_TRUE(theme.nextPartyShown);
  theme.nextParty();
  EXPECT_EQ(theme.playerText[1], lastName(3));
}

// Cell i is filled with RGB(0, 10*i, 200), so the icon of row 7 reads RGB(0, 70, 200).
TEST_F(FocusChooser, TheDialogPaintsAndAnswersOkAndCancel) {
  Build(false);
  insightOn(7);
  TImageList issuePictures(32, 32);
  for (int i = 0; i < 22; ++i) {
    TBitmap cell(32, 32);
    cell.Canvas->Brush->Color = RGB(0, 10 * i, 200);
    cell.Canvas->FillRect(Rect(0, 0, 32, 32));
    issuePictures.Add(&cell, nullptr);
  }
  view.issueImages = &issuePictures;
  struct Case {
    const char* name;
    bool ok;
    int result, row;
  };
  // OK returns 1 and Cancel -1; row 7 and the insight flag come back either way.
  for (const Case& c : {Case{"ok", true, 1, 7}, Case{"cancel", false, -1, 7}}) {
    SCOPED_TRACE(c.name);
    TFocusChoice choice;
    Application->ScriptModal([&](TForm& dialog) {
      auto& form = dynamic_cast<TselectFocusForm&>(dialog);
      EXPECT_LE(form.ClientHeight, 600);
      // Rows 16 pixels apart from 164; the icon of row 7 in its place.
      const TCanvas* face = form.backBuffer()->Canvas;
      // Sampled at x 48 and y kRowTop + 7*16 + 8, which is the middle of row 7's 16-pixel band.
      EXPECT_EQ(face->Pixels[48][TselectFocusForm::kRowTop + 7 * 16 + 8], RGB(0, 70, 200));
      EXPECT_EQ(form.rowLabel[12]->Caption, game->getIssueNameOrRandom(12));
      EXPECT_TRUE(form.rowLabel[1]->ShowHint) << "no attribute rows for a speech";
      Click(form, form.issueShape[7]);
      Click(form, form.insightImage[7]);
      EXPECT_TRUE(form.presenter.bulbLit[7]);
      if (c.ok) SavePicture(*form.backBuffer(), "focus_chooser.png");
      Click(form, c.ok ? form.okButton : form.cancelButton);
    });
    // Opens on row 10, target 0, in speech mode, and the scripted clicks above run once the dialog
    // is up.
    choice = runFocusChooser(nullptr, view, {"Select Activity Focus", 10, 0, fmSpeech, 1, false});
    EXPECT_EQ(choice.result, c.result);
    EXPECT_EQ(choice.row, c.row);
    EXPECT_TRUE(choice.insight);
    EXPECT_EQ(messages.back(), "You are now using this insight for this speech.");
    // The dialog leaves the insight state to its caller, whatever the result.
    player->policySpeeches->SetInsightInUse(false);
    player->research->UnmarkInsightInUse(7);
  }
}

}  // namespace
