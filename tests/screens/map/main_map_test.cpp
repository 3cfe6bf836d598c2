// The campaign map on a small drawn map: regions split by black lines (one
// slanted), a region in two parts, an area with no seed and two regions
// sharing one area; the mini game supplies the poll and the candidates.
#include "screens/map/main_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "data/activities/activity.h"
#include "data/ads/ad_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/ballot.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/candidates/electoral_strategy.h"
#include "data/elections/election_event.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/region_info.h"
#include "mini_game.h"
#include "picture_output.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/drawn_text.h"
#include "screens/map/map_view.h"
#include "screens/map/poll_change_votes.h"
#include "shared/drawing.h"

namespace {

constexpr TColor kGrey = RGB(128, 128, 128);
constexpr TColor kDiscBlue = RGB(0, 0, 255);
constexpr TColor kRed = RGB(255, 0, 0);
const std::string kPictures = std::string(KZT_GAME_DIR) + "/graphics/general/english/main/";

// 200 x 100 with a white margin: a frame, a slanted line from (40, 2) to
// (100, 97), a vertical line at x = 140 and a closed island at the left.
// A = left of the slant (region 0, with the island as its second part),
// B = between the slant and x = 140 (regions 1 and 2 both seed here),
// C = right of x = 140 (no seed).
void drawFixtureMap(TBitmap& map) {
  map.SetSize(200, 100);
  TCanvas* c = map.Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Color = clWhite;
  c->FillRect(TRect(0, 0, 200, 100));
  c->Pen->Color = clBlack;
  c->Pen->Width = 1;
  c->Brush->Style = bsClear;
  c->Rectangle(2, 2, 199, 99);
  c->MoveTo(40, 2);
  c->LineTo(100, 98);
  c->MoveTo(140, 2);
  c->LineTo(140, 98);
  c->Rectangle(10, 60, 33, 83);
}

class MainMap : public MiniGame {
 protected:
  TGameXml& BuildFixture(bool primaries = false) {
    // East a close race, so that the poll shows an edge region.
    staged.Replace("percentages.xml", "<starting_percentage>53.8<", "<starting_percentage>51.9<");
    staged.Replace("percentages.xml", "<starting_percentage>46.2<", "<starting_percentage>48.1<");
    TGameXml& g = Build(primaries);
    place(0, {{16, 16}, {20, 70}}, {12, 36});
    place(1, {{80, 30}}, {84, 44});
    place(2, {{120, 80}}, {110, 20});
    {
      TScopedRandom seeded(std::make_unique<TSeededRandom>(7));
      g.takePoll(nullptr);
      g.takePoll(nullptr);
    }
    g.currentPlayer = g.getPlayer(0);
    drawFixtureMap(view.mapBitmap);
    view.game = &g;
    view.mapImage = &mapImage;
    view.helpLabel = &helpLabel;
    view.fsButton = &fsButton;
    view.adsButton = &adsButton;
    view.momentumButton = &momentumButton;
    view.ballotButton = &ballotButton;
    view.targetedButton = &targetedButton;
    view.settings.shownPoll = g.getLatestPublicPoll();
    view.settings.pollMode = primaries ? 1 : 0;
    view.settings.selectedParty = g.getParties()->GetParty(0);
    view.selectedRegion = g.getNumRegions();
    view.refreshHud = [this] { ++hudRefreshes; };
    fsButton.Hint = "Show foot soldiers";
    adsButton.Hint = "Show ads";
    momentumButton.Hint = "Show momentum";
    ballotButton.Hint = "Show ballots";
    targetedButton.Hint = "Show targets";
    renderer.picturesFolder = kPictures;
    return g;
  }

  void place(int region, std::vector<TPoint> seeds, TPoint label) {
    TPoliticalUnitDescription& d = *game->getRegion(region)->description;
    d.fill_positions = std::move(seeds);
    d.abbreviation_position = label;
  }

  // The map as the main screen rebuilds it.
  std::unique_ptr<TBitmap> paint() {
    auto work = std::make_unique<TBitmap>();
    work->Assign(&view.mapBitmap);
    renderer.colourRegions(work.get(), game.get(), view.viewMode, view.settings.shownPoll, view.settings.pollMode,
                           view.fiveColourMap);
    renderer.drawLayers(work.get(), view.selectedRegion, game.get(), &helpLabel, &fsButton, &adsButton, &targetedButton,
                        &momentumButton, &ballotButton, 0, view.showPercentageChanges, view.viewMode,
                        view.fiveColourMap, view.settings.pollListOffset);
    return work;
  }
  std::unique_ptr<TBitmap> coloured() {
    auto work = std::make_unique<TBitmap>();
    work->Assign(&view.mapBitmap);
    renderer.colourRegions(work.get(), game.get(), view.viewMode, view.settings.shownPoll, view.settings.pollMode,
                           view.fiveColourMap);
    return work;
  }
  int status(int region) const {
    return view.settings.shownPoll->GetRegionStatus(game->getRegion(region), view.settings.pollMode);
  }
  static int count(const TBitmap& b, TColor colour, TRect area = TRect(0, 0, 10000, 10000)) {
    int n = 0;
    for (int y = std::max(0, area.Top); y < std::min<int>(b.Height, area.Bottom); ++y)
      for (int x = std::max(0, area.Left); x < std::min<int>(b.Width, area.Right); ++x)
        if (b.Canvas->GetPixel(x, y) == colour) ++n;
    return n;
  }

