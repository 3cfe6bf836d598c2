/*
 * Tests the scenario-event model. It covers the keyword parsers and weighted outcome picking in
 * TScenarioEvent, list reads that return null or empty past the ends, and the headline list of
 * TSSimpleEvent. It also covers TScenarioEvents, which holds simple events, scripted events and
 * the set of fired ids, and can save and load them in full or as per-turn data. The fixture owns
 * two issues, "econ" and "war", and a lookup that loaders use to turn saved issue ids back into
 * pointers. TScopedRandom scripts the raw draw that picking reads.
 */
#include "data/world/scenario_events.h"

#include <gtest/gtest.h>

#include <map>

#include "data/fake_game.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"
#include "support/test_support.h"
#include "world/world_fixture.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;
using world_test::ExpectRoundTrip;

TEST(EventKeywords, ParsersGiveTheirTableAndZeroOtherwise) {
  const std::vector<std::pair<const char*, int>> conditions = {
      {"who", 0}, {"EVENT_OCCURRED", 1}, {"Event_Not_Occurred", 2}, {"event occurred", 0}, {"", 0}};
  // The parsers ignore case but need the exact word: a space for an underscore, or a missing
  // underscore, falls back to 0 like an unknown word.
  for (const auto& [text, kind] : conditions) EXPECT_EQ(parseConditionKind(text), kind) << text;
  const std::vector<std::pair<const char*, int>> targets = {
      {"party", 0}, {"LEADER", 1}, {"viceleader", 2}, {"Issue_Position", 3}, {"vice_leader", 0}, {"", 0}};
  for (const auto& [text, target] : targets) EXPECT_EQ(parseEffectTarget(text), target) << text;
  const std::vector<std::pair<const char*, int>> kinds = {{"momentum", 0}, {"Financial", 1}, {"money", 0}, {"", 0}};
  for (const auto& [text, kind] : kinds) EXPECT_EQ(parseEffectKind(text), kind) << text;
}

namespace {

// Builds an outcome with only its weight and headline set.
std::unique_ptr<TEventOutcome> outcome(int chance, const std::string& headline = "") {
  auto o = std::make_unique<TEventOutcome>();
  o->chance = chance;
  o->headline = headline;
  return o;
}

// The outcome index PickOutcome gives for a scripted raw draw.
int pickWith(const TScenarioEvent& event, int raw) {
  // Scripts a single raw draw, then finds the picked outcome by pointer identity; -1 means
  // PickOutcome gave null.
  TScopedRandom random({raw});
  const TEventOutcome* picked = event.PickOutcome();
  for (int i = 0; i < event.GetOutcomeCount(); ++i)
    if (event.GetOutcome(i) == picked) return i;
  return -1;
}

}  // namespace

// Weights 10, 0 and 30 make a total of 40: raw 0..9 picks outcome 0 and 10..39 picks outcome 2.
// The zero weight never wins, and raw 40 wraps back to 0.
TEST(ScenarioEvent, OutcomesArePickedByTheirExactWeights) {
  TScenarioEvent event;
  EXPECT_EQ(event.PickOutcome(), nullptr);
  event.AddOutcome(outcome(10));
  event.AddOutcome(outcome(0));
  event.AddOutcome(outcome(30));
  EXPECT_EQ(event.totalChance, 40);
  const std::vector<std::pair<int, int>> draws = {{0, 0}, {9, 0}, {10, 2}, {11, 2}, {39, 2}, {40, 0}};
  for (const auto& [raw, index] : draws) EXPECT_EQ(pickWith(event, raw), index) << raw;

  // Each outcome wins in exactly `chance` of the draws; the last one too.
  TScenarioEvent pair;
  // Draws 0..10 cover the whole total of 11 once each, so win counts must equal the weights
  // exactly.
  pair.AddOutcome(outcome(10));
  pair.AddOutcome(outcome(1));
  std::map<int, int> wins;
  for (int raw = 0; raw < 11; ++raw) ++wins[pickWith(pair, raw)];
  EXPECT_EQ(wins[0], 10);
  EXPECT_EQ(wins[1], 1);
}

