#include "data/regions/people.h"

#include <gtest/gtest.h>

#include "regions/regions_fixture.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using regions_test::RegionsFixture;
using namespace VoteCategory;

namespace {

class PeopleTest : public RegionsFixture {
 protected:
  PeopleTest() {
    leaf = addRegion(nation.get(), "north", TPoliticalUnit::kLeaf, 5000);
    fill();
  }

  // ann committed 100 + 300, leaning 50, undecided 40, alienated 10; bob
  // undecided 60; cy (red) leaning 80, undecided 20: 660 voters, 650 who vote.
  void fill() {
    leaf->people->ClearPersons();
    addBlock(leaf, ann, kCommitted, 100);
    addBlock(leaf, ann, kCommitted, 300);
    addBlock(leaf, ann, kLeaning, 50);
    addBlock(leaf, ann, kUndecided, 40);
    addBlock(leaf, ann, kAlienated, 10);
    addBlock(leaf, bob, kUndecided, 60);
    addBlock(leaf, cy, kLeaning, 80);
    addBlock(leaf, cy, kUndecided, 20);
  }

  TPeople& people() { return *leaf->people; }

  TPoliticalUnit* leaf = nullptr;
};

TEST_F(PeopleTest, TotalsAndLookups) {
  EXPECT_DOUBLE_EQ(people().voterTotal, 650);
  EXPECT_DOUBLE_EQ(people().GetCandidateVotes(ann), 490);
  EXPECT_DOUBLE_EQ(people().GetVotes(ann, kCommitted, nullptr), 400);
  EXPECT_DOUBLE_EQ(people().GetVotes(ann, kCommitted, red), 0);
  EXPECT_DOUBLE_EQ(people().GetVotes(cy, kLeaning, red), 80);

  int position = 0;
  EXPECT_EQ(people().FindPerson(ann, kCommitted, &position, nullptr), people().GetPerson(0));
  EXPECT_EQ(position, 1);
  EXPECT_EQ(people().FindPerson(ann, kCommitted, &position, blue), people().GetPerson(1));
  EXPECT_EQ(position, 2);
  EXPECT_EQ(people().FindPerson(ann, kCommitted, &position, nullptr), nullptr);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(people().FindPerson(bob, kUndecided, nullptr, nullptr), people().GetPerson(5));

  EXPECT_EQ(people().GetPerson(7), people().Persons()[7]);
  EXPECT_TRUE(kzt_test::TakeReports().empty());
  EXPECT_EQ(people().GetPerson(8), nullptr);
  EXPECT_EQ(people().GetPerson(-1), nullptr);
  const auto reports = kzt_test::TakeReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].text, "TPerson index out of List bounds in People::GetPerson ()");
  EXPECT_EQ(reports[0].caption, "Error");
}

// Blocks are looked up by candidate: with many candidates, blocks added
// late and interleaved, and a block without candidate, every count and
// move still finds exactly the candidate's own blocks, in list order.
TEST_F(PeopleTest, ManyCandidatesKeepTheirOwnBlocks) {
  leaf->people->ClearPersons();
  std::vector<TLeader*> many;
  for (int k = 0; k < 40; ++k) many.push_back(addLeader(k % 2 ? red : blue, "m" + std::to_string(k)));
  for (int round = 0; round < 3; ++round)
    for (int k = 0; k < 40; ++k) addBlock(leaf, many[k], round == 2 ? kAlienated : kCommitted, k * 10 + round + 1);
  TPerson orphan;
  orphan.votes = 7;
  orphan.category = kCommitted;
  people().AddPerson(orphan);
  for (int k = 0; k < 40; ++k) {
    EXPECT_DOUBLE_EQ(people().GetVotes(many[k], kCommitted, nullptr), 2 * k * 10 + 3) << k;
    EXPECT_DOUBLE_EQ(people().GetCandidateVotes(many[k]), 2 * k * 10 + 3) << k;
  }
  EXPECT_DOUBLE_EQ(people().GetVotes(nullptr, kCommitted, nullptr), 7);
  EXPECT_DOUBLE_EQ(people().GetCandidateVotes(ann), 0);
  // The first block gives all it has before the second is touched.
  people().MoveVotes(many[39], many[39], nullptr, 50, kCommitted, kLeaning);
  EXPECT_DOUBLE_EQ(people().GetPerson(39)->votes, 0);
  EXPECT_DOUBLE_EQ(people().GetPerson(79)->votes, 391.5);
  EXPECT_DOUBLE_EQ(people().GetVotes(many[39], kLeaning, nullptr), 391.5);

  // A reload replaces the blocks, and lookups follow.
  TStringList lines;
  people().SaveTurnData(lines);
  leaf->people->ClearPersons();
  addBlock(leaf, many[3], kCommitted, 1);
  people().LoadTurnData(lines, 0, &parties);
  EXPECT_EQ(people().GetPersonCount(), 122);
  EXPECT_DOUBLE_EQ(people().GetVotes(many[3], kCommitted, nullptr), 63);
  EXPECT_DOUBLE_EQ(people().GetVotes(many[39], kLeaning, nullptr), 391.5);
}

