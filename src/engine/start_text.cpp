#include "engine/start_text.h"

#include <string>

#include "data/world/money_scale.h"
#include "engine/game_xml.h"
#include "engine/scenario_ranges.h"
#include "shared/saved_state.h"

namespace {

// The scenario reader's own range: the host's game computes with whatever
// that took (the vote moves they scale give at most what a block holds).
double readCoefficient(TLineReader& r, const char* element) {
  const TNumberRange* range = scenarioNumberRange("scenario.xml", element);
  return r.Real(range->low, range->high);
}

}  // namespace

void SaveStartText(const TGameXml& game, TStrings& list) {
  game.saveState(list);
  TLineWriter w(list);
  w.Real(game.intra_party_coefficient);
  w.Real(game.inter_party_coefficient);
}

int LoadStartText(TGameXml& game, const TStrings& list) {
  const int scale = GetMoneyScale();
  try {
    TLineReader r(list, game.loadState(list, 0));
    const double intra = readCoefficient(r, "intra_party_coefficient");
    const double inter = readCoefficient(r, "inter_party_coefficient");
    if (!r.AtEnd()) r.Fail("lines after the party coefficients");
    game.intra_party_coefficient = intra;
    game.inter_party_coefficient = inter;
    return r.Position();
  } catch (const ESavedStateError&) {
    // The game text read, and set the scale, before the figures failed.
    SetMoneyScale(scale);
    throw;
  }
}
