// The weighted choice of scripted-event outcomes and economy trends.
#pragma once

// With r a random integer below the total weight: the first entry whose
// running sum of weights is above r, so each entry is picked in exactly
// `weight` of the draws. When r falls beyond the entries' sum (a saved total
// larger than the weights) the last weighted entry is taken; when no entry
// has weight, the first. -1 only for no entries.
template <typename WeightOf>
int weightedChoice(int r, int count, WeightOf weightOf) {
  int sum = 0;
  int lastWeighted = -1;
  for (int i = 0; i < count; ++i) {
    const int w = weightOf(i);
    sum += w;
    if (sum > r) return i;
    if (w > 0) lastWeighted = i;
  }
  if (lastWeighted >= 0) return lastWeighted;
  return count > 0 ? 0 : -1;
}
