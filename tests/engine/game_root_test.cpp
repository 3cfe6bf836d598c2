// The game root: look-ups, turn summaries, turns until a contest, the
// withdrawal of a candidate and the crusader-name pool.
#include <gtest/gtest.h>

#include "data/campaign/crusaders_box.h"
#include "data/elections/election_event.h"
#include "data/ads/endorsers.h"
#include "data/campaign/hq.h"
#include "data/world/issue.h"
#include "data/candidates/leader.h"
#include "data/news_polls/news_box.h"
#include "data/world/offer.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/relations.h"
#include "mini_game.h"
#include "platform/gfx/canvas.h"

using GameRoot = MiniGame;

// The fixture has three regions and four players: index 3 returns the nation, and 4 and -1 return
// null. Name look-up is case-sensitive. There is one leader debate and one news box, today's. A
// default-built game is empty, not constructed, and drawn with graphics.
TEST_F(GameRoot, LookUpsReturnNullOutOfRange) {
  TGameXml& game = Build();
  EXPECT_EQ(game.getRegion(3), game.nation.get());
  EXPECT_EQ(game.getRegion(4), nullptr);
  EXPECT_EQ(game.getRegion(-1), nullptr);
  EXPECT_EQ(game.getRegion(2)->id, "EAS");
  EXPECT_EQ(game.getPlayer(4), nullptr);
  EXPECT_EQ(game.getPlayer(-1), nullptr);
  EXPECT_EQ(game.getPlayerByName("RED2"), game.getPlayer(3));
  EXPECT_EQ(game.getPlayerByName("red2"), nullptr);
  EXPECT_NE(game.getLeaderDebate(0), nullptr);
  EXPECT_EQ(game.getLeaderDebate(1), nullptr);
  EXPECT_EQ(game.getNumNewsBoxes(), 1);
  EXPECT_EQ(game.getNewsBox(0), game.todaysNews);
  EXPECT_EQ(game.getNewsBox(1), nullptr);
  TGameXml empty;
  EXPECT_EQ(empty.getNumRegions(), 0);
  EXPECT_EQ(empty.getNumNewsBoxes(), 0);
  EXPECT_FALSE(empty.constructed);
  EXPECT_TRUE(empty.withGraphics);
}

// Trace: a leading empty message is dropped, "first" is kept, and two empties in a row collapse
// into one, leaving {"first", ""}.
TEST_F(GameRoot, EmptyMessagesSeparateButNeverLeadOrRepeat) {
  TGameXml& game = Build();
  game.addPlayerMessage(1, "", true);
  game.addPlayerMessage(1, "first", true);
  game.addPlayerMessage(1, "", true);
  game.addPlayerMessage(1, "", true);
  EXPECT_EQ(kzt_test::LinesOf(game.getPlayer(1)->turnSummary), (std::vector<std::string>{"first", ""}));
  // Not only for that player: everyone gets it, whatever the number.
  game.addPlayerMessage(5, "all", false);
  // Player number 5 does not exist, yet every summary ends with "all".
  for (const auto& p : game.players) EXPECT_EQ(p->turnSummary[p->turnSummary.Count() - 1], "all");
  game.clearTurnSummaries();
  for (const auto& p : game.players) EXPECT_EQ(p->turnSummary.Count(), 0);
  // Writes slot 2 of every player's whereabouts.
  game.setTextForAllPlayers(2, "Lorn moved to North.");
  for (const auto& p : game.players) EXPECT_EQ(p->whereabouts[2], "Lorn moved to North.");
}

// With 7 days a turn, the turns expected for each distance: 10 and 7 days give 2, while 3 days
// (less than a turn), the contest day and a date already past give 0.
TEST_F(GameRoot, TurnsUntilAContest) {
  TGameXml& game = Build();
  game.daysPerTurn = 7;
  const TParty* blue = game.parties->GetPartyByName("BLU");
  const TDateTime contest = game.nation->GetElectionEventForParty(blue)->date;
  struct Case {
    int daysAway;
    int turns;
  };
  for (const Case c : {Case{10, 2}, Case{3, 0}, Case{7, 2}, Case{0, 0}, Case{-2, 0}}) {
    game.today = contest - c.daysAway;
    EXPECT_EQ(game.getTurnsUntilContest(blue), c.turns) << c.daysAway;
  }
  // The general election: turns until its campaign plus a turn a day after.
  game.today = game.generalElectionStart - 14;
  // Worked case: 14 days before the campaign at 7 days a turn gives 2 turns, plus 1, plus one turn
  // for each day from the campaign start to election day.
  EXPECT_EQ(game.getTurnsUntilContest(nullptr), 2 + 1 + DaysBetween(game.generalElectionStart, game.electionDay));
  game.today = game.generalElectionStart + 1;
  // Inside the campaign, each remaining day is one turn.
  EXPECT_EQ(game.getTurnsUntilContest(nullptr), DaysBetween(game.today, game.electionDay));
}

