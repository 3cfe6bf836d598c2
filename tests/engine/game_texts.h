// A game's whole text (a save's body, a network game's start) and the turn
// text a host sends, each written into a list of its own.
#pragma once

#include "engine/game_xml.h"
#include "platform/rtl/strings.h"

inline TStringList gameText(const TGameXml& game) {
  TStringList lines;
  game.saveState(lines);
  return lines;
}

inline TStringList turnText(const TGameXml& game) {
  TStringList lines;
  game.saveTurnData(lines);
  return lines;
}
