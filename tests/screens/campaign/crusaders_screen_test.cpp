/*
 * Tests the crusader hiring presenter and its form on a game that the campaign screen fixture
 * starts. A hire goes through hireClick with a scripted picker. It charges the candidate's PIPs
 * and the turn's command points and takes the name out of the game's pool. A second click cancels
 * the hire and gives all three back, and a refused click must leave all three as they were.
 * texts() and the form's labels turn the running hire and the hired crusaders into text. The form
 * tests compare painted pixels, using Changed(), to find where text and pictures land.
 */
#include "screens/campaign/crusaders_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "box_recorder.h"
#include "campaign_screen_fixture.h"
#include "data/activities/theme.h"
#include "data/campaign/crusader.h"
#include "data/campaign/crusaders_box.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "fake_main_screen.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/strings.h"
#include "screens/campaign/hq_form.h"

namespace {

class Crusaders : public CampaignScreen {
 protected:
  // A picker that takes the line and records what it offered.
  TCrusadersPresenter::TPicker Pick(int line) {
    // The picker returns the line index it was built with, and a test uses -1 to act as a
    // cancelled pick. It records the title, caption and lines it was offered, so a test can check
    // that the picker was shown and with what text, or that it was never called.
    return [this, line](const std::string& title, const std::string& caption, const std::vector<std::string>& lines) {
      offered = title + " / " + caption;
      offeredLines = lines;
      return line;
    };
  }
  // Puts a crusader straight into the box's list without going through a hire. No PIPs or command
  // points are charged, and the game's name pool is not touched. The new crusader has base power 3
  // and the given days left.
  static void AddCrusader(CrusadersBox& box, const std::string& name, int days) {
    auto c = std::make_unique<Crusader>(box.regionCount);
    c->SetName(name);
    c->SetBasePower(3);
    c->SetDaysLeft(days);
    box.crusaderList.push_back(std::move(c));
  }
  // Checks whether the game still offers the name when asked for the available crusaders with 0,
  // which is how a test sees a name taken by a hire or given back by a cancel.
  bool NameInPool(const std::string& name) {
    TStringList names;
    game->getAvailableCrusaders(0, names);
    return names.IndexOf(name) >= 0;
  }

