// What the start screen reads and writes besides its pictures: the next
// quotation (its index file advanced at each showing), the one-line latest
// message, and the rising strip's copy rectangles. No painting here.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/geometry.h"

class TStringList;

struct TQuotation {
  int index = 0;  // the quotation shown now
  int next = 0;   // what the index file holds afterwards
  std::vector<std::string> lines;
};

// From the cleaned lines of the index file (its first line the index; it is
// popped, the rest kept for rewriting) and of the start text. An index that
// is missing, not a number or not below the number of quotations counts as
// 0; a quotation without its closing "@" line shows nothing.
TQuotation chooseQuotation(TStringList& indexLines, const TStringList& startText);

struct TQuotationLoad {
  TQuotation quotation;
  bool indexWritten = true;
};

// Reads "scenarios/quotation_number.kzt" and "scenarios/start_text.kzt"
// (missing files read as empty) and rewrites the index file with CR LF line
// ends, in the game folder or the user's data folder. indexWritten is false
// when neither could be written; the quotation is shown all the same.
TQuotationLoad loadQuotation();
// The first line of "message.kzt", as it stands; "" when there is none.
std::string latestMessage();

// The rising strip. Each tick the quotation rises one row until it fills the
// strip, then scrolls on; the newest rows show in the grey band at the
// bottom. Rectangles are left, top, right, bottom with the right and bottom
// edges excluded.
class TScrollStrip {
 public:
  static constexpr int kWidth = 369;
  static constexpr int kHeight = 36;
  static constexpr int kBand = 8;

  int riseOffset = 0;
  int scrollOffset = 0;

  void restart() { riseOffset = scrollOffset = 0; }
  // One tick; false once the text (of the given height) has left the strip.
  bool tick(int textBitmapHeight);
  TRect textSource() const;
  TRect textDest() const;
  TRect fadeSource() const;
  TRect fadeDest() const;
};
