// Builds a region's contest for the model's tests.
#pragma once

#include <memory>

#include "data/elections/ballot.h"
#include "data/elections/election_event.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/regions/political_unit.h"
#include "data/elections/seats.h"

// A contest of the region with its seats; a party's contest (a primary) puts
// that party on its ballot, the general election every party.
inline TElectionEvent* addContestTo(TPoliticalUnit* region, const TParties& parties, TParty* party, int totalSeats,
                                    int rule) {
  auto contest = std::make_unique<TElectionEvent>(region, party ? TElectionEvent::kPrimary : TElectionEvent::kGeneral);
  contest->party = party;
  if (party) {
    contest->ballot->AddParty(party, true);
  } else {
    for (const auto& each : parties.parties) contest->ballot->AddParty(each.get(), true);
  }
  contest->seats->allocationRule = rule;
  contest->seats->totalSeats = totalSeats;
  TElectionEvent* raw = contest.get();
  region->AddElectionEvent(std::move(contest));
  return raw;
}
