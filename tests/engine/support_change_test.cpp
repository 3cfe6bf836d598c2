// Support changes: the rounds of a change and the difficulty's hand on them,
// momentum and national importance, votes moved, platform changes, the Big
// Mo' and the daily drift of skills.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "data/activities/theme.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/regions/people.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/region_info.h"
#include "data/regions/vote_categories.h"
#include "data/world/issue.h"
#include "mini_game.h"

namespace {

constexpr int kSlot = 6;

std::vector<double> blocks(const TPoliticalUnit& leaf) {
  std::vector<double> votes;
  for (const auto& block : leaf.people->Persons()) votes.push_back(block->votes);
  return votes;
}

// Undecided voters of the party's blocks, whoever they lean to.
double undecided(const TPoliticalUnit& leaf, const TParty* party) {
  double sum = 0;
  for (const auto& block : leaf.people->Persons())
    if (block->party == party && block->category == VoteCategory::kUndecided) sum += block->votes;
  return sum;
}

bool hasLine(const TStrings& lines, const std::string& text) {
  for (int i = 0; i < lines.Count(); ++i)
    if (lines[i] == text) return true;
  return false;
}

// A voter block of the player's candidate and party, in one category.
void addVoters(const TGameXml& game, TPeople& people, int player, int category, double votes) {
  TPerson block;
  block.votes = votes;
  block.candidate = game.getPlayer(player)->leader.get();
  block.party = block.candidate->party;
  block.category = category;
  people.AddPerson(block);
}

}  // namespace

class SupportChange : public MiniGame {
 protected:
  void SetUp() override { Build(false); }
  TIssue* slot(int region) { return game->getRegion(region)->issues->GetIssue(kSlot); }
};

TEST_F(SupportChange, RoundsFollowThePowerAndTheDifficultyOfAPerson) {
  struct Case {
    int control;
    int difficulty;
    int power;
    int raw;       // every draw
    int momentum;  // after the change, from 0
  };
  const Case cases[] = {
      // A power-1 change by a person on the hardest level stays one 10 % roll.
      {0, 2, 1, 999, 1},
      {0, 2, 1, 1000, 0},
      // Power 3 becomes 2 on the hardest level, 4 on the easiest.
      {0, 2, 3, 1999, 1},
      {0, 2, 3, 2000, 0},
      {0, 0, 3, 3999, 1},
      {0, 0, 3, 4000, 0},
      {0, 1, 3, 2999, 1},
      {0, 1, 3, 3000, 0},
      // The computer's power is never adjusted.
      {1, 0, 3, 2999, 1},
      {1, 0, 3, 3000, 0},
      {1, 2, 3, 2999, 1},
      // Three sure rounds, but momentum stops at +2.
      {1, 1, 25, 0, 2},
      // No power, or a negative one with an actor, moves nothing.
      {1, 1, 0, 0, 0},
      {0, 1, -5, 0, 0},
  };
  for (const Case& c : cases) {
    slot(0)->SetMomentum(0, 0);
    game->getPlayer(0)->control = c.control;
    game->computer_difficulty = c.difficulty;
    TScopedRandom scripted(std::vector<int>{c.raw});
    const double moved = game->changeSupport({0, c.power, kSlot, 0, -1, 0});
    EXPECT_EQ(slot(0)->GetMomentum(0), c.momentum) << c.control << " " << c.difficulty << " " << c.power;
    if (c.momentum == 0) {
      EXPECT_EQ(moved, 0);
    }
  }
}

// A round for every 10 points of power, up to 1,000 points: a power past
// that, up to the ends of an int, rolls the 100 rounds of 1,000, by an actor
// or by a story in either direction; a negative power with an actor one
// round that cannot succeed.
TEST_F(SupportChange, RoundsStopAtTheBoundOfPower) {
  game->getPlayer(0)->control = 1;
  const auto draws = [&](int actor, int power) {
    auto source = std::make_unique<TScriptedRandom>(std::vector<int>{9999});
    TScriptedRandom* counted = source.get();
    TScopedRandom scripted(std::move(source));
    game->changeSupport({0, power, kSlot, actor, -1, 0});
    return counted->Drawn();
  };
  // A draw of 9999 fails every round but the sure ones, and a round that
  // fails draws once: rounds are draws.
  EXPECT_EQ(draws(0, 995), 100);
  EXPECT_EQ(draws(0, 990), 99);
  for (const int power : {1000, 1001, 100'000'000, INT_MAX}) {
    EXPECT_EQ(draws(0, power) - draws(0, 1000), 0) << power;
    EXPECT_EQ(draws(-1, power), draws(-1, 1000)) << power;
    EXPECT_EQ(draws(-1, -power), draws(-1, -1000)) << power;
  }
  EXPECT_EQ(draws(-1, INT_MIN), draws(-1, -1000));
  EXPECT_EQ(draws(0, INT_MIN), 1);
  EXPECT_EQ(draws(0, -100'000'000), 1);
}

