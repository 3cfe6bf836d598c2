/*
 * Checks TActivity from end to end: it parses kind keywords, sets defaults and the movable and
 * spareFlag flags through SetKind, sums the power terms, clamps the news chance, and writes and
 * reads the line format of Save and Load. fillNumbers gives every field its own value, and
 * paint2x3 draws a picture that is not square. A swapped field, a swapped width and height or a
 * swapped row would therefore change an expected line. Load takes a TStringList and a start index
 * and returns the index just past its last line. A failed Load throws ESavedStateError with the
 * index of the bad line and leaves the activity as it was.
 */
#include "data/activities/activity.h"

#include <gtest/gtest.h>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/datetime.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;

namespace {

// Every number distinct, so that a swapped or missing line shows.
void fillNumbers(TActivity& a) {
  a.SetKind(akPolicySpeech);
  a.name = "Policy Speech";
  a.picturePath = "activity_images/speech.bmp";
  a.energyPoints = 11;
  a.commandPoints = 12;
  a.cost = 1234.5;
  // The nine power terms are the powers of two from 1 to 256, so the sum 511 comes out only if
  // each term is counted once.
  a.basePower = 1;
  a.themePower = 2;
  a.speechPower = 4;
  a.spareTerm = 8;
  a.regionTerm = 16;
  a.targetTerm = 32;
  a.focusPower = 64;
  a.establishedTerm = 128;
  a.charismaTerm = 256;
  a.nationalNewsChance = 13;
  a.backfireChance = 14;
  a.focus = 15;
  a.targetPlayer = 2;
  a.focusChosen = 1;
  a.region = 17;
  a.hasIssueFocus = true;
  a.wellKnownLevel = 3;
  // The 0.75 is a time of day. Save writes only the whole day, so Load gives back EncodeDate(2004,
  // 3, 9) without the time.
  a.date = EncodeDate(2004, 3, 9) + 0.75;
  a.requiresLocation = true;
  a.usesInsight = true;
}

// A picture 2 high and 3 wide.
void paint2x3(TBitmap& b) {
  // SetSize takes the width first. The colour table is indexed [row][column], while Pixels takes
  // [x][y].
  b.SetSize(3, 2);
  const TColor colours[2][3] = {{RGB(1, 2, 3), clRed, clLime}, {clBlue, clWhite, clBlack}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) b.Canvas->Pixels[x][y] = colours[y][x];
}

// Saved colours are compared as the decimal text of their TColor value.
std::string dec(TColor c) { return std::to_string(c); }

}  // namespace

TEST(Activity, KindsFromKeywordsIgnoreCase) {
  // Matching ignores case and surrounding spaces, so " rest " gives 7. Every other word falls to
  // 8, including the empty word, "barnstorming" without its underscore, and "re st".
  const std::vector<std::pair<std::string, int>> cases = {
      {"barn_storming", 0}, {"Barn_Storming", 0}, {"FUNDRAISER", 1},       {"issue_knowledge", 2},
      {"policy_speech", 3}, {"debate_prep", 4},   {"Develop_Campaign", 5}, {"convention", 6},
      {"rest", 7},          {"custom", 8},        {"meeting", 8},          {"", 8},
      {"barnstorming", 8},  {" rest ", 7},  {"re st", 8},
  };
  for (const auto& [word, kind] : cases) EXPECT_EQ(parseActivityKind(word), kind) << word;
}

TEST(Activity, NewActivityAndKindFlags) {
  TActivity a;
  EXPECT_EQ(a.name, "Uninitialized");
  EXPECT_EQ(a.focus, -1);
  EXPECT_EQ(a.targetPlayer, -1);
  EXPECT_TRUE(a.movable);
  EXPECT_TRUE(a.spareFlag);
  ASSERT_NE(a.picture, nullptr);
  EXPECT_TRUE(a.picture->Empty());

  // Convention clears both flags, and a later SetKind to another kind sets them again, so the
  // flags follow the latest kind.
  a.SetKind(akConvention);
  EXPECT_EQ(a.kind, 6);
  EXPECT_FALSE(a.movable);
  EXPECT_FALSE(a.spareFlag);
  a.SetKind(akDevelopCampaign);
  EXPECT_TRUE(a.movable);
  EXPECT_TRUE(a.spareFlag);
}

TEST(Activity, TotalPowerAddsTheNineTerms) {
  TActivity a;
  fillNumbers(a);
  EXPECT_EQ(a.GetTotalPower(), 511);
}

