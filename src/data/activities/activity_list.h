// The activities a candidate or a running mate has scheduled for the turn,
// in schedule order; the list owns them.
#pragma once

#include <memory>
#include <vector>

class TActivity;
class TLineReader;
class TLineWriter;

class TActivityList {
 public:
  // The most activities a saved text may list.
  static constexpr int kMaxLoaded = 10000;

  TActivityList();
  ~TActivityList();
  TActivityList(TActivityList&&) noexcept;
  TActivityList& operator=(TActivityList&&) noexcept;

  int Count() const { return static_cast<int>(items.size()); }
  // Null outside 0 .. count - 1.
  TActivity* Get(int index) const;
  int Add(std::unique_ptr<TActivity> activity);
  // An index outside the list appends; returns the index used.
  int Insert(int index, std::unique_ptr<TActivity> activity);
  // Only when both indexes are valid.
  void Exchange(int i, int j);
  // Frees the activity; ignored out of range.
  void Delete(int index);
  void Clear();

  // Count, then each activity's lines.
  void Write(TLineWriter& writer) const;
  // Replaces the activities with the ones read.
  void Read(TLineReader& reader);

 private:
  std::vector<std::unique_ptr<TActivity>> items;
};
