// The weekly poll's weekday and the electoral strategies filled from polls.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/candidates/vice_leader.h"
#include "data/regions/people.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/vote_categories.h"
#include "data/world/issue.h"
#include "mini_game.h"

using PollsAndStrategies = MiniGame;

// The mini game starts on a Monday.
TEST_F(PollsAndStrategies, TheWeeklyPollComesOutTheDayBeforeTheResultsDay) {
  TGameXml& game = Build();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(1));
  game.beginGame();
  struct Case {
    int resultsDay;  // 0 Sunday .. 6 Saturday
    int pollDay;     // days after the Monday start
  };
  for (const Case c : {Case{5, 3}, Case{0, 5}, Case{1, 6}, Case{2, 0}}) {
    game.pollresults_day = c.resultsDay;
    for (int day = 0; day < 7; ++day) {
      game.today = game.startDate + day;
      const size_t polls = game.pollHistory.size();
      game.takeWeeklyPoll();
      EXPECT_EQ(game.pollHistory.size() - polls, day == c.pollDay ? 1u : 0u) << c.resultsDay << " " << day;
    }
  }
  // Everyone's polls follow the public one, but a candidate who buys his
  // own keeps them.
  TPlayer* buyer = game.getPlayer(1);
  buyer->privatePollsOrdered = 1;
  buyer->privatePollsRunning = 1;
  const int age = buyer->generalPoll->pollAge = 9;
  game.today = game.startDate + 7;
  game.pollresults_day = 2;
  game.takeWeeklyPoll();
  EXPECT_EQ(buyer->generalPoll->pollAge, age);
  EXPECT_EQ(game.getPlayer(0)->generalPoll->pollAge, 1);
}

namespace {

// A poll of the general election with this lead of the first party's
// candidate over the second party's, region by region.
std::vector<std::unique_ptr<TSeats>> pollWithMargins(TGameXml& game, TLeader* own, TLeader* rival,
                                                     const std::vector<int>& margins) {
  std::vector<std::unique_ptr<TSeats>> seats;
  for (int r = 0; r <= game.getNumRegions(); ++r) {
    TElectionEvent* contest = game.getRegion(r)->GetElectionEventForParty(nullptr);
    auto copy = std::make_unique<TSeats>(contest);
    copy->Assign(*contest->GetSeats());
    TPercentages& tally = *copy->GetPercentages();
    tally.Clear();
    const int m = r < game.getNumRegions() ? margins[r] : 0;
    tally.AddVotes(own, 0, (100.0 + m) / 2);
    tally.AddVotes(rival, 0, (100.0 - m) / 2);
    seats.push_back(std::move(copy));
  }
  return seats;
}

}  // namespace

TEST(PollStrategies, TargetsTheBestRegionsToTheMajorityThenTheCloseOnes) {
  TStagedScenario staged(BundledScenario("vantmark"), "vantmark");
  auto data = staged.Load();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(4));
  TGameXml game(data.get(), false);
  ASSERT_EQ(game.getNumRegions(), 8);
  TPlayer* player = game.getPlayer(0);
  TLeader* rival = nullptr;
  for (const auto& p : game.players)
    if (p->leader->party != player->leader->party) rival = p->leader.get();
  ASSERT_TRUE(rival);
  // Regions in an order of their own, so the sort by margin matters.
  const std::vector<int> margins = {-9, 20, -14, 2, -7, 10, -3, -40};
  auto seats = pollWithMargins(game, player->leader.get(), rival, margins);
  std::vector<TSeats*> list;
  for (const auto& s : seats) list.push_back(s.get());
  TPollData poll(player, &game);
  poll.SetNewPoll(list);
  // Shares rounded in the poll may cut a margin by one; no case sits on a line.
  for (int r = 0; r < 8; ++r)
    ASSERT_NEAR(poll.GetPartyLeadMargin(player->leader->party, game.getRegion(r)), margins[r], 1);
  // Reached after the two best regions (margins 20 and 10).
  const int best2 =
      poll.GetRegionSeats(game.getRegion(1))->totalSeats + poll.GetRegionSeats(game.getRegion(5))->totalSeats;
  ASSERT_GT(poll.GetRegionSeats(game.getRegion(5))->totalSeats, 1);
  ElectoralStrategy strategy(game.nation.get());
  game.fillStrategyFromPoll(&strategy, player, best2 - 1, &poll);
  // 20, 10, 2, -3 to the majority and above -5; -7 moves the line to -12,
  // so -9 too, but not -14.
  const bool targeted[] = {true, true, false, true, true, true, true, false};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(strategy.IsTargeted(game.getRegion(r)), targeted[r]) << margins[r];
  kzt_test::TakeReports();
}

