// The table of the ten best results, kept in "highscore.kzt": ten rows of
// nine lines each, best first (present flag, display name, portrait path,
// score, electoral votes won, popular %, electoral votes in total, a
// reserved "0", a second flag). Values other than the flags are kept as the
// texts the file holds, as the screen shows them.
//
// Election night: `THighScoreTable table; table.insertScore(...)` enters a
// result and rewrites the file; `showHighScores(owner, &table)` shows it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "shared/historical_winners.h"

class TStrings;

// A problem the player is told about: the text and the system box's caption.
struct TFileMessage {
  std::string text;
  std::string caption;
};

struct THighScoreRow {
  bool present = false;
  std::string name;
  std::string portrait;
  std::string score;
  std::string won;
  std::string popular;
  std::string total;
  std::string reserved;
  bool flag = false;
};

class THighScoreTable {
 public:
  static constexpr int kRows = 10;
  static constexpr int kLinesPerRow = 9;
  static constexpr const char* kFileName = "highscore.kzt";

  // The file, relative to the game folder (the current folder).
  explicit THighScoreTable(std::string fileName = kFileName);

  std::array<THighScoreRow, kRows> rows;

  // Reads the file, writing the default table first when there is none. A
  // missing line, a flag that is not a number, or a present row's score that
  // is not a number stops the reading: the rows read whole before it take
  // their new values, the others keep theirs, and the message names the
  // line.
  std::optional<TFileMessage> read();
  // The ten past winners, scored with calcScore (0 when withScores is off),
  // best first, written to the file.
  std::optional<TFileMessage> writeDefaultTable(bool withScores);
  std::optional<TFileMessage> write() const;

  // Where a score would go: 0..9, or -1 when it is not above any of ten
  // present rows. A tie goes below the row it ties with.
  int placeFor(int score) const;
  bool qualifies(int score) const { return placeFor(score) >= 0; }
  // Reads the table, enters the score (name + " " + the score's title with
  // its article), and writes the table back whether or not it was entered.
  // A file that cannot be read is neither changed nor entered into.
  // Returns the row it took or -1; problems go to *message when given.
  int insertScore(int score, const std::string& name, int totalEV, bool female, int popular, int won,
                  const std::string& portrait, std::optional<TFileMessage>* message = nullptr);

  // The 90 lines of the table.
  void toLines(TStrings& lines) const;

 private:
  std::string fileName_;
};
