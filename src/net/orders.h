// A joined player's orders, the payload of his end-of-turn message: the
// turn they were written for, his candidate's turn lines, his own, then the
// crusader names he could still hire. The client writes them; the host
// checks them whole, then applies them to that turn only.
#pragma once

#include "platform/rtl/strings.h"

class TGameXml;
class TPlayer;

namespace orders {

// The orders a client sends for its candidate, for the turn after those
// its game has played.
void Write(TGameXml& game, const TPlayer& player, TStrings& lines);

// The turn the orders were written for; raises std::exception when the
// line is not a turn number.
int ForTurn(const TStrings& lines);

// Reads the whole text apart from the game and changes nothing: the
// candidate's lines into a scratch candidate, the player's into a staged one
// (whose number must be his own), then the names. What a player may not say
// of himself is refused here too: he withdraws only by sending no orders.
// Returns the names; raises std::exception saying why.
TStringList Check(TGameXml& game, const TPlayer& player, const TStrings& lines);

// Applies a text that Check passed.
void Apply(TGameXml& game, TPlayer& player, const TStrings& lines);

}  // namespace orders
