// Every number of a save and of a person's orders at the edges of the range
// its reader keeps it in (learnt from the reader's own refusal of a value no
// range holds): read, two turns played, and what the game then writes read
// back: its next save, and the turn texts its clients read. A value the
// readers accept is one that play can carry on with.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "mini_game.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

namespace {

// Shards of the sweeps: each takes every n-th kind of line, so that the
// work is shared out.
constexpr int kShards = 8;

bool numeric(std::string_view line) {
  if (line.empty()) return false;
  char* end = nullptr;
  const std::string text(line);
  std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && text.find_first_not_of("-+.0123456789eE") == std::string::npos;
}

struct TRange {
  double low;
  double high;
};

// "... V is outside L .. H" at the line: the line's range. Counts shape the
// text after them and are left to the readers' own tests.
std::optional<TRange> rangeOf(const ESavedStateError& e, int line) {
  const std::string what = e.what();
  if (e.Line() != line || what.find(": count ") != std::string::npos) return std::nullopt;
  const auto outside = what.find(" is outside ");
  if (outside == std::string::npos) return std::nullopt;
  const auto dots = what.find(" .. ", outside);
  if (dots == std::string::npos) return std::nullopt;
  const std::string low = what.substr(outside + 12, dots - outside - 12), high = what.substr(dots + 4);
  return TRange{std::strtod(low.c_str(), nullptr), std::strtod(high.c_str(), nullptr)};
}

// Tries the text with one line changed: nullopt when read, else the refusal.
using TReader = std::function<void(const TStrings&)>;
std::optional<ESavedStateError> refusalOf(const TReader& read, const TStringList& text, int line,
                                          const std::string& value) {
  TStringList changed;
  changed.Assign(text);
  changed.Put(line, value);
  try {
    read(changed);
  } catch (const ESavedStateError& e) {
    return e;
  }
  return std::nullopt;
}

// The line's range, from the reader's refusals of values past an int's and
// every real's ends; nullopt when the line takes no number of its own (a
// text, a count) or any real at all.
std::optional<TRange> probedRange(const TReader& read, const TStringList& text, int line) {
  // Most lines are refused at the int's end, naming both bounds.
  const auto intEnd = refusalOf(read, text, line, "2147483647");
  if (intEnd) return rangeOf(*intEnd, line);
  const auto huge = refusalOf(read, text, line, "1e308");
  if (!huge) return std::nullopt;
  if (const auto range = rangeOf(*huge, line)) return TRange{range->low, range->high};
  if (huge->Line() != line || std::string(huge->what()).find("is not an integer") == std::string::npos)
    return std::nullopt;
  // An int line that takes any int at its top: its bottom likewise, or as
  // the reader says.
  TRange range{INT_MIN, INT_MAX};
  if (const auto low = refusalOf(read, text, line, "-2147483648")) {
    const auto r = rangeOf(*low, line);
    if (!r) return std::nullopt;
    range.low = r->low;
  }
  return range;
}

std::string edgeText(double value) {
  if (value == static_cast<long long>(value)) return std::to_string(static_cast<long long>(value));
  return RealToText(value);
}

std::unique_ptr<TGameXml> readGame(const TStrings& text, TScenarioData* data) {
  auto game = std::make_unique<TGameXml>();
  game->scenarioData = data;
  game->loadState(text, 0);
  return game;
}

// Two turns of the host, each turn's text read by a client that started
// from the same game, then the host's next save read back. What failed, or
// empty.
std::string playTwoTurns(TGameXml& host, TGameXml& client, TScenarioData* data) {
  TScopedRandom seeded(std::make_unique<TSeededRandom>(11));
  for (int turn = 0; turn < 2 && !host.isGameOver(); ++turn) {
    host.processTurn();
    TLineBuffer turnText;
    host.saveTurnData(turnText);
    try {
      client.loadTurnData(turnText);
    } catch (const std::exception& e) {
      return "the client refuses turn " + std::to_string(turn + 1) + ": " + e.what();
    }
  }
  TLineBuffer next;
  host.saveState(next);
  try {
    readGame(next, data);
  } catch (const std::exception& e) {
    return "the next save does not read: " + std::string(e.what());
  }
  return {};
}

// A game some way into play: a turn played, so that ads, hires and
// activities are under way; the first candidate a person's.
class SavedEdges : public MiniGame, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    Build();
    game->getPlayer(0)->control = 0;
    game->beginGame();
    TScopedRandom seeded(std::make_unique<TSeededRandom>(7));
    game->processTurn();
    game->saveState(saved);
  }

  // Every numeric line of the text in this shard at each edge of its range:
  // what failed, one line each; the cases tried are counted.
  std::vector<std::string> sweep(const TStringList& text, const TReader& probe,
                                 const std::function<std::string(const TStringList&)>& play) {
    std::vector<std::string> failures;
    // A line whose value and neighbours are those of a line already met is
    // a cell of the same table: it is tried once.
    std::set<std::string> met;
    for (int line = 0; line < text.Count(); ++line) {
      if (!numeric(text[line])) continue;
      const std::string context = (line > 0 ? text[line - 1] : "") + "\n" + text[line] + "\n" +
                                  (line + 1 < text.Count() ? text[line + 1] : "");
      if (!met.insert(context).second || (met.size() - 1) % kShards != static_cast<size_t>(GetParam())) continue;
      const auto range = probedRange(probe, text, line);
      if (!range) continue;
      for (const double edge : {range->low, range->high}) {
        const std::string value = edgeText(edge);
        if (value == text[line]) continue;
        TStringList changed;
        changed.Assign(text);
        changed.Put(line, value);
        ++cases;
        const std::string failed = play(changed);
        if (!failed.empty())
          failures.push_back("line " + std::to_string(line + 1) + " (" + text[line] + ") at " + value + ": " + failed);
      }
    }
    kzt_test::TakeReports();
    RecordProperty("kinds_of_line", static_cast<int>(met.size()));
    RecordProperty("cases", cases);
    return failures;
  }

  TStringList saved;
  int cases = 0;
};

}  // namespace

