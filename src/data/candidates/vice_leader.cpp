/*
 * Holds a running mate's attributes, energy, activities, per-region visit counts and per-region
 * percentage bonuses, and writes and reads them as lines. One constructor sizes the visit counts
 * for a region count; the loading constructor leaves them for Load to fill. Percentage bonuses
 * read from text must be bound to regions afterwards through ResolvePercentageBonusRegions. Save
 * and Load walk the same fields in the same order.
 */
#include "data/candidates/vice_leader.h"

#include <algorithm>

#include "data/activities/activity.h"
#include "data/int_array_block.h"
#include "data/candidates/attribute_range.h"
#include "data/candidates/leader.h"
#include "data/saved_blocks.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

// Visit counts start with one entry per region.
TViceLeader::TViceLeader(int regionCount) : regionVisits(regionCount) {}

TViceLeader::TViceLeader(ForLoading) {}

std::unique_ptr<TViceLeader> TViceLeader::TViceLeaderForLoading() {
  return std::make_unique<TViceLeader>(ForLoading{});
}

TViceLeader::~TViceLeader() = default;

int TViceLeader::getAttribute(int kind) const {
  return attributeOfKind(kind, leadership, integrity, experience, issueFamiliarity);
}

// Attributes are centred on 3: an attribute of 5 gives +2 and 1 gives -2.
int TViceLeader::GetAttributeModifier(int kind) const { return getAttribute(kind) - 3; }

void TViceLeader::AddEnergy(int n) {
  // The sum is taken in long long so it cannot overflow int, then capped at kSavedNumber and
  // floored at 0: energy 10 plus -15 gives 0.
  energy = static_cast<int>(std::min<long long>(static_cast<long long>(energy) + n, kSavedNumber));
  if (energy < 0) energy = 0;
}

std::string TViceLeader::PracticeDebating() {
  const int gain = practiceGain(10, 15, 20);
  // The gain is added to progress with no upper limit.
  debatingProgress += gain;
  return lastName + " Debating Skill progress increased by " + IntToStr(gain) + ".";
}

int TViceLeader::GetActivityCount() const { return activities.Count(); }
TActivity* TViceLeader::GetActivity(int index) const { return activities.Get(index); }
int TViceLeader::AddActivity(std::unique_ptr<TActivity> activity) { return activities.Add(std::move(activity)); }
int TViceLeader::InsertActivity(int index, std::unique_ptr<TActivity> activity) {
  return activities.Insert(index, std::move(activity));
}
void TViceLeader::ExchangeActivities(int i, int j) { activities.Exchange(i, j); }
void TViceLeader::DeleteActivity(int index) { activities.Delete(index); }

int TViceLeader::GetRegionVisits(int region) const { return regionVisits.getValue(region); }
void TViceLeader::SetAllRegionVisits(int value) { regionVisits.setAllValues(value); }
bool TViceLeader::AddRegionVisits(int region, int n) { return regionVisits.incrementValue(region, n); }

int TViceLeader::GetPercentageBonusCount() const { return percentageBonuses.Count(); }

std::pair<TPoliticalUnit*, int> TViceLeader::GetPercentageBonus(int index) const {
  return percentageBonuses.Get(index);
}

int TViceLeader::AddPercentageBonus(int bonus, TPoliticalUnit* region) { return percentageBonuses.Add(bonus, region); }

// Needed after Load, since bonuses read from text are not yet bound to regions.
void TViceLeader::ResolvePercentageBonusRegions(TPoliticalUnit* nation) { percentageBonuses.Resolve(nation); }

void TViceLeader::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Text(id);
  regionVisits.save(list);
  activities.Write(w);
  // These four values, and the 22 after the names, must be written in the order Load reads them.
  for (int value : {wellKnownLevel, age, languageBonus, pipCost}) w.Int(value);
  percentageBonuses.Write(w);
  w.Int(homeRegion);
  w.Text(firstName);
  w.Text(lastName);
  for (int value :
       {roams,     location,   destination, spare1,     spare2,           spare3,   spare4,  spare5,   spare6,
        spare7,    leadership, integrity,   experience, issueFamiliarity, charisma, stamina, debating, debatingProgress,
        cityIndex, energy,     turnStamina, sex})
    w.Int(value);
}

int TViceLeader::Load(const TStrings& list, int first, TParty* ownParty) {
  TLineReader r(list, first);
  // The owner is set before any field is read.
  party = ownParty;
  id = r.Text();
  regionVisits = ReadIntArrayBlock(r);
  activities.Read(r);
  for (int* value : {&wellKnownLevel, &age, &languageBonus, &pipCost}) *value = r.Int(-kSavedNumber, kSavedNumber);
  percentageBonuses.Read(r);
  homeRegion = r.Int(-kSavedNumber, kSavedNumber);
  firstName = r.Text();
  lastName = r.Text();
  for (int* value : {&roams, &location, &destination, &spare1, &spare2, &spare3, &spare4, &spare5, &spare6, &spare7})
    *value = r.Int(-kSavedNumber, kSavedNumber);
  // The seven skill attributes are limited to 0..kSavedAttribute; the other numbers accept
  // -kSavedNumber..kSavedNumber.
  for (int* value : {&leadership, &integrity, &experience, &issueFamiliarity, &charisma, &stamina, &debating})
    *value = r.Int(0, kSavedAttribute);
  for (int* value : {&debatingProgress, &cityIndex, &energy, &turnStamina, &sex})
    *value = r.Int(-kSavedNumber, kSavedNumber);
  return r.Position();
}
