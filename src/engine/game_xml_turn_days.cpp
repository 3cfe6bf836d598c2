// The turn's days and the calendar questions asked about them, the ad
// spending pace of computer candidates and the private polls.
#include <algorithm>
#include <climits>
#include <cmath>

#include "data/ads/ad_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/world/money_scale.h"
#include "data/news_polls/poll_data.h"
#include "engine/game_xml.h"

bool TGameXml::isLastDayOfTurn() const {
  const int days = DaysBetween(startDate, today) + 1;
  return daysPerTurn > 0 && days % daysPerTurn == 0;
}

int TGameXml::getDaysToElectionFrom(TDateTime date) const { return WholeDay(electionDay) - WholeDay(date); }

int TGameXml::getDaysToAdBanFrom(TDateTime date) const {
  const int days = getDaysToElectionFrom(date);
  return ban_days_before_election >= 0 ? days - ban_days_before_election : days;
}

void TGameXml::setCurrentPlayer(TPlayer* player) {
  for (int i = 0; i < getNumPlayers(); ++i)
    if (players[i].get() == player) {
      currentPlayer = player;
      hotSeatIndex = i;
      return;
    }
}

bool TGameXml::spendingPaceCountsAds(const TPlayer& player) {
  const int kind = player.generalStrategyKind;
  return kind != 1 && kind != 2 && kind != 3;
}

int TGameXml::checkSpendingPace(int playerNumber, double allowance) const {
  const TPlayer* player = getPlayer(playerNumber);
  if (!player) return -1;
  int running = 0;
  if (spendingPaceCountsAds(*player))
    for (int ad = 0; ad < player->adBox->GetCount(); ++ad)
      running = heldMoney(static_cast<double>(running) + player->adBox->GetRunningCost(ad));
  return spendingPace(*player, allowance, running);
}

int TGameXml::spendingPace(const TPlayer& player, double allowance, int adsRunning) const {
  const TLeader& leader = *player.leader;
  if (!spendingPaceCountsAds(player)) {
    const int factor = player.generalStrategyKind == 2 ? -4 : -2;
    return leader.funds > 0 && factor * static_cast<long long>(leader.fundsChangeToday) < leader.funds ? 1 : -1;
  }
  const TDateTime from = WholeDay(today) < WholeDay(generalElectionStart) ? today : generalElectionStart;
  const int t = getDaysToAdBanFrom(from);
  if (t == 0) return 1;
  const double timeShare = 1.0 - static_cast<double>(getDaysToAdBan()) / t;
  double budget;
  if (leader.raisesOwnFunds)
    budget = leader.startingFunds + 1;
  else
    budget = std::trunc((leader.party ? leader.party->blockGrant : 0) + 1);
  const double spentShare = 1.0 - (static_cast<double>(leader.funds) - adsRunning) / budget;
  return timeShare + allowance >= spentShare ? 1 : -1;
}

// Weekday numbers run 1 (Sunday) .. 7 (Saturday) and the results day 0
// (Sunday) .. 6; comparing modulo 7 keeps the poll on the day before the
// results for every setting, Sunday (0 or 7) included, which a plain
// comparison would never reach.
bool TGameXml::isPollDay() const { return DayOfWeek(today) % 7 == pollresults_day % 7; }

// The public polls a game has taken by the day: the first, as it begins;
// one each poll day it has played since its start; and the one the general
// election's start takes the day before. Its own turns end within a week
// of election day (none lasts longer), so no game plays a day past that.
// Counted exactly, day by day, so that the polls by a later day are those
// by this one and those the days between take: a list read at the bound
// grows with the game's own turns only as the bound does.
int TGameXml::getPollsHeldBy(TDateTime day) {
  constexpr int kLongestOwnTurn = 7;
  const int start = WholeDay(startDate);
  const int end = std::min(WholeDay(day), WholeDay(electionDay) + kLongestOwnTurn);
  const auto pollDay = [&](int d) { return DayOfWeek(d) % 7 == pollresults_day % 7; };
  long long polls = 1;
  if (end > start) {
    const int weeks = (end - start) / 7;
    int perWeek = 0;
    for (int d = start; d < start + 7; ++d) perWeek += pollDay(d) ? 1 : 0;
    polls += static_cast<long long>(weeks) * perWeek;
    for (int d = start + 7 * weeks; d < end; ++d) polls += pollDay(d) ? 1 : 0;
  }
  const int generalPollDay = WholeDay(generalElectionStart) - 1;
  if (generalPollDay >= start && generalPollDay < end) ++polls;
  return static_cast<int>(std::min<long long>(polls, INT_MAX));
}

void TGameXml::processPrivatePolls() {
  const bool pollDay = isPollDay();
  // takePoll may not change the list, but index it all the same.
  for (int i = 0; i < getNumPlayers(); ++i) {
    TPlayer& player = *players[i];
    if (!pollDay) {
      // Held within what a save keeps.
      if (player.generalPoll && player.generalPoll->pollAge < TPollData::kMaxAge) player.generalPoll->pollAge += 1;
      continue;
    }
    if (player.generalPoll) player.generalPoll->pollAge = 0;
    if (!player.privatePollsOrdered) {
      player.privatePollTaken = 0;
    } else if (!player.privatePollsRunning) {
      player.privatePollsRunning = 1;
      player.privatePollTaken = 0;
      countHqUsage();
    } else {
      player.leader->AddFunds(-money_coefficient * 600);
      takePoll(&player);
      player.privatePollTaken = 1;
    }
  }
}
