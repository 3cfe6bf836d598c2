// The count and the calls of election night, tick by tick, on a small
// synthetic result laid over the mini scenario's three regions.
#include "screens/results/election_night.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "mini_game.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "screens/kit/news_ticker.h"

namespace {

struct RegionResult {
  double a = 0;  // committed votes of the first party's candidate
  double b = 0;  // and of the second's
  int seats = 0;
  int pollTime = 700;
};

class ElectionNight : public MiniGame {
 protected:
  void SetUp() override {
    Build(false);
    a = game->getParties()->GetParty(0)->GetLeader(0);
    b = game->getParties()->GetParty(1)->GetLeader(0);
    ASSERT_NE(game->getPlayerNumber(a), -1);
    ASSERT_NE(game->getPlayerNumber(b), -1);
  }

  // Replaces the general election's final tallies and poll times.
  void SetResult(const std::vector<RegionResult>& results) {
    TPoliticalUnit* nation = game->getNation();
    ASSERT_EQ(nation->GetChildCount(), static_cast<int>(results.size()));
    int total = 0;
    for (size_t i = 0; i < results.size(); ++i) {
      TPoliticalUnit* region = nation->GetChild(static_cast<int>(i));
      TSeats* seats = region->GetElectionEventForParty(nullptr)->GetSeats();
      seats->GetPercentages()->Clear();
      if (results[i].a > 0) seats->GetPercentages()->AddVotes(a, 0, results[i].a);
      if (results[i].b > 0) seats->GetPercentages()->AddVotes(b, 0, results[i].b);
      seats->totalSeats = results[i].seats;
      region->description->poll_open_time = results[i].pollTime;
      total += results[i].seats;
    }
    nation->GetElectionEventForParty(nullptr)->GetSeats()->totalSeats = total;
  }

  std::unique_ptr<TElectionNight> Open(TRandomSource* random) {
    auto night = std::make_unique<TElectionNight>(game.get(), random);
    night->ticker = &banner;
    night->showMessage = [this](const std::string& text, TElectionNight::TMessageKind) { messages.push_back(text); };
    night->cheer = [this] { ++cheers; };
    night->resetNight();
    return night;
  }

  // Ticks until the night is over; the number of ticks it took.
  static int RunNight(TElectionNight& night, int limit = 20000) {
    int ticks = 0;
    while (!night.finished && ticks < limit) {
      night.tick();
      ++ticks;
    }
    return ticks;
  }

  int Count(const std::string& text) const {
    return static_cast<int>(std::count(messages.begin(), messages.end(), text));
  }

