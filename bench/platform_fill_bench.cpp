// Clearing an 800 x 600 back buffer: a flood fill of the whole buffer, the
// screens' way, against a plain rectangle fill.
#include <benchmark/benchmark.h>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"

namespace {

void BM_RectangleFill(benchmark::State& state) {
  TBitmap buffer(800, 600);
  TColor colours[2] = {RGB(10, 20, 30), RGB(200, 100, 50)};
  int i = 0;
  for (auto _ : state) {
    buffer.Canvas->Brush->Color = colours[i++ & 1];
    buffer.Canvas->FillRect(Rect(0, 0, 800, 600));
    benchmark::DoNotOptimize(buffer.Image().constBits());
  }
}
BENCHMARK(BM_RectangleFill)->Unit(benchmark::kMillisecond);

void BM_FloodFillWholeBuffer(benchmark::State& state) {
  TBitmap buffer(800, 600);
  TColor colours[2] = {RGB(10, 20, 30), RGB(200, 100, 50)};
  int i = 0;
  for (auto _ : state) {
    buffer.Canvas->Brush->Color = colours[i++ & 1];
    buffer.Canvas->FloodFill(400, 300, buffer.Canvas->Pixels[400][300], fsSurface);
    benchmark::DoNotOptimize(buffer.Image().constBits());
  }
}
BENCHMARK(BM_FloodFillWholeBuffer)->Unit(benchmark::kMillisecond);

// A border fill that cannot paint as it goes (the colour is not the border).
void BM_BorderFillWholeBuffer(benchmark::State& state) {
  TBitmap buffer(800, 600);
  TColor colours[2] = {RGB(10, 20, 30), RGB(200, 100, 50)};
  int i = 0;
  for (auto _ : state) {
    buffer.Canvas->Brush->Color = colours[i++ & 1];
    buffer.Canvas->FloodFill(400, 300, clBlack, fsBorder);
    benchmark::DoNotOptimize(buffer.Image().constBits());
  }
}
BENCHMARK(BM_BorderFillWholeBuffer)->Unit(benchmark::kMillisecond);

// A map coloured region by region, as the main map is on every rebuild: an
// 800 x 600 picture cut by black lines into 12 x 10 regions, each filled
// from a point inside it with a colour that is not the border.
void BM_BorderFillRegionByRegion(benchmark::State& state) {
  TBitmap map(800, 600);
  TCanvas* c = map.Canvas;
  c->Pen->Color = clBlack;
  for (int x = 0; x < 800; x += 800 / 12) {
    c->MoveTo(x, 0);
    c->LineTo(x, 600);
  }
  for (int y = 0; y < 600; y += 600 / 10) {
    c->MoveTo(0, y);
    c->LineTo(800, y);
  }
  int i = 0;
  for (auto _ : state) {
    for (int ry = 0; ry < 10; ++ry)
      for (int rx = 0; rx < 12; ++rx) {
        c->Brush->Color = RGB(rx * 20, ry * 25, (i++ & 1) ? 200 : 100);
        c->FloodFill(rx * (800 / 12) + 5, ry * (600 / 10) + 5, clBlack, fsBorder);
      }
    benchmark::DoNotOptimize(map.Image().constBits());
  }
}
BENCHMARK(BM_BorderFillRegionByRegion)->Unit(benchmark::kMillisecond);

}  // namespace
