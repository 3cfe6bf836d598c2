/*
 * Keeps the money scale in one file-level int, starting at 1.
 */
#include "data/world/money_scale.h"

namespace {
int moneyScale = 1;
}

int GetMoneyScale() { return moneyScale; }

void SetMoneyScale(int value) { moneyScale = value; }
