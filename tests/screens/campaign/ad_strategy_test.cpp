// The ad strategy screen on the mini game (three regions): its lines, and
// the ad switched on and off region by region under the ban, halts, run
// limits, pacts, free credits and the electoral strategy.
#include "screens/campaign/ad_strategy_form.h"

#include <gtest/gtest.h>

#include "data/ads/ad_box.h"
#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/player/player.h"
#include "data/world/relations.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "recorded_prompts.h"

namespace {

// Runs each test against the three-region mini game as the current player. Prompts raised by a
// presenter go into `recorded`, and tests read them back with take(), which also empties the list.
class AdStrategy : public InfoScreen {
 protected:
  // InfoScreen::SetUp runs first because every line after it reads `game`.
  void SetUp() override {
    InfoScreen::SetUp();
    view = BuildView(false);
    player = game->currentPlayer;
    box = player->adBox.get();
  }
  // A finished ad of the first type, aimed at `target`.
  int addAd(int target, bool universal = false, int maxRuns = -1) {
    // The ad starts unfinished. FinishProduction and then UpdatePowers make it a finished ad with
    // its powers set before its index is returned. The index is taken as the last one, GetCount()
    // - 1.
    box->CreateAd(target, 0, "TV", 20000, 5, 50, 2, 0, 1.0, 5, 0, 0, maxRuns, universal, 10, 2);
    const int ad = box->GetCount() - 1;
    box->FinishProduction(ad);
    box->UpdatePowers();
    return ad;
  }
  TAdStrategy presenter(int ad) { return TAdStrategy(game.get(), ad, false, nullptr, recorded.prompts()); }
  // Gives one flag per region, in region order, so a whole on/off pattern can be compared with a
  // single vector.
  std::vector<bool> onAir(int ad) {
    std::vector<bool> out;
    for (int r = 0; r < game->getNumRegions(); ++r) out.push_back(box->IsRunningInRegion(ad, r));
    return out;
  }

  TMainScreenView view;
  TPlayer* player = nullptr;
  AdBox* box = nullptr;
  RecordedPrompts recorded;
};

}  // namespace

// The seat count is right-aligned in four columns and followed by a space. The name is padded to
// 31 columns and followed by a space. A 32-character name keeps 29 characters and gets "..", so it
// still fills 31 columns.
TEST(AdStrategyLine, NamesOfThirtyOneCharactersShowWholeLongerOnesAreCut) {
  const struct {
    std::string seats, name, start;
  } cases[] = {
      {"7", "North", "   7 North                           "},
      {"120", std::string(31, 'a'), " 120 " + std::string(31, 'a') + " "},
      {"", std::string(32, 'b'), "     " + std::string(29, 'b') + ".. "},
  };
  for (const auto& c : cases) EXPECT_EQ(adStrategyLineStart(c.seats, c.name), c.start) << c.name;
}

TEST_F(AdStrategy, LinesShowSeatsPowerStateRunsAndFreeCredits) {
  // A limit of three runs, with two runs already made in region 1, produces the "2/3" that only
  // region 1's line carries.
  const int ad = addAd(0, false, 3);
  box->AddRunInRegion(ad, 1);
  box->AddRunInRegion(ad, 1);
  game->setAdInRegion(0, ad, 1, 1, true);
  TAdStrategy p = presenter(ad);
  p.open();
  ASSERT_EQ(p.lines().size(), 3u);
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    const TPoliticalUnit* region = game->getRegion(r);
    const TElectionEvent* contest = region->GetElectionEventForParty(nullptr);
    // When a region has no contest, its seat column is left blank.
    const std::string seats = contest ? std::to_string(contest->GetSeats()->totalSeats) : "";
    std::string expected = adStrategyLineStart(seats, region->description->name) + " Power: " +
                           std::to_string(game->getAdPower(0, 0, 0, r, box->GetPower(ad), 2)) + ", " +
                           box->GetRegionStatusText(ad, r);
    if (r == 1) expected += ", 2/3 turns FREE";
    EXPECT_EQ(p.lines()[static_cast<size_t>(r)], expected);
  }
  EXPECT_EQ(box->GetRegionStatusText(ad, 1), "Running");
  // Without regionalism the power goes and two spaces stand before the state.
  game->regionalism_on = false;
  // fillLines rebuilds the lines from the current game state without calling open again, so the
  // regionalism change shows up.
  p.fillLines();
  EXPECT_EQ(p.lines()[0], adStrategyLineStart(p.lines()[0].substr(1, 3), "North") + "  Not running");
}

