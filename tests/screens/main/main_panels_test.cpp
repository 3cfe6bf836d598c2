// The candidate, money and time panels: captions, colours, bar widths and
// which icons are hidden after an update.
#include "screens/main/main_panels.h"

#include <gtest/gtest.h>

#include "platform/forms/label.h"
#include "platform/forms/shape.h"

// Bar width is trunc(0.65 × energy − 1), e.g. 50 gives 32.5 − 1 = 31.5, so 31, and 49 gives 30.85,
// so 30. The colour switches from navy to red below 50.
TEST(MainPanels, EnergyBarColourAndWidth) {
  struct Case {
    int energy;
    TColor colour;
    int width;
  };
  // trunc(0.65 e - 1); 2 pixels at (or below) 0, so energy 1 draws narrower than 0.
  const Case cases[] = {{100, clNavy, 64}, {50, clNavy, 31}, {49, clRed, 30}, {1, clRed, 0}, {0, clRed, 2},
                        {-5, clRed, 2}};
  // Fresh shapes for each case, so no width or colour carries over from the case before.
  for (const Case& c : cases) {
    TShape outer(nullptr), inner(nullptr);
    // The outer shape starts at 10, so the check for 65 shows that updateEnergyBar sets the outer
    // width itself.
    outer.Width = 10;
    updateEnergyBar(&outer, &inner, c.energy);
    EXPECT_EQ(outer.Width, 65) << c.energy;
    EXPECT_EQ(inner.Brush->Color, c.colour) << c.energy;
    EXPECT_EQ(inner.Width, c.width) << c.energy;
  }
}

// The days split into whole weeks and leftover days. The days part is dropped when the remainder
// is zero: 23 gives 3 weeks, 2 days, while 7 and 0 give weeks only. Singular words are used for
// counts of one.
TEST(MainPanels, WeeksAndDaysLeft) {
  EXPECT_EQ(daysLeftText(7), "1 week left.");
  EXPECT_EQ(daysLeftText(8), "1 week, 1 day left.");
  EXPECT_EQ(daysLeftText(6), "0 weeks, 6 days left.");
  EXPECT_EQ(daysLeftText(0), "0 weeks left.");
  EXPECT_EQ(daysLeftText(23), "3 weeks, 2 days left.");
}

// A true ShowHint marks an icon hidden here. Each case expects exactly one icon shown, and an
// unlisted symbol such as 'Y' falls back to the dollar icon.
TEST(MainPanels, CurrencyIconBySymbol) {
  TShape dollar(nullptr), pound(nullptr), euro(nullptr);
  const TCurrencyIcons icons{&dollar, &pound, &euro};
  struct Case {
    char symbol;
    bool dollarShown, poundShown, euroShown;
  };
  const Case cases[] = {{'$', true, false, false}, {'\xA3', false, true, false}, {'\x80', false, false, true},
                        {'Y', true, false, false}};
  for (const Case& c : cases) {
    // The same three shapes are reused across cases, so each call must also hide the icon the
    // previous case showed.
    showCurrencyIcon(icons, c.symbol);
    EXPECT_EQ(!dollar.ShowHint, c.dollarShown) << int(c.symbol);
    EXPECT_EQ(!pound.ShowHint, c.poundShown) << int(c.symbol);
    EXPECT_EQ(!euro.ShowHint, c.euroShown) << int(c.symbol);
  }
}

TEST(MainPanels, MoneyAndItsChange) {
  TLabel money(nullptr), change(nullptr);
  // The amount gets thousands separators after the symbol and a space. The change gets its sign
  // ahead of the symbol, inside parentheses.
  updateMoney({&money, &change}, "$", 1234567, 250000);
  EXPECT_EQ(money.Caption, "$ 1,234,567");
  EXPECT_EQ(change.Caption, "(+$ 250,000)");
  updateMoney({&money, &change}, "$", 0, 0);
  // A zero change prints neither a symbol nor an amount.
  EXPECT_EQ(change.Caption, "(+-)");
  updateMoney({&money, &change}, "$", 500, -1500);
  EXPECT_EQ(change.Caption, "(-$ 1,500)");
}

