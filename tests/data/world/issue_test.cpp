/*
 * Tests the issue keyword parsers and name tables, the issue position record, and TIssue's
 * momentum lists, copying and saved-state reading and writing. The fixture's L(i) gives the i-th
 * candidate, and the saved lines show L(0) written as "ann", L(1) read from "bob" and L(2) written
 * as "cy". The full layout of an issue is its head, then its positions, then the per-turn part,
 * which SaveTurnData and LoadTurnData also handle on their own. Every reader takes a start line
 * and returns the index just past its last line.
 */
#include "data/world/issue.h"

#include <gtest/gtest.h>

#include "shared/saved_state.h"
#include "support/test_support.h"
#include "world/world_fixture.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;
using world_test::ExpectRoundTrip;
using world_test::WorldFixture;

// Each text is run through both parsers. Matching ignores case and spaces around the word, but not
// spaces inside it, so "VERYHIGH" and "Med" are unknown.
TEST(IssueKeywords, ParsersAndWords) {
  struct Case {
    const char* text;
    int ideology;
    int importance;
  };
  // Each row holds the expected ideology and importance for one text, with 255 wherever the text
  // is not a word of that parser.
  const Case cases[] = {
      {"FAR-LEFT", 1, 255},     {"left", 2, 255},   {"center-left", 3, 255}, {"Center", 4, 255},
      {"CENTER-RIGHT", 5, 255}, {"right", 6, 255},  {"Far-Right", 7, 255},   {"CENTRE", 255, 255},
      {"low", 255, 1},          {"Medium", 255, 2}, {"HIGH", 255, 3},        {"very high", 255, 4},
      {"Med", 255, 255},        {"", 255, 255},     {" LOW ", 255, 1},       {" left", 2, 255},
      {"VERYHIGH", 255, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseIdeology(c.text), c.ideology) << c.text;
    EXPECT_EQ(parseImportance(c.text), c.importance) << c.text;
  }
  EXPECT_EQ(kUnknownKeyword, 255);

  // Index 0 and the index just past the last word both read "Unknown", as does -1.
  const std::vector<std::string> ideologyWords = {"Unknown",      "Far-Left", "Left",      "Center-Left", "Center",
                                                  "Center-Right", "Right",    "Far-Right", "Unknown"};
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(ideologyName(i), ideologyWords[i]);
  EXPECT_EQ(ideologyName(-1), "Unknown");
  // Importance words run from 1 to 4. Index 0 and every index outside that range, including the
  // parsers' 255, name "Error".
  const std::vector<std::string> importanceWords = {"Error", "Low", "Med", "High", "Very High", "Error"};
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(importanceName(i), importanceWords[i]);
  EXPECT_EQ(importanceName(255), "Error");

  // Only "attribute", in any case, makes the text an attribute. An empty text counts as an issue.
  EXPECT_FALSE(isIssueNotAttribute("attribute"));
  EXPECT_FALSE(isIssueNotAttribute("ATTRIBUTE"));
  EXPECT_TRUE(isIssueNotAttribute(""));
  EXPECT_TRUE(isIssueNotAttribute("issue"));
}

TEST(IssuePosition, NamedByNumberAndRoundTrips) {
  // The constructor's number picks the scale name: 5 is "Center-Right".
  TIssuePosition p(5);
  EXPECT_EQ(p.scaleName, "Center-Right");
  p.SetPosition(9);
  EXPECT_EQ(p.scaleName, "Unknown");
  p.id = "tax-cut";
  p.description = "Cut taxes";
  p.fundraising = -3;
  // Once set by hand, the scale name is written as it is and not rebuilt from the position number.
  p.scaleName = "kept as written";

  TStringList lines;
  p.Save(lines);
  // A position's layout is id, scale name, description, position number and fundraising, so it
  // takes five lines.
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"tax-cut", "kept as written", "Cut taxes", "9", "-3"}));
  TIssuePosition back;
  EXPECT_EQ(back.Load(lines, 0), 5);
  EXPECT_EQ(back.scaleName, "kept as written");
  EXPECT_EQ(back.position, 9u);
  EXPECT_EQ(back.fundraising, -3);

  lines.Put(3, "-1");  // positions are never negative
  EXPECT_THROW(back.Load(lines, 0), ESavedStateError);
}

