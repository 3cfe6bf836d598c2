/*
 * Measures text on a canvas to wrap it into lines, draw a page of lines, reveal it character by
 * character, shorten it behind a suffix and wrap paragraphs into list box items. Text is first cut
 * into UTF-8 characters, so no break falls inside a sequence. breakLines holds the wrapping rule
 * that wrapTextToLines and typewriterText share, so revealed text breaks where the fully wrapped
 * text does.
 */
#include "shared/text_pages.h"

#include <algorithm>
#include <vector>

#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

namespace {

// The text cut into characters (whole UTF-8 sequences).
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length (0xxxxxxx one, 110xxxxx two, 1110xxxx three, 11110xxx four);
    // any other byte counts as a character of its own.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut short by the end of the text takes only the bytes left.
    n = std::min(n, text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// Drops the last character of a text.
void dropLast(std::string& text) {
  if (text.empty()) return;
  size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
}

// Saves the canvas font's name, size and colour and restores them on destruction, so a function
// that changes the font for measuring leaves the canvas as it found it.
class TFontKeeper {
 public:
  explicit TFontKeeper(TCanvas* canvas)
      : canvas_(canvas), name_(canvas->Font->Name), size_(canvas->Font->Size), colour_(canvas->Font->Color) {}
  ~TFontKeeper() {
    canvas_->Font->Name = name_;
    canvas_->Font->Size = size_;
    canvas_->Font->Color = colour_;
  }
  TFontKeeper(const TFontKeeper&) = delete;
  TFontKeeper& operator=(const TFontKeeper&) = delete;

 private:
  TCanvas* canvas_;
  std::string name_;
  int size_;
  TColor colour_;
};

// Walks the text as the wrapping rule breaks it, handing each ended line
// out; stops after `limit` characters. Returns the characters taken.
template <class OnLine>
size_t breakLines(const std::vector<std::string>& chars, int width, TCanvas* canvas, size_t limit, OnLine onLine) {
  std::string line;
  size_t taken = 0;
  for (size_t i = 0; i < chars.size() && taken < limit; ++i) {
    line += chars[i];
    ++taken;
    std::string nextWord;
    // At a blank, the following word is measured too, so a line ends before a word that would not
    // fit on it.
    if (chars[i] == " ")
      for (size_t j = i + 1; j < chars.size() && chars[j] != " "; ++j) nextWord += chars[j];
    const int lineWidth = canvas->TextWidth(line);
    // A line is handed out when it is already too wide, when the next word would not fit after it,
    // at the text's last character, or at the limit.
    if (lineWidth > width || lineWidth + canvas->TextWidth(nextWord) > width || i + 1 == chars.size() ||
        taken == limit) {
      onLine(line);
      line.clear();
    }
  }
  return taken;
}

// Lines the height of "A" that fit in the box, at least one: a height of 45 with lines of 20 gives
// 2.
int linesPerPage(TCanvas* canvas, int height) { return std::max(1, height / std::max(1, canvas->TextHeight("A"))); }

}  // namespace

void wrapTextToLines(const std::string& text, TStrings* lines, int width, const std::string& fontName, int fontSize,
                     TCanvas* canvas) {
  if (text.empty()) {
    lines->Add("");
    return;
  }
  TFontKeeper keep(canvas);
  canvas->Font->Name = fontName;
  canvas->Font->Size = fontSize;
  const auto chars = characters(text);
  breakLines(chars, width, canvas, chars.size(), [&](const std::string& line) { lines->Add(line); });
}

void typewriterText(TCanvas* canvas, TLabel* control, int shown, TTimer* timer) {
  canvas->Font->Name = control->Font->Name;
  canvas->Font->Size = control->Font->Size;
  canvas->Font->Color = control->Font->Color;
  canvas->Brush->Style = bsClear;
  const auto chars = characters(control->Caption);
  // A negative count shows nothing; the limit counts characters, not bytes.
  const size_t limit = static_cast<size_t>(std::max(shown, 0));
  const int left = control->Left, top = control->Top;
  int n = 0;
  const size_t taken = breakLines(chars, control->Width, canvas, limit, [&](const std::string& line) {
    canvas->TextOut(left, top + n * canvas->TextHeight(line), line);
    ++n;
  });
  // Once every character has been drawn the timer is stopped, ending the reveal.
  if (taken >= chars.size() && timer) timer->Enabled = false;
}

void drawTextPage(TStrings* lines, TCanvas* canvas, int x, int y, int width, int height, const std::string& fontName,
                  int fontSize, TColor colour, bool centred, int page) {
  TFontKeeper keep(canvas);
  canvas->Font->Name = fontName;
  canvas->Font->Size = fontSize;
  canvas->Font->Color = colour;
  const int perPage = linesPerPage(canvas, height);
  const long long first = static_cast<long long>(perPage) * page;
  for (int i = 0; i < perPage && first + i < lines->Count(); ++i) {
    if (first + i < 0) continue;
    const std::string& line = lines->Get(static_cast<int>(first + i));
    const int left = centred ? x + width / 2 - canvas->TextWidth(line) / 2 : x;
    canvas->TextOut(left, y + i * canvas->TextHeight(line), line);
  }
}

int countTextPages(TStrings* lines, TCanvas* canvas, int height, const std::string& fontName, int fontSize) {
  TFontKeeper keep(canvas);
  canvas->Font->Name = fontName;
  canvas->Font->Size = fontSize;
  const int perPage = linesPerPage(canvas, height);
  // Rounds up: 25 lines at 10 a page give 3 pages, and an empty list gives 0.
  return (lines->Count() + perPage - 1) / perPage;
}

std::string fitTextToWidth(const std::string& text, const std::string& suffix, int width, const std::string& fontName,
                           int fontSize) {
  TBitmap scratch(1, 1);
  scratch.Canvas->Font->Name = fontName;
  scratch.Canvas->Font->Size = fontSize;
  return fitTextOnCanvas(scratch.Canvas, text, suffix, width);
}

std::string fitTextOnCanvas(TCanvas* canvas, const std::string& text, const std::string& suffix, int width) {
  if (canvas->TextWidth(text) <= width) return text;
  std::string shortened = text;
  while (!shortened.empty() && canvas->TextWidth(shortened + suffix) > width) dropLast(shortened);
  return shortened + suffix;
}

void wrapLinesIntoListBox(TListBox* listBox, TStrings* paragraphs, int margins) {
  listBox->Items->Clear();
  TCanvas* canvas = listBox->Canvas;
  // Each margin takes 32 pixels: a box 400 wide with 2 margins leaves 336 for text.
  const int available = listBox->Width - 32 * margins;
  auto fits = [&](const std::string& s) { return canvas->TextWidth(s) <= available; };
  for (int p = 0; p < paragraphs->Count(); ++p) {
    std::string remaining = paragraphs->Get(p);
    if (remaining.empty()) {
      listBox->Items->Add("");
      continue;
    }
    while (!remaining.empty()) {
      std::string candidate = remaining;
      if (!fits(candidate)) {
        // Back to a blank after which the line fits.
        while (!candidate.empty()) {
          const bool blank = candidate.back() == ' ';
          dropLast(candidate);
          // Stops just before a blank once the text before it fits, so the line breaks between
          // words and the blank is dropped.
          if (blank && fits(candidate)) break;
        }
        // No such blank after the indent: break the word where the width
        // runs out, taking at least one character so the walk goes on.
        const size_t indent = remaining.find_first_not_of(' ');
        if (indent == std::string::npos) {
          candidate = remaining;
        } else if (Trim(candidate).empty()) {
          const auto chars = characters(remaining.substr(indent));
          // The first character is taken even when it alone is too wide, so the remaining text
          // always shrinks.
          candidate = remaining.substr(0, indent) + chars[0];
          for (size_t i = 1; i < chars.size() && fits(candidate + chars[i]); ++i) candidate += chars[i];
        }
      }
      listBox->Items->Add(candidate);
      // The rest of the paragraph continues on the next item, trimmed and indented by four blanks,
      // which the indent search above then skips.
      if (candidate.size() < remaining.size())
        remaining = "    " + Trim(remaining.substr(candidate.size()));
      else
        remaining.clear();
    }
  }
}
