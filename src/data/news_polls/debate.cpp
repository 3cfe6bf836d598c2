/*
 * Saves and loads a debate as three lines, and reads its keywords.
 */
#include "data/news_polls/debate.h"

#include "data/world/keywords.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

bool isFrenchDebateWord(std::string_view word) { return KeywordUpper(word) == "FRENCH"; }

bool isViceLeaderDebateWord(std::string_view word) { return KeywordUpper(word) == "VICELEADER"; }

void TDebate::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Date(date);
  w.Int(percentToQualify);
  w.Int(french);
}

int TDebate::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  date = r.Date();
  // Load reads the lines in the same order Save writes them, with bounded numbers, and returns the
  // line after the block.
  percentToQualify = r.Int(-kSavedNumber, kSavedNumber);
  french = r.Int(-kSavedNumber, kSavedNumber);
  return r.Position();
}
