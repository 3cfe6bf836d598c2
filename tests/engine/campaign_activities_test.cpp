// The candidates' and running mates' daily activities, and barnstorming.
#include <gtest/gtest.h>

#include "data/activities/activity.h"
#include "data/activities/policy_speeches_box.h"
#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/campaign/crusader.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/candidates/party.h"
#include "data/regions/people.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "data/world/relations.h"
#include "mini_game.h"

namespace {

// Raw draws: 0 wins every chance above 0, 9999 loses every chance below 100.
constexpr int kHit = 0;
constexpr int kMiss = 9999;

std::vector<std::string> lines(const TStrings& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

// A neutral candidate: his leadership adds nothing to a slot's power.
void neutralise(TLeader& leader) {
  leader.leadership = 3;
  leader.focusModifiers.setAllValues(0);
}

}  // namespace

class CampaignActivities : public MiniGame {
 protected:
  TGameXml& BuildWithMates() {
    TGameXml& game = Build();
    for (int i = 0; i < 2; ++i) {
      TPlayer& player = *game.getPlayer(i);
      player.SetViceLeader(player.leader->CreateViceLeader());
      player.viceLeader->lastName = "Mate" + std::to_string(i);
    }
    return game;
  }

  static void schedule(TGameXml& game, int player, const char* name, int region, bool mate = false) {
    auto activity = mate ? game.copyViceLeaderActivity(name) : game.copyLeaderActivity(name);
    ASSERT_TRUE(activity) << name;
    activity->region = region;
    activity->targetPlayer = player;
    if (mate)
      game.getPlayer(player)->viceLeader->AddActivity(std::move(activity));
    else
      game.getPlayer(player)->leader->AddActivity(std::move(activity));
  }
};

TEST_F(CampaignActivities, TemplatesAreFoundByIndexAndByNameInAnyCase) {
  TGameXml& game = Build();
  ASSERT_GT(game.getNumLeaderActivities(), 0);
  EXPECT_EQ(game.getLeaderActivity(0), game.leaderActivities[0].get());
  EXPECT_EQ(game.getLeaderActivity(-1), nullptr);
  EXPECT_EQ(game.getLeaderActivity(game.getNumLeaderActivities()), nullptr);
  EXPECT_EQ(game.getViceLeaderActivity(game.getNumViceLeaderActivities()), nullptr);
  TActivity* barnstorming = game.findLeaderActivity("bArNsToRmInG");
  ASSERT_NE(barnstorming, nullptr);
  EXPECT_EQ(game.findLeaderActivity("Nothing Like It"), nullptr);
  auto copy = game.copyViceLeaderActivity("BARNSTORMING");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), game.findViceLeaderActivity("Barnstorming"));
  EXPECT_EQ(copy->cost, game.findViceLeaderActivity("Barnstorming")->cost);
  EXPECT_EQ(game.copyLeaderActivity("Nothing Like It"), nullptr);
}

