// Scenario events at play: simple issue events that raise an issue's
// profile, and scripted events with their windows, conditions, weighted
// outcomes and effects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/activities/policy_speeches_box.h"
#include "data/activities/theme.h"
#include "data/candidates/leader.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/event_outcome.h"
#include "data/world/event_outcome_effect.h"
#include "data/world/issue.h"
#include "data/world/scenario_events.h"
#include "mini_game.h"
#include "news_steps.h"

using namespace news_steps;

namespace {

// Issue slots of the mini game.
constexpr int kRoads = 5;
constexpr int kHarbours = 18;

// Returns the nation's own issue at a slot. The regional copies that RegionIssue reaches are
// separate, and profile (importance) is read and written on this one.
TIssue* nationIssue(TGameXml& game, int slot) { return game.nation->issues->GetIssue(slot); }

// Clears every slot's issue and owner to -1 and every focus flag to 0, then puts focuses[slot]
// into each slot and fails the test if any placement is refused. focuses is indexed without a
// check, so it needs at least Theme::kSlots entries.
void setTheme(Theme& theme, std::vector<int> focuses) {
  for (int slot = 0; slot < Theme::kSlots; ++slot) {
    theme.slotIssue.setValue(slot, -1);
    theme.SetSlotWho(-1, slot);
  }
  for (int focus = 0; focus < Theme::kFocusSlots; ++focus) theme.isTheme.setValue(focus, 0);
  for (int slot = 0; slot < Theme::kSlots; ++slot) ASSERT_TRUE(theme.SetSlotIssue(focuses[slot], slot));
}

}  // namespace

using SimpleEvents = MiniGame;

// withDraws feeds its values to the game's random draws in order and returns how many were taken.
// A simple event takes one daily roll and, on a hit, an event index and a headline index.
TEST_F(SimpleEvents, RaiseAnIssueTakeAHeadlineAndReplenishSpeeches) {
  TGameXml& game = Build();
  for (const auto& player : game.players) {
    player->control = 0;  // computer candidates would also roll for their themes
    // Roads speeches are made unavailable for every player so the replenishment checked below can
    // be seen.
    player->policySpeeches->SetAvailable(kRoads, 0);
  }
  game.clearTurnSummaries();
  // Importance 2 is raised by one to 3, which the summary names High and the story carries as its
  // profile.
  nationIssue(game, kRoads)->importance = 2;
  ASSERT_EQ(game.events->GetSimpleEventCount(), 4);

  // Half the days nothing happens.
  EXPECT_EQ(withDraws({kMiss}, [&] { game.applyEventEffects(); }), 1);
  // A missed daily roll publishes no story.
  EXPECT_EQ(game.todaysNews->GetCount(), 0);

  // The 50 % roll, the event (index 1: Roads), the headline (index 1).
  EXPECT_EQ(withDraws({kHit, 1, 1}, [&] { game.applyEventEffects(); }), 3);
  EXPECT_EQ(nationIssue(game, kRoads)->importance, 3);
  for (int p = 0; p < game.getNumPlayers(); ++p) {
    EXPECT_EQ(summary(game, p),
              (std::vector<std::string>{"Event increases Roads profile to High, speeches replenished.", ""}));
    EXPECT_TRUE(game.getPlayer(p)->policySpeeches->IsAvailable(kRoads));
  }
  // A simple-event story is about nobody, focuses on the issue, carries the new importance as its
  // profile, has no spin and lasts one day.
  ASSERT_EQ(game.todaysNews->GetCount(), 1);
  const TNewsStory& story = *game.todaysNews->GetStory(0);
  EXPECT_EQ(story.GetHeadline(), "Roads Debate Heats Up");
  EXPECT_EQ(story.GetWhoAbout(), TNewsStory::kNobody);
  EXPECT_EQ(story.GetIssueFocus(), kRoads);
  EXPECT_EQ(story.GetProfile(), 3);
  EXPECT_EQ(story.GetSpin(), 0);
  EXPECT_EQ(story.GetKind(), TNewsStory::kOneDay);
  // After this firing the Roads event has one headline left, so the next firing spends its last
  // one.
  ASSERT_EQ(game.events->GetSimpleEvent(1)->GetTextCount(), 1);

  // Its last headline used, the event leaves the list; an issue already at
  // the top stays there and is named so.
  nationIssue(game, kRoads)->importance = 4;
  game.clearTurnSummaries();
  withDraws({kHit, 1, 0}, [&] { game.applyEventEffects(); });
  EXPECT_EQ(nationIssue(game, kRoads)->importance, 4);
  EXPECT_EQ(summary(game, kGillan).front(), "Event increases Roads profile to Very High, speeches replenished.");
  EXPECT_EQ(game.todaysNews->GetStory(1)->GetHeadline(), "Roads Crisis Deepens!");
  // Four events before, three now: the Roads event leaves once its last headline is used.
  EXPECT_EQ(game.events->GetSimpleEventCount(), 3);
  for (int i = 0; i < game.events->GetSimpleEventCount(); ++i)
    EXPECT_NE(game.events->GetSimpleEvent(i)->issue->slotIndex, kRoads);
}

