// The spin screen: the torn page's outline and the headline shrink from
// plain numbers, the page texts and spin points on a mini game with a
// news history made by hand, and the form's face and outline.
#include "screens/campaign/spin_meisters_form.h"

#include <gtest/gtest.h>

#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/world/relations.h"
#include "fake_main_screen.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "shared/messages.h"
#include "platform/gfx/region.h"
#include "recorded_prompts.h"

namespace {

TEST(SpinPageOutline, BottomFollowsTheStoriesAndTheElectionBeginsStory) {
  const struct {
    int stories;
    bool begins;
    int y;
  } cases[] = {{0, false, 100}, {1, false, 217}, {2, false, 306}, {3, false, 396}, {1, true, 167}, {3, true, 346}};
  for (const auto& c : cases)
    EXPECT_EQ(spinPageBottom(c.stories, 217, 306, 390, c.begins), c.y) << c.stories << " " << c.begins;
}

TEST(SpinPageOutline, ATornEdgeOfFortyPointsOnTheLaidOutWidth) {
  const std::vector<TPoint> p = spinPageOutline(736, 396);
  ASSERT_EQ(p.size(), 40u);
  EXPECT_EQ(p[0], (TPoint{0, 0}));
  EXPECT_EQ(p[1], (TPoint{735, 0}));
  EXPECT_EQ(p[2], (TPoint{735, 396}));
  EXPECT_EQ(p[3], (TPoint{715, 411}));
  EXPECT_EQ(p[4], (TPoint{695, 396}));
  EXPECT_EQ(p[38], (TPoint{15, 396}));
  EXPECT_EQ(p[39], (TPoint{0, 396}));
  // A very wide sheet stops at 500 points, closed at the left edge.
  const std::vector<TPoint> wide = spinPageOutline(20000, 50);
  ASSERT_EQ(wide.size(), 500u);
  EXPECT_EQ(wide.back(), (TPoint{0, 50}));
}

TEST(SpinPageHeadline, ShrinksPointByPointButNeverBelowThree) {
  // A fixed measurer: every character is as wide as the size in points.
  const auto measure = [](const std::string& text, int size) { return static_cast<int>(text.size()) * size; };
  const struct {
    size_t length;
    int size;
  } cases[] = {{10, 48}, {14, 48}, {20, 34}, {200, 3}, {0, 48}};
  for (const auto& c : cases)
    EXPECT_EQ(fitHeadlineSize(std::string(c.length, 'x'), 48, 686, measure), c.size) << c.length;
}

class Spin : public InfoScreen {
 protected:
  void SetUp() override {
    InfoScreen::SetUp();
    view = BuildView(false);
    player = game->currentPlayer;
    game->newsHistory.clear();
    game->today = game->startDate + 10;
    // Day 0: one story about player 2; day 1: nothing; day 2 (today): three.
    addDay({{2, 6, 4, -1, "Scandal Rocks Campaign"}});
    addDay({});
    addDay({{0, 5, 5, -1, "Candidate Stumbles"}, {2, 8, 3, 1, "Rival Shines"}, {-1, -1, 2, 0, "Weather Fine"}});
    game->todaysNews = game->newsHistory.back().get();
    player->hq->cpTotal = 10;
    player->hq->cpSpent = 0;
  }
  struct Story {
    int who, focus, profile, spin;
    std::string headline;
  };
  void addDay(const std::vector<Story>& stories) {
    auto box = std::make_unique<TNewsBox>();
    for (const Story& s : stories) box->AddStory(s.who, s.focus, s.profile, s.spin, s.headline, 0);
    game->newsHistory.push_back(std::move(box));
  }
  TSpinPage page(int day) {
    TSpinPage p(game.get(), recorded.prompts());
    p.day = day;
    return p;
  }
  TNewsStory* story(int day, int i) { return game->getNewsBox(day)->GetStory(i); }

  TMainScreenView view;
  TPlayer* player = nullptr;
  RecordedPrompts recorded;
};

}  // namespace

