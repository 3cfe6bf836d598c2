// The descriptive data of one region: names, population, the texts shown
// about it, its cities and the points from which the map paints it.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/rtl/strings.h"

class TLineReader;

class TPoliticalUnitDescription {
 public:
  void AddCity(const std::string& city) { cities.Add(city); }
  int GetCityCount() const { return cities.Count(); }
  // Empty outside 0..count-1.
  std::string GetCity(int index) const;
  void AddFillPosition(TPoint point) { fill_positions.push_back(point); }
  int GetNumFillPositions() const { return static_cast<int>(fill_positions.size()); }
  // (0, 0) outside 0..count-1.
  TPoint GetFillPosition(int index) const;
  // displayName when set, else name.
  const std::string& GetDisplayName() const { return displayName.empty() ? name : displayName; }

  void Save(TStrings& list) const;
  // Reads into a fresh description, appending cities and fill positions.
  int Load(const TStrings& list, int index);
  void Load(TLineReader& reader);

  std::string layer;
  std::string name;
  std::string abbreviation;
  // For an aggregate region, the sum of its sub-regions'.
  int population = 0;
  int eligible_voters = 0;
  std::string capital;
  std::string flag;
  std::string motto;
  std::string logo;
  std::string party_with_existing_majority;
  TStringList cities;
  std::string nickname;
  std::string blurb;
  std::string displayName;
  int year_of_entry = 0;
  std::string party_with_governor;
  int poll_open_time = 0;
  // Map seed points; x = -1 marks an empty slot.
  std::vector<TPoint> fill_positions;
  TPoint abbreviation_position;
};