// An event with no headlines takes the roll and the index draw, then leaves without raising its
// issue, publishing a story or writing a summary.
TEST_F(SimpleEvents, AnEventWithoutHeadlinesLeavesWithoutFiring) {
  TGameXml& game = Build();
  game.clearTurnSummaries();
  TSSimpleEvent* empty = game.events->GetSimpleEvent(0);
  empty->headlines.Clear();
  const double importance = empty->issue->importance;
  EXPECT_EQ(withDraws({kHit, 0}, [&] { game.applyEventEffects(); }), 2);
  EXPECT_EQ(game.events->GetSimpleEventCount(), 3);
  // Removing the event shifts the list, so the former index 1 (Roads, one headline left) is now
  // index 0.
  EXPECT_EQ(game.events->GetSimpleEvent(0)->GetText(0), "Roads Crisis Deepens!");
  EXPECT_EQ(nationIssue(game, 4)->importance, importance);
  EXPECT_EQ(game.todaysNews->GetCount(), 0);
  EXPECT_TRUE(summary(game, 0).empty());

  // With no simple event left nothing is drawn at all.
  while (game.events->GetSimpleEventCount() > 0) game.events->RemoveSimpleEvent(game.events->GetSimpleEvent(0));
  EXPECT_EQ(withDraws({kHit}, [&] { game.applyEventEffects(); }), 0);
}

// Only candidates with control 1 roll here. A successful roll puts the event's issue into a theme
// slot whose issue is less important than it.
TEST_F(SimpleEvents, ComputerCandidatesMayTurnTheirThemeToTheIssue) {
  TGameXml& game = Build();
  // Slots 4 to 21 start at importance 2. Then slot 7 is set to 4 and Harbours to 3, so 7 outranks
  // Harbours while 8 and 9 do not.
  for (int slot = 4; slot < 22; ++slot) nationIssue(game, slot)->importance = 2;
  nationIssue(game, 7)->importance = 4;
  nationIssue(game, kHarbours)->importance = 3;
  for (const auto& player : game.players) {
    player->control = 1;
    setTheme(*player->theme, {7, 8, 9});
  }
  game.getPlayer(kDunmere)->control = 0;                 // a person chooses his own theme
  setTheme(*game.getPlayer(kGillan)->theme, {7, 8, kHarbours});  // already his theme: no roll
  // Kettering rolls and swaps (slot 0 holds a more important issue, slot 1
  // does not); Nettlefield's roll fails.
  EXPECT_EQ(withDraws({kHit, kMiss}, [&] { game.aiSwapThemeIssue(kHarbours); }), 2);
  EXPECT_EQ(game.getPlayer(kKettering)->theme->GetSlotIssue(0), 7);
  EXPECT_EQ(game.getPlayer(kKettering)->theme->GetSlotIssue(1), kHarbours);
  EXPECT_FALSE(game.getPlayer(kNettlefield)->theme->IsThemeIssue(kHarbours));
  EXPECT_FALSE(game.getPlayer(kDunmere)->theme->IsThemeIssue(kHarbours));
}