  TLeader* a = nullptr;
  TLeader* b = nullptr;
  TBitmap strip{673, 25};
  TBanner banner{strip.Canvas, 673, 25, clNavy, clYellow};
  std::vector<std::string> messages;
  int cheers = 0;
};

TEST_F(ElectionNight, TheClockStepsSoThatEveryNightEnds) {
  struct Case {
    const char* what;
    int first, last;  // hhmm
    int step;
    int ticks;  // ticks until the night is over
  };
  // The latest region starts on the tick the clock reaches it and reports
  // over 2600 ticks. The step is the spread over 2499 ticks, and at least
  // a second when the times differ at all.
  const Case cases[] = {
      {"all equal", 1900, 1900, 0, 2600},
      {"four hours", 1900, 2300, 5, 14400 / 5 + 2599},
      {"thirty minutes", 1900, 1930, 1, 1800 + 2599},
  };
  for (const Case& c : cases) {
    SetResult({{600, 400, 3, c.first}, {500, 450, 5, c.last}, {300, 700, 2, c.first}});
    TSeededRandom random(3);
    auto night = Open(&random);
    EXPECT_EQ(RunNight(*night), c.ticks) << c.what;
    EXPECT_EQ(night->clockStep, c.step) << c.what;
    EXPECT_EQ(night->latestRegion, c.first == c.last ? 0 : 1) << c.what;
    if (c.step == 0) {
      EXPECT_EQ(night->clock, 19 * 3600) << c.what;
    }
  }
}

TEST_F(ElectionNight, TheDivisorIsTheExtendedPrecisionQuotient) {
  SetResult({{600, 400, 3, 1900}, {500, 450, 5, 1900}, {300, 700, 2, 1900}});
  TSeededRandom random(3);
  auto night = Open(&random);
  // 14994 s = 6 x 2499 before the last poll time: 2500 would give 5.
  night->clock = 19 * 3600 - 14994;
  night->computeClockStep(200);
  EXPECT_EQ(night->clockStep, 6);
  night->computeClockStep(15);  // fast forward: 500 / 0.015 = 33333
  EXPECT_EQ(night->clockStep, 1);
}

TEST_F(ElectionNight, RegionsOpenOnTheClockAndReportTheirFinalTally) {
  SetResult({{600, 400, 3, 1900}, {500, 450, 5, 2300}, {300, 700, 2, 1900}});
  TSeededRandom random(9);
  auto night = Open(&random);
  night->tick();
  EXPECT_EQ(night->region(0).stepsLeft, 2599);
  EXPECT_EQ(night->region(1).stepsLeft, 2600);  // its polls are still open
  EXPECT_TRUE(night->pollsOpen(1));
  EXPECT_EQ(banner.itemCount(), 3);
  night->tick();
  // Each region that has begun announces itself on its second step.
  ASSERT_EQ(banner.itemCount(), 5);
  EXPECT_EQ(banner.item(3), "NORTH'S POLLS REPORTING ... ");
  EXPECT_EQ(banner.item(4), "EAST'S POLLS REPORTING ... ");
  RunNight(*night);
  for (int i = 0; i < 3; ++i) {
    const auto& count = night->region(i);
    EXPECT_LE(count.stepsLeft, 0);
    EXPECT_EQ(count.remainingVotes->GetVotes(a, 0), 0.0) << i;
    EXPECT_EQ(count.remainingVotes->GetVotes(b, 0), 0.0) << i;
    TPercentages* final = count.region->GetElectionEventForParty(nullptr)->GetSeats()->GetPercentages();
    EXPECT_NEAR(count.reportedSeats->GetPercentages()->GetVotes(a, 0), final->GetVotes(a, 0), 1e-6);
    EXPECT_NEAR(count.reportedSeats->GetPercentages()->GetVotes(b, 0), final->GetVotes(b, 0), 1e-6);
  }
  // Every region is someone's: none is outstanding; the majority stays.
  EXPECT_EQ(night->getNationalSeats()->totalSeats, 0);
  EXPECT_EQ(night->getNationalSeats()->GetSeats(a), 8);
  EXPECT_EQ(night->getNationalSeats()->GetSeats(b), 2);
  EXPECT_EQ(night->votesNeeded, 6);
  EXPECT_EQ(night->winner, game->getPlayer(game->getPlayerNumber(a)));
  EXPECT_EQ(messages.back(), "Election night is now over. Click the close button to quit.");
  // The count never changed the game's result.
  EXPECT_EQ(
      game->getNation()->GetChild(0)->GetElectionEventForParty(nullptr)->GetSeats()->GetPercentages()->GetVotes(a, 0),
      600);
}

// A scripted count where the first candidate's portions are always 0 and
// the second's 0.9: the second leads all night, the first wins every region
// with the last portion. The early call goes to the second, then is
// reversed once; the winners named on the ticker are the real ones.
TEST_F(ElectionNight, ACallIsReversedOnceAndTheTickerNamesTheRealWinners) {
  SetResult({{1000, 999, 3, 1900}, {1000, 999, 5, 1900}, {1000, 999, 2, 1900}});
  TScriptedRandom random({0, 9});
  auto night = Open(&random);
  RunNight(*night);
  const std::string announceA = night->announcement(a), announceB = night->announcement(b);
  EXPECT_EQ(announceA, UpperCase(a->lastName) + " IS THE NEXT PRESIDENT OF THE MINI REPUBLIC!");
  const std::vector<std::string> expected = {"We are going to call the election ...", announceB,
                                             "We are reversing our call ...", announceA,
                                             "Election night is now over. Click the close button to quit."};
  EXPECT_EQ(messages, expected);
  EXPECT_EQ(night->winner->leader.get(), a);
  EXPECT_TRUE(night->electionCalled);
  int winnerItems = 0;
  for (int i = 0; i < banner.itemCount(); ++i)
    if (banner.item(i).find(" WINNER IN ") != std::string::npos) {
      ++winnerItems;
      EXPECT_EQ(banner.item(i).rfind(UpperCase(a->lastName) + " WINNER IN ", 0), 0u) << banner.item(i);
    }
  EXPECT_EQ(winnerItems, 3);
  // The human's victory is cheered (the first party's first candidate is
  // the human of the mini scenario), the computer's call is not.
  EXPECT_EQ(cheers, night->winner->control == 0 ? 1 : 0);
}

TEST_F(ElectionNight, TheNationalCallDecidesFromCalledAndProjectedVotes) {
  SetResult({{600, 400, 3, 1900}, {500, 450, 5, 1900}, {300, 700, 2, 1900}});
  TSeededRandom random(1);
  auto night = Open(&random);
  const int pa = game->getPlayerNumber(a), pb = game->getPlayerNumber(b);
  TPlayer* playerA = game->getPlayer(pa);
  TPlayer* playerB = game->getPlayer(pb);
  struct Case {
    const char* what;
    TPlayer* winner;
    int projectedA, calledA, projectedB, calledB;
    TPlayer* after;
    std::vector<std::string> said;
  };
  const std::string call = "We are going to call the election ...";
  const std::string back = "We are taking back our call ...";
  const std::string close = "The election is currently too close to call ...";
  const std::string reverse = "We are reversing our call ...";
  const Case cases[] = {
      {"nobody called yet", nullptr, 6, 5, 2, 2, nullptr, {}},
      {"a majority called", nullptr, 8, 6, 2, 2, playerA, {call, night->announcement(a)}},
      // Called votes short, projected at the majority: reversed to himself
      // on this pass and the next.
      {"the winner short of called votes keeps the call", playerA, 6, 3, 2, 2, playerA,
       {reverse, night->announcement(a), reverse, night->announcement(a)}},
      // The new leader's called votes are short too: the next pass reverses
      // to him again.
      {"a new leader with a majority takes the call", playerA, 2, 2, 8, 3, playerB,
       {reverse, night->announcement(b), reverse, night->announcement(b)}},
      {"nobody projected to a majority: taken back", playerA, 5, 5, 4, 0, nullptr, {back, close}},
  };
  for (const Case& c : cases) {
    messages.clear();
    night->winner = c.winner;
    night->electionCalled = c.winner != nullptr;
    night->projectedVotes = std::vector<int>(static_cast<size_t>(game->getNumPlayers()), 0);
    night->calledVotes = night->projectedVotes;
    night->projectedVotes[pa] = c.projectedA;
    night->calledVotes[pa] = c.calledA;
    night->projectedVotes[pb] = c.projectedB;
    night->calledVotes[pb] = c.calledB;
    night->checkNationalCall();
    night->checkNationalCall();  // a second pass: a winner short of called votes is announced again
    EXPECT_EQ(night->winner, c.after) << c.what;
    EXPECT_EQ(night->electionCalled, c.after != nullptr) << c.what;
    EXPECT_EQ(messages, c.said) << c.what;
  }
  // The chamber's choice (no call) is not taken back by a later pass.
  messages.clear();
  night->winner = playerB;
  night->electionCalled = false;
  night->projectedVotes[pb] = night->calledVotes[pb] = 2;
  night->checkNationalCall();
  EXPECT_EQ(night->winner, playerB);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ElectionNight, ARegionIsCalledByItsStatusAndTheShareReported) {
  SetResult({{600, 400, 3, 1900}, {500, 450, 5, 1900}, {300, 700, 2, 1900}});
  // North's reported votes for a and b, then the draw the chance gets; the
  // share reported is of North's 1000 votes, to a whole percent.
  struct Case {
    const char* what;
    double reportedA, reportedB;
    std::vector<int> draws;
    bool called;
  };
  const Case cases[] = {
      {"country (lead 20), 1 % in", 6, 4, {}, true},
      {"country, 0.4 % in rounds to 0", 3, 1, {}, false},
      {"solid (lead 12), 1 % in, the 10 % chance met", 5.6, 4.4, {999}, true},
      {"solid, 1 % in, the chance missed", 5.6, 4.4, {1000}, false},
      {"ahead (lead 10), 1 % in: not yet", 5.5, 4.5, {0}, false},
      {"ahead, 2 % in, the 2 % chance met", 11, 9, {199}, true},
      {"ahead, 2 % in, the chance missed", 11, 9, {200}, false},
      {"edge (lead 6), half in", 265, 235, {0}, false},
      {"tie, half in", 250, 250, {0}, false},
  };
  for (const Case& c : cases) {
    TScriptedRandom random(c.draws);
    auto night = Open(&random);
    TPercentages& reported = *night->regions[0].reportedSeats->GetPercentages();
    reported.Clear();
    reported.AddVotes(a, 0, c.reportedA);
    reported.AddVotes(b, 0, c.reportedB);
    ASSERT_FALSE(night->fullyReported(0));
    EXPECT_EQ(night->shouldCallRegion(0), c.called) << c.what;
    // Fully reported, any region is called.
    night->regions[0].stepsLeft = 0;
    EXPECT_TRUE(night->shouldCallRegion(0)) << c.what;
  }
}

TEST_F(ElectionNight, OnlyATieBeforeTheFullReportUncallsARegion) {
  SetResult({{600, 400, 3, 1900}, {500, 450, 5, 1900}, {300, 700, 2, 1900}});
  TScriptedRandom random(std::vector<int>(50, 9999));
  auto night = Open(&random);
  night->clock = 2000 * 36;  // every poll closed
  const struct {
    double reportedA, reportedB;
    int stepsLeft;
    bool stillCalled;
  } cases[] = {{265, 235, 100, true}, {250, 250, 100, false}, {250, 250, 0, true}};
  for (const auto& c : cases) {
    TPercentages& reported = *night->regions[0].reportedSeats->GetPercentages();
    reported.Clear();
    reported.AddVotes(a, 0, c.reportedA);
    reported.AddVotes(b, 0, c.reportedB);
    night->regions[0].stepsLeft = c.stepsLeft;
    night->regions[0].called = true;
    night->refreshCalls();
    EXPECT_EQ(night->region(0).called, c.stillCalled) << c.reportedA << " " << c.stepsLeft;
  }
  EXPECT_TRUE(messages.empty());  // uncalled without a word
}

TEST_F(ElectionNight, TheChamberChoosesAmongThoseAtOrAboveTheThirdTotal) {
  SetResult({{600, 400, 3, 1900}, {500, 450, 5, 1900}, {300, 700, 2, 1900}});
  ASSERT_EQ(game->getNumPlayers(), 4);
  game->getNation()->description->party_with_existing_majority = "";
  // Raw draw 3: below the three in the running it picks the first, below
  // four (were the third total ignored) the last.
  TScriptedRandom random({3});
  auto night = Open(&random);
  night->projectedVotes = {1, 3, 5, 4};
  night->runContingentElection();
  EXPECT_EQ(night->winner, game->getPlayer(2));
  EXPECT_FALSE(night->electionCalled);
}

// The shipped scenario of three parties.
class ElectionNightThreeParties : public MiniGame {
 protected:
  ElectionNightThreeParties() : MiniGame(BundledScenario("vantmark"), "vantmark") {}
};

TEST_F(ElectionNightThreeParties, TiedCandidatesRankInTheNumberListsDescendingOrder) {
  Build(false);
  TSeededRandom random(1);
  TElectionNight night(game.get(), &random);
  night.showMessage = [](const std::string&, TElectionNight::TMessageKind) {};
  night.resetNight();
  std::vector<TLeader*> first;
  for (int p = 0; p < game->getParties()->GetCount(); ++p)
    for (TLeader* c : game->getParties()->GetParty(p)->leaders)
      if (night.playerOf(c)) {
        first.push_back(c);
        break;
      }
  ASSERT_EQ(first.size(), 3u);
  night.projectedVotes.assign(static_cast<size_t>(game->getNumPlayers()), 0);
  const int totals[3] = {5, 5, 7};
  for (int i = 0; i < 3; ++i) night.projectedVotes[static_cast<size_t>(game->getPlayerNumber(first[i]))] = totals[i];
  // The all-pairs exchange over (5, 5, 7): only i = 2, j = 0 swaps, giving
  // (7, 5, 5) with the second party before the first.
  EXPECT_EQ(night.ranking(), (std::vector<TLeader*>{first[2], first[1], first[0]}));
}

TEST_F(ElectionNight, ARegionWithoutVotesIsCalledOnlyWhenFullyReported) {
  SetResult({{600, 400, 3, 1900}, {0, 0, 5, 1900}, {300, 700, 2, 1900}});
  TSeededRandom random(4);
  auto night = Open(&random);
  for (int t = 0; t < 400; ++t) night->tick();
  EXPECT_EQ(night->percentReported(1), -1);
  EXPECT_FALSE(night->region(1).called);
  EXPECT_EQ(night->regionLeader(1), nullptr);
  RunNight(*night);
  EXPECT_TRUE(night->region(1).called);
  // Its seats are nobody's; the others' leaders hold theirs.
  EXPECT_EQ(night->getNationalSeats()->GetSeats(a) + night->getNationalSeats()->GetSeats(b), 5);
  for (int i = 0; i < banner.itemCount(); ++i) EXPECT_EQ(banner.item(i).find("WINNER IN SOUTH"), std::string::npos);
  // 5 of 10 seats projected at most: nobody has a majority, so the chamber
  // decides: the nation's majority party is the first party.
  EXPECT_FALSE(night->electionCalled);
  ASSERT_NE(night->winner, nullptr);
}

TEST_F(ElectionNight, WithoutAMajorityTheChamberElects) {
  SetResult({{600, 400, 3, 1900}, {500, 450, 5, 1900}, {300, 700, 2, 1900}});
  const std::string majority = game->getNation()->description->party_with_existing_majority;
  const int pa = game->getPlayerNumber(a), pb = game->getPlayerNumber(b);
  struct Case {
    const char* what;
    int projectedA, projectedB;
    std::string majorityParty;
    std::vector<int> draws;
    TLeader* elected;
    const char* says;
  };
  const std::string partyA = a->party->id, partyB = b->party->id;
  const Case cases[] = {
      {"the majority party's candidate in the running", 2, 4, partyA, {0}, a, "is dominated by the"},
      {"the majority party out of the running: a draw among the leaders", 0, 4, partyA, {0}, b, "prevails!"},
      {"nobody with a vote: the first entry", 0, 0, "", {5}, nullptr, "prevails!"},
  };
  for (const Case& c : cases) {
    messages.clear();
    game->getNation()->description->party_with_existing_majority = c.majorityParty;
    TScriptedRandom random(c.draws);
    auto night = Open(&random);
    night->projectedVotes.assign(static_cast<size_t>(game->getNumPlayers()), 0);
    night->projectedVotes[pa] = c.projectedA;
    night->projectedVotes[pb] = c.projectedB;
    night->runContingentElection();
    ASSERT_NE(night->winner, nullptr) << c.what;
    if (c.elected)
      EXPECT_EQ(night->winner->leader.get(), c.elected) << c.what;
    else
      EXPECT_EQ(night->winner, game->getPlayer(0)) << c.what;
    EXPECT_FALSE(night->electionCalled);
    ASSERT_GE(messages.size(), 3u) << c.what;
    EXPECT_EQ(messages[0], "No one has an absolute majority of Electoral Votes as required by the Constitution!");
    EXPECT_EQ(messages[1], game->appointed_by + " must decide who is the next president of Mini Republic ...");
    EXPECT_NE(messages.back().find(c.says), std::string::npos) << messages.back();
    EXPECT_NE(messages.back().find("as the next PRESIDENT OF MINI REPUBLIC!!!"), std::string::npos) << messages.back();
  }
  game->getNation()->description->party_with_existing_majority = majority;
}

// The call names the presidency whatever the office; the chamber's choice
// names the scenario's office.
TEST_F(ElectionNight, TheCallSaysPresidentAndTheChambersChoiceTheOffice) {
  SetResult({{600, 400, 3, 1900}, {500, 450, 5, 1900}, {300, 700, 2, 1900}});
  game->position = "Premier";
  TScriptedRandom random({0});
  auto night = Open(&random);
  EXPECT_EQ(night->announcement(a), UpperCase(a->lastName) + " IS THE NEXT PRESIDENT OF THE MINI REPUBLIC!");
  night->runContingentElection();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[1], game->appointed_by + " must decide who is the next president of Mini Republic ...");
  EXPECT_NE(messages.back().find(" as the next PREMIER OF MINI REPUBLIC!!!"), std::string::npos) << messages.back();
}

}  // namespace
