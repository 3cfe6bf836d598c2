// A full repaint of the main screen on the large bundled scenario: the
// compose step over every list (backdrop, map, icons, shapes, buttons,
// labels, bars, seat bar, person icons) and the copy to the window. The
// budget is half a frame at 60 Hz: 8 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "../tests/engine/scenario_pictures.h"
#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/random.h"
#include "screens/main/main_form.h"
#include "shared/xml/scenario_data.h"

namespace {

struct Screen {
  Screen() : app(argc, argv) {
    const std::string here = GetCurrentDir();
    form = std::make_unique<TmainForm>(nullptr, KZT_GAME_DIR);
    if (chdir(here.c_str()) != 0) std::abort();
    data = std::make_unique<TScenarioData>("ostria");
    form->game = std::make_unique<TGameXml>(data.get(), false);
    form->game->takePoll(nullptr);
    form->game->takePoll(nullptr);
    form->game->currentPlayer = form->game->getPlayer(0);
    form->mapImage->Picture->LoadFromFile(std::string(KZT_GAME_DIR) + "/scenarios/ostria/map.bmp");
    form->mapView->mapBitmap.Assign(form->mapImage->Picture->Bitmap);
    form->rebuildPrimaryPartyList();
    form->selectedParty = form->game->currentPlayer->leader->party;
    form->pollMode = form->partyList.empty() ? 0 : 1;
    form->selectedRegion = form->game->getNumRegions();
    form->redrawAll();
  }
  static inline int argc = 1;
  static inline char name[] = "screens_main_form_bench";
  static inline char* argv[] = {name, nullptr};
  QApplication app;
  TScenarioGameFolder folder{KZT_SCENARIOS "/ostria", "ostria"};
  std::unique_ptr<TScenarioData> data;
  std::unique_ptr<TmainForm> form;
};

std::unique_ptr<Screen> makeScreen() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  SetErrorSink([](const std::string&, const std::string&) {});
  RandSeed(1);
  return std::make_unique<Screen>();
}

void BM_FullRepaint(benchmark::State& state) {
  auto screen = makeScreen();
  for (auto _ : state) {
    screen->form->drawScreen();
    screen->form->Repaint();
  }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

// What a map click adds: the panels refreshed and the map rebuilt.
void BM_RefreshAndRepaint(benchmark::State& state) {
  auto screen = makeScreen();
  for (auto _ : state) {
    screen->form->refreshHud();
    screen->form->refreshMap();
  }
}
BENCHMARK(BM_RefreshAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
