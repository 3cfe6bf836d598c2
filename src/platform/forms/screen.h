// The screen: its size, and the screen cursor that overrides every window of
// the program while it is not crDefault. Cursor numbers index a table the
// game fills from its cursor files.
#pragma once

#include <QCursor>
#include <QTimer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/property.h"

// A loaded cursor: the first picture, and for an animated cursor every
// frame in showing order with its time on screen in milliseconds.
class TCursor : public QCursor {
 public:
  using QCursor::QCursor;
  std::vector<QCursor> Frames;
  std::vector<int> Delays;
};
// Null when the file could not be read.
using TCursorHandle = std::shared_ptr<TCursor>;

// Reads a .cur file or an animated .ani file. Pixels that invert the
// screen under them are drawn black, the nearest a colour cursor can show.
TCursorHandle LoadCursorFromFile(const std::string& path);

class TForm;

class TScreen {
 public:
  int getWidth() const;
  int getHeight() const;
  // The system's font setting: 96 (small fonts) unless set otherwise.
  int getPixelsPerInch() const { return pixelsPerInch_; }
  void setPixelsPerInch(int pixelsPerInch) { pixelsPerInch_ = pixelsPerInch; }
  ~TScreen();
  int getCursor() const { return cursor_; }
  // The frame an animated screen cursor shows now (0 for a still one).
  int CursorFrame() const { return static_cast<int>(frame_); }
  void setCursor(int cursor);

  TReadOnlyProperty<int, TScreen, &TScreen::getWidth> Width{this};
  TReadOnlyProperty<int, TScreen, &TScreen::getHeight> Height{this};
  TProperty<int, TScreen, &TScreen::getPixelsPerInch, &TScreen::setPixelsPerInch> PixelsPerInch{this};
  TProperty<int, TScreen, &TScreen::getCursor, &TScreen::setCursor> Cursor{this};

  // Screen->Cursors[1] = LoadCursorFromFile(...); a null entry falls back to
  // the platform arrow. An animated screen cursor runs through its frames.
  std::map<int, TCursorHandle> Cursors;
  // The cursor shown for a number.
  QCursor CursorFor(int cursor) const;

  // Every form that exists, in creation order, and the one in front (the
  // active window, else the newest visible form); forms add themselves.
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TForm* Forms(int index) const { return forms_.at(static_cast<size_t>(index)); }
  TForm* ActiveForm() const;
  void AddForm(TForm* form) { forms_.push_back(form); }
  void RemoveForm(TForm* form);

 private:
  void animate();

  int cursor_ = 0;
  int pixelsPerInch_ = 96;
  bool overriding_ = false;
  std::unique_ptr<QTimer> animation_;
  TCursorHandle animated_;
  size_t frame_ = 0;
  std::vector<TForm*> forms_;
};

extern TScreen* const Screen;
