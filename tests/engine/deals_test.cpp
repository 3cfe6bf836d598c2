// Deals between candidates: the computer's acceptance chance, what an
// accepted deal does, forged offers refused, voters and delegates handed
// on, the offers settled on the first day of a turn, coalitions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/activities/theme.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/people.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/vote_categories.h"
#include "data/world/issue.h"
#include "data/world/offer.h"
#include "data/world/relations.h"
#include "mini_game.h"

using Deals = MiniGame;

namespace {

// Player numbers of the mini scenario.
constexpr int kBlue1 = 0;  // human
constexpr int kBlue2 = 1;
constexpr int kRed1 = 2;
constexpr int kRed2 = 3;

TLeader* leaderOf(TGameXml& game, int n) { return game.getPlayer(n)->leader.get(); }

TPoliticalUnit* leaf(TGameXml& game, int n) { return game.getRegion(n); }

// Replaces a leaf's voters by one committed block per (candidate, votes).
void setVoters(TPoliticalUnit* region, std::initializer_list<std::pair<TLeader*, double>> blocks) {
  TPeople& people = *region->people;
  people.ClearPersons();
  for (const auto& [candidate, votes] : blocks) {
    TPerson block;
    block.candidate = candidate;
    block.party = candidate->party;
    block.category = 0;
    block.votes = votes;
    people.AddPerson(block);
  }
  people.UpdateVoterTotal();
}

double votes(TPoliticalUnit* region, TLeader* candidate) {
  double sum = 0;
  for (int c = 0; c < 4; ++c) sum += region->people->GetVotes(candidate, c, nullptr);
  return sum;
}

std::unique_ptr<TOffer> makeOffer(TLeader* from, TLeader* to) {
  auto offer = std::make_unique<TOffer>(from, to, nullptr, 0, false, false, false, false, false, false, false, false);
  offer->state = TOffer::kOpen;
  return offer;
}

std::unique_ptr<TNumberList<int>> pipList(TLeader* source, int amount) {
  auto list = std::make_unique<TNumberList<int>>();
  list->Add(amount, source);
  return list;
}

std::string lastHeadline(TGameXml& game) {
  const TNewsBox& box = *game.todaysNews;
  return box.GetCount() > 0 ? box.GetStory(box.GetCount() - 1)->GetHeadline() : std::string();
}

}  // namespace

TEST_F(Deals, AcceptanceChanceOfAComputerCandidate) {
  TGameXml& game = Build();
  TLeader* f = leaderOf(game, kBlue1);
  TLeader* t = leaderOf(game, kBlue2);
  t->relations->SetRelationLevel(kBlue1, 50);
  // Branch B: PIPs and what the offerer gives; no poll, so no ranks.
  struct Case {
    const char* name;
    bool offeredWithdrawal;
    int asked, offered, expected;
  };
  const Case cases[] = {
      {"PIPs alone", false, 0, 5, 100},
      {"more PIPs than asked and nothing else", false, 3, 5, 100},
      {"fewer PIPs than asked", false, 10, 5, -25},
      {"a pure withdrawal", true, 0, 0, 100},
      {"a withdrawal for PIPs asked", true, 2, 0, 15},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game.getOfferAcceptanceChance(f, t, false, false, false, c.offeredWithdrawal, false, false, false,
                                            c.asked, c.offered),
              c.expected)
        << c.name;
  // A ticket that already has a running mate has no place to ask for.
  game.getPlayer(kBlue2)->SetViceLeader(leaderOf(game, kRed2)->CreateViceLeader());
  EXPECT_EQ(game.getOfferAcceptanceChance(f, t, true, false, false, false, false, false, false, 0, 0), 0);

  // Branch A: asked to step down. Without a primaries poll the willingness
  // is -1000, and the result is not clamped.
  const int withdrawAt[] = {-1010, -1020, -1035};
  for (int difficulty = 0; difficulty < 3; ++difficulty) {
    game.computer_difficulty = difficulty;
    EXPECT_EQ(game.getOfferAcceptanceChance(f, t, false, false, true, false, false, false, false, 0, 0),
              withdrawAt[difficulty])
        << difficulty;
  }
  game.computer_difficulty = 0;
  TLeader* red = leaderOf(game, kRed1);
  red->relations->SetRelationLevel(kBlue1, 50);
  const int r = game.getIssueDistancePercent(f, red);
  EXPECT_EQ(game.getOfferAcceptanceChance(f, red, false, false, false, false, true, false, false, 0, 0),
            -1000 - 20 - r - 5 * red->party->established);
}

