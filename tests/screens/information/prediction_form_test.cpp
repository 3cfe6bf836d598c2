/*
 * Tests the prediction tool form. There a player types predicted vote shares for parties or
 * primary candidates, sees their sum, and commits them into the form's private copy of the poll to
 * see seats. The PredictionForm fixture builds a view and takes a poll with a fixed seed. It
 * copies that poll into each leader's player's general poll, and with primaries their party's
 * latest poll into the primary poll, then draws a three-cell test map as the view's clean map.
 * Tests type through real key events, click buttons and the map, and check values, labels, the
 * Commit button and the committed seats.
 */
#include "screens/information/prediction_form.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <vector>

#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/vote_categories.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/drawn_text.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "shared/chance.h"

namespace {

// Keys as a player types them, into what the box holds and selects now:
// every key through the box's key press and release handlers.
void press(TEdit* box, const std::string& keys) {
  // Backspace gets its Qt key code; every other key travels as text alone with code 0.
  for (char k : keys) {
    const int qtKey = k == '\b' ? Qt::Key_Backspace : 0;
    QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(QChar(k)));
    // Sending to the line edit itself lets the box's own key filter and length limit act on each
    // key.
    QCoreApplication::sendEvent(box->LineEdit(), &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, QString(QChar(k)));
    QCoreApplication::sendEvent(box->LineEdit(), &up);
  }
}

// Typed into an emptied box.
void type(TEdit* box, const std::string& keys) {
  box->Text = "";
  // end(false) puts the cursor after the emptied text with nothing selected, so each key is
  // appended.
  box->LineEdit()->end(false);
  press(box, keys);
}

// 400 x 300: North, South and East side by side in a black box below
// y = 100 (their seeds at y = 182), open white space above.
void drawRegionsMap(TBitmap& map) {
  map.SetSize(400, 300);
  TCanvas* c = map.Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Color = clWhite;
  c->FillRect(Rect(0, 0, 400, 300));
  c->Pen->Color = clBlack;
  c->Brush->Style = bsClear;
  // The outer frame spans x 1 to 376 and y 100 to 261. The dividers at x 125 and 250 split it into
  // three cells, so a click at x 187 falls in the middle one.
  c->Rectangle(1, 100, 376, 261);
  for (int x : {125, 250}) {
    c->MoveTo(x, 100);
    c->LineTo(x, 261);
  }
}

class PredictionForm : public InfoScreen {
 protected:
  TMainScreenView Polled(bool primaries) {
    TMainScreenView view = BuildView(primaries);
    // Seed 13 makes the taken poll the same on every run; the primaries test relies on its figures
    // differing between polls.
    TScopedRandom seeded(std::make_unique<TSeededRandom>(13));
    game->takePoll(nullptr);
    TPollData* poll = game->pollHistory.back().get();
    for (const auto& party : game->parties->parties) {
      if (primaries) party->TakePrimaryPoll(poll, game->nation.get(), 0);
      for (TLeader* leader : party->leaders) {
        leader->player->generalPoll->CopyFrom(*poll);
        if (primaries) leader->player->primaryPoll->CopyFrom(*party->GetLatestPoll());
      }
    }
    // The map is a fixture field and the view keeps only its address, so the map stays valid for
    // the form's whole life.
    drawRegionsMap(map);
    view.cleanMap = &map;
    return view;
  }
  TParty* party(int i) { return game->parties->GetParty(i); }
  TPoliticalUnit* nation() { return game->nation.get(); }

  TBitmap map;
};

TEST_F(PredictionForm, GeneralElectionTableAndEditRows) {
  TMainScreenView view = Polled(false);
  TPredictionForm form(nullptr, view);
  form.Show();
  const TPollData& own = *game->currentPlayer->generalPoll;
  EXPECT_TRUE(form.TogglePrimariesButton->ShowHint);
  // A selected region equal to the region count stands for the whole nation.
  EXPECT_EQ(form.selectedRegion(), game->getNumRegions());
  // In the general election there is one row per party, and the third box is hidden.
  ASSERT_EQ(form.values().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    // Each row shows the party's nation-wide total from the player's own general poll, rounded to
    // one decimal place.
    const double shown = roundTo(own.GetPartyPercent(party(i), nation(), VoteCategory::kTotal, -1), 1);
    EXPECT_DOUBLE_EQ(form.values().GetValue(i), shown);
    EXPECT_EQ(std::string(form.PercentEditBox[i]->Text), FloatToStr(shown));
    EXPECT_EQ(form.PercentEditCandidateNameLabel[i]->Caption, party(i)->name);
    EXPECT_EQ(form.nameLabel[i]->Caption, party(i)->name);
  }
  EXPECT_FALSE(form.PercentEditBox[2]->Visible);
  EXPECT_EQ(form.PercentEditCandidateNameLabel[2]->Caption, "");
  EXPECT_DOUBLE_EQ(form.undecided(), own.GetUndecidedPercent(nation(), 1));
  EXPECT_TRUE(form.PreviousButton->ShowHint);
  EXPECT_TRUE(form.NextButton->ShowHint);
  EXPECT_TRUE(form.UpButton->ShowHint);
  EXPECT_TRUE(form.DownButton->ShowHint);
  // The general election shows no party line.
  EXPECT_EQ(form.partyNameLabel->Caption, "");
  SavePicture(*form.backBuffer(), "prediction_tool.png");
  form.Hide();
}