  std::string offered;
  std::vector<std::string> offeredLines;
};

TEST_F(Crusaders, HireAndCancelGiveBackEveryPointAndTheName) {
  TPlayer& p = Start();
  TCrusadersPresenter presenter(*game, p);
  const int pips = OwnPips();
  ASSERT_EQ(game->daysPerTurn, 7);

  const auto hired = presenter.hireClick(Pick(0));
  EXPECT_TRUE(hired.hired);
  EXPECT_EQ(hired.message, "");
  EXPECT_EQ(offered, "Available Crusaders / Select Crusader To Create");
  ASSERT_EQ(offeredLines.size(), 2u);
  EXPECT_EQ(offeredLines[0], "Edda Elmstead   PIPs : 2   Base Power : 3");
  EXPECT_TRUE(p.hq->crusaders->IsHiring());
  EXPECT_EQ(OwnPips(), pips - 2);
  EXPECT_EQ(p.hq->cpSpent, 7);  // seven days of the ten, one point a day
  EXPECT_FALSE(NameInPool("Edda Elmstead"));
  ExpectLedgerHolds();

  const TCrusaderTexts t = presenter.texts();
  EXPECT_EQ(t.headline, "Creating Crusader ...");
  EXPECT_EQ(t.cpPerDay, "(1 CP/Day)");
  // The hire takes ten days and none of them has run yet, so the progress reads 0/10.
  EXPECT_EQ(t.progressText, "0/10");
  EXPECT_EQ(t.pipCost, "2 PIPs");
  EXPECT_EQ(t.lastsFor, "Lasts For: 14 Days");

  // The same button cancels: points, PIPs and name come back.
  EXPECT_FALSE(presenter.hireClick(Pick(0)).hired);
  EXPECT_FALSE(p.hq->crusaders->IsHiring());
  EXPECT_EQ(OwnPips(), pips);
  EXPECT_EQ(p.hq->cpSpent, 0);
  EXPECT_TRUE(NameInPool("Edda Elmstead"));
  ExpectLedgerHolds();
}

TEST_F(Crusaders, ACancelInALaterTurnGivesBackWhatThatTurnCharged) {
  TPlayer& p = Start();
  TCrusadersPresenter presenter(*game, p);
  ASSERT_TRUE(presenter.hireClick(Pick(1)).hired);
  // The turn runs: seven days of the hire are done and the new turn's count
  // charges the three days left.
  game->processTurn();
  game->currentPlayer = &p;
  ASSERT_TRUE(p.hq->crusaders->IsHiring());
  ASSERT_EQ(p.hq->crusaders->GetHiringProgress(), 7);
  const int charged = p.hq->cpSpent;
  const int pips = OwnPips();
  // Seven of the ten days ran last turn, so this turn commits only the remaining 10 - 7 = 3 days
  // at one point a day.
  EXPECT_EQ(presenter.commitment(), 3);
  presenter.hireClick(Pick(0));
  // The cancel gives back only the 3 points charged this turn; the points of the days already run
  // stay spent.
  EXPECT_EQ(p.hq->cpSpent, charged - 3);
  EXPECT_EQ(OwnPips(), pips + 3);
  ExpectLedgerHolds();
}

TEST_F(Crusaders, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    int cp;
    int pips;
    int pick;
    const char* message;
  };
  // "no points free" gives the player 6 command points, one below the 7 that Edda's first turn
  // would charge at one point a day.
  for (const Case& c : {Case{"picker cancelled", 20, 10, -1, ""},
                        Case{"PIPs short", 20, 2, 1, "Insufficient Political Influence Points to create Jory Jessop"},
                        Case{"no points free", 6, 10, 0, "Not enough CPs!"}}) {
    TPlayer& p = Start(true, c.cp);
    TLeader& me = *p.leader;
    // Adds the difference from the current PIPs, so the candidate holds exactly c.pips before the
    // click.
    me.relations->AddPIPs(&me, c.pips - OwnPips());
    TCrusadersPresenter presenter(*game, p);
    const auto out = presenter.hireClick(Pick(c.pick));
    EXPECT_EQ(out.message, c.message) << c.what;
    EXPECT_FALSE(out.hired) << c.what;
    EXPECT_FALSE(p.hq->crusaders->IsHiring()) << c.what;
    EXPECT_EQ(OwnPips(), c.pips) << c.what;
    EXPECT_EQ(p.hq->cpSpent, 0) << c.what;
    EXPECT_TRUE(NameInPool("Edda Elmstead") && NameInPool("Jory Jessop")) << c.what;
  }
  // Nobody left to hire: the message, and no pick list.
  TPlayer& p = Start();
  // With no templates left there is nobody to hire, so the presenter must refuse before it ever
  // calls the picker. An empty offered string proves the picker was not called.
  p.leader->crusaderTemplates.clear();
  TCrusadersPresenter presenter(*game, p);
  offered.clear();
  EXPECT_EQ(presenter.hireClick(Pick(0)).message, "There are no available Crusaders.");
  EXPECT_EQ(offered, "");
}

TEST_F(Crusaders, CostAndLengthTexts) {
  struct Case {
    int cost;
    int days;
    const char* pips;
    const char* lasts;
  };
  // The cases cover zero, one and several. A cost of 0 or 1 reads "PIP" and 3 reads "PIPs", and
  // zero days gives an empty length line.
  for (const Case& c : {Case{0, 0, "0 PIP", ""}, Case{1, 1, "1 PIP", "Lasts For: 1 Days"},
                        Case{3, 21, "3 PIPs", "Lasts For: 21 Days"}}) {
    TPlayer& p = Start();
    p.leader->crusaderTemplates = {{"Ada Test", c.cost, 2, c.days}};
    // Puts the name into the game's pool so that the hire below can pick it.
    game->returnCrusaderName("Ada Test");
    TCrusadersPresenter presenter(*game, p);
    ASSERT_TRUE(presenter.hireClick(Pick(0)).hired) << c.cost;
    EXPECT_EQ(presenter.texts().pipCost, c.pips);
    EXPECT_EQ(presenter.texts().lastsFor, c.lasts);
  }
}

