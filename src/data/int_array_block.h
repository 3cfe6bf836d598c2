// Reading a bounded integer array inside a larger saved-state text, where the
// owner's tables may have a fixed number of cells.
#pragma once

#include "shared/quib_int_array.h"

class TLineReader;

// Reads one array block at the reader's line and moves the reader past it.
// With cells >= 0 a block of another size is refused with the reader's typed
// error naming the array: the owner indexes it by focus or theme slot.
QUIBintArray ReadIntArrayBlock(TLineReader& reader, int cells = -1, const char* name = "array");