// A candidate without money rests instead; his running mate, spending the
// same empty purse, still campaigns: only a debt stops him.
TEST_F(CampaignActivities, FundsAndEnergyChecksLetTheCampaignerRestInstead) {
  TGameXml& game = BuildWithMates();
  TPlayer& player = *game.getPlayer(0);
  TLeader& leader = *player.leader;
  leader.funds = 0;
  leader.energy = 50;
  leader.turnStamina = 0;
  schedule(game, 0, "Barnstorming", 1);
  schedule(game, 0, "Barnstorming", 2, true);
  player.viceLeader->energy = 80;
  TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
  game.doLeaderActivities();
  EXPECT_EQ(leader.GetActivityCount(), 0);
  EXPECT_EQ(leader.funds, 0);
  // The move is made before the checks.
  EXPECT_EQ(leader.location, 1);
  EXPECT_EQ(player.whereabouts[0], leader.lastName + " moved to South.");
  const auto summary = lines(player.turnSummary);
  EXPECT_NE(std::find(summary.begin(), summary.end(),
                      "Could not do " + leader.lastName + "'s activity because not enough funds!"),
            summary.end());
  EXPECT_GE(leader.energy, 50);

  const int mateCost = static_cast<int>(game.findViceLeaderActivity("Barnstorming")->cost);
  ASSERT_GT(mateCost, 0);
  game.doViceLeaderActivities();
  EXPECT_EQ(player.viceLeader->GetActivityCount(), 0);
  EXPECT_EQ(player.viceLeader->location, 2);
  EXPECT_EQ(leader.funds, -mateCost);
  EXPECT_EQ(player.viceLeader->energy, 80 - game.findViceLeaderActivity("Barnstorming")->energyPoints);

  // In debt, the running mate cannot either; nor can a candidate already
  // below zero energy do what costs energy, though his funds are fine.
  schedule(game, 0, "Barnstorming", 2, true);
  game.doViceLeaderActivities();
  EXPECT_EQ(leader.funds, -mateCost);
  leader.funds = 100000;
  leader.energy = -1;
  schedule(game, 0, "Barnstorming", 1);
  player.turnSummary.Clear();
  game.doLeaderActivities();
  EXPECT_EQ(lines(player.turnSummary).front(),
            "Could not do " + leader.lastName + "'s activity because not enough Energy Points!");
  EXPECT_EQ(leader.funds, 100000);
}

TEST_F(CampaignActivities, ACandidateDrivenToZeroEnergyCollapses) {
  TGameXml& game = Build();
  TPlayer& player = *game.getPlayer(1);
  TLeader& leader = *player.leader;
  leader.funds = 100000;
  schedule(game, 1, "Barnstorming", leader.location);
  leader.energy = game.findLeaderActivity("Barnstorming")->energyPoints;
  leader.establishedLevel = 3;
  const int before = game.todaysNews->GetCount();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(8));
  game.doLeaderActivities();
  EXPECT_EQ(leader.energy, 0);
  EXPECT_EQ(player.whereabouts[1], "");  // no move, no movement text
  const auto summary = lines(player.turnSummary);
  EXPECT_EQ(summary.back(), leader.lastName + " collapsed from exhaustion on campaign trail - need to rest more!");
  ASSERT_GT(game.todaysNews->GetCount(), before);
  const TNewsStory* story = game.todaysNews->GetStory(game.todaysNews->GetCount() - 1);
  EXPECT_EQ(story->headline, leader.lastName + " Collapses From Exhaustion On Campaign Trail!");
  EXPECT_EQ(story->whoAbout, 1);
  EXPECT_EQ(story->profile, 3);
  EXPECT_EQ(story->spin, -1);
}

TEST_F(CampaignActivities, RestGainsUpToFullEnergyAndCostsNothing) {
  TGameXml& game = BuildWithMates();
  TPlayer& player = *game.getPlayer(0);
  struct Case {
    int energy;
    int roll;
    int stamina;
    bool mate;
    int after;
    std::string line;
  };
  const Case cases[] = {
      {97, 5, 3, false, 100, "You gained 3 Energy Points."},
      {100, 5, 3, false, 100, ""},
      {40, 2, 1, true, 43, "Vice President gained 3 Energy Points."},
  };
  for (const Case& c : cases) {
    player.turnSummary.Clear();
    player.leader->funds = 7;
    int& energy = c.mate ? player.viceLeader->energy : player.leader->energy;
    energy = c.energy;
    (c.mate ? player.viceLeader->turnStamina : player.leader->turnStamina) = c.stamina;
    TScopedRandom scripted(std::vector<int>{c.roll});
    game.doRest(&player, nullptr, c.mate);
    EXPECT_EQ(energy, c.after) << c.energy;
    EXPECT_EQ(player.turnSummary.Count() ? player.turnSummary[0] : "", c.line);
    EXPECT_EQ(player.leader->funds, 7);
  }
}