TEST_F(Crusaders, RowsOfHiredCrusaders) {
  TPlayer& p = Start();
  CrusadersBox& box = *p.hq->crusaders;
  AddCrusader(box, "Ann Rest", 0);
  AddCrusader(box, "Bo Work", 0);
  // Region 1 is the one whose name appears as South in row 0's activity text.
  box.SetRegion(0, 1);
  box.SetRegion(1, 2);
  box.SetDaysLeft(1, 4);
  box.ToggleStatus(0);  // resting
  ASSERT_TRUE(box.IsResting(0));
  p.primaryStrategyKind = 1;
  TCrusadersPresenter presenter(*game, p);
  const TCrusaderTexts t = presenter.texts();
  EXPECT_TRUE(t.rows[0].filled && t.rows[1].filled && !t.rows[2].filled);
  EXPECT_EQ(t.rows[0].name, "Ann Rest");  // no days left: the bare name
  EXPECT_EQ(t.rows[0].power, "");        // resting
  EXPECT_EQ(t.rows[0].activity, box.GetStatusText(0) + " in South (Using Primaries " + box.GetModeText(0) + ")");
  EXPECT_EQ(t.rows[1].name, "Bo Work - 4 days left");
  std::string powers;
  // Row 1 is expected to show one barnstorm power per theme slot, joined with "/", then its daily
  // cost of 50 times the money coefficient.
  for (int slot = 0; slot < 3; ++slot)
    powers += (slot ? "/" : "") + std::to_string(game->getBarnstormPower(0, p.theme->GetSlotIssue(slot),
                                                                         p.theme->GetSlotWho(slot), 2, 2, 1));
  EXPECT_EQ(t.rows[1].power, powers + " Power (Using Theme) (" + game->currency_symbol + " " +
                                 std::to_string(50 * game->money_coefficient) + "/day)");
  EXPECT_EQ(t.rows[2].name, "");
}

TEST_F(Crusaders, ScreenHiresThroughItsButtonAndPaints) {
  TPlayer& p = Start();
  TcrusaderForm form(nullptr, view);
  form.pick = Pick(0);
  form.Show();
  Click(form, form.createCrusaderImage);
  EXPECT_TRUE(p.hq->crusaders->IsHiring());
  EXPECT_EQ(form.createCrusaderLabel->Caption, "Creating Crusader ...");
  EXPECT_EQ(form.crusadersCPLeftLabel->Caption, "0/10");
  // Checks the width of the form's back shape while the hire runs.
  EXPECT_EQ(form.backShape0->Width, 65);
  // The hire icon is drawn in its place while the hire runs.
  EXPECT_NE(form.backBuffer()->Canvas->Pixels[64][68], form.backBuffer()->Canvas->Pixels[64][30]);
  SavePicture(*form.backBuffer(), "crusaders_form.png");
  // A long activity line is cut to the frame with "..".
  CrusadersBox& box = *p.hq->crusaders;
  AddCrusader(box, "Zed", 5);
  // An 80-character region name makes the activity line too long for its frame.
  game->getRegion(box.GetRegion(0))->description->name = std::string(80, 'W');
  form.updateTexts();
  const std::string line = form.crusaderActivityLabel[0]->Caption;
  ASSERT_GE(line.size(), 2u);
  EXPECT_EQ(line.substr(line.size() - 2), "..");
  form.Hide();
}

TEST_F(Crusaders, FiveCrusadersHideTheButtonForTheVisit) {
  TPlayer& p = Start();
  CrusadersBox& box = *p.hq->crusaders;
  for (int i = 0; i < 5; ++i) AddCrusader(box, "C" + std::to_string(i), 9);
  TcrusaderForm form(nullptr, view);
  bool picked = false;
  form.pick = [&](const std::string&, const std::string&, const std::vector<std::string>&) { return picked = true, 0; };
  form.Show();
  // With five crusaders hired, the create image shows its hint and a click neither opens the
  // picker nor charges points.
  EXPECT_TRUE(form.createCrusaderImage->ShowHint);
  Click(form, form.createCrusaderImage);
  EXPECT_FALSE(picked);
  EXPECT_EQ(p.hq->cpSpent, 0);
  for (int row = 0; row < 5; ++row) EXPECT_NE(form.crusaderNameLabel[row]->Caption, "");
  form.Hide();
}

