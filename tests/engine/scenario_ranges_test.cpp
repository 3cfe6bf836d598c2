// The table of scenario number ranges and the one number reader.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/scenario_ranges.h"

namespace {

struct TextCase {
  const char* text;
  bool whole;
  std::optional<double> read;
};

}  // namespace

// A number reads exactly as it is written or not at all: no form passes as
// one number and reads as another.
TEST(ScenarioNumber, ReadsOnlyWhatItCanReadExactly) {
  const TextCase cases[] = {
      {"12", true, 12},           {"-7", true, -7},         {"007", true, 7},
      {"2147483648", true, 2147483648.0},
      {" 12 ", true, {}},         {"12 ", true, {}},        {"+5", true, {}},
      {"0x10", true, {}},         {"12abc", true, {}},      {"", true, {}},
      {"-", true, {}},            {"2.0", true, {}},        {"1e3", true, {}},
      {"2.5", false, 2.5},        {"2,5", false, 2.5},      {"-0.25", false, -0.25},
      {".5", false, 0.5},         {"5.", false, 5},         {"1E-6", false, 1e-6},
      {"3", false, 3},            {" 2.5", false, {}},      {"+2.5", false, {}},
      {"0x1p3", false, {}},       {"2.5.1", false, {}},     {"2,5.1", false, {}},
      {"inf", false, {}},         {"nan", false, {}},       {"1e400", false, {}},
      {"1e", false, {}},          {".", false, {}},         {"2.5x", false, {}},
  };
  for (const TextCase& c : cases) {
    const std::optional<double> read = scenarioNumber(c.text, c.whole);
    ASSERT_EQ(read.has_value(), c.read.has_value()) << "'" << c.text << "' whole " << c.whole;
    if (read) {
      EXPECT_DOUBLE_EQ(*read, *c.read) << c.text;
    }
  }
}

TEST(ScenarioNumber, FaultsNameTheTextAndTheRange) {
  const TNumberRange funds{-1000, 1000, false, "test"};
  const TNumberRange count{0, 10, true, "test"};
  EXPECT_EQ(scenarioNumberFault("1000", funds), std::nullopt);
  EXPECT_EQ(scenarioNumberFault("-1000,0", funds), std::nullopt);
  EXPECT_EQ(scenarioNumberFault("1000.5", funds).value_or(""), "'1000.5' is outside -1000 .. 1000");
  EXPECT_EQ(scenarioNumberFault("12abc", funds).value_or(""), "'12abc' is not a number");
  EXPECT_EQ(scenarioNumberFault("11", count).value_or(""), "'11' is outside 0 .. 10");
  EXPECT_EQ(scenarioNumberFault(" 5", count).value_or(""), "' 5' is not a whole number");
  EXPECT_EQ(scenarioNumberFault("2.5", count).value_or(""), "'2.5' is not a whole number");
  EXPECT_EQ(scenarioRangeBound(0.25), "0.25");
  EXPECT_EQ(scenarioRangeBound(-2147483648.0), "-2147483648");
}

// The element around a number decides where one name means two things, and
// an element the game reads no number from has no range.
TEST(ScenarioNumberRange, LooksUpByFileElementAndRole) {
  const TNumberRange* financial = scenarioNumberRange("events.xml", "financial", "effect");
  const TNumberRange* momentum = scenarioNumberRange("events.xml", "momentum", "effect");
  ASSERT_NE(financial, nullptr);
  ASSERT_NE(momentum, nullptr);
  EXPECT_EQ(financial->high, kMaxScenarioMoney);
  EXPECT_LT(momentum->high, financial->high);
  // A trend's weight and a foot-soldier chance share the name "chance" with
  // other files' chances.
  ASSERT_NE(scenarioNumberRange("endorsers.xml", "chance", "footsoldiers"), nullptr);
  EXPECT_NE(scenarioNumberRange("scenario.xml", "chance"), scenarioNumberRange("events.xml", "chance"));
  EXPECT_EQ(scenarioNumberRange("parties.xml", "name"), nullptr);
  EXPECT_EQ(scenarioNumberRange("nothing.xml", "funds"), nullptr);
  // Every entry gives its reason and a range that holds a value.
  for (const TScenarioRangeEntry& e : scenarioRangeTable()) {
    EXPECT_FALSE(e.range.why.empty()) << e.file << " " << e.element;
    EXPECT_LE(e.range.low, e.range.high) << e.file << " " << e.element;
    if (e.range.whole) {
      EXPECT_EQ(e.range.low, std::trunc(e.range.low)) << e.file << " " << e.element;
    }
  }
}