  main_map renderer;
  TMapView view{renderer};
  TImage mapImage{nullptr};
  TLabel helpLabel{nullptr};
  TControl fsButton{nullptr}, adsButton{nullptr}, momentumButton{nullptr}, ballotButton{nullptr},
      targetedButton{nullptr};
  int hudRefreshes = 0;
};

TEST_F(MainMap, ClickFindsTheRegionByColour) {
  TGameXml& g = BuildFixture();
  const int nation = g.getNumRegions();
  // A black pixel of the slanted line.
  int lineX = -1;
  for (int x = 41; x < 100 && lineX < 0; ++x)
    if (view.mapBitmap.Canvas->GetPixel(x, 50) == clBlack) lineX = x;
  ASSERT_GT(lineX, 0);
  struct Case {
    int x, y, region;
    const char* what;
  };
  for (const Case c : {Case{16, 16, 0, "region 0's main part"}, Case{20, 75, 0, "the island, its second seed"},
                       Case{45, 60, 0, "left of the slant"}, Case{lineX + 2, 50, 1, "right of the slant"},
                       Case{130, 90, 1, "the shared area goes to the lower index"},
                       Case{170, 50, nation, "an area with no seed"}, Case{lineX, 50, nation, "a border line"},
                       Case{0, 0, nation, "the margin"}}) {
    view.selectedRegion = 2;
    view.mapImageMouseUp(c.x, c.y);
    EXPECT_EQ(view.selectedRegion, c.region) << c.what;
    if (c.region == nation)
      EXPECT_EQ(mapImage.Hint, TMapView::kCountryHint) << c.what;
    else
      EXPECT_NE(mapImage.Hint.find(g.getRegion(c.region)->description->nickname), std::string::npos) << c.what;
    // The red probe never reaches the picture shown, nor the clean map.
    EXPECT_TRUE(mapImage.Picture->Bitmap->Image() == paint()->Image()) << c.what;
    EXPECT_EQ(count(view.mapBitmap, kRed), 0) << c.what;
  }
}

TEST_F(MainMap, FillsStopAtSlantedBordersAndSkipSeedlessAreas) {
  BuildFixture();
  const auto map = coloured();
  SavePicture(*map, "main_map_fixture.png");
  const TColor a = map->Canvas->GetPixel(16, 16);
  EXPECT_EQ(map->Canvas->GetPixel(20, 70), a) << "both parts of region 0";
  EXPECT_EQ(map->Canvas->GetPixel(45, 60), a);
  EXPECT_EQ(map->Canvas->GetPixel(120, 80), map->Canvas->GetPixel(80, 30)) << "one area, one colour";
  EXPECT_EQ(map->Canvas->GetPixel(170, 50), clWhite) << "no seed, no fill";
  EXPECT_EQ(map->Canvas->GetPixel(0, 0), clWhite);
  // Every pixel on the left of the slant (inside the frame) is region 0's,
  // every pixel on its right region 2's (the last fill of the shared area).
  const TColor b = map->Canvas->GetPixel(80, 30);
  for (int y = 3; y < 98; ++y)
    for (int x = 3; x < 140; ++x) {
      const TColor p = map->Canvas->GetPixel(x, y);
      ASSERT_TRUE(p == a || p == b || p == clBlack) << x << "," << y;
    }
}

TEST_F(MainMap, ColourOfEveryStatus) {
  const TColor base = RGB(200, 40, 40);
  struct Case {
    int status, five;
    TColor expected;
  };
  for (const Case c : {Case{0, 0, base}, Case{0, 1, clWhite}, Case{1, 1, base}, Case{2, 0, base},
                       Case{3, 0, RGB(176, 35, 35)}, Case{4, 1, RGB(176, 35, 35)}, Case{5, 0, kGrey},
                       Case{-1, 1, kGrey}})
    EXPECT_EQ(main_map::statusColour(c.status, base, c.five), c.expected) << c.status << " five " << c.five;
}

TEST_F(MainMap, RegionsTakeTheLeadersColourAndEdgesAreHatchedInFiveColourNormalViewOnly) {
  TGameXml& g = BuildFixture();
  const TPollData* poll = view.settings.shownPoll;
  std::set<int> statuses;
  for (int five : {0, 1})
    for (int mode : {0, 4}) {
      view.fiveColourMap = five;
      view.viewMode = mode;
      const auto map = coloured();
      SavePicture(*map, "main_map_fixture_five" + std::to_string(five) + "_view" + std::to_string(mode) + ".png");
      // Regions 0 and 1 have their own areas (region 2 paints over region 1's).
      for (int r : {0, 2}) {
        const TPoliticalUnit* region = g.getRegion(r);
        const TParty* first = poll->GetRankedParty(1, region);
        ASSERT_NE(first, nullptr);
        const int s = status(r);
        statuses.insert(s);
        const TColor c = main_map::statusColour(s, first->GetSecondColour(), five);
        const TRect area = r == 0 ? TRect(3, 3, 30, 50) : TRect(110, 60, 139, 97);
        const int hatch = count(*map, first->GetColour(), area);
        const int fill = count(*map, c, area);
        EXPECT_GT(fill, 0) << "region " << r;
        if (mode == 0 && five == 1 && s == 1) {
          EXPECT_GT(hatch, 0) << "an edge region is hatched, region " << r;
          EXPECT_GT(fill, hatch) << "the base shows between the hatch lines";
        } else if (first->GetColour() != c) {
          EXPECT_EQ(hatch, 0) << "no hatch: region " << r << " status " << s << " five " << five << " view " << mode;
        }
      }
    }
  EXPECT_TRUE(statuses.count(1)) << "the fixture poll must hold an edge region";
  EXPECT_GT(statuses.size(), 1u);
}

TEST_F(MainMap, BallotViewIsGreyWhereThePartyIsNotOnTheBallot) {
  TGameXml& g = BuildFixture();
  view.viewMode = main_map::kViewBallot;
  const TParty* own = g.currentPlayer->leader->party;
  g.getRegion(2)->GetElectionEventForParty(nullptr)->GetBallot()->GetPartyOnBallotByName(own->id)->onBallot = false;
  auto map = paint();
  SavePicture(*map, "main_map_fixture_ballot.png");
  EXPECT_EQ(map->Canvas->GetPixel(16, 16), own->GetSecondColour());
  EXPECT_EQ(map->Canvas->GetPixel(120, 80), kGrey);
  // The check mark's inside is whitened, the cross is not.
  const TPoint l0 = g.getRegion(0)->description->abbreviation_position;
  EXPECT_GT(count(*map, clWhite, TRect(l0.x, l0.y - 12, l0.x + 16, l0.y + 4)), 20);
  // In the primaries a party without a contest in the region is grey too.
  view.settings.pollMode = 1;
  TParty* other = g.getParties()->GetParty(1);
  view.settings.selectedParty = other;
  g.getRegion(0)->electionEvents.erase(g.getRegion(0)->electionEvents.begin() + 1,
                                        g.getRegion(0)->electionEvents.end());
  ASSERT_EQ(g.getRegion(0)->GetElectionEventForParty(other), nullptr);
  map = paint();
  EXPECT_EQ(map->Canvas->GetPixel(16, 16), kGrey);
}

TEST_F(MainMap, ChangeLabelRounding) {
  struct Case {
    double change;
    const char* text;
  };
  for (const Case c : {Case{0.95, "+1"}, Case{-1.04, ""}, Case{-1.05, "-1"}, Case{0, ""}, Case{2.96, "+3"},
                       Case{0.94, ""}, Case{-2.7, "-2"}})
    EXPECT_EQ(main_map::pollChangeText(c.change), c.text) << c.change;
}

TEST_F(MainMap, CandidateFlagsStepDownAndLeftInOneRegion) {
  TGameXml& g = BuildFixture();
  const int n = g.getNumPlayers();
  ASSERT_GE(n, 3);
  for (int p = 0; p < n; ++p) g.getPlayer(p)->leader->location = 2;
  const auto map = paint();
  SavePicture(*map, "main_map_fixture_flags.png");
  // The last player is drawn first (n = 1), the first last (n = players).
  for (int p = 0; p < n; ++p) {
    const int k = n - p;
    const int x = 120 - 12 - 2 * k, y = 80 - 25 + 4 * k;
    EXPECT_EQ(map->Canvas->GetPixel(x + 8, y + 3), g.getPlayer(p)->GetColour()) << "player " << p;
  }
  // With a viewing button hovered, no flags.
  helpLabel.Caption = momentumButton.Hint;
  const auto hovered = paint();
  EXPECT_NE(hovered->Canvas->GetPixel(120 - 14 + 8, 80 - 21 + 3), g.getPlayer(n - 1)->GetColour());
  // In the primaries only the selected party's candidates stand on the map
  // and count for the step.
  helpLabel.Caption = "";
  view.settings.pollMode = 1;
  const auto primaries = paint();
  int k = 0;
  for (int p = n - 1; p >= 0; --p) {
    if (g.getPlayer(p)->leader->party != view.settings.selectedParty) continue;
    ++k;
    const int x = 120 - 12 - 2 * k, y = 80 - 25 + 4 * k;
    EXPECT_EQ(primaries->Canvas->GetPixel(x + 8, y + 3), g.getPlayer(p)->GetColour()) << "player " << p;
  }
  EXPECT_GT(k, 0);
  EXPECT_LT(k, n);
}

TEST_F(MainMap, SelectionDiscOnlyForARegion) {
  TGameXml& g = BuildFixture();
  view.viewMode = main_map::kViewAds;
  view.selectedRegion = 0;
  EXPECT_GT(count(*paint(), kDiscBlue), 200);
  view.selectedRegion = g.getNumRegions();
  EXPECT_EQ(count(*paint(), kDiscBlue), 0);
}

TEST_F(MainMap, GeneralViewColumnsSkipPartiesWithSeveralCandidates) {
  TGameXml& g = BuildFixture();
  TParties& parties = *g.getParties();
  ASSERT_GE(parties.GetCount(), 2);
  // Both parties of the mini game still have two candidates: no column.
  EXPECT_TRUE(renderer.columns(&g, 0).empty());
  TParty& second = *parties.GetParty(1);
  second.leaders.resize(1);
  const auto columns = renderer.columns(&g, 0);
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_EQ(columns[0].slot, 1) << "the skipped party keeps its box slot";
  EXPECT_EQ(columns[0].colour, second.GetSecondColour());
  // Its ad post stands at the label's x, not 7 pixels on.
  AdBox& ads = *columns[0].player->adBox;
  ads.CreateAd(-1, 0, "Spot", 1000, 1, 100, 3, 0, 1.0, 2, 0, 0, 5, false, 0, 0);
  const int ad = ads.GetCount() - 1;
  ads.ScheduleRegion(ad, 1, 1);
  ASSERT_EQ(ads.CountAdsRunningInRegion(1), 1);
  const int p = ads.GetPower(ad);
  view.viewMode = main_map::kViewAds;
  auto map = paint();
  SavePicture(*map, "main_map_fixture_ads.png");
  const TPoint l = g.getRegion(1)->description->abbreviation_position;
  const int top = l.y - 3 - 2 * p;
  EXPECT_EQ(map->Canvas->GetPixel(l.x + 1, l.y - 1), second.GetSecondColour());
  EXPECT_EQ(map->Canvas->GetPixel(l.x, top - 4), clBlack) << "the head's dot";
  EXPECT_EQ(map->Canvas->GetPixel(l.x + 1, top - 4), second.GetSecondColour());
  // A halted ad is off the map.
  ads.SetHalted(ad, 1);
  map = paint();
  EXPECT_NE(map->Canvas->GetPixel(l.x + 1, l.y - 1), second.GetSecondColour());
}

TEST_F(MainMap, TrailJoinsTheSeedsOfTheScheduledRegions) {
  TGameXml& g = BuildFixture();
  constexpr TColor kTrailBlue = RGB(0, 128, 255), kNavy = RGB(0, 0, 128);
  TPlayer& player = *g.getPlayer(0);
  player.leader->location = 0;
  EXPECT_EQ(count(*paint(), kTrailBlue), 0) << "nothing scheduled";
  for (int region : {g.getNumRegions(), 1, 1, 2}) {
    auto activity = std::make_unique<TActivity>();
    activity->region = region;
    player.leader->AddActivity(std::move(activity));
  }
  const auto map = paint();
  SavePicture(*map, "main_map_fixture_trail.png");
  // The segment from region 0's seed (16, 16) to region 1's (80, 30), 2 wide.
  EXPECT_EQ(map->Canvas->GetPixel(48, 23), kTrailBlue);
  EXPECT_GT(count(*map, kNavy), 20);
  EXPECT_GT(count(*map, kTrailBlue, TRect(85, 35, 115, 75)), 10) << "then on to region 2's seed";
  // The running mate's trail instead: he has no activities, so no trail.
  view.settings.activityForLeader = 0;
  EXPECT_EQ(count(*paint(), kTrailBlue), 0);
}

TEST_F(MainMap, ColumnLayersInThePrimaries) {
  TGameXml& g = BuildFixture(true);
  TParty& party = *view.settings.selectedParty;
  ASSERT_GE(party.GetLeaderCount(), 2);
  TPlayer& first = *party.GetLeader(0)->player;
  TPlayer& second = *party.GetLeader(1)->player;
  const TPoint l = g.getRegion(1)->description->abbreviation_position;

  // Momentum: +3 for the first column (an arrow up 6 pixels), -2 for the second.
  g.getRegion(1)->issues->SetWeightedMomentum(first.leader.get(), 3.9);
  g.getRegion(1)->issues->SetWeightedMomentum(second.leader.get(), -2);
  view.viewMode = main_map::kViewMomentum;
  auto map = paint();
  SavePicture(*map, "main_map_fixture_momentum.png");
  EXPECT_EQ(map->Canvas->GetPixel(l.x + 3, l.y - 5), first.GetColour()) << "inside the arrow up";
  EXPECT_NE(map->Canvas->GetPixel(l.x + 3, l.y - 10), first.GetColour()) << "3.9 counts 3";
  EXPECT_EQ(map->Canvas->GetPixel(l.x + 6 + 3, l.y + 6), second.GetColour()) << "inside the arrow down";

  // Foot soldiers: the count in each box, a "+" beside a recruiting one.
  RegionInfo& info = *second.GetRegionInfo(1);
  info.GetFootSoldiersBox()->AddFootSoldier(false);
  view.viewMode = main_map::kViewFootSoldiers;
  map = paint();
  SavePicture(*map, "main_map_fixture_foot_soldiers.png");
  EXPECT_EQ(count(*map, clWhite, TRect(l.x - 20, l.y - 30, l.x + 40, l.y + 10)), 0) << "no + yet";
  EXPECT_GT(count(*map, first.GetColour(), TRect(l.x - 20, l.y - 30, l.x + 40, l.y + 10)), 30);
  EXPECT_GT(count(*map, second.GetColour(), TRect(l.x - 20, l.y - 30, l.x + 40, l.y + 10)), 30);
  info.GetFootSoldiersBox()->ToggleRecruiting(false);
  ASSERT_TRUE(info.GetFootSoldiersBox()->IsRecruiting());
  EXPECT_GT(count(*paint(), clWhite, TRect(l.x - 20, l.y - 30, l.x + 40, l.y + 10)), 3);
}

TEST_F(MainMap, NamesCarryStrategyMarksPadlocksAndPollChanges) {
  TGameXml& g = BuildFixture(true);
  const TPoint l = g.getRegion(0)->description->abbreviation_position;
  const TRect leftOfName(3, l.y - 2, l.x - 1, l.y + 20);
  TPlayer& player = *g.currentPlayer;
  ASSERT_EQ(player.leader->party, view.settings.selectedParty);
  EXPECT_EQ(count(*paint(), clWhite, leftOfName), 0);
  player.primaryStrategy->SetTargeted(g.getRegion(0), true);
  EXPECT_GT(count(*paint(), clWhite, leftOfName), 0) << "the > before the name";
  // A held contest: a padlock, and no strategy mark.
  g.getRegion(0)->GetElectionEventForParty(view.settings.selectedParty)->held = true;
  const auto held = paint();
  SavePicture(*held, "main_map_fixture_padlock.png");
  EXPECT_EQ(count(*held, clWhite, leftOfName), 0);
  EXPECT_GT(count(*held, RGB(230, 190, 50), TRect(l.x, l.y - 2, l.x + 60, l.y + 14)), 5) << "the padlock";
  EXPECT_TRUE(kzt_test::TakeReports().empty());

  // The poll change stands left of the label, lower by half its height.
  view.settings.pollMode = 0;
  view.showPercentageChanges = 1;
  const TPollData& poll = *view.settings.shownPoll;
  const TPoliticalUnit* north = g.getRegion(0);
  const auto change = [&] {
    return main_map::pollChangeText(poll.GetPercent(player.leader.get(), north, 4, -1) -
                                    poll.GetPreviousPercent(player.leader.get(), north, 4, -1));
  };
  if (!change().empty()) {
    EXPECT_GT(count(*paint(), clWhite, leftOfName), 5);
  }
  // A clear gain for the candidate in the newer poll.
  // The shown poll is the game's, which the view only reads.
  TPercentages& shares = *const_cast<TPollData&>(poll).OwnRegionPercentages(north);
  shares.AddVotes(player.leader.get(), 0, shares.grandTotal);
  ASSERT_EQ(change().substr(0, 1), "+");
  // Left of the name as drawn (">" mark included), 4 pixels clear of it
  // and lower by half its own height; at the map's left edge, where its sign
  // would fall off the map, right of the name instead, 4 pixels clear.
  TPoint& label = g.getRegion(0)->description->abbreviation_position;
  const TPoint designed = label;
  for (const int x : {60, 2})
    for (const bool targeted : {false, true}) {
      SCOPED_TRACE("label at " + std::to_string(x) + (targeted ? ", targeted" : ""));
      label.x = x;
      player.generalStrategy->SetTargeted(north, targeted);
      const std::string name =
          targeted ? ">" + north->description->abbreviation + "<" : north->description->abbreviation;
      std::vector<TDrawnText> drawn;
      const TDrawnTextWatch before = SetDrawnTextWatch([&](const TDrawnText& d) {
        if (!d.picture && !d.wipe) drawn.push_back(d);
      });
      const auto painted = paint();
      SetDrawnTextWatch(before);
      SavePicture(*painted, "main_map_fixture_poll_change_" + std::to_string(x) + (targeted ? "_targeted" : "") + ".png");
      // The name's own text is its last draw (after the outline); the
      // figure's, the last of the draws of it that follow at once.
      std::optional<TRect> nameCell, figureCell;
      for (size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i].text != name || (i + 1 < drawn.size() && drawn[i + 1].text == name)) continue;
        nameCell = drawn[i].cell;
        for (size_t j = i + 1; j < drawn.size() && drawn[j].text == change(); ++j) figureCell = drawn[j].cell;
      }
      ASSERT_TRUE(nameCell) << name;
      ASSERT_TRUE(figureCell) << change();
      const int width = figureCell->Right - figureCell->Left, height = figureCell->Bottom - figureCell->Top;
      if (x == 60) {
        EXPECT_EQ(figureCell->Left, nameCell->Left - width - 4);
      } else {
        EXPECT_EQ(figureCell->Left, nameCell->Right + 4);
        EXPECT_GE(figureCell->Left - 1, 0);
      }
      EXPECT_EQ(figureCell->Top, nameCell->Top + height / 2);
    }
  label = designed;
  player.generalStrategy->SetTargeted(north, false);
  view.showPercentageChanges = 0;
  EXPECT_EQ(count(*paint(), clWhite, leftOfName), 0);
}


