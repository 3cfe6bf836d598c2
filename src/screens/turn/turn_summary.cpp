/*
 * Holds the turn summary screen's page position and derives everything it shows from the game's
 * current player. The form calls pageUp or pageDown, then reads the arrows, date, movement lines
 * and summary lines again. Every getter copes with a null game or player by giving empty text,
 * zero or null.
 */
#include "screens/turn/turn_summary.h"

#include "data/player/player.h"
#include "engine/game_xml.h"
#include "platform/rtl/datetime.h"
#include "shared/messages.h"

TTurnSummary::TTurnSummary(TGameXml* game) : game_(game) {}

TPlayer* TTurnSummary::player() const { return game_ ? game_->currentPlayer : nullptr; }

int TTurnSummary::playerCount() const { return game_ ? game_->getNumPlayers() : 0; }

// With no game this counts as the first day, so both arrows stay hidden.
bool TTurnSummary::firstDay() const { return !game_ || WholeDay(game_->today) == WholeDay(game_->startDate); }

void TTurnSummary::pageUp() {
  // Example: an offset of 4 goes back to 0, while an offset of 0 stays put.
  if (offset > 3) offset -= kLinesPerPage;
}

void TTurnSummary::pageDown() {
  // Example with 6 players: from 0, 0 + 4 < 6 moves to 4; from 4, 8 < 6 fails and the offset
  // stays.
  if (offset + kLinesPerPage < playerCount()) offset += kLinesPerPage;
}

std::string TTurnSummary::dateText() const {
  return game_ ? longDateText(DayOfWeek(game_->today), game_->today, true, false) : "";
}

std::string TTurnSummary::movementText(int line) const {
  const int index = offset + line;
  const TPlayer* p = player();
  // The index is also kept under kMaxPlayers so that whereabouts is never read past its end.
  if (!p || line < 0 || line >= kLinesPerPage || index >= playerCount() || index >= TPlayer::kMaxPlayers) return "";
  return p->whereabouts[static_cast<size_t>(index)];
}

TStrings* TTurnSummary::summaryLines() const {
  TPlayer* p = player();
  return p ? &p->turnSummary : nullptr;
}