namespace {

// The helpers build a scripted event, its outcomes, effects and conditions by hand. Each AddEvent
// replaces whatever scripted events the game held before.
class ScriptedEvents : public MiniGame {
 protected:
  // A scripted event of its own in place of the scenario's.
  TScenarioEvent& AddEvent(int times, bool willOccur, int chanceOccurs) {
    // Resetting the list first means each case sees only the one event with id EV.
    game->events->scenarioEvents.reset();
    auto event = std::make_unique<TScenarioEvent>();
    event->id = "EV";
    event->timesCanOccur = times;
    event->willOccur = willOccur;
    event->chanceOccurs = chanceOccurs;
    // The window runs from day 10 to day 20 after the start. Both ends are inside, as the window
    // cases below show.
    event->startDate = game->startDate + 10;
    event->endDate = game->startDate + 20;
    // The reference is taken before the move, since the unique_ptr is empty once ownership passes
    // to the game's list.
    TScenarioEvent& made = *event;
    game->events->AddScenarioEvent(std::move(event));
    return made;
  }

  // chance is the outcome's weight. With weights 2 and 1, a draw of 2 picks the second outcome
  // (see the firing test below).
  static TEventOutcome& AddOutcome(TScenarioEvent& event, int weight, const std::string& headline, TIssue* issue) {
    auto outcome = std::make_unique<TEventOutcome>();
    outcome->chance = weight;
    outcome->headline = headline;
    outcome->issue = issue;
    TEventOutcome& made = *outcome;
    event.AddOutcome(std::move(outcome));
    return made;
  }

  // targetId names what the effect applies to: a leader, a running mate, a party or an issue
  // position. amount is the momentum step or the sum of money.
  static void AddEffect(TEventOutcome& outcome, int target, int kind, const std::string& id, int amount) {
    auto effect = std::make_unique<TEventOutcomeEffect>(target, kind);
    effect->targetId = id;
    effect->amount = amount;
    outcome.AddEffect(std::move(effect));
  }

  static void AddCondition(TScenarioEvent& event, int kind, const std::string& id) {
    auto condition = std::make_unique<TEventCondition>(kind);
    condition->subjectId = id;
    event.AddCondition(std::move(condition));
  }

  // Returns a region's own copy of an issue, which holds that region's centre and each player's
  // momentum.
  TIssue* RegionIssue(int region, int slot) { return game->getRegion(region)->issues->GetIssue(slot); }
};

}  // namespace

// The event here has no outcome, so the only draw is the daily roll.
TEST_F(ScriptedEvents, DueOnItsEndDateOrByItsDailyChance) {
  struct Case {
    const char* name;
    int day;  // from the game's start; the window is days 10 .. 20
    int times;
    bool willOccur;
    // The value given to the daily roll. With chanceOccurs 50, 4999 passes and 5000 fails, and in
    // the issue-position test 1999 falls inside 20 % but outside 10 %: a roll passes when the draw
    // is below chance x 100.
    int roll;
    bool fires;
    // The number of draws expected. There are none outside the window, none when no times are
    // left, and none on the end date of an event that must occur.
    int draws;
  };
  const Case cases[] = {
      {"before the window", 9, 1, true, kHit, false, 0},
      {"after the window", 21, 1, true, kHit, false, 0},
      {"end date, must occur: no roll", 20, 1, true, kMiss, true, 0},
      {"end date, may occur: rolls", 20, 1, false, kMiss, false, 1},
      {"inside, roll succeeds", 10, 1, false, 4999, true, 1},
      {"inside, roll fails", 15, 1, false, 5000, false, 1},
      {"no times left", 20, 0, true, kHit, false, 0},
      {"no limit", 15, -1, false, kHit, true, 1},
  };
  TGameXml& game = Build();
  for (const Case& c : cases) {
    TScenarioEvent& event = AddEvent(c.times, c.willOccur, 50);
    // Clears the record of fired events so HasOccurred reflects only this case.
    game.events->occurred.reset();
    game.today = game.startDate + c.day;
    EXPECT_EQ(withDraws({c.roll}, [&] { game.checkScenarioEvents(); }), c.draws) << c.name;
    EXPECT_EQ(game.events->HasOccurred("EV"), c.fires) << c.name;
    // The count drops by one on each firing, even from -1, the "no limit" case, which ends at -2.
    EXPECT_EQ(event.timesCanOccur, c.fires ? c.times - 1 : c.times) << c.name;
  }
}