TEST_F(Deals, AnAcceptedOfferMovesPipsAndMakesAPact) {
  TGameXml& game = Build();
  TLeader* f = leaderOf(game, kBlue2);
  TLeader* t = leaderOf(game, kRed1);
  game.setRelationBothWays(f, t, 40);
  const int fOwn = f->relations->GetPIPs(f);
  const int tOwn = t->relations->GetPIPs(t);
  ASSERT_GE(tOwn, 3);
  Theme& fTheme = *game.getPlayer(kBlue2)->theme;
  fTheme.SetSlotIssue(5, 0);
  fTheme.SetSlotWho(kRed1, 0);
  auto offer = std::make_unique<TOffer>(f, t, pipList(f, 4), 3, true, false, false, false, false, false, false, false);
  // The offered PIPs left the offerer when he made the offer.
  f->relations->AddPIPs(f, -4);

  ASSERT_TRUE(game.acceptOffer(offer.get(), TOffer::kOpen));
  EXPECT_EQ(offer->state, TOffer::kAccepted);
  EXPECT_EQ(f->relations->GetPIPs(t), 3);
  EXPECT_EQ(t->relations->GetPIPs(t), tOwn - 3);
  EXPECT_EQ(t->relations->GetPIPs(f), 4);
  EXPECT_EQ(f->relations->GetPIPs(f), fOwn - 4);
  EXPECT_EQ(f->relations->relationLevel[kRed1], 60);
  EXPECT_EQ(t->relations->relationLevel[kBlue2], 60);
  EXPECT_TRUE(f->relations->HasPact(t));
  EXPECT_TRUE(t->relations->HasPact(f));
  EXPECT_EQ(fTheme.GetSlotWho(0), kBlue2);
  EXPECT_FALSE(game.getPlayer(kBlue2)->outOfRace);
  EXPECT_FALSE(game.getPlayer(kRed1)->outOfRace);
}

TEST_F(Deals, AForgedOfferIsRefusedWithNothingChanged) {
  TGameXml& game = Build();
  TLeader* f = leaderOf(game, kBlue2);
  TLeader* t = leaderOf(game, kRed1);
  const int fOwn = f->relations->GetPIPs(f);
  const int tOwn = t->relations->GetPIPs(t);
  TLeader stranger(game.getNumRegions(), 9);
  struct Case {
    const char* name;
    TLeader* from;
    TLeader* to;
    int offered, asked;
  };
  const Case cases[] = {
      {"unknown candidate", f, &stranger, 1, 0},         {"offer to himself", f, f, 1, 0},
      {"negative amount offered", f, t, -5, 0},          {"negative amount asked", f, t, 0, -5},
      {"more than the target holds", f, t, 0, tOwn + 1},
  };
  for (const Case& c : cases) {
    auto offer = std::make_unique<TOffer>(c.from, c.to, pipList(f, c.offered), c.asked, false, false, false, true,
                                          false, false, false, false);
    EXPECT_FALSE(game.acceptOffer(offer.get(), TOffer::kOpen)) << c.name;
    EXPECT_EQ(offer->state, TOffer::kRejected) << c.name;
    EXPECT_FALSE(game.getPlayer(kBlue2)->outOfRace) << c.name;
    EXPECT_EQ(t->relations->GetPIPs(t), tOwn) << c.name;
    EXPECT_EQ(t->relations->GetPIPs(f), -1) << c.name;
    EXPECT_EQ(game.todaysNews->GetCount(), 0) << c.name;
    // A rejection hands the listed PIPs back, as for any refused offer.
    f->relations->AddPIPs(f, fOwn - f->relations->GetPIPs(f));
  }
}

