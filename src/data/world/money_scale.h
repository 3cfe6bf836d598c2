// The scenario's money_coefficient, kept program-wide: the game sets it
// whenever a scenario or a saved game is read, and the campaign objects that
// hold no game pointer (crusaders, foot soldiers) price themselves with it.
#pragma once

// The money and fundraising coefficients a scenario or a save may give: the
// game multiplies prices, funds and their thresholds by them in an int, and
// divides by them.
constexpr int kMaxMoneyCoefficient = 1000;

int GetMoneyScale();
void SetMoneyScale(int value);
