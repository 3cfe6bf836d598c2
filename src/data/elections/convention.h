// A party's national convention as the scenario places it: its days and its
// city. The nominee is chosen on its last day (TSeats::RunConvention).
#pragma once

#include <string>

#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

class TParty;
class TPoliticalUnit;

class TConvention {
 public:
  explicit TConvention(TParty* party) : party(party) {}

  // Five lines: the three dates as day numbers, location, region id.
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index);
  // Binds region from regionId among the nation's direct sub-regions.
  void ResolveRegion(TPoliticalUnit* nation);

  TDateTime startDate = 0;
  // The nominee is chosen on this day.
  TDateTime endDate = 0;
  // Kept in the saved state only.
  TDateTime nominationDate = 0;
  TParty* party = nullptr;
  TPoliticalUnit* region = nullptr;
  std::string location;
  std::string regionId;
};