// kWho holds only for a candidate in the race. The two event kinds look up the fired-event record
// by exact id, and a kind outside these three (7) holds.
TEST_F(ScriptedEvents, ConditionsOnCandidatesAndOtherEvents) {
  TGameXml& game = Build();
  // Records DONE as fired so the event-occurred conditions have something to find.
  game.events->MarkOccurred("DONE");
  struct Case {
    int kind;
    const char* id;
    bool holds;
  };
  const Case cases[] = {
      {TEventCondition::kWho, "RED1", true},
      {TEventCondition::kWho, "RED9", false},
      {TEventCondition::kWho, "BLU2", false},  // out of the race below
      {TEventCondition::kEventOccurred, "DONE", true},
      // A fired event is asked for by its exact id.
      {TEventCondition::kEventOccurred, "done", false},
      {TEventCondition::kEventNotOccurred, "done", true},
      {TEventCondition::kEventOccurred, "NEVER", false},
      {TEventCondition::kEventNotOccurred, "DONE", false},
      {TEventCondition::kEventNotOccurred, "NEVER", true},
      {7, "anything", true},
  };
  // Kettering leaves the race before any condition is checked.
  game.getPlayer(kKettering)->outOfRace = true;
  for (const Case& c : cases) {
    TScenarioEvent& event = AddEvent(1, true, 0);
    AddCondition(event, c.kind, c.id);
    EXPECT_EQ(game.checkEventConditions(&event), c.holds) << c.kind << " " << c.id;
  }
  // All must hold: a failing condition after a holding one fails the event,
  // and on its end date no roll is tried instead.
  TScenarioEvent& event = AddEvent(1, true, 100);
  AddCondition(event, TEventCondition::kWho, "RED1");
  AddCondition(event, TEventCondition::kEventOccurred, "NEVER");
  EXPECT_FALSE(game.checkEventConditions(&event));
  game.today = event.endDate;
  EXPECT_EQ(withDraws({kHit}, [&] { game.checkScenarioEvents(); }), 0);
  EXPECT_FALSE(game.events->HasOccurred("EV"));
  // A count left at 1 shows the event did not fire.
  EXPECT_EQ(event.timesCanOccur, 1);
}

