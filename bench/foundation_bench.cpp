// Foundation hot paths: kept-sorted rankings and saved-state round trips.
#include <benchmark/benchmark.h>

#include "platform/rtl/random.h"
#include "shared/number_list.h"
#include "shared/quib_int_array.h"

// Each run fills a fresh list kept sorted with n values from 0 to 999; the generator is seeded
// once outside the loop, so every run ranks different values.
static void BM_KeptSortedRanking(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TSeededRandom rng(7);
  for (auto _ : state) {
    TNumberList<double> list;
    list.SetSorted(1);
    for (int i = 0; i < n; ++i) list.Add(rng.Next() % 1000, nullptr);
    benchmark::DoNotOptimize(list.GetValue(0));
  }
}
BENCHMARK(BM_KeptSortedRanking)->Arg(32)->Arg(150);

static void BM_BintArraySaveLoad(benchmark::State& state) {
  // Every cell gets i % 100, so cell 150 holds 50; each run saves the array to lines and loads
  // those lines into a new, empty array.
  QUIBintArray a(151, true, true, 0, 100);
  for (int i = 0; i < a.getNumCells(); ++i) a.setValue(i, i % 100);
  for (auto _ : state) {
    TStringList lines;
    a.save(lines);
    QUIBintArray b;
    benchmark::DoNotOptimize(b.load(lines, 0));
  }
}
BENCHMARK(BM_BintArraySaveLoad);