// Turn length: 20 days before the campaign gives 7; 3 days before gives 3, the days left; from the
// campaign start it is 1.
TEST_F(GameRoot, DaysPerTurnShortenBeforeTheGeneralElection) {
  TGameXml& game = Build();
  game.today = game.generalElectionStart - 20;
  game.setDaysPerTurn();
  EXPECT_EQ(game.daysPerTurn, 7);
  game.today = game.generalElectionStart - 3;
  game.setDaysPerTurn();
  EXPECT_EQ(game.daysPerTurn, 3);
  game.today = game.generalElectionStart;
  game.setDaysPerTurn();
  EXPECT_EQ(game.daysPerTurn, 1);
}

// Players are BLU1, BLU2, RED1, RED2 at 0 to 3; BLU2 leaves, and every table keyed by player
// number must drop his entry and shift the later ones down by one.
TEST_F(GameRoot, WithdrawalRenumbersEveryPerPlayerTable) {
  TGameXml& game = Build();
  TPlayer* leaving = game.getPlayer(1);  // BLU2
  TLeader* red1 = game.getPlayer(2)->leader.get();
  TLeader* blu1 = game.getPlayer(0)->leader.get();
  // Endorser 0 leans toward player 3 and ends toward 2 after the shift; endorser 1, decided on the
  // leaving player, ends "endorsed" toward player 0.
  game.endorsers->SetStatus(0, "leaning", 3);
  game.endorsers->SetStatus(1, "decided", 1);
  // Per-player cells 10 to 13; removing cell 1 leaves 10, 12, 13.
  for (int i = 0; i < 4; ++i) game.playerTable.setValue(i, 10 + i);
  game.todaysNews->AddStory(3, -1, 1, 0, "Red Two Rallies", 0);
  // BLU1's level toward RED1, slot 2, must follow him to slot 1.
  blu1->relations->SetRelationLevel(2, 77);
  game.setTextForAllPlayers(3, "Red two stayed in East.");
  // An offer from RED1 to the leaving candidate holding 5 of RED1's PIPs; the withdrawal drops the
  // offer, and those 5 PIPs end up back with RED1.
  auto pips = std::make_unique<TNumberList<int>>();
  pips->Add(5, red1);
  const int redPips = red1->relations->GetPIPs(red1);
  red1->relations->offers.push_back(std::make_unique<TOffer>(red1, leaving->leader.get(), std::move(pips), 0, false,
                                                             false, false, false, false, false, false, false));
  // The current player is the one leaving; afterwards it must be player 0.
  game.currentPlayer = leaving;
  TBitmap before;
  // A copy of the strip before the withdrawal, to compare cell by cell.
  before.Assign(game.colourStrip.get());

  game.withdrawPlayer(leaving);

  ASSERT_EQ(game.getNumPlayers(), 3);
  EXPECT_EQ(game.getPlayer(1)->leader.get(), red1);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(game.getPlayer(p)->playerIndex, p);
  EXPECT_EQ(game.endorsers->GetStatusCandidate(0), 2);
  EXPECT_EQ(game.endorsers->GetStatus(0), "leaning");
  EXPECT_EQ(game.endorsers->GetStatus(1), "endorsed");
  EXPECT_EQ(game.endorsers->GetStatusCandidate(1), 0);
  EXPECT_EQ(game.playerTable.getNumCells(), 3);
  EXPECT_EQ(game.playerTable.getValue(0), 10);
  EXPECT_EQ(game.playerTable.getValue(1), 12);
  EXPECT_EQ(game.playerTable.getValue(2), 13);
  EXPECT_EQ(game.todaysNews->getWhoAbout(0), 2);
  EXPECT_EQ(blu1->relations->GetRelationLevel(1), 77);
  EXPECT_EQ(red1->relations->ownSlot, 1);
  EXPECT_EQ(game.getPlayer(0)->whereabouts[2], "Red two stayed in East.");
  EXPECT_TRUE(red1->relations->offers.empty());
  EXPECT_EQ(red1->relations->GetPIPs(red1), redPips + 5);
  EXPECT_EQ(game.currentPlayer, game.getPlayer(0));
  EXPECT_TRUE(game.playerWithdrew);
  EXPECT_EQ(game.parties->GetPartyByName("BLU")->GetLeaderCount(), 1);
  // Issue 6 of every region, the nation included, must hold three momentum entries, one per player
  // left.
  for (int r = 0; r <= game.getNumRegions(); ++r)
    EXPECT_EQ(game.getRegion(r)->issues->GetIssue(6)->GetMomentumCount(), 3);

  // The strip loses one cell in each section; the others keep their
  // pictures, pixel for pixel over the strip's whole height.
  EXPECT_EQ(game.colourStrip->getWidth(), before.getWidth() - 242);
  ASSERT_EQ(game.colourStrip->getHeight(), before.getHeight());
  for (int kind = 0; kind < TGameXml::kStripSections; ++kind)
    for (const auto& [oldNumber, newNumber] : {std::pair{0, 0}, std::pair{2, 1}, std::pair{3, 2}}) {
      const int w = TGameXml::stripCellWidth(kind);
      int differing = 0;
      for (int x = 0; x < w; ++x)
        for (int y = 0; y < before.getHeight(); ++y) {
          // Section starts depend on the player count, so the same cell is read at its old offset
          // for four players and its new offset for three.
          const int xOld = TGameXml::stripSectionStart(kind, 4) + oldNumber * w + x;
          const int xNew = TGameXml::stripSectionStart(kind, 3) + newNumber * w + x;
          differing += game.colourStrip->Canvas->GetPixel(xNew, y) != before.Canvas->GetPixel(xOld, y);
        }
      EXPECT_EQ(differing, 0) << "section " << kind << " player " << oldNumber;
    }
}