TEST_F(Deals, AnEndorsementHandsVotersAndDelegatesToTheEndorsed) {
  TGameXml& game = Build();
  TLeader* f = leaderOf(game, kRed2);
  TLeader* t = leaderOf(game, kRed1);
  for (const auto& p : game.players) p->leader->appeal = 100;
  TPoliticalUnit* north = leaf(game, 0);
  setVoters(north, {{f, 100}, {t, 50}, {leaderOf(game, kBlue1), 50}});
  TElectionEvent* caucus = leaf(game, 1)->GetElectionEventForParty(f->party);
  caucus->held = true;
  caucus->seats->SetSeats(5, f);
  caucus->seats->SetSeats(7, t);
  const int poolBefore = f->party->GetViceLeaderCount();

  auto offer = makeOffer(f, t);
  offer->giveEndorsement = true;
  ASSERT_TRUE(game.acceptOffer(offer.get(), TOffer::kOpen));
  EXPECT_TRUE(game.getPlayer(kRed2)->outOfRace);
  EXPECT_EQ(f->party->GetViceLeaderCount(), poolBefore + 1);
  EXPECT_EQ(lastHeadline(game), "Nettlefield Endorses Gillan, Withdraws from Race");
  EXPECT_EQ(game.getPlayer(kBlue1)->messages.Count(), 1);
  // 30 % first; the rest goes to rivals of the same party, so all to him.
  EXPECT_DOUBLE_EQ(votes(north, f), 0);
  EXPECT_DOUBLE_EQ(votes(north, t), 150);
  EXPECT_EQ(caucus->seats->GetSeats(t), 12);
  EXPECT_EQ(caucus->seats->GetSeats(f), 0);
}

TEST_F(Deals, ARunningMatePlaceAskedMakesTheHumanTheComputersMate) {
  TGameXml& game = Build();
  TLeader* f = leaderOf(game, kBlue1);  // human
  TLeader* t = leaderOf(game, kBlue2);  // computer
  auto offer = makeOffer(f, t);
  offer->askViceLeader = true;
  // Both flags that withdraw him: he leaves once.
  offer->giveWithdrawal = true;
  ASSERT_TRUE(game.acceptOffer(offer.get(), TOffer::kOpen));
  TPlayer& head = *game.getPlayer(kBlue2);
  ASSERT_TRUE(head.viceLeader);
  EXPECT_EQ(head.viceLeader->lastName, "Dunmere");
  EXPECT_TRUE(head.viceLeaderChosen);
  EXPECT_TRUE(head.takeOverPending);
  EXPECT_TRUE(game.getPlayer(kBlue1)->outOfRace);
  EXPECT_EQ(game.todaysNews->GetCount(), 1);
  EXPECT_EQ(lastHeadline(game), "Dunmere Becomes Kettering's Vice-Presidential Candidate");
}

TEST_F(Deals, VotersAreSharedByClosenessAndVoterWeight) {
  TGameXml& game = Build();
  TLeader* w = leaderOf(game, kBlue1);
  TLeader* near = leaderOf(game, kBlue2);
  TLeader* far = leaderOf(game, kRed1);
  game.getPlayer(kRed2)->outOfRace = true;
  near->appeal = far->appeal = 100;
  w->SetDistanceTo(near, 1);
  w->SetDistanceTo(far, 3);
  TPoliticalUnit* north = leaf(game, 0);
  // Equal voters: shares 3/4 and 1/4. Each move takes its share of what
  // the leaver still holds.
  setVoters(north, {{w, 100}, {near, 50}, {far, 50}});
  game.redistributeSupport(north, w, nullptr, false, 0, 0, 100);
  EXPECT_DOUBLE_EQ(votes(north, near), 125);
  EXPECT_DOUBLE_EQ(votes(north, far), 56.25);

  // Neither has a voter there: the distances alone share them out, where
  // the voter weights would divide by zero.
  setVoters(north, {{w, 100}});
  game.redistributeSupport(north, w, nullptr, false, 0, 0, 100);
  EXPECT_DOUBLE_EQ(votes(north, near), 75);
  EXPECT_DOUBLE_EQ(votes(north, far), 6.25);

  // With a party filter only his party's rival counts, and takes all.
  setVoters(north, {{w, 100}, {near, 10}, {far, 10}});
  game.redistributeSupport(game.getNation(), w, w->party, false, 0, 0, 100);
  EXPECT_DOUBLE_EQ(votes(north, near), 110);
  EXPECT_DOUBLE_EQ(votes(north, w), 0);
}