// An element's number with the blanks around it passed over, whole numbers
// and reals alike (an indented file reads as the editor writes it); an
// empty text, or blanks alone, is 0; a sign "+" or a fraction in a whole
// number would read 0 there and stay no number. A goal, kept as its text,
// needs one. A 0 read for want of a number is refused only outside the
// range.
TEST(ScenarioElementNumber, PassesOverTheBlanksAroundWholeNumbersAndRealsAlike) {
  const TNumberRange count{-10, 10, true, "test"};
  const TNumberRange atLeastOne{1, 10, true, "test"};
  const TNumberRange goal{-1, 10, true, "test", true};
  const TNumberRange real{-10, 10, false, "test"};
  // 0 at either end of a range is in it; past it, not.
  const TNumberRange fromZero{0, 10, true, "test"};
  const TNumberRange toZero{-10, 0, true, "test"};
  const TNumberRange belowZero{-10, -1, true, "test"};
  const TNumberRange realFromZero{0, 100, false, "test"};
  const TNumberRange realToZero{-1, 0, false, "test"};
  const TNumberRange realAboveZero{0.5, 100, false, "test"};
  struct Case {
    const char* text;
    const TNumberRange& range;
    std::optional<double> read;
    const char* fault;  // null: none
    bool empty = false;  // read as 0 for want of a number
  } cases[] = {
      {" 5", count, 5, nullptr},
      {"   -5", count, -5, nullptr},
      {"", count, 0, nullptr, true},
      {"   ", count, 0, nullptr, true},
      {"0", count, 0, nullptr},
      {"5 ", count, 5, nullptr},
      {" 5 ", count, 5, nullptr},
      {"      5    ", count, 5, nullptr},
      {"- 5", count, {}, "'- 5' is not a whole number"},
      {"-", count, {}, "'-' is not a whole number"},
      {"+5", count, {}, "'+5' is not a whole number"},
      {" 4.0", count, {}, "' 4.0' is not a whole number"},
      {"5,000", count, {}, "'5,000' is not a whole number"},
      {" 11 ", count, 11, "' 11 ' is outside -10 .. 10"},
      {"", atLeastOne, 0, "'' reads as 0, outside 1 .. 10", true},
      {"  ", atLeastOne, 0, "'  ' reads as 0, outside 1 .. 10", true},
      {"", fromZero, 0, nullptr, true},
      {"", toZero, 0, nullptr, true},
      {"", belowZero, 0, "'' reads as 0, outside -10 .. -1", true},
      {" 5 ", goal, 5, nullptr},
      {"", goal, {}, "'' is not a whole number"},
      {"  ", goal, {}, "'  ' is not a whole number"},
      {" 2.5", real, 2.5, nullptr},
      {"2,5  ", real, 2.5, nullptr},
      {" 1", real, 1, nullptr},
      {"", real, 0, nullptr, true},
      {"  ", real, 0, nullptr, true},
      {"0.0", real, 0, nullptr},
      {"2 .5", real, {}, "'2 .5' is not a number"},
      {"", realFromZero, 0, nullptr, true},
      {"", realToZero, 0, nullptr, true},
      {"", realAboveZero, 0, "'' reads as 0, outside 0.5 .. 100", true},
      {" ", realAboveZero, 0, "' ' reads as 0, outside 0.5 .. 100", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "' in " + scenarioRangeBound(c.range.low) + " .. " +
                 scenarioRangeBound(c.range.high));
    const std::optional<double> read = scenarioElementNumber(c.text, c.range);
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(scenarioElementNumberFault(c.text, c.range), c.fault ? std::optional<std::string>(c.fault) : std::nullopt);
    EXPECT_EQ(scenarioElementReadsEmpty(c.text, c.range), c.empty);
  }
}

// An amount (a real cut to whole money) written with one separator before
// three digits is told with what it reads as: the author most likely wrote
// a thousands separator. Other reals, and other shapes, are not.
TEST(ScenarioElementNumber, AnAmountWithWhatMayBeAThousandsSeparatorIsTold) {
  const TNumberRange* funds = scenarioNumberRange("parties.xml", "funds");
  const TNumberRange* grant = scenarioNumberRange("parties.xml", "generalelection_block_grant");
  const TNumberRange* budget = scenarioNumberRange("ads.xml", "budget");
  const TNumberRange* share = scenarioNumberRange("percentages.xml", "committed");
  ASSERT_TRUE(funds && grant && budget && share);
  const struct {
    const char* text;
    const char* note;  // null: none
  } cases[] = {
      {"800,000", "'800,000' reads as 800, its ',' a decimal point; a whole amount is written without a thousands "
                  "separator (800000)"},
      {"800.000", "'800.000' reads as 800, its '.' a decimal point; a whole amount is written without a thousands "
                  "separator (800000)"},
      {" 1.500 ", "' 1.500 ' reads as 1.5, its '.' a decimal point; a whole amount is written without a thousands "
                  "separator (1500)"},
      {"-25,000", "'-25,000' reads as -25, its ',' a decimal point; a whole amount is written without a thousands "
                  "separator (-25000)"},
      {"800000", nullptr},
      {"800.5", nullptr},
      {"800.00", nullptr},
      {"0.500", nullptr},
      {"1000.000", nullptr},
      {"1,000,000", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(scenarioSeparatorNote(c.text, *funds), c.note ? std::optional<std::string>(c.note) : std::nullopt);
  }
  EXPECT_TRUE(scenarioSeparatorNote("250,000", *grant));
  EXPECT_TRUE(scenarioSeparatorNote("25.000", *budget));
  // A share of 12.500 percent is a share.
  EXPECT_FALSE(scenarioSeparatorNote("12.500", *share));
  // "1,000,000" is no number at all: refused.
  EXPECT_TRUE(scenarioElementNumberFault("1,000,000", *funds));
}

// Caps whose number is the rule, written as numbers here: the tests that
// walk the table read them from it, so a change there moves both.
TEST(ScenarioNumberRange, AnEndorsersFootSoldiersInARegionAreAtMost10000) {
  const TNumberRange* soldiers = scenarioNumberRange("endorsers.xml", "footsoldiers");
  ASSERT_NE(soldiers, nullptr);
  EXPECT_EQ(scenarioNumberFault("10000", *soldiers), std::nullopt);
  EXPECT_EQ(scenarioNumberFault("0", *soldiers), std::nullopt);
  EXPECT_EQ(scenarioNumberFault("10001", *soldiers).value_or(""), "'10001' is outside 0 .. 10000");
  EXPECT_EQ(scenarioNumberFault("-1", *soldiers).value_or(""), "'-1' is outside 0 .. 10000");
}
