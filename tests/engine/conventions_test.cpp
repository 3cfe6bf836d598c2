// Party conventions: days booked into the schedules, the opening story, and
// the nomination with its consequences for the losers and the nominee.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "data/activities/activity.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/convention.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/regions/people.h"
#include "data/regions/political_unit.h"
#include "data/world/relations.h"
#include "mini_game.h"

using Conventions = MiniGame;

namespace {

// Player 0's leader is a Blue candidate; in these tests players 0 and 1 are Blue's two candidates,
// and holdBlueContests relies on that order.
TParty* blueParty(TGameXml& game) { return game.getPlayer(0)->leader->party; }

// Counts only akConvention bookings and ignores any other activity, so a count of 3 means three
// convention days and nothing else.
int conventionDays(const TLeader& candidate) {
  int n = 0;
  for (int i = 0; i < candidate.GetActivityCount(); ++i)
    if (candidate.GetActivity(i)->kind == akConvention) ++n;
  return n;
}

// Every Blue contest held, with these delegates for Blue's two candidates.
void holdBlueContests(TGameXml& game, int first, int second) {
  // Marks every region's Blue contest as held and empties its seats. Delegates go only into the
  // first contest found, so the convention sees exactly these totals: with (5, 40) there are 45
  // delegates, all from one region.
  TParty* blue = blueParty(game);
  TLeader* a = game.getPlayer(0)->leader.get();
  TLeader* b = game.getPlayer(1)->leader.get();
  bool placed = false;
  for (int r = 0; r < game.getNumRegions(); ++r) {
    TElectionEvent* contest = game.getRegion(r)->GetElectionEventForParty(blue);
    if (!contest) continue;
    contest->held = true;
    contest->seats->Reset();
    // Filling just one contest keeps the totals exact; filling every region would multiply them by
    // the number of Blue contests.
    if (!placed) {
      contest->seats->SetSeats(first, a);
      contest->seats->SetSeats(second, b);
      placed = true;
    }
  }
}

// Sums the four voter categories 0..3 (committed, leaning, undecided, alienated, the order
// addVotes uses) over every region. A total of 0 means the candidate holds no vote block anywhere.
double nationalVotes(TGameXml& game, const TLeader* candidate) {
  double sum = 0;
  for (int r = 0; r < game.getNumRegions(); ++r)
    for (int c = 0; c < 4; ++c) sum += game.getRegion(r)->people->GetVotes(candidate, c, nullptr);
  return sum;
}

}  // namespace

