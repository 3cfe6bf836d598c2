// Endorsers: the daily decision by score, what an endorsement brings, the
// computer candidates' bids on a tie, the score gained once a turn and the
// announcement of new endorsers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/ads/endorser_offer_box.h"
#include "data/ads/endorsers.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/region_info.h"
#include "data/world/issue.h"
#include "data/world/relations.h"
#include "mini_game.h"

using Endorsements = MiniGame;

namespace {

// A day that is not a scoring day (not a multiple of the days per turn).
void offScoringDay(TGameXml& game) {
  // A day whose whole-day number is a multiple of 7 is a scoring day, so the loop steps forward
  // until today is not one.
  game.daysPerTurn = 7;
  while (WholeDay(game.today) % 7 == 0) game.today += 1;
}

// Endorser 0 alone decides: the others have already endorsed.
void onlyTheFirstEndorser(TGameXml& game) {
  // Every other endorser is marked as having endorsed player 0, which leaves endorser 0 as the
  // only one to decide.
  for (int e = 1; e < game.endorsers->GetCount(); ++e) game.endorsers->SetStatus(e, "endorsed", 0);
  TEndorser& first = *game.endorsers->GetEndorser(0);
  // No end date, so the deadline rule applies only in the case that sets one.
  first.hasEndDate = false;
  first.status = "open";
  // A status candidate of -1 means the endorser leans to nobody.
  first.statusCandidate = -1;
}

void setScores(TGameXml& game, const std::vector<int>& scores) {
  // Players beyond the given list get a score of 0.
  for (int i = 0; i < game.getNumPlayers(); ++i)
    game.getPlayer(i)->endorserOffers->SetScore(0, i < static_cast<int>(scores.size()) ? scores[i] : 0);
}

}  // namespace

