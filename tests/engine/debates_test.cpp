// Debates: scores, results, the running mates' debates and the primaries'.
#include <gtest/gtest.h>

#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/debate.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "mini_game.h"

namespace {

// No skill and no progress: the dice add nothing, so a debater scores
// charisma - 3 + (energy - 50) / 16.
void noSkill(TLeader& leader, int charisma) {
  // Zeroing every skill, its progress and the language bonus leaves charisma and energy as the
  // only inputs to the score; energy 100 gives (100 - 50) / 16 = 3, so before any tiring a debater
  // scores exactly his charisma.
  leader.issueFamiliarity = 0;
  leader.issueFamiliarityProgress = 0;
  leader.debating = 0;
  leader.debatingProgress = 0;
  leader.languageBonus = 0;
  leader.charisma = charisma;
  leader.energy = 100;
}

// The same reset for a running mate, except that no familiarity progress is cleared; a mate with
// charisma c also scores c - 1 once the debate has taken its 10 energy.
void noSkill(TViceLeader& mate, int charisma) {
  mate.issueFamiliarity = 0;
  mate.debating = 0;
  mate.debatingProgress = 0;
  mate.languageBonus = 0;
  mate.charisma = charisma;
  mate.energy = 100;
}

// Callers need at least one story in today's news, since the index is count - 1.
const TNewsStory* lastStory(const TGameXml& game) {
  return game.todaysNews->GetStory(game.todaysNews->GetCount() - 1);
}

// An empty summary yields "", so a test can expect "" to mean that nothing was reported that day.
std::string lastLine(const TPlayer& player) {
  return player.turnSummary.Count() ? player.turnSummary[player.turnSummary.Count() - 1] : "";
}

}  // namespace

// The fixture schedules one debate for today in the chosen list, so a test can call that list's
// run method directly.
class Debates : public MiniGame {
 protected:
  // Players 0 and 2 debate today; 1 and 3 are out of the race.
  TGameXml& BuildDebate(bool runningMates) {
    TGameXml& game = Build(false);
    // Starts with no poll; only the lone-qualifier test takes one, to set a bar against its
    // shares.
    game.pollHistory.clear();
    game.getPlayer(1)->outOfRace = true;
    game.getPlayer(3)->outOfRace = true;
    // The list is cleared first, so the one debate added below, dated today, is the only one the
    // run method finds.
    auto& list = runningMates ? game.viceLeaderDebates : game.leaderDebates;
    list.clear();
    auto debate = std::make_unique<TDebate>();
    debate->date = game.today;
    list.push_back(std::move(debate));
    for (const int i : {0, 2}) {
      TPlayer& player = *game.getPlayer(i);
      // Only players 0 and 2 get a mate, named Mate0 and Mate2, the names the expected result
      // lines spell out.
      if (runningMates) {
        player.SetViceLeader(player.leader->CreateViceLeader());
        player.viceLeader->lastName = "Mate" + std::to_string(i);
      }
    }
    return game;
  }
};

// After the debate's 10 energy, (90 - 50) / 16 = 2: charisma c scores c - 1.
TEST_F(Debates, TheScoreGapDecidesWinDrawOrLargeWin) {
  struct Case {
    int first;
    int second;
    std::string result;
    std::string headline;
    int profile;
    int spin;
  };
  // Traced with c - 1: 8 and 4 score 7 and 3, a gap of 4, which is a plain win at profile 4; 4 and
  // 9 score 3 and 8, a gap of 5, which is a large win at profile 5; 6 and 6 draw at profile 3 with
  // no spin.
  const Case cases[] = {
      {8, 4, "A 7 B 3 - A wins debate.", "A Wins Debate", 4, 1},
      {4, 9, "A 3 B 8 - B wins by a large margin in debate.", "B Triumphs in Debate!", 5, 1},
      {6, 6, "A 5 B 5 - debate a draw.", "A And B Debate To Draw", 3, 0},
  };
  for (const Case& c : cases) {
    TGameXml& game = BuildDebate(false);
    noSkill(*game.getPlayer(0)->leader, c.first);
    noSkill(*game.getPlayer(2)->leader, c.second);
    game.getPlayer(0)->leader->lastName = "A";
    game.getPlayer(2)->leader->lastName = "B";
    // A fixed seed keeps any draws the same from run to run; with no skill the dice add nothing to
    // the scores.
    TScopedRandom seeded(std::make_unique<TSeededRandom>(6));
    game.runLeaderDebates();
    EXPECT_EQ(game.getPlayer(0)->leader->energy, 90);
    // Player 1 is out of the race, so he did not debate and keeps his full energy.
    EXPECT_EQ(game.getPlayer(1)->leader->energy, 100);  // out of the race
    // Every player's summary gets the result line, including the players who are out of the race.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lastLine(*game.getPlayer(i)), "Debate results: " + c.result);
    const TNewsStory* story = lastStory(game);
    EXPECT_EQ(story->headline, c.headline);
    EXPECT_EQ(story->profile, c.profile);
    EXPECT_EQ(story->spin, c.spin);
    EXPECT_EQ(story->issueFocus, 3);
    // A draw has no spin, so it names no candidate and whoAbout is left unchecked.
    if (c.spin != 0) {
      EXPECT_EQ(story->whoAbout, c.first > c.second ? 0 : 2);
    }
  }
}

