/*
 * Gives each news story its key and its power, and turns its fields into text lines: Load reads
 * them back in the order Save writes them and returns where the next record starts.
 */
#include "data/news_polls/news_story.h"

#include <atomic>
#include <cstdlib>

#include "shared/saved_state.h"

TNewsStory::Key::Key() {
  // Shared by every key and atomic, so keys made at the same time still differ; the first key is
  // 1.
  static std::atomic<std::uint64_t> last{0};
  value = ++last;
}

// Wide product: loaded values are not bounded.
int TNewsStory::GetPower() const { return static_cast<int>(std::llabs(static_cast<long long>(profile) * spin)); }

// Key's assignment leaves its value alone, so this story keeps its own key.
void TNewsStory::CopyFrom(const TNewsStory& other) { *this = other; }

void TNewsStory::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Int(kind);
  w.Int(whoAbout);
  w.Int(issueFocus);
  w.Int(profile);
  w.Int(spin);
  w.Int(reserved1);
  w.Int(reserved2);
  w.Text(headline);
  w.Int(reserved3);
  w.Int(reserved4);
  // Any nonzero flag is saved as set; Load turns it back into 1.
  w.Flag(spinnable != 0);
  w.Flag(newStory != 0);
}

int TNewsStory::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  kind = r.Int(-kSavedNumber, kSavedNumber);
  whoAbout = r.Int(-kSavedNumber, kSavedNumber);
  issueFocus = r.Int(-kSavedNumber, kSavedNumber);
  profile = r.Int(-kSavedNumber, kSavedNumber);
  spin = r.Int(-kSavedNumber, kSavedNumber);
  reserved1 = r.Int(-kSavedNumber, kSavedNumber);
  reserved2 = r.Int(-kSavedNumber, kSavedNumber);
  headline = r.Text();
  reserved3 = r.Int(-kSavedNumber, kSavedNumber);
  reserved4 = r.Int(-kSavedNumber, kSavedNumber);
  spinnable = r.Flag() ? 1 : 0;
  newStory = r.Flag() ? 1 : 0;
  return r.Position();
}