TEST_F(PredictionForm, TypingFiltersReadsAndShowsCommitAtOneHundred) {
  TMainScreenView view = Polled(false);
  TPredictionForm form(nullptr, view);
  form.Show();
  // Letters and a second "." are dropped; the first box has no length
  // limit; 40.257 reads as 40.3.
  type(form.PercentEditBox[0], "4a0.2.57");
  EXPECT_EQ(std::string(form.PercentEditBox[0]->Text), "40.257");
  EXPECT_DOUBLE_EQ(form.values().GetValue(0), 40.3);
  // The others stop at five characters, 12.25 reading as 12.3; a digit
  // typed over the whole text selected replaces it.
  for (TEdit* box : {form.PercentEditBox[1], form.PercentEditBoxUndecided}) {
    type(box, "12.257");
    EXPECT_EQ(std::string(box->Text), "12.25");
    box->SelectAll();
    press(box, "7");
    EXPECT_EQ(std::string(box->Text), "7");
  }
  // Both retyped boxes now read 7.
  EXPECT_DOUBLE_EQ(form.values().GetValue(1), 7);
  EXPECT_DOUBLE_EQ(form.undecided(), 7);
  type(form.PercentEditBox[1], "12.25");
  EXPECT_DOUBLE_EQ(form.values().GetValue(1), 12.3);
  struct Case {
    const char* first;
    const char* second;
    const char* undecided;
    bool commit;
  };
  // Commit shows only when the sum is 100. That holds for 40+50+10 and 33.3+66.6+0.1. It also
  // holds for 40+0+60, since a lone "." reads 0. It fails for 99.9, for 105, and for 90 with an
  // empty undecided box read as 0.
  const Case cases[] = {{"40", "50", "10", true},
                        {"40", "50", "9.9", false},
                        {"33.3", "66.6", "0.1", true},
                        {"40", "55", "10", false},
                        {"40", ".", "60", true},
                        {"40", "50", "", false}};
  const TControl* commit = form.butCommitButton;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " " + c.second + " " + c.undecided);
    // The texts of the face as the last key left it.
    std::vector<TDrawnText> drawn;
    // Only texts drawn on the form's back buffer are kept. A wipe empties the list, so only the
    // last redraw remains, and drawn pictures are skipped.
    const TDrawnTextWatch before = SetDrawnTextWatch([&](const TDrawnText& d) {
      if (d.target != &form.backBuffer()->Image()) return;
      if (d.wipe) {
        drawn.clear();
      } else if (!d.picture) {
        drawn.push_back(d);
      }
    });
    type(form.PercentEditBox[0], c.first);
    type(form.PercentEditBox[1], c.second);
    type(form.PercentEditBoxUndecided, c.undecided);
    // Restoring the earlier watch stops later draws from reaching drawn, which ends with this loop
    // pass.
    SetDrawnTextWatch(before);
    // ShowHint true marks Commit as hidden.
    EXPECT_EQ(form.butCommitButton->ShowHint, !c.commit);
    // A hidden Commit leaves nothing in its place; the sum says the rest.
    ASSERT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                            [&](const TDrawnText& d) { return d.text == form.lblSumOfPercentages->Caption; }));
    if (c.commit) continue;
    if (form.lblSumOfPercentages->Caption == "105%") SavePicture(*form.backBuffer(), "prediction_tool_105.png");
    // Every drawn text cell must lie wholly left of, right of, above or below Commit's rectangle.
    for (const TDrawnText& d : drawn) {
      EXPECT_TRUE(d.cell.Right <= commit->Left || d.cell.Left >= commit->Left + commit->Width ||
                  d.cell.Bottom <= commit->Top || d.cell.Top >= commit->Top + commit->Height)
          << "\"" << d.text << "\" where Commit stands";
    }
  }
  // The lone "." read as 0 with every other box still read.
  type(form.PercentEditBox[1], ".");
  // The last case left 40, 50 and an empty undecided box. With "." in the second box the sum is 40
  // + 0 + 0.
  EXPECT_DOUBLE_EQ(form.values().GetValue(1), 0);
  EXPECT_DOUBLE_EQ(form.undecided(), 0);
  EXPECT_EQ(form.lblSumOfPercentages->Caption, "40%");
  form.Hide();
}