TEST_F(Debates, RunningMatesDebateForTheirCandidatesAtLowerProfile) {
  TGameXml& game = BuildDebate(true);
  noSkill(*game.getPlayer(0)->viceLeader, 3);
  noSkill(*game.getPlayer(2)->viceLeader, 9);
  // Player 0's candidate without a running mate never debates; the debate
  // goes on between those who have one.
  game.getPlayer(1)->outOfRace = false;
  game.getPlayer(1)->viceLeader.reset();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(6));
  game.runViceLeaderDebates();
  // Charisma 3 and 9 score 2 and 8, a gap of 6, which is a large win.
  EXPECT_EQ(lastLine(*game.getPlayer(1)), "Debate results: Mate0 2 Mate2 8 - Mate2 wins by a large margin in debate.");
  EXPECT_EQ(game.getPlayer(2)->viceLeader->energy, 90);
  const TNewsStory* story = lastStory(game);
  EXPECT_EQ(story->headline, "Mate2 Triumphs in Debate!");
  // The mates' large win runs at profile 3, where the leaders' large win in the test above ran at
  // 5.
  EXPECT_EQ(story->profile, 3);
  EXPECT_EQ(story->whoAbout, 2);
}

// A language bonus of 6 wins every roll of a debate in French: five points.
TEST_F(Debates, TheLanguageBonusCountsOnlyInTheOtherLanguage) {
  for (const bool french : {false, true}) {
    TGameXml& game = BuildDebate(false);
    noSkill(*game.getPlayer(0)->leader, 5);
    noSkill(*game.getPlayer(2)->leader, 5);
    game.getPlayer(2)->leader->languageBonus = 6;
    // In English both debaters score 5 - 1 = 4 and draw; in French the bonus adds five points, so
    // the second scores 9.
    game.leaderDebates[0]->french = french ? 1 : 0;
    TScopedRandom seeded(std::make_unique<TSeededRandom>(12));
    game.runLeaderDebates();
    const std::string a = game.getPlayer(0)->leader->lastName;
    const std::string b = game.getPlayer(2)->leader->lastName;
    EXPECT_EQ(lastLine(*game.getPlayer(0)),
              french ? "Debate results: " + a + " 4 " + b + " 9 - " + b + " wins by a large margin in debate."
                     : "Debate results: " + a + " 4 " + b + " 4 - debate a draw.")
        << french;
  }
}

