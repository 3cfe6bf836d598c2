// The main screen as the turn cycle sees it: the fake main screen with the
// turn's own calls logged in the same list, and the message boxes a
// BoxRecorder answered merged into that list where they came, as
// "box <text> [OK]".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "box_recorder.h"
#include "fake_main_screen.h"
#include "screens/turn/turn_guard.h"
#include "screens/turn/turn_host.h"

class FakeTurnHost : public FakeMainScreen, public TTurnHost {
 public:
  explicit FakeTurnHost(BoxRecorder& boxes) : boxes_(boxes) {}

  TMainScreenHost& screen() override { return *this; }
  TTurnGuard guard;
  bool network = false;
  bool client = false;
  bool quit = false;
  // What the players screen does (pick a running mate, say).
  std::function<void()> onPlayers;
  // Runs inside the turn summary, while the turn is being opened.
  std::function<void()> onSummary;

  void record(std::string entry) override {
    flushBoxes();
    log.push_back(std::move(entry));
  }
  // The log with every box answered so far.
  std::vector<std::string> timeline() {
    flushBoxes();
    return log;
  }

  TTurnGuard& turnGuard() override { return guard; }
  void stopTurnTimer() override { record("stopTimer"); }
  void startTurnTimer() override { record("startTimer"); }
  void closeActivityForm() override { record("closeActivity"); }
  void showCurtain(bool shown) override { record(shown ? "curtain on" : "curtain off"); }
  void redrawAll() override { record("redrawAll"); }
  int belowMapTop() override { return 517; }
  bool networkGame() override { return network; }
  bool networkClient() override { return client; }
  void networkTurn() override { record("networkTurn"); }
  bool quitting() override { return quit; }
  void freeNetwork() override { record("freeNetwork"); }
  void sendViceLeaderChoice(const std::string& id) override { record("send running mate " + id); }
  void playersButtonClick() override {
    record("players");
    if (onPlayers) onPlayers();
  }
  void showTurnSummary() override {
    record("summary");
    if (onSummary) onSummary();
  }
  void showSpinScreen(int newsBox) override { record("spin " + std::to_string(newsBox)); }
  void showElectionNight() override { record("electionNight"); }

 private:
  void flushBoxes() {
    for (; seen_ < boxes_.game.size(); ++seen_) log.push_back("box " + boxes_.game[seen_]);
  }
  BoxRecorder& boxes_;
  size_t seen_ = 0;
};
