// The party convention, decided on the delegates of the party's national
// contest.
#include <string>
#include <utility>

#include "data/elections/election_event.h"
#include "data/game_services.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/world/relations.h"
#include "data/elections/seats.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"

namespace {

// Turns a count into the text used in convention messages, for example 5 gives "5 Delegates" and a
// gain of 0 gives "0 Delegates".
std::string delegates(int n) { return IntToStr(n) + " Delegates"; }

}  // namespace

// Reads the entries through GetRankedCandidate. Without game services no message is sent, nobody
// leaves the race and no delegates move, so the runoff goes straight to the re-ranking.
TLeader* TSeats::RunConvention(bool& majority) {
  // A convention decided without a runoff is the only one won by majority.
  majority = false;
  TGameServices* services = game();
  TPoliticalUnit* nation = electionEvent ? electionEvent->region : nullptr;
  const auto tell = [services](const std::string& text) {
    if (services) services->messageHumanPlayers(text);
  };

  TLeader* a = GetRankedCandidate(1);
  int p = GetSeats(a);
  // Nobody holds a delegate: there is no nominee.
  if (!a || p <= 0) return nullptr;
  TParty* party = a->party;
  const std::string partyName = party ? party->name : std::string();
  TLeader* b = nullptr;
  int s = 0;

  // A leader at or above floor(total / 2) + 1 wins outright: out of 100 delegates, 51 is enough
  // and no runoff is held.
  if (p >= GetMajority()) {
    majority = true;
  } else {
    b = GetRankedCandidate(2);
    // A lone delegate holder is nominated without a runoff, and majority stays false.
    if (!b) return a;
    s = GetSeats(b);
    tell("For the " + partyName + " party convention, no one has an absolute majority of votes on the first vote!");
    const std::string names =
        Random(2) != 0 ? a->lastName + " and " + b->lastName : b->lastName + " and " + a->lastName;
    tell("All candidates are eliminated except for " + names +
         ". There is a struggle for the remaining voters' allegiances ...");

    // Everyone but the two leaders is put out of the race before any delegates move.
    if (party && services) {
      for (TLeader* other : party->leaders)
        if (other != a && other != b) services->setOutOfRace(other);
    }
    if (party) {
      for (TLeader* c : party->leaders) {
        // Candidates without delegates are skipped, so they neither endorse anyone nor produce a
        // message.
        if (c == a || c == b || GetSeats(c) <= 0) continue;
        const double toA = c->GetDistanceTo(a);
        const double toB = c->GetDistanceTo(b);
        int relationA = 0;
        int relationB = 0;
        if (c->relations && services) {
          relationA = c->relations->GetRelationLevel(services->getPlayerNumber(a));
          relationB = c->relations->GetRelationLevel(services->getPlayerNumber(b));
        }
        // The nearer of the two on issues is preferred; at equal distance the relation levels
        // decide, and a tie there goes to a.
        TLeader* preferred = toA < toB ? a : toA > toB ? b : relationB <= relationA ? a : b;
        // Only a preferred candidate within issue distance 1.0 is endorsed; otherwise c withdraws
        // with no receiver and redistributeDelegates decides where his delegates go.
        TLeader* endorsed = (preferred == a ? toA : toB) <= 1.0 ? preferred : nullptr;
        if (services) services->redistributeDelegates(nation, c, endorsed);
        const int newP = GetSeats(a);
        const int newS = GetSeats(b);
        const std::string step =
            endorsed ? c->lastName + " endorses " + endorsed->lastName + ". " : c->lastName + " withdraws from race. ";
        // Gains are the change since the previous step, so each message shows only what this
        // withdrawal moved.
        tell(step + a->lastName + " gains " + delegates(newP - p) + ". " + b->lastName + " gains " +
             delegates(newS - s) + ".");
        p = newP;
        s = newS;
        tell("Current results for " + partyName + " Convention: " + a->lastName + " - " + delegates(p) + ", " +
             b->lastName + " - " + delegates(s) + ".");
      }
    }

    // The withdrawals may have reordered the two, so both are ranked again.
    a = GetRankedCandidate(1);
    p = GetSeats(a);
    b = GetRankedCandidate(2);
    if (!b) return a;
    s = GetSeats(b);
    // A tie is broken by a coin that moves one delegate: 40 each becomes 41 to 39, and the swap
    // keeps a as the winner; the total stays the same.
    if (p == s) {
      if (Random(2) != 0) {
        SetSeats(p - 1, a);
        SetSeats(s + 1, b);
        std::swap(a, b);
      } else {
        SetSeats(p + 1, a);
        SetSeats(s - 1, b);
      }
      p = GetSeats(a);
      s = GetSeats(b);
    }
  }

  // The party is read from a again, because a may have changed since the first vote.
  const std::string winnerParty = a->party ? a->party->name : std::string();
  std::string result = "Final Results For " + winnerParty + " Convention: " + a->lastName + " - " + delegates(p);
  if (majority)
    result += " with a majority!";
  else if (b)
    result += ", " + b->lastName + " - " + delegates(s);
  tell(result);
  const std::string nationName = nation && nation->description ? nation->description->name : std::string();
  tell(a->firstName + " " + a->lastName + " has won the " + winnerParty + " party convention! " + a->lastName +
       " is the " + winnerParty + " party nominee for President of " + nationName + "!");
  return a;
}
