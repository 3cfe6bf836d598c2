/*
 * Unit tests for TPlayer, the candidate in play, each run on a PlayerWorld fixture of three
 * regions and the parties blue and red. They check the region record slots and how the full and
 * per-turn saves lay them out, and spin points kept per news story. They also check foot-soldier
 * power, activity preparation, messages, goals, ad credits, funds and colours. Further tests cover
 * renumbering after a player withdraws and the refusal of bad saved lines. Reports raised by the
 * code under test are collected through kzt_test::TakeReports, so tests can count how many a call
 * produced.
 */
#include "data/player/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "data/activities/activity.h"
#include "data/ads/ad_box.h"
#include "data/candidates/electoral_strategy.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/news_polls/interviewer.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/activities/policy_speeches_box.h"
#include "data/regions/region_info.h"
#include "data/activities/research.h"
#include "data/campaign/spies_box.h"
#include "data/activities/theme.h"
#include "data/candidates/vice_leader.h"
#include "platform/rtl/random.h"
#include "player/player_world.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

namespace player_test {
namespace {

using kzt_test::LinesOf;

class PlayerTest : public ::testing::Test, public PlayerWorld {
 protected:
  // Taking any pending reports at construction means a later TakeReports().size() in a test counts
  // only what that test's own calls reported.
  PlayerTest() { kzt_test::TakeReports(); }
};

// True when `block` stands in `lines` as one run, starting right after
// `before` when that is given.
bool containsRun(const std::vector<std::string>& lines, const std::vector<std::string>& block,
                 const std::string* before = nullptr) {
  // std::search finds each start of block in lines. With before given, a match counts only when
  // the line just ahead of it equals *before, so a match on the first line never counts. The loop
  // steps one past each rejected match, so later matches are still tried.
  for (auto it = lines.begin(); (it = std::search(it, lines.end(), block.begin(), block.end())) != lines.end(); ++it)
    if (!before || (it != lines.begin() && *(it - 1) == *before)) return true;
  return false;
}

// A new player holds records in slots 0..kRegions (the three regions, then the nation in slot 3)
// and none above. Both saves write those records followed by NULL for every empty slot, and only
// the full save puts the slot count line right ahead of them.
TEST_F(PlayerTest, NewPlayerHasRecordsUpToTheNationAndSavesAllSlots) {
  TPlayer* p = addPlayer(blue, "b1");
  for (int slot = 0; slot < TPlayer::kRegionSlots; ++slot)
    EXPECT_EQ(p->GetRegionInfo(slot) != nullptr, slot <= kRegions) << slot;
  EXPECT_EQ(p->GetRegionInfo(TPlayer::kRegionSlots), nullptr);
  EXPECT_EQ(p->adBox->GetCellCount(), kRegions + 1);
  EXPECT_EQ(p->spies->costUnit, 40);
  EXPECT_EQ(p->generalStrategy->GetCount(), kRegions);

  // The expected run is a default RegionInfo record once for each of the four filled slots, then
  // kRegionSlots - kRegions - 1 NULL lines.
  TStringList record;
  RegionInfo().Save(record);
  std::vector<std::string> slots;
  for (int i = 0; i <= kRegions; ++i)
    for (const std::string& line : LinesOf(record)) slots.push_back(line);
  slots.insert(slots.end(), TPlayer::kRegionSlots - kRegions - 1, "NULL");
  const std::string count = "151";

  TStringList full, turn;
  p->Save(full);
  p->SaveTurnData(turn);
  EXPECT_TRUE(containsRun(LinesOf(full), slots, &count));
  EXPECT_TRUE(containsRun(LinesOf(turn), slots));
  // The turn form carries the slots without the count, so the run must not follow a "151" line
  // there.
  EXPECT_FALSE(containsRun(LinesOf(turn), slots, &count));
}

// The game's population list sets the region count. With 151 regions the constructor throws
// std::length_error, while with 150 it succeeds and slot 150, the one after the last region, has a
// record.
TEST_F(PlayerTest, TooManyRegionsAreRefused) {
  game.populations.assign(151, 1);
  EXPECT_THROW(TPlayer(&game, 0, nullptr, 2), std::length_error);
  game.populations.assign(150, 1);
  TPlayer largest(&game, 0, nullptr, 2);
  EXPECT_NE(largest.GetRegionInfo(150), nullptr);
}

// SetSpinPoints only changes an existing entry, so setting 4 on a story without one still reads 0.
// AddSpinPoints creates or adds, giving 3 + 1 = 4 for one and a total of 4 + 2 = 6. Entries that
// reach 0, by adding -4 or setting 0, leave the map, which ends empty. A null story reads 0.
TEST_F(PlayerTest, SpinPointsPerStory) {
  TPlayer* p = addPlayer(blue, "b1");
  TNewsBox box;
  box.AddStory(1, 5, 3, 0, "one", 0);
  box.AddStory(0, 6, 3, 0, "two", 0);
  const TNewsStory* one = box.GetStory(0);
  const TNewsStory* two = box.GetStory(1);

  p->SetSpinPoints(one, 4);  // no entry yet: nothing
  EXPECT_EQ(p->GetSpinPoints(one), 0);
  p->AddSpinPoints(one, 3);
  p->AddSpinPoints(two, 2);
  p->AddSpinPoints(one, 1);
  EXPECT_EQ(p->GetSpinPoints(one), 4);
  EXPECT_EQ(p->GetTotalSpinPoints(), 6);
  p->SetSpinPoints(two, 7);
  EXPECT_EQ(p->GetSpinPoints(two), 7);

  p->AddSpinPoints(one, -4);
  EXPECT_EQ(p->GetSpinPoints(one), 0);
  p->SetSpinPoints(two, 0);
  EXPECT_EQ(p->spinPoints.size(), 0u);
  EXPECT_EQ(p->GetSpinPoints(nullptr), 0);
}

// The points are not found by a story's storage alone: a new story built in the same optional, or
// a story added again with the same fields after aging out, starts at 0.
TEST_F(PlayerTest, SpinPointsOfAFreedStoryNeverPassToANewOne) {
  TPlayer* p = addPlayer(blue, "b1");
  // The same storage holds a new story after the first is freed.
  std::optional<TNewsStory> story;
  story.emplace();
  p->AddSpinPoints(&*story, 3);
  story.reset();
  story.emplace();
  EXPECT_EQ(p->GetSpinPoints(&*story), 0);

  // Aged out of its box, the story's points stay with a story nobody holds.
  TNewsBox box;
  box.AddStory(0, 5, 1, 0, "fading", 0);
  p->AddSpinPoints(box.GetStory(0), 2);
  // Aging empties the box here, as the assertion checks, so the story the points were given to is
  // gone.
  box.AgeStories();
  ASSERT_EQ(box.GetCount(), 0);
  box.AddStory(0, 5, 1, 0, "fading", 0);
  EXPECT_EQ(p->GetSpinPoints(box.GetStory(0)), 0);
}

TEST_F(PlayerTest, FootSoldierPower) {
  TPlayer* p = addPlayer(blue, "b1");
  FootSoldiersBox* box = p->GetRegionInfo(1)->GetFootSoldiersBox();
  struct Case {
    int established, leadership, morale, shift, power;
  };
  // Each case sets the leader's established level and leadership and the region box's morale, then
  // expects the power for a shift. For example 2, 6, morale 2 and shift 1 give 5, while negative
  // morale and shift bring 2, 4 down to 0.
  for (const Case& c : {Case{1, 2, 0, 0, 1}, Case{5, 5, 0, 0, 4}, Case{0, 0, 0, 0, 1}, Case{4, 3, 1, 0, 3},
                        Case{2, 6, 2, 1, 5}, Case{2, 4, -1, -2, 0}}) {
    p->leader->establishedLevel = c.established;
    p->leader->leadership = c.leadership;
    box->morale = c.morale;
    EXPECT_EQ(p->GetFootSoldierPower(1, c.shift), c.power)
        << c.established << " " << c.leadership << " " << c.morale << " " << c.shift;
  }
  EXPECT_EQ(p->GetFootSoldierPower(kRegions + 1, 0), 2);  // an empty slot: the base alone, reported
  // Exactly one report, raised by the empty-slot lookup just before.
  EXPECT_EQ(kzt_test::TakeReports().size(), 1u);
}

TEST_F(PlayerTest, PreparingActivities) {
  TPlayer* p = addPlayer(blue, "b1");
  p->leader->wellKnownLevel = 3;
  p->leader->establishedLevel = 2;
  p->leader->charisma = 5;
  game.issueEffect = 7;

  TActivity rally;
  rally.kind = akBarnStorming;
  rally.regionTerm = 9;
  rally.focus = 6;
  rally.targetPlayer = 0;
  p->theme->SetSlotIssue(6, 0);
  p->theme->issuePower.setValue(6, 3);
  p->policySpeeches->SetInsightInUse(true);
  // For the leader's barnstorming the region term is reset to 0, and the well-known and
  // established levels are copied from the leader. Charisma 5 gives a term of 2. Theme power is
  // the issue power 3 of focus 6, which sits in theme slot 0, and the insight in use gives speech
  // power 5.
  p->PrepareLeaderActivity(&rally, 0);
  EXPECT_EQ(rally.regionTerm, 0);
  EXPECT_EQ(rally.wellKnownLevel, 3);
  EXPECT_EQ(rally.establishedTerm, 2);
  EXPECT_EQ(rally.charismaTerm, 2);
  EXPECT_EQ(rally.themePower, 3);
  EXPECT_EQ(rally.speechPower, 5);
  EXPECT_EQ(rally.focusPower, 0);  // barnstorming takes no issue effect
  EXPECT_EQ(rally.targetTerm, 0);
  EXPECT_TRUE(game.issueEffectAsks.empty());

  // The running mate's own standing; the effect asked with his flag.
  auto mate = std::make_unique<TViceLeader>(kRegions);
  mate->wellKnownLevel = 1;
  mate->charisma = 1;
  p->SetViceLeader(std::move(mate));
  TActivity speech;
  speech.kind = akPolicySpeech;
  speech.focus = 2;
  speech.targetPlayer = 3;
  speech.region = 1;
  speech.charismaTerm = 4;
  // The mate's well-known level 1 is used, while the established term is the leader's 2 and the
  // preset charisma term 4 is kept. The focus power equals game.issueEffect (7), and target 3
  // gives a target term of 2.
  p->PrepareViceLeaderActivity(&speech, 0);
  EXPECT_EQ(speech.wellKnownLevel, 1);
  EXPECT_EQ(speech.establishedTerm, 2);
  EXPECT_EQ(speech.charismaTerm, 4);
  EXPECT_EQ(speech.speechPower, 0);  // an attribute focus gains nothing from an insight
  EXPECT_EQ(speech.focusPower, 7);
  EXPECT_EQ(speech.targetTerm, 2);
  ASSERT_EQ(game.issueEffectAsks.size(), 1u);
  const auto& ask = game.issueEffectAsks[0];
  // The issue effect was asked once, with actor, target, region and focus in that order.
  EXPECT_EQ(std::vector<int>({ask.actor, ask.target, ask.region, ask.focus}), std::vector<int>({0, 3, 1, 2}));
  EXPECT_TRUE(ask.runningMate);

  // Without a focus and aimed at himself nothing changes.
  TActivity rest;
  rest.kind = akRest;
  rest.targetPlayer = 0;
  rest.targetTerm = 1;
  // With no focus and the target being the player himself, no term changes and no new issue effect
  // is asked.
  p->SetActivityFocusPower(&rest, 0, false);
  EXPECT_EQ(rest.targetTerm, 1);
  EXPECT_EQ(rest.themePower, 0);
  EXPECT_EQ(game.issueEffectAsks.size(), 1u);
}

TEST_F(PlayerTest, RunningMateActivityWithoutARunningMateIsReported) {
  TPlayer* p = addPlayer(blue, "b1");
  TActivity activity;
  activity.regionTerm = 4;
  // With no running mate the activity is left as it was and one report is filed.
  p->PrepareViceLeaderActivity(&activity, 0);
  EXPECT_EQ(activity.regionTerm, 4);
  EXPECT_EQ(kzt_test::TakeReports().size(), 1u);
}

TEST_F(PlayerTest, MessagesGoalsCreditsFundsAndColours) {
  TPlayer* human = addPlayer(blue, "b1");
  TPlayer* computer = addPlayer(red, "r1", 1);
  // Only a human-controlled player (control 0) keeps messages: AddMessage returns the new index
  // for him and -1 for the computer, which stores nothing.
  EXPECT_EQ(human->AddMessage("a"), 0);
  EXPECT_EQ(human->AddMessage("b"), 1);
  EXPECT_EQ(computer->AddMessage("a"), -1);
  EXPECT_EQ(computer->messages.Count(), 0);
  human->ClearMessages();
  EXPECT_EQ(human->messages.Count(), 0);

  EXPECT_EQ(human->AddGoal("seats", "270"), 0);
  EXPECT_EQ(human->AddGoal("funds", "9"), 1);
  EXPECT_EQ(human->GetGoal(1).value, "9");
  // Out-of-range goal indexes, above or below, give an empty goal rather than failing.
  EXPECT_EQ(human->GetGoal(2).key, "");
  EXPECT_EQ(human->GetGoal(-1).value, "");

  human->AdjustAdCredits("spot", 1);
  human->AdjustAdCredits("Spot", 1);
  human->AdjustAdCredits("spot", 1);
  human->AdjustAdCredits("spot", 0);
  human->AdjustAdCredits("none", 0);
  EXPECT_EQ(human->CountAdCredits("spot"), 1);
  EXPECT_EQ(human->CountAdCredits("Spot"), 1);
  // Credits are kept per exact name, so "spot" and "Spot" are separate lines, and the zero
  // adjustment on "none" adds no line.
  EXPECT_EQ(LinesOf(human->adCredits), std::vector<std::string>({"Spot", "spot"}));

  // Each sum is cut on its own.
  human->AddFundsRaised(10.7);
  human->AddFundsRaised(0.6);
  EXPECT_EQ(human->fundsRaisedTotal, 10);
  EXPECT_EQ(human->fundsRaisedTurn, 10);
  human->AddFundsRaised(1e12);
  EXPECT_EQ(human->fundsRaisedTotal, std::numeric_limits<int>::max());

  computer->leader->colourWord = "Gray";
  EXPECT_EQ(computer->GetColour(), RGB(180, 180, 180));
  EXPECT_EQ(computer->GetDarkColour(), RGB(158, 158, 158));
  EXPECT_EQ(computer->GetLightColour(), RGB(232, 232, 232));
  EXPECT_EQ(human->GetColour(), RGB(53, 154, 255));
}

// Player 1 of 0..3 withdraws; player 0 renumbers what he holds.
TEST_F(PlayerTest, RemovePlayerShiftsEveryNumberHeHolds) {
  for (const char* id : {"b1", "b2"}) addPlayer(blue, id);
  for (const char* id : {"r1", "r2"}) addPlayer(red, id);
  TPlayer* p = players[0].get();
  TPlayer* leaving = players[1].get();
  // Theme slots 0..2 point at players 1, 2 and 3. Foot soldiers, ads, spies, stories and
  // breakthroughs each hold a mix of targets that includes the leaver, number 1.
  for (int slot = 0; slot < 3; ++slot) p->theme->SetSlotWho(slot + 1, slot);
  for (int i = 0; i < TPlayer::kMaxPlayers; ++i) p->whereabouts[i] = "w" + std::to_string(i);
  FootSoldiersBox* soldiers = p->GetRegionInfo(kRegions)->GetFootSoldiersBox();
  for (int target : {1, 3, 0}) {
    soldiers->AddFootSoldier(false);
    soldiers->SetTargetPlayer(soldiers->GetCount() - 1, target);
  }
  for (int target : {1, 1, 2, 3, 1})
    p->adBox->CreateAd(target, 0, "ad" + std::to_string(target), 0, 1, 50, 0, 0, 1.0, 1, 1, 1, 1, false, 0, 0);
  for (int target : {1, 3, 1, 2}) p->spies->AddSpy(target);
  TNewsBox news;
  for (int subject : {1, 2, 0}) news.AddStory(subject, 5, 1, 0, "s", 0);
  for (int i = 0; i < 3; ++i) p->AddSpinPoints(news.GetStory(i), i + 1);
  p->research->AddFoundBreakthrough(0, 1);
  p->research->AddFoundBreakthrough(0, 2);

  // The game renumbers the players first; the leaving one keeps his number.
  players[2]->playerIndex = 1;
  players[3]->playerIndex = 2;
  {
    // The queued draw makes the random choice yield 2, so soldiers aimed at the leaver are sent to
    // the target of theme slot 2.
    TScopedRandom draws({2});
    p->RemovePlayer(leaving);
  }

  EXPECT_EQ(std::vector<int>({p->theme->GetSlotWho(0), p->theme->GetSlotWho(1), p->theme->GetSlotWho(2)}),
            std::vector<int>({0, 1, 2}));
  // Aimed at the leaver: the target of theme slot random(3) = 2.
  EXPECT_EQ(
      std::vector<int>({soldiers->GetTargetPlayer(0), soldiers->GetTargetPlayer(1), soldiers->GetTargetPlayer(2)}),
      std::vector<int>({2, 2, 0}));
  // Ads and spies aimed at the leaver are dropped, and the targets above him move down by one (2
  // to 1, 3 to 2).
  ASSERT_EQ(p->adBox->GetCount(), 2);
  EXPECT_EQ(p->adBox->GetName(0), "ad2");
  EXPECT_EQ(p->adBox->GetTargetPlayer(0), 1);
  EXPECT_EQ(p->adBox->GetTargetPlayer(1), 2);
  ASSERT_EQ(p->spies->GetCount(), 2);
  EXPECT_EQ(p->spies->GetSpyTarget(0), 2);
  EXPECT_EQ(p->spies->GetSpyTarget(1), 1);
  // The story about the leaver loses its points; the others keep theirs.
  EXPECT_EQ(p->spinPoints.size(), 2u);
  EXPECT_EQ(p->GetSpinPoints(news.GetStory(0)), 0);
  EXPECT_EQ(p->GetSpinPoints(news.GetStory(1)), 2);
  EXPECT_EQ(p->GetSpinPoints(news.GetStory(2)), 3);
  // The breakthrough aimed at the leaver is dropped, and the one aimed at 2 now targets 1.
  ASSERT_EQ(p->research->GetCount(), 1);
  EXPECT_EQ(p->research->GetTarget(0), 1);
  // Whereabouts move down past the leaver's entry, and the last entry is emptied.
  EXPECT_EQ(p->whereabouts[0], "w0");
  EXPECT_EQ(p->whereabouts[1], "w2");
  EXPECT_EQ(p->whereabouts[30], "w31");
  EXPECT_EQ(p->whereabouts[31], "");

  // A second withdrawal (now of number 1, red's first) drops the story that
  // was about number 2 before.
  p->RemovePlayer(players[2].get());
  EXPECT_EQ(p->GetSpinPoints(news.GetStory(1)), 0);
  EXPECT_EQ(p->GetSpinPoints(news.GetStory(2)), 3);
}

TEST_F(PlayerTest, UnknownOrClaimedCandidateAndBadCountsAreRefused) {
  addPlayer(blue, "b1");
  TStringList saved;
  players[0]->Save(saved);

  TStringList unknown = saved;
  unknown.Put(0, "nobody");
  auto fresh = TPlayer::TPlayerForLoading(&game);
  // A candidate id no party knows is refused.
  EXPECT_THROW(fresh->Load(unknown, 0, &parties, nation.get()), ESavedStateError);
  // b1 is in play already, not waiting in his party.
  fresh = TPlayer::TPlayerForLoading(&game);
  EXPECT_THROW(fresh->Load(saved, 0, &parties, nation.get()), ESavedStateError);

  // The region slot count stands 151 lines before the slots' end: find it
  // as the only "151" line followed by four records and NULLs.
  std::vector<std::string> lines = LinesOf(saved);
  auto count = std::find(lines.begin(), lines.end(), "151");
  ASSERT_NE(count, lines.end());
  // The first "151" line is taken as the slot count; raising it to 152 must make the load fail.
  lines[count - lines.begin()] = "152";
  TStringList tooMany = kzt_test::MakeLines(lines);
  // A party set freshly loaded from saved lines has b1 waiting again, so only the bad count is
  // left to fail.
  TParties loaded(&game, 101, 101);
  TStringList partyLines;
  parties.Save(partyLines);
  loaded.Load(partyLines, 0);
  fresh = TPlayer::TPlayerForLoading(&game);
  EXPECT_THROW(fresh->Load(tooMany, 0, &loaded, nation.get()), ESavedStateError);
}

TEST_F(PlayerTest, MalformedTurnDataLeavesThePlayerAsHeWas) {
  TPlayer* p = addPlayer(blue, "b1");
  p->whereabouts[3] = "north";
  p->AdjustAdCredits("spot", 1);
  TStringList before;
  p->SaveTurnData(before);

  TStringList changed;
  p->whereabouts[3] = "south";
  p->hq->cpTotal = 9;
  p->SaveTurnData(changed);
  // Dropping the last line makes the load run out of input.
  changed.Delete(changed.Count() - 1);  // one line short
  p->whereabouts[3] = "north";
  p->hq->cpTotal = 0;
  HQ* hq = p->hq.get();
  // The failed load must change nothing. The owned hq object is still the same one, and the saved
  // lines show whereabouts and cpTotal at their old values.
  EXPECT_THROW(p->LoadTurnData(&game, changed, 0), ESavedStateError);
  EXPECT_EQ(p->hq.get(), hq);
  TStringList after;
  p->SaveTurnData(after);
  EXPECT_EQ(LinesOf(after), LinesOf(before));
}

TEST_F(PlayerTest, TurnDataReplacesTheOwnedObjectsAndNamesTheInterviewer) {
  TPlayer* host = addPlayer(blue, "b1");
  TPlayer* client = addPlayer(red, "r1");
  TInterviewer anchor;
  anchor.name = "Anchor";
  game.interviewers["Anchor"] = &anchor;
  host->interviewer = &anchor;
  host->interviewOffered = true;
  host->hq->cpTotal = 12;
  host->whereabouts[0] = "west";
  host->turnSummary.Add("day one");
  host->AddGoal("kept", "out of the turn text");
  auto mate = std::make_unique<TViceLeader>(kRegions);
  mate->id = "mate";
  host->SetViceLeader(std::move(mate));
  host->playerIndex = 1;  // the client's own number
  TStringList turn;
  host->SaveTurnData(turn);

  // The client reads the host's turn lines and takes from them the interviewer (looked up by name
  // in game.interviewers), the offer, and HQ and running-mate objects that now point back to the
  // client. Goals are not carried in turn data, so the client has none.
  const int end = client->LoadTurnData(&game, turn, 0);
  EXPECT_EQ(end, turn.Count());
  EXPECT_EQ(client->interviewer, &anchor);
  EXPECT_TRUE(client->interviewOffered);
  EXPECT_EQ(client->hq->cpTotal, 12);
  EXPECT_EQ(client->hq->player, client);
  ASSERT_NE(client->viceLeader, nullptr);
  EXPECT_EQ(client->viceLeader->player, client);
  EXPECT_EQ(client->whereabouts[0], "west");
  EXPECT_EQ(client->GetGoalCount(), 0);
  TStringList again;
  client->SaveTurnData(again);
  EXPECT_EQ(LinesOf(again), LinesOf(turn));

  // An interviewer the game does not know leaves none.
  anchor.name = "Gone";
  game.interviewers.clear();
  // When the saved name is missing from game.interviewers, the client ends up with no interviewer.
  client->LoadTurnData(&game, turn, 0);
  EXPECT_EQ(client->interviewer, nullptr);
}

}  // namespace
}  // namespace player_test