TEST_F(SupportChange, SelfPromotionAndAttackMoveVotesAndClampMomentum) {
  TPlayer* actor = game->getPlayer(0);
  actor->control = 1;
  const std::vector<double> before = blocks(*game->getRegion(0));
  TScopedRandom scripted(std::vector<int>{0});
  const int fundsBefore = actor->leader->funds;
  slot(0)->SetMomentum(0, 2);
  EXPECT_GT(game->changeSupport({0, 10, kSlot, 0, -1, 250}), 0);
  EXPECT_EQ(slot(0)->GetMomentum(0), 2);
  EXPECT_EQ(actor->leader->funds, fundsBefore - 250);
  EXPECT_NE(blocks(*game->getRegion(0)), before);

  slot(0)->SetMomentum(2, -2);
  EXPECT_GT(game->changeSupport({0, 10, kSlot, 0, 2, 0}), 0);
  EXPECT_EQ(slot(0)->GetMomentum(2), -2);
  // A target beyond the players ends the change at once; the round's
  // importance has already grown.
  TIssue* national = game->nation->issues->GetIssue(kSlot);
  const double progress = national->decayDelay;
  EXPECT_EQ(game->changeSupport({0, 30, kSlot, 0, 9, 0}), 0);
  EXPECT_GT(national->decayDelay, progress);
}

TEST_F(SupportChange, NationalImportanceRisesToFourAndHolds) {
  TIssue* national = game->nation->issues->GetIssue(kSlot);
  const int nationNumber = game->getNumRegions();
  struct Case {
    double level;
    double progress;
    double newLevel;
    double newProgress;
  };
  const Case cases[] = {{3, 99, 4, 0}, {3, 98.5, 3, 100}, {4, 99.5, 4, 100}, {2, 10, 2, 11.5}};
  TScopedRandom scripted(std::vector<int>{0});
  for (const Case& c : cases) {
    national->importance = c.level;
    national->decayDelay = c.progress;
    // A news story: no actor, so no votes move.
    const std::vector<double> before = blocks(*game->getRegion(0));
    EXPECT_EQ(game->changeSupport({nationNumber, 10, kSlot, -1, 0, 0}), 0);
    EXPECT_EQ(blocks(*game->getRegion(0)), before);
    EXPECT_DOUBLE_EQ(national->importance, c.newLevel) << c.level << " " << c.progress;
    EXPECT_DOUBLE_EQ(national->decayDelay, c.newProgress) << c.level << " " << c.progress;
  }
  // A bad story lowers the subject's momentum.
  game->changeSupport({0, -10, kSlot, -1, 1, 0});
  EXPECT_EQ(slot(0)->GetMomentum(1), -1);
}

TEST_F(SupportChange, InThePrimariesSelfPromotionTakesOnlyTheOwnPartysVoters) {
  Build(true);
  TPlayer* actor = game->getPlayer(0);
  actor->control = 1;
  TLeader* rival = game->getPlayer(2)->leader.get();
  ASSERT_NE(rival->party, actor->leader->party);
  ASSERT_EQ(game->getPlayer(1)->leader->party, actor->leader->party);
  TPoliticalUnit* north = game->getRegion(0);
  const double rivalUndecided = undecided(*north, rival->party);
  const double ownUndecided = undecided(*north, actor->leader->party);
  TScopedRandom scripted(std::vector<int>{0});
  EXPECT_GT(game->changeSupport({0, 10, kSlot, 0, -1, 0}), 0);
  EXPECT_DOUBLE_EQ(undecided(*north, rival->party), rivalUndecided);
  EXPECT_LT(undecided(*north, actor->leader->party), ownUndecided);
}

