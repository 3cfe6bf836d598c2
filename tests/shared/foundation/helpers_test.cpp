/*
 * Tests the shared helpers: the percent chance roll, clamped and rounded arithmetic, the
 * nth-largest cell of a QUIBintArray, signed and grouped number texts and gauges, locale
 * separators, cleanup and search over TStringList lines, list box selection, the scenario
 * catalogue, and winner title grades and words. Random draws are scripted with TScopedRandom, and
 * the global FormatSettings is changed and restored around the locale cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/rtl/files.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "shared/chance.h"
#include "shared/quib_int_array.h"
#include "shared/text_lists.h"
#include "shared/winner_titles.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;
using kzt_test::TakeReports;

TEST(Chance, SucceedsBelowTheThresholdOnly) {
  // A roll succeeds when the draw falls below percent times 100 out of 10000: 50 passes draws 0 to
  // 4999, and 0.005 gives a threshold of 0.5, so only draw 0 passes.
  struct Case {
    double percent;
    int draw;
    bool success;
  } cases[] = {{50, 0, true},  {50, 4999, true},  {50, 5000, false}, {50, 9999, false}, {0, 0, false},
               {-5, 0, false}, {100, 9999, true}, {250, 9999, true}, {0.005, 0, true},  {0.005, 1, false}};
  for (const auto& c : cases) {
    TScopedRandom script({c.draw + 10000 * 7});  // the raw value modulo 10000
    EXPECT_EQ(chance(c.percent), c.success) << c.percent << " " << c.draw;
  }
}

TEST(Chance, ArithmeticHelpers) {
  // The first two values are summed and clamped into the last two: 5+10=15 becomes 12, and -5+1=-4
  // becomes 0.
  EXPECT_EQ(clampSum(5, 10, 0, 12), 12);
  EXPECT_EQ(clampSum(-5, 1, 0, 12), 0);
  EXPECT_DOUBLE_EQ(roundTo(3.14159, 2), 3.14);
  EXPECT_EQ(roundTo(3.14159, -1), 3);
  EXPECT_EQ(roundTo(2.5, 0), 3);
  EXPECT_EQ(roundTo(-2.7, 0), -2);
  EXPECT_EQ(roundTo(-2.5, 0), -2);
  EXPECT_EQ(roundTo(1e12, 0), 2147483647);  // saturates instead of overflowing
  EXPECT_EQ(roundTo(-1e12, 0), -2147483648.0);
  // The scaled value is held to the int range before being divided back: with one digit, HUGE_VAL
  // gives 2147483647 / 10 = 214748364.7.
  EXPECT_EQ(roundTo(-HUGE_VAL, 1), -214748364.8);
  EXPECT_EQ(roundTo(HUGE_VAL, 1), 214748364.7);
  EXPECT_EQ(cumulativeProgress(10, 5, 20, 3), 46);
  EXPECT_EQ(cumulativeProgress(10, 5, 20, 0), 10);
}

TEST(Chance, NthLargestIsStable) {
  QUIBintArray a(4);
  const int cells[] = {4, 9, 4, 1};
  for (int i = 0; i < 4; ++i) a.setValue(i, cells[i]);
  // Equal cells rank by lower index: 9 at index 1, then the 4 at index 0 before the 4 at index 2,
  // then 1 at index 3.
  const int expected[] = {1, 0, 2, 3};
  for (int n = 0; n < 4; ++n) EXPECT_EQ(indexOfNthLargest(a, n), expected[n]);
  TakeReports();
  EXPECT_EQ(indexOfNthLargest(a, 4), 0);
  ASSERT_EQ(TakeReports().size(), 1u);
}

TEST(NumberTexts, SignedGroupedAndGauges) {
  EXPECT_EQ(signedNumberText(0, true, "$"), "+-");
  EXPECT_EQ(signedNumberText(1500, true, "$"), "+$ 1,500");
  EXPECT_EQ(signedNumberText(-7, false, ""), "-7");
  EXPECT_EQ(signedNumberText(-2147483647 - 1, false, ""), "-2147483648");
  EXPECT_EQ(signedRealText(0.0, false), "+-");
  EXPECT_EQ(signedRealText(-0.5, false), "-0.5");
  EXPECT_EQ(signedRealText(2.25, true), "+");
  EXPECT_EQ(formatThousands(0), "0");
  EXPECT_EQ(formatThousands(-1200000), "-1,200,000");
  EXPECT_EQ(thousandsTextTwin(1234), thousandsText(1234));
  struct Grouped {
    int value;
    const char* text;
  };
  // Cases sit on each grouping boundary and at both ends of int; the minimum has no positive
  // counterpart in int.
  for (const Grouped g : {Grouped{7, "7"}, Grouped{999, "999"}, Grouped{1000, "1,000"}, Grouped{-1000, "-1,000"},
                          Grouped{-999999, "-999,999"}, Grouped{12345678, "12,345,678"},
                          Grouped{2147483647, "2,147,483,647"}, Grouped{-2147483647 - 1, "-2,147,483,648"}})
    EXPECT_EQ(formatThousands(g.value), g.text) << g.value;
  EXPECT_EQ(formatRealThousands(1000.5, 2), "1,000.50");
  EXPECT_EQ(formatRealThousands(1000.25, 0), "1,000");
  // One integer digit is always kept: a cost below one reads "0.xxx".
  EXPECT_EQ(formatRealThousands(0.125, 3), "0.125");
  EXPECT_EQ(formatRealThousands(0.4, 0), "0");
  EXPECT_EQ(formatRealThousands(0, 1), "0.0");
  EXPECT_EQ(formatRealThousands(999.75, 1), "999.8");
  EXPECT_EQ(formatRealThousands(-0.5, 2), "-0.50");
  // Between 1 and 5, the value's cells take the mark and the rest take '-': 3 gives three marks, 0
  // gives none, and 7 is held at five.
  EXPECT_EQ(textGauge(3, 1, 5, "#"), "[###--]");
  EXPECT_EQ(textGauge(0, 1, 5, "#"), "[-----]");
  EXPECT_EQ(textGauge(7, 1, 5, "#"), "[#####]");
}

TEST(NumberTexts, RealLinesFollowTheLocale) {
  const TFormatSettings saved = FormatSettings;
  FormatSettings.DecimalSeparator = ',';
  EXPECT_EQ(useLocaleDecimalSeparator("1.5"), "1,5");
  EXPECT_EQ(formatRealThousands(1000.5, 1), "1,000,5");
  FormatSettings.ThousandSeparator = '.';
  EXPECT_EQ(formatThousands(-1234567), "-1.234.567");
  FormatSettings = saved;
  TStringList lines = MakeLines({"2,25", "x"});
  // These run under the restored settings, so the comma in the line becomes a point; readRealLine
  // throws EConvertError on a non-number and EListError past the last line.
  EXPECT_EQ(getLocaleRealText(lines, 0), "2.25");
  EXPECT_EQ(readRealLine(lines, 0), 2.25);
  EXPECT_THROW(readRealLine(lines, 1), EConvertError);
  EXPECT_THROW(readRealLine(lines, 2), EListError);
}

TEST(TextLists, CleanUpDropsBlanksAndComments) {
  // Only lines that are blank or that start with // after leading whitespace are dropped; a //
  // later in a line stays.
  TStringList l = MakeLines({"x // y", "   // note", "", "  \t", "  keep  ", "//c"});
  removeBlankAndCommentLines(l);
  EXPECT_EQ(LinesOf(l), (std::vector<std::string>{"x // y", "  keep  "}));
  trimLines(l);
  EXPECT_EQ(LinesOf(l), (std::vector<std::string>{"x // y", "keep"}));
  EXPECT_EQ(popFirstLine(l), "x // y");
  EXPECT_EQ(popFirstLine(l), "keep");
  EXPECT_THROW(popFirstLine(l), EListError);

  TStringList found = MakeLines({"a", "b", "a", "A", "a"});
  // The search starts after the given index: from 2 the next "a" is at 4, and from -1 it is at 0;
  // "A" at 3 is passed over.
  EXPECT_EQ(indexOfStringAfter("a", found, 2), 4);
  EXPECT_EQ(indexOfStringAfter("a", found, -1), 0);
  EXPECT_EQ(indexOfStringAfter("c", found, 0), -1);
}

TEST(TextLists, ListBoxSelectionInEitherMode) {
  TForm form(nullptr);
  TListBox* box = form.make<TListBox>();
  for (const char* item : {"alpha", "beta", "gamma"}) box->Items->Add(item);
  // One line at a time: the box counts its selection as -1 whatever it holds.
  EXPECT_FALSE(listBoxHasSelection(*box));
  box->ItemIndex = 1;
  // With MultiSelect off, SelCount stays -1, so the selection shows only in ItemIndex.
  ASSERT_EQ(box->SelCount, -1);
  EXPECT_TRUE(listBoxHasSelection(*box));
  box->ItemIndex = -1;
  EXPECT_FALSE(listBoxHasSelection(*box));
  // Several lines at a time.
  box->MultiSelect = true;
  box->SetSelected(0, true);
  box->SetSelected(2, true);
  EXPECT_TRUE(listBoxHasSelection(*box));
  box->SetSelected(0, false);
  EXPECT_TRUE(listBoxHasSelection(*box));
  box->SetSelected(2, false);
  EXPECT_FALSE(listBoxHasSelection(*box));
}

TEST(TextLists, CatalogueListsItsFoldersThenTheOthers) {
  kzt_test::TempDir dir;
  // Catalogue entries come first, trimmed and without the trailing slash, and the folder Alpha is
  // matched by "alpha" and not listed again; the other folders follow in name order, and the loose
  // file is left out.
  dir.Write("scenarios/scenarios.txt", "// catalogue\r\n\r\nalpha/\r\n  beta  \r\n");
  for (const char* f : {"Alpha", "beta", "gamma", "delta"}) dir.Write(std::string("scenarios/") + f + "/x.xml", "");
  dir.Write("scenarios/start_text.kzt", "");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  TStringList list;
  loadScenarioList(list, "scenarios/scenarios.txt");
  std::filesystem::current_path(previous);
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"alpha", "beta", "delta", "gamma"}));

  list.Add("stale");
  // A missing catalogue throws EFOpenError after the list has already been emptied.
  EXPECT_THROW(loadScenarioList(list, dir.Path() + "/none.txt"), EFOpenError);
  EXPECT_EQ(list.Count(), 0);
}

TEST(WinnerTitles, GradesAndWords) {
  // Each grade's lower limit: one below it is the grade beneath, the limit
  // and one above it are the grade itself.
  const struct {
    int limit;
    int index;
  } grades[] = {{110, 0}, {100, 1}, {90, 2}, {70, 3}, {60, 4}, {50, 5},
                {40, 6},  {30, 7},  {25, 8}, {20, 9}, {15, 10}};
  for (const auto& g : grades) {
    EXPECT_EQ(winnerTitleIndex(g.limit - 1), g.index + 1) << g.limit - 1;
    EXPECT_EQ(winnerTitleIndex(g.limit), g.index) << g.limit;
    EXPECT_EQ(winnerTitleIndex(g.limit + 1), g.index) << g.limit + 1;
  }
  // Scores at or below zero fall into the lowest grade, 11; any score from 110 up is grade 0.
  EXPECT_EQ(winnerTitleIndex(-3), 11);
  EXPECT_EQ(winnerTitleIndex(0), 11);
  EXPECT_EQ(winnerTitleIndex(1000), 0);
  EXPECT_EQ(winnerTitle(4, true, 0, 0), "the Great");
  EXPECT_EQ(winnerTitle(4, true, 1, 0), "the Great");
  // German: sex 1 takes the female form, every other value the male one.
  for (const int sex : {0, 2, -1, 255}) EXPECT_EQ(winnerTitle(3, false, sex, 1), " der Meister") << sex;
  EXPECT_EQ(winnerTitle(3, false, 1, 1), " die Meisterin");
  EXPECT_EQ(winnerTitle(0, true, 2, 1), " der Göttliche");
  // An index outside the titles gives "Unknown", and language 2 gives an empty text.
  EXPECT_EQ(winnerTitle(12, false, 0, 0), "Unknown");
  EXPECT_EQ(winnerTitle(-1, false, 0, 1), "Unknown");
  EXPECT_EQ(winnerTitle(0, false, 0, 2), "");
  EXPECT_EQ(winnerTitleWord(4, 1), "großartig");
  EXPECT_EQ(winnerTitleWord(11, 0), "Disasterous");
  EXPECT_EQ(winnerTitleWord(20, 0), "Unknown");
  EXPECT_EQ(winnerTitleWord(1, 3), "");
}
