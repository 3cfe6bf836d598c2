/*
 * Checks the text layout helpers: wrapping text to a pixel width, counting and drawing pages of
 * lines, fitting text with an ending marker, drawing a label's caption in part under a timer, and
 * wrapping paragraphs into a list box. The fixture measures width and line height in Arial 8 on a
 * scratch bitmap, the font the helpers are given, so expected breaks follow the font actually
 * rendered.
 */
#include "shared/text_pages.h"

#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "support/test_support.h"

namespace {

using kzt_test::LinesOf;
using kzt_test::MakeLines;
using Lines = std::vector<std::string>;

class TextPages : public ::testing::Test {
 protected:
  // Measures in the font the helpers are given.
  int width(const std::string& text) {
    scratch_.Canvas->Font->Name = "Arial";
    scratch_.Canvas->Font->Size = 8;
    return scratch_.Canvas->TextWidth(text);
  }
  int lineHeight() {
    scratch_.Canvas->Font->Name = "Arial";
    scratch_.Canvas->Font->Size = 8;
    return scratch_.Canvas->TextHeight("A");
  }
  // canvas_ is handed to the helper, and its own font must come back unchanged.
  Lines wrap(const std::string& text, int w) {
    TStringList lines;
    wrapTextToLines(text, &lines, w, "Arial", 8, canvas_.Canvas);
    return LinesOf(lines);
  }