TEST_F(PredictionForm, CommitSpreadsRecomputesSeatsAndLeavesTheGameAlone) {
  TMainScreenView view = Polled(false);
  const TPercentages before = *game->currentPlayer->generalPoll->GetRegionPercentages(nation());
  TPredictionForm form(nullptr, view);
  form.Show();
  type(form.PercentEditBox[0], "30");
  type(form.PercentEditBox[1], "60");
  type(form.PercentEditBoxUndecided, "10");
  // 30 + 60 + 10 sums to 100, so Commit is shown and can be clicked.
  ASSERT_FALSE(form.butCommitButton->ShowHint);
  Click(form, form.butCommitButton);

  // privatePoll is the form's own poll; the game's poll is checked separately below.
  const TPollData& poll = *form.privatePoll();
  EXPECT_NEAR(poll.GetPartyPercent(party(0), nation(), VoteCategory::kTotal, -1), 30, 0.01);
  EXPECT_NEAR(poll.GetPartyPercent(party(1), nation(), VoteCategory::kTotal, -1), 60, 0.01);
  EXPECT_EQ(form.percentLabel[0]->Caption, "30");
  EXPECT_EQ(form.percentLabel[1]->Caption, "60");
  // Seats: every region's allocated anew, the nation's the sums of its regions'.
  const TSeats* whole = poll.GetRegionSeats(nation());
  int total = 0;
  // Each leaf region's seat count is added to get the nation's expected total.
  for (int i = 0; i < nation()->GetChildCount(); ++i) total += poll.GetRegionSeats(nation()->GetChild(i))->totalSeats;
  EXPECT_EQ(whole->totalSeats, total);
  for (TLeader* candidate : party(1)->leaders) {
    int sum = 0;
    for (int i = 0; i < nation()->GetChildCount(); ++i)
      sum += poll.GetRegionSeats(nation()->GetChild(i))->GetSeats(candidate);
    EXPECT_EQ(whole->GetSeats(candidate), sum);
  }
  // Party 0 led before. At 30 to 60 everywhere, split evenly over each
  // party's two candidates, party 1's pair is level in every region: each
  // region's first past the post seats are too close to call between them,
  // and party 0 holds nothing.
  for (int i = 0; i < nation()->GetChildCount(); ++i) {
    SCOPED_TRACE(i);
    const TSeats* leaf = poll.GetRegionSeats(nation()->GetChild(i));
    for (TLeader* candidate : party(1)->leaders) EXPECT_EQ(leaf->GetTooCloseSeats(candidate), leaf->totalSeats);
    for (TLeader* candidate : party(0)->leaders) {
      EXPECT_EQ(leaf->GetSeats(candidate), 0);
      EXPECT_EQ(leaf->GetTooCloseSeats(candidate), 0);
    }
  }
  // At the nation level too, both of party 1's candidates are too close on every seat, and party 1
  // leads in all of them.
  for (TLeader* candidate : party(1)->leaders) EXPECT_EQ(whole->GetTooCloseSeats(candidate), total);
  EXPECT_EQ(poll.GetPartySeatsInLead(party(1), nation()), total);
  EXPECT_EQ(form.seatsLabel[1]->Caption, std::to_string(total));
  SavePicture(*form.backBuffer(), "prediction_tool_committed.png");

  // The game's own poll is untouched, and Reset shows it again.
  const TPercentages& after = *game->currentPlayer->generalPoll->GetRegionPercentages(nation());
  EXPECT_DOUBLE_EQ(after.GetPartyPercentage(party(0), VoteCategory::kTotal, -1),
                   before.GetPartyPercentage(party(0), VoteCategory::kTotal, -1));
  // Reset reloads the game's poll, so the first row returns to its earlier value rounded to one
  // decimal place.
  Click(form, form.ResetButton);
  EXPECT_DOUBLE_EQ(form.values().GetValue(0),
                   roundTo(before.GetPartyPercentage(party(0), VoteCategory::kTotal, -1), 1));
  form.Hide();
}

