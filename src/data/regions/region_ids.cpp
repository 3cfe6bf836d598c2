#include "data/regions/region_ids.h"

#include "data/regions/political_unit.h"

namespace {

// The table in use on this thread, if any.
thread_local const TRegionIds* active = nullptr;

// The first direct sub-region of that id. Region ids mostly differ in their
// last character ("S01" .. "S50"): that is compared before the whole id.
TPoliticalUnit* childById(const TPoliticalUnit* region, const std::string& id) {
  for (const auto& child : region->children) {
    const std::string& own = child->id;
    if (own.size() == id.size() && (id.empty() || own.back() == id.back()) && own == id) return child.get();
  }
  return nullptr;
}

TPoliticalUnit* walk(TPoliticalUnit* region, const std::string& id) {
  if (TPoliticalUnit* child = childById(region, id)) return child;
  for (int i = 0; i < region->GetChildCount(); ++i)
    if (TPoliticalUnit* found = walk(region->GetChild(i), id)) return found;
  return nullptr;
}

}  // namespace

TRegionIds::TRegionIds(TPoliticalUnit& nation) : nation_(nation), outer_(active) {
  // In the walk's order, the first holder of an id kept, so that the table
  // answers as the walk does.
  addBelow(nation);
  active = this;
}

TRegionIds::~TRegionIds() { active = outer_; }

void TRegionIds::addBelow(TPoliticalUnit& region) {
  for (const auto& child : region.children) ids_.emplace(child->id, child.get());
  for (const auto& child : region.children) addBelow(*child);
}

TPoliticalUnit* TRegionIds::Find(TPoliticalUnit* region, const std::string& id) {
  for (const TRegionIds* table = active; table; table = table->outer_)
    if (&table->nation_ == region) {
      const auto at = table->ids_.find(id);
      return at == table->ids_.end() ? nullptr : at->second;
    }
  return walk(region, id);
}
