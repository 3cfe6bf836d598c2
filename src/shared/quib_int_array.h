// A fixed-size array of integers whose cells may be held between a minimum
// and a maximum. Every access is checked: a bad index is reported through the
// error sink and the operation gives its neutral result.
#pragma once

#include <vector>

#include "platform/rtl/strings.h"

class TLineReader;
class TLineWriter;

class QUIBintArray {
 public:
  // The most cells a saved text may ask for (per-region and per-player
  // tables are far smaller).
  static constexpr int kMaxLoadedCells = 100000;

  QUIBintArray() = default;
  explicit QUIBintArray(int count);
  // Cells start at min when hasMin, else at 0 (an initial 0 is not clamped).
  QUIBintArray(int count, bool hasMin, bool hasMax, int min, int max);

  // Read in hot loops: the check stays, the report is out of line.
  int getValue(int index) const {
    if (static_cast<unsigned>(index) < cells.size()) [[likely]]
      return cells[static_cast<unsigned>(index)];
    return badIndex(index, "QUIBintArray::getValue");
  }
  bool setValue(int index, int value);
  bool incrementValue(int index, int delta);
  bool setAllValues(int value);
  int incrementAllValues(int delta);
  void clampCell(int index);
  bool isNumCellWithinBounds(int index, const char* callerName) const;
  int getNumCells() const { return static_cast<int>(cells.size()); }
  // The cells themselves, for bulk reads and writes (not clamped).
  int* getCells() { return cells.data(); }
  const int* getCells() const { return cells.data(); }
  void copyValuesTo(int* buffer) const;

  void save(TStrings& lines) const;
  // Reads what save wrote from line `first` on; returns the line after.
  // Raises ESavedStateError on a malformed text, the array unchanged.
  int load(const TStrings& lines, int first);
  // The same lines where a writer or reader stands inside a larger text.
  void save(TLineWriter& writer) const;
  void load(TLineReader& reader);

  int getMin() const { return min; }
  int getMax() const { return max; }
  bool getHasMin() const { return hasMin; }
  bool getHasMax() const { return hasMax; }

 private:
  void allocate(int count);
  // Reports the index and gives the neutral 0.
  int badIndex(int index, const char* callerName) const;

  std::vector<int> cells;
  int min = 0;
  int max = 0;
  bool hasMin = false;
  bool hasMax = false;
};
