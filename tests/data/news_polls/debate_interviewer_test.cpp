/*
 * Checks the keyword parsers for debates and interviewers and the saved-text layout of TDebate and
 * TInterviewer. Each round trip saves into a TStringList, reads it back with Load from a start
 * index, and compares the returned next index and the fields.
 */
#include <gtest/gtest.h>

#include "data/news_polls/debate.h"
#include "data/news_polls/interviewer.h"
#include "platform/rtl/datetime.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;

TEST(DebateWords, FrenchAndViceLeaderInAnyCase) {
  struct Case {
    const char* word;
    bool french;
    bool viceLeader;
  };
  // Both words match whole and in any case; "vice leader" with a space and plain "LEADER" do not.
  for (const Case& c :
       {Case{"FRENCH", true, false}, Case{"french", true, false}, Case{"French", true, false},
        Case{"English", false, false}, Case{"", false, false}, Case{"VICELEADER", false, true},
        Case{"viceleader", false, true}, Case{"vice leader", false, false}, Case{"LEADER", false, false}}) {
    EXPECT_EQ(isFrenchDebateWord(c.word), c.french) << c.word;
    EXPECT_EQ(isViceLeaderDebateWord(c.word), c.viceLeader) << c.word;
  }
}

TEST(InterviewerWords, OnlyTheThreeShortLevelWords) {
  struct Case {
    const char* word;
    int level;
  };
  // Both parsers read the same three words in any case, ignoring spaces around a word but not
  // inside it; anything else, "medium" included, gives 0.
  for (const Case& c : {Case{"LOW", 1}, Case{"low", 1}, Case{"Med", 2}, Case{"MED", 2}, Case{"high", 3},
                        Case{"HIGH", 3}, Case{"medium", 0}, Case{"VERY HIGH", 0}, Case{"", 0}, Case{" LOW ", 1}, Case{"L OW", 0}}) {
    EXPECT_EQ(parseVisibilityWord(c.word), c.level) << c.word;
    EXPECT_EQ(parseContentiousnessWord(c.word), c.level) << c.word;
  }
}

TEST(Debate, AfternoonDateSavesItsDayAndLoadsAtMidnight) {
  TDebate debate;
  EXPECT_EQ(debate.date, 0);
  // Three quarters of a day past midnight; Save writes only the whole day number, so the loaded
  // date lands on midnight.
  debate.date = EncodeDate(2004, 10, 13) + 0.75;
  debate.percentToQualify = 15;
  debate.french = 1;
  TStringList lines;
  lines.Add("before");
  debate.Save(lines);
  const int day = WholeDay(EncodeDate(2004, 10, 13));
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"before", std::to_string(day), "15", "1"}));

  TDebate loaded;
  // Load reads three lines from index 1 and returns 4, the index after them.
  EXPECT_EQ(loaded.Load(lines, 1), 4);
  EXPECT_EQ(loaded.date, EncodeDate(2004, 10, 13));
  EXPECT_EQ(loaded.percentToQualify, 15);
  EXPECT_EQ(loaded.french, 1);
}

TEST(Debate, MalformedOrShortTextIsRefused) {
  TDebate debate;
  // A non-numeric percentage and a missing third line are both refused.
  EXPECT_THROW(debate.Load(MakeLines({"38000", "abc", "0"}), 0), ESavedStateError);
  EXPECT_THROW(debate.Load(MakeLines({"38000", "10"}), 0), ESavedStateError);
}

TEST(Interviewer, DefaultsAndRoundTrip) {
  TInterviewer fresh;
  EXPECT_EQ(fresh.name, "None");
  EXPECT_EQ(fresh.stance, 4);
  EXPECT_EQ(fresh.visibility, 1);
  EXPECT_EQ(fresh.contentiousness, 1);

  TInterviewer anchor;
  anchor.name = "Dana Quill";
  anchor.stance = 6;
  anchor.visibility = 3;
  anchor.contentiousness = 2;
  TStringList lines;
  anchor.Save(lines);
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"Dana Quill", "6", "3", "2"}));
  lines.Add("next");

  TInterviewer loaded;
  // Four lines are read from index 0, so the next index is 4, where "next" sits.
  EXPECT_EQ(loaded.Load(lines, 0), 4);
  EXPECT_EQ(loaded.name, "Dana Quill");
  EXPECT_EQ(loaded.stance, 6);
  EXPECT_EQ(loaded.visibility, 3);
  EXPECT_EQ(loaded.contentiousness, 2);
}
