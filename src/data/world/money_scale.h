// The scenario's money_coefficient, kept program-wide: the game sets it
// whenever a scenario or a saved game is read, and the campaign objects that
// hold no game pointer (crusaders, foot soldiers) price themselves with it.
#pragma once

#include <limits>

// The money and fundraising coefficients a scenario or a save may give: the
// game multiplies prices, funds and their thresholds by them in an int, and
// divides by them.
constexpr int kMaxMoneyCoefficient = 1000;

// Money held in an int: a sum or a product of money is formed wider and held
// at the int's bounds, so no scenario or save can make it wrap. The low bound
// is the high one negated, as saves keep money, so that a held sum is one the
// next save reads and its negation is an int.
inline int heldMoney(double value) {
  if (!(value > -std::numeric_limits<int>::max())) return value != value ? 0 : -std::numeric_limits<int>::max();
  if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

int GetMoneyScale();
void SetMoneyScale(int value);