// The second withdrawal draws into the memory of the strip before the
// first: nothing of that older strip may show. The fixture's pictures fill
// their cells exactly, so the strip is the one built anew for the two left.
TEST_F(GameRoot, WithdrawalsOneAfterAnotherLeaveTheStripABuildWouldMake) {
  // Withdrawing player 1 and then the new player 0 takes the game from four players to two.
  TGameXml& game = Build();
  game.withdrawPlayer(game.getPlayer(1));
  game.withdrawPlayer(game.getPlayer(0));
  TBitmap shrunk;
  shrunk.Assign(game.colourStrip.get());
  // Rebuilding the graphics for the two remaining players must give the same strip that the
  // withdrawals left.
  game.loadCandidateGraphics();
  ASSERT_EQ(shrunk.getWidth(), 2 * 242);
  ASSERT_EQ(game.colourStrip->getWidth(), shrunk.getWidth());
  ASSERT_EQ(game.colourStrip->getHeight(), shrunk.getHeight());
  int differing = 0;
  for (int x = 0; x < shrunk.getWidth(); ++x)
    for (int y = 0; y < shrunk.getHeight(); ++y)
      differing += game.colourStrip->Canvas->GetPixel(x, y) != shrunk.Canvas->GetPixel(x, y);
  EXPECT_EQ(differing, 0);
  // The shrunk strip stays transparent.
  EXPECT_TRUE(shrunk.Transparent);
}

// Candidates of both parties leaving together, a turn into the game (polls
// shared between the candidates, the party polls and the history), leave
// the game as their withdrawals one after another leave it: the whole saved
// text and the colour strip, pixel for pixel.
TEST_F(GameRoot, CandidatesLeavingTogetherLeaveTheGameAsOneAfterAnotherWould) {
  // Builds a game, sets every player's control to 1, begins the game and plays a turn under seed
  // 17, then takes a private poll for player 3. The game and its data are moved out of the fixture
  // together, so a second call can build again.
  const auto aTurnIn = [this] {
    Build();
    TScopedRandom seeded(std::make_unique<TSeededRandom>(17));
    for (const auto& p : game->players) p->control = 1;
    game->beginGame();
    game->processTurn();
    // A private poll: entries of his own, shared with no other poll.
    game->takePoll(game->getPlayer(3));
    return std::pair(std::move(game), std::move(data));
  };
  auto [oneByOne, oneByOneData] = aTurnIn();
  auto [together, togetherData] = aTurnIn();
  ASSERT_EQ(together->getNumPlayers(), 4);
  {
    // Both routes withdraw under the same seed 3, so any random draws during withdrawal match.
    TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
    oneByOne->withdrawPlayer(oneByOne->getPlayer(1));
    // After BLU2 leaves, RED1 has moved to index 1, so the second call removes the same two
    // candidates as the joint call.
    oneByOne->withdrawPlayer(oneByOne->getPlayer(1));
  }
  {
    TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
    together->withdrawPlayers({together->getPlayer(1), together->getPlayer(2)});
  }
  ASSERT_EQ(together->getNumPlayers(), 2);
  EXPECT_EQ(together->getPlayer(1)->leader->id, "RED2");
  TStringList a, b;
  oneByOne->saveState(a);
  together->saveState(b);
  ASSERT_EQ(a.Count(), b.Count());
  // Reports the first differing saved line, numbered from 1.
  for (int line = 0; line < a.Count(); ++line) ASSERT_EQ(a[line], b[line]) << "line " << line + 1;

  ASSERT_EQ(together->colourStrip->getWidth(), 2 * 242);
  ASSERT_EQ(together->colourStrip->getWidth(), oneByOne->colourStrip->getWidth());
  ASSERT_EQ(together->colourStrip->getHeight(), oneByOne->colourStrip->getHeight());
  int differing = 0;
  for (int x = 0; x < together->colourStrip->getWidth(); ++x)
    for (int y = 0; y < together->colourStrip->getHeight(); ++y)
      differing += together->colourStrip->Canvas->GetPixel(x, y) != oneByOne->colourStrip->Canvas->GetPixel(x, y);
  EXPECT_EQ(differing, 0);
}

