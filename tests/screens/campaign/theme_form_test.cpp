/*
 * Checks the theme screen on the mini game through the real form. The fixture gives player 0 a
 * fresh Theme with issue 5 in slot 0, issue 7 aimed at player 2 in slot 1, and slot 2 empty. Each
 * test builds a TthemeForm over the shared view, shows it and reads its labels, bar widths,
 * back-buffer pixels and help text. The issue chooser is replaced through the form's chooseFocus
 * callback. Dialogs are answered by a script given to Application->ScriptModal before the click or
 * ShowModal that opens them.
 */
#include "screens/campaign/theme_form.h"

#include <gtest/gtest.h>

#include "data/activities/theme.h"
#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/sysutils.h"
#include "screens/kit/load_form.h"

namespace {

class ThemeForm : public InfoScreen {
 protected:
  void SetUp() override {
    // The base SetUp runs first, so the game folder, the sound setting and the recording message
    // box are in place before BuildView builds the game.
    InfoScreen::SetUp();
    view = BuildView();
    game->currentPlayer = game->getPlayer(0);
    game->currentPlayer->theme = std::make_unique<Theme>();
    // A borrowed pointer: the current player's unique_ptr owns the theme for the whole test.
    theme = game->currentPlayer->theme.get();
    // Slot 0 on issue 5 for himself with one point into the level, slot 1
    // on issue 7 against player 2, slot 2 empty.
    theme->SetSlotIssue(5, 0);
    theme->SetSlotWho(0, 0);
    theme->SetSlotIssue(7, 1);
    theme->SetSlotWho(2, 1);
    theme->issuePoints.setValue(5, 5);
    // Recomputes the levels from the points just set, so the progress bars below start from them.
    theme->UpdateLevels();
  }
  // Expected captions are built from the game's own names, so the checks follow whatever the
  // staged scenario calls its candidates and issues.
  std::string lastName(int player) { return game->getPlayer(player)->leader->lastName; }
  std::string issue(int slot) { return game->getIssueNameOrRandom(slot); }

