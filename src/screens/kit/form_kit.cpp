/*
 * Shared kit for the skinned screens. The global formKit holds the skin, the sound and hover-help
 * switches and the drag state. wireSkinnedForm ties a form's show, paint and mouse events to the
 * kit: mouse down may start a drag in the title band, mouse move shifts the drag outline and then
 * runs hover, and mouse up ends the drag before any click. Hover and click work on hot spot lists
 * whose per-index states feed composeHotSpots, which paints into a back buffer that the paint
 * event copies to the window.
 */
#include "screens/kit/form_kit.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>
#include <unordered_map>

#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/screen.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/region.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "shared/drawing.h"
#include "shared/messages.h"
#include "shared/quib_int_array.h"
#include "shared/text_pages.h"

TinvisibleBorderForm* invisibleBorderForm = nullptr;
TFormKit formKit;

namespace {

constexpr int kClickable = 2;
constexpr int kNormalCursor = 1;
const char* const kClickSound = "sounds/mouse_click.wav";

// ShowHint serves as the hidden flag for every hot spot in this kit: a hidden control is never
// hovered, clicked or composed, and never blocks a drag.
bool hidden(const TControl* c) { return c->ShowHint; }

// A shown clickable hot spot of the form under the point.
bool onClickableControl(const TForm* form, int x, int y) {
  // Looks at every component of the form, not only its hot spot lists; cursor 2 marks the
  // clickable ones.
  for (int i = 0; i < form->ComponentCount(); ++i) {
    const auto* c = dynamic_cast<const TControl*>(form->Components(i));
    if (c && c->Cursor == 2 && !hidden(c) && insideHotSpot(c, x, y)) return true;
  }
  return false;
}

void reportPictureError(const std::string& path, const std::exception& e) {
  SystemMessageBox("Cannot load the picture \"" + path + "\": " + e.what(), "File Error");
}

// Fills the pattern of the bitmap over the rectangle; the brush never keeps
// the pattern, also when a fill fails.
void patternFill(TCanvas* canvas, TBitmap* pattern, std::initializer_list<TRect> rects) {
  if (!pattern || pattern->Empty()) return;
  struct Restore {
    TCanvas* canvas;
    ~Restore() { canvas->Brush->Bitmap = nullptr; }
  } restore{canvas};
  canvas->Brush->Style = bsSolid;
  canvas->Brush->Bitmap = pattern;
  for (const TRect& r : rects) canvas->FillRect(r);
}

}  // namespace

std::string buttonPicturePrefix(const std::string& screenFolder) {
  return "graphics/general/english/" + screenFolder;
}

// Example: ("common/", "close", true) gives graphics/general/english/common/close-on.bmp.
std::string buttonPicturePath(const std::string& screenFolder, const std::string& name, bool on) {
  return buttonPicturePrefix(screenFolder) + name + (on ? "-on.bmp" : "-off.bmp");
}

// --- MainGraphics -----------------------------------------------------------

MainGraphics::MainGraphics(TImageList* list)
    : imageList(list),
      borderBitmap(std::make_unique<TBitmap>()),
      backgroundBitmap(std::make_unique<TBitmap>()),
      mainMap(std::make_unique<main_map>()) {}

MainGraphics::~MainGraphics() = default;

bool MainGraphics::loadSkin() {
  // Both pictures are tried even when the first fails; the result is false if either could not be
  // read, and each failure is reported separately.
  bool ok = true;
  for (auto [bitmap, path] : {std::pair{borderBitmap.get(), "graphics/general/frame.bmp"},
                              std::pair{backgroundBitmap.get(), "graphics/general/background.bmp"}}) {
    try {
      bitmap->LoadFromFile(path);
    } catch (const std::exception& e) {
      reportPictureError(path, e);
      ok = false;
    }
  }
  return ok;
}