TEST_F(Endorsements, DecisionByScore) {
  struct Case {
    const char* name;
    std::vector<int> scores;  // by player number; the rest 0
    bool deadline;
    std::string status;
    int candidate;
  };
  // Rules traced from these cases: a lone top score of 100 or more is endorsed at once, but two
  // tied at 110 stay open. A lead of 50 or more decides. From 90 up, a lead of 30 decides. A lead
  // of 25 or more leans. Anything less, or a tie at the top, stays open.
  const Case cases[] = {
      {"120 and 80: the first at once", {120, 80}, false, "endorsed", 0},
      {"110 and 110: a tie at the top", {0, 110, 110}, false, "open", -1},
      {"110, 110 and 130: the 130", {110, 110, 130}, false, "endorsed", 2},
      {"99 and 0: not yet", {99}, false, "decided", 0},
      {"100 and 0: endorsed", {100}, false, "endorsed", 0},
      {"60 and 10: decided", {10, 60}, false, "decided", 1},
      // The lead over the second: 50 decides, 25 leans (decides from 90 up).
      {"ahead by 49 below 90: leaning", {10, 59}, false, "leaning", 1},
      {"ahead by 51: decided", {10, 61}, false, "decided", 1},
      {"ahead by 24: open", {10, 34}, false, "open", -1},
      {"ahead by 25: leaning", {10, 35}, false, "leaning", 1},
      {"ahead by 26: leaning", {10, 36}, false, "leaning", 1},
      {"89 ahead by 29: leaning", {60, 89}, false, "leaning", 1},
      {"90 ahead by 30: decided", {60, 90}, false, "decided", 1},
      {"91 ahead by 31: decided", {60, 91}, false, "decided", 1},
      {"40 and 10: leaning", {40, 10}, false, "leaning", 0},
      {"95 and 65: decided at 90 or more", {65, 0, 95}, false, "decided", 2},
      {"40 and 20: open", {40, 20}, false, "open", -1},
      {"30, 30 and 5: tied, open", {5, 30, 30}, false, "open", -1},
      {"30, 30 and 90: decided for the 90", {30, 90, 30}, false, "decided", 1},
      {"the eve of the end date: the best even at 2", {0, 0, 0, 2}, true, "endorsed", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGameXml& game = Build();
    offScoringDay(game);
    onlyTheFirstEndorser(game);
    if (c.deadline) {
      // An end date of tomorrow makes today the eve, when the best score is endorsed whatever its
      // size.
      game.endorsers->GetEndorser(0)->hasEndDate = true;
      game.endorsers->GetEndorser(0)->endDate = game.today + 1;
    }
    setScores(game, c.scores);
    game.processEndorsements();
    EXPECT_EQ(game.endorsers->GetStatus(0), c.status);
    EXPECT_EQ(game.endorsers->GetStatusCandidate(0), c.candidate);
    // Only the "endorsed" status counts as an endorsement made; "decided" and "leaning" do not.
    EXPECT_EQ(game.endorsers->EndorsementMade(0), c.status == "endorsed");
  }
}

TEST_F(Endorsements, AnEndorsementBringsMoneyNewsAndRefundsTheOtherBidders) {
  TGameXml& game = Build();
  offScoringDay(game);
  onlyTheFirstEndorser(game);
  TEndorser& endorser = *game.endorsers->GetEndorser(0);
  endorser.monetaryBonus = 5000;
  ASSERT_GE(endorser.GetIssue(), 0);
  TLeader* winner = game.getPlayer(2)->leader.get();
  TLeader* loser = game.getPlayer(1)->leader.get();
  // A bid is a PIP list drawn from its bidder, like the PIP lists offered between candidates.
  auto bid = [](TLeader* source, int amount) {
    auto list = std::make_unique<TNumberList<int>>();
    list->Add(amount, source);
    return list;
  };
  endorser.offers.push_back(std::make_unique<TEndorsementOffer>(loser, &endorser, bid(loser, 4), 0));
  endorser.offers.push_back(std::make_unique<TEndorsementOffer>(winner, &endorser, bid(winner, 6), 0));
  const int loserPips = loser->relations->GetPIPs(loser);
  const int winnerPips = winner->relations->GetPIPs(winner);
  const int funds = winner->funds;
  // Player 2's score of 100 against player 1's 30 makes player 2 the one endorsed.
  setScores(game, {0, 30, 100});
  game.processEndorsements();

  EXPECT_EQ(winner->funds, funds + 5000);
  // The losing bidder gets his 4 PIPs back, while the winner's 6 PIPs stay spent.
  EXPECT_EQ(loser->relations->GetPIPs(loser), loserPips + 4);
  EXPECT_EQ(winner->relations->GetPIPs(winner), winnerPips);
  const std::string issue = game.getIssueNameOrRandom(endorser.GetIssue());
  const TStrings& summary = game.getPlayer(0)->turnSummary;
  // The day's endorsements end with a separator.
  ASSERT_GE(summary.Count(), 2);
  EXPECT_EQ(summary[summary.Count() - 1], "");
  EXPECT_EQ(summary[summary.Count() - 2], "Gillan was endorsed (" + issue + " - Teachers Union)!");
  ASSERT_EQ(game.todaysNews->GetCount(), 1);
  const TNewsStory& story = *game.todaysNews->GetStory(0);
  EXPECT_EQ(story.GetHeadline(), "Gillan Endorsed By Teachers Union!");
  // About the winner, on the endorser's issue, profile 2, no spin, kind 0.
  EXPECT_EQ(story.GetWhoAbout(), 2);
  EXPECT_EQ(story.GetIssueFocus(), endorser.GetIssue());
  EXPECT_EQ(story.GetProfile(), 2);
  EXPECT_EQ(story.GetSpin(), 0);
  EXPECT_EQ(story.GetKind(), 0);

  // Without a name, and with no issue of its own.
  TGameXml& other = Build();
  offScoringDay(other);
  onlyTheFirstEndorser(other);
  other.endorsers->GetEndorser(0)->name.clear();
  other.endorsers->GetEndorser(0)->issue = -1;
  setScores(other, {100});
  other.processEndorsements();
  const TStrings& lines = other.getPlayer(3)->turnSummary;
  ASSERT_GE(lines.Count(), 2);
  // The summary of player 3, who took no part, still carries the line, so every player hears of
  // the endorsement.
  EXPECT_EQ(lines[lines.Count() - 2], "Dunmere was endorsed (General)!");
  EXPECT_EQ(other.todaysNews->GetStory(0)->GetHeadline(), "Dunmere Endorsed On General Issue");
}

// The foot soldiers an endorsement hands over in North (n of them, 50 %
// each): per soldier a 30 % roll for a fundraiser (a computer winner only),
// then, while the region holds fewer than 5 counting a recruit under way,
// the 50 % roll; a soldier who joins draws his strength. A roll of x %
// succeeds on a draw below x * 100.
TEST_F(Endorsements, FootSoldiersComeWhileTheRegionHoldsFewerThanFive) {
  struct Case {
    const char* name;
    int winner;            // player 0 is human, 1 a computer
    int held;              // foot soldiers already there
    bool recruiting;       // one more under way
    int n;
    std::vector<int> draws;
    std::vector<bool> added;  // the new soldiers' fundraising flags
  };
  // Draw traces. First case: 2999 makes a fundraiser, 4999 joins, 0 sets his strength; 3 held,
  // plus the recruit, plus him is 5, so the last two soldiers spend only their 30 % draws. Second
  // case: 3000 fails, 4999 joins, 0 strength; 0 passes, 5000 fails; 2999 passes, 4999 joins, 0
  // strength. Third case: a human winner has no 30 % roll, so his first draw is the 50 % roll.
  const Case cases[] = {
      {"3 and a recruit: one more, then full", 1, 3, true, 3, {2999, 4999, 0, 0, 0}, {true}},
      {"rolls at their edges", 1, 0, false, 3, {3000, 4999, 0, 0, 5000, 2999, 4999, 0}, {false, true}},
      {"a human's soldiers campaign", 0, 0, false, 1, {0, 0, 0}, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGameXml& game = Build();
    offScoringDay(game);
    onlyTheFirstEndorser(game);
    TEndorser& endorser = *game.endorsers->GetEndorser(0);
    ASSERT_GE(endorser.GetIssue(), 0) << "no draw for the issue";
    for (int r = 0; r < game.getNumRegions(); ++r) {
      // Zero momentum everywhere, and soldiers only in North (region 0), so every draw goes to
      // North's soldiers.
      endorser.momentum.setValue(r, 0);
      endorser.footSoldiers.setValue(r, r == 0 ? c.n : 0);
    }
    endorser.soldierChance.setValue(0, 50);
    TPlayer& winner = *game.getPlayer(c.winner);
    FootSoldiersBox& box = *winner.GetRegionInfo(0)->GetFootSoldiersBox();
    for (int i = 0; i < c.held; ++i) box.AddFootSoldier(false);
    if (c.recruiting) {
      // The recruit under way counts toward the five just as a soldier already there does.
      ASSERT_TRUE(box.ToggleRecruiting(false));
    }
    // The winner alone scores 100, with zeros before him, so the endorsement goes to him at once.
    std::vector<int> scores(static_cast<size_t>(c.winner) + 1, 0);
    scores.back() = 100;
    setScores(game, scores);
    {
      TScopedRandom scripted(c.draws);
      game.processEndorsements();
    }
    ASSERT_EQ(game.endorsers->GetEndorsedCandidate(0), c.winner);
    ASSERT_EQ(box.GetCount(), c.held + static_cast<int>(c.added.size()));
    for (size_t i = 0; i < c.added.size(); ++i)
      EXPECT_EQ(box.IsFundraising(c.held + static_cast<int>(i)), c.added[i]) << i;
  }
}

TEST_F(Endorsements, TiedComputerCandidatesBidCommandPoints) {
  TGameXml& game = Build();
  offScoringDay(game);
  onlyTheFirstEndorser(game);
  // Three tied at 110 leave the endorser open, which is when the computer candidates bid.
  setScores(game, {110, 110, 110});
  for (int i = 0; i < 3; ++i) game.getPlayer(i)->hq->cpTotal = 10;
  // Player 0 is human and draws nothing; 1 draws 3, 2 draws 0.
  {
    // The human draws nothing, so 3 goes to player 1 and 0 to player 2; player 1's bid comes out
    // of his 10 CPs, leaving 7.
    TScopedRandom scripted(std::vector<int>{3, 0});
    game.processEndorsements();
  }
  EXPECT_EQ(game.getPlayer(0)->endorserOffers->GetCPOffered(0), 0);
  EXPECT_EQ(game.getPlayer(1)->endorserOffers->GetCPOffered(0), 3);
  EXPECT_EQ(game.getPlayer(1)->hq->GetAvailableCP(), 7);
  EXPECT_EQ(game.getPlayer(2)->endorserOffers->GetCPOffered(0), 0);
  // The bids alone do not decide: the endorser stays open.
  EXPECT_EQ(game.endorsers->GetStatus(0), "open");
}

TEST_F(Endorsements, ScoresGrowOnceATurnByStanceBidsAndAffinity) {
  TGameXml& game = Build();
  onlyTheFirstEndorser(game);
  game.daysPerTurn = 7;
  while (WholeDay(game.today) % 7 != 0) game.today += 1;
  TPlayer& player = *game.getPlayer(1);
  TLeader& candidate = *player.leader;
  TEndorser& endorser = *game.endorsers->GetEndorser(0);
  // A start date of 0 makes the endorser available from the first day.
  endorser.startDate = 0;
  // On the favoured position: affinity c + 4, where with no poll
  // c = trunc(roundTo(established x 0.5)), at most 4.
  candidate.GetIssuePosition(endorser.GetIssue())->position = endorser.GetFavoredPosition();
  const struct {
    int established;
    int affinity;
  } table[] = {{2, 5}, {5, 7}, {9, 8}};
  for (const auto& row : table) {
    candidate.establishedLevel = row.established;
    EXPECT_EQ(game.getEndorserAffinity(1, game.endorsers.get(), 0), row.affinity) << row.established;
  }
  candidate.GetIssuePosition(endorser.GetIssue())->position = endorser.GetFavoredPosition() + 1;
  // One step off the favoured position, with established still 9: 4 + 2 = 6.
  EXPECT_EQ(game.getEndorserAffinity(1, game.endorsers.get(), 0), 6);

  candidate.establishedLevel = 2;
  candidate.GetIssuePosition(endorser.GetIssue())->position = endorser.GetFavoredPosition();
  for (int i = 0; i < game.getNumPlayers(); ++i) game.getPlayer(i)->endorserOffers->SetScore(0, 0);
  // A lean toward player 1 is worth one point at the stance update.
  game.endorsers->SetStatus(0, "leaning", 1);
  player.endorserOffers->SetCPOffered(0, 3);
  const double momentum = game.getNation()->issues->GetWeightedMomentumByLeader(&candidate);
  game.updateEndorserStances();
  // leaning +1, 3 CPs x established 2, affinity 5 + 1 + momentum.
  EXPECT_EQ(player.endorserOffers->GetScore(0), 1 + 6 + std::max(0, static_cast<int>(std::trunc(6 + momentum))));
  // Offered CPs are spent by the update and reset to 0.
  EXPECT_EQ(player.endorserOffers->GetCPOffered(0), 0);

  // Not a scoring day: nothing.
  const int before = player.endorserOffers->GetScore(0);
  game.today += 1;
  game.updateEndorserStances();
  EXPECT_EQ(player.endorserOffers->GetScore(0), before);
}

TEST_F(Endorsements, NewEndorsersAreAnnouncedTheDayBefore) {
  TGameXml& game = Build();
  const TDateTime opening = game.today + 10;
  // Every endorser is opened from day 0, so only the three set below open on the new date.
  for (int e = 0; e < game.endorsers->GetCount(); ++e) game.endorsers->GetEndorser(e)->startDate = 0;
  ASSERT_GE(game.endorsers->GetCount(), 3);
  TEndorser& national = *game.endorsers->GetEndorser(0);
  TEndorser& south = *game.endorsers->GetEndorser(1);
  TEndorser& again = *game.endorsers->GetEndorser(2);
  national.allRegions = true;
  south.allRegions = again.allRegions = false;
  south.regionNames.Clear();
  south.regionNames.Add("south");
  south.regionNames.Add("East");
  again.regionNames.Clear();
  again.regionNames.Add("East");
  national.startDate = south.startDate = again.startDate = opening;

  // Two days ahead nothing is announced, and no summary line is added.
  game.today = opening - 2;
  game.addNewEndorsers();
  EXPECT_FALSE(game.newEndorsersAvailable);
  EXPECT_EQ(game.getPlayer(0)->turnSummary.Count(), 0);

  game.today = opening - 1;
  game.addNewEndorsers();
  EXPECT_TRUE(game.newEndorsersAvailable);
  const TStrings& summary = game.getPlayer(2)->turnSummary;
  ASSERT_EQ(summary.Count(), 2);
  // East is listed once although two endorsers name it, and it comes ahead of south.
  EXPECT_EQ(summary[0], "New endorsers available nationally and in East, south.");
  EXPECT_EQ(summary[1], "");
  // The announcement comes a day early, but the endorser becomes available only on its start date.
  EXPECT_FALSE(game.isEndorserAvailableTo(1, 0));
  game.today = opening;
  EXPECT_TRUE(game.isEndorserAvailableTo(1, 0));
  // On the opening day the flag of the previous day is cleared again.
  game.addNewEndorsers();
  EXPECT_FALSE(game.newEndorsersAvailable);
}

TEST_F(Endorsements, WithoutAnIssueEachRegionsMomentumGoesToARandomSlot) {
  TGameXml& game = Build();
  offScoringDay(game);
  for (int e = 0; e < game.endorsers->GetCount(); ++e) game.endorsers->SetStatus(e, "endorsed", 0);
  TEndorser& farm = *game.endorsers->GetEndorser(1);
  farm.status = "open";
  farm.statusCandidate = -1;
  farm.endorsedCandidate = -1;
  farm.hasEndDate = false;
  // With no issue, the endorsement's momentum goes to a slot drawn per region.
  farm.issue = -1;
  for (int i = 0; i < game.getNumPlayers(); ++i) game.getPlayer(i)->endorserOffers->SetScore(1, i == 2 ? 100 : 0);
  std::vector<double> before;
  const int slots[] = {4, 9, 13};
  for (int r = 0; r < 3; ++r) before.push_back(game.getRegion(r)->issues->GetIssue(slots[r])->GetMomentum(2));
  {
    // The first three draws choose slots 4, 9 and 13 for regions 0 to 2; the rest are 0.
    std::vector<int> draws(100, 0);
    draws[0] = slots[0];
    draws[1] = slots[1];
    draws[2] = slots[2];
    TScopedRandom scripted(draws);
    game.processEndorsements();
  }
  ASSERT_EQ(game.endorsers->GetEndorsedCandidate(1), 2);
  for (int r = 0; r < 3; ++r)
    EXPECT_DOUBLE_EQ(game.getRegion(r)->issues->GetIssue(slots[r])->GetMomentum(2), before[r] + 2) << r;
  const TStrings& summary = game.getPlayer(0)->turnSummary;
  EXPECT_GE(summary.IndexOf("Gillan was endorsed (General - Farm Lobby)!"), 0);
}
