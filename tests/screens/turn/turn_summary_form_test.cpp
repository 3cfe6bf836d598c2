// The turn summary screen on the mini game, driven through its own handlers:
// the page arrows by the number of players, the movement lines, the
// wrapped summary, closing; and a start-of-turn box placed below the map.
#include "screens/turn/turn_summary_form.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QWidget>

#include "data/player/player.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/rtl/datetime.h"
#include "screens/kit/message_form.h"
#include "screens/results/election_form.h"
#include "screens/results/election_night_opener.h"
#include "screens/results/highscores_form.h"
#include "shared/messages.h"

namespace {

class TurnSummaryScreen : public InfoScreen {
 protected:
  // The mini game's first player, a turn after the start, with `players`
  // candidates (bare ones added beyond the scenario's four).
  TGameXml& Game(int players, bool firstDay = false) {
    // The view is built first; its game's player list and current player are then changed below.
    TGameXml& g = *BuildView().game;
    while (g.getNumPlayers() < players) g.players.push_back(TPlayer::TPlayerForLoading(&g));
    // Unless the first day is asked for, today is set seven days past the start date, so the game
    // is a turn in.
    if (!firstDay) g.today = g.startDate + 7;
    TPlayer& p = *g.currentPlayer;
    // Each movement line is indexed by player number, so `whereabouts` must have room for
    // `players` entries; player i gets "Player i+1 moved".
    for (int i = 0; i < players; ++i) p.whereabouts[static_cast<size_t>(i)] = "Player " + std::to_string(i + 1) + " moved";
    return g;
  }
  void TearDown() override {
    // The bare players go before the game does.
    if (game) game->players.resize(std::min<size_t>(game->players.size(), 4));
    InfoScreen::TearDown();
  }
  // The captions of the form's movement labels, in their on-screen order.
  static std::vector<std::string> Movements(const TturnSummaryForm& form) {
    std::vector<std::string> out;
    for (const TLabel* l : form.whereLabels) out.push_back(l->Caption);
    return out;
  }
};

TEST_F(TurnSummaryScreen, ArrowsPageTheMovementLinesByFour) {
  struct Case {
    int players;
    bool firstDay;
    bool down;
    // After a click on the down arrow.
    bool upAfter, downAfter;
    std::vector<std::string> secondPage;
  };
  // With four players nothing pages. With five, the second page is player 5 and three blank lines.
  // With eight on the first day, no down arrow shows, yet the handler still pages to players 5 to
  // 8.
  const Case cases[] = {
      {4, false, false, false, false, {"Player 1 moved", "Player 2 moved", "Player 3 moved", "Player 4 moved"}},
      {5, false, true, true, false, {"Player 5 moved", "", "", ""}},
      {8, false, true, true, false, {"Player 5 moved", "Player 6 moved", "Player 7 moved", "Player 8 moved"}},
      {8, true, false, false, false, {"Player 5 moved", "Player 6 moved", "Player 7 moved", "Player 8 moved"}},
  };
  for (const Case& c : cases) {
    TGameXml& g = Game(c.players, c.firstDay);
    TturnSummaryForm form(nullptr, &g);
    form.FormShow(&form);
    const std::string what = std::to_string(c.players) + (c.firstDay ? " on the first day" : "");
    EXPECT_FALSE(form.upImage->Visible) << what;
    EXPECT_EQ(form.downImage->Visible, c.down) << what;
    EXPECT_EQ(Movements(form)[0], "Player 1 moved");
    form.downImageClick(&form);
    EXPECT_EQ(form.upImage->Visible, c.upAfter) << what;
    EXPECT_EQ(form.downImage->Visible, c.downAfter) << what;
    // With four players only the arrows are checked after the click.
    if (c.players > 4) {
      EXPECT_EQ(Movements(form), c.secondPage) << what;
    }
    form.upImageClick(&form);
    EXPECT_EQ(Movements(form)[0], "Player 1 moved") << what;
    // The list goes back to the scenario's four, so the next case's `Game` call adds its own bare
    // players.
    game->players.resize(4);
  }
}

TEST_F(TurnSummaryScreen, ShowsTheDayTheMovesAndTheWrappedSummaryAndClosesOnSpaceOrTheCross) {
  TGameXml& g = Game(5);
  TPlayer& p = *g.currentPlayer;
  // This line is too long for its label, so the caption is cut to end in ".." and the label stays
  // within 332 pixels.
  p.whereabouts[1] = "Kettering travelled the whole length of the country, from the northern ports to the southern "
                     "vineyards, and spoke at every stop along the way";
  p.turnSummary.Clear();
  p.turnSummary.Add("Dunmere Wins The North Debate!");
  p.turnSummary.Add("");
  // Four words of 40, 60, 60 and 40 letters make a 203-character line. It cannot fit one list row,
  // so with the title and the blank line the list holds at least four items.
  p.turnSummary.Add(std::string(40, 'x') + " " + std::string(60, 'y') + " " + std::string(60, 'z') + " " +
                    std::string(40, 'w'));

  bool checked = false;
  // The script runs on the form once it is shown modally. It checks the form's contents, saves its
  // picture and closes it with a key.
  Application->ScriptModal([&](TForm& f) {
    auto& form = dynamic_cast<TturnSummaryForm&>(f);
    EXPECT_EQ(form.dateLabel->Caption, longDateText(DayOfWeek(g.today), g.today, true, false));
    const std::string cut = form.wherePlayer2Label->Caption;
    EXPECT_EQ(cut.substr(cut.size() - 2), "..");
    EXPECT_LE(form.wherePlayer2Label->Width, 332);
    TListBox* list = form.turnSummaryListBox;
    ASSERT_GE(list->Items->Count(), 4) << "the long line wraps";
    EXPECT_EQ(list->Items->Get(0), "Dunmere Wins The North Debate!");
    EXPECT_EQ(list->Items->Get(1), "");
    form.Repaint();
    // The list is a window of its own: the picture takes it with the face.
    form.Handle()->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/turn_summary.png"), "PNG");
    // A letter does nothing; space in the list closes.
    char key = 'a';
    list->OnKeyPress(list, key);
    // A zero modal result means the form is still open after the letter.
    EXPECT_EQ(form.ModalResult, 0);
    key = ' ';
    list->OnKeyPress(list, key);
    checked = true;
  });
  {
    TturnSummaryForm form(nullptr, &g);
    EXPECT_EQ(form.ShowModal(), 1);
    EXPECT_EQ(form.messageTitleLabel->Caption, "Turn Summary");
  }
  // This proves the script ran, so the checks inside it were made.
  EXPECT_TRUE(checked);

  Application->ScriptModal([](TForm& f) {
    auto& form = dynamic_cast<TturnSummaryForm&>(f);
    // The close cross sits 20 pixels in from the form's right edge.
    EXPECT_EQ(form.doneImage->Left, form.ClientWidth - form.doneImage->Width - 20);
    Click(form, form.doneImage);
  });
  TturnSummaryForm form(nullptr, &g);
  EXPECT_EQ(form.ShowModal(), 1);
}

TEST_F(TurnSummaryScreen, AStartOfTurnBoxShowsWhereItWasPlaced) {
  TGameXml& g = Game(4);
  (void)g;
  // The previous dialog maker is kept and restored after the box, so later tests keep their own.
  const TMessageDialogMaker previous = SetMessageDialogMaker(nullptr);
  registerMessageForm();
  int top = 0;
  Application->ScriptModal([&top](TForm& f) {
    auto& box = dynamic_cast<TmessageForm&>(f);
    top = box.Top;
    SavePicture(*box.backBuffer(), "turn_news_box.png");
    // A modal result of 1 closes the box so `showMessageBoxAt` returns.
    box.ModalResult = 1;
  });
  showMessageBoxAt("Kettering has taken the lead in North.", nullptr, 463);
  SetMessageDialogMaker(previous);
  // The top taken inside the box must be the 463 passed to `showMessageBoxAt`.
  EXPECT_EQ(top, 463);
}

TEST_F(TurnSummaryScreen, AGameEndedOnElectionNightEntersTheHighScoreTableAndShowsIt) {
  const kzt_test::TempDir dir;
  const std::string file = dir.Path() + "/highscore.kzt";
  // The table's pictures are the program's, as on election night.
  formKit.enterProgramFolder();
  TGameEndScore score;
  score.score = 999999;
  score.name = "Ada Dunmere";
  score.totalElectoralVotes = 538;
  score.popularPercent = 61;
  score.electoralVotesWon = 400;
  bool shown = false;
  Application->ScriptModal([&shown](TForm& f) {
    auto& table = dynamic_cast<ThighscoresForm&>(f);
    // `rfind` at position 0 is a prefix test, so the row's name may carry more text after the
    // entered name.
    shown = table.table.rows[0].name.rfind("Ada Dunmere", 0) == 0;
    table.ModalResult = 1;
  });
  enterHighScore(nullptr, score, file);
  EXPECT_TRUE(shown) << "the best score leads the table on screen";
  THighScoreTable kept(file);
  // The file written by `enterHighScore` reads back with `read()` giving no value, and its first
  // row holds the score as text.
  EXPECT_FALSE(kept.read().has_value());
  EXPECT_EQ(kept.rows[0].score, "999999");
}

}  // namespace
