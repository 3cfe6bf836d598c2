/*
 * Checks the research screen through TResearchPresenter and TresearchForm on the InfoScreen
 * fixture's game. The fixture gives the current player's HQ 30 command points and a 7-day turn. It
 * replaces the presenter's focus chooser with a callback that logs each request and returns
 * answer, so a test sets answer before beginResearch. found() makes breakthroughs that are already
 * found, which the scandal rows and leak buttons read. Message boxes go to a BoxRecorder, whose
 * answers are used in order.
 */
#include "screens/campaign/research_form.h"

#include <gtest/gtest.h>

#include "box_recorder.h"
#include "data/activities/research.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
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

namespace {

class ResearchScreen : public InfoScreen {
 protected:
  void SetUp() override {
    InfoScreen::SetUp();
    view = BuildView();
    player = game->currentPlayer;
    research = player->research.get();
    hq = player->hq.get();
    // With 30 free and 7 days a turn, a research at 1 CP a day costs 7 to start.
    hq->cpTotal = 30;
    hq->cpSpent = 0;
    game->daysPerTurn = 7;
  }
  // A finished breakthrough, as the engine leaves a found one.
  int found(int subject, int target, int inUse = 0, int where = -1) {
    // Starts a research, then marks it no longer under way with the given use and place; returns
    // its index, the last in the list.
    research->StartResearch(subject, target);
    Breakthrough& b = *research->breakthroughs.back();
    b.beingResearched = 0;
    b.inUse = inUse;
    b.usedWhere = where;
    return research->GetCount() - 1;
  }
  // Routes each focus request to asked and answers with answer as it stands at the moment of the
  // request.
  TResearchPresenter presenter() {
    TResearchPresenter p(game.get(), player, nullptr);
    p.chooseFocus = [this](const TFocusRequest& request) {
      asked.push_back(request);
      return answer;
    };
    return p;
  }
  std::string lastName(int i) { return game->getPlayer(i)->leader->lastName; }