// While the computer players decide, candidates whose polls hold the same
// entries share one sort of the regions by margin; a candidate of the same
// party with a poll of his own still targets by his own.
TEST(PollStrategies, EachComputerCandidateTargetsByHisOwnPoll) {
  TStagedScenario staged(BundledScenario("vantmark"), "vantmark");
  auto data = staged.Load();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(4));
  TGameXml game(data.get(), false);
  for (const auto& p : game.players) {
    p->control = 1;
    p->leader->control = 1;
  }
  game.beginGame();
  // Three of one party in player order, and a rival of another party.
  std::vector<TPlayer*> mates;
  TLeader* rival = nullptr;
  for (const auto& p : game.players) {
    if (p->leader->party == game.getPlayer(0)->leader->party)
      mates.push_back(p.get());
    else
      rival = p->leader.get();
  }
  ASSERT_GE(mates.size(), 3u);
  ASSERT_TRUE(rival);
  // The first and the last read the public poll; the middle one his own.
  TPlayer* own = mates[1];
  ASSERT_TRUE(mates[0]->generalPoll->SharesEntriesWith(*mates[2]->generalPoll));
  auto seats = pollWithMargins(game, own->leader.get(), rival, {-9, 20, -14, 2, -7, 10, -3, -40});
  std::vector<TSeats*> list;
  for (const auto& s : seats) list.push_back(s.get());
  own->generalPoll->SetNewPoll(list);
  ASSERT_FALSE(own->generalPoll->SharesEntriesWith(*mates[0]->generalPoll));

  const auto targets = [&game](const ElectoralStrategy& strategy) {
    std::vector<bool> targeted;
    for (int r = 0; r < game.getNumRegions(); ++r) targeted.push_back(strategy.IsTargeted(game.getRegion(r)));
    return targeted;
  };
  // What each one's own poll gives, found outside the decisions.
  std::vector<std::vector<bool>> expected;
  for (TPlayer* mate : mates) {
    ElectoralStrategy strategy(game.nation.get());
    TPollData* poll = mate->generalPoll.get();
    game.fillStrategyFromPoll(&strategy, mate, poll->GetRegionSeats(nullptr)->GetMajority(), poll);
    expected.push_back(targets(strategy));
  }
  ASSERT_NE(expected[0], expected[1]) << "the two polls must target differently";
  game.aiDailyDecisions();
  for (size_t i = 0; i < mates.size(); ++i)
    EXPECT_EQ(targets(*mates[i]->generalStrategy), expected[i]) << mates[i]->leader->lastName;
  kzt_test::TakeReports();
}

TEST(PollStrategies, StrategyKindsFollowTheStateOfTheContests) {
  TStagedScenario staged(BundledScenario("vantmark"), "vantmark");
  auto data = staged.Load();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(4));
  TGameXml game(data.get(), false);
  for (const auto& p : game.players) p->control = 1;
  game.beginGame();
  for (int i = 0; i < game.getNumPlayers(); ++i) {
    TPlayer& player = *game.getPlayer(i);
    EXPECT_FALSE(game.updateElectoralStrategy(i, false));
    // Every region is in play in the primaries.
    EXPECT_EQ(player.primaryStrategy->GetTargetedCount(), game.getNumRegions());
    if (player.leader->party->GetLeaderCount() == 1) {
      EXPECT_EQ(player.primaryStrategyKind, 0) << player.leader->lastName;
    } else {
      EXPECT_NE(player.primaryStrategyKind, 0) << player.leader->lastName;
      EXPECT_EQ(player.generalStrategyKind, 3) << player.leader->lastName;
    }
  }
  // Once every contest of the party is held, the race is for the general
  // election alone.
  game.primaries_on = false;
  EXPECT_TRUE(game.updateStrategyKind(game.getPlayer(0)));
  EXPECT_EQ(game.getPlayer(0)->primaryStrategyKind, 0);
  EXPECT_NE(game.getPlayer(0)->generalStrategyKind, 3);
  kzt_test::TakeReports();
}