TEST_F(ScriptedEvents, AFiredEventPublishesItsWeightedOutcomeAndAppliesIt) {
  TGameXml& game = Build(false);
  game.clearTurnSummaries();
  TIssue* harbours = nationIssue(game, kHarbours);
  harbours->importance = 2;
  // Harbours speeches are made unavailable for every player so their replenishment can be seen.
  for (const auto& player : game.players) player->policySpeeches->SetAvailable(kHarbours, 0);
  // The event must occur and its chance is 0, so it fires only on its end date and takes no daily
  // roll there.
  TScenarioEvent& event = AddEvent(2, true, 0);
  AddOutcome(event, 2, "Harbour Strike Ends", harbours);
  TEventOutcome& outcome = AddOutcome(event, 1, "Harbour Scandal Rocks Capital", harbours);
  outcome.profileChange = 1;
  outcome.centreMoveChance = 100;
  outcome.centreMoveDistance = 2;
  outcome.targetCentre = 5;
  outcome.momentumChange = 100;
  // RED1's momentum effect reaches Gillan below. BLU pays Dunmere and Kettering, and RED2's loss
  // falls on Nettlefield.
  AddEffect(outcome, TEventOutcomeEffect::kLeader, TEventOutcomeEffect::kMomentum, "RED1", 1);
  AddEffect(outcome, TEventOutcomeEffect::kParty, TEventOutcomeEffect::kFinancial, "BLU", 10000);
  AddEffect(outcome, TEventOutcomeEffect::kLeader, TEventOutcomeEffect::kFinancial, "RED2", -500);
  AddEffect(outcome, TEventOutcomeEffect::kViceLeader, TEventOutcomeEffect::kMomentum,
            game.getPlayer(kDunmere)->viceLeader->id, -1);
  // Money for a running mate and for an unknown party change nobody's funds, as checked below.
  AddEffect(outcome, TEventOutcomeEffect::kViceLeader, TEventOutcomeEffect::kFinancial,
            game.getPlayer(kDunmere)->viceLeader->id, 99999);
  AddEffect(outcome, TEventOutcomeEffect::kParty, TEventOutcomeEffect::kFinancial, "NOPARTY", 10000);

  const int regions = game.getNumRegions();
  ASSERT_GE(regions, 3);
  // Centres 2 and 4 move two steps toward 5 (the second stops there); a
  // centre of 5.7 is cut to 5.
  const double centres[] = {2, 4, 5.7};
  for (int r = 0; r < 3; ++r) RegionIssue(r, kHarbours)->centre = centres[r];
  for (int r = 0; r < regions; ++r)
    for (int p = 0; p < game.getNumPlayers(); ++p) RegionIssue(r, kHarbours)->SetMomentum(p, 0);
  RegionIssue(0, kHarbours)->SetMomentum(kGillan, 1.5);
  // Funds before firing, so each change can be checked as a difference.
  int funds[4];
  for (int p = 0; p < 4; ++p) funds[p] = game.getPlayer(p)->leader->funds;

  // The outcome draw of 2 (of weights 2 + 1) picks the second outcome; every
  // later roll succeeds.
  std::vector<int> draws{2};
  // One outcome draw, one centre-move roll, then one roll per region for each of the two momentum
  // effects. With 3 regions that is 8 draws.
  draws.resize(1 + 1 + 2 * regions, kHit);
  // Before the window the event takes no draw and nothing happens.
  EXPECT_EQ(withDraws(draws, [&] { game.checkScenarioEvents(); }), 0) << "not yet in the window";
  game.today = event.endDate;
  EXPECT_EQ(withDraws(draws, [&] { game.checkScenarioEvents(); }), static_cast<int>(draws.size()));

  ASSERT_EQ(game.todaysNews->GetCount(), 1);
  const TNewsStory& story = *game.todaysNews->GetStory(0);
  EXPECT_EQ(story.GetHeadline(), "Harbour Scandal Rocks Capital");
  EXPECT_EQ(story.GetWhoAbout(), TNewsStory::kNobody);
  EXPECT_EQ(story.GetIssueFocus(), kHarbours);
  // The story's profile is the issue's importance after the outcome's change: 2 + 1 = 3.
  EXPECT_EQ(story.GetProfile(), 3);
  EXPECT_EQ(story.GetSpin(), 0);
  EXPECT_EQ(story.GetKind(), TNewsStory::kOneDay);

  // Money effects write no summary line. The centre move names target 5 as Center-Right.
  EXPECT_EQ(summary(game, kNettlefield),
            (std::vector<std::string>{"Event \"Harbour Scandal Rocks Capital\" has occurred.",
                                      "Event increases Harbours profile to High, speeches replenished.",
                                      "Event moves all regional issue centers for Harbours 2 positions towards "
                                      "Center-Right.",
                                      ""}));
  EXPECT_EQ(harbours->importance, 3);
  EXPECT_TRUE(game.getPlayer(kKettering)->policySpeeches->IsAvailable(kHarbours));
  // Centres 2 to 4, 4 to 5 (stopped at the target), and 5.7 cut down to 5.
  EXPECT_EQ(RegionIssue(0, kHarbours)->centre, 4);
  EXPECT_EQ(RegionIssue(1, kHarbours)->centre, 5);
  EXPECT_EQ(RegionIssue(2, kHarbours)->centre, 5);

  // Momentum on the outcome's issue in every region, kept within -2 .. 2.
  EXPECT_EQ(RegionIssue(0, kHarbours)->GetMomentum(kGillan), 2);
  EXPECT_EQ(RegionIssue(1, kHarbours)->GetMomentum(kGillan), 1);
  EXPECT_EQ(RegionIssue(1, kHarbours)->GetMomentum(kDunmere), -1);  // his running mate's effect
  EXPECT_EQ(RegionIssue(1, kHarbours)->GetMomentum(kNettlefield), 0);
  // Money for each candidate of the party and for one candidate; none for
  // a running mate or an unknown party.
  EXPECT_EQ(game.getPlayer(kDunmere)->leader->funds, funds[kDunmere] + 10000);
  EXPECT_EQ(game.getPlayer(kKettering)->leader->funds, funds[kKettering] + 10000);
  EXPECT_EQ(game.getPlayer(kGillan)->leader->funds, funds[kGillan]);
  EXPECT_EQ(game.getPlayer(kNettlefield)->leader->funds, funds[kNettlefield] - 500);

  // One of its two times is spent.
  EXPECT_EQ(event.timesCanOccur, 1);
  EXPECT_TRUE(game.events->HasOccurred("EV"));
}

