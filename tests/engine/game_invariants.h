// The checks that hold after every simulated day of any game, for the
// headless games of the engine and the screens.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/activities/activity.h"
#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/ads/ad_box.h"
#include "data/ads/endorsers.h"
#include "data/campaign/hq.h"
#include "data/campaign/spies_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/convention.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/regions/people.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/vote_categories.h"
#include "engine/game_xml.h"
#include "shared/number_list.h"
#include "shared/saved_state.h"

inline void collectLeaves(TPoliticalUnit* unit, std::vector<TPoliticalUnit*>& leaves) {
  if (unit->people) leaves.push_back(unit);
  for (const auto& child : unit->children) collectLeaves(child.get(), leaves);
}

inline void collectUnits(TPoliticalUnit* unit, std::vector<TPoliticalUnit*>& units) {
  for (const auto& child : unit->children) collectUnits(child.get(), units);
  units.push_back(unit);
}

inline double voters(const TPoliticalUnit& leaf) {
  double sum = 0;
  for (const auto& block : leaf.people->Persons()) sum += block->votes;
  return sum;
}

// A player number some object holds: a player in the game, or -1 (nobody).
inline bool validPlayer(int n, int players) { return n >= -1 && n < players; }

// The checks that hold after every simulated day of any game.
class TInvariants {
 public:
  explicit TInvariants(TGameXml& game) : game(game) {
    collectLeaves(game.nation.get(), leaves);
    collectUnits(game.nation.get(), units);
    for (const TPoliticalUnit* leaf : leaves) start.push_back(voters(*leaf));
    // Resting tops a candidate up to 100; an activity that costs negative
    // energy gives it, held only within what a save keeps. A running mate
    // chosen from the candidates keeps the energy he had as one.
    for (const auto* activities : {&game.leaderActivities, &game.viceLeaderActivities})
      for (const auto& activity : *activities)
        if (activity->energyPoints < 0) mostEnergy = kSavedNumber;
  }

  void Check() {
    ++days;
    const int n = game.getNumPlayers();
    for (size_t i = 0; i < leaves.size(); ++i) {
      ASSERT_NEAR(voters(*leaves[i]), start[i], 1e-6 * std::max(1.0, start[i])) << leaves[i]->id;
      for (const auto& block : leaves[i]->people->Persons())
        ASSERT_TRUE(std::isfinite(block->votes) && block->votes >= 0) << leaves[i]->id << " " << block->votes;
    }
    for (TPoliticalUnit* unit : units) {
      for (int c = 0; c < unit->GetElectionEventCount(); ++c) {
        const TElectionEvent& contest = *unit->GetElectionEvent(c);
        const TSeats& seats = *contest.seats;
        int handedOut = 0;
        for (int k = 0; k < seats.seats.Count(); ++k) {
          ASSERT_GE(seats.seats.GetValue(k), 0) << unit->id;
          handedOut += seats.seats.GetValue(k);
        }
        ASSERT_EQ(handedOut, seats.allocatedSeats) << unit->id << " contest " << c << " held " << contest.held << " day " << days << " type " << contest.electionType << " entries " << seats.seats.Count();
        ASSERT_EQ(seats.allocatedSeats + seats.seatsLeft, seats.totalSeats) << unit->id << " contest " << c;
        ASSERT_LE(seats.allocatedSeats, seats.totalSeats) << unit->id;
        const TPercentages& shares = *seats.percentages;
        ASSERT_TRUE(std::isfinite(shares.grandTotal) && shares.grandTotal >= 0) << unit->id;
        // The shares are rebuilt when a poll is taken or a contest held; a
        // candidate who withdraws in between leaves with his entries, while
        // the grand total keeps his voters until then.
        const double sum = shares.totalVotes.Sum() + shares.undecidedVotes.Sum();
        ASSERT_LE(sum, shares.grandTotal * (1 + 1e-9) + 1e-6) << unit->id << " contest " << c;
        // What a save or a turn text of the day must hold to be read.
        ASSERT_EQ(shares.CountFault(unit->VoterReach()), "") << unit->id << " contest " << c;
      }
      const int owner = unit->issues ? unit->issues->issueLeader : -1;
      ASSERT_TRUE(validPlayer(owner, n)) << unit->id;
    }
    ASSERT_TRUE(game.hotSeatIndex >= -1 && game.hotSeatIndex < n);
    for (int i = 0; i < game.todaysNews->GetCount(); ++i)
      ASSERT_TRUE(validPlayer(game.todaysNews->GetStory(i)->whoAbout, n)) << game.todaysNews->GetStory(i)->headline;
    for (int i = 0; i < n; ++i) {
      const TPlayer& player = *game.getPlayer(i);
      const std::string who = player.leader->id;
      ASSERT_EQ(player.playerIndex, i);
      ASSERT_LE(player.leader->energy, mostEnergy) << who;
      if (player.viceLeader) {
        ASSERT_GE(player.viceLeader->energy, 0) << who;
        ASSERT_LE(player.viceLeader->energy, mostEnergy) << who;
      }
      // Commitments can outgrow a shrinking capacity; the overload costs
      // energy each day instead, so only the counts themselves are bounded.
      ASSERT_GE(player.hq->cpSpent, 0) << who;
      ASSERT_GE(player.hq->cpTotal, 0) << who;
      for (int slot = 0; slot < Theme::kSlots; ++slot)
        ASSERT_TRUE(validPlayer(player.theme->GetSlotWho(slot), n)) << who << " theme " << slot;
      for (int ad = 0; ad < player.adBox->GetCount(); ++ad)
        ASSERT_TRUE(validPlayer(player.adBox->GetTargetPlayer(ad), n)) << who << " ad " << ad;
      for (int s = 0; s < player.spies->GetCount(); ++s)
        ASSERT_TRUE(validPlayer(player.spies->GetSpyTarget(s), n)) << who << " spy " << s;
      for (int b = 0; b < player.research->GetCount(); ++b)
        ASSERT_TRUE(validPlayer(player.research->GetTarget(b), n)) << who << " research " << b;
    }
    for (int e = 0; e < game.endorsers->GetCount(); ++e) {
      ASSERT_TRUE(validPlayer(game.endorsers->GetEndorsedCandidate(e), n)) << "endorser " << e;
      ASSERT_TRUE(validPlayer(game.endorsers->GetEndorser(e)->GetStatusCandidate(), n)) << "endorser " << e;
    }
  }

  TGameXml& game;
  std::vector<TPoliticalUnit*> leaves, units;
  std::vector<double> start;
  int mostEnergy = 100;
  int days = 0;
};