// BLU2 leaves, then BLU1, which empties the blue party; endorser 0, decided on player 0, must keep
// "decided".
TEST_F(GameRoot, WithdrawingTheLastOfAPartyKeepsItsEndorsersStatus) {
  TGameXml& game = Build();
  game.withdrawPlayer(game.getPlayer(1));
  game.endorsers->SetStatus(0, "decided", 0);
  game.withdrawPlayer(game.getPlayer(0));  // the blue party is empty now
  EXPECT_EQ(game.endorsers->GetStatus(0), "decided");
  EXPECT_EQ(game.getNumPlayers(), 2);
  EXPECT_EQ(game.currentPlayer, nullptr);  // no human left
  // A player who is not in the game is ignored, and the count stays at 2.
  TPlayer stranger(&game, 1, nullptr, 1);
  game.withdrawPlayer(&stranger);
  EXPECT_EQ(game.getNumPlayers(), 2);
}

// BLU1's templates make up the pool at the start, in template order.
TEST_F(GameRoot, CrusadersAreHiredFromOnePool) {
  TGameXml& game = Build();
  TPlayer& blu1 = *game.getPlayer(0);
  TLeader& leader = *blu1.leader;
  const CrusaderStruct first = leader.GetCrusaderTemplate(0);
  TStringList free;
  game.getAvailableCrusaders(0, free);
  EXPECT_EQ(free.Count(), leader.GetCrusaderTemplateCount());
  EXPECT_EQ(free[0], first.name);

  // PIPs exactly the cost: hired, down to 0; the name leaves the pool.
  leader.relations->AddPIPs(&leader, first.cost - leader.relations->GetPIPs(&leader));
  ASSERT_TRUE(game.hireCrusader(0, first.name));
  EXPECT_EQ(leader.relations->GetPIPs(&leader), 0);
  EXPECT_EQ(game.crusaderNames.IndexOf(first.name), -1);
  EXPECT_EQ(blu1.hq->crusaders->pendingName, first.name);
  EXPECT_FALSE(game.hireCrusader(1, first.name));  // another candidate cannot have him

  // A second hire while one is in progress is refused without cost.
  const CrusaderStruct second = leader.GetCrusaderTemplate(1);
  leader.relations->AddPIPs(&leader, 50);
  EXPECT_FALSE(game.hireCrusader(0, second.name));
  EXPECT_EQ(leader.relations->GetPIPs(&leader), 50);
  EXPECT_GE(game.crusaderNames.IndexOf(second.name), 0);

  // Dismissing with an empty name cancels the hire and refunds it.
  game.dismissCrusader(0, "");
  EXPECT_FALSE(blu1.hq->crusaders->IsHiring());
  EXPECT_EQ(leader.relations->GetPIPs(&leader), 50 + first.cost);
  EXPECT_GE(game.crusaderNames.IndexOf(first.name), 0);

  // Too few PIPs: nothing changes.
  leader.relations->AddPIPs(&leader, second.cost - 1 - leader.relations->GetPIPs(&leader));
  EXPECT_FALSE(game.hireCrusader(0, second.name));
  EXPECT_EQ(leader.relations->GetPIPs(&leader), second.cost - 1);

  // The first name is back in the pool after the dismissal, so returning it again adds no
  // duplicate.
  const int pool = game.crusaderNames.Count();
  game.returnCrusaderName(first.name);
  EXPECT_EQ(game.crusaderNames.Count(), pool);
}
