#include "net/orders.h"

#include <stdexcept>

#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/text_pieces.h"
#include "shared/saved_state.h"

namespace orders {
namespace {

// The most crusader names an order may list: far more than any candidate's
// templates.
constexpr int kMaxNames = 1000;

TStringList readNames(const TStrings& lines, int next) {
  TStringList names;
  if (next >= lines.Count()) throw ESavedStateError(next, "the crusader names are missing");
  int count = 0;
  if (!TryStrToInt(lines[next], count) || count < 0 || count > kMaxNames || next + 1 + count > lines.Count())
    throw ESavedStateError(next, QuotedPiece(lines[next]) + " is not a count of crusader names");
  for (int i = 0; i < count; ++i) names.Add(lines[next + 1 + i]);
  return names;
}

}  // namespace

void Write(TGameXml& game, const TPlayer& player, TStrings& lines) {
  lines.Add(std::to_string(game.turnNumber + 1));
  player.leader->SaveTurnData(lines);
  player.SaveTurnData(lines);
  TStringList names;
  game.getAvailableCrusaders(player.playerIndex, names);
  lines.Add(std::to_string(names.Count()));
  lines.AddStrings(names);
}

int ForTurn(const TStrings& lines) {
  // The turns a game has played, as a save keeps them, and one more.
  int turn = 0;
  // The upper bound is kSavedNumber + 1 because Write adds one to the saved turn number.
  if (lines.Count() == 0 || !TryStrToInt(lines[0], turn) || turn < -kSavedNumber || turn > kSavedNumber + 1)
    throw ESavedStateError(0, "the orders name no turn");
  return turn;
}

TStringList Check(TGameXml& game, const TPlayer& player, const TStrings& lines) {
  ForTurn(lines);
  // The leader's lines start after the turn line, and the returned index is where the player's
  // lines begin.
  int next = TLeader::CheckTurnData(lines, 1);
  // readNames starts from next afterwards, so this call must leave next just past the player's
  // lines.
  auto staged = player.ReadTurnData(&game, lines, next, next);
  // Staged withdrawal must equal the current state, so orders can neither withdraw a candidate nor
  // revive one.
  if (staged->outOfRace != player.outOfRace)
    throw std::runtime_error(staged->outOfRace ? "withdrawing is not an order"
                                               : "a withdrawn candidate gives no orders");
  return readNames(lines, next);
}

void Apply(TGameXml& game, TPlayer& player, const TStrings& lines) {
  const int next = player.leader->LoadTurnData(lines, 1);
  player.LoadTurnData(&game, lines, next);
}

}  // namespace orders
