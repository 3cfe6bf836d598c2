/*
 * Fills the main screen's panel controls from plain numbers and text. Each updater writes the
 * captions, colours, widths and positions of the controls it is handed, and hides a control by
 * setting its ShowHint. The functions share no state and can run in any order. centreEnergyText
 * and updateEconomyLine read a label's Width after setting its text or font.
 */
#include "screens/main/main_panels.h"

#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "shared/chance.h"
#include "shared/drawing.h"

namespace {

constexpr TColor lightCyan = RGB(128, 255, 255);
constexpr TColor moraleBlue = RGB(45, 150, 255);

// A null control is skipped.
void setHidden(TControl* control, bool hidden) {
  if (control) control->ShowHint = hidden;
}

// Halves truncate toward zero, as every centring of the screen does.
constexpr int kEconomyFontSize = 7;
constexpr int kEconomyMargin = 3;

// Example: over a control at Left 10, Width 65, a label 21 wide gets 10 + 32 - 10 = 32.
int centredLeft(const TControl* over, int width) { return over->Left + over->Width / 2 - width / 2; }

}  // namespace

void updateEnergyBar(TShape* outer, TShape* inner, int energy) {
  inner->Brush->Color = energy >= 50 ? clNavy : clRed;
  outer->Width = 65;
  // Only the negative end is clamped, to 0, before the width is scaled against 100.
  setBarWidth(inner, outer, 100, energy < 0 ? 0 : energy);
}

std::string daysLeftText(int daysLeft) {
  // Example: 16 days gives 2 weeks and 2 days, "2 weeks, 2 days left."; 7 gives "1 week left.".
  const int weeks = daysLeft / 7;
  const int days = daysLeft % 7;
  std::string text = std::to_string(weeks) + (weeks == 1 ? " week" : " weeks");
  if (days < 1) return text + " left.";
  return text + ", " + std::to_string(days) + (days == 1 ? " day" : " days") + " left.";
}

void showCurrencyIcon(const TCurrencyIcons& icons, char symbol) {
  // Any symbol other than these two bytes hides both the pound and euro icons and shows the
  // dollar.
  const bool pound = symbol == '\xA3';
  const bool euro = symbol == '\x80';
  setHidden(icons.pound, !pound);
  setHidden(icons.euro, !euro);
  setHidden(icons.dollar, pound || euro);
}

void updateMoney(const TMoneyLabels& labels, const std::string& symbol, int funds, int change) {
  labels.moneyLabel->Caption = symbol + " " + thousandsText(funds);
  std::string changeText(1, '(');
  (changeText += signedNumberText(change, true, symbol)) += ')';
  labels.moneyChangeLabel->Caption = changeText;
}

void updateCommandPoints(TLabel* cpLabel, int spent, int total) {
  const std::string used = std::to_string(spent) + "/" + std::to_string(total);
  // Any overspend, such as 12/10, turns red; exactly spent, 10/10, still reads "used".
  if (total - spent < 0) {
    cpLabel->Caption = used + " *losing EPs";
    cpLabel->Font->Color = clRed;
  } else {
    cpLabel->Caption = used + " used";
    cpLabel->Font->Color = lightCyan;
  }
}

void updateMoraleLabel(TLabel* moraleLabel, int morale) {
  // Zero returns before the colour is set, so the label keeps its last colour.
  if (morale == 0) {
    moraleLabel->Caption.clear();
    return;
  }
  moraleLabel->Caption = "HQ Morale: " + signedNumberText(morale, false, "") + " to CP";
  moraleLabel->Font->Color = morale < 1 ? clRed : moraleBlue;
}

void centreEnergyText(TLabel* energyPerTurnLabel, const TShape* inner, int energy) {
  energyPerTurnLabel->Caption = std::to_string(energy) + "/100";
  int left = centredLeft(inner, energyPerTurnLabel->Width);
  // Example: a bar at Left 100, Width 10, with a label 30 wide centres to 90, which is pushed to
  // 102.
  if (left <= inner->Left + 1) left = inner->Left + 2;
  energyPerTurnLabel->Left = left;
}

void updateEconomyLine(const TEconomyControls& controls, bool economyOn, const std::string& word) {
  setHidden(controls.label, !economyOn);
  setHidden(controls.shape, !economyOn);
  setHidden(controls.button, !economyOn);
  if (!economyOn) return;
  controls.label->Caption = "Economic Indicators: " + word;
  // The longest word does not fit the frame in the designed size: the line
  // steps down a size at a time until it clears the frame's edges.
  TFont* font = controls.label->Font;
  // Each call resets the size, so a short word grows back after a long one. The loop stops at size
  // 5 even if the text still overflows.
  font->Size = kEconomyFontSize;
  while (controls.label->Width > controls.shape->Width - kEconomyMargin * 2 && font->Size > kEconomyFontSize - 2)
    font->Size = font->Size - 1;
  controls.label->Left = centredLeft(controls.shape, controls.label->Width);
}
