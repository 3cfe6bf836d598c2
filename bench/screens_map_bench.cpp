// The campaign map of the large bundled scenario: rebuilding it as a click
// does (clean copy, red probe, every region filled, the overlays of the
// normal view with the five-colour hatch) and painting it into a
// screen-sized back buffer, plus the fills and the overlays alone. The
// budget for the whole is half a frame at 60 Hz: 8 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "engine/game_xml.h"
#include "../tests/engine/scenario_pictures.h"
#include "platform/forms/image.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/random.h"
#include "screens/map/map_view.h"
#include "shared/xml/scenario_data.h"

namespace {

// The game, its map and a view bound to them, built once per benchmark.
struct LargeMap {
  LargeMap() : app(argc, argv), data("ostria"), game(&data, false), view(renderer) {
    game.takePoll(nullptr);
    game.currentPlayer = game.getPlayer(0);
    renderer.picturesFolder = std::string(KZT_GAME_DIR) + "/graphics/general/english/main/";
    view.game = &game;
    view.mapImage = &image;
    view.mapBitmap.LoadFromFile(std::string(KZT_GAME_DIR) + "/scenarios/ostria/map.bmp");
    view.settings.shownPoll = game.getLatestPublicPoll();
    view.fiveColourMap = 1;
    view.showPercentageChanges = 1;
    view.selectedRegion = 0;
  }
  static inline int argc = 1;
  static inline char name[] = "screens_map_bench";
  static inline char* argv[] = {name, nullptr};
  QGuiApplication app;
  TScenarioGameFolder folder{KZT_SCENARIOS "/ostria", "ostria"};
  TScenarioData data;
  TGameXml game;
  main_map renderer;
  TMapView view;
  TImage image{nullptr};
};

std::unique_ptr<LargeMap> makeMap() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  SetErrorSink([](const std::string&, const std::string&) {});
  RandSeed(1);
  return std::make_unique<LargeMap>();
}

void BM_RebuildAndPaintLargeMap(benchmark::State& state) {
  auto map = makeMap();
  TBitmap backBuffer(780, 560);
  for (auto _ : state) {
    map->view.reselectRegion();
    backBuffer.Canvas->Draw(17, 29, map->image.Picture->Bitmap);
    benchmark::DoNotOptimize(backBuffer.Canvas->GetPixel(30, 40));
  }
  SetErrorSink({});
}
BENCHMARK(BM_RebuildAndPaintLargeMap)->Unit(benchmark::kMillisecond);

void BM_ColourLargeMap(benchmark::State& state) {
  auto map = makeMap();
  TBitmap work;
  for (auto _ : state) {
    work.Assign(&map->view.mapBitmap);
    map->renderer.colourRegions(&work, &map->game, 0, map->view.settings.shownPoll, 0, 1);
  }
  SetErrorSink({});
}
BENCHMARK(BM_ColourLargeMap)->Unit(benchmark::kMillisecond);

void BM_LayersOfLargeMap(benchmark::State& state) {
  auto map = makeMap();
  TBitmap work;
  work.Assign(&map->view.mapBitmap);
  for (auto _ : state)
    map->renderer.drawLayers(&work, 0, &map->game, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 1, 0, 1, 0);
  SetErrorSink({});
}
BENCHMARK(BM_LayersOfLargeMap)->Unit(benchmark::kMillisecond);

}  // namespace