// Poll changes on small drawn maps, one rule a case. The map is 200 x 80,
// white inside a black frame at the picture's edge; the three regions seed
// one area. Names are "A", "B", "C"; only A's and B's changes are shown.
// Places as the rules give them, from the name at (x, y) (name ink one pixel
// round its text), the change w x h:
//   left  (the first place)  x - w - 4, y + h / 2
//   under                    x, y + hName + 3 (a clear row under the ink)
//   over                     x, y - h - 3
//   right                    x + wName + 4, y + h / 2
class PollChangePlaces : public MainMap {
 protected:
  struct Name {
    TPoint at;
    int change = 0;  // points; 0 shows nothing
  };
  void SetUp() override {
    BuildFixture();
    TCanvas* c = view.mapBitmap.Canvas;
    const std::string names[] = {"A", "B", "C"};
    for (int r = 0; r < 3; ++r) game->getRegion(r)->description->abbreviation = names[r];
    w = c->TextWidth(main_map::drawnPollChange("+4"));
    h = c->TextHeight("+4");
    wName = c->TextWidth("A");
    hName = c->TextHeight("A");
    ASSERT_EQ(c->TextWidth(main_map::drawnPollChange("-4")), w) << "a minus as wide as a plus";
    view.showPercentageChanges = 1;
    view.settings.pollMode = 0;
  }
  // A frame round the picture, but for its west side when `openWest`.
  void DrawMap(bool openWest = false) {
    TBitmap& map = view.mapBitmap;
    map.SetSize(200, 80);
    TCanvas* c = map.Canvas;
    c->Brush->Style = bsSolid;
    c->Brush->Color = clWhite;
    c->FillRect(TRect(0, 0, 200, 80));
    c->Pen->Color = clBlack;
    c->Pen->Width = 1;
    c->MoveTo(0, 0);
    c->LineTo(199, 0);
    c->LineTo(199, 79);
    c->LineTo(0, 79);
    if (!openWest) c->LineTo(0, 0);
    for (int r = 0; r < 3; ++r) place(r, {{150 + r, 70}}, {170, 60});
  }
  void Line(int x0, int y0, int x1, int y1) {
    TCanvas* c = view.mapBitmap.Canvas;
    c->MoveTo(x0, y0);
    c->LineTo(x1, y1);
    c->SetPixel(x1, y1, clBlack);
  }
  void SetChange(int region, int points) {
    SetPollChange(*view.settings.shownPoll, game->getRegion(region), game->getPlayer(0)->leader.get(),
                  game->getPlayer(1)->leader.get(), points);
  }
  // The top left of each change's text as drawn, in region order.
  std::vector<TPoint> Changes(const std::string& picture) {
    std::vector<TPoint> out;
    int draws = 0;
    const TDrawnTextWatch before = SetDrawnTextWatch([&](const TDrawnText& d) {
      if (d.picture || d.wipe || d.text.empty() || (d.text[0] != '+' && d.text[0] != '\xE2')) return;
      // Four outline draws, then the text.
      if (++draws % 5 == 0) out.push_back({d.cell.Left, d.cell.Top});
    });
    const auto painted = paint();
    SetDrawnTextWatch(before);
    SavePicture(*painted, "main_map_poll_change_" + picture + ".png");
    return out;
  }