TEST_F(Deals, DelegatesAreSharedByClosenessWithTheRemainderToTheFirst) {
  TGameXml& game = Build();
  // A third candidate for Blue: Red's first joins the party.
  TLeader* third = leaderOf(game, kRed1);
  TParty* blue = leaderOf(game, kBlue1)->party;
  third->party->leaders.erase(third->party->leaders.begin());
  third->party = blue;
  blue->leaders.push_back(third);
  TLeader* w = leaderOf(game, kBlue1);
  TLeader* near = leaderOf(game, kBlue2);
  w->SetDistanceTo(near, 1);
  w->SetDistanceTo(third, 3);
  TElectionEvent* primary = leaf(game, 0)->GetElectionEventForParty(blue);
  TElectionEvent* caucus = leaf(game, 1)->GetElectionEventForParty(blue);
  primary->held = true;
  primary->seats->SetSeats(7, w);
  caucus->seats->SetSeats(4, w);

  game.redistributeDelegates(game.getNation(), w, nullptr);
  // 7 x 0.75 = 5, 7 x 0.25 = 1, and the one left to the first: 6 and 1.
  EXPECT_EQ(primary->seats->GetSeats(near), 6);
  EXPECT_EQ(primary->seats->GetSeats(third), 1);
  EXPECT_EQ(primary->seats->GetSeats(w), 0);
  // A contest not yet held hands nothing on.
  EXPECT_EQ(caucus->seats->GetSeats(near), 0);
}

TEST_F(Deals, OffersAreSettledOnTheFirstDay) {
  TGameXml& game = Build();
  TLeader* computer = leaderOf(game, kBlue2);
  TLeader* human = leaderOf(game, kBlue1);
  computer->relations->offers.push_back(makeOffer(computer, leaderOf(game, kRed1)));
  computer->relations->offers.back()->giveWithdrawal = true;
  auto answered = makeOffer(human, computer);
  answered->givenPips = pipList(human, 2);
  answered->askWithdrawal = true;
  human->relations->offers.push_back(std::move(answered));
  const int humanOwn = human->relations->GetPIPs(human);
  game.daysPerTurn = 7;

  game.today = game.startDate + 1;
  game.resolveOffers();
  EXPECT_EQ(human->relations->offers.front()->state, TOffer::kOpen);

  game.today = game.startDate;
  {
    // Asked to withdraw with no poll behind it, the computer refuses
    // whatever the draw; a pure withdrawal to Red is taken at any draw.
    TScopedRandom scripted(std::vector<int>{0, 9999});
    game.resolveOffers();
  }
  EXPECT_EQ(human->relations->offers.front()->state, TOffer::kRejected);
  EXPECT_EQ(human->relations->GetPIPs(human), humanOwn + 2);
  EXPECT_TRUE(game.getPlayer(kBlue2)->outOfRace);
  ASSERT_EQ(computer->relations->offers.size(), 1u);
  EXPECT_EQ(computer->relations->offers.front()->state, TOffer::kAccepted);
  // The human's offer waits for his start-of-turn report.
  EXPECT_EQ(human->relations->offers.size(), 1u);
}

