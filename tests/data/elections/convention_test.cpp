/*
 * Tests how a party convention picks a nominee from delegate counts (RunConvention on a contest's
 * seats). The fixture's nation holds a Blue contest with 538 delegates and four Blue candidates.
 * hold sets their counts, with Dunn always at zero. The fake game records what RunConvention
 * produces: messages shown to the human, candidates put out of the race, and delegate hand-overs.
 * Hand-overs go through the onRedistributeDelegates hook, which passes them back to the same
 * seats. TScopedRandom scripts the random draws for each test.
 */
#include "data/elections/convention.h"

#include <gtest/gtest.h>

#include "data/regions/political_unit_description.h"
#include "data/world/relations.h"
#include "election_fixture.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

namespace {

class ConventionTest : public ::testing::Test, public ElectionFixture {
 protected:
  ConventionTest() {
    nation->description->name = "Freedonia";
    // With 538 delegates, 270 is more than half; AbsoluteMajorityWinsAtOnce sits exactly on that
    // line.
    contest = addContest(nation.get(), blue, 538);
    // Marked held so the contest is one whose delegates the engine would move, as the hook below
    // assumes.
    contest->held = true;
    delegates = contest->seats.get();
    a = addLeader(blue, "a", "Avery");
    b = addLeader(blue, "b", "Brook");
    c = addLeader(blue, "c", "Cole");
    d = addLeader(blue, "d", "Dunn");
    // The engine moves the delegates in every held contest and re-sums the
    // nation; here the nation's contest is the only one.
    game.onRedistributeDelegates = [this](TPoliticalUnit* region, TLeader* from, TLeader* to) {
      // Any request for a region other than the nation fails the test. The result of HandOnSeats
      // goes back to the convention unchanged.
      EXPECT_EQ(region, nation.get());
      return delegates->HandOnSeats(from, to);
    };
  }

  // Dunn is set to zero on purpose: a candidate with no delegates still has to be put out of the
  // race in a runoff.
  void hold(int forA, int forB, int forC) {
    delegates->SetSeats(forA, a);
    delegates->SetSeats(forB, b);
    delegates->SetSeats(forC, c);
    delegates->SetSeats(0, d);
  }

  // Builds the closing announcement. It uses the fixture's generated first name ("First" plus the
  // id) and the last name twice.
  std::string nominee(const std::string& first, const std::string& last) {
    return first + " " + last + " has won the Blue party convention! " + last +
           " is the Blue party nominee for President of Freedonia!";
  }