TEST(Activity, NewsChanceIsKeptWithinPercent) {
  struct Case {
    int wellKnown, established, national;
    bool insight;
    int expected;
  };
  // The cases fit 5 x wellKnownLevel + 5 x establishedTerm + nationalNewsChance - 30, plus 50 with
  // insight, held within 0 to 100. For example 10 + 10 + 15 - 30 = 5, and 50 + 50 + 50 - 30 + 50 =
  // 170 gives 100.
  const Case cases[] = {
      {1, 1, 0, false, 0},      // 5 + 5 - 30 = -20
      {1, 1, 0, true, 30},      // -20 + 50
      {2, 2, 15, false, 5},     //
      {10, 10, 50, true, 100},  // 170
      {0, 0, 30, false, 0},     // exactly 0
  };
  for (const Case& c : cases) {
    TActivity a;
    a.wellKnownLevel = c.wellKnown;
    a.establishedTerm = c.established;
    a.nationalNewsChance = c.national;
    a.usesInsight = c.insight;
    EXPECT_EQ(a.GetNewsChance(), c.expected) << c.wellKnown << " " << c.established << " " << c.national;
  }
}

TEST(Activity, SavedLinesHoldThePicturePixelByPixel) {
  TActivity a;
  fillNumbers(a);
  paint2x3(*a.picture);
  TStringList lines;
  lines.Add("before");
  // Save appends after the lines already there: kind, name, the picture's height and width, one
  // line per pixel, twenty numbers, the day and four flags. picturePath is not among them.
  a.Save(lines);
  const std::vector<std::string> expected = {"before", "3", "Policy Speech",
                                             // height, width, then the top row and the second row, each from the left
                                             "2", "3", dec(RGB(1, 2, 3)), dec(clRed), dec(clLime), dec(clBlue),
                                             dec(clWhite), dec(clBlack),
                                             // the twenty numbers, charismaTerm last
                                             "11", "12", "1234.5", "1", "2", "4", "8", "16", "32", "64", "128", "13",
                                             "14", "15", "2", "1", "17", "1", "3", "256",
                                             // the day without its time, then the four flags
                                             std::to_string(WholeDay(EncodeDate(2004, 3, 9))), "1", "1", "1", "1"};
  EXPECT_EQ(LinesOf(lines), expected);
}

TEST(Activity, LoadRestoresWhatSaveWrote) {
  TActivity a;
  fillNumbers(a);
  a.SetKind(akConvention);
  a.kind = 77;  // stored as read, the flags from their own lines
  paint2x3(*a.picture);
  TStringList lines;
  lines.Add("x");
  a.Save(lines);
  lines.Add("after");

  TActivity b;
  // Loading from index 1 stops before "after" and returns its index, so Load reads only its own
  // lines.
  EXPECT_EQ(b.Load(lines, 1), lines.Count() - 1);
  EXPECT_EQ(b.kind, 77);
  EXPECT_FALSE(b.movable);
  EXPECT_FALSE(b.spareFlag);
  EXPECT_EQ(b.name, "Policy Speech");
  EXPECT_EQ(b.picturePath, "");  // not saved
  EXPECT_EQ(b.cost, 1234.5);
  EXPECT_EQ(b.GetTotalPower(), 511);
  EXPECT_EQ(b.charismaTerm, 256);
  EXPECT_EQ(b.focus, 15);
  EXPECT_EQ(b.targetPlayer, 2);
  EXPECT_EQ(b.region, 17);
  EXPECT_TRUE(b.hasIssueFocus);
  EXPECT_EQ(b.date, EncodeDate(2004, 3, 9));
  EXPECT_TRUE(b.requiresLocation);
  EXPECT_TRUE(b.usesInsight);
  ASSERT_EQ(b.picture->Height, 2);
  ASSERT_EQ(b.picture->Width, 3);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(static_cast<TColor>(b.picture->Canvas->Pixels[x][y]),
                static_cast<TColor>(a.picture->Canvas->Pixels[x][y]));

  // Saving the loaded activity gives the same lines, so every saved field survives the round trip.
  TStringList again;
  again.Add("x");
  b.Save(again);
  again.Add("after");
  EXPECT_EQ(LinesOf(again), LinesOf(lines));
}

