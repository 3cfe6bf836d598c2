/*
 * Checks Research, a list of Breakthrough entries. Each entry researches an issue or, with a
 * candidate as target, something about that candidate, and scandals also carry a damage. Draws
 * installs a TScriptedRandom through a TScopedRandom for as long as it lives and counts the draws
 * taken, so each test fixes exactly which chances hit. The tests cover daily progress and
 * discovery, scandal damage, and counting, finding, deleting and leaking found breakthroughs. They
 * also cover removing a candidate, the error reports for missing research or bad indices, and the
 * saved lines with their refusal of malformed text.
 */
#include "data/activities/research.h"

#include <gtest/gtest.h>

#include "data/activities/policy_speeches_box.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;
using kzt_test::TakeReports;

namespace {

// Raw draws: a chance of x per cent succeeds when x * 100 > raw % 10000.
constexpr int kHit = 0;
// 9999 is the largest remainder, so kMiss fails every chance below 100 %, and kHit succeeds at any
// chance above 0.
constexpr int kMiss = 9999;

// Installs scripted draws and tells how many were taken.
class Draws {
 public:
  explicit Draws(std::vector<int> values) {
    auto source = std::make_unique<TScriptedRandom>(std::move(values));
    // The raw pointer is taken before the source moves into the scope, which then owns it until
    // Draws is destroyed.
    source_ = source.get();
    scope_ = std::make_unique<TScopedRandom>(std::move(source));
  }
  int Taken() const { return source_->Drawn(); }

 private:
  TScriptedRandom* source_;
  std::unique_ptr<TScopedRandom> scope_;
};

// Found breakthroughs: an insight on issue 6, scandals on candidates 0 and 2,
// an insight on issue 9 in use; then a research under way on candidate 1.
Research sample() {
  // Four found breakthroughs take indices 0 to 3, and the research on candidate 1 takes index 4.
  Draws draws({kMiss});
  Research r;
  r.AddFoundBreakthrough(6, 3);
  r.AddFoundBreakthrough(1, 0);
  r.AddFoundBreakthrough(2, 2);
  r.AddFoundBreakthrough(9, -1);
  r.MarkInsightInUse(9);
  r.StartResearch(0, 1);
  return r;
}

}  // namespace

TEST(Research, NewResearchOfAnIssueOrACandidate) {
  Research r;
  EXPECT_FALSE(r.IsResearching());
  EXPECT_EQ(r.GetRate(), 1);
  r.rate = 3;
  // Subject 7 is an issue, so the given target 2 becomes -1. Starting a research also puts the
  // rate back to 1.
  r.StartResearch(7, 2);
  EXPECT_EQ(r.GetRate(), 1);
  ASSERT_EQ(r.GetCount(), 1);
  const Breakthrough& issue = *r.breakthroughs[0];
  EXPECT_EQ(issue.progress, 1);
  EXPECT_EQ(issue.target, -1);
  EXPECT_EQ(issue.scandal, 0);
  EXPECT_TRUE(r.IsResearching());
  EXPECT_EQ(r.GetCurrentSubject(), 7);
  EXPECT_EQ(r.GetCurrentTarget(), -1);

  // A breakthrough built directly starts as being researched and not used anywhere.
  Breakthrough dirt(3, 2);
  EXPECT_TRUE(dirt.IsScandal());
  EXPECT_EQ(dirt.target, 2);
  EXPECT_EQ(dirt.beingResearched, 1);
  EXPECT_EQ(dirt.usedWhere, -1);
  EXPECT_TRUE(TakeReports().empty());
}

TEST(Research, IssueResearchGrowsByFiveUntilFound) {
  Research r;
  r.StartResearch(5, -1);
  TStringList report;
  Draws draws({kMiss});
  std::vector<int> seen;
  int day = 0;
  // Each day draws at the current progress and, only on a miss, adds 5, capped at 100. So 20
  // misses climb from 1 to 100, and the 21st draw, at 100 %, cannot miss.
  while (!r.DoDailyResearch(report, 3) && day < 30) {
    seen.push_back(r.GetCurrentProgress());
    ++day;
  }
  const std::vector<int> expected = {6, 11, 16, 21, 26, 31, 36, 41, 46, 51, 56, 61, 66, 71, 76, 81, 86, 91, 96, 100};
  EXPECT_EQ(seen, expected);
  // At 100 the chance cannot fail.
  EXPECT_EQ(draws.Taken(), 21);
  EXPECT_FALSE(r.IsResearching());
  EXPECT_EQ(r.breakthroughs[0]->progress, 100);
  EXPECT_EQ(r.breakthroughs[0]->damage, 0);
  EXPECT_EQ(LinesOf(report), std::vector<std::string>{"Research breakthrough!"});
  // With nothing under research, the day finds nothing and takes no draw.
  EXPECT_FALSE(r.DoDailyResearch(report, 3));
  EXPECT_EQ(draws.Taken(), 21);
}