TEST_F(SupportChange, APlatformChangeIsJudgedOnce) {
  TPlayer* player = game->getPlayer(0);
  TIssue* stand = player->leader->GetIssuePosition(kSlot);
  {
    // Whatever the scenario left unrecorded is judged once first.
    TScopedRandom scripted(std::vector<int>{9999});
    game->applyPlatformChanges();
    game->todaysNews->Clear();
  }
  struct Case {
    int step;
    std::vector<int> raws;
    std::string line;
  };
  const Case cases[] = {
      {5, {9999}, "Your plank position change has alienated some of your supporters!"},
      {1, {1999}, "Your plank position change has alienated some of your supporters!"},
      {1, {2000, 0}, "Your plank position change has caused a negative news story."},
      {1,
       {2000, 9999},
       "We have gotten away with changing our " + game->getIssueNameOrGeneral(kSlot) + " plank position!"},
  };
  for (const Case& c : cases) {
    player->turnSummary.Clear();
    stand->previousPosition = 1;
    stand->position = 1 + c.step;
    TScopedRandom scripted(c.raws);
    game->applyPlatformChanges();
    EXPECT_TRUE(hasLine(player->turnSummary, c.line)) << c.line;
    EXPECT_EQ(stand->previousPosition, stand->position);
    player->turnSummary.Clear();
    game->applyPlatformChanges();
    EXPECT_EQ(player->turnSummary.Count(), 0);
  }
  const TNewsBox& news = *game->todaysNews;
  EXPECT_EQ(news.GetStory(0)->headline, player->leader->lastName + " Loses Base Support On " +
                                            game->getIssueNameOrGeneral(kSlot) + " Issue Due To Position Switch!");
  EXPECT_EQ(news.GetStory(news.GetCount() - 1)->headline,
            player->leader->lastName + " Flip-Flops On " + game->getIssueNameOrGeneral(kSlot) + " Issue!");
}

// The national momentum is asked for many times between two changes of the
// regions' totals; every way a total changes shows in the next answer.
TEST_F(SupportChange, NationalMomentumFollowsEveryChangeOfARegionsTotal) {
  ASSERT_EQ(game->getNumRegions(), 3);
  // North 1 000 000, South 600 000, East 400 000 people; 2 000 000 in all.
  for (int r = 0; r < 3; ++r)
    ASSERT_EQ(game->getRegion(r)->description->population, std::vector<int>({1000000, 600000, 400000})[r]);
  TLeader* first = game->getPlayer(0)->leader.get();
  TLeader* second = game->getPlayer(1)->leader.get();
  const auto setTotals = [&](TLeader* who, const std::vector<double>& totals) {
    for (int r = 0; r < 3; ++r) game->getRegion(r)->issues->SetWeightedMomentum(who, totals[r]);
  };
  setTotals(first, {1, 2, 4});
  setTotals(second, {-1, 0, 0.5});
  // (1 x 1 000 000 + 2 x 600 000 + 4 x 400 000) / 2 000 000
  EXPECT_DOUBLE_EQ(game->getNationalMomentum(0), 1.9);
  // (-1 000 000 + 0.5 x 400 000) / 2 000 000
  EXPECT_DOUBLE_EQ(game->getNationalMomentum(1), -0.4);

  // A total set: East's 4 becomes 3.
  game->getRegion(2)->issues->SetWeightedMomentum(first, 3);
  EXPECT_DOUBLE_EQ(game->getNationalMomentum(0), 1.7);

  // Turn lines read back into South.
  TStringList southLines;
  game->getRegion(1)->issues->SaveTurnData(southLines);
  game->getRegion(1)->issues->SetWeightedMomentum(first, 7);
  EXPECT_DOUBLE_EQ(game->getNationalMomentum(0), 3.2);
  game->getRegion(1)->issues->LoadTurnData(southLines, 0, game->getParties());
  EXPECT_DOUBLE_EQ(game->getNationalMomentum(0), 1.7);

  // A weighing: no momentum anywhere but 2 on North's slot at importance
  // 1.5, so North's total is 3 and the others' 0.
  for (int r = 0; r < 3; ++r)
    for (const auto& issue : game->getRegion(r)->issues->issueSlots)
      for (TLeader* who : {first, second}) issue->UpdateMomentumByLeader(who, 0);
  slot(0)->SetMomentumByLeader(first, 2);
  slot(0)->importance = 1.5;
  game->updateNationalIssueProfile();
  EXPECT_DOUBLE_EQ(game->getNationalMomentum(0), 1.5);
  EXPECT_DOUBLE_EQ(game->getNationalMomentum(1), 0);

  // A withdrawal: the second candidate's totals move to number 0.
  setTotals(second, {-1, 0, 0.5});
  EXPECT_DOUBLE_EQ(game->getNationalMomentum(1), -0.4);
  for (int r = 0; r < 3; ++r) game->getRegion(r)->issues->RemoveLeader(first);
  EXPECT_DOUBLE_EQ(game->getNationalMomentum(0), -0.4);
  EXPECT_DOUBLE_EQ(game->getNationalMomentum(1), 0);
}