TEST(Activity, EmptyPictureSavesTwoZeroes) {
  TActivity a;
  TStringList lines;
  a.Save(lines);
  ASSERT_GE(lines.Count(), 4);
  EXPECT_EQ(lines[2], "0");
  EXPECT_EQ(lines[3], "0");
  // The count is 2 for kind and name, 2 for the zero size, no pixel lines, 20 numbers, the day and
  // 4 flags: 29 lines.
  EXPECT_EQ(lines.Count(), 2 + 2 + 20 + 1 + 4);
  TActivity b;
  EXPECT_EQ(b.Load(lines, 0), lines.Count());
  EXPECT_TRUE(b.picture->Empty());
}

TEST(Activity, CopyIsIndependentOfItsTemplate) {
  TActivity model;
  fillNumbers(model);
  paint2x3(*model.picture);
  TActivity copy;
  // CopyFrom gives the copy its own picture, so the later pixel and name changes to the model
  // leave the copy alone. picturePath is copied even though it is never saved.
  copy.CopyFrom(model);
  model.picture->Canvas->Pixels[0][0] = clYellow;
  model.name = "changed";

  EXPECT_EQ(copy.name, "Policy Speech");
  EXPECT_EQ(copy.picturePath, "activity_images/speech.bmp");
  EXPECT_EQ(copy.GetTotalPower(), 511);
  EXPECT_EQ(copy.date, model.date);
  EXPECT_TRUE(copy.usesInsight);
  EXPECT_EQ(copy.picture->Width, 3);
  EXPECT_EQ(static_cast<TColor>(copy.picture->Canvas->Pixels[0][0]), RGB(1, 2, 3));
  EXPECT_EQ(static_cast<TColor>(copy.picture->Canvas->Pixels[2][1]), clBlack);
  // Every saved field came across.
  TStringList original, copied;
  // The model's changes are undone first, so the two saves are expected to match line for line.
  model.name = "Policy Speech";
  model.picture->Canvas->Pixels[0][0] = RGB(1, 2, 3);
  model.Save(original);
  copy.Save(copied);
  EXPECT_EQ(LinesOf(copied), LinesOf(original));
}

// A scheduled activity is a copy of its template, and its chance of the
// national news is the template's. Worked by hand: well known 2,
// established 1, the scenario's chance 40, no insight:
// 5 x 2 + 5 x 1 + 40 - 30 = 25; without the scenario's chance it is -15, so 0.
TEST(Activity, ACopyKeepsItsTemplatesChanceOfTheNationalNews) {
  TActivity model;
  model.nationalNewsChance = 40;
  model.wellKnownLevel = 2;
  model.establishedTerm = 1;
  TActivity copy;
  copy.CopyFrom(model);
  EXPECT_EQ(copy.nationalNewsChance, 40);
  EXPECT_EQ(copy.GetNewsChance(), 25);
}

TEST(Activity, MalformedTextIsRefusedAndLeavesTheActivity) {
  TActivity good;
  paint2x3(*good.picture);
  TStringList valid;
  good.Save(valid);
  const std::vector<std::string> all = LinesOf(valid);

  auto withPicture = [&](std::vector<std::string> size) {
    std::vector<std::string> text = {"0", "name"};
    text.insert(text.end(), size.begin(), size.end());
    text.insert(text.end(), all.begin() + 10, all.end());
    return text;
  };
  // A text one line short fails at the index just past its end.
  std::vector<std::string> truncated(all.begin(), all.end() - 1);
  std::vector<std::string> badCost = all;
  badCost[12] = "lots";
  // Each text with the line its error names: a bad picture size is refused
  // at the size, before any pixel is read or made.
  const std::vector<std::pair<std::vector<std::string>, int>> bad = {
      {withPicture({"100000", "100000"}), 2},  // beyond any picture
      {withPicture({"5000", "1"}), 2},         // one side too large
      {withPicture({"-2", "3"}), 2},           // negative
      {withPicture({"4000", "4000"}), 2},      // more pixels than the text holds
      {truncated, static_cast<int>(truncated.size())},
      {badCost, 12},
  };
  for (const auto& [text, line] : bad) {
    TActivity a;
    a.name = "kept";
    paint2x3(*a.picture);
    try {
      a.Load(MakeLines(text), 0);
      ADD_FAILURE() << "accepted " << text[2] << " x " << text[3];
    } catch (const ESavedStateError& e) {
      EXPECT_EQ(e.Line(), line) << text[2] << " x " << text[3];
    }
    // The failed Load must leave the name and the 3-wide picture the activity already had.
    EXPECT_EQ(a.name, "kept");
    EXPECT_EQ(a.picture->Width, 3);
  }
}