// An issue-position effect gives momentum to each candidate who holds the named position. Each
// holder rolls once per region at trunc(established level x momentumChange x 0.2) percent.
TEST_F(ScriptedEvents, MomentumForTheHoldersOfAnIssuePosition) {
  TGameXml& game = Build();
  TScenarioEvent& event = AddEvent(1, true, 0);
  TEventOutcome& outcome = AddOutcome(event, 1, "Ports Sold", nationIssue(game, kHarbours));
  outcome.momentumChange = 50;
  AddEffect(outcome, TEventOutcomeEffect::kIssuePosition, TEventOutcomeEffect::kMomentum, "i15p5", 1);
  // i15p5 is RIGHT (6): Kettering and Nettlefield hold it.
  for (int p = 0; p < game.getNumPlayers(); ++p)
    game.getPlayer(p)->leader->FindIssuePosition("i15")->position = p % 2 ? 6 : 5;
  game.getPlayer(kKettering)->leader->establishedLevel = 2;    // chance trunc(2 x 50 x 0.2) = 20
  // trunc(1 x 50 x 0.2) = 10.
  game.getPlayer(kNettlefield)->leader->establishedLevel = 1;  // 10
  for (int r = 0; r < game.getNumRegions(); ++r)
    for (int p = 0; p < game.getNumPlayers(); ++p) RegionIssue(r, kHarbours)->SetMomentum(p, 0);
  // Per region: 1999 is inside 20 % and outside 10 %.
  std::vector<int> draws;
  // Kettering's rolls come first: 1999 is below 2000 (20 %), so every region gains.
  for (int r = 0; r < game.getNumRegions(); ++r) draws.push_back(1999);
  // Nettlefield's rolls come second: 999 is below 1000 (10 %) in region 0, and 1999 misses in the
  // rest.
  for (int r = 0; r < game.getNumRegions(); ++r) draws.push_back(r == 0 ? 999 : 1999);
  EXPECT_EQ(withDraws(draws, [&] { game.applyOutcomeEffects(&outcome); }), static_cast<int>(draws.size()));
  EXPECT_EQ(RegionIssue(0, kHarbours)->GetMomentum(kKettering), 1);
  EXPECT_EQ(RegionIssue(1, kHarbours)->GetMomentum(kKettering), 1);
  EXPECT_EQ(RegionIssue(0, kHarbours)->GetMomentum(kNettlefield), 1);
  EXPECT_EQ(RegionIssue(1, kHarbours)->GetMomentum(kNettlefield), 0);
  // Dunmere holds position 5, not the named one, so he gains nothing.
  EXPECT_EQ(RegionIssue(0, kHarbours)->GetMomentum(kDunmere), 0);

  // On an attribute slot the candidate's attribute value is compared.
  TEventOutcome& attribute = AddOutcome(event, 1, "Leaders Tested", nationIssue(game, 0));
  attribute.momentumChange = 100;
  AddEffect(attribute, TEventOutcomeEffect::kIssuePosition, TEventOutcomeEffect::kMomentum, "strong", -1);
  auto strong = std::make_unique<TIssuePosition>(4);
  strong->id = "strong";
  for (int p = 0; p < game.getNumPlayers(); ++p) {
    TLeader& leader = *game.getPlayer(p)->leader;
    auto position = std::make_unique<TIssuePosition>();
    position->Assign(*strong);
    leader.FindIssuePosition(nationIssue(game, 0)->id)->AddPosition(std::move(position));
    // Only Gillan's leadership is set to 4. He alone takes the -1 below, while those at 3 do not.
    leader.leadership = p == kGillan ? 4 : 3;
  }
  for (int r = 0; r < game.getNumRegions(); ++r)
    for (int p = 0; p < game.getNumPlayers(); ++p) RegionIssue(r, 0)->SetMomentum(p, 0);
  // A single draw, as one candidate holds the position.
  withDraws({kHit}, [&] { game.applyOutcomeEffects(&attribute); });
  EXPECT_EQ(RegionIssue(0, 0)->GetMomentum(kGillan), -1);
  EXPECT_EQ(RegionIssue(0, 0)->GetMomentum(kDunmere), 0);
}