TEST_F(SupportChange, BigMoComesOnceAndMoraleFollowsNationalMomentum) {
  TLeader* leader = game->getPlayer(1)->leader.get();
  for (int r = 0; r < game->getNumRegions(); ++r) game->getRegion(r)->issues->SetWeightedMomentum(leader, 10.5);
  EXPECT_NEAR(game->getNationalMomentum(1), 10.5, 1e-9);
  game->checkBigMo();
  EXPECT_EQ(game->getPlayer(1)->bigMoAnnounced, 1);
  EXPECT_TRUE(hasLine(game->getPlayer(1)->turnSummary, "We have the Big Mo' (Big Momentum)!"));
  EXPECT_TRUE(hasLine(game->getPlayer(0)->turnSummary, leader->lastName + " has achieved Big Mo' (Big Momentum)."));
  const int stories = game->todaysNews->GetCount();
  game->checkBigMo();
  EXPECT_EQ(game->todaysNews->GetCount(), stories);

  // Morale is a fifth of the momentum, cut toward zero.
  for (int r = 0; r < game->getNumRegions(); ++r) game->getRegion(r)->issues->SetWeightedMomentum(leader, -7.9);
  game->setHqMomentumValues();
  EXPECT_EQ(game->getPlayer(1)->hq->GetMorale(), -1);
}

TEST_F(SupportChange, SkillsFadeWithoutPractice) {
  TLeader& leader = *game->getPlayer(0)->leader;
  struct Case {
    int level;
    int progress;
    int newLevel;
    int newProgress;
    const char* line;  // or none
  };
  const Case cases[] = {
      {2, 0, 1, 90, "Your Issue Familiarity has decreased."},
      {0, 0, 0, 90, nullptr},
      {2, 3, 2, 2, "You are becoming out of touch with the issues. You should do Issue Knowledge soon."},
      {2, 50, 2, 49, nullptr},
      {2, 101, 3, 10, "Your Issue Familiarity has increased!"},
      {5, 120, 5, 100, nullptr},
  };
  for (const Case& c : cases) {
    game->getPlayer(0)->turnSummary.Clear();
    leader.issueFamiliarity = c.level;
    leader.issueFamiliarityProgress = c.progress;
    game->updateIssueFamiliarity();
    EXPECT_EQ(leader.issueFamiliarity, c.newLevel) << c.level << " " << c.progress;
    EXPECT_EQ(leader.issueFamiliarityProgress, c.newProgress) << c.level << " " << c.progress;
    const TStrings& summary = game->getPlayer(0)->turnSummary;
    if (c.line)
      EXPECT_TRUE(hasLine(summary, c.line)) << c.line;
    else
      EXPECT_EQ(summary.Count(), 0);
  }
  // A running mate's skill falls two a day and is named in the texts.
  for (const auto& player : game->players) {
    if (!player->viceLeader) continue;
    TViceLeader& mate = *player->viceLeader;
    mate.debating = 3;
    mate.debatingProgress = 1;
    game->updateViceLeaderDebatingSkill();
    EXPECT_EQ(mate.debating, 2);
    EXPECT_EQ(mate.debatingProgress, 90);
    EXPECT_TRUE(hasLine(player->turnSummary, mate.lastName + " Debating Skill has decreased."));
    return;
  }
  GTEST_SKIP() << "no running mate in the mini game";
}