  TMainScreenView view;
  TPlayer* player = nullptr;
  Research* research = nullptr;
  HQ* hq = nullptr;
  // Subject 6 for target 0: an issue insight for the player himself.
  TFocusChoice answer{1, 6, 0, false};
  std::vector<TFocusRequest> asked;
};

TEST_F(ResearchScreen, StartingAndStoppingSpendAndRefundTheSameAmount) {
  BoxRecorder boxes;
  TResearchPresenter p = presenter();
  p.updateTexts();
  // With nothing under way, the research and rate texts are empty.
  EXPECT_EQ(p.researchText, "");
  EXPECT_EQ(p.rateText, "");

  // An issue: an insight, for the player himself.
  p.beginResearch();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Select Research Focus");
  EXPECT_EQ(asked[0].row, 0);
  EXPECT_EQ(asked[0].player, player->playerIndex);
  EXPECT_EQ(asked[0].mode, fmResearch);
  // Starting charges the whole turn at once: 1 CP/day × 7 days = 7.
  EXPECT_EQ(hq->cpSpent, 7);
  EXPECT_TRUE(research->IsResearching());
  EXPECT_EQ(p.lastSound, "sounds/insight.wav");
  EXPECT_EQ(p.researchText, "Researching ... Insight");
  EXPECT_EQ(p.subjectText, game->getIssueNameOrRandom(6));
  EXPECT_EQ(p.chanceText, "1% chance of completion");
  EXPECT_EQ(p.rateText, "1 CP/Day");

  // No keeps it; Yes pauses it and gives the seven back.
  boxes.answers = {7, 6};
  // The recorder answers the first stop question with 7 and the second with 6. The first keeps the
  // research; the second stops it and refunds all 7.
  p.beginResearch();
  EXPECT_TRUE(research->IsResearching());
  EXPECT_EQ(hq->cpSpent, 7);
  p.beginResearch();
  EXPECT_FALSE(research->IsResearching());
  EXPECT_EQ(hq->cpSpent, 0);
  // Both calls made while research was under way asked the stop question.
  EXPECT_EQ(boxes.game, std::vector<std::string>(2, std::string(TResearchPresenter::kStopQuestion) + " [Yes/No]"));

  // An attribute: a scandal on another candidate.
  answer = {1, 2, 1, false};
  p.beginResearch();
  EXPECT_EQ(p.lastSound, "sounds/scandal.wav");
  EXPECT_EQ(p.researchText, "Researching ... Scandal");
  EXPECT_EQ(p.subjectText, game->getIssueNameOrRandom(2) + "/" + lastName(1));
  // Only two chooser requests in all: the two calls made while research was under way did not ask.
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(ResearchScreen, RefusalsSpendNothing) {
  BoxRecorder boxes;
  struct Case {
    const char* name;
    TFocusChoice choice;
    int free;
    const char* message;
  };
  // Each case sets how many points are free; the second needs 7 but has 6.
  const Case cases[] = {
      {"cancelled", {-1, 6, 0, false}, 30, nullptr},
      {"not enough points", {1, 6, 0, false}, 6, TResearchPresenter::kNoCPs},
      // Nobody else listed: the chooser leaves the player as the target.
      {"an attribute of himself", {1, 1, 0, false}, 30, TResearchPresenter::kNobodyElse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.game.clear();
    // Spent is set so exactly c.free of the 30 remain.
    hq->cpSpent = 30 - c.free;
    answer = c.choice;
    TResearchPresenter p = presenter();
    p.beginResearch();
    EXPECT_FALSE(research->IsResearching());
    EXPECT_EQ(research->GetCount(), 0);
    // A refusal must not start research, add a breakthrough or charge points.
    EXPECT_EQ(hq->cpSpent, 30 - c.free);
    EXPECT_EQ(boxes.game, c.message ? std::vector<std::string>{std::string(c.message) + " [OK]"}
                                    : std::vector<std::string>{});
  }
}

// The turn's recount charges a research under way again; stopping it later
// gives back what the recount charged, in the new turn's days.
TEST_F(ResearchScreen, TheLedgerHoldsAcrossATurnsBoundary) {
  BoxRecorder boxes;
  TResearchPresenter p = presenter();
  p.beginResearch();
  // countHqUsage recomputes spending from the research under way.
  game->countHqUsage();
  EXPECT_EQ(hq->cpSpent, 7) << "the recount agrees with what starting spent";
  // The general election: one day a turn from now on.
  game->daysPerTurn = 1;
  game->countHqUsage();
  // With one-day turns the recount charges 1.
  EXPECT_EQ(hq->cpSpent, 1);
  p.beginResearch();
  // Stopping refunds the recount's 1, not the 7 paid at the start.
  EXPECT_EQ(hq->cpSpent, 0);
  game->countHqUsage();
  EXPECT_EQ(hq->cpSpent, 0);
}

TEST_F(ResearchScreen, TheFirstThreeFoundScandalsAreListed) {
  found(5, -1);                             // an insight: never listed
  const int a = found(0, 1);                // a scandal
  research->StartResearch(1, 2);            // under way
  const int b = found(2, 2, 1, 0);          // leaked
  research->StartResearch(3, 1);            // paused before it was found
  research->breakthroughs.back()->paused = 1;
  const int c = found(1, 1, 1, 1);          // an ad's
  found(0, 2);                              // a fourth: no row
  TResearchPresenter p = presenter();
  p.updateTexts();
  // Rows take found scandals in list order. They skip the insight, the one under way and the
  // paused one; the fourth found scandal gets no row.
  EXPECT_EQ(p.rows[0].breakthrough, a);
  EXPECT_EQ(p.rows[1].breakthrough, b);
  EXPECT_EQ(p.rows[2].breakthrough, c);
  EXPECT_EQ(p.rows[0].whoIssue, game->getFocusTargetText(1, 0));
  EXPECT_EQ(p.rows[0].damage, "Damage: " + research->getScandalDamageString(a));
  // inUse 0 reads "Not used", usedWhere 0 "Leaking" and usedWhere 1 "Used by ad".
  EXPECT_EQ(p.rows[0].release, "Not used");
  EXPECT_EQ(p.rows[1].release, "Leaking");
  EXPECT_EQ(p.rows[2].release, "Used by ad");
}

TEST_F(ResearchScreen, LeakingAndWithdrawing) {
  BoxRecorder boxes;
  const int a = found(0, 1);
  TResearchPresenter p = presenter();
  // leak toggles: the first call leaks, the second withdraws.
  p.leak(a);
  EXPECT_EQ(p.rows[0].release, "Leaking");
  p.leak(a);
  EXPECT_EQ(p.rows[0].release, "Not used");

  // A pact forbids a new leak, not withdrawing one made before it.
  player->leader->relations->AddPact(game->getPlayer(1)->leader.get());
  // The pact is with player 1, the scandal's target.
  p.leak(a);
  EXPECT_FALSE(research->IsInUse(a));
  EXPECT_EQ(boxes.game.back(), "You are in a Non-Aggression Pact with " + lastName(1) +
                                   ". Please select a different scandal to release. [OK]");
  // Sets the leak directly, past the presenter's pact check, as a leak made before the pact would
  // be.
  research->ToggleLeak(a, 0);
  // Withdrawing is still allowed under the pact.
  p.leak(a);
  EXPECT_FALSE(research->IsInUse(a));

  // An ad's scandal stays the ad's.
  const int c = found(1, 2, 1, 1);
  // A leak of an ad's scandal is refused and leaves it with the ad.
  p.leak(c);
  EXPECT_TRUE(research->IsInUse(c));
  EXPECT_EQ(research->GetUsedWhere(c), 1);
  EXPECT_EQ(boxes.game.back(), std::string(TResearchPresenter::kUsedByAd) + " [OK]");
}

TEST_F(ResearchScreen, TheScreenStartsResearchThroughTheChooserAndPaints) {
  found(0, 1);
  found(2, 2, 1, 0);
  TresearchForm form(nullptr, view);
  form.Show();
  // With two found scandals, leak buttons 0 and 1 are in use and button 2 is not; Tag holds the
  // row.
  EXPECT_FALSE(form.leakButton[1]->ShowHint);
  EXPECT_TRUE(form.leakButton[2]->ShowHint);
  EXPECT_EQ(form.leakButton[1]->Tag, 1);
  EXPECT_EQ(form.scandalReleaseLabel[1]->Caption, "Leaking");
  // The real chooser: the issue row 8, then OK.
  Application->ScriptModal([](TForm& dialog) {
    auto& chooser = dynamic_cast<TselectFocusForm&>(dialog);
    EXPECT_EQ(chooser.presenter.title, "Select Research Focus");
    Click(chooser, chooser.issueShape[8]);
    Click(chooser, chooser.okButton);
  });
  Click(form, form.beginResearchButton);
  // No scripted step is left unused.
  EXPECT_EQ(Application->PendingModalSteps(), 0);
  ASSERT_TRUE(research->IsResearching());
  EXPECT_EQ(research->GetCurrentSubject(), 8);
  EXPECT_EQ(form.researchLabel->Caption, "Researching ... Insight");
  EXPECT_EQ(form.CPLabel->Caption, "1 CP/Day");
  // A leak button under its row.
  Click(form, form.leakButton[0]);
  EXPECT_EQ(form.scandalReleaseLabel[0]->Caption, "Leaking");
  SavePicture(*form.backBuffer(), "research_form.png");
  form.Hide();
}

TEST_F(ResearchScreen, TheOpenerRefreshesThePanels) {
  FakeMainScreen host;
  host.running = game.get();
  // Closes the screen through its done image as soon as it is shown.
  Application->ScriptModal([](TForm& dialog) { Click(dialog, dynamic_cast<TresearchForm&>(dialog).doneImage); });
  researchButtonClick(host, view);
  // One HUD refresh after the screen closes.
  EXPECT_EQ(host.takeLog(), std::vector<std::string>{"refreshHud"});
}

}  // namespace