TEST_F(Crusaders, OpenerShowsTheScreenThenRefreshesThePanels) {
  Start();
  FakeMainScreen host;
  host.running = game.get();
  bool shown = false;
  // Answers the modal form by script: it notes whether the form shown is the crusader form and
  // closes it with result 1.
  Application->ScriptModal([&](TForm& form) {
    shown = dynamic_cast<TcrusaderForm*>(&form) != nullptr;
    form.ModalResult = 1;
  });
  crusadersButtonClick(host);
  EXPECT_TRUE(shown);
  // After the screen closes, the host is asked only to refresh the HUD.
  EXPECT_EQ(host.takeLog(), (std::vector<std::string>{"refreshHud"}));
}

// The box around the pixels that differ between two pictures; empty
// when none do.
TRect Changed(TBitmap& a, TBitmap& b) {
  // The box starts inverted, so Right stays below Left when no pixel differs. A single differing
  // pixel at (5, 7) gives {5, 7, 6, 8}, with Right and Bottom exclusive.
  TRect box{10000, 10000, -1, -1};
  for (int y = 0; y < a.getHeight(); ++y)
    for (int x = 0; x < a.getWidth(); ++x)
      if (a.Canvas->Pixels[x][y] != b.Canvas->Pixels[x][y]) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

TEST_F(Crusaders, CostAndLengthAreDrawnAtTheirPlacesAndTheCloseImageStandsAt398) {
  Start();
  TcrusaderForm form(nullptr, view);
  form.pick = Pick(0);
  form.Show();
  Click(form, form.createCrusaderImage);
  ASSERT_EQ(form.PipCostLabel->Caption, "2 PIPs");
  // Each label's text, drawn and then not: its first pixels stand just
  // right of and below its place (cost at 245, 68; length at 285, 68), or,
  // where the text before it runs that far, a blank (4 pixels) after it.
  for (TLabel* label : {form.PipCostLabel, form.LastsForLabel}) {
    form.drawScreen();
    TBitmap with;
    with.Assign(form.backBuffer());
    const std::string caption = label->Caption;
    label->Caption = "";
    form.drawScreen();
    TBitmap without;
    without.Assign(form.backBuffer());
    const TRect drawn = Changed(with, without);
    label->Caption = caption;
    const TLabel* before = label == form.PipCostLabel ? form.crusadersCPLabel : form.PipCostLabel;
    // The expected left edge is the later of the label's own place and the end of the label before
    // it plus 4. For example, a preceding label at Left 200 with Width 50 moves the cost text from
    // 245 to 254.
    const int left = std::max(label == form.PipCostLabel ? 245 : 285, before->Left + before->Width + 4);
    EXPECT_GE(drawn.Left, left) << caption;
    EXPECT_LE(drawn.Left, left + 2) << caption;
    EXPECT_GE(drawn.Top, 68) << caption;
    EXPECT_LE(drawn.Top, 68 + 4) << caption;
  }
  // The cost line ends before the length line starts.
  form.LastsForLabel->Caption = "";
  form.drawScreen();
  TBitmap both;
  both.Assign(form.backBuffer());
  form.PipCostLabel->Caption = "";
  form.drawScreen();
  TBitmap neither;
  neither.Assign(form.backBuffer());
  // Right is exclusive, so the cost text's last pixel column lies left of where the length label
  // starts.
  EXPECT_LT(Changed(both, neither).Right, form.LastsForLabel->Left);
  form.updateTexts();

  // The close picture, 24 x 24 at 398: a hot spot answers strictly inside
  // its edges, so from 399 to 421.
  const int y = form.doneImage->Top + 12;
  // ModalResult is reset before each pair of mouse events, so each x value is judged on its own
  // click.
  for (const auto& [x, closes] : {std::pair{398, false}, {399, true}, {421, true}, {422, false}}) {
    form.ModalResult = 0;
    form.MouseDown(mbLeft, 0, x, y);
    form.MouseUp(mbLeft, 0, x, y);
    EXPECT_EQ(form.ModalResult, closes ? 1 : 0) << x;
  }
  form.Hide();
}

}  // namespace
