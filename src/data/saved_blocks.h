// Blocks that several model classes write into their saved-state lines.
#pragma once

#include "platform/rtl/strings.h"

class TLineReader;
class TLineWriter;

// The most lines a saved text list may hold.
constexpr int kMaxLoadedTexts = 10000;

// The count, then the lines.
void WriteTextsBlock(TLineWriter& writer, const TStrings& texts);
void ReadTextsBlock(TLineReader& reader, TStrings& texts);