// The caption is used/available. Equal counts keep the normal colour and wording; only spending
// past the limit turns it red and changes the suffix.
TEST(MainPanels, CommandPointsTurnRedWhenOverspent) {
  TLabel cp(nullptr);
  updateCommandPoints(&cp, 3, 5);
  EXPECT_EQ(cp.Caption, "3/5 used");
  EXPECT_EQ(cp.Font->Color, RGB(128, 255, 255));
  updateCommandPoints(&cp, 5, 5);
  EXPECT_EQ(cp.Caption, "5/5 used");
  updateCommandPoints(&cp, 6, 5);
  EXPECT_EQ(cp.Caption, "6/5 *losing EPs");
  EXPECT_EQ(cp.Font->Color, clRed);
}

TEST(MainPanels, MoraleLine) {
  TLabel morale(nullptr);
  // Zero morale blanks the caption. Otherwise the sign is always written, with red for negative
  // and light blue for positive.
  updateMoraleLabel(&morale, 0);
  EXPECT_EQ(morale.Caption, "");
  updateMoraleLabel(&morale, -1);
  EXPECT_EQ(morale.Caption, "HQ Morale: -1 to CP");
  EXPECT_EQ(morale.Font->Color, clRed);
  updateMoraleLabel(&morale, 2);
  EXPECT_EQ(morale.Caption, "HQ Morale: +2 to CP");
  EXPECT_EQ(morale.Font->Color, RGB(45, 150, 255));
}

TEST(MainPanels, EnergyTextCentredButKeptInsideTheBar) {
  TShape inner(nullptr);
  inner.SetBounds(100, 0, 64, 10);
  TLabel label(nullptr);
  // The centred left edge is the bar's left plus half its width minus half the text's width: 100 +
  // 32 − width/2.
  centreEnergyText(&label, &inner, 100);
  EXPECT_EQ(label.Caption, "100/100");
  ASSERT_GT(label.Width, 0);
  EXPECT_EQ(label.Left, 100 + 64 / 2 - label.Width / 2);
  inner.Width = 2;  // a nearly empty bar: the text would start left of it
  centreEnergyText(&label, &inner, 0);
  // 102 is the bar's left of 100 plus its width of 2.
  EXPECT_EQ(label.Left, 102);
}

TEST(MainPanels, EconomyLineHiddenWhenOff) {
  TLabel label(nullptr);
  TShape shape(nullptr), button(nullptr);
  shape.SetBounds(200, 0, 180, 20);
  updateEconomyLine({&label, &shape, &button}, false, "Weak");
  // With the line off, all three controls are hidden, whatever the caption.
  EXPECT_TRUE(label.ShowHint && shape.ShowHint && button.ShowHint);
  updateEconomyLine({&label, &shape, &button}, true, "Very Strong");
  EXPECT_FALSE(label.ShowHint || shape.ShowHint || button.ShowHint);
  EXPECT_EQ(label.Caption, "Economic Indicators: Very Strong");
  // Centred on the shape: its left of 200 plus half its width of 180.
  EXPECT_EQ(label.Left, 200 + 90 - label.Width / 2);
  // In the main screen's frame the longest word takes a size less and
  // clears the frame's edges by 3 pixels; a short one keeps the size.
  shape.SetBounds(632, 385, 152, 20);
  label.Font->Size = 7;
  updateEconomyLine({&label, &shape, &button}, true, "Very Strong");
  EXPECT_EQ(label.Font->Size, 6);
  // Three pixels clear on each side leaves at most 152 − 6 for the text.
  EXPECT_LE(label.Width, 152 - 6);
  EXPECT_GE(label.Left, 632 + 3);
  updateEconomyLine({&label, &shape, &button}, true, "Weak");
  // The size is not sticky: a shorter word goes back to 7 after an earlier shrink to 6.
  EXPECT_EQ(label.Font->Size, 7);
  EXPECT_EQ(label.Left, 632 + 76 - label.Width / 2);
  // Two pixels a side to spare is too close to the frame's edges.
  shape.Width = label.Width + 4;
  updateEconomyLine({&label, &shape, &button}, true, "Weak");
  // Width + 4 leaves only 2 pixels a side, below the 3 required, so the text shrinks.
  EXPECT_EQ(label.Font->Size, 6);
}
