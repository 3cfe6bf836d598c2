// A picture in saved-state lines: its height, its width, then every pixel's
// colour (0x00BBGGRR) as a decimal integer, row by row from the top, each row
// from the left.
#pragma once

class TBitmap;
class TLineReader;
class TLineWriter;

void WriteBitmapLines(TLineWriter& writer, const TBitmap& bitmap);
// Sides above maxSide (they come from a file or a peer) raise the reader's
// typed error before any pixel is allocated.
void ReadBitmapLines(TLineReader& reader, TBitmap& bitmap, int maxSide);
