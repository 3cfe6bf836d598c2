// Regional percentage bonuses of a candidate or a running mate: a bonus per
// region. Loaded entries know their region only by id until the regions
// exist; binding drops an id the nation does not hold, so every entry saved
// later names a real region.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shared/number_list.h"

class TLineReader;
class TLineWriter;
class TPoliticalUnit;

class TPercentageBonuses {
 public:
  // The most bonuses a saved text may list.
  static constexpr int kMaxLoaded = 10000;

  int Count() const { return bonuses.Count(); }
  // The region (null while only its saved id is known) and the bonus.
  std::pair<TPoliticalUnit*, int> Get(int index) const;
  // A bonus without a region is refused (-1); else its index.
  int Add(int bonus, TPoliticalUnit* region);
  void Delete(int index);
  // Every entry still holding a region id gets the nation's child of that
  // id; an id without region drops the entry. Order is kept.
  void Resolve(TPoliticalUnit* nation);
  // The id a loaded entry waits for (empty once bound). An entry without
  // a region is always a loaded one: Add refuses a null region.
  const std::string& PendingId(int index) const;

  // Count, then bonus and region id per entry.
  void Write(TLineWriter& writer) const;
  // Replaces the entries; regions stay unbound until Resolve.
  void Read(TLineReader& reader);

  // Value the bonus, data the region.
  const TNumberList<int>& List() const { return bonuses; }

 private:
  TNumberList<int> bonuses;
  // In step with bonuses.
  std::vector<std::string> pendingIds;
};
