// A stand-in for the main screen: it holds a game and a view state, and logs
// every call the commands make of it, in order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/game_xml.h"
#include "platform/forms/form.h"
#include "screens/main/main_screen_host.h"
#include "shared/xml/scenario_data.h"

// Implements each main-screen call by adding a short entry to log in call order. The load and
// options calls also keep what they were given, so tests can read it back.
class FakeMainScreen : public TMainScreenHost {
 public:
  FakeMainScreen() : form(std::make_unique<TForm>(nullptr)) { form->HelpContext = 400; }

  std::unique_ptr<TForm> form;
  // Not owned: it points into adopted after a load and is cleared by freeGame.
  TGameXml* running = nullptr;
  TMainViewState state;
  TSaveHeader header;
  // What a load handed over.
  std::unique_ptr<TLoadedSave> adopted;
  std::vector<std::string> log;
  // Virtual, so a subclass can put other entries into the log ahead of each one.
  virtual void record(std::string entry) { log.push_back(std::move(entry)); }

  TForm* mainForm() override { return form.get(); }
  TGameXml* game() override { return running; }
  TMainViewState& view() override { return state; }
  TSaveHeader saveHeader() override { return header; }
  void adoptLoadedGame(TLoadedSave save) override {
    record("adopt");
    // The save is kept here so that running stays valid; the next load replaces it.
    adopted = std::make_unique<TLoadedSave>(std::move(save));
    running = adopted->game.get();
  }
  void showStatusBox(const std::string& text) override { record("status " + text); }
  void closeStatusBox() override { record("close status"); }
  TGameOptions options;
  TGameOptions gameOptions() override { return options; }
  void applyOptions(const TGameOptions& o) override {
    record("applyOptions");
    options = o;
  }
  void refreshHud() override { record("refreshHud"); }
  void refreshMap() override { record("refreshMap"); }
  void reselectRegion() override { record("reselectRegion"); }
  void drawScreen() override { record("drawScreen"); }
  void repaint() override { record("repaint"); }
  void clickMap(int x, int y) override { record("click " + std::to_string(x) + "," + std::to_string(y)); }
  void freeGame() override {
    record("freeGame");
    running = nullptr;
  }
  void closeMainScreen() override { record("close"); }
  void runStartFlow() override { record("startFlow"); }
  void doneButtonClick() override { record("done"); }

  // Swapping leaves the log empty, so the next check sees only the calls made after this one.
  std::vector<std::string> takeLog() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};
