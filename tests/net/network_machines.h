// Whole machines of a network game in one process, for the lobby and game
// tests: each has its network object, a stand-in for the main screen, its
// lobby and its game half. Exchanges that wait for other machines are run
// by polling every machine in turn until all are through.
#pragma once

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "engine/game_xml.h"
#include "game_text.h"
#include "net/lobby.h"
#include "net/multi_player.h"
#include "net/network_game.h"
#include "platform/forms/application.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "quick_config.h"
#include "screens/turn/network_game_host.h"
#include "shared/xml/scenario_data.h"
#include "support/test_support.h"

namespace net_test {

// The main screen as the game half sees it.
class FakeMainScreen : public TNetworkGameHost {
 public:
  FakeMainScreen() : window_(nullptr) {}

  TForm* networkWindow() override { return &window_; }
  TGameXml* game() override { return game_.get(); }
  void setGame(std::unique_ptr<TGameXml> g) override { game_ = std::move(g); }
  TScenarioData* scenarioData() override { return scenario; }
  std::string& scenarioFolder() override { return folder; }
  std::string& scenarioGraphicsFolder() override { return graphicsFolder; }
  // Plain cells in colours of their own, as the scenario's pictures would be:
  // one per issue slot, one per region and the nation.
  void loadScenarioPictures() override {
    const int issues = game_->nation->issues->GetIssueCount();
    fillList(issueImages_, issues, 12, 10, 0x000100);
    fillList(regionImages_, game_->getNumRegions() + 1, 16, 12, 0x010000);
    map_.SetSize(60, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) map_.Canvas->Pixels[x][y] = static_cast<TColor>((x * 7 + y * 13) % 255);
  }
  TImageList& issueImages() override { return issueImages_; }
  TImageList& regionImages() override { return regionImages_; }
  TBitmap& mapBitmap() override { return map_; }
  void loadCapitolImage() override { ++capitolLoads; }
  void setCapitolImage(const TBitmap& picture) override { capitol.Assign(&picture); }
  void showNetworkPlayer(TPlayer* player, int pollMode) override {
    shownPlayer = player;
    shownPollMode = pollMode;
  }
  void showStatusBox(const std::string& text) override { statusTexts.push_back(text); }
  void closeStatusBox() override { statusTexts.push_back("(closed)"); }
  void showMessage(const std::string& text) override {
    messages.push_back(text);
    if (whileShowing) whileShowing(text);
  }
  bool askYesNo(const std::string& text) override {
    questions.push_back(text);
    if (whileAsking) whileAsking();
    return answerYes;
  }
  void closeMainScreen() override { closed = true; }

  static void fillList(TImageList& list, int count, int w, int h, TColor step) {
    list.Width = w;
    list.Height = h;
    TBitmap cell(w, h);
    for (int i = 0; i < count; ++i) {
      cell.Canvas->Brush->Color = static_cast<TColor>(step * (i + 1));
      cell.Canvas->FillRect(TRect(0, 0, w, h));
      cell.Canvas->Pixels[w - 1][h - 1] = 0x00FFFFFF;
      list.Add(&cell, nullptr);
    }
  }

  TScenarioData* scenario = nullptr;
  std::string folder, graphicsFolder;
  TBitmap capitol;
  int capitolLoads = 0;
  TPlayer* shownPlayer = nullptr;
  int shownPollMode = -1;
  std::vector<std::string> statusTexts, messages, questions;
  bool answerYes = true;
  // Run while a question or a message is up, as a real box's own loop would.
  std::function<void()> whileAsking;
  std::function<void(const std::string&)> whileShowing;
  bool closed = false;

 private:
  TForm window_;
  std::unique_ptr<TGameXml> game_;
  TImageList issueImages_, regionImages_;
  TBitmap map_;
};

struct Machine {
  std::unique_ptr<TMultiPlayer> mp;
  FakeMainScreen screen;
  std::unique_ptr<TLobby> lobby;
  std::unique_ptr<TNetworkGame> net;
  int lobbyResult = 0;
  std::vector<std::string> lobbyBoxes;

  DPNID id() const { return mp->getLocalPlayerId(); }
  TGameXml* game() { return screen.game(); }

  void openLobby(TScenarioData* scenario) {
    lobby = std::make_unique<TLobby>(*mp, scenario);
    lobby->messageBox = [this](const std::string& t, const std::string& c) { lobbyBoxes.push_back(c + ": " + t); };
    lobby->closeWith = [this](int r) { lobbyResult = r; };
    lobby->show(screen.networkWindow());
  }
  void openGame() {
    lobby.reset();
    net = std::make_unique<TNetworkGame>(*mp, screen);
    net->pump = nullptr;
  }
  std::vector<std::string> stateLines() { return comparableGameText(*game()); }
};

// Pumps and polls until every machine's exchange is through; false when
// they are not after that many rounds.
inline bool runExchanges(const std::vector<Machine*>& machines, int rounds = 400) {
  for (int r = 0; r < rounds; ++r) {
    for (auto* m : machines) m->mp->processMessages();
    bool done = true;
    for (auto* m : machines) done = m->net->poll() && done;
    if (done) {
      bool quiet = true;
      for (auto* m : machines) quiet = quiet && m->mp->inboxSize() == 0;
      if (quiet) return true;
    }
  }
  return false;
}

// The same, in real time, for machines on real sockets.
inline bool runExchangesFor(const std::vector<Machine*>& machines, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (runExchanges(machines, 1)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// Every machine's game text is the first one's; a difference names its
// first line.
inline void expectSameGames(const std::vector<Machine*>& ms, const std::string& when) {
  const auto reference = ms[0]->stateLines();
  for (auto* m : ms) {
    const auto lines = m->stateLines();
    auto [a, b] = std::mismatch(lines.begin(), lines.end(), reference.begin(), reference.end());
    if (a == lines.end() && b == reference.end()) continue;
    ADD_FAILURE() << when << ": line " << (a - lines.begin()) << " reads '" << (a == lines.end() ? "(end)" : *a)
                  << "', the first machine's '" << (b == reference.end() ? "(end)" : *b) << "'";
  }
}

// Characters a memo's document takes in while this lives: a memo rebuilt
// for each new line takes in its whole text every time.
struct MemoIntake {
  explicit MemoIntake(TMemo& memo) {
    connection_ = QObject::connect(memo.TextEdit()->document(), &QTextDocument::contentsChange,
                                   [this](int, int, int added) { chars += added; });
  }
  ~MemoIntake() { QObject::disconnect(connection_); }
  MemoIntake(const MemoIntake&) = delete;
  MemoIntake& operator=(const MemoIntake&) = delete;
  long long chars = 0;

 private:
  QMetaObject::Connection connection_;
};

// Answers system boxes and records them for the test's life.
struct SystemBoxes {
  SystemBoxes() {
    old_ = Application->SetMessageBoxHook([this](const std::string& text, const std::string& caption, int) {
      const std::string box = caption + ": " + text;
      seen.push_back(box);
      if (whileShowing) whileShowing(box);
      return IDOK;
    });
  }
  ~SystemBoxes() { Application->SetMessageBoxHook(old_); }
  std::vector<std::string> seen;
  // Runs while a box is up, with what it says, as the box's own loop would.
  std::function<void(const std::string&)> whileShowing;

 private:
  TMessageBoxHook old_;
};

}  // namespace net_test