  int w = 0, h = 0, wName = 0, hName = 0;
};

TEST_F(PollChangePlaces, EachRuleOnItsOwnMap) {
  // A's name stands at (100, 40) unless a case moves it.
  const int x = 100, y = 40;
  TControl control(nullptr);
  TLabel label(nullptr);
  label.Caption = "Label";
  label.Font->Name = "Arial";
  struct Case {
    const char* what;
    std::function<void()> draw;  // lines and controls
    Name a, b;
    std::function<std::vector<TPoint>()> expected;
    std::vector<TPoint> seedsA = {{150, 70}};
    bool targetedA = false;
    std::vector<TPoint> seedsB = {{151, 70}};
    bool clickA = false;  // A selected by a click at its seed
  };
  const auto left = [&](TPoint n) { return TPoint{n.x - w - 4, n.y + h / 2}; };
  const auto under = [&](TPoint n) { return TPoint{n.x, n.y + hName + 3}; };
  const auto over = [&](TPoint n) { return TPoint{n.x, n.y - h - 3}; };
  const auto right = [&](TPoint n) { return TPoint{n.x + wName + 4, n.y + h / 2}; };
  const TPoint at{x, y};
  // B's ink ends where the first place's ink begins (x - w - 5), or a
  // pixel before.
  const TPoint bTouching{x - w - 6 - wName, y}, bApart{x - w - 7 - wName, y};
  // B's place under its name is A's first place; a line keeps B's own
  // first place off the land.
  const TPoint bAbove{x - w - 4, y + h / 2 - hName - 3};
  // The box stands whole inside the frame.
  const TPoint boxed{x, 10};
  // A name at the map's west edge, its first place off the picture, a
  // control over it, a border line under it closing its region (and no land
  // beyond), a border 3 clear pixels east of the name as drawn, B's name 16
  // pixels east of that, as Ostria's AM under the "?" button: no place is
  // clear, the smaller gaps and its own region have no room; the nearest
  // place in the picture that is on no name, not beside B's (more than 4
  // clear pixels from it) and on no pixel of B's land is under its name,
  // across the line, at the picture's west edge (under the name as drawn it
  // would reach over the east border into B's land). The targeted name
  // (">A<") starts 2 pixels in, with room under it west of the border.
  const int wMarked = view.mapBitmap.Canvas->TextWidth(">A<"), wLess = view.mapBitmap.Canvas->TextWidth("<");
  const TPoint edge{wLess + 3, 30}, marked{2, 30};
  const int south = edge.y + hName + 3;
  const auto boxedByEdge = [&, south](int east) {
    return [&, east, south] {
      TCanvas* c = view.mapBitmap.Canvas;
      Line(east, 1, east, 78);
      Line(1, south, east, south);
      c->Brush->Style = bsSolid;
      c->Brush->Color = clBlack;
      c->FillRect(TRect(0, south, east, 80));
      control.SetBounds(17, 29, east, 27);
      view.settings.controlsOver = {&control};
    };
  };
  const int eastOfName = edge.x + wName + 4, eastOfMarked = marked.x + wMarked + 4;
  // The selection disc round A's name.
  const int discLeft = x - (24 - wName) / 2, discTop = y - (24 - hName) / 2;
  const std::vector<Case> cases = {
      {"names one pixel apart: touching", [] {}, {at, 4}, {bTouching, 0}, [&] { return std::vector{under(at)}; }},
      {"names one pixel apart: one clear pixel", [] {}, {at, 4}, {bApart, 0}, [&] { return std::vector{left(at)}; }},
      {"a change kept in its place blocks a moved one", [&] { Line(x - w - 7, 1, x - w - 7, 78); }, {at, 4},
       {bAbove, -4}, [&] { return std::vector{left(at), over(bAbove)}; }},
      // With the west side open the area reaching the edge is a region's
      // (it holds the seeds): land up to the picture's edge, less a pixel.
      {"a region reaching the picture's edge: the change's outline on the edge", [&] { DrawMap(true); },
       {{w + 5, y}, 4}, {{170, 10}, 0}, [&] { return std::vector{under({w + 5, y})}; }},
      {"a region reaching the picture's edge: a pixel clear of it", [&] { DrawMap(true); }, {{w + 6, y}, 4},
       {{170, 10}, 0}, [&] { return std::vector{left({w + 6, y})}; }},
      // West of x = 40 a seedless area reaching the picture's edge: the
      // sea. Under and over, the name's own ring meets the line.
      {"the sea round the map is no land", [&] {
         DrawMap(true);
         Line(40, 0, 40, 79);
       },
       {{42, y}, 4}, {{170, 10}, 0}, [&] { return std::vector{right({42, y})}; }},
      // A border line two pixels west of the text: on the outline's ring.
      {"a border line under the outline's west pixel's ring", [&] { Line(x - w - 6, 1, x - w - 6, 78); },
       {at, -4}, {{170, 10}, 0}, [&] { return std::vector{under(at)}; }},
      {"a border line a clear pixel from the outline", [&] { Line(x - w - 7, 1, x - w - 7, 78); }, {at, -4},
       {{170, 10}, 0}, [&] { return std::vector{left(at)}; }},
      // The control ends where the first place's ink begins; on the screen
      // the map stands at (17, 29).
      {"a control over the map",
       [&] {
         control.SetBounds(17 + x - w - 5 - 10, 29 + y, 10, 10);
         view.settings.controlsOver = {&control};
       },
       {at, 4}, {{170, 10}, 0}, [&] { return std::vector{under(at)}; }},
      {"a control a clear pixel away",
       [&] {
         control.SetBounds(17 + x - w - 6 - 10, 29 + y, 10, 10);
         view.settings.controlsOver = {&control};
       },
       {at, 4}, {{170, 10}, 0}, [&] { return std::vector{left(at)}; }},
      {"a hidden control",
       [&] {
         control.SetBounds(17 + x - w - 5 - 10, 29 + y, 10, 10);
         control.ShowHint = true;
         view.settings.controlsOver = {&control};
       },
       {at, 4}, {{170, 10}, 0}, [&] { return std::vector{left(at)}; }},
      // The screen outlines its labels: a pixel round the text is theirs.
      {"a label over the map",
       [&] {
         label.Left = 17 + x - w - 6 - label.Width;
         label.Top = 29 + y;
         view.settings.controlsOver = {&label};
       },
       {at, 4}, {{170, 10}, 0}, [&] { return std::vector{under(at)}; }},
      // The candidates' flags stand in C, the first at (sx - 14, sy - 21)
      // from C's seed: its cloth 17 x 13, its pole two pixels right of it
      // from 1 to 22 below the cloth's top. The pole ends where the first
      // place's ink begins, beside its rows; then a pixel before.
      {"a flag where a change would stand",
       [&] {
         const int fx = x - w - 24, fy = y + h / 2 - 6;
         place(2, {{fx + 14, fy + 21}}, {170, 60});
       },
       {at, 4}, {{170, 10}, 0}, [&] { return std::vector{under(at)}; }},
      {"a flag's pole a clear pixel from the change",
       [&] {
         const int fx = x - w - 25, fy = y + h / 2 - 6;
         place(2, {{fx + 14, fy + 21}}, {170, 60});
       },
       {at, 4}, {{170, 10}, 0}, [&] { return std::vector{left(at)}; }},
      {"a name boxed in by the map's edge and a control", boxedByEdge(eastOfName), {edge, 4},
       {{eastOfName + 16, edge.y}, 0}, [&] { return std::vector{TPoint{1, under(edge).y}}; }, {{1, edge.y + hName}}},
      {"a targeted name boxed in by the map's edge and a control", boxedByEdge(eastOfMarked), {edge, -4},
       {{eastOfMarked + 16, edge.y}, 0}, [&] { return std::vector{under(marked)}; }, {{1, edge.y + hName}}, true},
      // A box round A's name and the room under it, B's name closing it
      // from below, and no other land: every place on land touches a name,
      // and A's region (its seed on black) has no areas: the first place,
      // off the land but on no text.
      {"a name boxed in",
       [&] {
         const int y = boxed.y, top = y - 3, bottom = y + hName + 3 + h + 2 + hName + 1, l = x - 3, r = x + w + 2;
         TCanvas* c = view.mapBitmap.Canvas;
         c->Brush->Color = clBlack;
         c->FillRect(TRect(0, 0, 200, 80));
         c->Brush->Color = clWhite;
         c->FillRect(TRect(l + 1, top + 1, r, bottom));
       },
       {boxed, 4}, {{x, boxed.y + hName + 3 + h + 2}, 0}, [&] { return std::vector{left(boxed)}; }},
      // A clicked: the disc covers its first place and those under, over and
      // right of its name. A border line along the disc's west edge, B's
      // land west of it: the nearest place clear of the disc, left of it, is
      // B's land (though nearer A's name than B's). The change takes the
      // nearest in A's own land, a clear pixel from the line, under the disc.
      {"the disc on a clicked name, a neighbour's land beside it", [&] { Line(discLeft, 1, discLeft, 78); },
       {at, 4}, {{20, 10}, 0}, [&] { return std::vector{TPoint{discLeft + 3, discTop + 26}}; }, {{150, 70}}, false,
       {{20, 70}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawMap();
    // Every candidate's flag in C, at the picture's south-east.
    for (int p = 0; p < game->getNumPlayers(); ++p) game->getPlayer(p)->leader->location = 2;
    control.ShowHint = false;
    view.settings.controlsOver.clear();
    view.settings.mapOrigin = {17, 29};
    c.draw();
    place(0, c.seedsA, c.a.at);
    game->currentPlayer->generalStrategy->SetTargeted(game->getRegion(0), c.targetedA);
    place(1, c.seedsB, c.b.at);
    view.selectedRegion = game->getNumRegions();
    if (c.clickA) {
      view.mapImageMouseUp(c.seedsA[0].x, c.seedsA[0].y);
      ASSERT_EQ(view.selectedRegion, 0);
    }
    SetChange(0, c.a.change);
    SetChange(1, c.b.change);
    SetChange(2, 0);
    std::string file = c.what;
    std::replace_if(file.begin(), file.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    const std::vector<TPoint> drawn = Changes(file);
    const std::vector<TPoint> expected = c.expected();
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].x, expected[i].x) << "change " << i;
      EXPECT_EQ(drawn[i].y, expected[i].y) << "change " << i;
    }
  }
  // The map's land is read once for a picture: again only when the
  // picture or a seed changes.
  const int reads = renderer.landReads();
  paint();
  paint();
  EXPECT_EQ(renderer.landReads(), reads);
  DrawMap();
  place(0, {{150, 70}}, at);
  place(1, {{151, 70}}, at);
  paint();
  EXPECT_EQ(renderer.landReads(), reads + 1);
  place(2, {{152, 71}}, {170, 60});
  paint();
  EXPECT_EQ(renderer.landReads(), reads + 2);
  // The same picture read anew (as a loaded game's) is the same land.
  TBitmap copy;
  copy.Assign(&view.mapBitmap);
  copy.Canvas->SetPixel(0, 0, clBlack);
  view.mapBitmap.Assign(&copy);
  paint();
  EXPECT_EQ(renderer.landReads(), reads + 2);
}

}  // namespace

