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

}  // namespace
