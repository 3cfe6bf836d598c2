#include "data/saved_blocks.h"

#include "platform/rtl/line_buffer.h"
#include "shared/saved_state.h"

void WriteTextsBlock(TLineWriter& w, const TStrings& texts) {
  w.Int(texts.Count());
  // A line buffer's lines are read in place, not copied out one by one.
  if (const TLineBuffer* buffer = AsLineBuffer(texts))
    for (int i = 0; i < buffer->Count(); ++i) w.Text(buffer->ViewInRange(i));
  else
    for (int i = 0; i < texts.Count(); ++i) w.Text(texts[i]);
}

void ReadTextsBlock(TLineReader& r, TStrings& texts) {
  const int count = r.Count(kMaxLoadedTexts);
  TStringList read;
  for (int i = 0; i < count; ++i) read.Add(r.Text());
  texts.Assign(read);
}
