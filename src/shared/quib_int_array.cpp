/*
 * Implements a bounds-checked integer array whose cells may be held between min and max. Every
 * write passes through held, then clampCell. An index is checked by isNumCellWithinBounds, which
 * reports through SystemMessageBox and makes the writer return false. save writes the count, the
 * cells, min, max and the two flags in that order, and load reads them back in the same order.
 */
#include "shared/quib_int_array.h"

#include <algorithm>
#include <limits>
#include <new>

#include "platform/rtl/errors.h"
#include "shared/saved_state.h"

void QUIBintArray::allocate(int count) {
  try {
    // A zero or negative count gives an empty array.
    cells.assign(count > 0 ? count : 0, 0);
  } catch (const std::bad_alloc&) {
    // After a failed allocation the array is empty, so every later access reports a bad index.
    cells.clear();
    SystemMessageBox("couldn't allocate memory for array", "error in QUIBintArray::QUIBintArray");
  }
}

QUIBintArray::QUIBintArray(int count) { allocate(count); }

QUIBintArray::QUIBintArray(int count, bool hasMin_, bool hasMax_, int min_, int max_)
    : min(min_), max(max_), hasMin(hasMin_), hasMax(hasMax_) {
  allocate(count);
  // Only min fills the cells; max is not applied, so min > max leaves each cell at min.
  if (hasMin)
    for (int& c : cells) c = min;
}

bool QUIBintArray::isNumCellWithinBounds(int index, const char* callerName) const {
  if (index >= 0 && index < getNumCells()) return true;
  SystemMessageBox(callerName, "error in QUIBintArray::isNumCellWithinBounds");
  return false;
}

int QUIBintArray::badIndex(int index, const char* callerName) const {
  // The check's result is unused; the call is made only for its report.
  isNumCellWithinBounds(index, callerName);
  return 0;
}

void QUIBintArray::clampCell(int index) {
  if (index < 0 || index >= getNumCells()) return;
  // Min is applied before max, so when min > max a cell ends at max.
  if (hasMin && cells[index] < min) cells[index] = min;
  if (hasMax && cells[index] > max) cells[index] = max;
}

namespace {

// A cell is held within what a save keeps, so that a counter a save left at
// that edge, counted on by play, is still one the next save reads.
int held(long long value) { return static_cast<int>(std::clamp<long long>(value, -kSavedNumber, kSavedNumber)); }

}  // namespace

bool QUIBintArray::setValue(int index, int value) {
  if (!isNumCellWithinBounds(index, "QUIBintArray::setValue")) return false;
  cells[index] = held(value);
  clampCell(index);
  return true;
}

bool QUIBintArray::incrementValue(int index, int delta) {
  if (!isNumCellWithinBounds(index, "QUIBintArray::incrementValue")) return false;
  // The sum is taken as long long so it cannot wrap before held brings it within ±kSavedNumber.
  cells[index] = held(static_cast<long long>(cells[index]) + delta);
  clampCell(index);
  return true;
}

bool QUIBintArray::setAllValues(int value) {
  bool ok = true;
  // setValue comes first so that && never skips it after an earlier failure.
  for (int i = 0; i < getNumCells(); ++i) ok = setValue(i, value) && ok;
  return ok;
}

int QUIBintArray::incrementAllValues(int delta) {
  for (int i = 0; i < getNumCells(); ++i) incrementValue(i, delta);
  // Returns the number of cells, not the number of cells changed.
  return getNumCells();
}

void QUIBintArray::copyValuesTo(int* buffer) const {
  // The buffer must hold getNumCells() ints.
  for (int i = 0; i < getNumCells(); ++i) buffer[i] = getValue(i);
}

void QUIBintArray::save(TStrings& lines) const {
  TLineWriter w(lines);
  save(w);
}

void QUIBintArray::save(TLineWriter& w) const {
  w.Int(getNumCells());
  for (int c : cells) w.Int(c);
  w.Int(min);
  w.Int(max);
  w.Flag(hasMin);
  w.Flag(hasMax);
}

int QUIBintArray::load(const TStrings& lines, int first) {
  TLineReader r(lines, first);
  load(r);
  return r.Position();
}

void QUIBintArray::load(TLineReader& r) {
  // The count comes from a file or a peer: bound it before allocating, and
  // read everything before replacing anything.
  const int n = r.Count(kMaxLoadedCells);
  // Everything is read into locals first, so a reader error leaves the members as they were.
  std::vector<int> loaded(n);
  for (int& c : loaded) c = r.Int(-kSavedNumber, kSavedNumber);
  const int newMin = r.Int(-kSavedNumber, kSavedNumber);
  const int newMax = r.Int(-kSavedNumber, kSavedNumber);
  const bool newHasMin = r.Flag();
  const bool newHasMax = r.Flag();
  cells = std::move(loaded);
  min = newMin;
  max = newMax;
  hasMin = newHasMin;
  hasMax = newHasMax;
}
