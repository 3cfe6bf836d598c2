// A region's poll change as the map shows it, set by the votes behind it.
#pragma once

#include "data/candidates/leader.h"
#include "data/news_polls/poll_data.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"

// The candidate's votes in the region: 50 and the change in the newer poll,
// and in the older one 50 when `shown`, else the same (no change shown; the
// map's colours follow the newer poll alone).
inline void SetPollChange(TPollData& poll, const TPoliticalUnit* region, TLeader* mine, TLeader* rival, int change,
                          bool shown = true) {
  TPercentages& now = *poll.OwnRegionPercentages(region);
  TPercentages& before = *poll.OwnPreviousRegionPercentages(region);
  // A fall shows from 1.05 points on.
  const double points = change < 0 ? change - 0.1 : change;
  now.Clear();
  now.AddVotes(mine, 0, 50 + points);
  now.AddVotes(rival, 0, 50 - points);
  before.Clear();
  before.AddVotes(mine, 0, shown ? 50 : 50 + points);
  before.AddVotes(rival, 0, shown ? 50 : 50 - points);
}