TEST_F(CampaignActivities, BarnstormingPowerTiresOnTheFifthDayAndTheCrusadersSeventh) {
  TGameXml& game = BuildWithMates();
  TPlayer& player = *game.getPlayer(0);
  neutralise(*player.leader);
  player.viceLeader->leadership = 3;
  CrusadersBox& crusaders = *player.hq->crusaders;
  crusaders.crusaderList.push_back(std::make_unique<Crusader>(game.getNumRegions()));
  TActivity* leaderTemplate = game.findLeaderActivity("Barnstorming");
  TActivity* mateTemplate = game.findViceLeaderActivity("Barnstorming");
  const int region = 1;
  struct Case {
    int kind;
    int visits;
    int power;
    int expected;
  };
  const Case cases[] = {
      {0, 4, 7, 7}, {0, 5, 7, 1}, {0, 9, 1, 0}, {0, 5, 2, 1},  // the candidate's fifth day
      {1, 4, 7, 7}, {1, 5, 7, 1},                              // his running mate's
      {2, 5, 7, 7}, {2, 6, 7, 1}, {2, 6, 1, 0},                // a crusader's sixth and seventh
  };
  for (const Case& c : cases) {
    leaderTemplate->basePower = c.kind == 0 ? c.power : 0;
    mateTemplate->basePower = c.kind == 1 ? c.power : 0;
    crusaders.crusaderList[0]->SetBasePower(c.power);
    player.leader->SetAllRegionVisits(0);
    player.viceLeader->SetAllRegionVisits(0);
    crusaders.SetAllRegionVisits(0, 0);
    for (int v = 0; v < c.visits; ++v) {
      player.leader->AddRegionVisits(region, 1);
      player.viceLeader->AddRegionVisits(region, 1);
      crusaders.AddRegionVisit(0, region);
    }
    // Leadership, the attribute slot 0, lends a neutral candidate nothing.
    EXPECT_EQ(game.getBarnstormPower(0, 0, 0, c.kind, region, 0), c.expected)
        << "kind " << c.kind << " visits " << c.visits << " power " << c.power;
  }
}

TEST_F(CampaignActivities, SuccessfulSlotsShareOneSeparatorAndMoveMomentum) {
  TGameXml& game = Build();
  TPlayer& player = *game.getPlayer(0);
  neutralise(*player.leader);
  game.findLeaderActivity("Barnstorming")->basePower = 3;
  player.theme = std::make_unique<Theme>();
  Theme& theme = *player.theme;
  for (int slot = 0; slot < Theme::kSlots; ++slot) {
    ASSERT_TRUE(theme.SetSlotIssue(slot, slot));
    theme.SetSlotWho(slot == 1 ? 2 : 0, slot);
  }
  const int region = 0;
  TIssue* leadership = game.getRegion(region)->issues->GetIssue(0);
  leadership->SetMomentum(0, 2.0);
  const double rivalBefore = game.getRegion(region)->issues->GetIssue(1)->GetMomentum(2);
  auto source = std::make_unique<TScriptedRandom>(std::vector<int>{kHit, kHit, kMiss, kMiss, kMiss, kMiss, kMiss, kMiss});
  TScriptedRandom* draws = source.get();
  TScopedRandom scoped(std::move(source));
  player.turnSummary.Clear();
  player.turnSummary.Add("Summary");
  game.barnStorm(0, 0, region, -1, game.findLeaderActivity("Barnstorming"));
  // Three slots, the news's theme issue and chance, then pie, protesters and
  // insight: no gaffe after a success.
  EXPECT_EQ(draws->Drawn(), 8);
  const auto summary = lines(player.turnSummary);
  ASSERT_EQ(summary.size(), 4u) << ::testing::PrintToString(summary);
  EXPECT_EQ(summary[1], "");
  const std::string& name = player.leader->lastName;
  // Momentum already at the top adds no momentum text.
  EXPECT_EQ(summary[2].rfind("Successful barnstorming for " + name + " on " + game.getIssueNameOrRandom(0) +
                                 " in North! (",
                             0),
            0u)
      << summary[2];
  EXPECT_EQ(summary[2].find("momentum"), std::string::npos);
  EXPECT_NE(summary[3].find("-1 to " + game.getPlayer(2)->leader->lastName + "'s momentum"), std::string::npos)
      << summary[3];
  EXPECT_DOUBLE_EQ(leadership->GetMomentum(0), 2.0);
  EXPECT_DOUBLE_EQ(game.getRegion(region)->issues->GetIssue(1)->GetMomentum(2), std::max(-2.0, rivalBefore - 1));
}