void MainGraphics::paintFrame(TCanvas* canvas, bool drawBorder, bool drawBackground, const TForm* form) const {
  const int w = form->Width, h = form->Height;
  // Four bands: the left one full height, the top one out to the right edge, the right one below
  // the top band, and the bottom one between left and right, so no pixel is filled twice.
  if (drawBorder)
    patternFill(canvas, borderBitmap.get(),
                {Rect(0, 0, leftBand, h), Rect(leftBand, 0, w, topBand), Rect(w - rightBand, topBand, w, h),
                 Rect(leftBand, h - bottomBand, w - rightBand, h)});
  if (drawBackground)
    patternFill(canvas, backgroundBitmap.get(), {Rect(leftBand, topBand, w - rightBand, h - bottomBand)});
  // After the fills, a solid frame in frameColour outlines the inner face.
  canvas->Brush->Style = bsSolid;
  canvas->Brush->Color = frameColour;
  canvas->FrameRect(Rect(leftBand, topBand, w - rightBand, h - bottomBand));
}

void MainGraphics::placeDoneImage(TControl* control, const TForm* form) {
  // Places the control 20 pixels in from the right edge and 10 from the top of the client area.
  control->Left = form->ClientWidth - control->Width - 20;
  control->Top = 10;
}

namespace {

// The size each help line was placed with: a hint too wide for a narrow
// screen's bottom band is drawn smaller, and the next one starts again from
// this size.
std::unordered_map<const TLabel*, int>& helpLineSizes() {
  static std::unordered_map<const TLabel*, int> sizes;
  return sizes;
}

constexpr int kSmallestHelpSize = 6;

}  // namespace

// Starts again from the size placeHelpLabel recorded, so a short hint after a long one is not left
// small. It then drops one point at a time, never below 6, while the label is wider than the room
// left of the right band. A label not owned by a form is left alone.
void fitHelpLine(TLabel* label) {
  const auto* form = dynamic_cast<const TForm*>(label->Owner());
  if (!form) return;
  const auto placed = helpLineSizes().find(label);
  if (placed != helpLineSizes().end()) label->Font->Size = placed->second;
  const int room = form->ClientWidth - MainGraphics::rightBand - label->Left;
  for (int size = label->Font->Size - 1; size >= kSmallestHelpSize && label->Width > room; --size)
    label->Font->Size = size;
}

void MainGraphics::placeHelpLabel(TLabel* label, const TForm* form) const {
  // Records the label's starting size for fitHelpLine before anything changes it.
  helpLineSizes()[label] = label->Font->Size;
  label->Font->Color = clYellow;
  label->Caption = "";
  label->Left = leftBand + 4;
  // Centred vertically in the bottom band, then raised 2 pixels.
  label->Top = form->ClientHeight - bottomBand / 2 - label->Height / 2 - 2;
}

// Each name becomes one cell, in order, so a cell's index is the name's position; an unreadable
// file still adds a cell so later indices stay in place. Returns 1 in every case.
int MainGraphics::loadImageList(TImageList* list, int width, int height, const std::vector<std::string>& names,
                                const std::string& prefix, bool masked, const std::string& suffix) {
  for (const std::string& name : names) {
    const std::string path = prefix + name + suffix;
    TBitmap picture;
    try {
      picture.LoadFromFile(path);
    } catch (const std::exception& e) {
      reportPictureError(path, e);
      // One colour throughout: the whole cell is its own mask.
      picture.SetSize(width, height);
      picture.Canvas->Brush->Color = clFuchsia;
      picture.Canvas->FillRect(Rect(0, 0, width, height));
    }
    if (picture.Width != width || picture.Height != height) {
      // A picture of the wrong size is cut or grown to width x height. When it grew, the area
      // joined to the bottom-right pixel is recoloured to the top-left pixel's colour, so the new
      // margin takes the picture's corner colour.
      const int oldWidth = picture.Width, oldHeight = picture.Height;
      picture.Canvas->Brush->Color = clWhite;
      picture.SetSize(width, height);
      if (oldWidth < width || oldHeight < height) {
        TCanvas* c = picture.Canvas;
        c->Brush->Style = bsSolid;
        c->Brush->Color = c->Pixels[0][0];
        c->FloodFill(width - 1, height - 1, c->Pixels[width - 1][height - 1], fsSurface);
      }
    }
    if (masked)
      list->AddMasked(&picture, clDefault);
    else
      list->Add(&picture, nullptr);
  }
  return 1;
}