TEST_F(Conventions, DaysAreBookedWithinTheWeekAhead) {
  TGameXml& game = Build();
  TParty* blue = blueParty(game);
  const TDateTime start = blue->convention->startDate;
  const TLeader& candidate = *game.getPlayer(1)->leader;
  struct Case {
    const char* name;
    int daysBefore;
    int booked;
    bool told;
  };
  // The cases count back from the start date. Ten days before, nothing is booked. Six days before,
  // only the first day is booked and player 0 is told. At -1 (one day after the start), today
  // through the end is booked, which is 3 days with no message.
  const Case cases[] = {
      {"ten days ahead: nothing", 10, 0, false},
      {"six days ahead: its first day", 6, 1, true},
      {"under way: from today to its end", -1, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (candidate.GetActivityCount() > 0) candidate.player->leader->DeleteActivity(0);
    game.getPlayer(0)->turnSummary.Clear();
    game.today = start - c.daysBefore;
    game.scheduleConventions(blue);
    EXPECT_EQ(conventionDays(candidate), c.booked);
    EXPECT_EQ(game.getPlayer(0)->turnSummary.IndexOf("Blue Party Convention starts on Monday!") >= 0, c.told);
  }
  // The bookings left over from the last case are checked, so day 0 is the under-way booking. It
  // must be fixed in the convention's region.
  const TActivity& day = *candidate.GetActivity(0);
  EXPECT_EQ(day.name, "Blue Party Convention");
  EXPECT_FALSE(day.movable);
  EXPECT_EQ(day.region, blue->convention->region->regionNumber);
}

TEST_F(Conventions, TheFirstDayIsAnnounced) {
  TGameXml& game = Build();
  TParty* blue = blueParty(game);
  // On the start day of a multi-day convention, only the opening story runs, and conventionHeld
  // stays false until the end date.
  game.today = blue->convention->startDate;
  game.announceConventions();
  EXPECT_TRUE(blue->conventionAnnounced);
  ASSERT_EQ(game.todaysNews->GetCount(), 1);
  EXPECT_EQ(game.todaysNews->GetStory(0)->GetHeadline(), "Blue Party Convention starts! Mon 23 Feb 2009");
  EXPECT_FALSE(blue->conventionHeld);
}

TEST_F(Conventions, DecidedInTheFirstRoundForAComputerCandidate) {
  TGameXml& game = Build();
  TParty* blue = blueParty(game);
  // Kettering (player 1) has 40 of 45 delegates, a first-round majority, so no runoff draw is
  // needed.
  holdBlueContests(game, 5, 40);
  blue->blockGrant = 0;  // so the party's money is his
  TPlayer& nominee = *game.getPlayer(1);
  TLeader& winner = *nominee.leader;
  const int funds = winner.funds;
  // The loser joins the vice-leader pool and one running mate is taken from it, so the pool size
  // is expected to come back to this count.
  const int pool = blue->GetViceLeaderCount();
  const int pips = winner.relations->GetPIPs(&winner);
  // The computer nominee starts with no running mate, so the one checked afterwards must have been
  // drawn at the convention.
  ASSERT_FALSE(nominee.viceLeader);
  ASSERT_EQ(winner.wellKnownLevel, 2);

  game.today = blue->convention->endDate;
  game.announceConventions();

  EXPECT_TRUE(blue->conventionHeld);
  EXPECT_TRUE(winner.nominee);
  EXPECT_TRUE(winner.computerNominee);
  EXPECT_TRUE(game.getPlayer(0)->outOfRace);
  EXPECT_FALSE(nominee.outOfRace);
  EXPECT_DOUBLE_EQ(nationalVotes(game, game.getPlayer(0)->leader.get()), 0);
  // The winner's funds are his own plus the party's; blockGrant is zeroed first.
  EXPECT_EQ(winner.funds, blue->funds + funds);
  EXPECT_EQ(winner.colourWord, blue->colour);
  // How well known: (2 + 4) / 2 = 3 with progress 50; established up to 4.
  EXPECT_EQ(winner.wellKnownLevel, 3);
  EXPECT_EQ(winner.wellKnownProgress, 50);
  EXPECT_EQ(winner.establishedLevel, 4);
  // The loser joined the pool, and a running mate was drawn from it.
  ASSERT_TRUE(nominee.viceLeader);
  EXPECT_TRUE(nominee.viceLeaderChosen);
  EXPECT_EQ(blue->GetViceLeaderCount(), pool);
  // PIPs are expected to rise by 5 * 4 = 20, less the chosen running mate's pipCost, and never go
  // below zero.
  EXPECT_EQ(winner.relations->GetPIPs(&winner), std::max(0, pips + 5 * 4 - nominee.viceLeader->pipCost));
  EXPECT_EQ(game.todaysNews->GetStory(0)->GetHeadline(), "Kettering Wins Blue Party Convention!");
  ASSERT_EQ(game.carriedNews->GetCount(), 1);
  EXPECT_EQ(game.carriedNews->GetStory(0)->GetHeadline(),
            "Kettering Chooses " + nominee.viceLeader->lastName + " As Vice-Presidential Candidate!");
  // Player 2 is not a Blue candidate, yet the winning headline is expected in that player's turn
  // summary too.
  EXPECT_GE(game.getPlayer(2)->turnSummary.IndexOf("Kettering Wins Blue Party Convention!"), 0);
}

TEST_F(Conventions, ATiedConventionGoesToARunoffAndAHumanNomineeIsOnlyNamed) {
  TGameXml& game = Build();
  TParty* blue = blueParty(game);
  // With 20 delegates each, no one has a majority, so holdConvention announces that and runs the
  // scripted runoff.
  holdBlueContests(game, 20, 20);
  game.today = blue->convention->endDate;
  {
    // The runoff: names in either order, then the tie broken for the first.
    TScopedRandom scripted(std::vector<int>{0, 0});
    game.holdConvention(blue);
  }
  const TStringList& heard = game.getPlayer(0)->messages;
  EXPECT_GE(
      heard.IndexOf("For the Blue Party party convention, no one has an absolute majority of votes on the first vote!"),
      0);
  TLeader& human = *game.getPlayer(0)->leader;
  TLeader& computer = *game.getPlayer(1)->leader;
  const bool humanWon = human.nominee;
  // Which candidate the two scripted draws favour is not asserted; the test requires only that
  // exactly one of them becomes the nominee.
  EXPECT_NE(humanWon, computer.nominee);
  EXPECT_TRUE(blue->conventionHeld);
  if (humanWon) {
    EXPECT_FALSE(human.computerNominee);
    // A human nominee is only named, with no computerNominee flag and no running mate drawn for
    // him.
    EXPECT_FALSE(game.getPlayer(0)->viceLeader);
    EXPECT_TRUE(game.getPlayer(1)->outOfRace);
  } else {
    EXPECT_TRUE(game.getPlayer(0)->outOfRace);
  }
}

TEST_F(Conventions, WithoutANationalContestNothingIsHeld) {
  TGameXml& game = Build();
  TParty* blue = blueParty(game);
  auto& events = game.getNation()->electionEvents;
  // erase returns the next iterator, so the loop advances only when it keeps an element. This
  // removes every Blue national contest, which is the precondition for nothing being held.
  for (auto it = events.begin(); it != events.end();) it = (*it)->party == blue ? events.erase(it) : it + 1;
  game.holdConvention(blue);
  EXPECT_FALSE(blue->conventionHeld);
  EXPECT_FALSE(game.getPlayer(0)->leader->nominee);
  EXPECT_FALSE(game.getPlayer(1)->leader->nominee);
}

namespace {

// A third Blue candidate, Ashdown, copied from Kettering.
void addThirdBlueCandidate(const TStagedScenario& staged) {
  // Edits the staged parties.xml, so it has to run before Build() reads the scenario.
  std::ifstream in(staged.File("parties.xml"));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto from = text.find("<leader id=\"BLU2\">");
  // The end position includes the closing tag's length, so the copy holds the whole BLU2 leader
  // element.
  const auto to = text.find("</leader>", from) + std::string("</leader>").size();
  std::string copy = text.substr(from, to - from);
  // The copy starts with the opening tag, so the first "BLU2" is the id. The second replace
  // overwrites the 9 characters of "Kettering" and keeps "</lastname>".
  copy.replace(copy.find("BLU2"), 4, "BLU3");
  copy.replace(copy.find("Kettering</lastname>"), 9, "Ashdown");
  staged.Replace("parties.xml", "</leaders>", copy + "\n      </leaders>");
}

// Adds four person blocks for one candidate and his party, one per category in the order
// committed, leaning, undecided, alienated. A zero amount still adds a block.
void addVotes(TPeople& people, TLeader* candidate, double committed, double leaning, double undecided,
              double alienated) {
  const double votes[4] = {committed, leaning, undecided, alienated};
  for (int c = 0; c < 4; ++c) {
    TPerson block;
    block.votes = votes[c];
    block.candidate = candidate;
    block.party = candidate->party;
    block.category = c;
    people.AddPerson(block);
  }
}

}  // namespace

TEST_F(Conventions, ThreeCandidatesEveryLoserJoinsThePoolAndEachCommitsTheLeaning) {
  addThirdBlueCandidate(staged);
  TGameXml& game = Build();
  TParty* blue = blueParty(game);
  TLeader* hall = game.getPlayer(0)->leader.get();
  TLeader* kettering = game.getPlayer(1)->leader.get();
  TLeader* ashdown = game.getPlayer(2)->leader.get();
  ASSERT_EQ(ashdown->lastName, "Ashdown");
  ASSERT_EQ(blue->leaders.size(), 3u);

  // Delegates 5, 15, 6 of 40: no majority, so Hall is knocked out in the
  // runoff and Ashdown loses the final count, whoever Hall's go to.
  for (int r = 0; r < game.getNumRegions(); ++r) {
    TElectionEvent* contest = game.getRegion(r)->GetElectionEventForParty(blue);
    if (!contest) continue;
    contest->held = true;
    contest->seats->Reset();
    if (r == 0) {
      contest->seats->SetSeats(5, hall);
      contest->seats->SetSeats(15, kettering);
      contest->seats->SetSeats(6, ashdown);
    }
  }
  // Every vote in the first region, in round numbers, and twice as many in
  // the last: each region hands its voters over alike.
  for (int r = 0; r < game.getNumRegions(); ++r) game.getRegion(r)->people->ClearPersons();
  TPeople& people = *game.getRegion(0)->people;
  TPeople& last = *game.getRegion(game.getNumRegions() - 1)->people;
  ASSERT_NE(&people, &last);
  for (auto [electorate, times] : {std::pair{&people, 1.0}, std::pair{&last, 2.0}}) {
    addVotes(*electorate, kettering, 100 * times, 200 * times, 0, 0);
    addVotes(*electorate, hall, 50 * times, 40 * times, 30 * times, 20 * times);
    addVotes(*electorate, ashdown, 10 * times, 60 * times, 0, 5 * times);
  }
  for (TLeader* c : {hall, kettering, ashdown}) c->appeal = 100;
  // Kettering's ticket is already filled: he draws nobody from the pool.
  TPlayer& nominee = *game.getPlayer(1);
  // Kettering takes the pool's first vice leader as his running mate, leaving one in the pool.
  // That is why no choice story is expected in carriedNews afterwards.
  nominee.SetViceLeader(blue->TakeViceLeader(blue->GetViceLeader(0)));
  ASSERT_EQ(blue->GetViceLeaderCount(), 1);

  game.today = blue->convention->endDate;
  game.holdConvention(blue);

  ASSERT_TRUE(kettering->nominee);
  ASSERT_LT(15, game.getNation()->GetElectionEventForParty(blue)->seats->GetMajority());
  EXPECT_TRUE(game.getPlayer(0)->outOfRace);
  EXPECT_TRUE(game.getPlayer(2)->outOfRace);
  // Both losers wait in the pool beside the one left there.
  ASSERT_EQ(blue->GetViceLeaderCount(), 3);
  EXPECT_EQ(blue->GetViceLeader(1)->lastName, hall->lastName);
  EXPECT_EQ(blue->GetViceLeader(2)->lastName, "Ashdown");
  EXPECT_EQ(game.carriedNews->GetCount(), 0);

  // Hall: 50 committed and 40 leaning join the 200 leaning (290), 30
  // undecided and 20 alienated come as they are; 80 % of 290 = 232 commit
  // (332 committed, 58 leaning). Ashdown: 10 + 60 more leaning (128), 5
  // alienated; 80 % of 128 = 102.4 commit.
  for (auto [electorate, times] : {std::pair{&people, 1.0}, std::pair{&last, 2.0}}) {
    const auto votes = [&](int c) { return electorate->GetVotes(kettering, c, nullptr); };
    // Committed: 332 + 102.4 = 434.4. Leaning: 128 - 102.4 = 25.6. Undecided: Hall's 30.
    // Alienated: 20 + 5 = 25. The last region is twice each, for example 868.8 committed.
    EXPECT_NEAR(votes(0), 434.4 * times, 1e-9);
    EXPECT_NEAR(votes(1), 25.6 * times, 1e-9);
    EXPECT_NEAR(votes(2), 30 * times, 1e-9);
    EXPECT_NEAR(votes(3), 25 * times, 1e-9);
  }
  EXPECT_DOUBLE_EQ(nationalVotes(game, hall), 0);
  EXPECT_DOUBLE_EQ(nationalVotes(game, ashdown), 0);
}

TEST_F(Conventions, AOneDayConventionIsHeldWithoutAnOpeningStory) {
  TGameXml& game = Build();
  TParty* blue = blueParty(game);
  holdBlueContests(game, 5, 40);
  // With end equal to start, the convention is held on its first day. conventionAnnounced stays
  // false, and no story may contain "Convention starts!".
  blue->convention->endDate = blue->convention->startDate;
  game.today = blue->convention->startDate;
  game.announceConventions();
  EXPECT_TRUE(blue->conventionHeld);
  EXPECT_FALSE(blue->conventionAnnounced);
  ASSERT_GE(game.todaysNews->GetCount(), 1);
  for (int i = 0; i < game.todaysNews->GetCount(); ++i)
    EXPECT_EQ(game.todaysNews->GetStory(i)->GetHeadline().find("Convention starts!"), std::string::npos);
}