TEST_F(PollsAndStrategies, FocusTextsAndTargetRegions) {
  TGameXml& game = Build();
  game.hotSeatIndex = 1;
  const std::string issue = game.getIssueNameOrRandom(6);
  EXPECT_EQ(game.getFocusTargetText(1, 6), issue + " / " + game.getPlayer(1)->leader->lastName);
  EXPECT_EQ(game.getFocusTargetText(2, 6), issue + " / Attacking " + game.getPlayer(2)->leader->lastName);
  EXPECT_EQ(game.getFocusTargetText(-1, -1), "Random / Attacking ");
  EXPECT_EQ(game.getIssueNameOrGeneral(-1), "General");

  // With nothing worth a visit and nothing targeted, any region will do.
  TPlayer& player = *game.getPlayer(0);
  player.primaryStrategyKind = 0;
  player.generalStrategy->ClearTargets();
  for (int r = 0; r < game.getNumRegions(); ++r) player.generalStrategy->SetPriority(game.getRegion(r), 0);
  TScopedRandom seeded(std::make_unique<TSeededRandom>(8));
  for (int i = 0; i < 20; ++i) {
    const int r = game.pickTargetRegion(0, 3);
    EXPECT_TRUE(r >= 0 && r < game.getNumRegions());
  }
  // A region worth 100 is taken at once wherever the walk starts.
  player.generalStrategy->SetPriority(game.getRegion(2), 100);
  player.generalStrategy->SetTargeted(game.getRegion(1), true);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(game.pickTargetRegion(0, 2), 2);
}

namespace {

// Every region's voters: Dunmere 600 committed, then Gillan 400 committed.
void sixtyForty(TGameXml& game) {
  for (int r = 0; r < game.getNumRegions(); ++r) {
    TPeople& people = *game.getRegion(r)->people;
    people.ClearPersons();
    for (const auto& [player, votes] : {std::pair{0, 600.0}, std::pair{2, 400.0}}) {
      TPerson block;
      block.votes = votes;
      block.candidate = game.getPlayer(player)->leader.get();
      block.party = block.candidate->party;
      block.category = VoteCategory::kCommitted;
      people.AddPerson(block);
    }
    people.UpdateVoterTotal();
  }
}

}  // namespace

// Fog of war: a public poll errs by 5, a private one by 2, in contests not
// yet held. Each share moves by (error + 1 + random(error - 1)) per cent, up
// or down by random(2), and the shares are scaled back to their total. The
// shares are listed by player: with draws 0, 0 for Dunmere (up) and 0, 1
// for Gillan, the third (down): error 5 gives
// 60 x 1.06 = 63.6 and 40 x 0.94 = 37.6, so 62.85 % and 37.15 % of 101.2;
// error 2 gives 61.8 and 38.8, so 61.43 % and 38.57 % of 100.6.
TEST_F(PollsAndStrategies, FogOfWarErrsByFiveInPublicAndTwoInPrivate) {
  struct Case {
    bool fog;
    bool privatePoll;
    bool held;
    double dunmere;
  };
  const Case cases[] = {
      {true, false, false, 62.85}, {true, true, false, 61.43}, {false, false, false, 60.0},
      {false, true, false, 60.0},  {true, false, true, 60.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fog << c.privatePoll << c.held);
    TGameXml& game = Build(false);
    game.fogofwar_on = c.fog;
    sixtyForty(game);
    TPoliticalUnit* north = game.getRegion(0);
    TElectionEvent& contest = *north->GetElectionEventForParty(nullptr);
    contest.held = c.held;
    TPlayer& player = *game.getPlayer(0);
    if (c.held) {
      // A held contest keeps the shares it was counted with.
      TPercentages& counted = *contest.GetSeats()->GetPercentages();
      counted.Clear();
      counted.AddVotes(player.leader.get(), VoteCategory::kCommitted, 600);
      counted.AddVotes(game.getPlayer(1)->leader.get(), VoteCategory::kCommitted, 0);
      counted.AddVotes(game.getPlayer(2)->leader.get(), VoteCategory::kCommitted, 400);
    }
    {
      TScopedRandom scripted(std::vector<int>{0, 0, 0, 0, 0, 1, 0, 0});
      game.takePoll(c.privatePoll ? &player : nullptr);
    }
    const TPollData& poll = c.privatePoll ? *player.generalPoll : *game.pollHistory.back();
    const TPercentages& shares = *poll.GetRegionPercentages(north);
    for (const auto& [p, share] : {std::pair{0, c.dunmere}, std::pair{2, 100 - c.dunmere}})
      EXPECT_NEAR(shares.GetPercentage(game.getPlayer(p)->leader.get(), VoteCategory::kCommitted, -1), share, 0.005)
          << p;
  }
}