TEST_P(SavedEdges, EveryNumberOfASaveAtItsEdgePlaysTwoTurnsAndTheNextSaveReads) {
  const TReader read = [&](const TStrings& text) { readGame(text, data.get()); };
  const auto failures = sweep(saved, read, [&](const TStringList& text) -> std::string {
    std::unique_ptr<TGameXml> host, client;
    try {
      host = readGame(text, data.get());
      client = readGame(text, data.get());
    } catch (const ESavedStateError&) {
      // Refused with the line named: the readers' own tests judge that.
      return {};
    }
    return playTwoTurns(*host, *client, data.get());
  });
  EXPECT_GT(cases, 0);
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

// A person's orders as his machine sends them: his candidate's turn lines,
// then his player's.
TEST_P(SavedEdges, EveryNumberOfAPersonsOrdersAtItsEdgePlaysTwoTurnsAndTheNextSaveReads) {
  TStringList orders;
  game->getPlayer(0)->leader->SaveTurnData(orders);
  game->getPlayer(0)->SaveTurnData(orders);
  const auto readOrders = [](TGameXml& into, const TStrings& text) {
    TPlayer& player = *into.getPlayer(0);
    const int next = player.leader->LoadTurnData(text, 0);
    player.LoadTurnData(&into, text, next);
  };
  const TReader read = [&](const TStrings& text) {
    auto into = readGame(saved, data.get());
    readOrders(*into, text);
  };
  const auto failures = sweep(orders, read, [&](const TStringList& text) -> std::string {
    auto host = readGame(saved, data.get());
    auto client = readGame(saved, data.get());
    try {
      readOrders(*host, text);
      readOrders(*client, text);
    } catch (const ESavedStateError&) {
      return {};
    }
    return playTwoTurns(*host, *client, data.get());
  });
  EXPECT_GT(cases, 0);
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Lines, SavedEdges, ::testing::Range(0, kShards));
