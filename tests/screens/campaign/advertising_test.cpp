// The advertising screen on the mini game: the ad in production and its
// budget, type and Create Now, new ads through the focus chooser, paging,
// deleting, the texts of the rows and the information block, and the
// painted face.
#include "screens/campaign/advertising_form.h"

#include <gtest/gtest.h>

#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/ads/ad_box.h"
#include "data/ads/ad_types.h"
#include "data/candidates/leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "box_recorder.h"
#include "click.h"
#include "fake_main_screen.h"
#include "screens/campaign/ad_strategy_form.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/random.h"
#include "recorded_prompts.h"
#include "shared/chance.h"
#include "screens/campaign/theme_slots.h"

namespace {

// Runs each test against the mini game's current player, with hot seat 0. Prompts from the
// presenter go into `recorded`.
class Advertising : public InfoScreen {
 protected:
  void SetUp() override {
    InfoScreen::SetUp();
    view = BuildView(false);
    player = game->currentPlayer;
    box = player->adBox.get();
    game->hotSeatIndex = 0;
  }
  // Makes a finished ad with no run limit. It is taken as the last index in the box.
  int addFinished(int target = 0) {
    box->CreateAd(target, 0, "TV", 20000, 5, 50, 2, 0, 1.0, 5, 0, 0, -1, false, 10, 2);
    const int ad = box->GetCount() - 1;
    box->FinishProduction(ad);
    box->UpdatePowers();
    return ad;
  }
  // An ad in production, as the screen starts one, accepted for `target`.
  void startAd(TAdvertising& p, int target = 0, int focus = 5) {
    // The stub chooser accepts: its first field is 1, where kFocusChooserCancelled would cancel.
    // It answers with `focus` and `target`, so toggleAd starts the production that way.
    p.chooseFocus = [=](const std::string&, int, int, int, int) { return TFocusChoice{1, focus, target}; };
    p.toggleAd();
  }
  TAdvertising presenter() { return TAdvertising(game.get(), false, nullptr, recorded.prompts()); }

  TMainScreenView view;
  TPlayer* player = nullptr;
  AdBox* box = nullptr;
  RecordedPrompts recorded;
};

}  // namespace

TEST(AdvertisingTexts, AveragePowerInTenths) {
  const std::pair<int, const char*> cases[] = {
      {0, "Ave. Power: ---"}, {7, "Ave. Power: 0.7"}, {35, "Ave. Power: 3.5"}, {-5, "Ave. Power: -0.5"}};
  // Zero tenths prints "---". Otherwise the value is divided by ten with one decimal, so 35 gives
  // 3.5 and -5 keeps its sign as -0.5.
  for (auto [tenths, text] : cases) EXPECT_EQ(averagePowerText(tenths), text);
}

TEST_F(Advertising, ANewAdComesFromTheChooserAndACancelLeavesTheBoxAndInsightsAsTheyWere) {
  // Breakthrough 7 is found, but no insight is in use before the chooser runs.
  player->research->AddFoundBreakthrough(7, -1);
  ASSERT_FALSE(player->research->IsInUse(0));
  TAdvertising p = presenter();
  p.show();
  std::string asked;
  // The chooser in ad mode lends the ad in production an insight on row 7,
  // then the player cancels.
  p.chooseFocus = [&](const std::string& title, int focus, int target, int mode, int flag) {
    asked = title + " " + std::to_string(focus) + " " + std::to_string(target) + " " + std::to_string(mode) + " " +
            std::to_string(flag);
    // By the time the chooser is asked, the new ad already exists in the box with quality 2, the
    // first type and a budget of 20000.
    EXPECT_EQ(box->GetCount(), 1);
    EXPECT_EQ(box->GetQuality(0), 2);
    EXPECT_EQ(box->GetName(0), game->adTypes->GetId(0));
    EXPECT_EQ(box->GetProductionBudget(0), 20000);
    // The chooser lends an insight and then cancels. toggleAd has to undo both the ad and the
    // insight.
    box->SetUsesInsight(box->getNumAdMaking(), 1);
    player->research->MarkInsightInUse(7);
    return TFocusChoice{kFocusChooserCancelled, 7, 0};
  };
  p.toggleAd();
  // The chooser is asked with focus 0, target 0, mode 3 and flag 1.
  EXPECT_EQ(asked, "Select Ad Focus 0 0 3 1");
  EXPECT_EQ(box->GetCount(), 0);
  EXPECT_FALSE(player->research->IsInUse(0));
  // -1 means no row is shown in the information block. Once a production starts, it becomes -2.
  EXPECT_EQ(p.infoSelection(), -1);

  startAd(p, 2, 9);
  ASSERT_TRUE(p.producing());
  EXPECT_EQ(box->GetFocus(0), 9);
  EXPECT_EQ(box->GetTargetPlayer(0), 2);
  EXPECT_EQ(p.infoSelection(), -2);
  EXPECT_EQ(p.blurb(), "Television spot");
}