void MainGraphics::showRegionImage(TImage* image, int regionIndex) const {
  if (regionImages) regionImages->GetBitmap(regionIndex, image->Picture->Bitmap);
}

// --- TinvisibleBorderForm ---------------------------------------------------

TinvisibleBorderForm::TinvisibleBorderForm(TComponent* owner) : TForm(owner) {
  // A borderless, always-on-top window that only draws a dotted blue rectangle; registering in
  // invisibleBorderForm lets the drag code find it.
  BorderStyle = bsNone;
  FormStyle = fsStayOnTop;
  Canvas->Brush->Style = bsClear;
  Canvas->Pen->Style = psDot;
  Canvas->Pen->Width = 1;
  Canvas->Pen->Color = clBlue;
  OnPaint = [this](TObject* s) { FormPaint(s); };
  invisibleBorderForm = this;
}

TinvisibleBorderForm::~TinvisibleBorderForm() {
  // Clears the global only while it still points here, so a newer outline stays registered.
  if (invisibleBorderForm == this) invisibleBorderForm = nullptr;
}

void TinvisibleBorderForm::setFrameRegion() {
  // The window region is the full rectangle minus everything one pixel in, which leaves a 1-pixel
  // ring as the whole window.
  SetWindowRegion(TRegion::Combine(TRegion::Rect(0, 0, Width, Height), TRegion::Rect(1, 1, Width - 1, Height - 1),
                                   RGN_DIFF));
}

void TinvisibleBorderForm::FormPaint(TObject*) {
  // Pen and brush are set again on every paint, in case other drawing changed them.
  Canvas->Brush->Style = bsClear;
  Canvas->Pen->Style = psDot;
  Canvas->Pen->Width = 1;
  Canvas->Pen->Color = clBlue;
  Canvas->Rectangle(0, 0, Width, Height);
}

// --- TFormKit ---------------------------------------------------------------

TFormKit::TFormKit()
    : sleep([](int ms) {
        // In short slices, so that a signal to quit is not kept waiting.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // Example: 25 ms sleeps for 10, 10 and then 5; a quit request ends the wait at the next
        // slice.
        while (!quitRequested()) {
          const auto left = end - std::chrono::steady_clock::now();
          if (left <= std::chrono::steady_clock::duration::zero()) break;
          std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(10)));
        }
      }) {}

bool TFormKit::quitRequested() {
  // A pending platform quit request is turned into Terminate first, so the answer also covers
  // requests not yet acted on.
  if (QuitRequested()) Application->Terminate();
  return Application->Terminated;
}

TFormKit::~TFormKit() = default;

MainGraphics& TFormKit::skin() {
  // The host's graphics are used when set; otherwise one own skin is made and loaded on first use
  // and then reused, even if its pictures failed to load.
  if (graphics) return *graphics;
  if (!ownSkin_) {
    ownSkin_ = std::make_unique<MainGraphics>();
    ownSkin_->loadSkin();
  }
  return *ownSkin_;
}

void TFormKit::clickHotSpots(const THotSpotList& buttons, const THotSpotList& images, int x, int y) {
  // Buttons are checked first and play the click; images are tried only when no button is hit, and
  // they make no sound. Every action gets mainScreen as its sender.
  if (TControl* c = clickableHotSpotAt(&buttons, x, y)) {
    playClick();
    // A hot spot without an action is skipped rather than called.
    if (c->OnClick) c->OnClick(mainScreen);
    return;
  }
  if (TControl* c = clickableHotSpotAt(&images, x, y))
    if (c->OnClick) c->OnClick(mainScreen);
}

bool TFormKit::hoverHotSpots(const THotSpotList& buttons, const THotSpotList& images, QUIBintArray& states, int x,
                             int y) {
  return hoverHotSpotsWithHelp(buttons, images, states, x, y, nullptr);
}

