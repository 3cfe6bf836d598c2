/*
 * Supplies the start screen's texts. It picks the quotation named by a rotating index file and
 * writes the following index back. It also reads the one-line message and gives, for each timer
 * tick, the rectangles the strip's rows are copied from and to.
 */
#include "screens/setup/start_texts.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "shared/game_files.h"
#include "shared/text_lists.h"

namespace {

const char* const kIndexFile = "scenarios/quotation_number.kzt";
const char* const kStartTextFile = "scenarios/start_text.kzt";
const char* const kMessageFile = "message.kzt";

// A file that is not there reads as no lines: the screen shows less, never
// fails.
TStringList readLines(const std::string& path) {
  TStringList lines;
  try {
    // Only a failed open is swallowed; any other exception passes on.
    lines.LoadFromFile(path);
  } catch (const EFOpenError&) {
  }
  return lines;
}

}  // namespace

// Quotations are blocks each ended by an "@" line. Example: lines A, @, B, C, @ give count 2.
// Index 1 skips one "@", collects B and C and stops at the second "@", and next wraps to 0.
TQuotation chooseQuotation(TStringList& indexLines, const TStringList& startText) {
  TQuotation q;
  int count = 0;
  for (int i = 0; i < startText.Count(); ++i)
    if (startText[i] == "@") ++count;
  int n = 0;
  if (indexLines.Count() > 0 && !TryStrToInt(Trim(popFirstLine(indexLines)), n)) n = 0;
  if (n < 0 || n >= count) n = 0;
  q.index = n;
  q.next = n < count - 1 ? n + 1 : 0;

  int separators = 0;
  int i = 0;
  while (i < startText.Count() && separators < n)
    if (startText[i++] == "@") ++separators;
  std::vector<std::string> lines;
  for (; i < startText.Count(); ++i) {
    if (startText[i] == "@") {
      q.lines = std::move(lines);
      break;
    }
    lines.push_back(startText[i]);
  }
  return q;
}

TQuotationLoad loadQuotation() {
  TQuotationLoad result;
  TStringList index = readLines(gameFileToRead(kIndexFile));
  cleanTextLines(index);
  TStringList text = readLines(kStartTextFile);
  cleanTextLines(text);
  result.quotation = chooseQuotation(index, text);
  // The next index is appended after any lines left once the first was popped.
  index.Add(IntToStr(result.quotation.next));
  try {
    writeGameFile(kIndexFile, index.Text());
  } catch (const EFCreateError&) {
    result.indexWritten = false;
  }
  return result;
}

std::string latestMessage() {
  TStringList lines = readLines(kMessageFile);
  return lines.Count() > 0 ? lines[0] : std::string();
}

bool TScrollStrip::tick(int textBitmapHeight) {
  if (riseOffset < kHeight) ++riseOffset;
  // Example, text height 75: riseOffset climbs to 36 over 36 ticks, then scrollOffset climbs to
  // 39, and tick 75 returns false.
  if (riseOffset >= kHeight) ++scrollOffset;
  return scrollOffset + riseOffset < textBitmapHeight;
}

TRect TScrollStrip::textSource() const { return Rect(0, scrollOffset, kWidth - 1, scrollOffset + riseOffset - kBand); }
// The text ends at the band's top, kBand rows above the strip's bottom; source and destination are
// each riseOffset - kBand rows tall.
TRect TScrollStrip::textDest() const { return Rect(0, kHeight - riseOffset - 1, kWidth - 1, kHeight - kBand - 1); }
TRect TScrollStrip::fadeSource() const {
  return Rect(0, scrollOffset + riseOffset - kBand, kWidth - 1, scrollOffset + riseOffset);
}
TRect TScrollStrip::fadeDest() const { return Rect(0, kHeight - kBand - 1, kWidth - 1, kHeight - 1); }