  TBitmap scratch_{1, 1};
  TBitmap canvas_{200, 200};
};

// Text exactly the box width stays on one line, while one pixel less breaks after the blank, which
// stays on the first line. An overlong word breaks inside, and its pieces join back whole. Empty
// text gives one empty line.
TEST_F(TextPages, WrapBreaksAfterBlanksAndInsideOverlongWords) {
  canvas_.Canvas->Font->Name = "Times New Roman";
  canvas_.Canvas->Font->Size = 10;
  EXPECT_EQ(wrap("", 50), Lines{""});
  EXPECT_EQ(wrap("vote early", width("vote early")), Lines{"vote early"});
  EXPECT_EQ(wrap("vote early", width("vote early") - 1), (Lines{"vote ", "early"}));
  const Lines broken = wrap("Supercalifragilistic", width("Supercal"));
  ASSERT_GE(broken.size(), 2u);
  EXPECT_EQ(broken[0], "Supercali");  // ends with the character that overflowed
  std::string joined;
  for (const auto& l : broken) joined += l;
  EXPECT_EQ(joined, "Supercalifragilistic");
  EXPECT_EQ(canvas_.Canvas->Font->Name, "Times New Roman");
  EXPECT_EQ(canvas_.Canvas->Font->Size, 10);
}

// A page holds height / h whole lines: 10.5 lines' height holds 10, so 25 lines make 3 pages and
// 20 make 2. A box lower than one line still takes one line a page, so 3 lines make 3.
TEST_F(TextPages, PagesCountUpAndALowBoxDividesByNothing) {
  const int h = lineHeight();
  auto count = [&](int lines, int height) {
    TStringList list;
    for (int i = 0; i < lines; ++i) list.Add("x");
    return countTextPages(&list, canvas_.Canvas, height, "Arial", 8);
  };
  EXPECT_EQ(count(25, 10 * h + h / 2), 3);
  EXPECT_EQ(count(20, 10 * h), 2);
  EXPECT_EQ(count(0, 10 * h), 0);
  EXPECT_EQ(count(3, h - 1), 3);
  EXPECT_EQ(count(3, 0), 3);
}

TEST_F(TextPages, DrawPageShowsItsLinesOnly) {
  const int h = lineHeight();
  TStringList lines;
  for (int i = 0; i < 35; ++i) lines.Add(i == 25 ? "WWWW" : "");
  auto rowsWithInk = [&](int page) {
    TBitmap face(200, 20 * h);
    face.Canvas->Brush->Style = bsClear;
    drawTextPage(&lines, face.Canvas, 10, 0, 180, 10 * h, "Arial", 8, clRed, true, page);
    std::vector<int> rows;
    for (int y = 0; y < face.Height; ++y)
      for (int x = 0; x < face.Width; ++x)
        if (face.Canvas->Pixels[x][y] == clRed) {
          // Each row of ink is mapped to its line index by dividing by the line height.
          rows.push_back(y / h);
          break;
        }
    return rows;
  };
  EXPECT_TRUE(rowsWithInk(1).empty());
  const auto rows = rowsWithInk(2);
  ASSERT_FALSE(rows.empty());
  for (int row : rows) EXPECT_EQ(row, 5);
  EXPECT_TRUE(rowsWithInk(-1).empty());
}

// Text that fits is kept whole; otherwise a prefix plus the marker is kept within the width. When
// even one character with the marker does not fit, only the marker is left.
TEST_F(TextPages, FitTextKeepsWhatFitsAndCutsTheRest) {
  EXPECT_EQ(fitTextToWidth("Smith", "...", 200, "Arial", 8), "Smith");
  const std::string cut = fitTextToWidth("Bartholomew Featherstonehaugh", "..", 60, "Arial", 8);
  ASSERT_GE(cut.size(), 3u);
  EXPECT_EQ(cut.substr(cut.size() - 2), "..");
  EXPECT_LE(width(cut), 60);
  EXPECT_EQ(cut.substr(0, 4), "Bart");
  EXPECT_EQ(fitTextToWidth("Müller", "..", 1, "Arial", 8), "..");
}

// Drawing 4 characters leaves the timer running; 100, more than the 21 of the caption, stops it.
// More characters give more red ink, and a null timer is accepted.
TEST_F(TextPages, TypewriterStopsItsTimerWhenTheTextIsOut) {
  TForm form(nullptr);
  TLabel* label = form.make<TLabel>();
  label->AutoSize = false;
  label->SetBounds(5, 5, 100, 60);
  label->Font->Name = "Arial";
  label->Font->Color = clRed;
  label->Caption = "Breaking news tonight";
  TTimer* timer = form.make<TTimer>();
  timer->Interval = 50;
  auto ink = [](const TBitmap& b) {
    int n = 0;
    for (int y = 0; y < b.Height; ++y)
      for (int x = 0; x < b.Width; ++x) n += b.Canvas->Pixels[x][y] == clRed;
    return n;
  };
  TBitmap part(120, 80), whole(120, 80);
  typewriterText(part.Canvas, label, 4, timer);
  EXPECT_TRUE(timer->Enabled);
  typewriterText(whole.Canvas, label, 100, timer);
  EXPECT_FALSE(timer->Enabled);
  EXPECT_GT(ink(part), 0);
  EXPECT_GT(ink(whole), ink(part));
  typewriterText(part.Canvas, label, 100, nullptr);  // no timer is fine
}

// 32 pixels beyond the text width leaves room for exactly "one two three". Continued lines are
// indented by four blanks, and an empty paragraph stays an empty item. Pieces of an overlong word
// rejoin without the blank that followed it. At width 0 each item holds one character, and a
// paragraph of blanks is kept as it is.
TEST_F(TextPages, ListBoxWrapsParagraphsAndBreaksOverlongWords) {
  TForm form(nullptr);
  TListBox* list = form.make<TListBox>();
  list->Font->Name = "Arial";
  list->Width = 32 + width("one two three");
  TStringList paragraphs = MakeLines({"one two three four", "", "last"});
  wrapLinesIntoListBox(list, &paragraphs, 1);
  EXPECT_EQ(LinesOf(*list->Items), (Lines{"one two three", "    four", "", "last"}));

  list->Width = 32 + width("Super");
  paragraphs = MakeLines({"Supercalifragilistic word"});
  wrapLinesIntoListBox(list, &paragraphs, 1);
  std::string content;
  for (const auto& item : LinesOf(*list->Items)) content += item.substr(item.find_first_not_of(' '));
  EXPECT_EQ(content, "Supercalifragilisticword");

  list->Width = 0;  // nothing fits at all: one character a line, and it ends
  paragraphs = MakeLines({"abc", "   "});
  wrapLinesIntoListBox(list, &paragraphs, 2);
  EXPECT_EQ(LinesOf(*list->Items), (Lines{"a", "    b", "    c", "   "}));
}

}  // namespace