TEST(ScenarioEvent, PickAlwaysGivesAnOutcomeWhenThereIsOne) {
  // With every weight zero the total is 0, and any draw still yields the first outcome.
  TScenarioEvent zero;
  zero.AddOutcome(outcome(0));
  zero.AddOutcome(outcome(0));
  EXPECT_EQ(zero.totalChance, 0);
  EXPECT_EQ(pickWith(zero, 123), 0);

  // A saved total above the outcomes' sum: the draws past it go to the last
  // weighted outcome instead of to none.
  TScenarioEvent mismatched;
  mismatched.AddOutcome(outcome(10));
  mismatched.AddOutcome(outcome(30));
  mismatched.AddOutcome(outcome(0));
  // The total is 50 but the weights sum to 40. Raw 45 lies past every weight and lands on outcome
  // 1, the last with weight, not on the zero-weight outcome 2.
  mismatched.totalChance = 50;
  EXPECT_EQ(pickWith(mismatched, 45), 1);
  EXPECT_EQ(pickWith(mismatched, 5), 0);
}

// GCC 12 at -O1 takes a fresh event's empty optional list for an
// uninitialised vector once the count is inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST(ScenarioEvent, ListsAndOutOfRangeReads) {
  // A new event has no conditions, and any read past the list ends, negative ones included, gives
  // null.
  TScenarioEvent event;
  EXPECT_EQ(event.GetConditionCount(), 0);
  EXPECT_EQ(event.GetCondition(0), nullptr);
  event.AddCondition(std::make_unique<TEventCondition>(TEventCondition::kEventOccurred));
  // kEventOccurred is kind 1, the same value the parser gives "EVENT_OCCURRED", and a new
  // condition has no subject id.
  EXPECT_EQ(event.GetCondition(0)->kind, 1);
  EXPECT_EQ(event.GetCondition(0)->subjectId, "");
  EXPECT_EQ(event.GetCondition(1), nullptr);
  EXPECT_EQ(event.GetOutcome(-1), nullptr);

  TEventOutcome o;
  EXPECT_EQ(o.GetEffect(0), nullptr);
  // The target kLeader reads back as 1, matching "LEADER", and a new effect's amount is 0.
  o.AddEffect(std::make_unique<TEventOutcomeEffect>(TEventOutcomeEffect::kLeader, TEventOutcomeEffect::kFinancial));
  EXPECT_EQ(o.GetEffectCount(), 1);
  EXPECT_EQ(o.GetEffect(0)->target, 1);
  EXPECT_EQ(o.GetEffect(0)->amount, 0);
}
#pragma GCC diagnostic pop

TEST(SimpleEvent, Headlines) {
  TSSimpleEvent e;
  EXPECT_EQ(e.GetTextCount(), 0);
  // AddText returns the new headline's index, while out-of-range deletes do nothing and
  // out-of-range reads give an empty string.
  EXPECT_EQ(e.AddText("Drought!"), 0);
  EXPECT_EQ(e.AddText("Rain!"), 1);
  e.DeleteText(5);
  e.DeleteText(-1);
  EXPECT_EQ(e.GetTextCount(), 2);
  EXPECT_EQ(e.GetText(5), "");
  e.DeleteText(0);
  EXPECT_EQ(e.GetText(0), "Rain!");
}

class ScenarioEventsTest : public ::testing::Test {
 protected:
  // The events object is bound to the fake game. The lookup resolves issue ids to the fixture's
  // issues or null, and loaders take it to restore outcome and simple-event issues.
  ScenarioEventsTest() : events(&game) {
    for (const char* id : {"econ", "war"}) {
      auto issue = std::make_unique<TIssue>();
      issue->id = id;
      issues.push_back(std::move(issue));
    }
    lookup = [this](std::string_view id) -> TIssue* {
      for (const auto& issue : issues)
        if (issue->id == id) return issue.get();
      return nullptr;
    };
  }

