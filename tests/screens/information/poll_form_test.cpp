/*
 * Tests the private-poll screen: TPollPresenter, which buys or cancels private polling for the
 * current player; TpollForm, which frames that yes/no choice; and the main-screen opener. Each
 * test first calls Start on the PollScreen fixture. Start builds the view, turns fog of war on and
 * gives the headquarters 10 campaign points with none spent. The tests then set the day and the
 * spent points, call show, and drive yes and no. They check the points spent, the player's ordered
 * and running poll counts, and the message-box texts that BoxRecorder collects.
 */
#include "screens/information/poll_form.h"

#include <gtest/gtest.h>

#include "box_recorder.h"
#include "data/campaign/hq.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "fake_main_screen.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/datetime.h"

namespace {

// This second box follows every successful purchase in the table below, so the cases share the
// text.
const char* const kBrackets =
    "Once the private poll is completed, you will also see percentages in brackets on the main screen. These are "
    "the public poll (and possibly inaccurate) numbers. [OK]";

class PollScreen : public InfoScreen {
 protected:
  // Start is called again for each case, so the fog and point settings it makes are reset every
  // time. A failed ASSERT inside this void helper leaves only Start, not the calling test.
  void Start(bool primaries) {
    BuildView(primaries);
    // The player is read from the game only after the view is built. A total of 10 points with 0
    // spent leaves all 10 free; the cases lower that by raising cpSpent.
    player = game->currentPlayer;
    // The mini game starts on a Monday.
    ASSERT_EQ(DayOfWeek(game->startDate), 2);
    game->fogofwar_on = true;
    player->hq->cpTotal = 10;
    player->hq->cpSpent = 0;
  }
  TPlayer* player = nullptr;
};

TEST_F(PollScreen, StartingPrivatePollingOnAMondayAndOnAnotherDay) {
  // A case gives the day as an offset from the Monday start and the free points. It also gives
  // whether yes succeeds, the points it costs, the running count that follows and the exact box
  // texts.
  struct Case {
    const char* name;
    bool primaries;
    int day;  // after the start
    int cpFree;
    bool closes;
    int spent;
    int running;
    std::vector<std::string> boxes;
  };
  const std::string accurate =
      "Private polling initiated. The next poll will contain accurate information (+- 2%). [OK]";
  const std::string later = "Private polling initiated. Private polling will begin after the next poll. [OK]";
  // On a Monday primaries cost 3 points and the general election 1. Day 8 is a Tuesday: polling is
  // ordered but costs 0 and nothing runs yet. Day 7 with 2 free points fails because 2 is below
  // the 3 a primaries Monday needs.
  const Case cases[] = {
      {"first day, primaries", true, 0, 10, true, 3, 1, {accurate, kBrackets}},
      {"a later Monday, general election", false, 7, 10, true, 1, 1, {accurate, kBrackets}},
      {"a Tuesday costs nothing yet", true, 8, 10, true, 0, 0, {later, kBrackets}},
      {"a Monday with too few CPs", true, 7, 2, false, 0, 0, {"Not enough CPs! [OK]"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Start(k.primaries);
    game->today = game->startDate + k.day;
    // For example, cpFree 2 sets cpSpent to 8 of the 10 total.
    player->hq->cpSpent = 10 - k.cpFree;
    // The baseline lets spent measure only what this purchase charged.
    const int before = player->hq->cpSpent;
    BoxRecorder boxes;
    TPollPresenter poll(game.get(), nullptr);
    poll.show();
    EXPECT_EQ(poll.yes(), k.closes);
    EXPECT_EQ(player->hq->cpSpent - before, k.spent);
    EXPECT_EQ(player->privatePollsRunning, k.running);
    EXPECT_EQ(player->privatePollsOrdered, k.closes ? 1 : 0);
    EXPECT_EQ(boxes.game, k.boxes);
    EXPECT_EQ(poll.yesMarked, k.closes);
    // Bought: a second yes does nothing.
    boxes.game.clear();
    EXPECT_FALSE(poll.yes());
    // A failed yes may raise its box again, so silence is checked only once polling is bought.
    if (k.closes) {
      EXPECT_TRUE(boxes.game.empty());
    }
  }
}

TEST_F(PollScreen, StoppingGivesPointsBackOnlyWhilePollingRuns) {
  Start(true);
  game->today = game->startDate;
  BoxRecorder boxes;
  TPollPresenter poll(game.get(), nullptr);
  poll.show();
  // Not bought: no does nothing.
  poll.no();
  EXPECT_EQ(player->hq->cpSpent, 0);
  // Bought on the first day and running: 3 back, the running flag kept.
  ASSERT_TRUE(poll.yes());
  ASSERT_EQ(player->hq->cpSpent, 3);
  // Stopping on the buying day gives the 3 points back and clears the order. The running count
  // stays at 1.
  poll.no();
  EXPECT_EQ(player->hq->cpSpent, 0);
  EXPECT_EQ(player->privatePollsOrdered, 0);
  EXPECT_EQ(player->privatePollsRunning, 1);
  EXPECT_TRUE(poll.noMarked);
  // Later the same turn on a Tuesday: yes and no again gain nothing, however often.
  game->today = game->startDate + 1;
  // A nonzero baseline makes any charge or refund on the Tuesday show up as a change.
  player->hq->cpSpent = 4;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(poll.yes());
    poll.no();
  }
  EXPECT_EQ(player->hq->cpSpent, 4);
  EXPECT_EQ(player->privatePollsRunning, 0);
}

TEST_F(PollScreen, LinesWithAndWithoutFogOfWar) {
  Start(true);
  // With money_coefficient 2 the money part reads $ 1,200 in both modes. Only the CP part changes:
  // 3 with primaries, 1 without.
  game->money_coefficient = 2;
  ASSERT_NE(player->generalPoll, nullptr);
  player->generalPoll->pollAge = 4;
  TPollPresenter poll(game.get(), nullptr);
  poll.show();
  EXPECT_EQ(poll.accuracy, "Public polls are +- 5%");
  EXPECT_EQ(poll.daysSinceLastPoll, "Days since last poll: 4");
  EXPECT_EQ(poll.nextPoll, "Next public poll released: " + game->getPollResultsDayText());
  EXPECT_EQ(poll.cost, "$ 1,200/poll, 3 CP/turn");
  EXPECT_TRUE(poll.choiceShown);
  game->primaries_on = false;
  game->fogofwar_on = false;
  // refresh rereads the game, so the primaries and fog switches made just above apply without a
  // new presenter.
  poll.refresh();
  EXPECT_EQ(poll.cost, "$ 1,200/poll, 1 CP/turn");
  EXPECT_EQ(poll.accuracy, "Public polls are accurate.");
  EXPECT_FALSE(poll.choiceShown);
  EXPECT_FALSE(poll.yesMarked || poll.noMarked);
}

TEST_F(PollScreen, FormFramesTheChoiceAndClosesWhenPollingStarts) {
  Start(true);
  BoxRecorder boxes;
  TpollForm form(nullptr, game.get());
  form.Show();
  // Showing the form registers it in the global pollForm.
  EXPECT_EQ(pollForm, &form);
  // ShowHint is true here for a control that is not drawn. With nothing bought, the no frame shows
  // and the yes frame does not.
  EXPECT_FALSE(form.pollEveryDayImage->ShowHint);
  EXPECT_TRUE(form.yesPollEveryDayShape->ShowHint);
  EXPECT_FALSE(form.noPollEveryDayShape->ShowHint);
  // The no frame is drawn in blue around the no picture.
  const TShape* frame = form.noPollEveryDayShape;
  // The sample is the no frame's left edge, 10 pixels below its top. The same row at the yes
  // frame's left edge must not be blue.
  EXPECT_EQ(form.backBuffer()->Canvas->Pixels[frame->Left][frame->Top + 10], clBlue);
  EXPECT_NE(form.backBuffer()->Canvas->Pixels[form.yesPollEveryDayShape->Left][frame->Top + 10], clBlue);
  SavePicture(*form.backBuffer(), "poll_form.png");
  form.Hide();
  // The scripted click on the picture buys polling, which closes the modal form with result 1.
  Application->ScriptModal([&](TForm&) { Click(form, form.pollEveryDayImage); });
  EXPECT_EQ(form.ShowModal(), 1);
  EXPECT_EQ(player->privatePollsOrdered, 1);
  // Without fog of war the choice is gone.
  game->fogofwar_on = false;
  TpollForm plain(nullptr, game.get());
  plain.Show();
  EXPECT_TRUE(plain.pollEveryDayImage->ShowHint);
  EXPECT_TRUE(plain.costToBuyPollLabel->ShowHint);
  SavePicture(*plain.backBuffer(), "poll_form_without_fog.png");
  plain.Hide();
}

TEST_F(PollScreen, OpenerRefreshesTheMainScreen) {
  Start(true);
  FakeMainScreen host;
  host.running = game.get();
  bool shown = false;
  Application->ScriptModal([&](TForm& form) {
    shown = dynamic_cast<TpollForm*>(&form) != nullptr;
    // Closing at once with result 1 lets pollingButtonClick return, so the host log can be
    // checked.
    form.ModalResult = 1;
  });
  pollingButtonClick(host);
  EXPECT_TRUE(shown);
  // The only call the opener makes on the host is a single hud refresh.
  EXPECT_EQ(host.takeLog(), std::vector<std::string>{"refreshHud"});
}

}  // namespace
