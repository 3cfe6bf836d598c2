/*
 * Measures and draws a label's caption line by line. With AutoSize on and WordWrap off, Width and
 * Height are recomputed at every read from the caption's lines in the label's font, using a
 * private 1x1 canvas. A right-justified auto-sized label computes its Left from the right edge it
 * remembers.
 */
#include "platform/forms/label.h"

#include <algorithm>
#include <vector>

namespace {
// Splits at '\n' and drops every '\r', so "a\r\nb" gives "a" and "b". A trailing newline adds a
// final empty line, and an empty caption gives one empty line.
std::vector<std::string> captionLines(const std::string& caption) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : caption) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}
}  // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner) {
  Cursor = crDefault;
  Color = clBtnFace;
}

TCanvas* TLabel::getCanvas() const {
  canvas_->Font->Assign(*Font);
  return canvas_.get();
}

// An empty caption measures as one blank, so the label keeps a line height.
TPoint TLabel::captionExtent() const {
  TCanvas* c = getCanvas();
  int w = 0, h = 0;
  for (const auto& line : captionLines(Caption.empty() ? std::string(" ") : static_cast<const std::string&>(Caption))) {
    w = std::max(w, c->TextWidth(line));
    h += c->TextHeight(line);
  }
  return {w, h};
}

int TLabel::getLeft() const {
  // An auto-sized right-justified label grows to the left: with right_ at 100 and a caption 40
  // wide, Left reads 60.
  if (autoSized() && Alignment == taRightJustify) return right_ - captionExtent().x;
  return TControl::getLeft();
}

void TLabel::setLeft(int left) {
  TControl::setLeft(left);
  // right_ takes the width at this moment, and getLeft later keeps that right edge fixed while the
  // caption changes.
  right_ = left + getWidth();
}

int TLabel::getWidth() const { return autoSized() ? captionExtent().x : TControl::getWidth(); }

void TLabel::setWidth(int width) {
  TControl::setWidth(width);
  // While auto-sized, the stored width does not move right_; setLeft alone records it then.
  if (!autoSized()) right_ = TControl::getLeft() + width;
}

int TLabel::getHeight() const { return autoSized() ? captionExtent().y : TControl::getHeight(); }

void TLabel::Paint(TCanvas* canvas) {
  const TRect box = BoundsRect();
  if (!Transparent) {
    canvas->Brush->Style = bsSolid;
    canvas->Brush->Color = Color;
    canvas->FillRect(box);
  }
  canvas->Brush->Style = bsClear;
  canvas->Font->Assign(*Font);
  int y = box.Top;
  for (const auto& line : captionLines(Caption)) {
    const int w = canvas->TextWidth(line);
    const int x = Alignment == taRightJustify ? box.Right - w
                  : Alignment == taCenter     ? box.Left + (box.Width() - w) / 2
                                              : box.Left;
    canvas->TextRect(box, x, y, line);
    y += canvas->TextHeight(line);
  }
}