  // A scripted event with a condition, two outcomes and an effect.
  std::unique_ptr<TScenarioEvent> scripted(const std::string& id) {
    // The end date keeps only whole days when saved, so 40010.75 is written as 40010.
    auto e = std::make_unique<TScenarioEvent>();
    e->id = id;
    e->timesCanOccur = 2;
    e->willOccur = true;
    e->chanceOccurs = 15;
    e->startDate = 40000;
    e->endDate = 40010.75;  // whole days are kept
    auto c = std::make_unique<TEventCondition>(TEventCondition::kWho);
    c->subjectId = "ann";
    e->AddCondition(std::move(c));
    auto o = outcome(3, "Crash!");
    o->issue = issues[0].get();
    o->profileChange = 1;
    o->targetCentre = 5;
    auto effect = std::make_unique<TEventOutcomeEffect>(TEventOutcomeEffect::kParty, TEventOutcomeEffect::kMomentum);
    effect->targetId = "blue";
    effect->amount = -4;
    o->AddEffect(std::move(effect));
    e->AddOutcome(std::move(o));
    e->AddOutcome(outcome(7, "Boom!"));
    return e;
  }

  std::unique_ptr<TSSimpleEvent> simple(int issue, std::initializer_list<const char*> headlines) {
    // Issue is an index into the fixture's two issues.
    auto e = std::make_unique<TSSimpleEvent>();
    e->issue = issues[issue].get();
    for (const char* h : headlines) e->AddText(h);
    return e;
  }

  TFakeGame game;
  std::vector<std::unique_ptr<TIssue>> issues;
  TIssueLookup lookup;
  TScenarioEvents events;
};

TEST_F(ScenarioEventsTest, FiredIdsIgnoreCaseWhenRecordedButNotWhenAsked) {
  // MarkOccurred stores a case-insensitive set, so "QUAKE" adds nothing, but HasOccurred matches
  // case exactly.
  EXPECT_FALSE(events.HasOccurred("quake"));
  events.MarkOccurred("quake");
  events.MarkOccurred("QUAKE");
  EXPECT_EQ(events.occurred->Count(), 1);
  EXPECT_TRUE(events.HasOccurred("quake"));
  EXPECT_FALSE(events.HasOccurred("QUAKE"));
  EXPECT_FALSE(events.HasOccurred("Quake"));
  EXPECT_FALSE(events.HasOccurred("quake2"));
}

TEST_F(ScenarioEventsTest, RemovedSimpleEventGoesToTheCaller) {
  events.AddSimpleEvent(simple(0, {"a"}));
  events.AddSimpleEvent(simple(1, {"b"}));
  TSSimpleEvent* first = events.GetSimpleEvent(0);
  // The removed event's ownership passes to the caller; removing the same pointer again finds
  // nothing and gives null.
  std::unique_ptr<TSSimpleEvent> taken = events.RemoveSimpleEvent(first);
  ASSERT_EQ(taken.get(), first);
  EXPECT_EQ(taken->GetText(0), "a");  // still readable by the caller
  EXPECT_EQ(events.GetSimpleEventCount(), 1);
  EXPECT_EQ(events.GetSimpleEvent(0)->issue, issues[1].get());
  EXPECT_EQ(events.RemoveSimpleEvent(first), nullptr);
  EXPECT_EQ(events.GetSimpleEvent(1), nullptr);
}

TEST_F(ScenarioEventsTest, ScriptedEventSavedLines) {
  auto e = scripted("crash");
  TStringList lines;
  e->Save(lines);
  // The final line is totalChance, 3 + 7 = 10. The issue is saved by id, and an empty line marks
  // an outcome with none.
  EXPECT_EQ(LinesOf(lines),
            (std::vector<std::string>{
                "crash", "2", "1",    "15", "40000", "40010",                         // id .. dates
                "1",     "0", "ann",                                                  // conditions
                "2",                                                                  // outcomes
                "3",     "1", "0",    "0",  "5",     "0",     "Crash!", "econ", "1",  // first outcome
                "0",     "0", "blue", "-4",                                           // its effect
                "7",     "0", "0",    "0",  "0",     "0",     "Boom!",  "",     "0",  // second, no issue
                "10"}));
}