TEST_F(SupportChange, NegativeMomentumCostsAtMostOneFootSoldierADay) {
  TPlayer& player = *game->getPlayer(0);
  TLeader* leader = player.leader.get();
  for (int r = 0; r < 2; ++r) {
    ASSERT_TRUE(player.GetRegionInfo(r));
    FootSoldiersBox& box = *player.GetRegionInfo(r)->GetFootSoldiersBox();
    for (int i = 0; i < 3; ++i) box.AddFootSoldier(false);
  }
  const auto soldiers = [&](int r) { return player.GetRegionInfo(r)->GetFootSoldierCount(); };
  // Between -1 and 0 the momentum truncates to nothing: no loss, ever.
  game->getRegion(0)->issues->SetWeightedMomentum(leader, -0.9);
  game->getRegion(1)->issues->SetWeightedMomentum(leader, -0.9);
  {
    TScopedRandom scripted(std::vector<int>{0});
    game->loseFootSoldiersToMomentum();
  }
  EXPECT_EQ(soldiers(0) + soldiers(1), 6);
  // Every roll succeeds: one soldier goes, in the first region.
  game->getRegion(0)->issues->SetWeightedMomentum(leader, -3.5);
  game->getRegion(1)->issues->SetWeightedMomentum(leader, -3.5);
  player.turnSummary.Clear();
  TScopedRandom scripted(std::vector<int>{0});
  game->loseFootSoldiersToMomentum();
  EXPECT_EQ(soldiers(0), 2);
  EXPECT_EQ(soldiers(1), 3);
  ASSERT_EQ(player.turnSummary.Count(), 2);
  EXPECT_EQ(player.turnSummary[0],
            "Lost a footsoldier in " + game->getRegion(0)->description->name + " due to negative national momentum.");
  EXPECT_EQ(player.turnSummary[1], "");
}

// One sure round, 3000 voters in the region. Self-promotion takes
// (how well known - 3, or 0.5) x k per cent of an undecided block; an attack
// takes (how well known - 2, or 0.5) x k of the target's undecided on an odd
// draw, 1 x k of his leaning on an even one; k is the intra-party
// coefficient (2) between party fellows, the inter-party one (1) otherwise.
TEST_F(SupportChange, VotesMovedByHowWellKnownTheActorIs) {
  struct Case {
    const char* what;
    int wellKnown;
    int target;  // -1: himself
    int draw;
    int fromPlayer, fromCategory;
    double moved;
  };
  const Case cases[] = {
      {"self-promotion, very well known", 5, -1, 0, 2, VoteCategory::kUndecided, 20},
      {"self-promotion, well known", 4, -1, 0, 2, VoteCategory::kUndecided, 10},
      {"self-promotion, middling: half", 3, -1, 0, 2, VoteCategory::kUndecided, 5},
      {"attack on the undecided", 5, 2, 1, 2, VoteCategory::kUndecided, 30},
      {"attack on the undecided, little known: half", 2, 2, 1, 2, VoteCategory::kUndecided, 5},
      {"attack on the leaning", 5, 2, 0, 2, VoteCategory::kLeaning, 10},
      {"attack on a party fellow's leaning", 5, 1, 0, 1, VoteCategory::kLeaning, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(false);
    game->intra_party_coefficient = 2;
    game->inter_party_coefficient = 1;
    TPlayer* actor = game->getPlayer(0);
    actor->control = 1;
    actor->leader->wellKnownLevel = c.wellKnown;
    actor->leader->appeal = 100;
    TPeople& people = *game->getRegion(0)->people;
    people.ClearPersons();
    const auto add = [&](int player, int category, double votes) { addVoters(*game, people, player, category, votes); };
    add(2, VoteCategory::kUndecided, 1000);
    add(2, VoteCategory::kLeaning, 1000);
    add(1, VoteCategory::kLeaning, 1000);
    people.UpdateVoterTotal();
    const TLeader* from = game->getPlayer(c.fromPlayer)->leader.get();
    TScopedRandom scripted(std::vector<int>{c.draw});
    const double result = game->changeSupport({0, 10, kSlot, 0, c.target, 0});
    EXPECT_NEAR(people.GetVotes(from, c.fromCategory, nullptr), 1000 - c.moved, 1e-9);
    EXPECT_NEAR(result, c.moved / 3000 * 100, 1e-9);
  }
}

// Issue distance: each issue's |difference| x its national importance,
// truncated before adding; 432 at most, and the percentage of that.
TEST_F(SupportChange, IssueDistanceAndTheFarthestCandidate) {
  TPoliticalUnitIssues& national = *game->nation->issues;
  const auto place = [&](int player, int at) {
    for (int s = 4; s < 22; ++s) game->getPlayer(player)->leader->GetIssuePosition(s)->position = at;
  };
  for (int p = 0; p < game->getNumPlayers(); ++p) place(p, 4);
  for (int s = 4; s < 22; ++s) national.GetIssue(s)->importance = 4;
  TLeader* a = game->getPlayer(0)->leader.get();
  TLeader* b = game->getPlayer(1)->leader.get();
  place(0, 1);
  place(1, 7);
  EXPECT_EQ(game->getIssueDistance(a, b), 432);
  EXPECT_EQ(game->getIssueDistancePercent(a, b), 100);
  place(0, 4);
  place(1, 4);
  for (int s = 4; s < 22; ++s) national.GetIssue(s)->importance = 1;
  national.GetIssue(4)->importance = 2.5;
  national.GetIssue(5)->importance = 1.9;
  b->GetIssuePosition(4)->position = 7;  // 3 x 2.5 = 7.5 -> 7
  b->GetIssuePosition(5)->position = 3;  // 1 x 1.9 -> 1
  EXPECT_EQ(game->getIssueDistance(a, b), 8);
  EXPECT_EQ(game->getIssueDistancePercent(a, b), 1);  // 8 / 432 = 1.85 %
  // Players 1 and 3 stand as far from 0; the first of them is the farthest.
  game->getPlayer(3)->leader->GetIssuePosition(4)->position = 1;
  game->getPlayer(3)->leader->GetIssuePosition(6)->position = 3;  // 7 + 1
  EXPECT_EQ(game->findFarthestCandidate(0), 1);
  game->getPlayer(3)->leader->GetIssuePosition(6)->position = 2;  // 7 + 2
  EXPECT_EQ(game->findFarthestCandidate(0), 3);

  // Every candidate's list, nearest first. From 1: 0 and 2 at 8 each, 3 at
  // 6 x 2.5 + 1 x 1.9 + 2 x 1 -> 15 + 1 + 2 = 18; the list re-sorted as
  // each is added ranks 2 ahead of 0.
  ASSERT_EQ(game->getNumPlayers(), 4);
  game->computeIssueDistances();
  struct Near {
    int player;
    std::vector<int> others;
    std::vector<double> distances;
  };
  for (const Near& n : {Near{0, {2, 1, 3}, {0, 8, 9}}, Near{1, {2, 0, 3}, {8, 8, 18}}, Near{3, {0, 2, 1}, {9, 9, 18}}}) {
    const TLeader& own = *game->getPlayer(n.player)->leader;
    ASSERT_EQ(own.GetDistanceCount(), 3) << n.player;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(own.GetDistanceLeader(i), game->getPlayer(n.others[i])->leader.get()) << n.player << " " << i;
      EXPECT_EQ(own.GetDistanceAt(i), n.distances[i]) << n.player << " " << i;
    }
  }
}

