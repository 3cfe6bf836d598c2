/*
 * Writes a region's descriptive data as a flat run of lines and reads it back, with bounds-checked
 * lookups for cities and fill points. Load reads every field in exactly the order Save writes it,
 * so a field added to one must go at the same place in the other. Cities and fill points are each
 * written after their count, and every number read back is held to a range.
 */
#include "data/regions/political_unit_description.h"

#include <limits>

#include "shared/saved_state.h"

namespace {
// Far more cities and seed points than any map holds.
constexpr int kMaxLoadedEntries = 100000;
}  // namespace

std::string TPoliticalUnitDescription::GetCity(int index) const {
  return index >= 0 && index < cities.Count() ? cities[index] : std::string();
}

TPoint TPoliticalUnitDescription::GetFillPosition(int index) const {
  return index >= 0 && index < GetNumFillPositions() ? fill_positions[index] : TPoint{};
}

// Texts go through the writer, which keeps each on its one line.
void TPoliticalUnitDescription::Save(TStrings& list) const {
  TLineWriter w(list);
  for (const std::string* text : {&layer, &name, &abbreviation}) w.Text(*text);
  w.Int(population);
  w.Int(eligible_voters);
  for (const std::string* text : {&capital, &flag, &motto, &logo, &party_with_existing_majority}) w.Text(*text);
  // The count comes first so Load knows how many city lines follow.
  w.Int(cities.Count());
  for (int i = 0; i < cities.Count(); ++i) w.Text(cities[i]);
  for (const std::string* text : {&nickname, &blurb, &displayName}) w.Text(*text);
  w.Int(year_of_entry);
  w.Text(party_with_governor);
  w.Int(poll_open_time);
  // Each fill point is written as two numbers, x then y, after the count.
  w.Int(GetNumFillPositions());
  for (const TPoint& p : fill_positions) {
    w.Int(p.x);
    w.Int(p.y);
  }
  w.Int(abbreviation_position.x);
  w.Int(abbreviation_position.y);
}

int TPoliticalUnitDescription::Load(const TStrings& list, int index) {
  TLineReader r(list, index);
  Load(r);
  // Returns the index of the first line after the description, where the caller's next reader
  // starts.
  return r.Position();
}

void TPoliticalUnitDescription::Load(TLineReader& r) {
  for (std::string* text : {&layer, &name, &abbreviation}) *text = r.Text();
  // As the scenario reader takes them.
  population = r.Int(0, std::numeric_limits<int>::max());
  eligible_voters = r.Int(0, std::numeric_limits<int>::max());
  for (std::string* text : {&capital, &flag, &motto, &logo, &party_with_existing_majority}) *text = r.Text();
  const int nCities = r.Count(kMaxLoadedEntries);
  for (int i = 0; i < nCities; ++i) AddCity(r.Text());
  for (std::string* text : {&nickname, &blurb, &displayName}) *text = r.Text();
  // Unlike population and eligible voters, these fields may be negative, within plus or minus
  // kSavedNumber.
  year_of_entry = r.Int(-kSavedNumber, kSavedNumber);
  party_with_governor = r.Text();
  poll_open_time = r.Int(-kSavedNumber, kSavedNumber);
  const int nFill = r.Count(kMaxLoadedEntries);
  for (int i = 0; i < nFill; ++i) {
    // x is read into a local first, so the pair keeps the x-then-y order Save wrote.
    const int x = r.Int(-kSavedNumber, kSavedNumber);
    AddFillPosition({x, r.Int(-kSavedNumber, kSavedNumber)});
  }
  abbreviation_position.x = r.Int(-kSavedNumber, kSavedNumber);
  abbreviation_position.y = r.Int(-kSavedNumber, kSavedNumber);
}