TEST_F(ScenarioEventsTest, FullSavedStateRoundTrips) {
  events.AddSimpleEvent(simple(1, {"War looms", "Peace talks"}));
  events.AddSimpleEvent(std::make_unique<TSSimpleEvent>());
  events.AddScenarioEvent(scripted("crash"));
  auto bare = std::make_unique<TScenarioEvent>();
  bare->id = "bare";
  bare->conditions.emplace();  // an empty list saves "0", an absent one "NULL"
  events.AddScenarioEvent(std::move(bare));
  events.MarkOccurred("crash");

  ExpectRoundTrip([&](TStrings& l) { events.Save(l); },
                  [&](const TStrings& l, int i, TStrings& again) {
                    // Loading resolves "war" and "econ" back to the fixture's issues, and a simple
                    // event saved without an issue loads with a null issue.
                    TScenarioEvents back(&game);
                    const int end = back.Load(l, i, lookup);
                    EXPECT_EQ(back.GetSimpleEvent(0)->issue, issues[1].get());
                    EXPECT_EQ(back.GetSimpleEvent(1)->issue, nullptr);
                    const TScenarioEvent* crash = back.GetScenarioEvent(0);
                    EXPECT_EQ(crash->GetOutcome(0)->issue, issues[0].get());
                    EXPECT_EQ(crash->GetOutcome(0)->GetEffect(0)->targetId, "blue");
                    // The saved 40010.75 comes back as whole day 40010.
                    EXPECT_DOUBLE_EQ(crash->endDate, 40010);
                    const TScenarioEvent* b = back.GetScenarioEvent(1);
                    EXPECT_TRUE(b->conditions.has_value());
                    EXPECT_FALSE(b->outcomes.has_value());
                    // The fired id survives as well, so the loaded copy saves exactly the same
                    // lines.
                    EXPECT_TRUE(back.HasOccurred("crash"));
                    back.Save(again);
                    return end;
                  });

  // Nothing at all: three "NULL" lines, loaded back as absent lists.
  TScenarioEvents empty(&game);
  // With no simple events, no scripted events and no fired ids, each of the three lists saves as
  // "NULL".
  TStringList lines;
  empty.Save(lines);
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"NULL", "NULL", "NULL"}));
  TScenarioEvents back(&game);
  // An id is marked first, so the null set after loading proves Load replaced it rather than kept
  // it.
  back.MarkOccurred("x");
  EXPECT_EQ(back.Load(lines, 0, lookup), 3);
  EXPECT_EQ(back.occurred, nullptr);
}

TEST_F(ScenarioEventsTest, SavedTotalChanceIsKept) {
  auto e = scripted("crash");
  // The saved total is kept as written and not recomputed from the outcomes, and picking still
  // yields an outcome past their sum.
  e->totalChance = 50;  // outcomes sum to 10
  TStringList lines;
  e->Save(lines);
  TScenarioEvent back;
  EXPECT_EQ(back.Load(lines, 0, lookup), lines.Count());
  EXPECT_EQ(back.totalChance, 50);
  EXPECT_NE(pickWith(back, 45), -1);
}