  TElectionEvent* contest = nullptr;
  TSeats* delegates = nullptr;
  TLeader *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

// 270 of 538 is a majority on the first vote. The scripted draw is never consumed, no one leaves
// the race and no delegates move.
TEST_F(ConventionTest, AbsoluteMajorityWinsAtOnce) {
  hold(270, 200, 68);
  auto script = std::make_unique<TScriptedRandom>(std::vector<int>{1});
  TScriptedRandom* draws = script.get();
  TScopedRandom guard(std::move(script));
  bool majority = false;
  EXPECT_EQ(delegates->RunConvention(majority), a);
  EXPECT_TRUE(majority);
  EXPECT_EQ(draws->Drawn(), 0);
  EXPECT_EQ(game.humanMessages,
            (std::vector<std::string>{"Final Results For Blue Convention: Avery - 270 Delegates with a majority!",
                                      nominee("Firsta", "Avery")}));
  EXPECT_TRUE(game.outOfRace.empty());
  EXPECT_TRUE(game.redistributions.empty());
}

// 250 + 200 + 88 = 538, so no one reaches 270. Cole is within reach of both leaders and nearer
// Brook (0.6 < 0.8), so all 88 of his delegates go to Brook. Brook's 288 then beats Avery's 250.
TEST_F(ConventionTest, RunoffWhereTheThirdEndorsesTheRunnerUp) {
  hold(250, 200, 88);
  c->SetDistanceTo(a, 0.8);
  c->SetDistanceTo(b, 0.6);
  TScopedRandom guard(std::vector<int>{1});
  bool majority = true;
  EXPECT_EQ(delegates->RunConvention(majority), b);
  EXPECT_FALSE(majority);
  EXPECT_EQ(game.humanMessages,
            (std::vector<std::string>{
                "For the Blue party convention, no one has an absolute majority of votes on the first vote!",
                "All candidates are eliminated except for Avery and Brook. There is a struggle for the remaining "
                "voters' allegiances ...",
                "Cole endorses Brook. Avery gains 0 Delegates. Brook gains 88 Delegates.",
                "Current results for Blue Convention: Avery - 250 Delegates, Brook - 288 Delegates.",
                "Final Results For Blue Convention: Brook - 288 Delegates, Avery - 250 Delegates",
                nominee("Firstb", "Brook")}));
  // Everyone but the two leaders leaves, delegates or not.
  EXPECT_EQ(game.outOfRace, (std::vector<const TLeader*>{c, d}));
  ASSERT_EQ(game.redistributions.size(), 1u);
  EXPECT_EQ(game.redistributions[0].withdrawing, c);
  EXPECT_EQ(game.redistributions[0].receiving, b);
}

// Both distances are beyond 1, so Cole endorses no one. His 88 delegates are split so the nearer
// leader gets more: Avery 88×1.2/2.7 ≈ 39.1 → 39, Brook 88×1.5/2.7 ≈ 48.9 → 48, and the leftover
// delegate goes to Brook.
TEST_F(ConventionTest, RunoffWhereTheThirdIsTooFarAndWithdraws) {
  hold(250, 200, 88);
  c->SetDistanceTo(a, 1.5);
  c->SetDistanceTo(b, 1.2);
  TScopedRandom guard(std::vector<int>{0});
  bool majority = true;
  EXPECT_EQ(delegates->RunConvention(majority), a);
  EXPECT_FALSE(majority);
  const auto& said = game.humanMessages;
  ASSERT_EQ(said.size(), 6u);
  EXPECT_EQ(said[1],
            "All candidates are eliminated except for Brook and Avery. There is a struggle for the remaining "
            "voters' allegiances ...");
  // Shared by closeness among those left in the race: 39 and 48, the
  // nearer one taking the seat truncation left over.
  EXPECT_EQ(said[2], "Cole withdraws from race. Avery gains 39 Delegates. Brook gains 49 Delegates.");
  // 250 + 39 = 289 against 200 + 49 = 249, so Avery wins even though Cole was nearer Brook.
  EXPECT_EQ(said[4], "Final Results For Blue Convention: Avery - 289 Delegates, Brook - 249 Delegates");
  // A withdrawal records the hand-over with no receiving candidate.
  EXPECT_EQ(game.redistributions[0].receiving, nullptr);
}

// Pins the endorsement cut-off: 0.999 and exactly 1.0 endorse Brook, while 1.001 withdraws. Avery
// stays at 1.5 and is never reachable. The message prefixes compared are both 14 characters long.
TEST_F(ConventionTest, AnEndorsementReachesADistanceOfExactlyOne) {
  struct Case {
    double toB;
    bool endorses;
  };
  for (const Case& k : {Case{0.999, true}, Case{1.0, true}, Case{1.001, false}}) {
    // The fixture lives across iterations, so the recorded output is cleared before each case.
    game.humanMessages.clear();
    game.redistributions.clear();
    hold(250, 200, 88);
    c->SetDistanceTo(a, 1.5);
    c->SetDistanceTo(b, k.toB);
    TScopedRandom guard(std::vector<int>{1});
    bool majority = false;
    delegates->RunConvention(majority);
    ASSERT_EQ(game.redistributions.size(), 1u);
    EXPECT_EQ(game.redistributions[0].receiving, k.endorses ? b : nullptr) << k.toB;
    EXPECT_EQ(game.humanMessages[2].substr(0, 14), k.endorses ? "Cole endorses " : "Cole withdraws") << k.toB;
  }
}

// With equal distances, Cole's relation levels decide. He endorses Brook at 60 against 70 but
// Avery at 70 against 60. On a level 65/65 he endorses Avery, the leader, not the runner-up.
TEST_F(ConventionTest, EqualDistancesFollowRelations) {
  struct Case {
    int towardA, towardB;
    bool endorsesRunnerUp;
  };
  for (const Case& k : {Case{60, 70, true}, Case{70, 60, false}, Case{65, 65, false}}) {
    game.humanMessages.clear();
    game.outOfRace.clear();
    hold(250, 200, 88);
    c->SetDistanceTo(a, 0.5);
    c->SetDistanceTo(b, 0.5);
    c->relations->SetRelationLevel(game.getPlayerNumber(a), k.towardA);
    c->relations->SetRelationLevel(game.getPlayerNumber(b), k.towardB);
    TScopedRandom guard(std::vector<int>{1});
    bool majority = false;
    delegates->RunConvention(majority);
    TLeader* endorsed = k.endorsesRunnerUp ? b : a;
    // The endorsed candidate's count grows by Cole's full 88.
    EXPECT_EQ(delegates->GetSeats(endorsed), (endorsed == a ? 250 : 200) + 88) << k.towardA << " " << k.towardB;
    EXPECT_EQ(game.humanMessages[2].substr(0, 14), "Cole endorses ");
  }
}

// Here the total is 500. Cole is much nearer Brook, so Brook reaches 200 + 50 = 250 and draws
// level with Avery. The second scripted draw settles the tie, and the winner ends 251 to 249.
TEST_F(ConventionTest, ExactTieIsBrokenByOneDelegate) {
  for (int flip : {0, 1}) {
    game.humanMessages.clear();
    hold(250, 200, 50);
    c->SetDistanceTo(a, 0.9);
    c->SetDistanceTo(b, 0.2);
    TScopedRandom guard(std::vector<int>{1, flip});
    bool majority = true;
    TLeader* winner = delegates->RunConvention(majority);
    EXPECT_FALSE(majority);
    // Level at 250, the ranking puts Brook first; the flip's 1 hands one of
    // the first's delegates to the second.
    TLeader* expected = flip != 0 ? a : b;
    EXPECT_EQ(winner, expected);
    EXPECT_EQ(delegates->GetSeats(winner), 251);
    EXPECT_EQ(delegates->GetSeats(winner == a ? b : a), 249);
    EXPECT_EQ(game.humanMessages[4], "Final Results For Blue Convention: " + winner->lastName + " - 251 Delegates, " +
                                         (winner == a ? b : a)->lastName + " - 249 Delegates");
  }
}

// The first call runs with no delegates set at all, the second with every count at zero. Both
// return no nominee, announce nothing, and leave majority cleared.
TEST_F(ConventionTest, NoDelegatesNoNominee) {
  bool majority = true;
  EXPECT_EQ(delegates->RunConvention(majority), nullptr);
  hold(0, 0, 0);
  EXPECT_EQ(delegates->RunConvention(majority), nullptr);
  EXPECT_FALSE(majority);
  EXPECT_TRUE(game.humanMessages.empty());
}

// A lone holder of 100 delegates is below 270 but has no rival, so he is nominated without a
// majority and without any messages.
TEST_F(ConventionTest, LoneDelegateHolderBelowMajority) {
  delegates->SetSeats(100, a);
  bool majority = true;
  EXPECT_EQ(delegates->RunConvention(majority), a);
  EXPECT_FALSE(majority);
  EXPECT_TRUE(game.humanMessages.empty());
}

// Checks the five saved lines: the three dates, then the location and region id.
TEST(Convention, SavedLinesAndRegion) {
  TConvention convention(nullptr);
  convention.startDate = EncodeDate(2024, 7, 15);
  // The end date carries 0.75 of a day. Only the whole day comes back from loading, as the check
  // on endDate below shows.
  convention.endDate = EncodeDate(2024, 7, 18) + 0.75;
  convention.nominationDate = EncodeDate(2024, 7, 19);
  convention.location = "Port Ellis";
  convention.regionId = "north";
  TStringList saved;
  convention.Save(saved);
  EXPECT_EQ(kzt_test::LinesOf(saved), (std::vector<std::string>{"45488", "45491", "45492", "Port Ellis", "north"}));
  saved.Insert(0, "before");
  TConvention loaded(nullptr);
  // Load starts after the inserted line and returns the index just past the fifth line it reads (1
  // + 5 = 6).
  EXPECT_EQ(loaded.Load(saved, 1), 6);
  EXPECT_EQ(loaded.endDate, EncodeDate(2024, 7, 18));
  EXPECT_EQ(loaded.location, "Port Ellis");

  // A separate fixture supplies a nation whose child regions can be found by id.
  ElectionFixture world;
  TPoliticalUnit* north = world.addRegion(world.nation.get(), "north");
  loaded.ResolveRegion(world.nation.get());
  EXPECT_EQ(loaded.region, north);
  loaded.regionId = "south";
  loaded.ResolveRegion(world.nation.get());
  // An id that matches no child clears region to nullptr instead of keeping the previous match.
  EXPECT_EQ(loaded.region, nullptr);

  // Index 3 is the nomination date once "before" is inserted. Text that is not a number makes Load
  // throw.
  saved.Put(3, "x");
  EXPECT_THROW(loaded.Load(saved, 1), ESavedStateError);
}

}  // namespace