class IssueTest : public WorldFixture {};

TEST_F(IssueTest, MomentumByPlayerNumberAndByCandidate) {
  TIssue issue;
  // Each call returns the entry's index. A new candidate is appended, so indexes follow the order
  // of adding and not the player number.
  EXPECT_EQ(issue.SetMomentumByLeader(L(0), 1.5), 0);
  EXPECT_EQ(issue.SetMomentumByLeader(L(1), 2.5), 1);
  EXPECT_EQ(issue.SetMomentumByLeader(L(0), 3.0), 0);  // an existing entry is set, not appended
  EXPECT_DOUBLE_EQ(issue.GetMomentum(0), 3.0);
  EXPECT_DOUBLE_EQ(issue.GetMomentum(-1), 0.0);
  // An index past the end reads 0, the same as a negative index.
  EXPECT_DOUBLE_EQ(issue.GetMomentum(2), 0.0);  // not the list's -1
  EXPECT_DOUBLE_EQ(issue.GetMomentumByLeader(L(2)), 0.0);
  // Update only changes an existing entry. L(2) has none yet, so the count stays 2.
  issue.UpdateMomentumByLeader(L(2), 9.0);
  EXPECT_EQ(issue.GetMomentumCount(), 2);
  issue.UpdateMomentumByLeader(L(1), 4.0);
  EXPECT_DOUBLE_EQ(issue.GetMomentumByLeader(L(1)), 4.0);
  // Index 7 is past the two entries, so no entry is added.
  issue.SetMomentum(7, 1.0);  // ignored
  EXPECT_EQ(issue.GetMomentumCount(), 2);
  EXPECT_EQ(issue.SetMomentumByLeader(L(2), 5.0), 2);

  // The weighted list is its own.
  EXPECT_EQ(issue.SetWeightedMomentumByLeader(L(2), 7.0), 0);
  // L(2) got index 2 in the plain list but index 0 here, because the weighted list starts empty.
  EXPECT_DOUBLE_EQ(issue.GetWeightedMomentum(0), 7.0);
  EXPECT_DOUBLE_EQ(issue.GetWeightedMomentumByLeader(L(0)), 0.0);
  issue.SetWeightedMomentum(0, 8.0);
  issue.UpdateWeightedMomentumByLeader(L(2), issue.GetWeightedMomentum(0) + 1);
  EXPECT_DOUBLE_EQ(issue.GetWeightedMomentumByLeader(L(2)), 9.0);
  EXPECT_EQ(issue.GetWeightedMomentumCount(), 1);
}

TEST_F(IssueTest, RemovingAPlayerMovesLaterPlayersDown) {
  TIssue issue;
  for (int i = 0; i < 3; ++i) {
    issue.SetMomentumByLeader(L(i), 10.0 + i);
    issue.SetWeightedMomentumByLeader(L(i), 20.0 + i);
  }
  // The entries of L(0), L(1) and L(2) sit at 0, 1 and 2. Removing L(1) shifts L(2)'s entries to
  // index 1 in both lists.
  issue.RemoveLeader(L(1));
  EXPECT_EQ(issue.GetMomentumCount(), 2);
  EXPECT_DOUBLE_EQ(issue.GetMomentum(1), 12.0);
  EXPECT_DOUBLE_EQ(issue.GetWeightedMomentum(1), 22.0);
  issue.RemoveLeader(L(1));  // no entry left: nothing happens
  issue.RemoveLeader(nullptr);
  EXPECT_EQ(issue.GetMomentumCount(), 2);
}

