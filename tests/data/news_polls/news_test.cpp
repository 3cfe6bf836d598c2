/*
 * Tests TNewsBox, a list of TNewsStory, against a TFakeGame whose three players have established
 * levels 3, 2 and 4. The tests cover adding stories and when they can be spun, daily ageing,
 * ranking down to three, spin clamping, getters that report a bad index, removing a player, copies
 * and story keys, and the saved text. AddStory takes the subject, issue focus, profile, spin,
 * headline and kind, with -1 meaning no subject or no focus. Reports raised by the getters are
 * collected and read back with TakeReports.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/fake_game.h"
#include "data/candidates/leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;
using kzt_test::TakeReports;

namespace {

// Three candidates in play with the given established levels.
class NewsTest : public ::testing::Test {
 protected:
  NewsTest() {
    for (int level : {3, 2, 4}) {
      // The fake game numbers players by their place in its list, so story subjects 0, 1 and 2 are
      // these leaders.
      leaders.push_back(std::make_unique<TLeader>(TLeader::ForLoading{}));
      leaders.back()->establishedLevel = level;
      game.players.push_back(leaders.back().get());
    }
    // Drains any earlier reports, so each test sees only its own.
    TakeReports();
  }

  std::vector<std::string> headlines(const TNewsBox& box) const {
    std::vector<std::string> out;
    for (int i = 0; i < box.GetCount(); ++i) out.push_back(box.GetStory(i)->headline);
    return out;
  }

  std::vector<int> subjects(const TNewsBox& box) const {
    std::vector<int> out;
    for (int i = 0; i < box.GetCount(); ++i) out.push_back(box.GetStory(i)->whoAbout);
    return out;
  }

  TFakeGame game;
  std::vector<std::unique_ptr<TLeader>> leaders;
  TNewsBox box;
};

TEST_F(NewsTest, NewStoriesAreSpinnableOnlyWithSubjectAndFocus) {
  struct Case {
    int whoAbout;
    int focus;
    int spinnable;
  };
  // Only a story with both a subject and a focus can be spun; 0 is a real value and only -1 means
  // none.
  for (const Case& c : {Case{-1, 5, 0}, Case{2, -1, 0}, Case{-1, -1, 0}, Case{0, 0, 1}, Case{1, 21, 1}})
    box.AddStory(c.whoAbout, c.focus, 2, 1, "h", 0);
  const std::vector<int> expected = {0, 0, 0, 1, 1};
  for (int i = 0; i < box.GetCount(); ++i) EXPECT_EQ(box.IsSpinnable(i), expected[i]) << i;

  const TNewsStory& s = *box.GetStory(4);
  EXPECT_EQ(s.whoAbout, 1);
  EXPECT_EQ(s.issueFocus, 21);
  EXPECT_EQ(s.profile, 2);
  EXPECT_EQ(s.spin, 1);
  EXPECT_EQ(s.kind, 0);
  EXPECT_EQ(s.newStory, 1);
  // A new story is marked new and gets reserved values 0, 5, 0 and 0.
  EXPECT_EQ(std::vector<int>({s.reserved1, s.reserved2, s.reserved3, s.reserved4}), std::vector<int>({0, 5, 0, 0}));
  EXPECT_EQ(TNewsStory().headline, "empty");
}

TEST_F(NewsTest, AgeingDropsSpentAndOneDayStoriesAndChecksTheOneMovedIntoTheGap) {
  box.AddStory(0, 4, 1, 0, "a", 0);
  box.AddStory(1, 4, 1, 0, "b", 0);  // moves into a's place and must go too
  box.AddStory(2, 4, 3, 0, "c", 0);
  box.AddStory(-1, 4, 5, 0, "d", 3);
  box.AddStory(-1, 4, 2, 0, "e", 2);
  // Each ageing lowers a profile by one and drops stories that reach 0, as a and b do, while the
  // kind-3 story goes after one day whatever its profile; c goes from 3 to 2 and e from 2 to 1.
  box.AgeStories();
  EXPECT_EQ(headlines(box), (std::vector<std::string>{"c", "e"}));
  EXPECT_EQ(box.getProfile(0), 2);
  EXPECT_EQ(box.getProfile(1), 1);
  box.AgeStories();
  EXPECT_EQ(headlines(box), (std::vector<std::string>{"c"}));
}

TEST_F(NewsTest, RankingKeepsTopThreeNobodyFirstThenEstablishedLevel) {
  box.AddStory(0, 4, 3, 0, "three", 0);
  box.AddStory(1, 4, 5, 0, "five about 1", 0);
  box.AddStory(-1, 4, 1, 0, "one", 0);
  box.AddStory(-1, 4, 5, 0, "five about nobody", 0);
  box.AddStory(2, 4, 2, 0, "two", 0);
  // Only the three highest profiles stay; at equal profile 5 the story about nobody comes before
  // the one about player 1, and profiles 2 and 1 are cut.
  box.RankStories(&game);
  EXPECT_EQ(headlines(box), (std::vector<std::string>{"five about nobody", "five about 1", "three"}));
}

TEST_F(NewsTest, EqualProfilesOrderByLevelAndTiesKeepTheirOrder) {
  // Levels: player 0 has 3, player 1 has 2, player 2 has 4.
  box.AddStory(1, 4, 2, 0, "p1", 0);
  box.AddStory(0, 4, 2, 0, "p0 first", 0);
  box.AddStory(0, 4, 2, 0, "p0 second", 0);
  box.AddStory(2, 4, 2, 0, "p2", 0);
  // Equal profiles order by the subject's established level, player 2's 4 before player 0's 3, and
  // player 1's 2 falls off as fourth; player 0's two stories keep the order they were added in.
  box.RankStories(&game);
  EXPECT_EQ(headlines(box), (std::vector<std::string>{"p2", "p0 first", "p0 second"}));

  TNewsBox nobody;
  nobody.AddStory(-1, 4, 2, 0, "n1", 0);
  nobody.AddStory(-1, 4, 2, 0, "n2", 0);
  nobody.RankStories(&game);
  EXPECT_EQ(headlines(nobody), (std::vector<std::string>{"n1", "n2"}));
}

TEST_F(NewsTest, ElectionBeginsGoesAfterTheCutSoFewerThanThreeRemain) {
  box.AddStory(-1, -1, 9, 0, "Election Begins!", 3);
  box.AddStory(0, 4, 4, 1, "second", 0);
  box.AddStory(1, 4, 3, 1, "third", 0);
  box.AddStory(2, 4, 2, 1, "fourth", 0);
  box.AddStory(2, 4, 1, 1, "Election Begins", 0);  // not the exact text
  // The top-profile "Election Begins!" still takes one of the three places before it is removed,
  // so "fourth" does not move up; the near-match headline is ranked like any other and cut as the
  // lowest.
  box.RankStories(&game);
  EXPECT_EQ(headlines(box), (std::vector<std::string>{"second", "third"}));
}

TEST_F(NewsTest, ClampSpinKeepsScandalsFromGoodSpin) {
  struct Case {
    int kind;
    int spin;
    int clamped;
  };
  // Spin is held between -1 and 1, and kind 2 may not go above 0: its spins of 2 and 1 become 0,
  // while -2 becomes -1.
  const std::vector<Case> cases = {{2, 2, 0}, {0, -3, -1}, {0, 2, 1}, {2, -2, -1},
                                   {2, 1, 0}, {0, 0, 0},   {3, 5, 1}, {0, -1, -1}};
  for (const Case& c : cases) box.AddStory(0, 4, 2, c.spin, "s", c.kind);
  for (int i = 0; i < box.GetCount(); ++i) {
    box.ClampSpin(i);
    EXPECT_EQ(box.getSpin(i), cases[i].clamped) << i;
  }
  box.ClampSpin(99);  // a bad index changes nothing and does not crash
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(NewsTest, GuardedGettersReportABadIndexAndGiveNeutralValues) {
  box.AddStory(1, 7, 3, -1, "Only story", 0);
  EXPECT_EQ(box.getPower(0), 3);
  for (int bad : {1, -1}) {
    EXPECT_EQ(box.getWhoAbout(bad), 0);
    EXPECT_EQ(box.getIssueFocus(bad), 0);
    EXPECT_EQ(box.getProfile(bad), 0);
    EXPECT_EQ(box.getSpin(bad), 0);
    EXPECT_EQ(box.getPower(bad), 0);
    // Each bad index gives 0 or the error headline, plus one report captioned "error" that names
    // the getter, in call order.
    EXPECT_EQ(box.getHeadline(bad), "error: no such story");
    std::vector<std::string> texts;
    for (const auto& r : TakeReports()) {
      EXPECT_EQ(r.caption, "error");
      texts.push_back(r.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"error in newsBox::getWhoAbout", "error in newsBox::getIssueFocus",
                                               "error in newsBox::getProfile", "error in newsBox::getSpin",
                                               "error in newsBox::getPower", "error in newsBox::getHeadline"}));
    // The unguarded ones stay quiet.
    EXPECT_EQ(box.GetStory(bad), nullptr);
    EXPECT_EQ(box.IsSpinnable(bad), 0);
    EXPECT_EQ(box.GetKind(bad), 0);
    // AddSpin and SetNew ignore a bad index without a report.
    box.AddSpin(bad, 2);
    box.SetNew(bad, 0);
    EXPECT_TRUE(TakeReports().empty());
  }
}

TEST_F(NewsTest, WithdrawalMakesHisStoriesAboutNobodyAndRenumbersLaterOnes) {
  for (int who : {0, 1, 2, -1}) box.AddStory(who, 4, 2, 1, "s", 0);
  // Player 1's story becomes about nobody and loses its spin; player 2's is renumbered to 1 and
  // keeps its spin.
  box.RemovePlayer(1);
  EXPECT_EQ(subjects(box), (std::vector<int>{0, -1, 1, -1}));
  EXPECT_EQ(box.getSpin(0), 1);
  EXPECT_EQ(box.getSpin(1), 0);
  EXPECT_EQ(box.getSpin(2), 1);
  EXPECT_EQ(box.getSpin(3), 1);  // about nobody from the start: untouched
}

TEST_F(NewsTest, CopiedBoxIsIndependentAndRenumbersOnItsOwn) {
  box.reservedValues[0] = 7;
  box.reservedValues[31] = -2;
  box.AddStory(2, 9, 4, -1, "Scandal!", 2);
  box.AddStory(0, 3, 2, 1, "Speech", 0);
  box.GetStory(0)->reserved3 = 11;
  box.SetSpinnable(0, 0);

  TNewsBox copy;
  copy.AddStory(1, 1, 1, 1, "stale", 0);
  // CopyFrom replaces the stale story and makes separate stories with equal fields.
  copy.CopyFrom(box);
  ASSERT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(copy.reservedValues, box.reservedValues);
  for (int i = 0; i < 2; ++i) {
    const TNewsStory& a = *box.GetStory(i);
    const TNewsStory& b = *copy.GetStory(i);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(std::tie(a.kind, a.whoAbout, a.issueFocus, a.profile, a.spin, a.reserved1, a.reserved2, a.headline,
                       a.reserved3, a.reserved4, a.spinnable, a.newStory),
              std::tie(b.kind, b.whoAbout, b.issueFocus, b.profile, b.spin, b.reserved1, b.reserved2, b.headline,
                       b.reserved3, b.reserved4, b.spinnable, b.newStory));
  }

  // Renumbering the copy leaves the original's subjects, 2 and 0, untouched.
  copy.RemovePlayer(0);
  EXPECT_EQ(subjects(copy), (std::vector<int>{1, -1}));
  EXPECT_EQ(subjects(box), (std::vector<int>{2, 0}));

  copy.CopyFrom(copy);  // copying onto itself keeps the stories
  EXPECT_EQ(copy.GetCount(), 2);
  copy.Clear();
  EXPECT_EQ(copy.GetCount(), 0);
  EXPECT_EQ(box.GetCount(), 2);
}

TEST_F(NewsTest, StoriesKeepTheirOwnKeyThroughRankingButNotThroughCopies) {
  box.AddStory(0, 4, 1, 0, "low", 0);
  box.AddStory(1, 4, 3, 0, "high", 0);
  const std::uint64_t low = box.GetStory(0)->GetKey();
  const std::uint64_t high = box.GetStory(1)->GetKey();
  EXPECT_NE(low, high);
  box.RankStories(&game);
  // A key moves with its story: ranking puts "high" first, and after ageing drops "low" it keeps
  // the same key.
  EXPECT_EQ(box.GetStory(0)->GetKey(), high);
  box.AgeStories();
  ASSERT_EQ(box.GetCount(), 1);
  EXPECT_EQ(box.GetStory(0)->GetKey(), high);

  // A copied story gets a fresh key and keeps it through CopyFrom; copying a whole box gives its
  // stories new keys too.
  TNewsStory copy(*box.GetStory(0));
  EXPECT_NE(copy.GetKey(), high);
  const std::uint64_t own = copy.GetKey();
  copy.CopyFrom(*box.GetStory(0));
  EXPECT_EQ(copy.GetKey(), own);
  TNewsBox history;
  history.CopyFrom(box);
  EXPECT_NE(history.GetStory(0)->GetKey(), high);
  // A story made after another was freed never takes its key.
  box.Clear();
  box.AddStory(0, 4, 1, 0, "new", 0);
  EXPECT_NE(box.GetStory(0)->GetKey(), high);
  EXPECT_NE(box.GetStory(0)->GetKey(), low);
}

TEST_F(NewsTest, EmptyBoxSavesThirtyTwoZerosAndNoStories) {
  TStringList lines;
  box.Save(lines);
  std::vector<std::string> expected = {"32"};
  // The reserved block is written as its count 32 and 32 values, then the story count 0.
  expected.insert(expected.end(), 32, "0");
  expected.push_back("0");
  EXPECT_EQ(LinesOf(lines), expected);
}

TEST_F(NewsTest, SavedBoxLoadsBackFieldByField) {
  box.reservedValues[5] = 42;
  box.AddStory(1, 6, 3, -1, "Rival stumbles", 2);
  box.AddStory(-1, -1, 1, 0, "Election Begins!", 3);
  box.GetStory(0)->reserved1 = 8;
  box.GetStory(1)->SetNew(0);
  TStringList lines;
  lines.Add("header");
  box.Save(lines);
  // One header line, 34 box lines (32, the values and the story count) and 12 lines for each
  // story.
  ASSERT_EQ(lines.Count(), 1 + 34 + 2 * 12);
  EXPECT_EQ(lines.Get(34), "2");  // the story count
  // The first story starts at 35, and its headline follows kind, subject, focus, profile, spin and
  // two reserved values.
  EXPECT_EQ(lines.Get(35 + 7), "Rival stumbles");
  lines.Add("after");

  TNewsBox loaded;
  EXPECT_EQ(loaded.Load(lines, 1), lines.Count() - 1);
  TStringList again;
  again.Add("header");
  loaded.Save(again);
  again.Add("after");
  EXPECT_EQ(LinesOf(again), LinesOf(lines));
  EXPECT_EQ(loaded.getHeadline(0), "Rival stumbles");
  EXPECT_EQ(loaded.GetStory(0)->reserved1, 8);
  EXPECT_EQ(loaded.IsNew(1), 0);
}

TEST_F(NewsTest, LoadKeepsTheFirstThirtyTwoReservedValuesOfAnyCount) {
  std::vector<std::string> text = {"33"};
  for (int i = 1; i <= 33; ++i) text.push_back(std::to_string(i));
  text.push_back("0");
  // All 33 values are read but only the first 32 are kept; 35 is one past the story count.
  EXPECT_EQ(box.Load(MakeLines(text), 0), 35);
  EXPECT_EQ(box.reservedValues[0], 1);
  EXPECT_EQ(box.reservedValues[31], 32);

  TNewsBox shortBlock;
  // A block of two fills the first two values and leaves the rest at 0.
  EXPECT_EQ(shortBlock.Load(MakeLines({"2", "9", "8", "0"}), 0), 4);
  EXPECT_EQ(shortBlock.reservedValues[1], 8);
  EXPECT_EQ(shortBlock.reservedValues[2], 0);
}

TEST_F(NewsTest, MalformedTextIsRefusedAndLeavesTheBoxAsItWas) {
  box.AddStory(0, 4, 2, 1, "kept", 0);
  std::vector<std::string> text = {"32"};
  text.insert(text.end(), 32, "5");
  text.push_back("1");
  text.insert(text.end(), {"0", "0", "4", "x", "1"});  // a story broken at its profile
  EXPECT_THROW(box.Load(MakeLines(text), 0), ESavedStateError);
  std::vector<std::string> huge = {"32"};
  huge.insert(huge.end(), 32, "5");
  huge.push_back("2000000000");
  EXPECT_THROW(box.Load(MakeLines(huge), 0), ESavedStateError);
  EXPECT_THROW(box.Load(MakeLines({"-1"}), 0), ESavedStateError);
  // A refused load changes nothing: the old story and the zero reserved values stay, though the
  // broken texts held 5s.
  EXPECT_EQ(headlines(box), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(box.reservedValues[0], 0);
}

}  // namespace
