/*
 * Turns an effect's target and kind words into their enum numbers, and writes or reads one effect
 * as four lines in a fixed order: target, kind, target id, amount.
 */
#include "data/world/event_outcome_effect.h"

#include "data/world/keywords.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

int parseEffectTarget(std::string_view text) {
  const int i = keywordIndex(KeywordLower(text), {"party", "leader", "viceleader", "issue_position"});
  // An unknown word falls back to kParty, so it gives the same number as "party"; likewise
  // "financial " with blanks still gives kFinancial, since the word is trimmed first.
  return i < 0 ? TEventOutcomeEffect::kParty : i;
}

int parseEffectKind(std::string_view text) {
  const int i = keywordIndex(KeywordLower(text), {"momentum", "financial"});
  return i < 0 ? TEventOutcomeEffect::kMomentum : i;
}

void TEventOutcomeEffect::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Int(target);
  w.Int(kind);
  w.Text(targetId);
  w.Int(amount);
}

int TEventOutcomeEffect::Load(const TStrings& list, int index) {
  TLineReader r(list, index);
  Load(r);
  // Returns the index of the line after the effect, for the caller to read on from.
  return r.Position();
}

void TEventOutcomeEffect::Load(TLineReader& r) {
  // Read in Save's order, within the saved-number range rather than the enum's range.
  target = r.Int(-kSavedNumber, kSavedNumber);
  kind = r.Int(-kSavedNumber, kSavedNumber);
  targetId = r.Text();
  // Money, for a financial effect.
  amount = r.Int(-kSavedMoney, kSavedMoney);
}