TEST(Research, TheDailyChanceIsTheProgress) {
  // Progress 1 + 9 = 10 gives a 10 % chance, which hits when raw % 10000 is below 1000. So 999 and
  // 10999 hit, while 1000 misses and the progress grows to 15.
  const std::pair<int, bool> draws[] = {{999, true}, {1000, false}, {10999, true}};
  for (const auto& [raw, found] : draws) {
    Research r;
    r.StartResearch(12, -1);
    r.AddProgress(9);
    TStringList report;
    Draws scripted({raw});
    EXPECT_EQ(r.DoDailyResearch(report, 0), found) << raw;
    // Once the breakthrough is found there is no current research, so the progress reads 0.
    EXPECT_EQ(r.GetCurrentProgress(), found ? 0 : 15);
    EXPECT_EQ(report.Count(), found ? 1 : 0);
  }
}

TEST(Research, AttributeResearchCreepsWithTheTargetsValue) {
  Research r;
  r.StartResearch(1, 0);
  TStringList report;
  // Integrity 3: a step at 50 %; then integrity 8: never.
  Draws draws({kMiss, 4999, kMiss, 5000, kMiss, 0});
  // Each day takes the discovery draw first, then the draw for a step of 1.
  EXPECT_FALSE(r.DoDailyResearch(report, 3));
  EXPECT_EQ(r.GetCurrentProgress(), 2);
  EXPECT_FALSE(r.DoDailyResearch(report, 3));
  EXPECT_EQ(r.GetCurrentProgress(), 2);
  EXPECT_FALSE(r.DoDailyResearch(report, 8));
  EXPECT_EQ(r.GetCurrentProgress(), 2);
  EXPECT_EQ(draws.Taken(), 6);
  // 2 per cent: raw 199 finds it; the scandal then draws its damage.
  Draws found({199, kMiss, kMiss});
  EXPECT_TRUE(r.DoDailyResearch(report, 3));
  // One discovery draw, then the two damage draws.
  EXPECT_EQ(found.Taken(), 3);
  EXPECT_EQ(r.CountScandals(), 1);
}

TEST(Research, ScandalDamageTakesTwoDraws) {
  struct Case {
    int medium, high, damage;
  };
  const Case cases[] = {
      {kMiss, kMiss, 0}, {2499, kMiss, 1},  // 25 %: 2500 > 2499
      {2500, kMiss, 0},  {kMiss, 499, 2},   // 5 %, whatever the first gave
      {kHit, kHit, 2},   {kHit, 500, 1},
  };
  for (const Case& c : cases) {
    Draws draws({c.medium, c.high});
    Breakthrough b(2, 1);
    b.RollDamage();
    EXPECT_EQ(b.damage, c.damage) << c.medium << " " << c.high;
    EXPECT_EQ(b.beingResearched, 0);
    EXPECT_EQ(draws.Taken(), 2);
  }
  Draws draws({kHit, kHit});
  Breakthrough insight(12, 1);
  insight.RollDamage();
  // Subject 12 is an insight, so it takes no draws and gets no damage.
  EXPECT_EQ(insight.damage, 0);
  EXPECT_EQ(insight.beingResearched, 0);
  EXPECT_EQ(draws.Taken(), 0);
}

TEST(Research, InsightsAndScandalsAreCounted) {
  Research r = sample();
  // CountInsights counts found breakthroughs that are not in use. An issue matches on its subject
  // alone; a candidate's breakthrough matches on subject and target.
  EXPECT_EQ(r.CountInsights(6, -1), 1);
  EXPECT_EQ(r.CountInsights(6, 4), 1);   // the target does not count for issues
  EXPECT_EQ(r.CountInsights(9, -1), 0);  // in use
  EXPECT_EQ(r.CountInsights(1, 0), 1);
  EXPECT_EQ(r.CountInsights(1, 2), 0);
  EXPECT_EQ(r.CountInsights(0, 1), 0);  // still under research
  EXPECT_EQ(r.CountScandals(), 2);
  // FindInsight returns the index of the match whether or not it is in use, and -1 when there is
  // none.
  EXPECT_EQ(r.FindInsight(9, -1), 3);  // in use or not
  EXPECT_EQ(r.FindInsight(9, 4), -1);
  EXPECT_EQ(r.FindInsight(0, 1), -1);

  r.UnmarkInsightInUse(9);
  EXPECT_EQ(r.CountInsights(9, -1), 1);
  // Target 5 is ignored for issue 9, which is deleted, and the count drops from 5 to 4.
  r.DeleteInsight(9, 5);
  EXPECT_EQ(r.FindInsight(9, -1), -1);
  r.DeleteInsight(2, 1);  // no such target: nothing
  EXPECT_EQ(r.GetCount(), 4);
  // Indices past the end or below 0 change nothing and file no report.
  r.DeleteBreakthrough(4);
  r.DeleteBreakthrough(-1);
  EXPECT_EQ(r.GetCount(), 4);
  EXPECT_TRUE(TakeReports().empty());
}