TEST_F(Spin, ThePageOfADayAndItsSpinControls) {
  TSpinPage today = page(2);
  EXPECT_TRUE(today.mostRecentDay());
  EXPECT_TRUE(today.nextHidden());
  EXPECT_FALSE(today.previousHidden());
  ASSERT_EQ(today.storyCount(), 3);
  const TSpinRowTexts row = today.rowTexts(1);
  EXPECT_EQ(row.headline, "Rival Shines");
  EXPECT_EQ(row.profile, "3");
  EXPECT_EQ(row.subject, game->getPlayer(2)->leader->lastName);
  EXPECT_EQ(row.spin, "+1");
  EXPECT_EQ(row.issue, game->getIssueNameOrRandom(8));
  EXPECT_EQ(row.power, "3");
  EXPECT_TRUE(row.spinControls);
  EXPECT_EQ(row.cp, "0 CP");
  const TSpinRowTexts nobody = today.rowTexts(2);
  EXPECT_EQ(nobody.subject, "");
  EXPECT_EQ(nobody.issue, "");
  EXPECT_EQ(nobody.spin, "+-");
  EXPECT_FALSE(nobody.spinControls);  // about nobody: not spinnable
  EXPECT_FALSE(today.rowTexts(3).present);

  // An older day shows no spin controls.
  TSpinPage first = page(0);
  EXPECT_TRUE(first.previousHidden());
  EXPECT_FALSE(first.nextHidden());
  EXPECT_FALSE(first.rowTexts(0).spinControls);
  EXPECT_EQ(first.rowTexts(0).cp, "");
  EXPECT_FALSE(first.addPoint(0));
  EXPECT_EQ(player->hq->cpSpent, 0);

  // The page date counts back from today; the first two days are number 1.
  EXPECT_EQ(today.volumeText(), "Volume 1, Number 10");
  game->today = game->startDate + 2;
  EXPECT_EQ(page(0).volumeText(), "Volume 1, Number 1");
  EXPECT_EQ(page(1).volumeText(), "Volume 1, Number 1");
  EXPECT_EQ(page(2).volumeText(), "Volume 1, Number 2");
  EXPECT_EQ(page(2).dateText(), longDateText(DayOfWeek(game->today), game->today, true, false));
}

TEST_F(Spin, PointsAreSpentAndTakenBackUnderTheCaps) {
  TSpinPage p = page(2);
  // Taking back with none placed does nothing.
  EXPECT_TRUE(p.takeBackPoint(1));
  EXPECT_EQ(player->hq->cpSpent, 0);

  EXPECT_TRUE(p.addPoint(1));
  EXPECT_EQ(player->GetSpinPoints(story(2, 1)), 1);
  EXPECT_EQ(player->hq->cpSpent, 1);
  EXPECT_EQ(p.rowTexts(1).cp, "1 CP, " + std::to_string(game->getSpinSuccessChance(0, 1)) + "% spin");
  EXPECT_TRUE(p.takeBackPoint(1));
  EXPECT_EQ(player->GetSpinPoints(story(2, 1)), 0);
  EXPECT_EQ(player->hq->cpSpent, 0);

  // Story about nobody: nothing happens, nothing is said.
  story(2, 2)->SetSpinnable(1);
  EXPECT_TRUE(p.addPoint(2));
  EXPECT_EQ(player->hq->cpSpent, 0);
  EXPECT_TRUE(recorded.take().empty());

  // No command point left.
  player->hq->cpSpent = 10;
  EXPECT_TRUE(p.addPoint(1));
  EXPECT_EQ(recorded.take(), (std::vector<std::string>{TSpinPage::kNoCP}));
  player->hq->cpSpent = 0;

  // A pact with the story's subject.
  player->leader->relations->AddPact(game->getPlayer(2)->leader.get());
  EXPECT_TRUE(p.addPoint(1));
  EXPECT_EQ(recorded.take(), (std::vector<std::string>{"You are in a Non-Aggression Pact with " +
                                                       game->getPlayer(2)->leader->lastName +
                                                       ". Please select a different story to spin."}));
  EXPECT_EQ(player->hq->cpSpent, 0);

  // Up to 100 %: four points at 25 % each (established level 3).
  player->leader->establishedLevel = 3;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(p.addPoint(0));
  EXPECT_EQ(game->getSpinSuccessChance(0, 0), 100);
  EXPECT_FALSE(p.addPoint(0));
  EXPECT_EQ(recorded.take(), (std::vector<std::string>{TSpinPage::kFull}));
  EXPECT_EQ(player->hq->cpSpent, 4);

  // With primaries a day's spin is capped at one day's command points.
  game->primaries_on = true;
  player->hq->cpTotal = 40;
  const int daily = player->hq->CalcDailyCP();
  player->SetSpinPoints(story(2, 0), daily);
  EXPECT_FALSE(p.addPoint(0));
  EXPECT_EQ(recorded.take(), (std::vector<std::string>{TSpinPage::kDailyCap}));
  // Without primaries only the command points and the 100 % limit apply.
  game->primaries_on = false;
  player->SetSpinPoints(story(2, 0), 0);
  EXPECT_TRUE(p.addPoint(0));
  EXPECT_TRUE(recorded.take().empty());
}

