/*
 * Reads an integer array block from saved text and checks its size.
 */
#include "data/int_array_block.h"

#include <string>

#include "shared/saved_state.h"

QUIBintArray ReadIntArrayBlock(TLineReader& reader, int cells, const char* name) {
  // The start line is kept so a size error names the block's first line.
  const int start = reader.Position();
  QUIBintArray array;
  array.load(reader);
  if (cells >= 0 && array.getNumCells() != cells)
    TLineReader(reader.Lines(), start)
        .Fail(std::string(name) + " has " + std::to_string(array.getNumCells()) + " cells, expected " +
              std::to_string(cells));
  return array;
}
