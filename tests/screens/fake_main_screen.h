// A stand-in for the main screen: it holds a game and a view state, and logs
// every call the commands make of it, in order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/game_xml.h"
#include "platform/forms/form.h"
#include "screens/main_screen_host.h"
#include "shared/xml/scenario_data.h"

class FakeMainScreen : public TMainScreenHost {
 public:
  FakeMainScreen() : form(std::make_unique<TForm>(nullptr)) { form->HelpContext = 400; }

  std::unique_ptr<TForm> form;
  TGameXml* running = nullptr;
  TMainViewState state;
  TSaveHeader header;
  // What a load handed over.
  std::unique_ptr<TLoadedSave> adopted;
  std::vector<std::string> log;

  TForm* mainForm() override { return form.get(); }
  TGameXml* game() override { return running; }
  TMainViewState& view() override { return state; }
  TSaveHeader saveHeader() override { return header; }
  void adoptLoadedGame(TLoadedSave save) override {
    log.push_back("adopt");
    adopted = std::make_unique<TLoadedSave>(std::move(save));
    running = adopted->game.get();
  }
  void showStatusBox(const std::string& text) override { log.push_back("status " + text); }
  void closeStatusBox() override { log.push_back("close status"); }
  TGameOptions options;
  TGameOptions gameOptions() override { return options; }
  void applyOptions(const TGameOptions& o) override {
    log.push_back("applyOptions");
    options = o;
  }
  void refreshHud() override { log.push_back("refreshHud"); }
  void refreshMap() override { log.push_back("refreshMap"); }
  void reselectRegion() override { log.push_back("reselectRegion"); }
  void drawScreen() override { log.push_back("drawScreen"); }
  void repaint() override { log.push_back("repaint"); }
  void clickMap(int x, int y) override { log.push_back("click " + std::to_string(x) + "," + std::to_string(y)); }
  void freeGame() override {
    log.push_back("freeGame");
    running = nullptr;
  }
  void closeMainScreen() override { log.push_back("close"); }
  void runStartFlow() override { log.push_back("startFlow"); }
  void doneButtonClick() override { log.push_back("done"); }

  std::vector<std::string> takeLog() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};
