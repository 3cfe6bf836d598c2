/*
 * Checks how a candidate and a running mate compute attributes and modifiers, gain progress points
 * and practice, keep other candidates ordered by distance, save and reload their lines, and how a
 * set of leaving candidates prunes lists. Shared helpers carry state between calls:
 * kzt_test::TakeReports drains the error reports collected so far, TScopedRandom fixes the random
 * draws the code under test sees for its scope, and CandidatesFixture builds a small world of
 * parties, leaders and regions. Reports are drained before a call whose reports are counted, so
 * earlier ones do not leak into the count. Loaded bonuses hold region names until
 * ResolvePercentageBonusRegions is given the nation.
 */
#include <gtest/gtest.h>

#include "data/candidates/candidates_fixture.h"
#include "data/candidates/leader_set.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;

// Kinds 0 to 3 read leadership, integrity, experience and issue familiarity, and each modifier is
// the attribute less 3: leadership 5 gives 2 and integrity 1 gives -2. Kind 4 lies outside that
// range, so it yields modifier 0 and files one error report. A focus slot never set reads as 0.
TEST(Leader, AttributeAndFocusModifiers) {
  TLeader leader(3, 0);
  leader.leadership = 5;
  leader.integrity = 1;
  leader.experience = 3;
  leader.issueFamiliarity = 4;
  leader.focusModifiers.setValue(0, 2);
  leader.focusModifiers.setValue(21, -3);
  const struct {
    int kind;
    int attribute;
    int modifier;
  } cases[] = {{0, 5, 2}, {1, 1, -2}, {2, 3, 0}, {3, 4, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(leader.getAttribute(c.kind), c.attribute) << c.kind;
    EXPECT_EQ(leader.GetAttributeModifier(c.kind), c.modifier) << c.kind;
  }
  // Drains the reports left by the loop, so the count below covers only the out-of-range kind.
  kzt_test::TakeReports();
  EXPECT_EQ(leader.GetAttributeModifier(4), 0);
  const auto reports = kzt_test::TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, "error in president->getAttribute");
  EXPECT_EQ(reports[0].caption, "error");
  EXPECT_EQ(leader.GetFocusModifier(0), 2);
  EXPECT_EQ(leader.GetFocusModifier(21), -3);
  EXPECT_EQ(leader.GetFocusModifier(5), 0);
}

