// What a campaign commitment costs in command points, and the insight state
// a focus choice may change, so that every screen spends, gives back and
// rolls back by one rule.
//
// Command points: a commitment is charged, when it is made, exactly what
// the headquarters' recount at each turn's start (TGameXml::countHqUsage)
// holds for it, and undoing it gives back that same amount. Spend and
// refund therefore agree within a turn and, since the recount charges every
// open commitment again for the new turn, across a turn's boundary too.
#pragma once

#include <vector>

class HQ;
class Research;
class TActivity;
class TPlayer;

// A scheduled activity: its command points.
int activityCharge(const TActivity& activity);
// A research under way: its rate for every day of the turn.
int researchCharge(const Research& research, int daysPerTurn);
// A research about to start: a new research runs at rate 1.
int newResearchCharge(int daysPerTurn);

// Spends n points when the headquarters grant them; false changes nothing.
bool commitCP(HQ& hq, int n);
void releaseCP(HQ& hq, int n);

// The player's insight state as the focus chooser leaves it: the speech's
// insight flag, each finding's in-use mark and the ad in production's
// insight flag. Restoring it undoes a choice that was cancelled.
class TInsightState {
 public:
  explicit TInsightState(TPlayer* player);
  void restore() const;

 private:
  struct Mark {
    int inUse;
    int usedWhere;
  };
  TPlayer* player_;
  bool speechInsight_ = false;
  std::vector<Mark> marks_;
  int adMaking_ = -1;
  int adUsesInsight_ = 0;
};