TEST(Research, LeakingIsForScandalsOnly) {
  Research r = sample();
  // Index 0 is an issue insight and cannot be leaked. Index 1, a scandal, toggles between "used at
  // the given place" and -1, whatever place the second call names.
  r.ToggleLeak(0, 0);
  EXPECT_FALSE(r.IsInUse(0));
  r.ToggleLeak(1, 0);
  EXPECT_TRUE(r.IsInUse(1));
  EXPECT_EQ(r.GetUsedWhere(1), 0);
  r.ToggleLeak(1, 4);
  EXPECT_FALSE(r.IsInUse(1));
  EXPECT_EQ(r.GetUsedWhere(1), -1);

  r.breakthroughs[2]->damage = 1;
  // Damage 0, 1 and 2 read Low, Medium and High; any other value gives the error text.
  EXPECT_EQ(r.getScandalDamageString(2), "Medium");
  const std::pair<int, std::string> words[] = {
      {0, "Low"}, {2, "High"}, {3, "error in Research::getScandalDamageString ()"}};
  for (const auto& [damage, word] : words) {
    r.breakthroughs[1]->damage = damage;
    EXPECT_EQ(r.getScandalDamageString(1), word);
  }
}

TEST(Research, ACandidateLeaving) {
  Research r;
  r.StartResearch(0, 0);
  r.StartResearch(1, 1);
  r.StartResearch(2, 2);
  r.StartResearch(8, 5);
  r.researchedPlayer = 2;
  // Removing candidate 1 deletes the research on it and moves targets above 1 down by one. It
  // leaves the issue research alone, whose target 5 had become -1, and shifts researchedPlayer
  // from 2 to 1. Removing the researched candidate itself then sets researchedPlayer to -1.
  r.RemovePlayer(1);
  ASSERT_EQ(r.GetCount(), 3);
  EXPECT_EQ(r.GetTarget(0), 0);
  EXPECT_EQ(r.GetTarget(1), 1);
  EXPECT_EQ(r.GetSubject(1), 2);
  EXPECT_EQ(r.GetTarget(2), -1);
  EXPECT_EQ(r.researchedPlayer, 1);
  r.RemovePlayer(1);
  EXPECT_EQ(r.researchedPlayer, -1);
  EXPECT_EQ(r.GetCount(), 2);
}

TEST(Research, PausedAndMissingResearch) {
  Research r;
  EXPECT_EQ(r.GetCurrentProgress(), 0);
  EXPECT_TRUE(TakeReports().empty());
  // Each of these seven calls files one error report; GetCurrentProgress above files none.
  EXPECT_EQ(r.findBreakthroughBeingResearched(), nullptr);
  EXPECT_EQ(r.findNumBreakthroughBeingResearched(), -1);
  EXPECT_EQ(r.GetCurrentSubject(), 0);
  EXPECT_EQ(r.GetCurrentTarget(), -1);
  r.PauseCurrent();
  r.AddProgress(5);
  r.CompleteCurrent();
  auto reports = TakeReports();
  ASSERT_EQ(reports.size(), 7u);
  EXPECT_EQ(reports[0].text, "error in Research::findBreakthroughBeingResearched");
  EXPECT_EQ(reports[0].caption, "error");
  EXPECT_EQ(reports[1].text, "error in Research::findNumBreakthroughBeingResearched");

  // A paused research stays in the list, and the next one runs after it.
  r.StartResearch(5, -1);
  // AddProgress stops at 100.
  r.AddProgress(200);
  EXPECT_EQ(r.GetCurrentProgress(), 100);
  r.PauseCurrent();
  EXPECT_FALSE(r.IsResearching());
  EXPECT_TRUE(r.IsPaused(0));
  EXPECT_FALSE(r.IsBeingResearched(0));
  // The new research is appended at index 1, after the paused one.
  r.StartResearch(6, -1);
  EXPECT_EQ(r.findNumBreakthroughBeingResearched(), 1);
  EXPECT_EQ(r.GetCurrentProgress(), 1);
  EXPECT_TRUE(TakeReports().empty());

  // A bad index is reported, not read.
  EXPECT_FALSE(r.IsScandal(2));
  EXPECT_EQ(r.GetTarget(-1), -1);
  EXPECT_EQ(r.getScandalDamageString(9), "error in Research::getScandalDamageString ()");
  r.ToggleLeak(5, 0);
  EXPECT_EQ(TakeReports().size(), 4u);
}