TEST_F(AdStrategy, SwitchingOnRefusesUnderTheBanAHaltWithoutFundsAndABackfire) {
  const int ad = addAd(0);
  struct Case {
    const char* name;
    int ban;  // ban_days_before_election
    int halted, funds, backfired;
    std::vector<std::string> said;
    bool on, stillHalted;
  };
  // In these cases, a ban value of -2 blocks switching on from the first day and -1 allows it. The
  // last case shows that one unit of funds is enough to lift a halt.
  const Case cases[] = {
      {"banned from the start", -2, 0, 100, 0, {TAdStrategy::kBanned}, false, false},
      {"halted, no funds", -1, 1, 0, 0, {TAdStrategy::kNoFunds}, false, true},
      {"halted, backfired", -1, 1, 1, 1, {TAdStrategy::kBackfired}, false, true},
      {"halted with one unit of funds", -1, 1, 1, 0, {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game->ban_days_before_election = c.ban;
    box->SetHalted(ad, c.halted);
    box->SetBackfired(ad, c.backfired);
    player->leader->SetFunds(c.funds);
    // Region 0 is switched off before each case, so no case starts with the ad already on from the
    // case before it.
    game->setAdInRegion(0, ad, 0, 0, false);
    TAdStrategy p = presenter(ad);
    p.open();
    // The fill count is taken before the add so the test can tell whether the list was rebuilt.
    const int fills = p.fills();
    box->GetAd(ad)->power = 50;
    // addSelected returns the number of regions switched on, or -1 when it refuses.
    EXPECT_EQ(p.addSelected({0}, 0), c.on ? 1 : -1);
    EXPECT_EQ(recorded.take(), c.said);
    EXPECT_EQ(box->IsRunningInRegion(ad, 0), c.on);
    EXPECT_EQ(box->IsHalted(ad) != 0, c.stillHalted);
    // A refusal leaves the list as it was.
    EXPECT_EQ(p.fills() != fills, c.on);
  }
  // Off is always allowed, ban or not.
  game->ban_days_before_election = -2;
  // removeAll needs no open, and it clears every region even under the ban.
  TAdStrategy p = presenter(ad);
  p.removeAll();
  EXPECT_EQ(onAir(ad), (std::vector<bool>{false, false, false}));
}

TEST_F(AdStrategy, SelectionNotesPowerZeroOnceAndTellsEachRegionAtItsLimit) {
  const int ad = addAd(0, false, 1);
  TAdStrategy p = presenter(ad);
  p.open();
  // Both calls are refused with kSelectFirst: the first has an empty selection, and the second has
  // a selection but a current index of -1.
  EXPECT_EQ(p.addSelected({}, -1), -1);
  EXPECT_EQ(p.addSelected({1}, -1), -1);
  EXPECT_EQ(recorded.take(), (std::vector<std::string>{TAdStrategy::kSelectFirst, TAdStrategy::kSelectFirst}));

  // The power-zero note is said once for the whole add, even though three regions are selected.
  box->GetAd(ad)->power = -100;  // power 0 everywhere
  box->AddRunInRegion(ad, 2);
  // The result is 2: regions 0 and 1 go on air, and region 2, already at its one-run limit, is
  // refused by name.
  EXPECT_EQ(p.addSelected({0, 1, 2}, 1), 2);
  EXPECT_EQ(recorded.take(),
            (std::vector<std::string>{TAdStrategy::kPowerZero,
                                      "This ad has been run the maximum number of times for " +
                                          game->getRegion(2)->description->name + ", so won't be run there."}));
  EXPECT_EQ(onAir(ad), (std::vector<bool>{true, true, false}));

  p.removeSelected({0}, 0);
  EXPECT_EQ(onAir(ad), (std::vector<bool>{false, true, false}));
}

TEST_F(AdStrategy, AllRegionsTellTheLimitOnceAndAUniversalAdActsEverywhere) {
  const int ad = addAd(0, false, 1);
  // Regions 0 and 2 are at the limit and the ad is halted, so addAll can only reach region 1. With
  // 500 funds, the halt can be lifted.
  box->AddRunInRegion(ad, 0);
  box->AddRunInRegion(ad, 2);
  box->SetHalted(ad, 1);
  player->leader->SetFunds(500);
  TAdStrategy p = presenter(ad);
  p.open();
  EXPECT_EQ(p.addAll(), 1);
  // kRunAgain is said first, for the halt. The limit is then reported in one combined message
  // instead of once per region.
  EXPECT_EQ(recorded.take(), (std::vector<std::string>{TAdStrategy::kRunAgain,
                                                       "This ad has been run the maximum number of times for some of "
                                                       "the regions selected, and won't be run there."}));
  EXPECT_EQ(onAir(ad), (std::vector<bool>{false, true, false}));

  const int universal = addAd(0, true, 1);
  box->AddRunInRegion(universal, 1);
  TAdStrategy u = presenter(universal);
  u.open();
  // A universal ad gives the screen a different title.
  EXPECT_EQ(u.title(), "Select To Run Ad");
  // Add to Ad with nothing selected still acts on every region.
  EXPECT_EQ(u.addSelected({}, -1), 2);
  EXPECT_EQ(recorded.take(),
            (std::vector<std::string>{"This ad has been run the maximum number of times, and so won't be run."}));
  EXPECT_EQ(onAir(universal), (std::vector<bool>{true, false, true}));
  // For a universal ad, removeSelected with nothing selected clears every region.
  u.removeSelected({}, -1);
  EXPECT_EQ(onAir(universal), (std::vector<bool>{false, false, false}));
}

TEST_F(AdStrategy, APactSwitchesAnAttackAdOffOnOpeningAndRefusesSwitchingOn) {
  // The target is player 2, which makes this an attack ad on the player the pact is then signed
  // with.
  const int ad = addAd(2);
  box->GetAd(ad)->power = 50;
  TAdStrategy before = presenter(ad);
  before.open();
  before.addAll();
  ASSERT_EQ(onAir(ad), (std::vector<bool>{true, true, true}));
  // take() is called here only to empty the prompts of the pre-pact adds.
  recorded.take();

  player->leader->relations->AddPact(game->getPlayer(2)->leader.get());
  const std::string pact =
      "You are in a Non-Aggression Pact with " + game->getPlayer(2)->leader->lastName + ". Please select a different Ad to run.";
  TAdStrategy p = presenter(ad);
  p.open();
  EXPECT_EQ(onAir(ad), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(p.addSelected({0}, 0), -1);
  EXPECT_EQ(p.addAll(), -1);
  // There are three pact messages: one from open, which also switches the ad off, one from
  // addSelected and one from addAll.
  EXPECT_EQ(recorded.take(), (std::vector<std::string>{pact, pact, pact}));
  EXPECT_EQ(onAir(ad), (std::vector<bool>{false, false, false}));
}

TEST_F(AdStrategy, StrategyRegionsAreAddedAndSuccessIsToldOnlyWhenSomethingWasAdded) {
  const int ad = addAd(0);
  box->GetAd(ad)->power = 50;
  ElectoralStrategy& strategy = *player->generalStrategy;
  // With no targets, the strategy add says kEmptyStrategy and switches nothing on.
  strategy.ClearTargets();
  TAdStrategy p = presenter(ad);
  p.open();
  p.addStrategyRegions();
  EXPECT_EQ(recorded.take(), (std::vector<std::string>{TAdStrategy::kEmptyStrategy}));
  EXPECT_EQ(onAir(ad), (std::vector<bool>{false, false, false}));

  strategy.SetTargeted(game->getRegion(0), true);
  strategy.SetTargeted(game->getRegion(2), true);
  // strategyLines lists the targeted regions' indices in region order.
  ASSERT_EQ(p.strategyLines(), (std::vector<int>{0, 2}));
  // Under the ban nothing is added, and no success is claimed.
  game->ban_days_before_election = -2;
  // Under the ban, the refusal replaces the success message instead of being followed by it.
  p.addStrategyRegions();
  EXPECT_EQ(recorded.take(), (std::vector<std::string>{TAdStrategy::kBanned}));
  game->ban_days_before_election = -1;
  p.addStrategyRegions();
  EXPECT_EQ(recorded.take(), (std::vector<std::string>{"Regions from your Electoral College Strategy added."}));
  EXPECT_EQ(onAir(ad), (std::vector<bool>{true, false, true}));
}

TEST_F(AdStrategy, FreeCreditModeMarksRegionsAndEndsWhenTheCreditsAreGone) {
  // A box whose scenario grants the TV ad one and a half free credits.
  auto table = std::make_unique<TStringList>();
  for (const char* line : {"TV", "@num_credits", "1.5"}) table->Add(line);
  // Replacing the box destroys the one `box` pointed to, so `box` is pointed at the new box before
  // it is used.
  player->adBox = std::make_unique<AdBox>(game->getNumRegions() + 1, 5, 1000, 1, std::move(table), game.get());
  box = player->adBox.get();
  const int ad = addAd(0);
  box->GetAd(ad)->power = 50;
  TAdStrategy p = presenter(ad);
  p.open();
  EXPECT_TRUE(p.freeCreditsShown());
  // The credit count is shown with two decimals.
  EXPECT_EQ(p.freeCreditsText(), "Free Credits Available: 1.50");
  EXPECT_FALSE(p.freeCreditMode());
  p.toggleFreeCredits();
  EXPECT_TRUE(p.freeCreditMode());
  EXPECT_EQ(recorded.take(), (std::vector<std::string>{TAdStrategy::kFreeMode}));
  // In free mode, a region that is added gets " FREE" at the end of its line, while regions that
  // were not added stay unmarked.
  p.addSelected({0}, 0);
  EXPECT_EQ(p.lines()[0].substr(p.lines()[0].size() - 5), " FREE");
  EXPECT_EQ(p.lines()[1].find("FREE"), std::string::npos);
  // Once the credits are used up the next rebuild ends the mode.
  box->RecordFreeCreditsUsed("TV", 1.5);
  p.fillLines();
  EXPECT_FALSE(p.freeCreditsShown());
  EXPECT_FALSE(p.freeCreditMode());
  EXPECT_EQ(p.freeCreditsText(), "");
}

TEST_F(AdStrategy, TheFormShowsTheLinesAndKeepsTheSelectionOfARefusedAdd) {
  const int ad = addAd(0);
  box->GetAd(ad)->power = 50;
  TAdStrategyForm form(nullptr, view, ad);
  form.Show();
  // There is one list line per region, and each line is the presenter's text unchanged.
  TListBox* list = form.electoralStrategyRegionsListBox;
  ASSERT_EQ(list->Items->Count(), 3);
  EXPECT_EQ(list->Items->Get(0), form.presenter().lines()[0]);
  EXPECT_TRUE(form.addAllToAdImage->Visible);
  EXPECT_FALSE(form.StrategyModeImage->Visible);  // no primaries
  // With the mode plate hidden, the strategy plate sits at a top of 54.
  EXPECT_EQ(form.StrategyImage->Top, 54);

  // Both the selection flag and ItemIndex are set, matching what a user click leaves behind.
  list->SetSelected(1, true);
  list->ItemIndex = 1;
  game->ban_days_before_election = -2;
  form.addToAdImage0Click(nullptr);
  // The form sends its prompts to the fixture's `messages`, not to `recorded`.
  EXPECT_EQ(messages, (std::vector<std::string>{TAdStrategy::kBanned}));
  EXPECT_TRUE(list->Selected(1));
  game->ban_days_before_election = -1;
  form.addToAdImage0Click(nullptr);
  EXPECT_TRUE(box->IsRunningInRegion(ad, 1));
  EXPECT_FALSE(list->Selected(1));
  EXPECT_NE(list->Items->Get(1).find("Running"), std::string::npos);
  form.Repaint();
  TBitmap face;
  face.AssignImage(form.Face());
  SavePicture(face, "ad_strategy_form.png");
  form.Hide();
}

TEST_F(AdStrategy, TheStrategyPlatesShowTheirWordsInWhite) {
  // Switching primaries on makes the form show the mode plate next to the strategy plate.
  game->primaries_on = true;
  const int ad = addAd(0);
  TAdStrategyForm form(nullptr, view, ad);
  form.Show();
  ASSERT_TRUE(form.StrategyModeImage->Visible);
  form.Repaint();
  const QImage face = form.Face();
  // White ink inside each plate, away from its one-pixel white frame.
  auto inkIn = [&face](const TImage* plate) {
    int ink = 0;
    for (int y = plate->Top + 2; y < plate->Top + plate->Height - 2; ++y)
      for (int x = plate->Left + 2; x < plate->Left + plate->Width - 2; ++x)
        if ((face.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) ++ink;
    return ink;
  };
  // More than 20 white pixels inside a plate shows that its words were painted.
  EXPECT_GT(inkIn(form.StrategyImage), 20) << "Strategy";
  EXPECT_GT(inkIn(form.StrategyModeImage), 20) << "Primaries";
  TBitmap picture;
  picture.AssignImage(face);
  SavePicture(picture, "ad_strategy_form_primaries.png");
  form.Hide();
}
