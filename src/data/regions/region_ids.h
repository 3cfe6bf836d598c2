// Regions found by id below the nation, as saved contests and poll entries
// name them. A saved game binds some thirty thousand poll entries to their
// regions: while a TRegionIds lives they are found in a table built once
// instead of by a walk of the tree, which must not change meanwhile.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

class TPoliticalUnit;

class TRegionIds {
 public:
  explicit TRegionIds(TPoliticalUnit& nation);
  ~TRegionIds();
  TRegionIds(const TRegionIds&) = delete;
  TRegionIds& operator=(const TRegionIds&) = delete;

  // The first region below `region` with that id: its direct sub-regions
  // first, then each one's own regions in order (so a poll of a deeper
  // region finds its own region rather than the nation); null when none.
  static TPoliticalUnit* Find(TPoliticalUnit* region, const std::string& id);

 private:
  void addBelow(TPoliticalUnit& region);

  TPoliticalUnit& nation_;
  std::unordered_map<std::string_view, TPoliticalUnit*> ids_;
  // The table that was in use when this one was made.
  const TRegionIds* outer_;
};
