/*
 * Writes and reads a convention's lines in one fixed order; Load sets only regionId, so
 * ResolveRegion must run afterwards to bind region.
 */
#include "data/elections/convention.h"

#include "data/regions/political_unit.h"
#include "shared/saved_state.h"

void TConvention::Save(TStrings& list) const {
  TLineWriter writer(list);
  writer.Date(startDate);
  writer.Date(endDate);
  writer.Date(nominationDate);
  writer.Text(location);
  writer.Text(regionId);
}

int TConvention::Load(const TStrings& list, int index) {
  TLineReader reader(list, index);
  startDate = reader.Date();
  endDate = reader.Date();
  nominationDate = reader.Date();
  location = reader.Text();
  regionId = reader.Text();
  return reader.Position();
}

// A null nation leaves region null.
void TConvention::ResolveRegion(TPoliticalUnit* nation) { region = nation ? nation->GetChildById(regionId) : nullptr; }
