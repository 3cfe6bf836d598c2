// What a candidate raises by himself in one day without booking it: the
// nominee's block-grant test weighs it against the party's grant.
#include <algorithm>
#include <cmath>

#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "data/world/issue_position.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"

double TGameXml::projectBackgroundFundraising(int playerIndex) {
  const TPlayer* player = getPlayer(playerIndex);
  if (!player || player->outOfRace || !player->leader->raisesOwnFunds) return 0;
  const TLeader& candidate = *player->leader;
  const double pct = pollHistory.empty() ? 0 : pollHistory.back()->GetPercent(&candidate, nation.get(), 4, -1);
  // National momentum: the regions' weighted momentum by population.
  double mom = 0;
  const double people = nation->description ? nation->description->population : 0;
  if (people > 0)
    for (const TPoliticalUnit* region : regions)
      mom += region->issues->GetWeightedMomentum(playerIndex) * region->description->population / people;
  // The platform's appeal to donors: the fundraising value of each stand.
  int appeal = 0;
  for (int slot = TPoliticalUnitIssues::kFirstIssueSlot; slot < TPoliticalUnitIssues::kSlots; ++slot) {
    const TIssue* stand = candidate.GetIssuePosition(slot);
    const TIssue* national = nation->issues->GetIssue(slot);
    const TIssuePosition* position = stand && national ? national->GetPosition(stand->position - 1) : nullptr;
    if (position) appeal += position->fundraising;
  }
  const double pcoef = candidate.party ? candidate.party->fundraisingCoefficient : 0;
  double x = 2 * pct + 3 * mom + 1 * candidate.establishedLevel;
  x = x * pcoef * money_coefficient * fundraising_coefficient * 0.02;
  x = std::max(x + appeal, 0.0);
  return x + Random(money_coefficient);
}