// Importance stays within 1 (Low) and 4 (Very High). A change that stays at a bound or is zero
// writes no line. The call returns 0 in every case here.
TEST_F(ScriptedEvents, ProfileChangesStayWithinLowAndVeryHigh) {
  TGameXml& game = Build();
  struct Case {
    double before;
    int change;
    double after;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {4, 1, 4, {}},
      {1, -1, 1, {}},
      {2, -2, 1, {"Event decreases Harbours profile to Low.", ""}},
      {3, 2, 4, {"Event increases Harbours profile to Very High, speeches replenished."}},
      {2.5, 1, 3.5, {"Event increases Harbours profile to High, speeches replenished."}},
      {3, 0, 3, {}},
  };
  TIssue* harbours = nationIssue(game, kHarbours);
  // Only the issue and profileChange are set. The outcome lives on the stack and is not added to
  // any event.
  TEventOutcome outcome;
  outcome.issue = harbours;
  for (const Case& c : cases) {
    game.clearTurnSummaries();
    harbours->importance = c.before;
    outcome.profileChange = c.change;
    EXPECT_EQ(game.applyOutcomeProfileChange(&outcome), 0);
    // Fractional importance keeps its fraction: 2.5 + 1 = 3.5, which is reported as High.
    EXPECT_EQ(harbours->importance, c.after) << c.before << " " << c.change;
    EXPECT_EQ(summary(game, kDunmere), c.lines) << c.before << " " << c.change;
  }
}

TEST_F(ScriptedEvents, CentresMoveOnlyByTheirChanceAndTowardAPlaceOnTheScale) {
  TGameXml& game = Build();
  TEventOutcome outcome;
  outcome.issue = nationIssue(game, kHarbours);
  outcome.centreMoveChance = 50;
  outcome.centreMoveDistance = 1;
  outcome.targetCentre = 7;
  for (int r = 0; r < game.getNumRegions(); ++r) RegionIssue(r, kHarbours)->centre = 3;
  game.clearTurnSummaries();
  // With chance 50, a miss leaves every centre where it was.
  EXPECT_EQ(withDraws({kMiss}, [&] { game.moveIssueCenters(&outcome); }), 1);
  EXPECT_EQ(RegionIssue(0, kHarbours)->centre, 3);
  // A misspelt target word: nothing moves past the scale, nothing is said.
  outcome.targetCentre = kUnknownKeyword;
  // The roll is still drawn for an unknown target word, but no centre moves and no summary is
  // written.
  EXPECT_EQ(withDraws({kHit}, [&] { game.moveIssueCenters(&outcome); }), 1);
  EXPECT_EQ(RegionIssue(0, kHarbours)->centre, 3);
  EXPECT_TRUE(summary(game, kDunmere).empty());
  outcome.targetCentre = 7;
  withDraws({kHit}, [&] { game.moveIssueCenters(&outcome); });
  // Centre 3 moves one step toward 7 and becomes 4. The summary names 7 Far-Right and says
  // "position" in the singular.
  EXPECT_EQ(RegionIssue(0, kHarbours)->centre, 4);
  EXPECT_EQ(summary(game, kDunmere),
            (std::vector<std::string>{"Event moves all regional issue centers for Harbours 1 position towards Far-Right."}));
}
