/*
 * Tests for TPoliticalUnitDescription. They cover the reads of a new description and out-of-range
 * city and fill-position reads, which give an empty string or the point (0,0). They check the
 * order of the saved lines and that the text reads back into a copy that saves the same lines.
 * They also check that line breaks inside texts are flattened so later fields stay on their lines,
 * and that non-numeric, negative-count or truncated input makes Load throw ESavedStateError.
 */
#include <gtest/gtest.h>

#include "data/regions/political_unit_description.h"
#include "shared/saved_state.h"
#include "support/test_support.h"
#include "world/world_fixture.h"

using kzt_test::LinesOf;
using kzt_test::MakeLines;
using world_test::ExpectRoundTrip;

TEST(RegionDescription, NewDescriptionAndOutOfRangeReads) {
  TPoliticalUnitDescription d;
  d.name = "Ostmark";
  EXPECT_EQ(d.GetCityCount(), 0);
  EXPECT_EQ(d.GetCity(0), "");
  EXPECT_EQ(d.GetNumFillPositions(), 0);
  EXPECT_EQ(d.GetFillPosition(0), (TPoint{0, 0}));
  EXPECT_EQ(d.abbreviation_position, (TPoint{0, 0}));
  // With no displayName set, GetDisplayName falls back to the name; once displayName is set it
  // wins.
  EXPECT_EQ(d.GetDisplayName(), "Ostmark");
  d.displayName = "East";
  EXPECT_EQ(d.GetDisplayName(), "East");

  d.AddCity("Alba");
  d.AddFillPosition({3, 4});
  EXPECT_EQ(d.GetCity(0), "Alba");
  EXPECT_EQ(d.GetCity(1), "");
  // A negative index is refused like one past the end, with an empty city rather than a crash.
  EXPECT_EQ(d.GetCity(-1), "");
  EXPECT_EQ(d.GetFillPosition(0), (TPoint{3, 4}));
  EXPECT_EQ(d.GetFillPosition(-1), (TPoint{0, 0}));
}

TEST(RegionDescription, SavedLinesInFieldOrderAndRoundTrip) {
  TPoliticalUnitDescription d;
  d.layer = "state";
  d.name = "Ostmark";
  d.abbreviation = "OM";
  d.population = 1200;
  d.eligible_voters = 900;
  d.capital = "Alba";
  d.flag = "om.bmp";
  d.motto = "Onward";
  d.logo = "om_logo.bmp";
  d.party_with_existing_majority = "blue";
  d.AddCity("Alba");
  d.AddCity("Brest");
  d.nickname = "The East";
  d.blurb = "Hills";
  d.year_of_entry = 1850;
  d.party_with_governor = "red";
  d.poll_open_time = 700;
  d.AddFillPosition({10, 20});
  d.AddFillPosition({-1, 0});
  d.abbreviation_position = {5, 6};

  TStringList lines;
  d.Save(lines);
  // Layout: ten scalars, the city count and cities, nickname, blurb, one empty line, year,
  // governor party, poll time, the fill count followed by x and y per point, then the abbreviation
  // position's x and y.
  EXPECT_EQ(LinesOf(lines),
            (std::vector<std::string>{"state",       "Ostmark", "OM",  "1200", "900",   "Alba",     "om.bmp", "Onward",
                                      "om_logo.bmp", "blue",    "2",   "Alba", "Brest", "The East", "Hills",  "",
                                      "1850",        "red",     "700", "2",    "10",    "20",       "-1",     "0",
                                      "5",           "6"}));
  // The reader runs inside a larger list and must stop right after its last line; the second city
  // and the negative x check that lists and signs survive.
  ExpectRoundTrip([&](TStrings& l) { d.Save(l); },
                  [&](const TStrings& l, int i, TStrings& again) {
                    TPoliticalUnitDescription back;
                    const int end = back.Load(l, i);
                    EXPECT_EQ(back.GetCity(1), "Brest");
                    EXPECT_EQ(back.GetFillPosition(1), (TPoint{-1, 0}));
                    back.Save(again);
                    return end;
                  });
}

TEST(RegionDescription, LineBreaksInTextsCannotShiftLaterLines) {
  TPoliticalUnitDescription d;
  d.motto = "one\ntwo";
  d.blurb = "a\r\nb";
  d.AddCity("New\nPort");
  TStringList lines;
  d.Save(lines);
  // An empty description saves 20 lines and each city adds one, so 21 shows each multi-line text
  // still took exactly one line.
  EXPECT_EQ(lines.Count(), 20 + 1);
  TPoliticalUnitDescription back;
  EXPECT_EQ(back.Load(lines, 0), lines.Count());
  EXPECT_EQ(back.motto, "one two");
  EXPECT_EQ(back.GetCity(0), "New Port");
}

TEST(RegionDescription, MalformedTextIsRefused) {
  TStringList good;
  TPoliticalUnitDescription().Save(good);
  // For a default save, index 3 is population, 10 the city count and 17 the fill-position count: a
  // non-number, then two negative counts.
  for (const auto& [line, text] : std::vector<std::pair<int, std::string>>{{3, "many"}, {10, "-1"}, {17, "-2"}}) {
    TStringList lines;
    lines.Assign(good);
    lines.Put(line, text);
    TPoliticalUnitDescription d;
    EXPECT_THROW(d.Load(lines, 0), ESavedStateError) << line;
  }
  TStringList cut = MakeLines({"layer", "name"});
  TPoliticalUnitDescription d;
  EXPECT_THROW(d.Load(cut, 0), ESavedStateError);
}