bool TFormKit::hoverHotSpotsWithHelp(const THotSpotList& buttons, const THotSpotList& images, QUIBintArray& states,
                                     int x, int y, TLabel* helpLabel) {
  // Help text is shown only when a label is given and hover help is on.
  const bool help = helpLabel && hoverHelpOn;
  bool changed = false;
  bool labelSet = false;
  // States are indexed like the buttons: 1 while the pointer is inside, 0 outside, and only a
  // change of state counts.
  for (size_t i = 0; i < buttons.size(); ++i) {
    const TControl* c = buttons[i];
    if (hidden(c)) continue;
    const int index = static_cast<int>(i);
    if (insideHotSpot(c, x, y)) {
      if (states.getValue(index) != 1) {
        states.setValue(index, 1);
        changed = true;
        if (help) {
          helpLabel->Caption = c->Hint;
          labelSet = true;
        }
      }
    } else if (states.getValue(index) != 0) {
      states.setValue(index, 0);
      changed = true;
      // Leaving clears the label even with hover help off.
      if (helpLabel && !labelSet) helpLabel->Caption = "";
    }
  }

  // The cursor comes from the last shown button under the pointer. Images are looked at only when
  // no button is under it, and an image's hint replaces the label text when the two differ.
  int cursor = kNormalCursor;
  bool overButton = false;
  for (const TControl* c : buttons)
    if (!hidden(c) && insideHotSpot(c, x, y)) {
      cursor = c->Cursor;
      overButton = true;
    }
  if (!overButton) {
    bool overImage = false;
    for (const TControl* c : images)
      if (!hidden(c) && insideHotSpot(c, x, y)) {
        cursor = c->Cursor;
        overImage = true;
        if (help && helpLabel->Caption != c->Hint) {
          helpLabel->Caption = c->Hint;
          labelSet = true;
        }
      }
    // Over no hot spot, hover help empties a label that still holds text.
    if (!overImage && help && !helpLabel->Caption.empty()) {
      helpLabel->Caption = "";
      labelSet = true;
    }
  }
  Screen->Cursor = cursor;
  if (helpLabel && (changed || labelSet)) fitHelpLine(helpLabel);
  // True when a state or the label changed, which tells the caller to recompose and repaint.
  return changed || labelSet;
}

void TFormKit::startFormDrag(int x, int y, int bandHeight, TForm* form) {
  // Only a press inside the title band and left of the corner area (the right band plus 24) can
  // start a drag.
  if (!(y < bandHeight && x < form->Width - MainGraphics::rightBand - 24)) return;
  // A press on a button in the band is that button's click, never a drag.
  if (onClickableControl(form, x, y)) return;
  dragX = x;
  dragY = y;
  dragging = true;
  if (TinvisibleBorderForm* outline = invisibleBorderForm) {
    // The outline sits one pixel up and left of the form and is one pixel wider and taller.
    outline->SetBounds(form->Left - 1, form->Top - 1, form->Width + 1, form->Height + 1);
    outline->setFrameRegion();
    outline->Show();
  }
}

void TFormKit::moveFormDrag(int x, int y, TForm* form) {
  if (!dragging) return;
  if (TinvisibleBorderForm* outline = invisibleBorderForm) {
    // Only the outline follows the pointer; the form itself moves once, in endFormDrag.
    outline->Left = form->Left + x - dragX - 1;
    outline->Top = form->Top + y - dragY - 1;
  }
}

void TFormKit::endFormDrag(int x, int y, TForm* form) {
  if (!dragging) return;
  // The form moves by the pointer's offset from the press point.
  form->Top = form->Top + y - dragY;
  form->Left = form->Left + x - dragX;
  dragging = false;
  if (invisibleBorderForm) invisibleBorderForm->Hide();
  form->SetFocus();
}

void TFormKit::loadCursors() {
  // A cursor that cannot be read leaves its number on the platform arrow.
  Screen->Cursors[1] = LoadCursorFromFile("graphics/cursors/neon_arrow_off.cur");
  Screen->Cursors[2] = LoadCursorFromFile("graphics/cursors/neon_arrow_on2.ani");
}

