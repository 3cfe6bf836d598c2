// The whole model saved, restored and renumbered.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rtl/random.h"
#include "player/model_world.h"
#include "support/test_support.h"

namespace player_test {
namespace {

using kzt_test::LinesOf;

class ModelTest : public ::testing::Test {
 protected:
  ModelTest() {
    buildModel(host);
    kzt_test::TakeReports();
  }
  ~ModelTest() override { kzt_test::TakeReports(); }

  TModel host;
};

TEST_F(ModelTest, WholeModelSavedAndLoadedSavesTheSameLines) {
  const TStringList first = saveModel(host);
  TModel loaded;
  EXPECT_EQ(loadModel(loaded, first), first.Count());
  EXPECT_EQ(LinesOf(saveModel(loaded)), LinesOf(first));

  // The links the text holds by id, name or position are whole again.
  ASSERT_EQ(loaded.players.size(), 4u);
  for (int n = 0; n < 4; ++n) {
    TPlayer* p = loaded.players[n].get();
    EXPECT_EQ(p->leader->player, p);
    EXPECT_EQ(p->leader->party, loaded.party(n / 2));
    EXPECT_EQ(p->generalPoll->owner, p);
    EXPECT_EQ(p->hq->player, p);
    EXPECT_NE(p->generalPoll->GetRegionSeats(loaded.region(1)), nullptr);
  }
  TPlayer& p0 = *loaded.players[0];
  ASSERT_NE(p0.viceLeader, nullptr);
  EXPECT_EQ(p0.viceLeader->player, &p0);
  EXPECT_EQ(p0.viceLeader->GetPercentageBonus(0).first, loaded.region(1));
  EXPECT_EQ(p0.generalPoll->GetSeats(loaded.leader(0), loaded.region(2)),
            host.players[0]->generalPoll->GetSeats(host.leader(0), host.region(2)));
  // The interviewer is the game's own, not a copy of its lines.
  EXPECT_EQ(loaded.players[1]->interviewer, loaded.interviewers[1].get());
  // Spin points went back to the stories at the same places.
  EXPECT_EQ(p0.GetSpinPoints(loaded.history[1]->GetStory(1)), 3);
  EXPECT_EQ(loaded.players[1]->GetSpinPoints(loaded.history[1]->GetStory(0)), 2);
  EXPECT_EQ(loaded.players[3]->GetSpinPoints(loaded.history[0]->GetStory(2)), 1);
  EXPECT_EQ(p0.GetTotalSpinPoints(), 3);
  EXPECT_TRUE(kzt_test::TakeReports().empty());
}

TEST_F(ModelTest, AnInterviewerTheGameDoesNotHaveStaysWithThePlayer) {
  TInterviewer retired;
  retired.name = "Retired";
  retired.stance = 6;
  host.players[1]->interviewer = &retired;
  TModel loaded;
  loadModel(loaded, saveModel(host));
  // The record read from the text stays his (and is freed with him).
  TInterviewer* kept = loaded.players[1]->interviewer;
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->name, "Retired");
  EXPECT_EQ(kept->stance, 6);
  for (const auto& each : loaded.interviewers) EXPECT_NE(kept, each.get());
}

TEST_F(ModelTest, ClientTakesTheHostsTurnAndSavesTheSameTurnLines) {
  TModel client;
  loadModel(client, saveModel(host));

  // The host plays a turn.
  TPlayer& p0 = *host.players[0];
  p0.hq->cpSpent = 9;
  p0.adBox->CreateAd(1, 0, "Rebuttal", 100, 1, 50, 0, 2, 1.0, 3, 1, 1, 1, false, 0, 0);
  p0.theme->SetSlotWho(1, 2);
  p0.whereabouts[2] = "Mr r1 in region 2";
  host.players[1]->interviewer = host.interviewers[0].get();
  host.players[1]->hq->crusaders->AdvanceHiring();
  auto mate = std::make_unique<TViceLeader>(TModel::kRegions);
  mate->id = "r2-mate";
  mate->AddPercentageBonus(1, host.region(0));
  host.players[3]->SetViceLeader(std::move(mate));
  host.players[2]->outOfRace = true;
  host.players[2]->SetViceLeader(nullptr);
  host.history[1]->AddStory(0, 9, 2, 1, "A new story", 0);
  host.history[0]->AgeStories();

  const TStringList turn = saveTurn(host);
  EXPECT_EQ(loadTurn(client, turn), turn.Count());
  EXPECT_EQ(LinesOf(saveTurn(client)), LinesOf(turn));

  EXPECT_EQ(client.players[1]->interviewer, client.interviewers[0].get());
  EXPECT_EQ(client.players[0]->adBox->GetCount(), 3);
  EXPECT_TRUE(client.players[2]->outOfRace);
  EXPECT_EQ(client.players[2]->viceLeader, nullptr);
  ASSERT_NE(client.players[3]->viceLeader, nullptr);
  EXPECT_EQ(client.players[3]->viceLeader->player, client.players[3].get());
  EXPECT_EQ(client.players[3]->viceLeader->GetPercentageBonus(0).first, client.region(0));
  // The client's boxes were all replaced: the points put on the old stories
  // match none of the new ones.
  for (const auto& box : client.history)
    for (const auto& story : box->stories)
      for (const auto& player : client.players) EXPECT_EQ(player->GetSpinPoints(story.get()), 0);
}

// Player 1 of 0..3 withdraws. The steps are the game's, in its order: the
// others renumbered; party and region tree; news; public polls; then every
// remaining candidate in play.
TEST_F(ModelTest, WithdrawalShiftsEveryTableThatHoldsPlayerNumbers) {
  TModel& m = host;
  std::unique_ptr<TPlayer> leaving = std::move(m.players[1]);
  m.players.erase(m.players.begin() + 1);
  for (int i = 0; i < static_cast<int>(m.players.size()); ++i) m.players[i]->playerIndex = i;
  m.game.players.erase(m.game.players.begin() + 1);
  TLeader* const gone = leaving->leader.get();
  TPlayer& p0 = *m.players[0];
  TPlayer& r1 = *m.players[1];
  TPlayer& r2 = *m.players[2];
  // r2's foot soldier aimed at the leaver takes theme slot 2's target, after
  // that target (r2's own old number) has moved down.
  r2.theme->SetSlotWho(3, 2);

  leaving->leader->party->RemovePlayer(leaving.get());
  m.nation->RemovePlayer(leaving.get());
  m.carried->RemovePlayer(1);
  for (const auto& box : m.history) box->RemovePlayer(1);
  for (const auto& poll : m.pollHistory) poll->RemovePlayer(leaving.get());
  {
    TScopedRandom draws({2});
    for (const auto& player : m.players) player->RemovePlayer(leaving.get());
  }

  // Parties, contests, electorates, polls: the candidate is gone.
  EXPECT_EQ(m.party(0)->leaders, std::vector<TLeader*>({p0.leader.get()}));
  const auto holds = [gone](const TSeats* seats) {
    for (int i = 0; i < seats->GetCandidateCount(); ++i)
      if (seats->GetCandidateAt(i) == gone) return true;
    return seats->GetPercentages()->GetVotes(gone, 0) != 0;
  };
  for (int r = 0; r < TModel::kRegions; ++r) {
    EXPECT_FALSE(holds(m.region(r)->GetElectionEvent(0)->GetSeats())) << r;
    EXPECT_EQ(m.region(r)->people->GetPersonCount(), 3);
    for (const auto& block : m.region(r)->people->Persons()) EXPECT_NE(block->candidate, gone);
    for (const auto& poll : m.pollHistory) EXPECT_FALSE(holds(poll->GetRegionSeats(m.region(r))));
    for (const auto& player : m.players) EXPECT_FALSE(holds(player->generalPoll->GetRegionSeats(m.region(r))));
  }
  EXPECT_FALSE(holds(m.nation->GetElectionEvent(0)->GetSeats()));

  // News: stories about him are about nobody, later subjects move down.
  EXPECT_EQ(m.carried->getWhoAbout(0), 1);
  EXPECT_EQ(
      std::vector<int>({m.history[1]->getWhoAbout(0), m.history[1]->getWhoAbout(1), m.history[1]->getWhoAbout(2)}),
      std::vector<int>({TNewsStory::kNobody, 2, TNewsStory::kNobody}));

  // Candidates: relation slots, activities, PIPs from him.
  EXPECT_EQ(p0.leader->relations->GetRelationLevel(1), 3);
  EXPECT_EQ(p0.leader->relations->GetRelationLevel(2), 4);
  EXPECT_EQ(r2.leader->relations->GetRelationLevel(0), 31);
  EXPECT_EQ(r2.leader->relations->GetRelationLevel(2), 34);
  EXPECT_EQ(p0.leader->relations->GetPIPs(gone), -1);
  EXPECT_EQ(p0.leader->GetActivityCount(), 0);  // it was aimed at him
  EXPECT_EQ(r1.leader->GetActivity(0)->targetPlayer, 2);
  EXPECT_EQ(r2.leader->GetActivity(0)->targetPlayer, 0);

  // Candidates in play: theme, ads, spies, research, foot soldiers,
  // whereabouts, spin points.
  EXPECT_EQ(std::vector<int>({p0.theme->GetSlotWho(0), p0.theme->GetSlotWho(1)}), std::vector<int>({1, 2}));
  ASSERT_EQ(p0.adBox->GetCount(), 2);
  EXPECT_EQ(std::vector<int>({p0.adBox->GetTargetPlayer(0), p0.adBox->GetTargetPlayer(1)}), std::vector<int>({1, 2}));
  EXPECT_EQ(r2.adBox->GetCount(), 0);  // "Mud" was aimed at him
  ASSERT_EQ(p0.spies->GetCount(), 1);
  EXPECT_EQ(p0.spies->GetSpyTarget(0), 2);
  EXPECT_EQ(p0.research->GetTarget(0), 2);
  EXPECT_EQ(p0.research->GetCurrentTarget(), 1);
  EXPECT_EQ(r2.GetRegionInfo(TModel::kRegions)->GetFootSoldiersBox()->GetTargetPlayer(0), 2);
  EXPECT_EQ(p0.whereabouts[1], "Mr in region 2");
  EXPECT_EQ(p0.whereabouts[2], "Mr in region 0");
  EXPECT_EQ(p0.whereabouts[3], "");
  EXPECT_EQ(p0.GetSpinPoints(m.history[1]->GetStory(1)), 3);
  EXPECT_EQ(r2.spinPoints.size(), 0u);  // its story was about him

  // What is left saves and loads whole. The endorsers are the game's own
  // step of a withdrawal, so they are left out here.
  leaving.reset();
  TModel survivors;
  m.endorsers = TEndorsersBox::TEndorsersBoxForLoading(&m.game);
  const TStringList saved = saveModel(m);
  loadModel(survivors, saved);
  EXPECT_EQ(LinesOf(saveModel(survivors)), LinesOf(saved));
}

}  // namespace
}  // namespace player_test