// Progress reaching 100 raises the level by one and resets progress to 0 instead of carrying the
// excess: 90 plus 30 is 120, yet the level-4 leader holds 0. At level 5 the two tracks differ.
// Well-known progress is held at 100 with an empty message. Established progress keeps counting to
// 120 and still reports the points.
TEST(Leader, ProgressMessages) {
  const struct {
    bool wellKnown;
    int level, progress, points;
    int newLevel, newProgress;
    const char* message;
  } cases[] = {
      {true, 5, 90, 30, 5, 100, ""},
      {true, 3, 90, 30, 4, 0, "How Well Known increased to 4!"},
      {true, 3, 10, 30, 3, 40, "How Well Known Progress Points increased 30 points to 40!"},
      // Exactly 100 is the next level; 99 is not.
      {true, 3, 70, 30, 4, 0, "How Well Known increased to 4!"},
      {true, 3, 69, 30, 3, 99, "How Well Known Progress Points increased 30 points to 99!"},
      {true, 4, 70, 30, 5, 0, "How Well Known increased to 5!"},
      {true, 5, 70, 30, 5, 100, ""},
      {false, 2, 70, 30, 3, 0, "How Well Established increased to 3!"},
      {false, 2, 69, 30, 2, 99, "How Well Established Progress Points increased 30 points to 99!"},
      {false, 4, 70, 30, 5, 0, "How Well Established increased to 5!"},
      {false, 5, 90, 30, 5, 120, "How Well Established Progress Points increased 30 points to 120!"},
      {false, 2, 95, 5, 3, 0, "How Well Established increased to 3!"},
      {false, 2, 10, 5, 2, 15, "How Well Established Progress Points increased 5 points to 15!"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh leader, so one case's level and progress cannot reach the next.
    TLeader leader(1, 0);
    std::string message;
    if (c.wellKnown) {
      leader.wellKnownLevel = c.level;
      leader.wellKnownProgress = c.progress;
      message = leader.AddWellKnownPoints(c.points);
      EXPECT_EQ(leader.wellKnownLevel, c.newLevel);
      EXPECT_EQ(leader.wellKnownProgress, c.newProgress);
    } else {
      leader.establishedLevel = c.level;
      leader.establishedProgress = c.progress;
      message = leader.AddEstablishedPoints(c.points);
      EXPECT_EQ(leader.establishedLevel, c.newLevel);
      EXPECT_EQ(leader.establishedProgress, c.newProgress);
    }
    EXPECT_EQ(message, c.message);
  }
}

// The draw script sets the debating gain: a first draw of 1 gives 10, a 0 then a 1 gives 15, and
// two 0s give 20. A new leader's debating progress starts at 50, so the checks expect 60, 65 and
// 70.
TEST(Leader, PracticeGainsFollowTheDraws) {
  const struct {
    std::vector<int> draws;
    int debatingGain;
  } cases[] = {{{1}, 10}, {{0, 1}, 15}, {{0, 0}, 20}};
  for (const auto& c : cases) {
    TScopedRandom script(c.draws);
    TLeader leader(1, 0);
    EXPECT_EQ(leader.PracticeDebating(),
              "Debating Skill progress increased by " + std::to_string(c.debatingGain) + ".");
    EXPECT_EQ(leader.debatingProgress, 50 + c.debatingGain);
  }
  // With issue familiarity already at 5, progress 90 plus 20 ends at 101 instead of 110, and the
  // message adds that the maximum is reached. At familiarity 4 the same gain reaches 110 without
  // raising the level.
  TScopedRandom script(std::vector<int>{1});
  TLeader leader(1, 0);
  leader.issueFamiliarity = 5;
  leader.issueFamiliarityProgress = 90;
  EXPECT_EQ(leader.PracticeIssueFamiliarity(),
            "Issue Familiarity progress increased by 20. Issue Familiarity is now at the maximum.");
  EXPECT_EQ(leader.issueFamiliarityProgress, 101);
  leader.issueFamiliarity = 4;
  leader.issueFamiliarityProgress = 90;
  EXPECT_EQ(leader.PracticeIssueFamiliarity(), "Issue Familiarity progress increased by 20.");
  EXPECT_EQ(leader.issueFamiliarityProgress, 110);
}

// SetDistanceTo keeps the entries sorted by ascending distance and returns where the changed entry
// now sits. Moving b from 1.0 to 5.0 sends it from index 0 to index 2, and c at 2.0 moves to the
// front.
TEST(Leader, NearestCandidatesStayInOrderWhenADistanceChanges) {
  TLeader self(1, 0), a(1, 1), b(1, 2), c(1, 3);
  self.SetDistanceTo(&a, 3.0);
  self.SetDistanceTo(&b, 1.0);
  self.SetDistanceTo(&c, 2.0);
  EXPECT_EQ(self.GetDistanceLeader(0), &b);
  EXPECT_EQ(self.SetDistanceTo(&b, 5.0), 2);
  EXPECT_EQ(self.GetDistanceLeader(0), &c);
  EXPECT_EQ(self.GetDistanceLeader(1), &a);
  EXPECT_EQ(self.GetDistanceLeader(2), &b);
  EXPECT_EQ(self.GetDistanceAt(0), 2.0);
  EXPECT_EQ(self.GetDistanceAt(2), 5.0);
  EXPECT_EQ(self.GetDistanceTo(&b), 5.0);
  EXPECT_EQ(self.GetDistanceCount(), 3);
  // The leader's distance to himself reads 0 without an entry. Indices outside the list give
  // nullptr or 0.0 instead of failing.
  EXPECT_EQ(self.GetDistanceTo(&self), 0.0);
  EXPECT_EQ(self.GetDistanceLeader(3), nullptr);
  EXPECT_EQ(self.GetDistanceAt(-1), 0.0);
}

TEST(Leader, ListsGiveNeutralResultsOutOfRange) {
  TLeader leader(2, 0);
  // An empty id is refused with -1 and creates no list. A repeated id is refused too, but the
  // match is case-sensitive, so "V1" is a new entry at index 1.
  EXPECT_EQ(leader.AddViceLeaderId(""), -1);
  EXPECT_FALSE(leader.HasViceLeaderIdList());
  EXPECT_EQ(leader.AddViceLeaderId("v1"), 0);
  EXPECT_EQ(leader.AddViceLeaderId("v1"), -1);
  EXPECT_EQ(leader.AddViceLeaderId("V1"), 1);

  leader.AddActivity(std::make_unique<TActivity>());
  auto second = std::make_unique<TActivity>();
  second->name = "second";
  // An insert position past the end appends and returns the index the activity got. Exchanges and
  // deletes with out-of-range indices change nothing.
  EXPECT_EQ(leader.InsertActivity(9, std::move(second)), 1);
  leader.ExchangeActivities(0, 5);
  EXPECT_EQ(leader.GetActivity(1)->name, "second");
  leader.ExchangeActivities(0, 1);
  EXPECT_EQ(leader.GetActivity(0)->name, "second");
  leader.DeleteActivity(7);
  leader.DeleteActivity(0);
  EXPECT_EQ(leader.GetActivityCount(), 1);
  EXPECT_EQ(leader.GetActivity(1), nullptr);

  leader.AddCrusaderTemplate("Ann Lee", 4, 12, 6);
  // Crusader lookup is by exact name. "ann lee" misses and returns an empty template, as does
  // index 1 in a one-entry list.
  EXPECT_EQ(leader.FindCrusaderTemplate("Ann Lee").days, 12);
  EXPECT_EQ(leader.FindCrusaderTemplate("Ann Lee").basePower, 6);
  EXPECT_EQ(leader.FindCrusaderTemplate("ann lee").name, "");
  EXPECT_EQ(leader.GetCrusaderTemplate(1).cost, 0);

  // Visits to region 1 are accepted, while region 2 is refused with a false result and one error
  // report.
  EXPECT_TRUE(leader.AddRegionVisits(1, 3));
  kzt_test::TakeReports();
  EXPECT_FALSE(leader.AddRegionVisits(2, 3));
  EXPECT_EQ(kzt_test::TakeReports().size(), 1u);
  EXPECT_EQ(leader.GetRegionVisits(1), 3);
  // AddFunds returns the leader so calls can chain, lets funds go below zero, and records the
  // change for the day.
  EXPECT_EQ(leader.AddFunds(-30)->funds, -30);
  EXPECT_EQ(leader.fundsChangeToday, -30);
}

TEST(Leader, BonusesNeedARegionAndDropIdsTheNationLacks) {
  CandidatesFixture world;
  TLeader& leader = *world.leaders[0];
  // A bonus without a region is refused with -1, leaving the fixture's two bonuses.
  EXPECT_EQ(leader.AddPercentageBonus(4, nullptr), -1);
  EXPECT_EQ(leader.GetPercentageBonusCount(), 2);

  TStringList lines;
  leader.Save(lines);
  // The second bonus names a region that the new scenario no longer has.
  for (int i = 0; i < lines.Count(); ++i)
    if (lines[i] == "west") lines.Put(i, "atlantis");
  // Load returns the index after its last line, so a full read equals the count. The bonus with an
  // unknown region name still loads. It is dropped only when regions are resolved against the
  // nation, and a later save no longer writes it.
  auto loaded = TLeader::TLeaderForLoading();
  EXPECT_EQ(loaded->Load(lines, 0, world.blue), lines.Count());
  EXPECT_EQ(loaded->GetPercentageBonusCount(), 2);
  loaded->ResolvePercentageBonusRegions(world.nation.get());
  ASSERT_EQ(loaded->GetPercentageBonusCount(), 1);
  EXPECT_EQ(loaded->GetPercentageBonus(0).first, world.nation->GetChild(0));
  EXPECT_EQ(loaded->GetPercentageBonus(0).second, 5);
  TStringList again;
  loaded->Save(again);
  for (const std::string& line : LinesOf(again)) EXPECT_NE(line, "atlantis");
}

TEST(Leader, CandidateWithoutRunningMateListSavesNullAndLoadsWithoutIt) {
  TLeader leader(2, 0);
  leader.id = "solo";
  TStringList lines;
  leader.Save(lines);
  // Without a running-mate list, the save writes "NULL" in its place, and the reload leaves the
  // list absent.
  EXPECT_EQ(lines[2], "NULL");
  auto loaded = TLeader::TLeaderForLoading();
  loaded->Load(lines, 0, nullptr);
  EXPECT_FALSE(loaded->HasViceLeaderIdList());
  EXPECT_EQ(loaded->energy, 100);
  EXPECT_EQ(loaded->spare5, 1);
  EXPECT_TRUE(loaded->raisesOwnFunds);
}

// The reader consumes exactly the sender's turn lines whether the receiver holds 2 stands or 30. A
// return value equal to the count shows no line was left over or overread.
TEST(Leader, PerTurnReaderFollowsTheSendersIssueCount) {
  CandidatesFixture world;
  TLeader& sender = *world.leaders[0];
  sender.funds = 4321;
  sender.GetIssuePosition(1)->position = 6;
  TStringList lines;
  sender.SaveTurnData(lines);

  // A receiver with fewer stands and one with more both stay aligned.
  for (int stands : {2, 30}) {
    TLeader receiver(3, 0);
    receiver.party = world.blue;
    for (int i = 0; i < stands; ++i) {
      auto issue = std::make_unique<TIssue>();
      issue->position = 1;
      receiver.AddIssuePosition(std::move(issue));
    }
    EXPECT_EQ(receiver.LoadTurnData(lines, 0), lines.Count()) << stands;
    EXPECT_EQ(receiver.funds, 4321);
    EXPECT_EQ(receiver.GetIssuePosition(1)->position, 6);
    EXPECT_EQ(receiver.GetIssuePosition(1)->previousPosition, 4);
    // Stands past kFocusSlots keep the receiver's own position 1.
    if (stands > TLeader::kFocusSlots) {
      EXPECT_EQ(receiver.GetIssuePosition(25)->position, 1);
    }
    // The region-table entry and focus modifier 7 are not set on the fresh receiver, so these
    // values can only come from the sender's turn lines.
    EXPECT_EQ(receiver.spareRegionTable[1][149], 9);
    EXPECT_EQ(receiver.GetFocusModifier(7), 3);
  }
}

TEST(Leader, MalformedTablesAreRefused) {
  TLeader leader(2, 0);
  TStringList lines;
  leader.Save(lines);
  // The first table's row count sits after the crusaders and standing lines.
  int rows = -1;
  // The first "150" followed by "1" is taken as the row count. 150 loads, while 151 and a negative
  // count each throw ESavedStateError.
  for (int i = 0; i + 1 < lines.Count(); ++i)
    if (lines[i] == "150" && lines[i + 1] == "1") {
      rows = i;
      break;
    }
  ASSERT_GT(rows, 0);
  for (const char* bad : {"151", "-1"}) {
    TStringList broken;
    broken.Assign(lines);
    broken.Put(rows, bad);
    EXPECT_THROW(TLeader::TLeaderForLoading()->Load(broken, 0, nullptr), ESavedStateError) << bad;
  }
}

TEST(Leader, RunningMateMadeFromACandidate) {
  CandidatesFixture world;
  TLeader& leader = *world.leaders[1];
  leader.location = 2;
  leader.destination = 1;
  leader.energy = 60;
  // Every attribute he takes holds a value no other does.
  leader.firstName = "Bo";
  leader.leadership = 4;
  leader.integrity = 2;
  leader.experience = 5;
  leader.issueFamiliarity = 3;
  leader.charisma = 1;
  leader.stamina = 6;
  leader.debating = 7;
  leader.wellKnownLevel = 8;
  leader.homeRegion = 9;
  leader.debatingProgress = 65;
  std::unique_ptr<TViceLeader> mate = leader.CreateViceLeader();
  // Every attribute set above carries across one for one. The mate starts with pip cost 1, no
  // activities and a zeroed visit table of three cells.
  EXPECT_EQ(mate->id, "b2");
  EXPECT_EQ(mate->party, world.blue);
  EXPECT_EQ(mate->firstName, "Bo");
  EXPECT_EQ(mate->lastName, "Baker");
  EXPECT_EQ(mate->leadership, 4);
  EXPECT_EQ(mate->integrity, 2);
  EXPECT_EQ(mate->experience, 5);
  EXPECT_EQ(mate->issueFamiliarity, 3);
  EXPECT_EQ(mate->charisma, 1);
  EXPECT_EQ(mate->stamina, 6);
  EXPECT_EQ(mate->debating, 7);
  EXPECT_EQ(mate->wellKnownLevel, 8);
  EXPECT_EQ(mate->homeRegion, 9);
  EXPECT_EQ(mate->debatingProgress, 65);
  EXPECT_EQ(mate->pipCost, 1);
  EXPECT_EQ(mate->GetActivityCount(), 0);
  EXPECT_EQ(mate->regionVisits.getNumCells(), 3);
  EXPECT_EQ(mate->GetRegionVisits(1), 0);
  // Location, destination and energy are copied too, so the mate starts where the candidate
  // stands.
  EXPECT_EQ(mate->location, 2);
  EXPECT_EQ(mate->destination, 1);
  EXPECT_EQ(mate->energy, 60);
  // A running mate's energy never falls below 0: an exhausted candidate's
  // debt is not carried onto the ticket.
  leader.energy = -7;
  EXPECT_EQ(leader.CreateViceLeader()->energy, 0);
}

TEST(LeaderWords, LevelAndSexWords) {
  const struct {
    const char* word;
    int level;
  } levels[] = {{"very high", 5}, {"HIGH", 4}, {"Medium", 3}, {"low", 2}, {"VERY LOW", 1}, {"huge", 1}, {"", 1}};
  // Level words match regardless of case and map "very high" through "very low" to 5 through 1. An
  // unknown word or an empty one falls back to 1.
  for (const auto& c : levels) EXPECT_EQ(parseLevelWord(c.word), c.level) << c.word;
  EXPECT_EQ(parseSexWord("male"), 0);
  EXPECT_EQ(parseSexWord("FEMALE"), 1);
  // Only "male" gives 0; any other word, known or not, gives 1.
  EXPECT_EQ(parseSexWord("other"), 1);
}

TEST(ViceLeader, EnergyPracticeAndAttributes) {
  TViceLeader mate(2);
  mate.lastName = "Frost";
  // AddEnergy stops at 0, leaving 0 after -150; the later 30 is added normally.
  mate.AddEnergy(-150);
  EXPECT_EQ(mate.energy, 0);
  mate.AddEnergy(30);
  EXPECT_EQ(mate.energy, 30);
  TScopedRandom script(std::vector<int>{0, 1});
  // The mate's practice message begins with his last name. Draws 0 then 1 give 15, as for a
  // candidate, so progress goes from 50 to 65.
  EXPECT_EQ(mate.PracticeDebating(), "Frost Debating Skill progress increased by 15.");
  EXPECT_EQ(mate.debatingProgress, 65);
  mate.experience = 5;
  EXPECT_EQ(mate.GetAttributeModifier(2), 2);
  kzt_test::TakeReports();
  // An unknown kind returns 3 and files one report.
  EXPECT_EQ(mate.getAttribute(9), 3);
  EXPECT_EQ(kzt_test::TakeReports().size(), 1u);
  EXPECT_EQ(mate.spare1, 5);
  EXPECT_EQ(mate.spare2, 5);
}

TEST(ViceLeader, SavedLinesRoundTripWithBonusesBoundLater) {
  CandidatesFixture world;
  TViceLeader& mate = *world.blue->GetViceLeader(0);
  mate.age = 0;
  TStringList lines;
  mate.Save(lines);
  auto loaded = TViceLeader::TViceLeaderForLoading();
  EXPECT_EQ(loaded->Load(lines, 0, world.blue), lines.Count());
  // Bonus regions stay null after loading until they are resolved. After resolving, the saved
  // lines match the originals exactly.
  EXPECT_EQ(loaded->GetPercentageBonus(0).first, nullptr);
  loaded->ResolvePercentageBonusRegions(world.nation.get());
  EXPECT_EQ(loaded->GetPercentageBonus(0).first, world.nation->GetChild(1));
  TStringList again;
  loaded->Save(again);
  EXPECT_EQ(LinesOf(again), LinesOf(lines));
}

TEST(Leader, RemovingAPlayerDropsWhatWasAimedAtHim) {
  CandidatesFixture world;
  TLeader& archer = *world.leaders[0];
  TLeader* carter = world.leaders[2].get();
  auto later = std::make_unique<TActivity>();
  later->name = "Ad blitz";
  later->targetPlayer = 3;
  archer.AddActivity(std::move(later));
  archer.SetDistanceTo(carter, 1.5);
  archer.SetDistanceTo(world.leaders[3].get(), 2.5);

  // Removing player 2 drops the rally aimed at Carter and sends a message to player 0. An activity
  // aimed at player 3 is renumbered to 2, relations with Carter read -1, and his distance entry
  // goes while the other stays.
  archer.RemovePlayer(2, carter);
  ASSERT_EQ(archer.GetActivityCount(), 1);
  EXPECT_EQ(archer.GetActivity(0)->name, "Ad blitz");
  EXPECT_EQ(archer.GetActivity(0)->targetPlayer, 2);
  ASSERT_EQ(world.game.playerMessages.size(), 1u);
  EXPECT_EQ(world.game.playerMessages[0].first, 0);
  EXPECT_EQ(world.game.playerMessages[0].second,
            "Rally could not be completed because Carter has been removed from the race.");
  EXPECT_EQ(archer.relations->GetPIPs(carter), -1);
  EXPECT_EQ(archer.GetDistanceCount(), 1);
  EXPECT_EQ(archer.GetDistanceLeader(0), world.leaders[3].get());
}

// Candidates leaving together leave each list as removing each one's first
// entry in turn does, however the lists a walk meets are laid out one
// after another, and a candidate added to the set counts from then on.
TEST(LeaderSet, ListsLoseTheLeavingAsOneByOneWhateverTheirLayout) {
  // RemoveFirstOfSet takes out, for each candidate in the set, only the first entry naming him,
  // and passes each removed value to the callback. From a1 b2 c3 b4 it drops b2 and c3, summing 5,
  // and keeps the later b4. A list without any member of the set, and the empty list, are left as
  // they were.
  TLeader a(4, 0), b(4, 1), c(4, 2), d(4, 3);
  using TList = TNumberList<int>;
  const auto list = [](std::vector<std::pair<TLeader*, int>> entries) {
    TList made;
    for (auto [who, value] : entries) made.Add(value, who);
    return made;
  };
  const std::vector<TList> lists = {
      list({{&a, 1}, {&b, 2}, {&c, 3}, {&b, 4}}), list({{&a, 5}, {&b, 6}, {&c, 7}, {&b, 8}}),
      list({{&c, 9}, {&a, 10}}),                  list({{&a, 11}, {&b, 12}, {&c, 13}, {&b, 14}}),
      list({{&d, 15}}),                           list({}),
  };
  TLeaderSet leaving;
  leaving.Add(&b);
  leaving.Add(&c);
  const std::vector<std::vector<int>> kept = {{1, 4}, {5, 8}, {10}, {11, 14}, {15}, {}};
  const std::vector<int> removedSums = {5, 13, 9, 25, 0, 0};
  for (std::size_t i = 0; i < lists.size(); ++i) {
    SCOPED_TRACE(i);
    TList walked = lists[i];
    int removed = 0;
    // Summing the removed values catches a wrong entry being removed even when the count of
    // remaining entries is right.
    RemoveFirstOfSet(walked, leaving, [&removed](int value) { removed += value; });
    std::vector<int> values;
    for (int k = 0; k < walked.Count(); ++k) values.push_back(walked.GetValue(k));
    EXPECT_EQ(values, kept[i]);
    EXPECT_EQ(removed, removedSums[i]);
  }
  // A layout just numbered, asked again after the set grew.
  TList before = lists[3];
  // This walk over the same layout runs before a is added. The next walk then shows that the grown
  // set is honoured: with a, b and c leaving, only b14 remains.
  RemoveFirstOfSet(before, leaving, [](int) {});
  leaving.Add(&a);
  TList walked = lists[3];
  RemoveFirstOfSet(walked, leaving, [](int) {});
  ASSERT_EQ(walked.Count(), 1);
  // Checking the owner as well as the value confirms that the survivor is the second entry for b.
  EXPECT_EQ(walked.GetValue(0), 14);
  EXPECT_EQ(walked.GetData(0), &b);
}