void TFormKit::enterProgramFolder() const {
  // An empty folder leaves the current folder unchanged; the relative graphics and sound paths
  // resolve against whichever folder is current.
  if (!programFolder.empty() && chdir(programFolder.c_str()) != 0)
    SystemMessageBox("Cannot enter the program folder \"" + programFolder + "\".", "error");
}

void TFormKit::playClick() const { playSound(kClickSound, 0, soundOn); }

// --- compose ----------------------------------------------------------------

void fitCaption(TLabel* label, int width, const std::string& suffix) {
  // Measured by the label itself, in the font it is drawn in (a font given
  // in pixels has no exact size in points).
  if (label->Width <= width) return;
  // Only a caption wider than width is cut, and fitTextOnCanvas adds the suffix.
  label->Caption = fitTextOnCanvas(label->Canvas, label->Caption, suffix, width);
}

std::vector<std::string> wrapCaption(TLabel* label, const std::string& text, int width, int maxLines,
                                     int smallest) {
  // A 1 x 1 scratch bitmap supplies a canvas for measuring.
  TBitmap scratch(1, 1);
  TStringList broken;
  // Shrinks one point at a time until the text wraps into maxLines or the size reaches smallest;
  // the label keeps the size found.
  for (int size = label->Font->Size;; --size) {
    broken.Clear();
    wrapTextToLines(text, &broken, width, label->Font->Name, size, scratch.Canvas);
    if (broken.Count() <= maxLines || size <= smallest) {
      if (size != label->Font->Size) label->Font->Size = size;
      break;
    }
  }
  std::vector<std::string> lines;
  for (int i = 0; i < broken.Count() && i < maxLines; ++i) lines.push_back(broken.Get(i));
  if (broken.Count() > maxLines && !lines.empty())
    lines.back() = fitTextToWidth(lines.back() + " " + broken.Get(maxLines), "..", width, label->Font->Name,
                                  label->Font->Size);
  return lines;
}

std::string titleNaming(const std::string& before, const std::string& name, const std::string& after,
                        int formWidth) {
  // The done button (at most 24 wide) stands 20 from the right edge; the
  // centred title keeps as much room from the left one.
  constexpr int kCornerRoom = 20 + 24 + 4;
  TBitmap scratch(1, 1);
  scratch.Canvas->Font->Name = "Arial";
  scratch.Canvas->Font->Size = 12;
  // Example: a form 800 wide leaves 800 - 96, minus the width of before and after, for the name,
  // all measured in Arial 12.
  const int room = formWidth - 2 * kCornerRoom - scratch.Canvas->TextWidth(before + after);
  return before + fitTextOnCanvas(scratch.Canvas, name, "..", room) + after;
}

void clearFace(TBitmap* bitmap, TColor colour) {
  TCanvas* c = bitmap->Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Bitmap = nullptr;
  c->Brush->Color = colour;
  // Fills from the top-left corner out to any fuchsia border, so fuchsia areas bound the fill.
  c->FloodFill(0, 0, clFuchsia, fsBorder);
}

