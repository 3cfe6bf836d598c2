#include "platform/rtl/line_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::TempDir;

// Made before any block is taken, so the block pool is made after it and
// ends before it at exit: its blocks must then be freed, not pooled.
static TLineBuffer heldUntilExit;

TEST(LineBuffer, ABufferThatOutlivesThePoolFreesItsBlocks) {
  heldUntilExit.Append(std::string(100, 'x'));
  EXPECT_EQ(heldUntilExit.Count(), 1);
}

// The same edits on a line buffer and a string list leave the same lines,
// objects and joined text, across the boundaries of the buffer's blocks.
TEST(LineBuffer, EditsLeaveWhatAStringListWouldHold) {
  TLineBuffer b;
  TStringList l;
  int a = 0, c = 0;
  const std::string wide(70000, 'w');  // longer than a block of text
  auto both = [&](auto edit) {
    edit(static_cast<TStrings&>(b));
    edit(static_cast<TStrings&>(l));
  };
  for (int i = 0; i < 10000; ++i) both([&](TStrings& s) { s.Add(std::to_string(i)); });
  both([&](TStrings& s) { s.Add(wide); });
  both([&](TStrings& s) { s.Add(""); });
  both([&](TStrings& s) { s.Insert(3, "inserted", &a); });
  both([&](TStrings& s) { s.Put(9000, "put"); });
  both([&](TStrings& s) { s.Delete(0); });
  both([&](TStrings& s) { s.AddObject("last", &c); });
  EXPECT_EQ(LinesOf(b), LinesOf(l));
  EXPECT_EQ(b.Count(), 10003);
  EXPECT_EQ(b.View(2), "inserted");
  EXPECT_EQ(b.GetObject(2), &a);
  EXPECT_EQ(b.GetObject(10002), &c);
  EXPECT_EQ(b.GetObject(5), nullptr);
  EXPECT_EQ(b.View(10000), wide);
  EXPECT_EQ(b.View(10001), "");
  EXPECT_EQ(b.Text(), l.Text());
  EXPECT_EQ(static_cast<const TStrings&>(b).Text(), l.Text());
  EXPECT_THROW(b.View(10003), EListError);
  EXPECT_THROW(b.Get(-1), EListError);
  EXPECT_THROW(b.Insert(10004, "x"), EListError);
}

// Lines that fill a block of text to its last byte, or to one short of it,
// go whole into the block or whole into the next one.
TEST(LineBuffer, LinesThatFillABlockToTheEndStayWhole) {
  for (const size_t first : {46u, 45u}) {  // 48 bytes a line with its break: 1024 fill a block
    SCOPED_TRACE(first);
    TLineBuffer b;
    std::vector<std::string> lines;
    lines.push_back(std::string(first, 'f'));
    for (int i = 0; i < 5000; ++i) {
      std::string line = std::to_string(i);
      line.resize(46, static_cast<char>('a' + i % 26));
      lines.push_back(line);
    }
    for (const std::string& line : lines) b.Append(line);
    ASSERT_EQ(b.Count(), static_cast<int>(lines.size()));
    for (int i = 0; i < b.Count(); ++i) ASSERT_EQ(b.View(i), lines[static_cast<size_t>(i)]) << i;
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    EXPECT_EQ(b.Text(), text);
  }
}

// Lines written in place, which may scribble over their whole room, leave
// only themselves, up to a block's end and between long lines; where there
// is no room the line goes through Append.
TEST(LineBuffer, LinesWrittenInPlaceLeaveNothingOfTheirRoom) {
  TLineBuffer b;
  std::vector<std::string> lines;
  int inPlace = 0;
  for (int i = 0; i < 20000; ++i) {
    if (i % 97 == 0) {
      lines.push_back(std::string(100 + i % 1000, 'L'));
      b.Append(lines.back());
      continue;
    }
    const size_t size = static_cast<size_t>(i) % (TLineBuffer::kLineRoom - 1);
    std::string line;
    for (size_t k = 0; k < size; ++k) line += static_cast<char>('a' + (i + k) % 26);
    lines.push_back(line);
    if (char* out = b.LineRoom()) {
      ++inPlace;
      std::fill(out, out + TLineBuffer::kLineRoom, '#');
      std::copy(line.begin(), line.end(), out);
      b.EndLine(out + size);
    } else {
      b.Append(line);
    }
  }
  EXPECT_GT(inPlace, 19000);
  ASSERT_EQ(b.Count(), static_cast<int>(lines.size()));
  for (int i = 0; i < b.Count(); ++i) ASSERT_EQ(b.View(i), lines[static_cast<size_t>(i)]) << i;
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  EXPECT_EQ(b.Text(), text);
}