TEST_F(ScenarioEventsTest, PerTurnStateUpdatesTheEventsThisSideHolds) {
  events.AddSimpleEvent(simple(0, {"old"}));
  events.AddScenarioEvent(scripted("a"));
  events.AddScenarioEvent(scripted("b"));

  // The host: one simple event, three scripted events, one fired.
  TScenarioEvents host(&game);
  host.AddSimpleEvent(simple(1, {"new", "newer"}));
  for (const char* id : {"a", "b", "c"}) {
    host.AddScenarioEvent(scripted(id));
    // Only the times and totals differ from the local copies, so the test shows which fields the
    // per-turn data carries.
    host.GetScenarioEvent(host.GetScenarioEventCount() - 1)->timesCanOccur = 9;
  }
  host.GetScenarioEvent(1)->totalChance = 77;
  host.MarkOccurred("b");
  TStringList lines;
  host.SaveTurnData(lines);
  // Simple events in full (1 + 4), three pairs (1 + 6), the fired ids (2).
  EXPECT_EQ(lines.Count(), 5 + 7 + 2);

  // Simple events are replaced wholly ("old" is gone). The held events "a" and "b" take the host's
  // times and total, no event is made for "c", and conditions and outcomes stay as they were.
  EXPECT_EQ(events.LoadTurnData(lines, 0, lookup), lines.Count());
  ASSERT_EQ(events.GetSimpleEventCount(), 1);
  EXPECT_EQ(events.GetSimpleEvent(0)->GetText(1), "newer");
  EXPECT_EQ(events.GetSimpleEvent(0)->issue, issues[1].get());
  ASSERT_EQ(events.GetScenarioEventCount(), 2);
  EXPECT_EQ(events.GetScenarioEvent(0)->timesCanOccur, 9);
  EXPECT_EQ(events.GetScenarioEvent(1)->totalChance, 77);
  EXPECT_EQ(events.GetScenarioEvent(1)->GetOutcomeCount(), 2);  // the rest of the event stays
  EXPECT_TRUE(events.HasOccurred("b"));

  ExpectRoundTrip([&](TStrings& l) { host.SaveTurnData(l); },
                  [&](const TStrings& l, int i, TStrings& again) {
                    TScenarioEvents copy(&game);
                    // The copy must hold the scripted events beforehand, since the per-turn text
                    // carries only their pairs.
                    for (const char* id : {"a", "b", "c"}) copy.AddScenarioEvent(scripted(id));
                    const int end = copy.LoadTurnData(l, i, lookup);
                    copy.SaveTurnData(again);
                    return end;
                  });

  // "NULL" for the scripted events frees them.
  TStringList none = MakeLines({"NULL", "NULL", "NULL"});
  // "NULL" clears all three: simple events, scripted events and the fired ids.
  EXPECT_EQ(events.LoadTurnData(none, 0, lookup), 3);
  EXPECT_EQ(events.GetScenarioEventCount(), 0);
  EXPECT_EQ(events.GetSimpleEventCount(), 0);
  EXPECT_FALSE(events.HasOccurred("b"));
}

TEST_F(ScenarioEventsTest, MalformedTextIsRefusedAndLeavesTheEventsAsTheyWere) {
  events.AddSimpleEvent(simple(0, {"keep"}));
  events.AddScenarioEvent(scripted("a"));
  events.MarkOccurred("a");
  // Each text fails partway: a negative simple-event count, two headlines promised but one given,
  // a times value that is not a number, or two fired ids promised but one given.
  const std::vector<std::vector<std::string>> broken = {
      {"-1"},                            // negative count
      {"1", "econ", "2", "one"},         // headlines cut short
      {"NULL", "1", "x", "3"},           // times not a number
      {"NULL", "1", "3", "3", "2", "a"}  // fired ids cut short
  };
  for (const auto& text : broken) {
    TStringList lines = MakeLines(text);
    EXPECT_THROW(events.LoadTurnData(lines, 0, lookup), ESavedStateError);
    // After each refusal the held headline, times count and fired id are unchanged, so nothing was
    // partly applied.
    EXPECT_EQ(events.GetSimpleEvent(0)->GetText(0), "keep");
    EXPECT_EQ(events.GetScenarioEvent(0)->timesCanOccur, 2);
    EXPECT_TRUE(events.HasOccurred("a"));
  }
  // In full saved form: no simple events, then one scripted event whose start date 99999999 is
  // refused.
  TStringList badDate = MakeLines({"NULL", "1", "ev", "1", "0", "0", "99999999", "0"});
  TScenarioEvents fresh(&game);
  EXPECT_THROW(fresh.Load(badDate, 0, lookup), ESavedStateError);
}