  TMainScreenView view;
  Theme* theme = nullptr;
};

TEST_F(ThemeForm, RowsShowIssueTargetBonusAndProgress) {
  // Issue picture i is a plain square of colour RGB(0, 10 i, 200).
  TImageList issuePictures(32, 32);
  // One picture for each index from 0 to 21, each with its own green level, so a sampled pixel
  // tells which issue's picture was drawn.
  for (int i = 0; i < 22; ++i) {
    TBitmap cell(32, 32);
    cell.Canvas->Brush->Color = RGB(0, 10 * i, 200);
    cell.Canvas->FillRect(Rect(0, 0, 32, 32));
    issuePictures.Add(&cell, nullptr);
  }
  view.issueImages = &issuePictures;
  TthemeForm form(nullptr, view);
  form.Show();
  // Each used slot shows its issue's picture at the start of its row.
  TCanvas* face = form.backBuffer()->Canvas;
  // Slot 0 holds issue 5, so its picture has 10 × 5 = 50 green; slot 1's issue 7 gives 70. The
  // three rows are sampled 40 pixels apart at x = 40.
  EXPECT_EQ(face->Pixels[40][70], RGB(0, 50, 200));
  EXPECT_EQ(face->Pixels[40][110], RGB(0, 70, 200));
  // Every picture has blue 200, which RGB puts in the third byte (0xC8 << 16); a different byte
  // there shows the empty third row drew no issue picture.
  EXPECT_NE(face->Pixels[40][150] & 0xFF0000, 0xC80000u);
  EXPECT_EQ(form.issueLabel[0]->Caption, issue(5) + " / " + lastName(0));
  // A target other than the player himself puts "Attacking " before the target's name.
  EXPECT_EQ(form.issueLabel[1]->Caption, issue(7) + " / Attacking " + lastName(2));
  EXPECT_EQ(form.issueLabel[2]->Caption, "< Select an issue. >");
  EXPECT_EQ(form.bonusLabel[0]->Caption, "+" + std::to_string(theme->GetIssuePower(0, true)));
  EXPECT_EQ(form.bonusLabel[2]->Caption, "");
  EXPECT_EQ(form.issueLabel[1]->Font->Color, game->getIssueImportanceColour(7));
  // Progress 1 of 3 on a 100-pixel bar: 100 / 3 * 1 - 1, truncated; none is 2 pixels.
  EXPECT_EQ(form.frontBar[0]->Width, 32);
  EXPECT_EQ(form.frontBar[1]->Width, 2);
  EXPECT_EQ(form.frontBar[2]->Width, 2);
  EXPECT_EQ(form.helpLabel->Caption, TthemeForm::kStandingHelp);
  // Saves the painted screen as a picture file for inspection.
  SavePicture(*form.backBuffer(), "theme_form.png");
  form.Hide();
}

TEST_F(ThemeForm, ChangingASlotThroughTheChooser) {
  struct Case {
    const char* name;
    TFocusChoice choice;
    int issue0, who0;
  };
  // A negative first field (-1 or -2) leaves slot 0 as it was. With 1, the second field is the
  // issue (-1 for none) and the third is the target.
  const Case cases[] = {
      {"cancelled", {-1, 9, 3}, 5, 0},
      {"cancelled too", {-2, 9, 3}, 5, 0},
      {"new issue and target", {1, 9, 3}, 9, 3},
      {"same issue, new target", {1, 5, 3}, 5, 3},
      {"no row keeps the issue", {1, -1, 3}, 5, 3},
      // Issue 7 is slot 1's: slot 0 keeps its issue, takes the new target,
      // and nothing is said.
      {"duplicate", {1, 7, 3}, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 0 is reset and the messages are cleared for each case, since the previous case may have
    // changed both.
    theme->SetSlotIssue(5, 0);
    theme->SetSlotWho(0, 0);
    messages.clear();
    TthemeForm form(nullptr, view);
    std::string asked;
    form.chooseFocus = [&](const std::string& title, int focus, int target, int mode, int flag) {
      asked = title + " " + std::to_string(focus) + " " + std::to_string(target) + " " + std::to_string(mode) + " " +
              std::to_string(flag);
      return c.choice;
    };
    form.Show();
    Click(form, form.changeIssueImage0);
    // The chooser is opened with slot 0's current issue 5 and target 0.
    EXPECT_EQ(asked, "Select Theme Focus 5 0 0 1");
    EXPECT_EQ(theme->GetSlotIssue(0), c.issue0);
    EXPECT_EQ(theme->GetSlotWho(0), c.who0);
    EXPECT_EQ(theme->GetSlotIssue(1), 7);
    EXPECT_EQ(messages, std::vector<std::string>{});
    const bool attacking = c.who0 != 0;
    EXPECT_EQ(form.issueLabel[0]->Caption,
              issue(c.issue0) + " / " + (attacking ? "Attacking " : "") + lastName(c.who0));
    form.Hide();
  }
}

TEST_F(ThemeForm, HoverHelpAndTheLitButton) {
  TthemeForm form(nullptr, view);
  form.Show();
  const TControl* b = form.changeIssueImage1;
  const int x = b->Left + b->Width / 2, y = b->Top + 3;
  // The unlit pixel, 3 pixels below the button's top at its middle, is kept to compare before and
  // after the hover.
  const TColor off = form.backBuffer()->Canvas->Pixels[x][y];
  form.MouseMove(0, x, y);
  EXPECT_EQ(form.helpLabel->Caption, TthemeForm::kChangeHint);
  EXPECT_EQ(form.hoverStates().getValue(1), 1);
  EXPECT_NE(form.backBuffer()->Canvas->Pixels[x][y], off);
  form.MouseMove(0, 300, 120);
  EXPECT_EQ(form.helpLabel->Caption, TthemeForm::kStandingHelp);
  EXPECT_EQ(form.backBuffer()->Canvas->Pixels[x][y], off);
  form.Hide();
}

TEST_F(ThemeForm, AllThemesListNamesTheCurrentPlayerInCapitals) {
  // Player 1 aims at the current player, himself and player 3.
  game->getPlayer(1)->theme = std::make_unique<Theme>();
  Theme* other = game->getPlayer(1)->theme.get();
  for (int slot = 0; slot < 3; ++slot) other->SetSlotIssue(10 + slot, slot);
  other->SetSlotWho(0, 0);
  other->SetSlotWho(1, 1);
  other->SetSlotWho(3, 2);
  TthemeForm form(nullptr, view);
  form.Show();
  int width = 0;
  // Both start at values the dialog script must overwrite, so the checks fail if the dialog never
  // opened.
  bool cancelShown = true;
  Application->ScriptModal([&](TForm& dialog) {
    auto& pick = dynamic_cast<TloadForm&>(dialog);
    width = pick.ClientWidth;
    cancelShown = pick.cancelOnImage->Visible;
    EXPECT_EQ(pick.title(), "Players' Themes");
    EXPECT_EQ(pick.listBox->Items->Count(), game->getNumPlayers());
    dialog.ModalResult = 1;
  });
  Click(form, form.AllImage);
  EXPECT_EQ(width, 412 + 200);
  EXPECT_FALSE(cancelShown);
  // Asserted first because Strings(1) below reads through this pointer.
  ASSERT_NE(form.allThemesLines(), nullptr);
  // Player 1's line: slot targets 0, 1 and 3 give the current player's name in capitals, then his
  // own name, then player 3's.
  EXPECT_EQ(form.allThemesLines()->Strings(1), lastName(1) + " (" + issue(10) + " / " + UpperCase(lastName(0)) + ", " +
                                                   issue(11) + " / " + lastName(1) + ", " + issue(12) + " / " +
                                                   lastName(3) + ")");
  form.Hide();
}

TEST_F(ThemeForm, TheClosePictureAnswersOk) {
  TthemeForm form(nullptr, view);
  Application->ScriptModal([&](TForm&) { Click(form, form.doneImage); });
  EXPECT_EQ(form.ShowModal(), 1);
}

}  // namespace