namespace {

class MapInteraction : public MainMap {
 protected:
  void SetUp() override {
    BuildFixture();
    mapImage.SetBounds(17, 29, 200, 100);
    view.drawScreen = [this] { ++screenDraws; };
    view.clickHotSpots = [this](int, int) { ++hotSpotClicks; };
  }
  int screenDraws = 0;
  int hotSpotClicks = 0;
};

TEST_F(MapInteraction, OnlyClicksStrictlyInsideTheMapSelect) {
  struct Case {
    int x, y;
    bool mapClick;
  };
  // (16, 16) on the map is region 0.
  for (const Case c : {Case{17 + 16, 29 + 16, true}, Case{17, 29 + 16, false}, Case{17 + 200, 29 + 16, false},
                       Case{17 + 16, 29, false}, Case{17 + 16, 29 + 100, false}, Case{18, 30, true}}) {
    view.selectedRegion = 1;
    screenDraws = hotSpotClicks = 0;
    view.formMouseUp(c.x, c.y);
    EXPECT_EQ(hotSpotClicks, 1) << c.x << "," << c.y;
    EXPECT_EQ(screenDraws, c.mapClick ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(view.selectedRegion != 1, c.mapClick) << c.x << "," << c.y;
  }
  // (18, 30) is (1, 1): the margin, the whole country.
  EXPECT_EQ(view.selectedRegion, game->getNumRegions());
  view.busy = true;
  view.selectedRegion = 1;
  hotSpotClicks = 0;
  view.formMouseUp(17 + 16, 29 + 16);
  EXPECT_EQ(hotSpotClicks, 0);
  EXPECT_EQ(view.selectedRegion, 1);
}

TEST_F(MapInteraction, ReselectingKeepsTheSelectionWhateverLiesAtTheCorner) {
  // A map without a margin: the corner lies in region 0.
  game->getRegion(0)->description->fill_positions.push_back({0, 0});
  view.mapImageMouseUp(0, 0);
  EXPECT_EQ(view.selectedRegion, 0) << "the corner is region 0 now";
  view.selectedRegion = game->getNumRegions();
  view.refreshMap();
  EXPECT_EQ(view.selectedRegion, game->getNumRegions());
  EXPECT_EQ(mapImage.Hint, TMapView::kCountryHint);
  EXPECT_TRUE(mapImage.Picture->Bitmap->Image() == paint()->Image());
  EXPECT_EQ(screenDraws, 1);
  // A region is reselected at its first seed.
  view.selectedRegion = 2;
  view.reselectRegion();
  EXPECT_EQ(view.selectedRegion, 1) << "region 2's seed lies in the area region 1 shares";
  view.selectedRegion = 0;
  const int before = hudRefreshes;
  view.reselectRegion();
  EXPECT_EQ(view.selectedRegion, 0);
  EXPECT_EQ(hudRefreshes, before + 1);
}

TEST_F(MapInteraction, HoverRebuildsTheMapOnlyForTheFootSoldierAndAdsButtons) {
  view.hoverHotSpots = [this](int x, int) {
    const std::string was = helpLabel.Caption;
    helpLabel.Caption = x == 1 ? fsButton.Hint : x == 2 ? adsButton.Hint : x == 3 ? momentumButton.Hint : "";
    return helpLabel.Caption != was;
  };
  struct Case {
    int x;
    bool rebuilds;
  };
  // Onto the foot-soldier button, off it, onto momentum, off, onto ads, no change.
  for (const Case c : {Case{1, true}, Case{0, true}, Case{3, false}, Case{0, false}, Case{2, true}, Case{2, false}}) {
    const int before = hudRefreshes;
    screenDraws = 0;
    view.formMouseMove(c.x, 0);
    EXPECT_EQ(hudRefreshes > before, c.rebuilds) << c.x;
  }
  view.busy = true;
  view.formMouseMove(1, 0);
  EXPECT_EQ(helpLabel.Caption, adsButton.Hint) << "busy: no hover at all";
}

// A game of a bundled scenario with its first poll taken, the first
// player's turn.
struct TBundledGame {
  explicit TBundledGame(const std::string& name) : staged(BundledScenario(name), name), data(staged.Load()) {
    TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
    game = std::make_unique<TGameXml>(data.get(), false);
    game->takePoll(nullptr);
    game->currentPlayer = game->getPlayer(0);
  }
  TStagedScenario staged;
  std::unique_ptr<TScenarioData> data;
  std::unique_ptr<TGameXml> game;
};

// The bundled scenarios' maps (as the picture generator draws them), painted
// in every view from a built game, for a person to look at.
class BundledMaps : public ::testing::TestWithParam<std::string> {};

TEST_P(BundledMaps, EveryViewPaints) {
  const std::string name = GetParam();
  TBundledGame bundled(name);
  TGameXml* game = bundled.game.get();
  main_map renderer;
  TMapView view(renderer);
  renderer.picturesFolder = kPictures;
  view.game = game;
  view.mapBitmap.LoadFromFile(std::string(KZT_GAME_DIR) + "/scenarios/" + name + "/map.bmp");
  view.settings.shownPoll = game->getLatestPublicPoll();
  view.settings.selectedParty = game->getParties()->GetParty(0);
  TImage image(nullptr);
  view.mapImage = &image;
  kzt_test::TakeReports();
  for (int pollMode : {0, 1})
    for (int viewMode : {0, 1, 2, 4, 5})
      for (int five : {0, 1}) {
        if (viewMode != 0 && five == 1) continue;
        view.settings.pollMode = pollMode;
        view.viewMode = viewMode;
        view.fiveColourMap = five;
        view.showPercentageChanges = 1;
        view.selectedRegion = 0;
        view.reselectRegion();
        ASSERT_EQ(view.selectedRegion, 0) << "the first seed of region 0 lies in region 0";
        const TBitmap& shown = *image.Picture->Bitmap;
        SavePicture(shown, "main_map_" + name + (pollMode ? "_primaries" : "_general") + "_view" +
                               std::to_string(viewMode) + (five ? "_five" : "") + ".png");
        // Every seeded region was coloured (no seed pixel stays white).
        for (int r = 0; r < game->getNumRegions(); ++r)
          for (const TPoint& seed : game->getRegion(r)->description->fill_positions)
            if (seed.x != -1 && viewMode != 0) {
              EXPECT_NE(shown.Canvas->GetPixel(seed.x, seed.y), clWhite) << name << " region " << r;
            }
      }
  EXPECT_TRUE(kzt_test::TakeReports().empty()) << "every picture read";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, BundledMaps, ::testing::Values("vantmark", "ostria"));

// The pixels where two pictures differ.
std::vector<std::vector<bool>> Differing(const TBitmap& a, const TBitmap& b) {
  std::vector<std::vector<bool>> mask(static_cast<size_t>(a.Height), std::vector<bool>(static_cast<size_t>(a.Width)));
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x) mask[y][x] = a.Canvas->GetPixel(x, y) != b.Canvas->GetPixel(x, y);
  return mask;
}

// Ostria's westmost regions, whose names stand 13 pixels east of the map's
// border, and their eastern neighbours, with changes of every width side by
// side. Read from the painted pixels: a change is what leaving it out takes
// from the picture, the names what they add to the coloured map, and the
// border the map picture's black pixels nearest its edges.
TEST(MapWestEdge, PollChangesStandWholeInsideTheMapApartFromEveryOtherText) {
  TBundledGame bundled("ostria");
  TGameXml* game = bundled.game.get();
  TLeader* mine = game->currentPlayer->leader.get();
  TLeader* rival = game->getPlayer(1)->leader.get();
  TPollData& poll = *game->getLatestPublicPoll();
  main_map renderer;
  renderer.picturesFolder = kPictures;
  TMapSettings settings;
  settings.shownPoll = &poll;
  renderer.mainForm = &settings;
  TBitmap map;
  map.LoadFromFile(std::string(KZT_GAME_DIR) + "/scenarios/ostria/map.bmp");
  const int width = map.Width, height = map.Height;

  // The westmost names, each with the next name east on its line.
  std::vector<std::pair<int, int>> pairs;
  int westmost = width;
  for (int r = 0; r < game->getNumRegions(); ++r)
    westmost = std::min(westmost, game->getRegion(r)->description->abbreviation_position.x);
  for (int r = 0; r < game->getNumRegions(); ++r) {
    const TPoint w = game->getRegion(r)->description->abbreviation_position;
    if (w.x != westmost) continue;
    int east = -1;
    for (int e = 0; e < game->getNumRegions(); ++e) {
      const TPoint p = game->getRegion(e)->description->abbreviation_position;
      if (p.y == w.y && p.x > w.x && (east < 0 || p.x < game->getRegion(east)->description->abbreviation_position.x))
        east = e;
    }
    ASSERT_GE(east, 0);
    pairs.emplace_back(r, east);
  }
  ASSERT_EQ(pairs.size(), 5u);

  // The border: per row and column the black pixel nearest each edge.
  std::vector<int> west(height, -1), eastEdge(height, width), north(width, -1), south(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (map.Canvas->GetPixel(x, y) == clBlack) {
        if (west[y] < 0) west[y] = x;
        eastEdge[y] = x;
        if (north[x] < 0) north[x] = y;
        south[x] = y;
      }

  const auto setChange = [&](int r, int d, bool shown) {
    SetPollChange(poll, game->getRegion(r), mine, rival, d, shown);
  };
  TLabel help(nullptr);
  TControl fs(nullptr), ads(nullptr), targeted(nullptr), momentum(nullptr), ballot(nullptr);
  // A hovered viewing-mode button leaves out the trail and the flags.
  fs.Hint = help.Caption = "Show foot soldiers";
  const auto paint = [&](bool layers, int showChanges) {
    auto work = std::make_unique<TBitmap>();
    work->Assign(&map);
    renderer.colourRegions(work.get(), game, 0, &poll, 0, 0);
    if (layers)
      renderer.drawLayers(work.get(), game->getNumRegions(), game, &help, &fs, &ads, &targeted, &momentum, &ballot, 0,
                          showChanges, 0, 0, 0);
    return work;
  };
  const auto near = [&](const std::vector<std::vector<bool>>& mask, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < width && ny < height && mask[ny][nx]) return true;
      }
    return false;
  };