void composeHotSpots(TCanvas* canvas, const THotSpotFace& face) {
  // Visits each shown control of a list along with its index; a null list is skipped.
  auto each = [](const THotSpotList* list, auto draw) {
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i)
      if (!hidden((*list)[i])) draw((*list)[i], static_cast<int>(i));
  };
  auto on = [](const QUIBintArray* states, int i) { return states && states->getValue(i) == 1; };
  // Paint order is shapes, images, picture buttons, cell buttons and then labels, so text lands on
  // top.
  each(face.shapes, [&](TControl* c, int) {
    if (auto* shape = dynamic_cast<TShape*>(c)) drawShapeOnCanvas(canvas, shape);
  });
  each(face.images, [&](TControl* c, int) {
    if (auto* image = dynamic_cast<TImage*>(c); image && image->Picture->Graphic())
      canvas->Draw(c->Left, c->Top, image->Picture->Bitmap);
  });
  each(face.pictureButtons, [&](TControl* c, int i) {
    // Picture buttons and cell buttons use the control's index both for its state and for its on
    // or off picture; a null state list counts as off.
    const THotSpotList* pictures = on(face.pictureStates, i) ? face.onPictures : face.offPictures;
    if (!pictures || i >= static_cast<int>(pictures->size())) return;
    if (auto* image = dynamic_cast<TImage*>((*pictures)[static_cast<size_t>(i)]); image && image->Picture->Graphic())
      canvas->Draw(c->Left, c->Top, image->Picture->Bitmap);
  });
  each(face.buttonHotSpots, [&](TControl* c, int i) {
    const TImageList* cells = on(face.buttonStates, i) ? face.onCells : face.offCells;
    if (cells) cells->Draw(canvas, c->Left, c->Top, i);
  });
  each(face.labels, [&](TControl* c, int) {
    canvas->Brush->Style = bsClear;
    canvas->Font->Assign(*c->Font);
    canvas->TextOut(c->Left, c->Top, c->Caption);
  });
}

TScreenHotSpots::TScreenHotSpots(int buttonStateCount, int pictureStateCount)
    : pictureStates(pictureStateCount), buttonStates(buttonStateCount) {}

TScreenHotSpots::~TScreenHotSpots() = default;

void TScreenHotSpots::makeCells(int width, int height) {
  onCells = std::make_unique<TImageList>(width, height);
  offCells = std::make_unique<TImageList>(width, height);
}

void TScreenHotSpots::loadCells(const std::vector<std::string>& names, const std::string& screenFolder) {
  loadButtonCells(onCells.get(), offCells.get(), onCells->Width, onCells->Height, names, screenFolder);
}

THotSpotFace TScreenHotSpots::face() const {
  // Picture buttons are composed only when some on or off pictures exist, and cell buttons only
  // after makeCells has run; without off cells, the on cells serve both states.
  const bool pictured = !onPictures.empty() || !offPictures.empty();
  return {.shapes = &shapes,
          .images = &images,
          .pictureButtons = pictured ? &pictureButtons : nullptr,
          .onPictures = &onPictures,
          .offPictures = &offPictures,
          .pictureStates = &pictureStates,
          .buttonHotSpots = onCells ? &buttons : nullptr,
          .onCells = onCells.get(),
          .offCells = offCells ? offCells.get() : onCells.get(),
          .buttonStates = &buttonStates,
          .labels = &labels};
}

void TScreenHotSpots::compose(TCanvas* canvas) const { composeHotSpots(canvas, face()); }

void TScreenHotSpots::composeImagesFirst(TCanvas* canvas) const {
  // Images are drawn first, then everything else with images left out, so shapes and labels paint
  // over the pictures.
  composeHotSpots(canvas, {.images = &images});
  THotSpotFace rest = face();
  rest.images = nullptr;
  composeHotSpots(canvas, rest);
}

void wireSkinnedForm(TForm* form, TNotifyEvent show, const std::unique_ptr<TBitmap>& backBuffer, TFormMouse mouse) {
  // The paint lambda keeps the address of the unique_ptr rather than the bitmap, so it draws
  // whatever buffer the form holds at paint time.
  wireSkinnedForm(
      form, std::move(show), [form, buffer = &backBuffer](TObject*) { form->Canvas->Draw(0, 0, buffer->get()); },
      std::move(mouse));
}

void wireSkinnedForm(TForm* form, TNotifyEvent show, TNotifyEvent paint, TFormMouse mouse) {
  form->OnShow = std::move(show);
  form->OnPaint = std::move(paint);
  form->OnMouseDown = [form, draggable = mouse.draggable](TObject*, TMouseButton, TShiftState, int x, int y) {
    // An empty draggable check means the form can always be dragged.
    if (!draggable || draggable()) formKit.startFormDrag(x, y, MainGraphics::topBand, form);
  };
  form->OnMouseMove = [form, hover = mouse.hover, compose = mouse.compose](TObject*, TShiftState, int x, int y) {
    // The drag outline moves before hover runs, and the form recomposes and repaints only when
    // hover reports a change.
    formKit.moveFormDrag(x, y, form);
    if (hover && hover(x, y)) {
      if (compose) compose();
      form->Repaint();
    }
  };
  form->OnMouseUp = [form, click = mouse.click](TObject*, TMouseButton button, TShiftState, int x, int y) {
    // The drag ends before the click runs, so a release after dragging still reaches the click
    // handler.
    formKit.endFormDrag(x, y, form);
    if (click) click(button, x, y);
  };
}

