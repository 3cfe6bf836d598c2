// The main screen's candidate, money and time panels: each updater sets
// only captions, colours, positions and the hidden flag (ShowHint) of the
// screen's record controls, which the composition then draws.
#pragma once

#include <string>

class TControl;
class TLabel;
class TShape;

// The energy bar: navy from 50 up, red below; the outer shape is 65 wide
// and the inner one follows the energy (a negative energy draws as 0).
void updateEnergyBar(TShape* outer, TShape* inner, int energy);

// "w week(s)[, d day(s)] left." for the whole days until election day.
std::string daysLeftText(int daysLeft);

// The three currency icons; the symbol is one code-page-1252 byte:
// 0x24 "$", 0xA3 "£", 0x80 "€". Anything else shows the dollar icon.
struct TCurrencyIcons {
  TControl* dollar;
  TControl* pound;
  TControl* euro;
};
void showCurrencyIcon(const TCurrencyIcons& icons, char symbol);

// "<symbol> <#,###>" and "(<sign><symbol> <#,###>)" ("(+-)" for no change).
struct TMoneyLabels {
  TLabel* moneyLabel;
  TLabel* moneyChangeLabel;
};
void updateMoney(const TMoneyLabels& labels, const std::string& symbol, int funds, int change);

// "s/t used" in light cyan, or "s/t *losing EPs" in red once overspent.
void updateCommandPoints(TLabel* cpLabel, int spent, int total);

// "HQ Morale: <+n> to CP" (red below 1); empty for no morale.
void updateMoraleLabel(TLabel* moraleLabel, int morale);

// "e/100" centred over the inner bar, kept at least 2 pixels inside it.
void centreEnergyText(TLabel* energyPerTurnLabel, const TShape* inner, int energy);

// Hidden with the economy off; else "Economic Indicators: <word>" centred
// over the shape.
struct TEconomyControls {
  TLabel* label;
  TShape* shape;
  TControl* button;
};
void updateEconomyLine(const TEconomyControls& controls, bool economyOn, const std::string& word);
