// What the turn summary screen shows of the current player: the date, where
// every candidate moved (four to a page) and the lines the engine collected
// for him during the turn. The arrows page only the movement lines.
#pragma once

#include <string>

class TGameXml;
class TPlayer;
class TStrings;

class TTurnSummary {
 public:
  static constexpr int kLinesPerPage = 4;

  explicit TTurnSummary(TGameXml* game);

  // The first player of the page: a multiple of 4.
  int offset = 0;

  int playerCount() const;
  // The game's first day shows no arrows.
  bool firstDay() const;
  bool upVisible() const { return !firstDay() && offset != 0; }
  bool downVisible() const { return !firstDay() && offset + kLinesPerPage < playerCount(); }
  void pageUp();
  void pageDown();
  // Today's long English date with its weekday.
  std::string dateText() const;
  // Movement line i (0 to 3) of the page; empty beyond the last player.
  std::string movementText(int line) const;
  // The player's turn-summary lines; null without a current player.
  TStrings* summaryLines() const;

 private:
  TPlayer* player() const;
  TGameXml* game_;
};
