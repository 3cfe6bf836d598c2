/*
 * Writes and reads one scripted-event outcome as lines: six numbers in one fixed order, the
 * headline, the issue's id, an effect count and each effect's own lines. The issue is stored by id
 * and found again in the nation's issues on load.
 */
#include "data/world/event_outcome.h"

#include "shared/saved_state.h"

namespace {
// An outcome has a few effects; more is a broken text.
constexpr int kMaxLoadedEffects = 10000;
}  // namespace

TEventOutcomeEffect* TEventOutcome::GetEffect(int index) const {
  return index >= 0 && index < GetEffectCount() ? effects[index].get() : nullptr;
}

void TEventOutcome::Save(TStrings& list) const {
  TLineWriter w(list);
  for (int v : {chance, profileChange, centreMoveChance, centreMoveDistance, targetCentre, momentumChange}) w.Int(v);
  w.Text(headline);
  w.Text(issue ? issue->id : std::string());
  w.Int(GetEffectCount());
  for (const auto& e : effects) e->Save(list);
}

int TEventOutcome::Load(const TStrings& list, int index, const TIssueLookup& nationIssues) {
  TLineReader r(list, index);
  Load(r, nationIssues);
  return r.Position();
}

void TEventOutcome::Load(TLineReader& r, const TIssueLookup& nationIssues) {
  // The same six fields in the same order as Save.
  for (int* v : {&chance, &profileChange, &centreMoveChance, &centreMoveDistance, &targetCentre, &momentumChange})
    *v = r.Int(-kSavedNumber, kSavedNumber);
  headline = r.Text();
  const std::string issueId = r.Text();
  issue = lookupIssue(nationIssues, issueId);
  // Cleared first, so the loaded effects replace the old ones instead of following them.
  effects.clear();
  const int n = r.Count(kMaxLoadedEffects);
  for (int i = 0; i < n; ++i) {
    auto e = std::make_unique<TEventOutcomeEffect>();
    e->Load(r);
    effects.push_back(std::move(e));
  }
}