TEST_F(Deals, AComputersOffersStayAndAreSettledAgainEachTurn) {
  TGameXml& game = Build();
  game.daysPerTurn = 7;
  TLeader* red = leaderOf(game, kRed1);
  TLeader* human = leaderOf(game, kBlue1);
  TLeader* blue2 = leaderOf(game, kBlue2);
  // Red's endorsement waits for the human's answer; none yet, so refused.
  red->relations->offers.push_back(makeOffer(red, human));
  red->relations->offers.back()->giveEndorsement = true;
  // An offer with PIPs that Blue2 made while his player was a human's.
  auto left = makeOffer(blue2, leaderOf(game, kRed2));
  left->givenPips = pipList(blue2, 3);
  left->askWithdrawal = true;
  blue2->relations->offers.push_back(std::move(left));
  const int blue2Own = blue2->relations->GetPIPs(blue2);

  TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
  game.today = game.startDate;
  game.resolveOffers();
  ASSERT_EQ(red->relations->offers.size(), 1u);
  EXPECT_EQ(red->relations->offers.front()->state, TOffer::kRejected);
  EXPECT_FALSE(game.getPlayer(kRed1)->outOfRace);
  // Refused, its PIPs came back once and the offer is gone.
  EXPECT_EQ(blue2->relations->GetPIPs(blue2), blue2Own + 3);
  EXPECT_TRUE(blue2->relations->offers.empty());

  // The human takes it; the next first day carries it out.
  red->relations->offers.front()->state = TOffer::kAccepted;
  game.today = game.startDate + 7;
  game.resolveOffers();
  EXPECT_TRUE(game.getPlayer(kRed1)->outOfRace);
  EXPECT_EQ(lastHeadline(game), red->lastName + " Endorses " + human->lastName + ", Withdraws from Race");
  EXPECT_EQ(blue2->relations->GetPIPs(blue2), blue2Own + 3);
}

TEST_F(Deals, CoalitionAnswersChangeRelationsAndMakeNews) {
  TGameXml& game = Build();
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) game.getPlayer(a)->leader->relations->SetRelationLevel(b, 50);
  TRelations& blue = *leaderOf(game, kBlue1)->relations;
  blue.SetCoalitionResponse(kRed1, 1);
  blue.SetCoalitionResponse(kRed2, 3);
  leaderOf(game, kRed1)->relations->SetCoalitionResponse(kBlue2, 2);
  game.updateCoalitions();
  EXPECT_EQ(blue.relationLevel[kRed1], 60);
  EXPECT_EQ(blue.relationLevel[kRed2], 25);
  EXPECT_EQ(leaderOf(game, kRed1)->relations->relationLevel[kBlue2], 40);
  EXPECT_EQ(blue.GetCoalitionResponse(kRed1), 0);
  ASSERT_EQ(game.todaysNews->GetCount(), 3);
  std::vector<std::string> headlines;
  for (int i = 0; i < 3; ++i) headlines.push_back(game.todaysNews->GetStory(i)->GetHeadline());
  EXPECT_NE(std::find(headlines.begin(), headlines.end(), "BLU-RED Coalition!"), headlines.end());
  EXPECT_NE(std::find(headlines.begin(), headlines.end(), "Dunmere Withdraws From BLU-RED Coalition!"),
            headlines.end());
  EXPECT_NE(std::find(headlines.begin(), headlines.end(), "Kettering Refuses Gillan Coalition Offer"), headlines.end());
}

TEST_F(Deals, WillingnessFromTheDelegatesOfTheHeldContests) {
  TGameXml& game = Build();
  game.takePoll(nullptr);
  TLeader* first = leaderOf(game, kBlue1);
  TLeader* second = leaderOf(game, kBlue2);
  TParty* blue = first->party;
  blue->TakePrimaryPoll(game.pollHistory.back().get(), game.getNation(), 0);
  TPlayer& player = *game.getPlayer(kBlue2);
  ASSERT_TRUE(player.primaryPoll);
  player.primaryPoll->CopyFrom(*blue->GetLatestPoll());
  TElectionEvent* north = leaf(game, 0)->GetElectionEventForParty(blue);
  north->held = true;
  // Held: North's 15 and 5; the nation's entry ranks them.
  for (TPoliticalUnit* region : {leaf(game, 0), game.getNation()}) {
    TSeats* entry = player.primaryPoll->OwnRegionSeats(region);
    ASSERT_NE(entry, nullptr);
    entry->SetSeats(15, first);
    entry->SetSeats(5, second);
  }
  ASSERT_EQ(player.primaryPoll->GetTotalSeats(first, nullptr), 15);
  const double mom = game.getNation()->issues->GetWeightedMomentumByLeader(second);
  EXPECT_DOUBLE_EQ(game.getOfferWillingness(&player), (100 - 5.0 / 16 * 100 - 10 * mom) * 0.5 - 5);
  // The leader himself is never willing.
  game.getPlayer(kBlue1)->primaryPoll->CopyFrom(*player.primaryPoll);
  EXPECT_EQ(game.getOfferWillingness(game.getPlayer(kBlue1)), -1000);
  // A second behind a human leader offers to withdraw, on a 2 % roll.
  game.daysPerTurn = 7;
  game.today = game.startDate;
  std::vector<std::unique_ptr<TOffer>>& offers = second->relations->offers;
  {
    TScopedRandom scripted(std::vector<int>{0, 9999});
    game.aiConsiderOffers(&player);
  }
  EXPECT_TRUE(offers.empty());
  {
    TScopedRandom scripted(std::vector<int>{0, 0});
    game.aiConsiderOffers(&player);
  }
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0]->toLeader, first);
  EXPECT_TRUE(offers[0]->giveWithdrawal);
  EXPECT_FALSE(offers[0]->giveEndorsement);
  EXPECT_EQ(offers[0]->state, TOffer::kOpen);
  // Not on the turn's first day.
  game.today = game.startDate + 1;
  {
    TScopedRandom scripted(std::vector<int>{0, 0});
    game.aiConsiderOffers(&player);
  }
  EXPECT_EQ(offers.size(), 1u);

  // Before any delegate is won: at most -50.
  north->held = false;
  EXPECT_LE(game.getOfferWillingness(&player), -50);
}