// The source's fields are set away from their defaults, so every field Assign resets shows up.
TEST_F(IssueTest, AssignCopiesAllButSlotKindPreviousAndDelay) {
  TIssue source;
  source.id = "tax";
  source.name = "Taxes";
  source.slotIndex = 7;
  source.isIssue = 1;
  source.centre = 3.5;
  source.previousPosition = 2;
  source.position = 6;
  source.importance = 4;
  source.decayDelay = 12;
  source.AddPosition(std::make_unique<TIssuePosition>(2));
  source.GetPosition(0)->id = "low";
  source.SetMomentumByLeader(L(1), 1.25);
  source.SetWeightedMomentumByLeader(L(1), 2.5);

  TIssue copy;
  // The copy starts with two positions of its own. After Assign it holds exactly the source's one.
  copy.AddPosition(std::make_unique<TIssuePosition>(1));
  copy.AddPosition(std::make_unique<TIssuePosition>(1));
  copy.Assign(source);
  EXPECT_EQ(copy.id, "tax");
  EXPECT_EQ(copy.name, "Taxes");
  // Slot index, kind and previous position come back as 0 and the decay delay as 50, whatever the
  // source held.
  EXPECT_EQ(copy.slotIndex, 0);
  EXPECT_EQ(copy.isIssue, 0);
  EXPECT_EQ(copy.previousPosition, 0);
  EXPECT_DOUBLE_EQ(copy.decayDelay, 50.0);
  EXPECT_DOUBLE_EQ(copy.centre, 3.5);
  EXPECT_EQ(copy.position, 6);
  EXPECT_DOUBLE_EQ(copy.importance, 4);
  ASSERT_EQ(copy.GetPositionCount(), 1);
  EXPECT_NE(copy.GetPosition(0), source.GetPosition(0));  // a copy, not shared
  EXPECT_EQ(copy.GetPositionById("low"), copy.GetPosition(0));
  // Looking up a position by id is case-sensitive.
  EXPECT_EQ(copy.GetPositionById("LOW"), nullptr);
  EXPECT_DOUBLE_EQ(copy.GetMomentumByLeader(L(1)), 1.25);
  EXPECT_DOUBLE_EQ(copy.GetWeightedMomentumByLeader(L(1)), 2.5);

  TIssue none;
  // An issue with no position list leaves the copy with no list at all, not an empty one.
  copy.Assign(none);
  EXPECT_FALSE(copy.positions.has_value());
  EXPECT_EQ(copy.GetPosition(0), nullptr);
}

TEST_F(IssueTest, FullSavedStateLinesAndRoundTrip) {
  TIssue issue;
  issue.id = "tax";
  issue.name = "Taxes";
  issue.slotIndex = 5;
  issue.isIssue = 1;
  issue.AddPosition(std::make_unique<TIssuePosition>(3));
  issue.centre = 4.25;
  issue.previousPosition = 3;
  issue.position = 4;
  issue.importance = 2;
  issue.decayDelay = 49.5;
  issue.SetWeightedMomentumByLeader(L(0), 0.5);
  issue.SetMomentumByLeader(L(0), 0.25);
  // L(2)'s entry goes in after L(0)'s, and its value -1 must read back as a value.
  issue.SetMomentumByLeader(L(2), -1);

  TStringList lines;
  issue.Save(lines);
  // The layout is id, name, slot index, kind, position count, each position's five lines, centre,
  // previous position, position, importance, decay delay, weighted count with value and id pairs,
  // then momentum count with its pairs.
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"tax", "Taxes", "5",    "1",    "1",   "",   "Center-Left", "",
                                                      "3",   "0",     "4.25", "3",    "4",   "2",  "49.5",        "1",
                                                      "0.5", "ann",   "2",    "0.25", "ann", "-1", "cy"}));

  ExpectRoundTrip([&](TStrings& l) { issue.Save(l); },
                  [&](const TStrings& l, int i, TStrings& again) {
                    TIssue back;
                    const int end = back.Load(l, i, &parties);
                    back.Save(again);
                    EXPECT_EQ(back.GetMomentumByLeader(L(2)), -1);
                    return end;
                  });
}

// The position count line is 4. No list writes "NULL" and an empty list writes "0", and each reads
// back as it was.
TEST_F(IssueTest, AbsentAndEmptyPositionListsStayApart) {
  TIssue absent;
  TIssue empty;
  empty.positions.emplace();
  for (TIssue* issue : {&absent, &empty}) {
    TStringList lines;
    issue->Save(lines);
    EXPECT_EQ(lines[4], issue == &absent ? "NULL" : "0");
    TIssue back;
    EXPECT_EQ(back.Load(lines, 0, &parties), lines.Count());
    EXPECT_EQ(back.positions.has_value(), issue == &empty);
  }
}