TFormMouse hotSpotMouse(const THotSpotList& buttons, const THotSpotList& images, QUIBintArray& states,
                        TLabel* helpLabel, std::function<void()> compose) {
  TFormMouse mouse;
  // The lists belong to the screen, which outlives its events.
  mouse.hover = [b = &buttons, i = &images, s = &states, helpLabel](int x, int y) {
    return formKit.hoverHotSpotsWithHelp(*b, *i, *s, x, y, helpLabel);
  };
  mouse.compose = std::move(compose);
  mouse.click = [b = &buttons, i = &images](TMouseButton, int x, int y) { formKit.clickHotSpots(*b, *i, x, y); };
  return mouse;
}

TFormMouse cellButtonMouse(const THotSpotList& pictureButtons, const THotSpotList& images, QUIBintArray& pictureStates,
                           TLabel* helpLabel, const THotSpotList& buttons, QUIBintArray& buttonStates,
                           std::function<void()> compose) {
  TFormMouse mouse;
  mouse.hover = [pb = &pictureButtons, i = &images, ps = &pictureStates, helpLabel, b = &buttons, bs = &buttonStates](
                    int x, int y) {
    // The hover-help switch is read from formKit on each call, so turning help on later takes
    // effect.
    return hoverHotSpotLists(pb, i, ps, x, y, helpLabel, b, nullptr, bs, formKit.hoverHelpOn);
  };
  mouse.compose = std::move(compose);
  mouse.click = [pb = &pictureButtons, i = &images, b = &buttons](TMouseButton button, int x, int y) {
    clickHotSpotLists(pb, i, x, y, formKit.soundOn, b, nullptr, button);
  };
  return mouse;
}

TFormMouse hotSpotMouse(TScreenHotSpots& spots, TLabel* helpLabel, std::function<void()> compose) {
  return hotSpotMouse(spots.buttons, spots.images, spots.buttonStates, helpLabel, std::move(compose));
}

TFormMouse cellButtonMouse(TScreenHotSpots& spots, TLabel* helpLabel, std::function<void()> compose) {
  return cellButtonMouse(spots.pictureButtons, spots.images, spots.pictureStates, helpLabel, spots.buttons,
                         spots.buttonStates, std::move(compose));
}

TFormMouse plainButtonMouse(const TForm* form, const THotSpotList& buttons, QUIBintArray& states,
                            std::function<void()> compose) {
  TFormMouse mouse;
  mouse.hover = [b = &buttons, s = &states](int x, int y) {
    // Buttons only: no images, no help label and no hover help.
    return hoverHotSpotLists(b, nullptr, s, x, y, nullptr, nullptr, nullptr, nullptr, false);
  };
  mouse.compose = std::move(compose);
  mouse.click = [b = &buttons](TMouseButton button, int x, int y) {
    clickHotSpotLists(b, nullptr, x, y, false, nullptr, nullptr, button);
  };
  // A maximized form cannot be dragged.
  mouse.draggable = [form] { return form->WindowState != wsMaximized; };
  return mouse;
}

void loadButtonCells(TImageList* on, TImageList* off, int width, int height, const std::vector<std::string>& names,
                     const std::string& screenFolder) {
  // The same names load twice, as -on.bmp into on and -off.bmp into off, both masked, so cell i
  // holds both faces of one button.
  const std::string prefix = buttonPicturePrefix(screenFolder);
  MainGraphics::loadImageList(on, width, height, names, prefix, true, "-on.bmp");
  MainGraphics::loadImageList(off, width, height, names, prefix, true, "-off.bmp");
}