TEST_F(Spin, DefaultDirectionsComeOnlyFromTheMostRecentDay) {
  player->spinDirections.setAllValues(7);
  page(0).setDefaultDirections();
  EXPECT_EQ(player->spinDirections.getValue(0), 7);
  // Today's bad story about the player himself is lowered, the others
  // raised, and a story carrying points keeps its direction.
  player->AddSpinPoints(story(2, 2), 1);
  page(2).setDefaultDirections();
  EXPECT_EQ(player->spinDirections.getValue(0), 0);
  EXPECT_EQ(player->spinDirections.getValue(1), 1);
  EXPECT_EQ(player->spinDirections.getValue(2), 7);
}

TEST_F(Spin, TheFormCutsThePageBelowItsStoriesAndPaintsThem) {
  TImageList issuePictures(32, 32);
  for (int i = 0; i < 22; ++i) {
    TBitmap cell(32, 32);
    cell.Canvas->Brush->Color = RGB(200, 10 * i, 0);
    cell.Canvas->FillRect(Rect(0, 0, 32, 32));
    issuePictures.Add(&cell, nullptr);
  }
  view.issueImages = &issuePictures;
  TspinMeistersForm form(nullptr, view);
  form.setDay(2);
  form.Show();
  EXPECT_EQ(form.outline().size(), 40u);
  EXPECT_EQ(form.outline().back().y, form.HUDShape[2]->Top + form.HUDShape[2]->Height + 6);
  EXPECT_FALSE(form.increaseCPButton[0]->ShowHint);
  EXPECT_TRUE(form.increaseCPButton[2]->ShowHint);
  EXPECT_TRUE(form.NextNewsBoxButton->ShowHint);
  EXPECT_EQ(form.volumeNumberLabel->Left + form.volumeNumberLabel->Width, 679);
  EXPECT_LE(form.headlineLabel[0]->Width, form.ClientWidth - 50);
  const TCanvas* face = form.backBuffer()->Canvas;
  EXPECT_EQ(face->Pixels[form.issueButton[1]->Left + 4][form.issueButton[1]->Top + 4], RGB(200, 80, 0));
  SavePicture(*form.backBuffer(), "spin_form.png");

  // A click on row 1's increase button spends a point and shows it.
  Click(form, form.increaseCPButton[1]);
  EXPECT_EQ(player->GetSpinPoints(story(2, 1)), 1);
  EXPECT_EQ(form.CPLabel[1]->Caption.substr(0, 4), "1 CP");

  // Back two days: one story, the page cut where the second headline stands.
  form.PreviousNewsBoxButtonClick(nullptr);
  form.PreviousNewsBoxButtonClick(nullptr);
  EXPECT_EQ(form.page().day, 0);
  EXPECT_EQ(form.outline().back().y, form.headlineLabel[1]->Top);
  EXPECT_TRUE(form.increaseCPButton[0]->ShowHint);
  EXPECT_FALSE(form.WindowRegion().Contains(300, form.headlineLabel[1]->Top + 20));
  EXPECT_TRUE(form.WindowRegion().Contains(300, 150));

  char space = ' ';
  form.FormKeyPress(nullptr, space);
  EXPECT_EQ(form.ModalResult, 1);
  form.Hide();
}

TEST_F(Spin, TurnNewsOpensOnTheFirstDayWithAStory) {
  FakeMainScreen host;
  host.running = game.get();
  int shownDay = -1;
  Application->ScriptModal([&](TForm& f) {
    if (auto* spin = dynamic_cast<TspinMeistersForm*>(&f)) shownDay = spin->page().day;
    f.ModalResult = 1;
  });
  game->newsHistory.front()->Clear();
  EXPECT_TRUE(showTurnNews(host, view));
  EXPECT_EQ(shownDay, 2);
  EXPECT_EQ(host.takeLog(), (std::vector<std::string>{"refreshHud"}));
  game->newsHistory.back()->Clear();
  EXPECT_FALSE(showTurnNews(host, view));
}
