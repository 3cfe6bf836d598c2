#include "screens/results/high_score_table.h"

#include <algorithm>

#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "screens/kit/goal_texts.h"
#include "shared/game_files.h"
#include "shared/winner_titles.h"

namespace {

const char* kUnableToWrite = "Unable to write to specified high score file.";

TFileMessage lineMessage(int lineNumber) {
  return {"Unable to load line " + std::to_string(lineNumber) + " from specified high score file.", "File Error"};
}

}  // namespace

THighScoreTable::THighScoreTable(std::string fileName) : fileName_(std::move(fileName)) {}

void THighScoreTable::toLines(TStrings& lines) const {
  for (const THighScoreRow& r : rows) {
    lines.Add(r.present ? "1" : "0");
    for (const std::string* text : {&r.name, &r.portrait, &r.score, &r.won, &r.popular, &r.total, &r.reserved})
      lines.Add(*text);
    lines.Add(r.flag ? "1" : "0");
  }
}

std::optional<TFileMessage> THighScoreTable::write() const {
  TStringList lines;
  toLines(lines);
  try {
    writeGameFile(fileName_, lines.Text());
  } catch (const std::exception&) {
    return TFileMessage{kUnableToWrite, "File Error"};
  }
  return std::nullopt;
}

std::optional<TFileMessage> THighScoreTable::writeDefaultTable(bool withScores) {
  struct Scored {
    const THistoricalWinner* winner;
    int score;
  };
  std::vector<Scored> scored;
  for (const THistoricalWinner& w : kHistoricalWinners)
    scored.push_back({&w, withScores ? calcScore(w.won, w.total, w.popular) : 0});
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
  for (int i = 0; i < kRows; ++i) {
    const THistoricalWinner& w = *scored[i].winner;
    rows[i] = {true,
               w.name,
               std::string(kHighScorePortraitFolder) + w.portrait,
               IntToStr(scored[i].score),
               IntToStr(w.won),
               IntToStr(w.popular),
               IntToStr(w.total),
               "0",
               false};
  }
  return write();
}

std::optional<TFileMessage> THighScoreTable::read() {
  const std::string path = gameFileToRead(fileName_);
  if (!FileExists(path))
    if (auto problem = writeDefaultTable(true)) return problem;
  TStringList lines;
  try {
    // The table is the first ten rows' lines; whatever follows is never read.
    lines.LoadLeadingLines(gameFileToRead(fileName_), kRows * kLinesPerRow);
  } catch (const std::exception&) {
    return TFileMessage{"Error creating high scores", ""};
  }
  // Each step answers 0, or the 1-based number of the line that failed.
  int n = 0;
  auto text = [&](std::string& value) {
    if (n >= lines.Count()) return n + 1;
    value = lines[n++];
    return 0;
  };
  auto flag = [&](bool& value) {
    std::string t;
    int number = 0;
    if (int bad = text(t)) return bad;
    if (!TryStrToInt(t, number)) return n;
    value = number != 0;
    return 0;
  };
  // Each row is read into a copy and taken once whole: a fault keeps the
  // rows read before it, and the row it falls in and those after it keep
  // what they had.
  auto readRow = [&](THighScoreRow& r) {
    if (int bad = flag(r.present)) return bad;
    for (std::string* value : {&r.name, &r.portrait, &r.score, &r.won, &r.popular, &r.total, &r.reserved}) {
      if (int bad = text(*value)) return bad;
      // A present row's score is compared as a number when a result is
      // entered: one that is not cannot be ranked.
      int number = 0;
      if (value == &r.score && r.present && !TryStrToInt(*value, number)) return n;
    }
    return flag(r.flag);
  };
  for (THighScoreRow& row : rows) {
    THighScoreRow fresh = row;
    if (int bad = readRow(fresh)) return lineMessage(bad);
    row = std::move(fresh);
  }
  return std::nullopt;
}

int THighScoreTable::placeFor(int score) const {
  for (int r = 0; r < kRows; ++r) {
    if (!rows[r].present) return r;
    int existing = 0;
    if (!TryStrToInt(rows[r].score, existing) || existing < score) return r;
  }
  return -1;
}

int THighScoreTable::insertScore(int score, const std::string& name, int totalEV, bool female, int popular, int won,
                                 const std::string& portrait, std::optional<TFileMessage>* message) {
  const std::string displayName = name + " " + winnerTitle(winnerTitleIndex(score), true, female ? 1 : 0, 0);
  // A file that cannot be read whole is left for the player to see: writing
  // back what could be read would drop the rows after the fault.
  if (std::optional<TFileMessage> problem = read()) {
    if (message) *message = problem;
    return -1;
  }
  std::optional<TFileMessage> problem;
  const int place = placeFor(score);
  if (place >= 0) {
    std::move_backward(rows.begin() + place, rows.end() - 1, rows.end());
    rows[place] = {true,           displayName,      portrait, IntToStr(score), IntToStr(won), IntToStr(popular),
                   IntToStr(totalEV), "0",           false};
  }
  if (auto writeProblem = write()) problem = writeProblem;
  if (message) *message = problem;
  return place;
}
