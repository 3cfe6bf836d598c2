/*
 * Reads the interviewer keywords and saves or loads an interviewer as four lines, in a fixed
 * order.
 */
#include "data/news_polls/interviewer.h"

#include "data/world/issue.h"
#include "data/world/keywords.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

namespace {

// The level is the keyword's position plus one, so LOW gives 1, MED 2 and HIGH 3.
int levelWord(std::string_view word) { return keywordIndex(KeywordUpper(word), {"LOW", "MED", "HIGH"}) + 1; }

}  // namespace

int parseVisibilityWord(std::string_view word) { return levelWord(word); }

int parseContentiousnessWord(std::string_view word) { return levelWord(word); }

// A new interviewer's stance starts at the value parseIdeology gives for "center".
TInterviewer::TInterviewer() : stance(parseIdeology("center")) {}

void TInterviewer::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Text(name);
  w.Int(stance);
  w.Int(visibility);
  w.Int(contentiousness);
}

// Fields are read in the order Save writes them; the return value is the line after the block.
int TInterviewer::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  name = r.Text();
  stance = r.Int(-kSavedNumber, kSavedNumber);
  visibility = r.Int(-kSavedNumber, kSavedNumber);
  contentiousness = r.Int(-kSavedNumber, kSavedNumber);
  return r.Position();
}
