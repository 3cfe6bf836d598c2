// Party conventions: the days booked into the candidates' schedules, the
// opening story, and on the last day the nomination, the losers' voters
// and a computer nominee's funding and running mate.
#include <algorithm>
#include <cmath>
#include <vector>

#include "data/world/money_scale.h"
#include "data/activities/activity.h"
#include "data/activities/policy_speeches_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/convention.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/news_box.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"

namespace {

std::unique_ptr<TActivity> conventionDay(const TParty& party, TDateTime day) {
  auto activity = std::make_unique<TActivity>();
  activity->SetKind(akConvention);
  activity->date = day;
  activity->name = party.name + " Convention";
  activity->region = party.convention->region ? party.convention->region->regionNumber : 0;
  return activity;
}

// The regions a move on `region` moves voters in, in the order it visits
// them: those with an electorate, the first found on each path down.
void collectElectorates(TPoliticalUnit* region, std::vector<TPoliticalUnit*>& out) {
  if (region->people) {
    out.push_back(region);
    return;
  }
  for (const auto& child : region->children) collectElectorates(child.get(), out);
}

}  // namespace

void TGameXml::scheduleConventions(TParty* party) {
  const TConvention* convention = party ? party->convention.get() : nullptr;
  if (!convention) return;
  const int now = WholeDay(today);
  const int start = WholeDay(convention->startDate);
  if (start - now > 6) return;
  int first = now;
  if (now < start) {
    first = start;
    addPlayerMessage(-1, party->name + " Convention starts on " + FormatDateTime("dddd", convention->startDate) + "!",
                     false);
  }
  const int last = std::min(WholeDay(convention->endDate), now + 6);
  for (int day = first; day <= last; ++day)
    for (TLeader* candidate : party->leaders) {
      candidate->AddActivity(conventionDay(*party, day));
      if (candidate->player && candidate->player->viceLeader)
        candidate->player->viceLeader->AddActivity(conventionDay(*party, day));
    }
}

void TGameXml::announceConventions() {
  if (!primaries_on) return;
  for (const auto& party : parties->parties) {
    const TConvention* convention = party->convention.get();
    if (!convention) continue;
    if (WholeDay(today) == WholeDay(convention->endDate)) {
      holdConvention(party.get());
    } else if (WholeDay(today) == WholeDay(convention->startDate)) {
      todaysNews->AddStory(-1, 0, party->established, 0,
                           party->name + " Convention starts! " + FormatDateTime("ddd dd mmm yyyy", today), 0);
      party->conventionAnnounced = true;
    }
  }
}

bool TGameXml::exceedsProjectedFunds(TLeader* candidate, TParty* party, int funds) {
  if (!candidate || !party || !candidate->player) return false;
  const double projected = getDaysToElection() * backgroundFundraising(candidate->player->playerIndex, false) + funds;
  return party->blockGrant > projected && party->blockGrant != 0;
}

void TGameXml::holdConvention(TParty* party) {
  TElectionEvent* contest = party ? nation->GetElectionEventForParty(party) : nullptr;
  if (!contest) return;
  contest->Hold();
  // Holding the nation's contest holds the regions' but leaves its own
  // delegate count as it was: the ballot must see the final numbers.
  nation->RecalculateSeats();
  // Who had left the race before the ballot: a runoff knocks out all but
  // two, and those it knocks out still join the running-mate pool.
  std::vector<const TLeader*> leftBefore;
  for (TLeader* candidate : party->leaders)
    if (candidate->player && candidate->player->outOfRace) leftBefore.push_back(candidate);
  bool majority = false;
  TLeader* winner = contest->seats->RunConvention(majority);
  if (winner && winner->player) {
    const std::vector<TLeader*> losers = [&] {
      std::vector<TLeader*> list;
      for (TLeader* candidate : party->leaders)
        if (candidate != winner) list.push_back(candidate);
      return list;
    }();
    for (TLeader* loser : losers) {
      // One who left by a deal this turn already waits in the pool (or sits
      // on a ticket); a second copy could be drawn twice.
      if (std::find(leftBefore.begin(), leftBefore.end(), loser) != leftBefore.end()) continue;
      party->AddViceLeader(loser->CreateViceLeader());
      if (loser->player) loser->player->outOfRace = true;
    }
    // A move on the nation is the same move in each electorate in turn, and
    // what it does in one reads nothing of another (who is in the race is
    // settled above): so each electorate takes every loser's moves while
    // its voters are at hand, rather than the nation being walked for each.
    std::vector<TPoliticalUnit*> electorates;
    collectElectorates(nation.get(), electorates);
    for (TPoliticalUnit* region : electorates)
      for (TLeader* loser : losers) {
        region->MoveVotes(winner, loser, 1, 0, 100, party, true);
        for (int c = 1; c <= 3; ++c) region->MoveVotes(winner, loser, c, c, 100, party, true);
        for (int c = 0; c <= 2; ++c) region->MoveVotes(nullptr, loser, 2, c, 100, nullptr, true);
        region->MoveVotes(nullptr, loser, 3, 3, 100, nullptr, true);
        // Each loser's voters settle in: the leaning firm up once per loser.
        region->MoveVotes(winner, winner, 0, 1, 80, winner->party, true);
      }

    const int e = party->established;
    if (winner->wellKnownLevel < e) {
      const int level = (winner->wellKnownLevel + e) / 2;
      winner->wellKnownLevel = level;
      winner->wellKnownProgress = static_cast<int>(std::trunc(((level + e) * 0.5 - level) * 100));
    }
    if (winner->establishedLevel < e) winner->establishedLevel = e;

    TPlayer& nominee = *winner->player;
    const std::string headline = winner->lastName + " Wins " + party->name + " Convention!";
    todaysNews->AddStory(nominee.playerIndex, 0, winner->establishedLevel, 1, headline, 0);
    addPlayerMessage(-1, headline, false);
    addPlayerMessage(-1, "", false);

    winner->nominee = true;
    if (nominee.control == 1) {
      winner->computerNominee = true;
      if (exceedsProjectedFunds(winner, party, winner->funds)) {
        winner->funds = static_cast<int>(std::trunc(party->blockGrant));
        winner->raisesOwnFunds = false;
      } else {
        winner->funds = heldMoney(std::trunc(static_cast<double>(party->funds) + winner->funds));
      }
      winner->colourWord = party->colour;
      winner->relations->AddPIPs(winner, 5 * winner->establishedLevel);
      nominee.policySpeeches->ResetAvailability();
      if (!nominee.viceLeader && party->GetViceLeaderCount() > 0) {
        std::unique_ptr<TViceLeader> mate =
            party->TakeViceLeader(party->GetViceLeader(Random(party->GetViceLeaderCount())));
        const int own = std::max(winner->relations->GetPIPs(winner), 0);
        winner->relations->AddPIPs(winner, -std::min(mate->pipCost, own));
        const std::string mateName = mate->lastName;
        nominee.SetViceLeader(std::move(mate));
        nominee.viceLeaderChosen = true;
        applyViceLeaderBonuses(&nominee);
        carriedNews->AddStory(nominee.playerIndex, 0, winner->establishedLevel - 1, 1,
                              winner->lastName + " Chooses " + mateName + " As Vice-Presidential Candidate!", 0);
      }
      applyLeaderBonuses(&nominee);
    }
  }
  party->conventionHeld = true;
}
