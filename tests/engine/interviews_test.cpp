// Interview invitations and interviews, the national momentum that earns
// them, and the daily reminders of the general-election debates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/news_polls/debate.h"
#include "data/news_polls/interviewer.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "mini_game.h"
#include "news_steps.h"

using namespace news_steps;

namespace {

// Every issue position of the candidate at the value (so his average too).
void setPositions(TLeader& leader, int position) {
  for (int slot = TPoliticalUnitIssues::kFirstIssueSlot; slot < TPoliticalUnitIssues::kSlots; ++slot)
    leader.GetIssuePosition(slot)->position = position;
}

// The player's weighted momentum in each region of the region list.
void setRegionMomentum(TGameXml& game, const std::vector<std::vector<double>>& byPlayer) {
  for (int r = 0; r < game.getNumRegions(); ++r)
    for (int p = 0; p < game.getNumPlayers(); ++p)
      game.getRegion(r)->issues->SetWeightedMomentum(game.getPlayer(p)->leader.get(), byPlayer[p][r]);
}

class Interviews : public MiniGame {
 protected:
  TGameXml& BuildQuiet() {
    TGameXml& game = Build();
    game.setDaysPerTurn();
    game.clearTurnSummaries();
    setRegionMomentum(game, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    for (int p = 0; p < game.getNumPlayers(); ++p) game.getPlayer(p)->leader->party->established = 0;
    show = game.interviewers.front().get();
    show->stance = 4;
    show->contentiousness = 2;
    show->visibility = 3;
    return game;
  }

  TInterviewer* show = nullptr;
};

}  // namespace

TEST_F(Interviews, TheChanceOfAGoodInterviewIsOfferedWithTheInvitation) {
  TGameXml& game = BuildQuiet();
  struct Case {
    int familiarity, contentiousness, position, chance;
  };
  const Case cases[] = {
      {5, 3, 1, 100},  // knows his issues: always good
      {0, 3, 8, 0},    // 100 - 5 x (3 + 4) x 5 is below 0
      {2, 2, 5, 55},   // 100 - 3 x 3 x 5
      {4, 3, 6, 75},   // 100 - 1 x 5 x 5
      {3, 1, 4, 90},   // 100 - 2 x 1 x 5
  };
  TPlayer& player = *game.getPlayer(kKettering);
  for (const Case& c : cases) {
    player.interviewOffered = false;
    player.interviewAccepted = true;
    player.leader->issueFamiliarity = c.familiarity;
    show->contentiousness = c.contentiousness;
    setPositions(*player.leader, c.position);
    EXPECT_EQ(withDraws({kHit}, [&] { game.offerInterview(kKettering); }), 1);
    EXPECT_TRUE(player.interviewOffered);
    EXPECT_FALSE(player.interviewAccepted);
    EXPECT_EQ(player.interviewer, show);
    EXPECT_EQ(player.interviewChance, c.chance) << c.familiarity << " " << c.position;
  }
  // A pending invitation is not replaced; without interviewers none is made.
  player.interviewChance = -5;
  EXPECT_EQ(withDraws({kHit}, [&] { game.offerInterview(kKettering); }), 0);
  EXPECT_EQ(player.interviewChance, -5);
  game.interviewers.clear();
  EXPECT_EQ(withDraws({kHit}, [&] { game.offerInterview(kGillan); }), 0);
  EXPECT_FALSE(game.getPlayer(kGillan)->interviewOffered);
}

TEST_F(Interviews, HeldAtTheStartOfATurnWhenAcceptedOrForTheComputer) {
  TGameXml& game = BuildQuiet();
  const auto invite = [&](int p, bool accepted, int familiarity) {
    TPlayer& player = *game.getPlayer(p);
    player.interviewOffered = true;
    player.interviewAccepted = accepted;
    player.interviewer = show;
    player.leader->issueFamiliarity = familiarity;
    player.leader->issueFamiliarityProgress = 15;
    setPositions(*player.leader, 4);
  };
  invite(kDunmere, true, 5);       // a person who accepted; never a bad one
  invite(kKettering, false, 0);    // the computer always goes; 50 % bad
  invite(kGillan, false, 2);       // a person who declined
  game.getPlayer(kGillan)->control = 0;
  invite(kNettlefield, true, 2);   // out of the race: nothing happens
  game.getPlayer(kNettlefield)->outOfRace = true;

  // Any other day of the turn changes nothing.
  game.today = game.startDate + 3;
  EXPECT_EQ(withDraws({kHit}, [&] { game.runInterviews(); }), 0);
  EXPECT_TRUE(game.getPlayer(kDunmere)->interviewOffered);

  game.today = game.startDate + 7;
  const std::vector<int> draws{
      // Dunmere: the bad slot, the lucky roll (7 %), the bad roll (0 %), the
      // good slot, the headline, the new invitation (0 %).
      7, kMiss, kHit, 13, 1, kHit,
      // Kettering: the bad slot, the lucky roll, the bad roll (50 %), the
      // headline, the new invitation.
      11, kMiss, 4999, 4, kHit,
      // Gillan: only the new invitation.
      kHit};
  EXPECT_EQ(withDraws(draws, [&] { game.runInterviews(); }), static_cast<int>(draws.size()));

  ASSERT_EQ(game.todaysNews->GetCount(), 2);
  struct Story {
    const char* headline;
    int about, slot, spin;
  };
  const Story stories[] = {{"Dunmere Shines In Ann Vox Appearance", kDunmere, 13, 1},
                           {"Kettering Makes Mistake On Ann Vox", kKettering, 11, -1}};
  for (int s = 0; s < 2; ++s) {
    const TNewsStory& story = *game.todaysNews->GetStory(s);
    EXPECT_EQ(story.GetHeadline(), stories[s].headline);
    EXPECT_EQ(story.GetWhoAbout(), stories[s].about);
    EXPECT_EQ(story.GetIssueFocus(), stories[s].slot);
    EXPECT_EQ(story.GetSpin(), stories[s].spin);
    EXPECT_EQ(story.GetProfile(), 3);
    EXPECT_EQ(story.GetKind(), TNewsStory::kOrdinary);
  }
  EXPECT_EQ(summary(game, kDunmere), std::vector<std::string>{"You had a positive interview with Ann Vox. (News story)"});
  EXPECT_EQ(summary(game, kKettering),
            std::vector<std::string>{"You had a negative interview with Ann Vox. (News story)"});
  EXPECT_TRUE(summary(game, kGillan).empty());
  for (int p : {kDunmere, kKettering, kGillan}) EXPECT_FALSE(game.getPlayer(p)->interviewOffered) << p;
  EXPECT_EQ(game.getPlayer(kDunmere)->interviewer, nullptr);
  EXPECT_EQ(game.getPlayer(kGillan)->interviewer, show);  // a declined one is only dropped
  EXPECT_TRUE(game.getPlayer(kNettlefield)->interviewOffered);
}

TEST_F(Interviews, TheLuckyRollCanSaveAnAlmostSureCandidate) {
  TGameXml& game = BuildQuiet();
  TPlayer& player = *game.getPlayer(kKettering);
  player.interviewOffered = true;
  player.interviewer = show;
  player.leader->issueFamiliarity = 4;
  player.leader->issueFamiliarityProgress = 201;  // 100 % lucky: bad chance 0
  setPositions(*player.leader, 7);
  for (int p : {kDunmere, kGillan, kNettlefield}) game.getPlayer(p)->outOfRace = true;
  game.today = game.startDate;
  EXPECT_EQ(withDraws({0, kMiss, kHit, 0, 0, kMiss}, [&] { game.runInterviews(); }), 6);
  EXPECT_EQ(game.todaysNews->GetStory(0)->GetSpin(), 1);
}

TEST_F(Interviews, MomentumAndPartyStandingEarnInvitations) {
  TGameXml& game = BuildQuiet();
  game.nation->description->population = 2000000;
  // North 1 000 000, South 600 000, East 400 000 people.
  setRegionMomentum(game, {{1, 0.5, -1}, {0.45, 0.45, 0.45}, {0, 0, 0}, {-2, -2, -2}});
  EXPECT_DOUBLE_EQ(game.getNationalMomentum(kDunmere), 0.45);
  EXPECT_DOUBLE_EQ(game.getNationalMomentum(kKettering), 0.45);
  EXPECT_DOUBLE_EQ(game.getNationalMomentum(kNettlefield), -2);
  game.nation->description->population = 0;
  EXPECT_EQ(game.getNationalMomentum(kDunmere), 0);
  game.nation->description->population = 2000000;

  // Blue: trunc(10 x 0.45 + 3) = 7 %; Red: Gillan 0 + 0 is never invited.
  game.getPlayer(kDunmere)->leader->party->established = 3;
  game.today = game.startDate;
  struct Case {
    // Per candidate the invitation roll, and after a success the pick of
    // the interviewer.
    std::vector<int> draws;
    bool invited;
  };
  for (const Case& c : {Case{{699, kHit, 699, kHit, kHit, kHit}, true}, Case{{700, 700, kHit, kHit}, false}}) {
    for (const auto& player : game.players) player->interviewOffered = false;
    EXPECT_EQ(withDraws(c.draws, [&] { game.runInterviews(); }), static_cast<int>(c.draws.size()));
    EXPECT_EQ(game.getPlayer(kDunmere)->interviewOffered, c.invited);
    EXPECT_EQ(game.getPlayer(kKettering)->interviewOffered, c.invited);
    EXPECT_FALSE(game.getPlayer(kGillan)->interviewOffered);
    EXPECT_FALSE(game.getPlayer(kNettlefield)->interviewOffered);
  }
}

namespace {

class DebateReminders : public MiniGame {
 protected:
  void AddDebate(std::vector<std::unique_ptr<TDebate>>& list, int daysAhead, int percent, bool french) {
    auto debate = std::make_unique<TDebate>();
    debate->date = game->today + daysAhead;
    debate->percentToQualify = percent;
    debate->french = french ? 1 : 0;
    list.push_back(std::move(debate));
  }
};

}  // namespace

TEST_F(DebateReminders, InTheLastWeekToThoseWhoQualify) {
  TGameXml& game = Build(false);
  game.today = game.startDate + 30;
  addPublicPoll(game, {14.9, 15, 40, 20});
  game.getPlayer(kGillan)->outOfRace = true;
  struct Case {
    int daysAhead;
    const char* text;  // empty: no reminder
  };
  const Case cases[] = {{9, ""},          {8, "Debate in one week!"}, {7, "Debate in 6 days."},
                        {3, "Debate in 2 days."}, {2, "Debate is tomorrow!"}, {1, "Debate is tonight!"},
                        {0, ""},          {-3, ""}};
  for (const Case& c : cases) {
    game.leaderDebates.clear();
    game.viceLeaderDebates.clear();
    AddDebate(game.leaderDebates, c.daysAhead, 15, false);
    game.clearTurnSummaries();
    game.announceDebates();
    const std::vector<std::string> expected = *c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{};
    EXPECT_TRUE(summary(game, kDunmere).empty()) << "14.9 % does not qualify";
    EXPECT_EQ(summary(game, kKettering), expected) << c.daysAhead;
    EXPECT_EQ(summary(game, kNettlefield), expected) << c.daysAhead;
    EXPECT_TRUE(summary(game, kGillan).empty()) << "out of the race";
  }

  // Running mates' debates reach every qualifying candidate, in the race or
  // not; French ones say so only in a scenario with a French debate; two in
  // a week give two reminders.
  game.leaderDebates.clear();
  AddDebate(game.viceLeaderDebates, 4, 20, true);
  AddDebate(game.viceLeaderDebates, 8, 20, false);
  for (bool frenchScenario : {false, true}) {
    game.hasFrenchDebate = frenchScenario;
    game.clearTurnSummaries();
    game.announceDebates();
    EXPECT_EQ(summary(game, kGillan),
              (std::vector<std::string>{frenchScenario ? "Vice-Leader Debate in 3 days. (French debate.)"
                                                       : "Vice-Leader Debate in 3 days.",
                                        "Vice-Leader Debate in one week!"}));
    EXPECT_EQ(summary(game, kNettlefield), summary(game, kGillan));
    EXPECT_TRUE(summary(game, kKettering).empty());
  }
  // Before any public poll nobody is reminded.
  game.pollHistory.clear();
  game.clearTurnSummaries();
  game.announceDebates();
  EXPECT_TRUE(summary(game, kGillan).empty());
}