  const int changes[] = {-1, -4, 4, -11};
  for (int shift = 0; shift < 4; ++shift) {
    SCOPED_TRACE("eastern changes shifted by " + std::to_string(shift));
    std::vector<std::pair<int, int>> shown;  // region, change
    for (size_t j = 0; j < pairs.size(); ++j) {
      shown.emplace_back(pairs[j].first, changes[j % 4]);
      shown.emplace_back(pairs[j].second, changes[(j + shift) % 4]);
    }
    for (int r = 0; r < game->getNumRegions(); ++r) setChange(r, 0, false);
    for (const auto& [r, d] : shown) {
      setChange(r, d, true);
      const TPoliticalUnit* region = game->getRegion(r);
      ASSERT_EQ(
          main_map::pollChangeText(poll.GetPercent(mine, region, 4, -1) - poll.GetPreviousPercent(mine, region, 4, -1)),
          (d > 0 ? "+" : "") + std::to_string(d));
    }
    const auto coloured = paint(false, 0), names = paint(true, 0), all = paint(true, 1);
    SavePicture(*all, "main_map_ostria_west_edge_" + std::to_string(shift) + ".png");
    const auto nameInk = Differing(*coloured, *names);
    // Each change's ink: what leaving it out takes from the picture; the
    // others' ink: what they add to the names without it.
    std::map<int, std::vector<std::vector<bool>>> ink;
    for (const auto& [r, d] : shown) {
      const std::string what = game->getRegion(r)->description->abbreviation;
      setChange(r, d, false);
      const auto without = paint(true, 1);
      setChange(r, d, true);
      ink[r] = Differing(*all, *without);
      const auto others = Differing(*names, *without);
      int pixels = 0, outside = 0, touching = 0;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          if (!ink[r][y][x]) continue;
          ++pixels;
          // Inside the border, with a clear pixel between.
          if (x < west[y] + 2 || x > eastEdge[y] - 2 || y < north[x] + 2 || y > south[x] - 2) ++outside;
          if (near(nameInk, x, y) || near(others, x, y)) ++touching;
        }
      EXPECT_GT(pixels, 20) << what;
      EXPECT_EQ(outside, 0) << what << ": pixels on or beyond the map's border";
      EXPECT_EQ(touching, 0) << what << ": pixels touching a name or another change";
    }

    // Between a western name and its neighbour's, on the names' line, only
    // the neighbour's own change: one standing there for the western name
    // could not be told from it.
    for (const auto& [w, e] : pairs) {
      const TPoint wl = game->getRegion(w)->description->abbreviation_position;
      const TPoint el = game->getRegion(e)->description->abbreviation_position;
      int westRight = -1, eastLeft = width, top = height, bottom = -1;
      for (int y = wl.y - 1; y < wl.y + 20; ++y)
        for (int x = wl.x - 1; x < el.x + 30; ++x) {
          if (!nameInk[y][x]) continue;
          if (x < (wl.x + el.x) / 2) {
            westRight = std::max(westRight, x);
          } else {
            eastLeft = std::min(eastLeft, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
          }
        }
      std::vector<int> between;
      for (const auto& [r, mask] : ink)
        for (int y = top; y <= bottom; ++y)
          for (int x = westRight + 1; x < eastLeft; ++x)
            if (mask[y][x] && (between.empty() || between.back() != r)) between.push_back(r);
      EXPECT_TRUE(between.empty() || between == std::vector<int>{e})
          << game->getRegion(w)->description->abbreviation << " and " << game->getRegion(e)->description->abbreviation;
    }
  }
}

}  // namespace
