// Fundraising: the daily background stream, the command points left unused
// at the end of a turn, fundraiser activities and fundraising foot soldiers.
// Every stream weighs the same ingredients differently: poll standing,
// national momentum, how well established the candidate is, the party's and
// the scenario's coefficients, the money scale and the platform's appeal.
#include <algorithm>
#include <cmath>
#include <string>

#include "data/world/money_scale.h"
#include "data/activities/activity.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "data/world/issue_position.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"

namespace {

// Funds grow by the whole money only; the tallies follow the funds, so the
// two never drift apart. Returns what was booked, held at the int's ends,
// which is also what the candidate is told.
int book(TPlayer& player, double amount) {
  const int whole = heldMoney(std::trunc(amount));
  player.leader->AddFunds(whole);
  player.AddFundsRaised(whole);
  return whole;
}

}  // namespace

double TGameXml::publicPollShare(const TLeader* candidate) const {
  if (pollHistory.empty()) return 0;
  return pollHistory.back()->GetPercent(candidate, nullptr, 4, -1);
}

double TGameXml::fundraisingCoefficients(const TLeader* candidate) const {
  const double party = candidate->party ? candidate->party->fundraisingCoefficient : 0;
  return party * money_coefficient * fundraising_coefficient;
}

int TGameXml::getPlatformFundraisingAppeal(int playerNumber) const {
  const TPlayer* player = getPlayer(playerNumber);
  if (!player || !nation) return 0;
  int appeal = 0;
  for (int slot = 4; slot < TLeader::kFocusSlots; ++slot) {
    const TIssue* stand = player->leader->GetIssuePosition(slot);
    const TIssue* issue = nation->issues->GetIssue(slot);
    if (!stand || !issue) continue;
    // A scenario names only some of the seven places on the scale, so the
    // stand is matched by its place, not taken as an index.
    for (int p = 0; p < issue->GetPositionCount(); ++p)
      if (static_cast<int>(issue->GetPosition(p)->position) == stand->position) {
        appeal += issue->GetPosition(p)->fundraising;
        break;
      }
  }
  return appeal;
}

void TGameXml::doDailyFundraising() {
  resetTurnFundsRaised();
  backgroundFundraisingAll(true);
  fundraiseFromUnusedCp();
}

void TGameXml::resetTurnFundsRaised() {
  if (dayOfTurn != 0) return;
  for (const auto& player : players)
    if (!player->outOfRace) player->fundsRaisedTurn = 0;
}

double TGameXml::backgroundFundraising(int playerNumber, bool bookIt) {
  TPlayer* player = getPlayer(playerNumber);
  if (!player || player->outOfRace || !player->leader->raisesOwnFunds) return 0;
  const TLeader& leader = *player->leader;
  double x = 2 * publicPollShare(&leader) + 3 * getNationalMomentum(playerNumber) + leader.establishedLevel;
  x = x * fundraisingCoefficients(&leader) * 0.02;
  x += getPlatformFundraisingAppeal(playerNumber);
  x = std::max(0.0, x);
  x += Random(money_coefficient);
  if (bookIt) {
    reportBackgroundFundraising(player, book(*player, x));
  }
  return x;
}

void TGameXml::backgroundFundraisingAll(bool bookIt) {
  for (int i = 0; i < getNumPlayers(); ++i) backgroundFundraising(i, bookIt);
}

void TGameXml::fundraiseFromUnusedCp() {
  if (!isLastDayOfTurn()) return;
  // Unused points are worth what a fundraiser would have cost in points.
  int k = 3;
  for (const auto& activity : leaderActivities)
    if (activity->kind == akFundraiser) k = activity->commandPoints;
  if (k == 0) k = 1;
  for (int i = 0; i < getNumPlayers(); ++i) {
    TPlayer& player = *players[i];
    if (player.outOfRace || !player.leader->raisesOwnFunds) continue;
    const TLeader& leader = *player.leader;
    const int unused = player.hq->cpTotal - player.hq->cpSpent;
    double x = 2 * publicPollShare(&leader) + getNationalMomentum(i) + 3 * leader.establishedLevel;
    x = x * 0.25 * fundraisingCoefficients(&leader) * 0.01;
    x = x * (static_cast<double>(unused) / k);
    x += getPlatformFundraisingAppeal(i);
    x = std::max(0.0, x);
    x += Random(money_coefficient);
    if (x > 0) {
      reportUnusedCpFundraising(book(player, x), &player);
    }
  }
}

void TGameXml::doFundraiser(TPlayer* player, TActivity* activity, int playerNumber, bool rm) {
  TLeader& leader = *player->leader;
  const TViceLeader* mate = rm ? player->viceLeader.get() : nullptr;
  if (rm && !mate) return;
  double x = 2 * publicPollShare(&leader) + getNationalMomentum(playerNumber) + 3 * leader.establishedLevel;
  x += (mate ? mate->charisma : leader.charisma) - 3;
  if (mate) x *= 0.5;
  x = x * fundraisingCoefficients(&leader) * 0.01;
  x += getPlatformFundraisingAppeal(playerNumber);
  x = std::max(0.0, x);
  x += Random(money_coefficient);
  runFundraiser(mate ? mate->lastName : leader.lastName, book(*player, x), activity, player);
  finishActivity(player, activity, true, rm);
}

double TGameXml::computeFootSoldierFundraising(TPlayer* player, int regionNumber, bool bookIt, int playerNumber) {
  if (!player || player->outOfRace || !player->leader->raisesOwnFunds) return 0;
  return footSoldierFundraising(*player, regionNumber, bookIt, getNationalMomentum(playerNumber),
                                publicPollShare(player->leader.get()));
}

double TGameXml::footSoldierFundraising(TPlayer& player, int regionNumber, bool bookIt, double momentum,
                                        double share) {
  if (player.outOfRace || !player.leader->raisesOwnFunds) return 0;
  const TLeader& leader = *player.leader;
  const int f = player.GetFootSoldierPower(regionNumber, static_cast<int>(std::trunc(0.2 * momentum)));
  double x = 3 * share + 2 * momentum + leader.establishedLevel + f;
  x = x * fundraisingCoefficients(&leader) * 0.0001;
  x = std::max(0.0, x);
  x += money_coefficient;
  if (bookIt) {
    reportBackgroundFundraising(&player, book(player, x));
  }
  return x;
}

void TGameXml::runFundraiser(const std::string& actorName, int amount, TActivity* activity, TPlayer* player) {
  addPlayerMessage(player->playerIndex,
                   actorName + " fundraiser brought in " + currency_symbol + " " + thousandsText(amount) + ".", true);
  if (chance(activity->GetNewsChance()))
    addStory(activity->targetPlayer, 0, player->leader->establishedLevel, 1, actorName + " Fundraiser!");
}

void TGameXml::reportBackgroundFundraising(TPlayer* player, int amount) {
  addPlayerMessage(player->playerIndex,
                   currency_symbol + " " + thousandsText(amount) + " in background fundraising.", true);
  addPlayerMessage(player->playerIndex, "", true);
}

void TGameXml::reportUnusedCpFundraising(int amount, TPlayer* player) {
  // Stands right under the background line of the same day.
  TLineBuffer& summary = player->turnSummary;
  if (summary.Count() > 0 && summary.View(summary.Count() - 1).empty()) summary.Delete(summary.Count() - 1);
  addPlayerMessage(player->playerIndex,
                   currency_symbol + " " + thousandsText(amount) + " in fundraising from unused CPs.", true);
  addPlayerMessage(player->playerIndex, "", true);
}