// A scenario bonus of 2 in North: 2 % of every other candidate's undecided,
// leaning and committed voters there come over in their category, whoever
// he is and whatever the appeal.
TEST_F(SupportChange, APercentageBonusTakesFromEveryOtherCandidate) {
  TPlayer& hall = *game->getPlayer(0);
  hall.leader->appeal = 0;
  TPoliticalUnit* north = game->getRegion(0);
  ASSERT_EQ(north->id, "NOR");
  TPeople& people = *north->people;
  people.ClearPersons();
  const auto add = [&](int player, int category, double votes) { addVoters(*game, people, player, category, votes); };
  add(2, VoteCategory::kUndecided, 1000);
  add(2, VoteCategory::kLeaning, 500);
  add(2, VoteCategory::kCommitted, 200);
  add(2, VoteCategory::kAlienated, 300);
  add(1, VoteCategory::kCommitted, 100);
  game->getPlayer(1)->outOfRace = true;
  people.UpdateVoterTotal();
  game->applyLeaderBonuses(&hall);
  const TLeader* me = hall.leader.get();
  EXPECT_NEAR(people.GetVotes(me, VoteCategory::kUndecided, nullptr), 20, 1e-9);
  EXPECT_NEAR(people.GetVotes(me, VoteCategory::kLeaning, nullptr), 10, 1e-9);
  EXPECT_NEAR(people.GetVotes(me, VoteCategory::kCommitted, nullptr), 6, 1e-9);
  EXPECT_NEAR(people.GetVotes(me, VoteCategory::kAlienated, nullptr), 0, 1e-9);
}

