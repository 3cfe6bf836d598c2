// The scenario's money_coefficient, kept program-wide: the game sets it
// whenever a scenario or a saved game is read, and the campaign objects that
// hold no game pointer (crusaders, foot soldiers) price themselves with it.
#pragma once

int GetMoneyScale();
void SetMoneyScale(int value);