namespace {

void setShares(TPollData& poll, const TPoliticalUnit* region, TLeader* a, double shareA, TLeader* b) {
  TPercentages& shares = *poll.OwnRegionPercentages(region);
  shares.Clear();
  shares.AddVotes(a, VoteCategory::kCommitted, shareA);
  shares.AddVotes(b, VoteCategory::kCommitted, 100 - shareA);
}

}  // namespace

// The strategy screen's sums, over North, South and East. Dunmere's general
// poll: 70/30 (margin 40: standing 4), 45/55 (margin -10, no undecided:
// standing 0), 50/50 (margin 0: standing 2); his seats there 3, 1, 2. His
// primaries poll against Kettering: 30/70, 60/40, 50/50; seats 7, 5, 4.
// Seats at stake: the general election 10, 20, 40; the party's contests
// 1, 2, 4.
TEST_F(PollsAndStrategies, TheStrategySumsOfSeats) {
  TGameXml& game = Build(true);
  TPlayer& player = *game.getPlayer(0);
  TLeader* dunmere = player.leader.get();
  TLeader* kettering = game.getPlayer(1)->leader.get();
  TLeader* gillan = game.getPlayer(2)->leader.get();
  {
    TScopedRandom seeded(std::make_unique<TSeededRandom>(2));
    game.takePoll(nullptr);
    game.takePoll(&player);
  }
  TPollData& general = *player.generalPoll;
  TPollData& primary = *player.primaryPoll;
  const double generalShares[] = {70, 45, 50}, primaryShares[] = {30, 60, 50};
  const int generalSeats[] = {3, 1, 2}, primarySeats[] = {7, 5, 4};
  const int atStake[] = {10, 20, 40}, partyAtStake[] = {1, 2, 4};
  for (int r = 0; r < 3; ++r) {
    TPoliticalUnit* region = game.getRegion(r);
    ASSERT_TRUE(general.GetRegionSeats(region) && primary.GetRegionSeats(region));
    setShares(general, region, dunmere, generalShares[r], gillan);
    setShares(primary, region, dunmere, primaryShares[r], kettering);
    general.OwnRegionSeats(region)->SetSeats(generalSeats[r], dunmere);
    primary.OwnRegionSeats(region)->SetSeats(primarySeats[r], dunmere);
    region->GetElectionEventForParty(nullptr)->GetSeats()->totalSeats = atStake[r];
    region->GetElectionEventForParty(dunmere->party)->GetSeats()->totalSeats = partyAtStake[r];
  }
  struct Standing {
    int standing;
    bool general;
    double seats;
  };
  for (const Standing& s : {Standing{4, true, 3}, Standing{0, true, 1}, Standing{2, true, 2}, Standing{3, true, 0},
                            Standing{1, true, 0}, Standing{4, false, 7}, Standing{0, false, 5}, Standing{2, false, 4}})
    EXPECT_EQ(game.sumSeatsByStanding(s.standing, 0, s.general), s.seats) << s.standing << " " << s.general;

  player.generalStrategy->ClearTargets();
  player.primaryStrategy->ClearTargets();
  for (int r : {0, 1, 2}) player.generalStrategy->SetTargeted(game.getRegion(r), true);
  for (int r : {1, 2}) player.primaryStrategy->SetTargeted(game.getRegion(r), true);
  EXPECT_EQ(game.sumTargetedSeats(0, true), 70);
  EXPECT_EQ(game.sumTargetedSeatsWithSupport(0, true), 10);  // North alone leads
  EXPECT_EQ(game.sumTargetedSeats(0, false), 6);
  EXPECT_EQ(game.sumTargetedSeatsWithSupport(0, false), 2);  // South alone leads
  player.generalStrategy->SetTargeted(game.getRegion(0), false);
  EXPECT_EQ(game.sumTargetedSeats(0, true), 60);
  EXPECT_EQ(game.sumTargetedSeatsWithSupport(0, true), 0);
}