// A pop concert: a 1 % roll for every candidate, in the race or not; only
// one in the race then draws the story's issue.
TEST_F(SupportChange, PopConcertsForCandidatesInTheRace) {
  game->getPlayer(1)->outOfRace = true;
  game->todaysNews->Clear();
  for (int p = 0; p < game->getNumPlayers(); ++p) game->getPlayer(p)->turnSummary.Clear();
  // Dunmere 99 (won), issue 5; Kettering 99 (won, but out); Gillan 100
  // (lost); Nettlefield 0 (won), issue 29 mod 22 = 7.
  auto source = std::make_unique<TScriptedRandom>(std::vector<int>{99, 5, 99, 100, 0, 29});
  TScriptedRandom* draws = source.get();
  TScopedRandom scoped(std::move(source));
  game->popConcert();
  EXPECT_EQ(draws->Drawn(), 6);
  ASSERT_EQ(game->todaysNews->GetCount(), 2);
  const int who[] = {0, 3}, issue[] = {5, 7};
  for (int i = 0; i < 2; ++i) {
    const TNewsStory& story = *game->todaysNews->GetStory(i);
    EXPECT_EQ(story.whoAbout, who[i]);
    EXPECT_EQ(story.issueFocus, issue[i]);
    EXPECT_EQ(story.profile, 1);
    EXPECT_EQ(story.spin, 1);
    EXPECT_EQ(story.kind, 0);
    EXPECT_EQ(story.headline, "Pop Artists Have Concert For " + game->getPlayer(who[i])->leader->lastName + "!");
  }
  for (int p = 0; p < game->getNumPlayers(); ++p)
    EXPECT_EQ(hasLine(game->getPlayer(p)->turnSummary, "Pop artists have held a concert for our campaign!"),
              p == 0 || p == 3)
        << p;
}

// The day's news moves its subject's momentum on its issue in every region,
// power profile x spin, with nobody acting: a profile 2 bad story is one
// round at 20 % a region. Stories about nobody or no issue are passed over.
// Good stories (spin x profile above 0) make their subject better known.
TEST_F(SupportChange, TheDaysNewsMovesMomentumAndMakesCandidatesKnown) {
  game->todaysNews->Clear();
  game->todaysNews->AddStory(-1, kSlot, 5, 1, "About nobody", 0);
  game->todaysNews->AddStory(2, -1, 5, 1, "About no issue", 0);
  game->todaysNews->AddStory(2, kSlot, 2, -1, "Bad for Gillan", 0);
  game->todaysNews->AddStory(0, 3, 3, 1, "Good for Dunmere", 0);
  for (int r = 0; r < 3; ++r) {
    slot(r)->SetMomentum(2, 0);
    game->getRegion(r)->issues->GetIssue(3)->SetMomentum(0, 0);
  }
  // Gillan's story: North won (1999), South lost (2000), East won. Then
  // Dunmere's, power 3: North, South, East all lost (3000).
  auto source = std::make_unique<TScriptedRandom>(std::vector<int>{1999, 2000, 1999, 3000, 3000, 3000});
  TScriptedRandom* draws = source.get();
  TScopedRandom scoped(std::move(source));
  game->applyNewsStories();
  EXPECT_EQ(draws->Drawn(), 6);
  const double gillan[] = {-1, 0, -1};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(slot(r)->GetMomentum(2), gillan[r]) << r;
    EXPECT_EQ(game->getRegion(r)->issues->GetIssue(3)->GetMomentum(0), 0) << r;
  }

  TLeader& dunmere = *game->getPlayer(0)->leader;
  TLeader& gillanLeader = *game->getPlayer(2)->leader;
  TLeader& kettering = *game->getPlayer(1)->leader;
  dunmere.wellKnownProgress = 10;
  gillanLeader.wellKnownProgress = 10;
  kettering.wellKnownProgress = 10;
  game->todaysNews->AddStory(1, kSlot, 1, 1, "A little good for Kettering", 0);
  game->applyNewsToLeaders();
  EXPECT_EQ(kettering.wellKnownProgress, 11);
  EXPECT_EQ(dunmere.wellKnownProgress, 13);
  EXPECT_EQ(gillanLeader.wellKnownProgress, 15);  // "About no issue" is good news too
}