TEST(Research, SpeechConsumesItsInsight) {
  // What the policy-speech step does with the two boxes.
  Research r = sample();
  PolicySpeechesBox speeches;
  speeches.SetInsightInUse(true);
  const int focus = 6;
  // Issue 6 ignores target 2, so its insight is removed and 4 breakthroughs remain.
  if (speeches.IsInsightInUse()) r.DeleteInsight(focus, 2);
  speeches.SetInsightInUse(false);
  speeches.SetAvailable(focus, 0);
  EXPECT_EQ(r.CountInsights(6, -1), 0);
  EXPECT_EQ(r.GetCount(), 4);
  EXPECT_FALSE(speeches.IsAvailable(6));
  EXPECT_FALSE(speeches.IsInsightInUse());
}

TEST(Research, SavedLinesRoundTrip) {
  Research r = sample();
  r.researchedPlayer = 2;
  r.reserved1 = 7;
  r.reserved2 = 8;
  r.focusTable.setValue(3, 4);
  r.rate = 2;
  TStringList lines;
  lines.Add("head");
  r.Save(lines);
  lines.Add("tail");
  // The layout is the count, nine lines per breakthrough, a 27-line table block, three single
  // lines, another 27-line table block and one more line.
  ASSERT_EQ(lines.Count(), 1 + 1 + 5 * 9 + 27 + 3 + 27 + 1 + 1);
  EXPECT_EQ(lines[1], "5");
  // The second breakthrough: the scandal on candidate 0.
  const std::vector<std::string> all = LinesOf(lines);
  EXPECT_EQ(std::vector<std::string>(all.begin() + 11, all.begin() + 20),
            (std::vector<std::string>{"1", "0", "1", "0", "1", "0", "0", "-1", "0"}));

  Research loaded;
  EXPECT_EQ(loaded.Load(lines, 1), lines.Count() - 1);
  EXPECT_EQ(loaded.GetCount(), 5);
  EXPECT_TRUE(loaded.IsResearching());
  EXPECT_EQ(loaded.GetCurrentTarget(), 1);
  EXPECT_TRUE(loaded.IsInUse(3));
  EXPECT_EQ(loaded.researchedPlayer, 2);
  EXPECT_EQ(loaded.reserved2, 8);
  EXPECT_EQ(loaded.focusTable.getValue(3), 4);
  // Cell 21 of the progress table, never set here, still holds its 1 after the round trip.
  EXPECT_EQ(loaded.progressTable.getValue(21), 1);
  EXPECT_EQ(loaded.GetRate(), 2);
  TStringList again;
  again.Add("head");
  loaded.Save(again);
  again.Add("tail");
  EXPECT_EQ(LinesOf(again), LinesOf(lines));
}

TEST(Research, MalformedTextIsRefusedAndLeavesTheResearch) {
  Research good = sample();
  TStringList valid;
  good.Save(valid);
  std::vector<std::string> farSubject = LinesOf(valid);
  farSubject[1 + 4] = "22";  // the first breakthrough's subject
  std::vector<std::string> manyBreakthroughs = LinesOf(valid);
  manyBreakthroughs[0] = "2000000";
  std::vector<std::string> negative = LinesOf(valid);
  negative[0] = "-1";
  std::vector<std::string> truncated = LinesOf(valid);
  truncated.pop_back();
  for (const auto& text : {farSubject, manyBreakthroughs, negative, truncated}) {
    Research r;
    r.StartResearch(4, -1);
    // Each failed Load keeps the research that was already there.
    EXPECT_THROW(r.Load(MakeLines(text), 0), ESavedStateError);
    EXPECT_EQ(r.GetCount(), 1);
    EXPECT_EQ(r.GetCurrentSubject(), 4);
  }
}