// Get hands out a copy that stays valid while lines are appended, as a
// string list's line does.
TEST(LineBuffer, CopiesOfLinesOutliveAppends) {
  TLineBuffer b;
  b.Add("first");
  const std::string& first = b.Get(0);
  for (int i = 0; i < 20000; ++i) b.Add("more");
  EXPECT_EQ(first, "first");
  EXPECT_EQ(&b.Get(0), &first);
  // A line added from a view into the buffer itself.
  b.Add(b.View(0));
  EXPECT_EQ(b.View(b.Count() - 1), "first");
}

TEST(LineBuffer, FilesAndMovesKeepTheLines) {
  TempDir dir;
  const std::string path = dir.Path() + "/lines.txt";
  TLineBuffer b;
  b.SetText("a\r\nb\n\nc\rd");
  EXPECT_EQ(LinesOf(b), (std::vector<std::string>{"a", "b", "", "c", "d"}));
  b.SaveToFile(path);
  EXPECT_EQ(ReadFileBytes(path), "a\r\nb\r\n\r\nc\r\nd\r\n");
  TLineBuffer read;
  read.LoadFromFile(path);
  EXPECT_EQ(LinesOf(read), LinesOf(b));
  TLineBuffer moved(std::move(read));
  EXPECT_EQ(LinesOf(moved), LinesOf(b));
  EXPECT_EQ(read.Count(), 0);  // NOLINT: a moved-from buffer is empty
  read = std::move(moved);
  EXPECT_EQ(read.View(4), "d");
  read.Clear();
  EXPECT_EQ(read.Count(), 0);
  EXPECT_EQ(read.Text(), "");
}

// A text is split as a string list splits it, whatever the kind of break
// and wherever it falls against the eight bytes looked at together.
TEST(LineBuffer, TextsSplitAsAStringListSplitsThem) {
  for (const std::string brk : {"\r\n", "\n", "\r", "\r\r\n", "\n\r", "\n\n"})
    for (int before = 0; before <= 20; ++before)
      for (int after : {0, 1, 7, 8, 9, 17}) {
        const std::string text =
            std::string(static_cast<size_t>(before), 'a') + brk + std::string(static_cast<size_t>(after), 'b');
        TLineBuffer b;
        b.SetText(text);
        TStringList l;
        l.SetText(text);
        ASSERT_EQ(LinesOf(b), LinesOf(l)) << before << " " << after;
      }
  // Lines of every length up to past the pieces copied together, over
  // several blocks and pages.
  std::string many;
  const char* breaks[] = {"\r\n", "\n", "\r"};
  for (int i = 0; i < 20000; ++i)
    many += std::string(static_cast<size_t>(i % 41), static_cast<char>('a' + i % 26)) + breaks[i % 3];
  TLineBuffer lines;
  lines.SetText(many);
  TStringList expected;
  expected.SetText(many);
  EXPECT_EQ(LinesOf(lines), LinesOf(expected));
  EXPECT_EQ(lines.Count(), 20000);
  TLineBuffer b;
  b.SetText("first line\r\nx\ry\n\nlast, no break");
  EXPECT_EQ(LinesOf(b), (std::vector<std::string>{"first line", "x", "y", "", "last, no break"}));
}

// The last line is taken back in place, at a page's first line too; what
// follows is written where it stood, and a copy handed out for it is not
// handed out again.
TEST(LineBuffer, TheLastLineIsTakenBackInPlace) {
  TLineBuffer b;
  TStringList l;
  auto both = [&](auto edit) {
    edit(static_cast<TStrings&>(b));
    edit(static_cast<TStrings&>(l));
  };
  for (int i = 0; i < 4097; ++i) both([&](TStrings& s) { s.Add("line " + std::to_string(i)); });
  EXPECT_EQ(b.Get(4096), "line 4096");
  both([&](TStrings& s) { s.Delete(4096); });  // the only line of the second page
  both([&](TStrings& s) { s.Add("again"); });
  EXPECT_EQ(b.Get(4096), "again");
  both([&](TStrings& s) { s.Delete(s.Count() - 1); });
  both([&](TStrings& s) { s.Delete(s.Count() - 1); });
  both([&](TStrings& s) { s.Add(""); });
  both([&](TStrings& s) { s.Add("after"); });
  EXPECT_EQ(LinesOf(b), LinesOf(l));
  EXPECT_EQ(b.Text(), l.Text());
  ASSERT_EQ(b.Count(), 4097);
  EXPECT_EQ(b.View(4094), "line 4094");
  EXPECT_EQ(b.View(4095), "");
  EXPECT_EQ(b.View(4096), "after");
}