TEST_F(IssueTest, UnknownCandidateKeepsHisPlaceInTheMomentumList) {
  // Player 1's id names nobody on this side; player 2 must stay player 2.
  TStringList lines = MakeLines({"1", "0", "4", "1.5", "2", "0", "3", "5", "ann", "7", "ghost", "9", "cy"});
  TIssue issue;
  EXPECT_EQ(issue.LoadTurnData(lines, 0, &parties), lines.Count());
  EXPECT_DOUBLE_EQ(issue.centre, 1);
  EXPECT_DOUBLE_EQ(issue.decayDelay, 2);
  EXPECT_EQ(issue.GetMomentumCount(), 3);
  // The entry for the unknown id still takes index 1, so cy's 9 stays at index 2.
  EXPECT_DOUBLE_EQ(issue.GetMomentum(2), 9);
  EXPECT_DOUBLE_EQ(issue.GetMomentumByLeader(L(2)), 9);
  EXPECT_DOUBLE_EQ(issue.GetMomentumByLeader(nullptr), 0);  // the placeholder is nobody's

  // Written back, the placeholder stays a placeholder.
  TStringList again;
  issue.SaveTurnData(again);
  EXPECT_EQ(again[10], "");
  TIssue back;
  back.LoadTurnData(again, 0, &parties);
  EXPECT_EQ(back.GetMomentumCount(), 3);
}

TEST_F(IssueTest, PerTurnStateReplacesNumbersAndLists) {
  TIssue issue;
  issue.id = "tax";
  issue.slotIndex = 9;
  issue.decayDelay = 3;
  issue.SetMomentumByLeader(L(1), 2);

  TIssue other;
  other.centre = 6;
  other.position = 2;
  other.SetMomentumByLeader(L(0), 1);
  TStringList lines;
  other.SaveTurnData(lines);
  // The 9 lines are five numbers, a weighted count of 0, a momentum count of 1 and one value and
  // id pair.
  EXPECT_EQ(lines.Count(), 9);

  EXPECT_EQ(issue.LoadTurnData(lines, 0, &parties), 9);
  // Only the per-turn fields are replaced. The id and slot index are not part of these lines.
  EXPECT_EQ(issue.id, "tax");
  EXPECT_EQ(issue.slotIndex, 9);
  EXPECT_DOUBLE_EQ(issue.centre, 6);
  // The 50 comes from other's unchanged decay delay and overwrites issue's 3.
  EXPECT_DOUBLE_EQ(issue.decayDelay, 50);
  // The momentum list is replaced, not merged, so L(1)'s entry is gone.
  EXPECT_EQ(issue.GetMomentumCount(), 1);
  EXPECT_DOUBLE_EQ(issue.GetMomentumByLeader(L(0)), 1);

  ExpectRoundTrip([&](TStrings& l) { issue.SaveTurnData(l); },
                  [&](const TStrings& l, int i, TStrings& again) {
                    TIssue back;
                    const int end = back.LoadTurnData(l, i, &parties);
                    back.SaveTurnData(again);
                    return end;
                  });
}

TEST_F(IssueTest, MalformedTextIsRefusedAndLeavesTheIssueAsItWas) {
  TIssue issue;
  issue.centre = 2;
  issue.SetMomentumByLeader(L(0), 5);
  const std::vector<std::vector<std::string>> broken = {
      {"x", "0", "0", "0", "0", "0", "0"},              // centre not a number
      {"1", "0", "0", "0", "0", "-1"},                  // negative count
      {"1", "0", "0", "0", "0", "0", "2", "1", "ann"},  // list cut short
  };
  for (const auto& text : broken) {
    TStringList lines = MakeLines(text);
    EXPECT_THROW(issue.LoadTurnData(lines, 0, &parties), ESavedStateError);
    EXPECT_DOUBLE_EQ(issue.centre, 2);
    EXPECT_DOUBLE_EQ(issue.GetMomentum(0), 5);
  }
  TStringList full = MakeLines({"tax", "Taxes", "0", "1", "three"});
  TIssue fresh;
  EXPECT_THROW(fresh.Load(full, 0, &parties), ESavedStateError);
}