// Branch B with ranks from the target's primaries poll (same party). Issue
// positions 4 and 6 on all eighteen issues of importance 1: distance 36,
// 8 %; relation 50 (a quarter: 12). The target is "behind" when not first
// and his turns to the contest + 5 fall below half his margin.
TEST_F(Deals, AcceptanceChanceByTheRanksOfThePoll) {
  struct Case {
    const char* name;
    bool offererFirst;
    bool behind;
    bool askedPlace, offeredPlace, offeredEndorsement, offeredPact;
    int expected;
  };
  const Case cases[] = {
      {"pact, target second", true, false, false, false, false, true, 12 - 45},
      {"pact, target second and behind", true, true, false, false, false, true, -10},
      {"pact, target first", false, true, false, false, false, true, 12 - 45},
      {"the first offers his ticket", true, false, false, true, false, false, 50 + 12 - 8},
      {"the second offers his ticket", false, false, false, true, false, false, -100},
      {"the first asks for the place", true, false, true, false, false, false, 75 + 12},
      {"the second asks the first", false, false, true, false, false, false, 25 + 12},
      {"an endorsement for nothing", true, false, false, false, true, false, 12 - 4 * 8 + 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGameXml& game = Build();
    TLeader* f = leaderOf(game, kBlue1);
    TLeader* t = leaderOf(game, kBlue2);
    t->relations->SetRelationLevel(kBlue1, 50);
    for (int s = 4; s < 22; ++s) {
      game.nation->issues->GetIssue(s)->importance = 1;
      f->GetIssuePosition(s)->position = 4;
      t->GetIssuePosition(s)->position = 6;
    }
    ASSERT_EQ(game.getIssueDistancePercent(f, t), 8);
    TPlayer& target = *game.getPlayer(kBlue2);
    {
      TScopedRandom seeded(std::make_unique<TSeededRandom>(2));
      game.takePoll(nullptr);
      game.takePoll(&target);
    }
    TSeats& nation = *target.primaryPoll->OwnRegionSeats(game.nation.get());
    nation.SetSeats(c.offererFirst ? 30 : 10, f);
    nation.SetSeats(c.offererFirst ? 10 : 30, t);
    ASSERT_EQ(nation.GetRank(f), c.offererFirst ? 1 : 2);
    // A margin of 2 x (turns + 5) is not behind; 2 more is.
    const int o = game.getTurnsUntilContest(t->party);
    const double margin = 2 * (o + 5) + (c.behind ? 2 : 0);
    TPercentages& shares = *nation.GetPercentages();
    shares.Clear();
    shares.AddVotes(f, VoteCategory::kCommitted, 50 + margin / 2);
    shares.AddVotes(t, VoteCategory::kCommitted, 50 - margin / 2);
    EXPECT_EQ(game.getOfferAcceptanceChance(f, t, c.askedPlace, c.offeredPlace, false, false, false,
                                            c.offeredEndorsement, c.offeredPact, 0, 0),
              c.expected);
  }
}