TEST_F(PeopleTest, MovesConserveVotersBetweenCategoriesAndCandidates) {
  struct Expect {
    TLeader* candidate;
    int category;
    double votes;
  };
  struct Case {
    const char* name;
    TLeader* to;
    TLeader* from;
    TParty* party;
    double percent;
    int fromCategory;
    int toCategory;
    std::vector<const TLeader*> outOfRace;
    double moved;
    std::vector<Expect> after;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"earlier blocks give first", ann, ann, nullptr, 50, kCommitted, kLeaning, {}, 200,
       {{ann, kCommitted, 200}, {ann, kLeaning, 250}}},
      {"a missing target block is made", bob, ann, nullptr, 10, kUndecided, kLeaning, {}, 4,
       {{bob, kLeaning, 4}, {ann, kUndecided, 36}}},
      {"the target is the first block of any party", cy, ann, nullptr, 25, kLeaning, kLeaning, {}, 12.5,
       {{cy, kLeaning, 92.5}, {ann, kLeaning, 37.5}}},
      {"no target: the nearest in the race", nullptr, ann, nullptr, 100, kUndecided, kUndecided, {}, 40,
       {{bob, kUndecided, 100}, {ann, kUndecided, 0}}},
      {"no target, nearest withdrawn", nullptr, ann, nullptr, 100, kUndecided, kUndecided, {bob}, 40,
       {{cy, kUndecided, 60}, {bob, kUndecided, 60}}},
      {"a party limits both ends", nullptr, bob, red, 100, kUndecided, kUndecided, {}, 0,
       {{cy, kUndecided, 20}, {bob, kUndecided, 60}}},
      {"nobody left in the race", nullptr, ann, nullptr, 100, kCommitted, kLeaning, {bob, cy}, 0,
       {{ann, kCommitted, 400}, {bob, kLeaning, 0}}},
      {"no source: the nearest holding voters, withdrawn or not", ann, nullptr, nullptr, 50, kUndecided, kLeaning,
       {bob}, 30, {{bob, kUndecided, 30}, {ann, kLeaning, 80}}},
      {"no source of the party", ann, nullptr, red, 50, kLeaning, kLeaning, {}, 40,
       {{cy, kLeaning, 40}, {ann, kLeaning, 90}}},
      {"into the alienated", ann, ann, nullptr, 100, kUndecided, kAlienated, {}, 40,
       {{ann, kAlienated, 50}, {ann, kUndecided, 0}}},
      {"more than all", bob, bob, nullptr, 250, kUndecided, kCommitted, {}, 60,
       {{bob, kCommitted, 60}}},
      {"a negative percent moves nothing", bob, ann, nullptr, -10, kLeaning, kLeaning, {}, 0,
       {{ann, kLeaning, 50}, {bob, kLeaning, 0}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    fill();
    game.outOfRace = c.outOfRace;
    const double result = people().MoveVotes(c.to, c.from, c.party, c.percent, c.fromCategory, c.toCategory);
    EXPECT_NEAR(result, c.moved / 650 * 100, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(voters(leaf), 660) << c.name;
    EXPECT_DOUBLE_EQ(people().voterTotal, 650) << c.name;
    for (const Expect& e : c.after)
      EXPECT_DOUBLE_EQ(people().GetVotes(e.candidate, e.category, nullptr), e.votes)
          << c.name << ": " << e.candidate->id << " in " << e.category;
  }
}

// Blocks looked up once stay good while moves add blocks: a block one move
// makes is found by the next through the same lookup.
TEST_F(PeopleTest, LookedUpBlocksFollowTheBlocksMovesMake) {
  const TPeople::TCandidateBlocks anns = people().BlocksOf(ann);
  const TPeople::TCandidateBlocks bobs = people().BlocksOf(bob);
  ASSERT_TRUE(anns && bobs);
  EXPECT_FALSE(people().BlocksOf(nullptr));
  // bob has no leaning block and then no committed one: each move makes it.
  EXPECT_NEAR(people().MoveVotes(bob, bobs, ann, anns, nullptr, 50, kLeaning, kLeaning), 25.0 / 650 * 100, 1e-12);
  people().MoveVotes(bob, bobs, bob, bobs, nullptr, 100, kLeaning, kCommitted);
  EXPECT_DOUBLE_EQ(people().GetVotes(bob, kLeaning, nullptr), 0);
  EXPECT_DOUBLE_EQ(people().GetVotes(bob, kCommitted, nullptr), 25);
  EXPECT_DOUBLE_EQ(people().GetCandidateVotes(bobs), 85);
  EXPECT_DOUBLE_EQ(people().GetCandidateVotes(anns), 465);
  EXPECT_TRUE(people().BlocksOf(bob) == bobs);

  // A lookup made before he had any block finds the one a move made, as
  // a search from the start would: two moves into him fill one block.
  TLeader* dan = addLeader(red, "dan");
  const TPeople::TCandidateBlocks none = people().BlocksOf(dan);
  ASSERT_FALSE(none);
  const int count = people().GetPersonCount();
  for (int k = 0; k < 2; ++k)
    people().MoveVotes(dan, none, cy, people().BlocksOf(cy), nullptr, 10, kUndecided, kLeaning);
  EXPECT_EQ(people().GetPersonCount(), count + 1);
  EXPECT_DOUBLE_EQ(people().GetVotes(dan, kLeaning, nullptr), 2 + 1.8);

  // A block of a category outside the known ones is still counted as his,
  // and in his votes; an alienated one only by category.
  addBlock(leaf, cy, 7, 5);
  addBlock(leaf, cy, kAlienated, 9);
  EXPECT_DOUBLE_EQ(people().GetVotes(cy, 7, nullptr), 5);
  EXPECT_DOUBLE_EQ(people().GetVotes(cy, kLeaning, nullptr), 80);
  EXPECT_DOUBLE_EQ(people().GetVotes(cy, kAlienated, nullptr), 9);
  EXPECT_DOUBLE_EQ(people().GetCandidateVotes(cy), 80 + 16.2 + 5);
}

// The momentum step's fused pair of moves leaves the electorate exactly as
// the two moves do, whether the taker's undecided block exists, is made by
// the first move, or he has no block at all; so does a run of takes that
// holds the target's votes aside, over a rival with one or two blocks of a
// category, or none.
TEST_F(PeopleTest, TakingFromARivalIsTheTwoMovesInOne) {
  const struct {
    const char* what;
    bool takerHasUndecided;
    bool takerHasBlocks;
    bool rivalSplit;
    bool rivalLeans;
  } cases[] = {{"target held", true, true, true, true},
               {"target made", false, true, true, true},
               {"no blocks", false, false, true, true},
               {"one block a category", true, true, false, true},
               {"no leaning to give", false, true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto build = [&] {
      leaf->people->ClearPersons();
      if (c.rivalLeans) addBlock(leaf, ann, kLeaning, 50);
      addBlock(leaf, ann, kUndecided, 40);
      if (c.takerHasBlocks) addBlock(leaf, bob, kCommitted, 70);
      if (c.takerHasUndecided) addBlock(leaf, bob, kUndecided, 30);
      // Later blocks give only once the first are empty.
      if (c.rivalSplit) {
        addBlock(leaf, ann, kLeaning, 25);
        addBlock(leaf, ann, kUndecided, 5);
      }
      people().UpdateVoterTotal();
    };
    // Handles looked up once for both, as a momentum try does.
    build();
    const TPeople::TCandidateBlocks bobs = people().BlocksOf(bob);
    const TPeople::TCandidateBlocks anns = people().BlocksOf(ann);
    const double first = people().MoveVotes(bob, bobs, ann, anns, nullptr, 120, kLeaning, kUndecided);
    const double second = people().MoveVotes(bob, bobs, ann, anns, nullptr, 30, kUndecided, kUndecided);
    TStringList apart;
    people().Save(apart);
    EXPECT_GT(second, 0);
    EXPECT_EQ(first > 0, c.rivalLeans);

    build();
    const auto [fused1, fused2] =
        people().TakeFromRival(bob, people().BlocksOf(bob), ann, people().BlocksOf(ann), 120, 30);
    TStringList together;
    people().Save(together);
    EXPECT_EQ(fused1, first);
    EXPECT_EQ(fused2, second);
    EXPECT_EQ(LinesOf(together), LinesOf(apart));

    build();
    TPerson* target = people().RivalTarget(bob, people().BlocksOf(bob), ann);
    double held = target->votes;
    const auto [run1, run2] = people().TakeFromRival(held, people().RivalBlocks(people().BlocksOf(ann)), 120, 30);
    EXPECT_EQ(target->votes, c.takerHasUndecided ? 30 : 0);
    target->votes = held;
    TStringList run;
    people().Save(run);
    EXPECT_EQ(run1, first);
    EXPECT_EQ(run2, second);
    EXPECT_EQ(LinesOf(run), LinesOf(apart));
  }
}

TEST_F(PeopleTest, ANewBlockTakesTheSourcesParty) {
  people().MoveVotes(cy, ann, nullptr, 10, kUndecided, kCommitted);
  TPerson* made = people().GetPerson(people().GetPersonCount() - 1);
  EXPECT_EQ(made->candidate, cy);
  EXPECT_EQ(made->category, kCommitted);
  EXPECT_EQ(made->party, blue);
  EXPECT_DOUBLE_EQ(made->votes, 4);

  // With a party, that party.
  people().MoveVotes(bob, cy, red, 50, kLeaning, kCommitted);
  EXPECT_EQ(people().GetPerson(people().GetPersonCount() - 1)->party, red);
  EXPECT_DOUBLE_EQ(people().GetVotes(bob, kCommitted, red), 40);

  // Without a voter total there is no percentage to give.
  people().voterTotal = 0;
  EXPECT_DOUBLE_EQ(people().MoveVotes(bob, ann, nullptr, 10, kLeaning, kLeaning), 0);
  EXPECT_DOUBLE_EQ(people().GetVotes(bob, kLeaning, nullptr), 5);
}

TEST_F(PeopleTest, AWithdrawingCandidatesVotersPassToTheNearestRival) {
  people().RemoveLeader(ann);
  for (const auto& block : people().Persons()) EXPECT_NE(block->candidate, ann);
  EXPECT_DOUBLE_EQ(people().GetVotes(bob, kLeaning, nullptr), 450);  // committed only lean
  EXPECT_DOUBLE_EQ(people().GetVotes(bob, kCommitted, nullptr), 0);
  EXPECT_DOUBLE_EQ(people().GetVotes(bob, kUndecided, nullptr), 100);
  EXPECT_DOUBLE_EQ(people().GetVotes(bob, kAlienated, nullptr), 10);
  EXPECT_DOUBLE_EQ(voters(leaf), 660);

  // A withdrawn rival is passed over (ann has left the list, not the race).
  game.outOfRace = {bob};
  people().RemoveLeader(cy);
  EXPECT_DOUBLE_EQ(people().GetVotes(ann, kLeaning, nullptr), 80);
  EXPECT_DOUBLE_EQ(people().GetVotes(ann, kUndecided, red), 20);
  EXPECT_DOUBLE_EQ(voters(leaf), 660);
  // With no rival left in the race his voters simply go.
  game.outOfRace = {ann, cy};
  people().RemoveLeader(bob);
  EXPECT_DOUBLE_EQ(voters(leaf), 100);
  for (const auto& block : people().Persons()) EXPECT_EQ(block->candidate, ann);
}

TEST_F(PeopleTest, SavedLinesRoundTripAndTurnDataReplacesTheBlocks) {
  people().population = 5000;
  people().eligibleVoters = 4000.5;
  TStringList lines;
  people().Save(lines);
  ASSERT_EQ(lines.Count(), 1 + 8 * 4 + 3);
  const std::vector<std::string> written = LinesOf(lines);
  EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + 5),
            (std::vector<std::string>{"8", "100", "ann", "blue", "0"}));
  EXPECT_EQ(lines.Get(lines.Count() - 2), "4000.5");

  TStringList turn;
  people().SaveTurnData(turn);
  EXPECT_EQ(LinesOf(turn), LinesOf(lines));

  TPeople back(leaf);
  lines.Add("tail");
  EXPECT_EQ(back.Load(lines, 0, &parties), lines.Count() - 1);
  TStringList again;
  back.Save(again);
  EXPECT_EQ(LinesOf(again), LinesOf(turn));
  EXPECT_EQ(back.GetPerson(6)->party, red);

  // Per-turn data replaces: a block gone on the sending side goes here too.
  people().RemoveLeader(cy);
  TStringList fewer;
  people().SaveTurnData(fewer);
  EXPECT_EQ(back.LoadTurnData(fewer, 0, &parties), fewer.Count());
  EXPECT_EQ(back.GetPersonCount(), people().GetPersonCount());

  // A category outside 0..3 is a broken text.
  const TStringList broken = kzt_test::MakeLines({"1", "5", "ann", "blue", "7", "0", "0", "0"});
  EXPECT_THROW(back.LoadTurnData(broken, 0, &parties), ESavedStateError);
  EXPECT_EQ(back.GetPersonCount(), people().GetPersonCount());
}

}  // namespace
