// Taking polls, and the command points a campaign has in use, which
// ordering a private poll changes.
#include <algorithm>
#include <memory>
#include <vector>

#include "data/activities/activity.h"
#include "data/campaign/crusaders_box.h"
#include "data/elections/election_event.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/regions/percentages.h"
#include "data/player/player.h"
#include "data/news_polls/poll_data.h"
#include "data/regions/political_unit.h"
#include "data/regions/region_info.h"
#include "data/activities/research.h"
#include "data/elections/seats.h"
#include "data/candidates/vice_leader.h"
#include "engine/game_xml.h"

namespace {

// A work copy of a contest's seats, emptied or as it stands.
std::unique_ptr<TSeats> seatsCopy(TElectionEvent* contest) {
  auto copy = std::make_unique<TSeats>(contest);
  copy->Assign(*contest->GetSeats());
  return copy;
}

}  // namespace

void TGameXml::takePoll(TPlayer* player) {
  nation->RecalculateVotes();
  nation->RecalculateSeats();
  TPollData* poll;
  int error;
  if (player) {
    if (primaries_on)
      player->UpdatePrimaryPoll(pollHistory.empty() ? nullptr : pollHistory.back().get(), nation.get(),
                                fogofwar_on ? 2 : 0);
    poll = player->generalPoll.get();
    error = 2;
  } else {
    auto fresh = std::make_unique<TPollData>(nullptr, this);
    if (!pollHistory.empty()) fresh->CopyFrom(*pollHistory.back());
    pollHistory.push_back(std::move(fresh));
    poll = pollHistory.back().get();
    error = 5;
  }
  if (!poll) return;
  poll->pollAge = 1;
  pollTakenThisTurn = true;
  computePoll(poll, fogofwar_on ? error : 0);
}

void TGameXml::computePoll(TPollData* poll, int error) {
  TElectionEvent* nationContest = nation->GetElectionEventForParty(nullptr);
  if (!poll || !nationContest) return;
  auto total = seatsCopy(nationContest);
  total->GetPercentages()->Clear();
  total->Reset();
  total->totalSeats = 0;
  total->allocatedSeats = 0;
  total->seatsLeft = 0;
  std::vector<std::unique_ptr<TSeats>> entries;
  for (TPoliticalUnit* region : regions) {
    TElectionEvent* contest = region->GetElectionEventForParty(nullptr);
    if (!contest) continue;
    auto copy = seatsCopy(contest);
    if (!contest->held) copy->GetPercentages()->ApplyPollError(error);
    copy->Allocate(false, -1);
    total->totalSeats += copy->totalSeats;
    total->allocatedSeats += copy->allocatedSeats;
    total->seatsLeft += copy->seatsLeft;
    for (int i = 0; i < copy->GetCandidateCount(); ++i) {
      TLeader* candidate = copy->GetCandidateAt(i);
      total->SetSeats(total->GetSeats(candidate) + copy->GetSeats(candidate), candidate);
      total->SetTooCloseSeats(total->GetTooCloseSeats(candidate) + copy->GetTooCloseSeats(candidate), candidate);
    }
    total->GetPercentages()->Add(*copy->GetPercentages());
    entries.push_back(std::move(copy));
  }
  entries.push_back(std::move(total));
  std::vector<TSeats*> seats;
  for (const auto& entry : entries) seats.push_back(entry.get());
  poll->SetNewPoll(seats);
}

void TGameXml::countHqUsage() {
  for (const auto& player : players) {
    if (player->outOfRace) continue;
    HQ& hq = *player->hq;
    int used = 0;
    for (int i = 0; i < player->leader->GetActivityCount(); ++i) used += player->leader->GetActivity(i)->commandPoints;
    if (player->viceLeader)
      for (int i = 0; i < player->viceLeader->GetActivityCount(); ++i)
        used += player->viceLeader->GetActivity(i)->commandPoints;
    const CrusadersBox& crusaders = *hq.crusaders;
    if (crusaders.IsHiring())
      used += std::max(0, crusaders.GetHiringCPPerDay() *
                              std::min(daysPerTurn, crusaders.GetHiringProgressNeeded() - crusaders.GetHiringProgress()));
    for (int region = 0; region < getNumRegions(); ++region) {
      const RegionInfo* info = player->GetRegionInfo(region);
      const FootSoldiersBox* box = info ? info->GetFootSoldiersBox() : nullptr;
      if (box && box->IsRecruiting())
        used += std::min(daysPerTurn, box->GetRecruitProgressNeeded() - box->GetRecruitProgress()) *
                box->GetRecruitCPPerDay();
    }
    if (player->research->IsResearching()) used += player->research->GetRate() * daysPerTurn;
    if (player->privatePollsOrdered && player->privatePollsRunning) used += primaries_on ? 3 : 1;
    hq.cpSpent = used + hq.GetTargetingCP();
  }
}