TEST_F(Advertising, CharismaGivesAPositiveAdItsBonusByChance) {
  struct Case {
    const char* name;
    int charisma, target, raw;
    int bonus, draws;
  };
  // chance(25) succeeds when 2500 > the draw.
  const Case cases[] = {
      {"charisma 3", 3, 0, 0, 0, 0},   {"charisma 5, lucky", 5, 0, 2499, 1, 1},
      {"charisma 5, unlucky", 5, 0, 2500, 0, 1}, {"attack ad", 5, 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (box->GetCount() > 0) box->RemoveAd(0);
    player->leader->charisma = c.charisma;
    auto scripted = std::make_unique<TScriptedRandom>(std::vector<int>{c.raw});
    // `draws` keeps a raw pointer to the scripted source so draws can still be counted after
    // ownership moves into `random`.
    TScriptedRandom* draws = scripted.get();
    TScopedRandom random(std::move(scripted));
    TAdvertising p = presenter();
    startAd(p, c.target);
    EXPECT_EQ(box->GetAd(0)->powerBonus, c.bonus);
    EXPECT_EQ(draws->Drawn(), c.draws);
  }
}

TEST_F(Advertising, TooManyAdsAreRefusedAndStoppingAPaidProductionRefundsNothing) {
  // Filling the box to max_per_player makes the next toggleAd refuse with kTooMany and start
  // nothing.
  for (int i = 0; i < game->max_per_player; ++i) addFinished();
  TAdvertising p = presenter();
  p.show();
  p.chooseFocus = [](const std::string&, int, int, int, int) { return TFocusChoice{1, 5, 0}; };
  p.toggleAd();
  EXPECT_EQ(recorded.take(), (std::vector<std::string>{TAdvertising::kTooMany}));
  EXPECT_FALSE(p.producing());
  // Freeing one slot is enough for the next toggleAd to start a production.
  box->RemoveAd(0);
  p.toggleAd();
  ASSERT_TRUE(p.producing());

  const int funds = player->leader->GetFunds();
  box->SetProductionPaid(p.adInProduction());
  // Once production is marked paid, stopping asks a question. The first No keeps the production
  // and the second Yes ends it. Funds stay unchanged, so nothing is refunded.
  recorded.answers = {false, true};
  p.toggleAd();
  EXPECT_TRUE(p.producing());
  p.toggleAd();
  const std::string question = "Are you sure you want to stop this ad production? (You will lose the cost of making "
                               "the ad.) [Yes/No]";
  EXPECT_EQ(recorded.take(), (std::vector<std::string>{question, question}));
  EXPECT_FALSE(p.producing());
  EXPECT_EQ(player->leader->GetFunds(), funds);
}

TEST_F(Advertising, BudgetCyclesAndTypeChangesUntilProductionBegins) {
  TAdvertising p = presenter();
  startAd(p);
  const int ad = p.adInProduction();
  const TAdTypes& types = *game->adTypes;
  for (int level : {0, 1, 2}) {
    // Each call steps the quality. Starting from quality 2, the level goes 0, then 1, then back to
    // 2. Budget, days and chance are all taken from the type table for that level.
    p.changeBudget();
    EXPECT_EQ(box->GetQuality(ad), level);
    EXPECT_EQ(box->GetProductionBudget(ad), types.GetBudget(0, level));
    EXPECT_EQ(box->GetDaysToMake(ad), types.GetTurnsToMake(0, level));
    EXPECT_EQ(box->GetTotalDaysToMake(ad), types.GetTurnsToMake(0, level));
    EXPECT_EQ(box->GetChanceOfSuccess(ad), types.GetChanceOfSuccess(0, level, false));
  }
  p.showInfo(-1);
  // The type change moves to type 1, RADIO. It also puts the information block back on the
  // production, at -2, even after showInfo(-1).
  p.changeType();
  EXPECT_EQ(box->GetName(ad), "RADIO");
  EXPECT_EQ(box->GetAdType(ad), 1);
  EXPECT_EQ(p.infoSelection(), -2);
  EXPECT_EQ(p.productionTexts().typeName, "Radio");
  EXPECT_TRUE(p.budgetButtonShown());
  EXPECT_TRUE(p.typeButtonShown());
  // Once production has begun, neither the budget nor the type can change, so both buttons hide.
  box->GetAd(ad)->productionBegun = 1;
  EXPECT_FALSE(p.budgetButtonShown());
  EXPECT_FALSE(p.typeButtonShown());
}

TEST_F(Advertising, CreateNowOnlyOnTheFirstDayChargesEvenIntoDebt) {
  TAdvertising p = presenter();
  startAd(p);
  ASSERT_EQ(WholeDay(game->today), WholeDay(game->startDate));
  ASSERT_GT(game->getAdsLeftToMake(0, "TV"), 0);
  EXPECT_TRUE(p.canCreateNow());
  // While Create Now is possible, the days-to-make text stays empty.
  EXPECT_EQ(p.productionTexts().daysToMake, "");
  EXPECT_EQ(p.productionTexts().adsCanCreateNow,
            "Number of this type of ad can create now: " + std::to_string(game->getAdsLeftToMake(0, "TV")));

  game->today = game->startDate + 1;
  EXPECT_FALSE(p.canCreateNow());
  EXPECT_EQ(p.productionTexts().daysToMake, "Days to make: 5");
  game->today = game->startDate;
  player->adCredits.Clear();
  // Holding as many TV credits as the type makes immediately available turns Create Now off, even
  // on the first day.
  for (int i = 0; i < game->adTypes->GetType(0)->immediatelyAvailable; ++i) player->AdjustAdCredits("TV", 1);
  EXPECT_FALSE(p.canCreateNow());
  player->adCredits.Clear();

  player->leader->SetFunds(1000);
  p.createNow();
  EXPECT_FALSE(p.producing());
  // The 20000 cost is charged against 1000 funds, which leaves -19000. Funds are not floored at
  // zero.
  EXPECT_EQ(player->leader->GetFunds(), 1000 - 20000);
  EXPECT_EQ(player->CountAdCredits("TV"), 1);
  EXPECT_EQ(p.infoSelection(), -1);
}

TEST_F(Advertising, PagesOfFourAndTheArrowsAroundTheAdInProduction) {
  for (int i = 0; i < 4; ++i) addFinished();
  game->max_per_player = 20;
  TAdvertising p = presenter();
  startAd(p);
  EXPECT_FALSE(p.downArrowShown());  // 0 + 4 is not below 5 - 1
  EXPECT_EQ(p.adOfRow(3), 3);
  // Index 4 is the production from the first startAd. Replacing it with a finished ad and starting
  // again gives five finished ads plus one in production.
  box->RemoveAd(4);
  addFinished();
  startAd(p);  // five finished and one in production
  // With six ads in the box, 0 + 4 is below 6 - 1, so the down arrow shows.
  EXPECT_TRUE(p.downArrowShown());
  EXPECT_FALSE(p.upArrowShown());
  p.showInfo(2);
  // pageDown moves four rows and clears the information selection.
  p.pageDown();
  EXPECT_EQ(p.pageStart(), 4);
  EXPECT_EQ(p.infoSelection(), -1);
  EXPECT_EQ(p.adOfRow(0), 4);
  EXPECT_EQ(p.adOfRow(1), -1);  // the ad in production is no row
  EXPECT_TRUE(p.upArrowShown());
  p.pageUp();
  EXPECT_EQ(p.pageStart(), 0);
}

TEST_F(Advertising, AnAdOnAirIsDeletedOnlyOnceItCanStop) {
  TAdvertising p = presenter();
  p.show();
  struct Case {
    const char* name;
    int turnsToCancel, stopCountdown;
    bool deleted;
  };
  const Case cases[] = {
      {"on air, stops at once", 0, 0, true},
      {"on air, two turns to stop", 2, 0, false},
      {"stopping", 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int ad = addFinished();
    box->SetTurnsToCancel(ad, c.turnsToCancel);
    // Each case puts the ad on air in region 1 and sets its cancel turns and stop countdown. Only
    // the case with no turns to cancel and no countdown gets to the delete question.
    box->GetAd(ad)->onAir.setValue(1, 1);
    box->SetStopCountdown(ad, 2, c.stopCountdown);
    p.showInfo(0);
    p.deleteAd(0);
    EXPECT_EQ(recorded.take(), c.deleted ? std::vector<std::string>{std::string(TAdvertising::kDeleteQuestion) +
                                                                    " [Yes/No]"}
                                         : std::vector<std::string>{TAdvertising::kRunning});
    EXPECT_EQ(box->GetCount(), c.deleted ? 0 : 1);
    // A refused delete keeps row 0 in the information block.
    EXPECT_EQ(p.infoSelection(), c.deleted ? -1 : 0);
    while (box->GetCount() > 0) box->RemoveAd(0);
  }
}

TEST_F(Advertising, RowAndInformationTexts) {
  const int ad = addFinished();
  box->GetAd(ad)->highlySuccessful = 1;
  box->SetHalted(ad, 1);
  TAdvertising p = presenter();
  p.show();
  TAdRowTexts row = p.rowTexts(0);
  // The mini game's candidate holds Leadership in his theme for himself.
  ASSERT_TRUE(player->theme->IsThemeIssue(0));
  ASSERT_EQ(player->theme->getWhoForIssue(0), 0);
  // " - In Theme" appears only when the focus issue is in the theme for the ad's own target.
  // Aiming the ad at player 2 drops it.
  EXPECT_EQ(row.issuePerson, game->getFocusTargetText(0, 0) + " - In Theme - Television");
  box->SetTargetPlayer(ad, 2);
  EXPECT_EQ(p.rowTexts(0).issuePerson, game->getFocusTargetText(2, 0) + " - Television");
  box->SetTargetPlayer(ad, 0);
  EXPECT_EQ(row.power, "Ave. Power: ---");  // on air nowhere
  EXPECT_EQ(row.intensity, "Highly Successful");
  EXPECT_EQ(row.broadcast, "Broadcast budget: $ " + thousandsText(box->GetRunningCost(ad)) + " / turn");
  EXPECT_EQ(row.status, "Status: Halted");
  // The information texts stay empty until showInfo picks a row.
  EXPECT_EQ(p.infoTexts().productionCost, "");
  p.showInfo(0);
  const TAdInfoTexts info = p.infoTexts();
  EXPECT_EQ(info.productionCost, "Production cost: $ 20,000");
  EXPECT_EQ(info.runningCost, "Running cost ($/person): $ " + formatRealThousands(box->GetCostPerPerson(ad), 3));
  EXPECT_EQ(info.powerRatio, "Power Ratio (Power/$/person): ---");
  // A finished ad has no turns-to-start text.
  EXPECT_EQ(info.turnsToStart, "");

  // On air in one region: the average is that region's power.
  box->SetHalted(ad, 0);
  box->GetAd(ad)->onAir.setValue(1, 1);
  const int power = game->getAdPower(0, 0, 0, 1, box->GetPower(ad), 2);
  ASSERT_GT(power, 0);
  // With one region on air, the average in tenths is that region's power times ten.
  EXPECT_EQ(p.averagePower(ad), power * 10);
  EXPECT_EQ(p.rowTexts(0).power, averagePowerText(power * 10));
  const double ratio = power / box->GetCostPerPerson(ad);
  // The ratio shows two decimals below 10 and none from 10 up.
  EXPECT_EQ(p.infoTexts().powerRatio, "Power Ratio (Power/$/person): " + formatRealThousands(ratio, ratio >= 10 ? 0 : 2));
  game->regionalism_on = false;
  // Without regionalism, the row shows region 0's plain power instead of an average.
  EXPECT_EQ(p.rowTexts(0).power, "Power: " + std::to_string(game->getAdPower(0, 0, 0, 0, box->GetPower(ad), 2)));
}

TEST_F(Advertising, TheAveragePowerWeighsEachRegionByItsSeats) {
  const int ad = addFinished();
  TAdvertising p = presenter();
  p.show();
  box->GetAd(ad)->onAir.setValue(0, 1);
  box->GetAd(ad)->onAir.setValue(2, 1);
  // Returns a reference, so the test can overwrite each region's seat count in place.
  auto seatsOf = [&](int region) -> int& {
    return game->getRegion(region)->GetElectionEventForParty(nullptr)->GetSeats()->totalSeats;
  };
  seatsOf(0) = 1;
  seatsOf(2) = 9;
  // An issue ad, the two regions' voters far apart on it: their powers differ.
  box->SetFocus(ad, 5);
  game->getRegion(0)->issues->GetIssue(5)->centre = -4;
  game->getRegion(2)->issues->GetIssue(5)->centre = 4;
  const int p0 = game->getAdPower(5, 0, 0, 0, box->GetPower(ad), 2);
  const int p2 = game->getAdPower(5, 0, 0, 2, box->GetPower(ad), 2);
  ASSERT_NE(p0, p2);
  // (p0 x 1 + p2 x 9) / 10 in tenths, truncated.
  const int expected = (p0 * 1 + p2 * 9) * 10 / 10;
  // This guard makes sure the weighting actually changes the result, so the test can tell the two
  // methods apart.
  ASSERT_NE(expected, (p0 + p2) * 10 / 2);
  EXPECT_EQ(p.averagePower(ad), expected);
  EXPECT_EQ(p.rowTexts(0).power, averagePowerText(expected));
}

TEST_F(Advertising, AnAttackAdsCaptionCarriesItsBonusAndBackfireChance) {
  TAdvertising p = presenter();
  p.show();
  startAd(p, 2, 11);
  // The mini scenario's first ad type: attack power bonus 2, backfire 10 %.
  EXPECT_EQ(p.productionTexts().caption, game->getFocusTargetText(2, 11) + ", +2 Power (Attack), Backfire 10%");
}

TEST_F(Advertising, TheFacePaintsTheProductionAndTheRowsAndFitsAnAttackCaption) {
  TImageList issuePictures(32, 32);
  // Cell i is filled with green 10 * i, so a sampled pixel shows which focus picture was drawn.
  // Focus 11 is RGB(0, 110, 200) and focus 0 is RGB(0, 0, 200).
  for (int i = 0; i < 22; ++i) {
    TBitmap cell(32, 32);
    cell.Canvas->Brush->Color = RGB(0, 10 * i, 200);
    cell.Canvas->FillRect(Rect(0, 0, 32, 32));
    issuePictures.Add(&cell, nullptr);
  }
  view.issueImages = &issuePictures;
  view.graphicsFolder = "graphics/scenario-specific/united-states-2008/";
  addFinished();
  TadvertisingForm form(nullptr, view);
  // An attack ad on the candidate with the longest name, on an issue.
  form.chooseFocus = [](const std::string&, int, int, int, int) { return TFocusChoice{1, 11, 2}; };
  form.Show();
  EXPECT_TRUE(form.changeBudgetButton->ShowHint);  // hidden: nothing in production
  form.newAdButtonClick(nullptr);
  ASSERT_TRUE(form.presenter().producing());
  EXPECT_FALSE(form.changeBudgetButton->ShowHint);
  // With one finished ad, row 0's delete button shows, row 1's is hidden, and row 0's run/halt
  // button is hidden.
  EXPECT_FALSE(form.deleteButton[0]->ShowHint);
  EXPECT_TRUE(form.deleteButton[1]->ShowHint);
  EXPECT_TRUE(form.runHaltButton[0]->ShowHint);
  const std::string caption = form.newIssuePersonLabel->Caption;
  EXPECT_NE(caption.find("Attacking"), std::string::npos);
  // The attack caption has to end inside the Shape5 frame.
  EXPECT_LE(form.newIssuePersonLabel->Left + form.newIssuePersonLabel->Width, form.Shape5->Left + form.Shape5->Width);
  const TCanvas* face = form.backBuffer()->Canvas;
  // The production's focus picture and row 0's.
  EXPECT_EQ(face->Pixels[form.newAdIssueImage->Left + 5][form.newAdIssueImage->Top + 5], RGB(0, 110, 200));
  EXPECT_EQ(face->Pixels[form.issueImage[0]->Left + 5][form.issueImage[0]->Top + 5], RGB(0, 0, 200));
  SavePicture(*form.backBuffer(), "advertising_form.png");

  // A long caption is cut to the frame with "..".
  game->getPlayer(2)->leader->lastName = std::string(120, 'W');
  form.updateTexts();
  EXPECT_EQ(form.newIssuePersonLabel->Caption.substr(form.newIssuePersonLabel->Caption.size() - 2), "..");
  EXPECT_LE(form.newIssuePersonLabel->Left + form.newIssuePersonLabel->Width, form.Shape5->Left + form.Shape5->Width);
  form.Hide();
}

// Two finished ads, each row's Ad Info, Where and Delete clicked where the
// screen draws them: each acts on its own row's ad, and the second row's ad,
// put on air through its Where, runs at the next turn.
TEST_F(Advertising, EachRowsButtonsActOnTheirOwnAd) {
  addFinished();
  addFinished();
  // The second ad's budget is changed so the information block can tell the two rows apart by
  // cost.
  box->SetProductionBudget(1, 35000);
  player->leader->SetFunds(1000000);
  TadvertisingForm form(nullptr, view);
  form.Show();
  ASSERT_FALSE(form.adInfoButton[1]->ShowHint);

  using screen_test::clickByEvents;
  // Clicking row 1 before row 0 checks that each Ad Info button selects its own row and not just
  // the last one that was shown.
  for (const auto& [row, cost] : {std::pair{1, "Production cost: $ 35,000"}, std::pair{0, "Production cost: $ 20,000"}}) {
    clickByEvents(form, form.adInfoButton[row]);
    EXPECT_EQ(form.presenter().infoSelection(), row);
    EXPECT_EQ(form.adInfoProductionCostLabel->Caption, cost);
  }
  SavePicture(*form.backBuffer(), "advertising_two_ads_info.png");

  // Where on row 1: the strategy screen is given ad 1 and puts it on air
  // everywhere.
  std::vector<int> opened;
  // The modal strategy form is answered by script: it records which ad it was given, puts that ad
  // on air everywhere and closes.
  Application->ScriptModal([&](TForm& f) {
    auto& strategy = dynamic_cast<TAdStrategyForm&>(f);
    opened.push_back(strategy.presenter().adIndex());
    strategy.addAllToAdImageClick(nullptr);
    f.ModalResult = 1;
  });
  clickByEvents(form, form.whereButton[1]);
  EXPECT_EQ(opened, std::vector<int>{1});
  const int regions = game->getNumRegions();
  int onAir[2] = {0, 0};
  for (int ad : {0, 1})
    for (int r = 0; r < regions; ++r) onAir[ad] += box->IsRunningInRegion(ad, r);
  EXPECT_EQ(onAir[0], 0);
  EXPECT_EQ(onAir[1], regions);
  // runAdCampaigns is called on the first day of a turn. It adds one run in each region where an
  // ad is on air, so only ad 1 gains runs.
  ASSERT_TRUE(game->isFirstDayOfTurn());
  game->runAdCampaigns();
  for (int r = 0; r < regions; ++r) {
    EXPECT_EQ(box->GetRunsInRegion(0, r), 0) << r;
    EXPECT_EQ(box->GetRunsInRegion(1, r), 1) << r;
  }

  // Delete on row 1, answered Yes: the first ad stays.
  BoxRecorder boxes;
  // The recorder has no answers queued, so the question gets its default Yes and row 1's ad is
  // removed.
  clickByEvents(form, form.deleteButton[1]);
  EXPECT_EQ(boxes.game, std::vector<std::string>{std::string(TAdvertising::kDeleteQuestion) + " [Yes/No]"});
  ASSERT_EQ(box->GetCount(), 1);
  // The ad that remains has the 20000 budget, which shows it is the first ad.
  EXPECT_EQ(box->GetProductionBudget(0), 20000);
  EXPECT_TRUE(form.deleteButton[1]->ShowHint);
  form.Hide();
}

TEST_F(Advertising, TheOpenerShowsTheScreenThenRefreshesPanelsAndMap) {
  FakeMainScreen host;
  host.running = game.get();
  bool shown = false;
  Application->ScriptModal([&](TForm& f) {
    auto* screen = dynamic_cast<TadvertisingForm*>(&f);
    // The scripted modal checks that the advertising screen is the one shown and that it is owned
    // by the host's form.
    shown = screen && screen->Owner() == host.form.get();
    f.ModalResult = 1;
  });
  adsButtonClick(host, view, nullptr);
  EXPECT_TRUE(shown);
  // After the screen closes, the HUD is refreshed first and the map second.
  EXPECT_EQ(host.takeLog(), (std::vector<std::string>{"refreshHud", "refreshMap"}));
}