TEST_F(Debates, ALoneQualifierCallsOffTheDaysDebates) {
  TGameXml& game = BuildDebate(false);
  game.getPlayer(1)->outOfRace = false;
  game.getPlayer(3)->outOfRace = false;
  game.takePoll(nullptr);
  // The best-placed candidate alone reaches the bar.
  int top = 0;
  // Finds the player with the highest national share in the latest poll; on a tie the lower player
  // number stays as top.
  for (int i = 1; i < 4; ++i)
    if (game.pollHistory.back()->GetPercent(game.getPlayer(i)->leader.get(), nullptr, 4, -1) >
        game.pollHistory.back()->GetPercent(game.getPlayer(top)->leader.get(), nullptr, 4, -1))
      top = i;
  const double share = game.pollHistory.back()->GetPercent(game.getPlayer(top)->leader.get(), nullptr, 4, -1);
  // With the bar set at the top share, truncated, only the top candidate reaches it, so he has
  // nobody to debate.
  game.leaderDebates[0]->percentToQualify = static_cast<int>(share);
  // A second debate today, yet the summary below holds a single line, so one cancellation covers
  // the whole day.
  auto second = std::make_unique<TDebate>();
  second->date = game.today;
  game.leaderDebates.push_back(std::move(second));
  const int stories = game.todaysNews->GetCount();
  for (int i = 0; i < 4; ++i) game.getPlayer(i)->turnSummary.Clear();
  game.runLeaderDebates();
  EXPECT_EQ(lastLine(*game.getPlayer(0)),
            game.getPlayer(top)->leader->lastName + " decides opponents not worth debating. Debate cancelled!");
  EXPECT_EQ(game.getPlayer(0)->turnSummary.Count(), 1);
  // A cancelled debate adds no story and costs the top candidate no energy.
  EXPECT_EQ(game.todaysNews->GetCount(), stories);
  EXPECT_EQ(game.getPlayer(top)->leader->energy, 100);
}

TEST_F(Debates, PrimariesDebatesAreAnnouncedThenHeldWithoutTiring) {
  TGameXml& game = Build(true);
  TParty* party = game.getPlayer(0)->leader->party;
  ASSERT_GT(party->GetDebateCount(), 0);
  TDebate* debate = party->GetDebate(0);
  struct Case {
    int daysAway;
    std::string line;
  };
  // A debate 15 days away is not yet announced; from 14 days on it is counted down, and at 1 day
  // the line says "tomorrow".
  const Case cases[] = {{15, ""}, {14, party->name + " primaries debate in 14 days."},
                        {5, party->name + " primaries debate in 5 days."},
                        {1, party->name + " primaries debate tomorrow."}};
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) game.getPlayer(i)->turnSummary.Clear();
    debate->date = game.today + c.daysAway;
    game.runPrimaryDebates();
    // The other party's debate is further off than a fortnight.
    EXPECT_EQ(lastLine(*game.getPlayer(3)), c.line) << c.daysAway;
  }
  debate->date = game.today;
  // A bar of 0 lets both candidates of the party qualify.
  debate->percentToQualify = 0;
  TLeader& first = *party->GetLeader(0);
  TLeader& second = *party->GetLeader(1);
  noSkill(first, 4);
  noSkill(second, 9);
  TScopedRandom seeded(std::make_unique<TSeededRandom>(6));
  game.runPrimaryDebates();
  EXPECT_EQ(lastLine(*game.getPlayer(2)), "Debate results: " + first.lastName + " 4 " + second.lastName + " 9 - " +
                                              second.lastName + " wins by a large margin in debate.");
  EXPECT_EQ(first.energy, 100);
  // The story is about the winner, given by his player number.
  EXPECT_EQ(lastStory(game)->whoAbout, game.getPlayerNumber(&second));
}

// With nobody else in the race, the lone debater wins against nobody: never
// against a candidate who stayed away.
TEST_F(Debates, ALoneDebaterWinsWithoutARunnerUp) {
  TGameXml& game = BuildDebate(false);
  game.getPlayer(2)->outOfRace = true;
  // Nobody reaches the bar, so everyone in the race debates.
  game.leaderDebates[0]->percentToQualify = 1;
  noSkill(*game.getPlayer(0)->leader, 8);
  game.getPlayer(0)->leader->lastName = "A";
  TScopedRandom seeded(std::make_unique<TSeededRandom>(6));
  game.runLeaderDebates();
  // Charisma 8 after the debate's energy cost scores 7, and the result line names no second
  // debater.
  EXPECT_EQ(lastLine(*game.getPlayer(3)), "Debate results: A 7 - A wins debate.");
  EXPECT_EQ(lastStory(game)->headline, "A Wins Debate");
  EXPECT_EQ(lastStory(game)->whoAbout, 0);
  EXPECT_EQ(game.getPlayer(2)->leader->energy, 100);
}