TEST_F(PredictionForm, TheMapPicksTheRegionUnderTheClick) {
  TMainScreenView view = Polled(false);
  TPredictionForm form(nullptr, view);
  form.Show();
  const int left = form.MapImage->Left, top = form.MapImage->Top;
  // The click is given in form coordinates, offset by the map image's position. Point 187,182 lies
  // in the middle cell.
  form.MouseDown(mbLeft, 0, left + 187, top + 182);
  form.MouseUp(mbLeft, 0, left + 187, top + 182);
  ASSERT_NE(form.selectedRegion(), game->getNumRegions());
  EXPECT_EQ(game->getRegion(form.selectedRegion())->description->name, "South");
  EXPECT_EQ(form.regionNameLabel->Caption, "South");
  // Outside every region: the nation.
  form.MouseDown(mbLeft, 0, left + 200, top + 40);
  form.MouseUp(mbLeft, 0, left + 200, top + 40);
  EXPECT_EQ(form.selectedRegion(), game->getNumRegions());
  form.Hide();
}

TEST_F(PredictionForm, PrimariesOfAnotherPartyReadThePlayersOwnPrimaryPoll) {
  TMainScreenView view = Polled(true);
  // pollMode 1 opens the tool on the primaries; the toggle below returns it to 0, the general
  // election.
  view.pollMode = 1;
  TPredictionForm form(nullptr, view);
  form.Show();
  // Below, ShowHint false means shown, so the toggle is offered. With two parties, only Next is
  // offered from the first party.
  EXPECT_FALSE(form.TogglePrimariesButton->ShowHint);
  EXPECT_EQ(form.shownParty(), party(0));
  EXPECT_EQ(form.partyNameLabel->Caption, party(0)->name);
  EXPECT_TRUE(form.PreviousButton->ShowHint);
  EXPECT_FALSE(form.NextButton->ShowHint);
  Click(form, form.NextButton);
  ASSERT_EQ(form.shownParty(), party(1));
  // The other party's candidates are read from the player's own primary
  // poll, not from their party's.
  const TPollData& own = *game->currentPlayer->primaryPoll;
  const TPollData& theirs = *party(1)->GetLatestPoll();
  ASSERT_EQ(form.values().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    TLeader* candidate = party(1)->leaders[i];
    const double expected = roundTo(own.GetPercent(candidate, nation(), VoteCategory::kTotal, -1), 1);
    EXPECT_DOUBLE_EQ(form.values().GetValue(i), expected);
    // This holds for the data the seed produces; it shows the values come from the player's own
    // poll.
    EXPECT_NE(expected, roundTo(theirs.GetPercent(candidate, nation(), VoteCategory::kTotal, -1), 1));
  }
  EXPECT_DOUBLE_EQ(form.undecided(), own.GetUndecidedPercent(nation(), 1));
  // In primaries the rows name candidates by last name rather than by party.
  EXPECT_EQ(form.nameLabel[0]->Caption, party(1)->leaders[0]->lastName);
  // To the general election: both parties, no party line.
  Click(form, form.TogglePrimariesButton);
  EXPECT_EQ(form.pollMode(), 0);
  EXPECT_EQ(form.partyNameLabel->Caption, "");
  // After the toggle each row's data is a party again, the second being party 1.
  EXPECT_EQ(form.values().GetData(1), party(1));
  form.Hide();
}

TEST_F(PredictionForm, WithoutAPollEverythingReadsZeroAndCommitChangesNothing) {
  // No poll is taken here, so the player's general poll has no nation percentages.
  TMainScreenView view = BuildView(false);
  ASSERT_EQ(game->currentPlayer->generalPoll->GetRegionPercentages(nation()), nullptr);
  TPredictionForm form(nullptr, view);
  form.Show();
  ASSERT_EQ(form.values().Count(), 2);
  EXPECT_DOUBLE_EQ(form.values().Sum(), 0);
  // All rows read 0, so the sum is 0 and Commit is hidden.
  EXPECT_TRUE(form.butCommitButton->ShowHint);
  type(form.PercentEditBox[0], "50");
  type(form.PercentEditBox[1], "50");
  // The empty undecided box reads 0, so 50 + 50 reaches 100.
  ASSERT_FALSE(form.butCommitButton->ShowHint);
  Click(form, form.butCommitButton);
  // With no percentages to spread, committing adds none and the rows stay at 0.
  EXPECT_EQ(form.privatePoll()->GetRegionPercentages(nation()), nullptr);
  EXPECT_DOUBLE_EQ(form.values().Sum(), 0);
  form.Hide();
}

TEST_F(PredictionForm, CloseAnswersOk) {
  TMainScreenView view = Polled(false);
  TPredictionForm form(nullptr, view);
  // Clicking Close inside the modal loop makes ShowModal return 1.
  Application->ScriptModal([&](TForm&) { Click(form, form.closeButton); });
  EXPECT_EQ(form.ShowModal(), 1);
}

}  // namespace