// An issue's colour is that of its national importance level, cut to a
// whole level.
TEST_F(PollsAndStrategies, AnIssuesColourIsItsWholeImportanceLevel) {
  TGameXml& game = Build();
  struct Case {
    double importance;
    TColor colour;
  };
  const Case cases[] = {
      {1.0, RGB(255, 255, 0)}, {1.99, RGB(255, 255, 0)}, {2.0, RGB(255, 128, 0)}, {2.9, RGB(255, 128, 0)},
      {3.5, RGB(255, 0, 0)},   {4.0, RGB(255, 0, 255)},  {0.5, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    game.nation->issues->GetIssue(7)->importance = c.importance;
    EXPECT_EQ(game.getIssueImportanceColour(7), c.colour) << c.importance;
  }
}

// A running mate goes where his own visits leave a region worth most; a
// candidate without one is sent to region 0. North is worth 0, South and
// East 100, less 10 for each visit.
TEST_F(PollsAndStrategies, ARunningMateIsSentByHisOwnVisits) {
  TGameXml& game = Build();
  TPlayer& player = *game.getPlayer(0);
  player.primaryStrategyKind = 0;
  for (int r = 0; r < game.getNumRegions(); ++r)
    player.generalStrategy->SetPriority(game.getRegion(r), r == 0 ? 0 : 100);
  // Every draw 0: the walk starts at North and takes the first region whose
  // value is above 0.
  TScopedRandom scripted(std::vector<int>{0});
  EXPECT_EQ(game.pickViceLeaderRegion(0), 0) << "no running mate";
  player.SetViceLeader(player.leader->CreateViceLeader());
  player.leader->AddRegionVisits(1, 10);
  EXPECT_EQ(game.pickViceLeaderRegion(0), 1) << "the candidate's visits are not his mate's";
  EXPECT_EQ(game.pickTargetRegion(0, 3), 2) << "the candidate's own visits count for him";
  player.viceLeader->AddRegionVisits(1, 10);
  EXPECT_EQ(game.pickViceLeaderRegion(0), 2);
}

// Strategy kinds in the primaries, for Dunmere (Blue, with Kettering): his
// primaries poll holds 20 delegates (majority 11); the general poll 20
// seats (majority 11), North 11, South 6, East 3 of them.
TEST_F(PollsAndStrategies, StrategyKindsByDelegatesAndSeatsInLead) {
  struct Case {
    const char* what;
    int projected;
    int wonInNorth;  // -1: North's party contest not held
    bool raisesOwnFunds;
    std::vector<int> blueLeads;  // regions where Blue leads by 40
    int primaryKind, generalKind;
  };
  const Case cases[] = {
      {"12 projected: leading", 12, -1, true, {}, 1, 3},
      {"11 projected: chasing", 11, -1, true, {}, 2, 3},
      {"10 won of 12: still leading", 12, 10, true, {}, 1, 3},
      {"11 won: secured; 11 seats in lead are no more than the majority", 12, 11, true, {0}, 0, 1},
      {"secured; 17 seats in lead", 12, 11, true, {0, 1}, 0, 0},
      {"secured; the party pays", 12, 11, false, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameXml& game = Build(true);
    TPlayer& player = *game.getPlayer(0);
    TLeader* dunmere = player.leader.get();
    dunmere->raisesOwnFunds = c.raisesOwnFunds;
    {
      TScopedRandom seeded(std::make_unique<TSeededRandom>(2));
      game.takePoll(nullptr);
      game.takePoll(&player);
    }
    TPollData& general = *player.generalPoll;
    TPollData& primary = *player.primaryPoll;
    primary.OwnRegionSeats(game.nation.get())->totalSeats = 20;
    primary.OwnRegionSeats(game.nation.get())->SetSeats(c.projected, dunmere);
    general.OwnRegionSeats(game.nation.get())->totalSeats = 20;
    const int seats[] = {11, 6, 3};
    for (int r = 0; r < 3; ++r) {
      TPoliticalUnit* region = game.getRegion(r);
      general.OwnRegionSeats(region)->totalSeats = seats[r];
      const bool leads = std::find(c.blueLeads.begin(), c.blueLeads.end(), r) != c.blueLeads.end();
      setShares(general, region, dunmere, leads ? 70 : 30, game.getPlayer(2)->leader.get());
    }
    if (c.wonInNorth >= 0) {
      game.getRegion(0)->GetElectionEventForParty(dunmere->party)->held = true;
      primary.OwnRegionSeats(game.getRegion(0))->SetSeats(c.wonInNorth, dunmere);
    }
    EXPECT_FALSE(game.updateStrategyKind(&player));
    EXPECT_EQ(player.primaryStrategyKind, c.primaryKind);
    EXPECT_EQ(player.generalStrategyKind, c.generalKind);
  }
}