// Supporters lost to a platform change. Dunmere's committed share 1.5 % with
// 3 % leaning: below 2 the larger leaning share is the source, v = 3,
// u = |3 - 1| = 2, lowered to 1; random(3) = 2 makes q1 = 1: 1 % x 1.0 (the
// farthest, Gillan, is of the other party) of his 30 leaning voters, 0.3,
// become Gillan's leaning ones; q2 = 2 - random(2) = 2 moves 1 div 2 = 0.
// With 1 % leaning the committed 1.5 % is the source, u = 1 - 0, lowered to
// 0: nothing moves.
TEST_F(SupportChange, SupportersLostToAPlatformChangeComeFromTheLargerShare) {
  struct Case {
    double leaning;
    double committedAfter, leaningAfter, gillanLeaning;
  };
  for (const Case& c : {Case{30, 15, 29.7, 0.3}, Case{10, 15, 10, 0}}) {
    SCOPED_TRACE(c.leaning);
    SetUp();
    TPlayer* player = game->getPlayer(0);
    {
      TScopedRandom scripted(std::vector<int>{9999});
      game->applyPlatformChanges();
    }
    // Gillan stands farthest from Dunmere; only Dunmere's stand on one
    // issue moves, by one step.
    for (int p = 0; p < game->getNumPlayers(); ++p)
      for (int s = 4; s < 22; ++s) {
        TIssue* stand = game->getPlayer(p)->leader->GetIssuePosition(s);
        stand->position = stand->previousPosition = p == 0 ? 1 : p == 2 ? 7 : 4;
      }
    game->getPlayer(0)->leader->GetIssuePosition(kSlot)->position = 2;
    TLeader* gillan = game->getPlayer(2)->leader.get();
    gillan->appeal = 100;
    game->inter_party_coefficient = 1.0;
    for (int r = 0; r < 3; ++r) {
      TPeople& people = *game->getRegion(r)->people;
      people.ClearPersons();
      addVoters(*game, people, 0, VoteCategory::kCommitted, 15);
      addVoters(*game, people, 0, VoteCategory::kLeaning, c.leaning);
      addVoters(*game, people, 2, VoteCategory::kCommitted, 985 - c.leaning);
      people.UpdateVoterTotal();
    }
    game->nation->RecalculateVotes();
    // The 20 % roll won, then in each region random(3) and random(2).
    TScopedRandom scripted(std::vector<int>{0, 2, 0, 2, 0, 2, 0});
    game->applyPlatformChanges();
    for (int r = 0; r < 3; ++r) {
      const TPeople& people = *game->getRegion(r)->people;
      const TLeader* dunmere = player->leader.get();
      EXPECT_NEAR(people.GetVotes(dunmere, VoteCategory::kCommitted, nullptr), c.committedAfter, 1e-9) << r;
      EXPECT_NEAR(people.GetVotes(dunmere, VoteCategory::kLeaning, nullptr), c.leaningAfter, 1e-9) << r;
      EXPECT_NEAR(people.GetVotes(gillan, VoteCategory::kLeaning, nullptr), c.gillanLeaning, 1e-9) << r;
    }
  }
}

// Theme bonuses grow a point a slot with 50 / days-per-turn per cent (7 days:
// 7.14 %, a draw of 714 wins, 715 loses) below level 3; four points make a
// level, and each level reached is announced between two empty lines.
TEST_F(SupportChange, ThemeBonusesGrowByChanceAndAnnounceNewLevels) {
  game->daysPerTurn = 7;
  TPlayer& player = *game->getPlayer(0);
  player.theme = std::make_unique<Theme>();
  Theme& theme = *player.theme;
  const int points[] = {3, 0, 5};
  for (int slot = 0; slot < Theme::kSlots; ++slot) {
    ASSERT_TRUE(theme.SetSlotIssue(10 + slot, slot));
    theme.issuePoints.setValue(10 + slot, points[slot]);
  }
  theme.UpdateLevels();
  for (int p = 0; p < game->getNumPlayers(); ++p) game->getPlayer(p)->turnSummary.Clear();
  // A separator is written only after some line.
  player.turnSummary.Add("Earlier");
  std::vector<int> draws = {714, 715, 714};
  draws.resize(12, 9999);  // the other three candidates' slots lose
  TScopedRandom scripted(draws);
  game->growThemeBonuses();
  const int after[] = {4, 0, 6};
  for (int slot = 0; slot < Theme::kSlots; ++slot) EXPECT_EQ(theme.issuePoints.getValue(10 + slot), after[slot]) << slot;
  const std::vector<std::string> expected = {"Earlier", "", "Theme " + game->getIssueNameOrRandom(10) + " bonus increased.", ""};
  std::vector<std::string> lines;
  for (int i = 0; i < player.turnSummary.Count(); ++i) lines.push_back(player.turnSummary[i]);
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(game->getPlayer(1)->turnSummary.Count(), 0) << "no level reached, no lines";
}
