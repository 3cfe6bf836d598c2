// A running mate: he may join a candidate's ticket, campaign with his own
// activities, travel and carry regional percentage bonuses. His party's list
// owns him while he is free; the candidate in play who picks him owns him
// from then on.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/activities/activity_list.h"
#include "data/regions/percentage_bonuses.h"
#include "platform/gfx/object.h"
#include "platform/rtl/strings.h"
#include "shared/number_list.h"
#include "shared/quib_int_array.h"

class TActivity;
class TParty;
class TPlayer;
class TPoliticalUnit;

class TViceLeader : public TObject {
 public:
  // One region-visit cell per region.
  explicit TViceLeader(int regionCount);
  // The loading form: Load builds the rest.
  struct ForLoading {};
  explicit TViceLeader(ForLoading);
  static std::unique_ptr<TViceLeader> TViceLeaderForLoading();
  ~TViceLeader() override;

  // 0 leadership, 1 integrity, 2 experience, 3 issue familiarity; any other
  // kind is reported and gives 3.
  int getAttribute(int kind) const;
  int GetAttributeModifier(int kind) const;
  // Never leaves energy below 0.
  void AddEnergy(int n);
  std::string PracticeDebating();

  int GetActivityCount() const;
  TActivity* GetActivity(int index) const;
  int AddActivity(std::unique_ptr<TActivity> activity);
  int InsertActivity(int index, std::unique_ptr<TActivity> activity);
  void ExchangeActivities(int i, int j);
  void DeleteActivity(int index);

  int GetRegionVisits(int region) const;
  void SetAllRegionVisits(int value);
  bool AddRegionVisits(int region, int n);

  // Regional percentage bonuses; a bonus without a region is refused (-1).
  int GetPercentageBonusCount() const;
  std::pair<TPoliticalUnit*, int> GetPercentageBonus(int index) const;
  int AddPercentageBonus(int bonus, TPoliticalUnit* region);
  // Binds loaded region ids to the nation's children; an id the nation does
  // not hold drops its bonus.
  void ResolvePercentageBonusRegions(TPoliticalUnit* nation);

  // The same lines serve the full and the per-turn state.
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int first, TParty* party);

  QUIBintArray regionVisits;
  std::string id;
  TParty* party = nullptr;
  TPlayer* player = nullptr;
  TActivityList activities;
  int wellKnownLevel = 0;
  int age = 0;
  int languageBonus = 0;
  int pipCost = 0;
  TPercentageBonuses percentageBonuses;
  int homeRegion = 0;
  std::string firstName;
  std::string lastName;
  int roams = 0;
  int location = 0;
  int destination = 0;
  int spare1 = 5;
  int spare2 = 5;
  int spare3 = 0;
  int spare4 = 0;
  int spare5 = 0;
  int spare6 = 0;
  int spare7 = 0;
  int leadership = 0;
  int integrity = 0;
  int experience = 0;
  int issueFamiliarity = 0;
  int charisma = 0;
  int stamina = 0;
  int debating = 0;
  int debatingProgress = 50;
  int cityIndex = 0;
  int energy = 100;
  int turnStamina = 0;
  int sex = 0;
};
