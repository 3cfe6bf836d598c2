/*
 * Checks how TXmlNode turns its stored text into strings, integers, reals and dates. Each case
 * goes through one helper that builds a node named "cost" with the given text. The cases show
 * which inputs each getter accepts, which give zero, and which raise EConvertError.
 */
#include "shared/xml/xml_node.h"

#include <gtest/gtest.h>

#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"

namespace {

std::unique_ptr<TXmlNode> nodeWithText(const std::string& text) {
  auto node = std::make_unique<TXmlNode>();
  node->name = "cost";
  node->setText(text);
  return node;
}

TEST(XmlNodeTest, SetTextKeepsEveryPrintableCharacterAndDropsControls) {
  EXPECT_EQ(nodeWithText("a<b>&c")->getText(), "a<b>&c");
  EXPECT_EQ(nodeWithText("AT&T 5% Don't")->getText(), "AT&T 5% Don't");
  // Tab, CR, LF, DEL and other control bytes are all removed rather than turned into spaces, which
  // is why "t\tab" comes back as "tab".
  EXPECT_EQ(nodeWithText("t\tab\r\nline\x7F\x01")->getText(), "tabline");
  EXPECT_EQ(nodeWithText("É\xC3\x89 ½ \xE2\x82\xAC")->getText(), "ÉÉ ½ €");
}

// A malformed or out-of-range integer gives 0 rather than an error. Leading blanks are allowed but
// trailing ones are not, and a plus sign is rejected. 2147483648 overflows to 0, while the int
// minimum is still read.
TEST(XmlNodeTest, GetIntReadsOnlyPlainDecimalIntegers) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"12", 12},
      {"-12", -12},
      {"   7", 7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"+12", 0},
      {"12 ", 0},
      {"12abc", 0},
      {"2.5", 0},
      {"", 0},
      {"-", 0},
      {"  ", 0},
      {"1 2", 0},
      {"2147483648", 0},
      {"--1", 0},
      {"- 1", 0},
      {"\t5", 5},
      {"-2147483648", -2147483647 - 1},
  };
  // The streamed text names the failing case, since every case shares one EXPECT line.
  for (const auto& c : cases) EXPECT_EQ(nodeWithText(c.text)->getInt(), c.value) << '"' << c.text << '"';
}

// Empty text gives 0.0, but a lone space throws. A comma counts as the decimal mark, so "1,000.5"
// has two marks and is rejected.
TEST(XmlNodeTest, GetRealTakesPointOrCommaAndRaisesOnOtherText) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"1.5", 1.5}, {"1,5", 1.5}, {"", 0.0}, {"-0.25", -0.25}, {"12", 12.0}, {" 3.5 ", 3.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(nodeWithText(c.text)->getReal(), c.value) << '"' << c.text << '"';

  for (const char* bad : {"abc", "1.5x", " ", "1,000.5"}) {
    EXPECT_THROW(nodeWithText(bad)->getReal(), EConvertError) << '"' << bad << '"';
  }
  try {
    nodeWithText("lots")->getReal();
    FAIL();
  } catch (const EConvertError& e) {
    // The message names the element.
    EXPECT_EQ(std::string(e.what()).rfind("cost: ", 0), 0u) << e.what();
  }
}

TEST(XmlNodeTest, GetDateReadsMonthFirstAndRaisesOnOtherText) {
  // Dates are month/day/year, and the month and day need no leading zero.
  EXPECT_EQ(nodeWithText("11/04/2008")->getDate(), EncodeDate(2008, 11, 4));
  EXPECT_EQ(nodeWithText("02/29/2012")->getDate(), EncodeDate(2012, 2, 29));
  EXPECT_EQ(nodeWithText("1/2/2010")->getDate(), EncodeDate(2010, 1, 2));
  // Month first: 13 is no month.
  for (const char* bad : {"13/04/2008", "02/30/2010", "2008-11-04", "11.04.2008", "", "-1", "11/04"}) {
    // Invalid calendar days such as February 30, other separators, and partial dates all throw.
    EXPECT_THROW(nodeWithText(bad)->getDate(), EConvertError) << '"' << bad << '"';
  }
}

}  // namespace