// A successful slot turns 2 x the coefficient per cent of the candidate's
// undecided voters there into leaning ones, and says how many, rounded to two
// decimals in the plain number form.
TEST_F(CampaignActivities, ASlotMovesUndecidedVotersAndSaysHowMany) {
  struct Case {
    bool conventionHeld;
    double intra, inter;
    const char* text;
  };
  const Case cases[] = {
      {false, 0.25, 9, " (+0.5% from undecideds)"},
      {false, 0.5, 9, " (+1% from undecideds)"},
      {false, 0.3355, 9, " (+0.67% from undecideds)"},
      {true, 9, 0.75, " (+1.5% from undecideds)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TGameXml& game = Build();
    TPlayer& player = *game.getPlayer(0);
    player.leader->party->conventionHeld = c.conventionHeld;
    player.leader->appeal = 100;
    game.intra_party_coefficient = c.intra;
    game.inter_party_coefficient = c.inter;
    const int region = 0;
    // Momentum already at the top: only the voters' text.
    game.getRegion(region)->issues->GetIssue(5)->SetMomentum(0, 2.0);
    TPeople& people = *game.getRegion(region)->people;
    people.ClearPersons();
    TPerson undecided;
    undecided.votes = 1000;
    undecided.candidate = player.leader.get();
    undecided.party = player.leader->party;
    undecided.category = 2;
    people.AddPerson(undecided);
    people.UpdateVoterTotal();
    EXPECT_EQ(game.applyBarnstormEffects(0, 0, 5, region), c.text);
  }
}

TEST_F(CampaignActivities, OnlyTheCandidateHearsOfFailureAndOnlyHeBlunders) {
  TGameXml& game = BuildWithMates();
  TPlayer& player = *game.getPlayer(0);
  player.theme = std::make_unique<Theme>();
  for (int slot = 0; slot < Theme::kSlots; ++slot) ASSERT_TRUE(player.theme->SetSlotIssue(4 + slot, slot));
  player.leader->energy = 30;
  player.leader->experience = 3;
  player.leader->establishedLevel = 1;
  CrusadersBox& crusaders = *player.hq->crusaders;
  crusaders.crusaderList.push_back(std::make_unique<Crusader>(game.getNumRegions()));
  crusaders.crusaderList[0]->SetName("Ada Blue");
  struct Case {
    int kind;
    int draws;
    std::vector<std::string> lines;
  };
  const std::string failed = "Barnstorming wasn't successful for ";
  const Case cases[] = {
      // Crusader: three slots, the news's issue and chance, then pie and
      // protesters (both won, without effect) and insight; silent.
      {2, 8, {}},
      {1, 8, {failed + "Mate0 in East."}},
      // The candidate draws for a gaffe too: tired (30 < 50), it is weighed:
      // 2 x 20 + 10 x 2 = 60 %, won; its slot; known only with 20 % at level
      // 1: missed. Then pie, protesters and insight, all missed.
      {0, 11, {failed + player.leader->lastName + " in East."}},
  };
  for (const Case& c : cases) {
    auto source = std::make_unique<TScriptedRandom>(
        c.kind == 0 ? std::vector<int>{kMiss, kMiss, kMiss, 0, kMiss, kHit, 3, kMiss, kMiss, kMiss, kMiss}
                    : std::vector<int>{kMiss, kMiss, kMiss, 0, kMiss, kHit, 3, kMiss});
    TScriptedRandom* draws = source.get();
    TScopedRandom scoped(std::move(source));
    player.turnSummary.Clear();
    const int stories = game.todaysNews->GetCount();
    TActivity* activity = c.kind == 0   ? game.findLeaderActivity("Barnstorming")
                          : c.kind == 1 ? game.findViceLeaderActivity("Barnstorming")
                                        : nullptr;
    game.barnStorm(0, c.kind, 2, 0, activity);
    EXPECT_EQ(draws->Drawn(), c.draws) << c.kind;
    EXPECT_EQ(lines(player.turnSummary), c.lines) << c.kind;
    EXPECT_EQ(game.todaysNews->GetCount(), stories) << c.kind;
  }
}

// A custom activity only costs energy and money; issue knowledge from the
// running mate's schedule is the candidate's practice, at his energy.
TEST_F(CampaignActivities, ACustomActivityCostsAndTheRunningMatesStudyIsTheCandidates) {
  TGameXml& game = BuildWithMates();
  TPlayer& player = *game.getPlayer(0);
  TLeader& leader = *player.leader;
  leader.funds = 1000;
  leader.energy = 60;
  auto custom = game.copyLeaderActivity("Barnstorming");
  custom->SetKind(akCustom);
  custom->energyPoints = 7;
  custom->cost = 123.9;
  custom->basePower = 5;
  custom->region = leader.location;
  leader.AddActivity(std::move(custom));
  TScopedRandom seeded(std::make_unique<TSeededRandom>(5));
  game.doLeaderActivities();
  EXPECT_EQ(leader.energy, 53);
  EXPECT_EQ(leader.funds, 1000 - 123);

  auto study = game.copyLeaderActivity("Practise Issue Knowledge");
  ASSERT_TRUE(study);
  study->region = -1;
  study->energyPoints = 5;
  player.viceLeader->AddActivity(std::move(study));
  player.viceLeader->energy = 70;
  const int progress = leader.issueFamiliarityProgress;
  player.turnSummary.Clear();
  game.doViceLeaderActivities();
  EXPECT_EQ(leader.energy, 48);
  EXPECT_EQ(player.viceLeader->energy, 70);
  EXPECT_GT(leader.issueFamiliarityProgress, progress);
  EXPECT_EQ(player.turnSummary[0].rfind("Issue Familiarity progress increased by ", 0), 0u);
}

// An attacking speech that makes the news may backfire: the candidate loses a
// point of intuition on the issue, the papers say so, and the two fall out.
TEST_F(CampaignActivities, AnAttackingSpeechMayBackfire) {
  TGameXml& game = Build();
  TPlayer& player = *game.getPlayer(0);
  TLeader& leader = *player.leader;
  player.theme = std::make_unique<Theme>();
  for (int slot = 0; slot < Theme::kSlots; ++slot) ASSERT_TRUE(player.theme->SetSlotIssue(10 + slot, slot));
  game.setRelationBothWays(&leader, game.getPlayer(2)->leader.get(), 50);
  leader.funds = 10000;
  auto speech = game.copyLeaderActivity("Policy Speech");
  ASSERT_TRUE(speech);
  speech->focus = 5;
  speech->targetPlayer = 2;
  speech->region = leader.location;
  speech->nationalNewsChance = 200;
  const int visits = leader.GetRegionVisits(leader.location);
  // Every draw is 0: every chance is won, every pick is the first.
  TScopedRandom scripted(std::vector<int>{0});
  game.doPolicySpeech(&player, speech.get(), false, 0);
  EXPECT_EQ(leader.focusModifiers.getValue(5), -1);
  EXPECT_FALSE(player.policySpeeches->IsAvailable(5));
  EXPECT_EQ(leader.relations->GetRelationLevel(2), 49);
  // The speech is barnstorming as well.
  EXPECT_EQ(leader.GetRegionVisits(leader.location), visits + 1);
  bool backfired = false;
  for (int i = 0; i < game.todaysNews->GetCount(); ++i) {
    const TNewsStory* story = game.todaysNews->GetStory(i);
    if (story->headline == leader.lastName + " speech backfires!") {
      backfired = true;
      EXPECT_EQ(story->whoAbout, 0);
      EXPECT_EQ(story->issueFocus, 5);
      EXPECT_EQ(story->spin, -1);
    }
  }
  EXPECT_TRUE(backfired);
}

namespace {

// A theme on issues 10, 11 and 12, every slot aimed at the given candidate.
void themeAimedAt(TPlayer& player, int target) {
  player.theme = std::make_unique<Theme>();
  for (int slot = 0; slot < Theme::kSlots; ++slot) {
    ASSERT_TRUE(player.theme->SetSlotIssue(10 + slot, slot));
    player.theme->SetSlotWho(target, slot);
  }
}

}  // namespace

// The day's story: its headline from the campaigner's repertoire, its
// subject the target of the theme issue drawn, profile 2 from established
// level 4 on (else 1), spin +1 for the candidate himself, -1 for a rival.
// The candidate is in East (Port East, his second city), his running mate
// in South (its second city drawn), the crusader in North.
TEST_F(CampaignActivities, TheNewsOfABarnstormingDay) {
  struct Case {
    int kind;
    int subject;
    int established;
    int pick;  // the headline's draw
    const char* headline;
  };
  const Case cases[] = {
      {0, 0, 4, 0, "Dunmere Campaigns In East"},
      {0, 0, 4, 1, "Dunmere Meets Voters In East"},
      {0, 0, 4, 2, "Dunmere's Campaign Swings Through Port East"},
      {0, 0, 4, 3, "Dunmere Rollin' On In East"},
      {0, 0, 4, 4, "Dunmere Mixes With Crowds In Port East"},
      {0, 2, 3, 0, "Dunmere Blasts Gillan At Rally In East"},
      {0, 2, 3, 1, "Dunmere Hits Gillan On Campaign Trail"},
      {0, 2, 3, 2, "Dunmere: Gillan An Extremist"},
      {0, 2, 3, 3, "Dunmere's Message: Gillan Bad For Country"},
      {0, 2, 3, 4, "Dunmere Mixes With Crowds In East, Slams Gillan"},
      {1, 0, 5, 0, "Mate0 Campaigns For Dunmere In South"},
      {1, 2, 3, 1, "Mate0 Campaigns Against Gillan In South"},
      {1, 2, 3, 0, "Mate0 Slams Gillan In South"},
      {2, 0, 3, 0, "Ada Blue Campaigns For Dunmere In North"},
      {2, 2, 4, 1, "Ada Blue Campaigns Against Gillan In North"},
      {2, 2, 4, 0, "Ada Blue Slams Gillan In North"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headline);
    TGameXml& game = BuildWithMates();
    TPlayer& player = *game.getPlayer(0);
    themeAimedAt(player, c.subject);
    TLeader& leader = *player.leader;
    leader.energy = 100;
    leader.establishedLevel = c.established;
    leader.location = 2;
    leader.cityIndex = 1;
    player.viceLeader->location = 1;
    CrusadersBox& crusaders = *player.hq->crusaders;
    crusaders.crusaderList.push_back(std::make_unique<Crusader>(game.getNumRegions()));
    crusaders.crusaderList[0]->SetName("Ada Blue");
    crusaders.SetRegion(0, 0);
    auto activity = c.kind == 0 ? game.copyLeaderActivity("Barnstorming") : game.copyViceLeaderActivity("Barnstorming");
    activity->nationalNewsChance = 200;
    // Three slots lost; random(3) = 1: issue 11; the news chance won; for
    // a running mate or crusader a city of his region; the headline; then
    // nothing more.
    std::vector<int> draws = {kMiss, kMiss, kMiss, 1, kHit};
    if (c.kind != 0) draws.push_back(1);
    draws.push_back(c.pick);
    for (int i = 0; i < 5; ++i) draws.push_back(kMiss);
    TScopedRandom scripted(draws);
    game.todaysNews->Clear();
    game.barnStorm(0, c.kind, 2, c.kind == 2 ? 0 : -1, c.kind == 2 ? nullptr : activity.get());
    ASSERT_EQ(game.todaysNews->GetCount(), 1);
    const TNewsStory& story = *game.todaysNews->GetStory(0);
    EXPECT_EQ(story.headline, c.headline);
    EXPECT_EQ(story.whoAbout, c.subject);
    EXPECT_EQ(story.issueFocus, 11);
    EXPECT_EQ(story.profile, c.established >= 4 ? 2 : 1);
    EXPECT_EQ(story.spin, c.subject == 0 ? 1 : -1);
    EXPECT_EQ(story.kind, 0);
  }
}

// Pie (1 %), protesters (5 %) and an insight (5 %) are drawn for every
// campaigner but befall the candidate alone; only then are their issues
// drawn (random(18) + 4).
TEST_F(CampaignActivities, PiesProtestersAndInsightsBefallTheCandidateAlone) {
  struct Case {
    int kind;
    int pie, protesters, insight;
    int draws;
    std::vector<std::string> headlines;
    bool insightFound;
  };
  const Case cases[] = {
      {0, 99, 499, 499, 11, {"Dunmere Hit With Pie!", "Noisy Protesters at Dunmere Event"}, true},
      {0, 100, 500, 500, 9, {}, false},
      {0, 100, 499, 500, 10, {"Noisy Protesters at Dunmere Event"}, false},
      {1, 0, 0, 0, 8, {}, false},
      {2, 0, 0, 0, 8, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.pie << " " << c.protesters << " " << c.insight);
    TGameXml& game = BuildWithMates();
    TPlayer& player = *game.getPlayer(0);
    themeAimedAt(player, 0);
    player.leader->energy = 100;
    CrusadersBox& crusaders = *player.hq->crusaders;
    crusaders.crusaderList.push_back(std::make_unique<Crusader>(game.getNumRegions()));
    auto activity = c.kind == 0 ? game.copyLeaderActivity("Barnstorming") : game.copyViceLeaderActivity("Barnstorming");
    activity->nationalNewsChance = -200;
    // Three slots lost, the news issue, no news; the candidate's gaffe
    // gate (rested: a 10 % roll, lost); then pie, protesters with their
    // issue 5 + 4, insight with its issue 7 + 4.
    std::vector<int> draws = {kMiss, kMiss, kMiss, 0, kMiss};
    if (c.kind == 0) draws.push_back(kMiss);
    draws.push_back(c.pie);
    draws.push_back(c.protesters);
    if (c.kind == 0 && c.protesters < 500) draws.push_back(5);
    draws.push_back(c.insight);
    if (c.kind == 0 && c.insight < 500) draws.push_back(7);
    draws.push_back(kMiss);
    auto source = std::make_unique<TScriptedRandom>(draws);
    TScriptedRandom* counted = source.get();
    TScopedRandom scripted(std::move(source));
    game.todaysNews->Clear();
    player.turnSummary.Clear();
    game.barnStorm(0, c.kind, 1, c.kind == 2 ? 0 : -1, c.kind == 2 ? nullptr : activity.get());
    EXPECT_EQ(counted->Drawn(), c.draws);
    std::vector<std::string> headlines;
    for (int i = 0; i < game.todaysNews->GetCount(); ++i) {
      const TNewsStory& story = *game.todaysNews->GetStory(i);
      headlines.push_back(story.headline);
      EXPECT_EQ(story.whoAbout, 0);
      EXPECT_EQ(story.profile, 1);
      if (story.headline.find("Pie") != std::string::npos) {
        EXPECT_EQ(story.issueFocus, -1);
        EXPECT_EQ(story.spin, 0);
      } else {
        EXPECT_EQ(story.issueFocus, 9);
        EXPECT_EQ(story.spin, -1);
      }
    }
    EXPECT_EQ(headlines, c.headlines);
    EXPECT_EQ(player.research->CountInsights(11, -1), c.insightFound ? 1 : 0);
    const std::string gained =
        "You gained an Insight into the " + game.getIssueNameOrGeneral(11) + " issue while barnstorming!";
    bool told = false;
    for (int i = 0; i < player.turnSummary.Count(); ++i) told = told || player.turnSummary[i] == gained;
    EXPECT_EQ(told, c.insightFound);
  }
}
