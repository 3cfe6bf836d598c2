// The kit every skinned screen is built from. A screen keeps its controls
// invisible and uses them as hot spots (bounds, ShowHint = hidden, Cursor 2
// = clickable, Hint = help text, OnClick = action), composes its face into
// an off-screen bitmap and copies it in its paint step. The usual wiring,
// which wireSkinnedForm makes:
//   mouse down  formKit.startFormDrag(x, y, MainGraphics::topBand, this)
//   mouse move  formKit.moveFormDrag(x, y, this), then a hover routine;
//               on true, compose and repaint
//   mouse up    formKit.endFormDrag(x, y, this), then a click routine
//   show        setOctagonWindowRegion, hover states to 0, compose
// The compose pattern: flood-fill the bitmap from (0, 0) with the screen's
// colour up to clFuchsia; paintFrame; drawOctagonBorder; drawScreenTitle;
// then, skipping hidden controls, shapes, images, picture buttons (on/off by
// hover state), button hot spots (image-list cells) and labels (clear
// brush) - see composeHotSpots.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/events.h"
#include "platform/forms/form.h"
#include "platform/gfx/color.h"
#include "screens/map/main_map.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TCanvas;
class TImage;
class TImageList;
class TLabel;

// "graphics/general/english/" + screen folder + name + "-on.bmp" / "-off.bmp".
std::string buttonPicturePath(const std::string& screenFolder, const std::string& name, bool on);
std::string buttonPicturePrefix(const std::string& screenFolder);

// The skin painter: frame bands and background tiled from two pictures,
// placement of the close picture and the help label, button pictures.
class MainGraphics {
 public:
  // The image list is kept for the main screen and never used.
  explicit MainGraphics(TImageList* imageList = nullptr);
  ~MainGraphics();

  TImageList* const imageList;
  // Tiles of the frame bands and of the inner area, loaded by the owner.
  const std::unique_ptr<TBitmap> borderBitmap;
  const std::unique_ptr<TBitmap> backgroundBitmap;
  // The main screen's region pictures, one per region and the nation last.
  TImageList* regionImages = nullptr;
  // The campaign map renderer; the main screen binds its settings.
  const std::unique_ptr<main_map> mainMap;

  // The frame bands of every screen, and the line around the inside.
  static constexpr int leftBand = 20;
  static constexpr int topBand = 37;
  static constexpr int rightBand = 20;
  static constexpr int bottomBand = 30;
  static constexpr TColor frameColour = clNavy;

  // Loads "graphics/general/frame.bmp" and "graphics/general/background.bmp";
  // false (and reported) when one cannot be read.
  bool loadSkin();
  // A tile that is empty leaves its area untouched.
  void paintFrame(TCanvas* canvas, bool drawBorder, bool drawBackground, const TForm* form) const;
  static void placeDoneImage(TControl* control, const TForm* form);
  void placeHelpLabel(TLabel* label, const TForm* form) const;
  // Picture i of the list is prefix + names[i] + suffix, fitted to the cell:
  // a larger picture is cropped, a smaller one grown with its margin in its
  // own top-left colour (which masks it out when masked). A picture that
  // cannot be read is reported naming the file and stands in as an empty
  // (fully masked) cell, so cell i still belongs to button i. Returns 1.
  static int loadImageList(TImageList* list, int width, int height, const std::vector<std::string>& names,
                           const std::string& prefix, bool masked, const std::string& suffix);
  // Copies picture regionIndex of regionImages into the image.
  void showRegionImage(TImage* image, int regionIndex) const;
};

// The dotted outline that follows a dragged screen: a stay-on-top window
// cut to a one-pixel ring, so the inside takes no clicks. One exists while
// the program runs (invisibleBorderForm); it shows only during a drag.
class TinvisibleBorderForm : public TForm {
 public:
  explicit TinvisibleBorderForm(TComponent* owner);
  ~TinvisibleBorderForm() override;
  void setFrameRegion();
  void FormPaint(TObject* sender);
};
extern TinvisibleBorderForm* invisibleBorderForm;

// What the main screen holds for all screens: its sound and hover-help
// options, the one drag in progress, the cursors, and the hot-spot routines
// whose click passes the main screen as the sender.
class TFormKit {
 public:
  bool soundOn = true;
  bool hoverHelpOn = true;
  // Boxes make it the current folder when created; empty leaves it alone.
  std::string programFolder;
  // The sender of clickHotSpots, and the key handler Enter in a box goes to.
  TObject* mainScreen = nullptr;
  TKeyPressEvent mainKeyPress;
  // A wait that blocks everything (no painting); tests put a fake clock here.
  // A request to quit ends it early.
  std::function<void(int milliseconds)> sleep;
  // True once the program is to end: a quit request noted outside the loop
  // ends it now.
  static bool quitRequested();
  // The main screen's skin; when none is set, one loaded on first use.
  MainGraphics* graphics = nullptr;
  MainGraphics& skin();

  bool dragging = false;
  int dragX = 0;
  int dragY = 0;

  TFormKit();
  ~TFormKit();

  void clickHotSpots(const THotSpotList& buttons, const THotSpotList& images, int x, int y);
  bool hoverHotSpots(const THotSpotList& buttons, const THotSpotList& images, QUIBintArray& states, int x, int y);
  bool hoverHotSpotsWithHelp(const THotSpotList& buttons, const THotSpotList& images, QUIBintArray& states, int x,
                             int y, TLabel* helpLabel);
  // Arms a drag only above bandHeight and left of the close picture's strip.
  void startFormDrag(int x, int y, int bandHeight, TForm* form);
  void moveFormDrag(int x, int y, TForm* form);
  void endFormDrag(int x, int y, TForm* form);
  // Screen cursors 1 (normal) and 2 (over a clickable hot spot).
  void loadCursors();
  void enterProgramFolder() const;
  // "sounds/mouse_click.wav", synchronously, when sound is on.
  void playClick() const;

 private:
  std::unique_ptr<MainGraphics> ownSkin_;
};
extern TFormKit formKit;

// The lists a skinned screen draws, in the compose order after its frame.
struct THotSpotFace {
  const THotSpotList* shapes = nullptr;
  const THotSpotList* images = nullptr;
  const THotSpotList* pictureButtons = nullptr;
  const THotSpotList* onPictures = nullptr;  // TImage, same index as the buttons
  const THotSpotList* offPictures = nullptr;
  const QUIBintArray* pictureStates = nullptr;
  const THotSpotList* buttonHotSpots = nullptr;
  const TImageList* onCells = nullptr;
  const TImageList* offCells = nullptr;
  const QUIBintArray* buttonStates = nullptr;
  const THotSpotList* labels = nullptr;
};
// Draws the lists of the face, skipping hidden controls.
void composeHotSpots(TCanvas* canvas, const THotSpotFace& face);

// What a skinned screen owns of its face: the hot-spot lists it draws and
// dispatches, the on/off cells of its image-list buttons and the on/off
// pictures of its picture buttons, each with their hover states.
struct TScreenHotSpots {
  explicit TScreenHotSpots(int buttonStates = 0, int pictureStates = 0);
  ~TScreenHotSpots();
  TScreenHotSpots(const TScreenHotSpots&) = delete;
  TScreenHotSpots& operator=(const TScreenHotSpots&) = delete;

  THotSpotList shapes, images, pictureButtons, onPictures, offPictures, buttons, labels;
  QUIBintArray pictureStates, buttonStates;
  // A screen with only "on" cells draws them in both states.
  std::unique_ptr<TImageList> onCells, offCells;

  // Both cell lists, empty, cells of width x height.
  void makeCells(int width, int height);
  // The screen's button pictures into both lists (see loadButtonCells).
  void loadCells(const std::vector<std::string>& names, const std::string& screenFolder);
  // Every list, in the compose order. Buttons are drawn only from cells and
  // picture buttons only from pictures: without them they are hot spots alone.
  THotSpotFace face() const;
  void compose(TCanvas* canvas) const;
  // The images under everything else: screens whose background is one.
  void composeImagesFirst(TCanvas* canvas) const;
};

// A skinned screen's mouse past the drag by its top band. hover answers
// whether the face changed: then compose runs and the screen repaints.
// click runs on mouse up. Empty routines are skipped; a screen without
// draggable always lets a press start a drag.
struct TFormMouse {
  std::function<bool(int x, int y)> hover;
  std::function<void()> compose;
  std::function<void(TMouseButton button, int x, int y)> click;
  std::function<bool()> draggable;
};

// The usual wiring of a skinned screen: show goes to its handler, paint
// copies the back buffer (whichever bitmap the pointer holds then), mouse
// down arms a drag by the top band, move follows the drag then hovers, up
// ends the drag then clicks.
void wireSkinnedForm(TForm* form, TNotifyEvent show, const std::unique_ptr<TBitmap>& backBuffer, TFormMouse mouse);
// The same for a screen that paints straight on its canvas (its own
// controls over a painted frame); with an empty mouse it only drags.
void wireSkinnedForm(TForm* form, TNotifyEvent show, TNotifyEvent paint, TFormMouse mouse);
// Buttons and images as hot spots, the help line (none when null) showing
// the buttons' hints.
TFormMouse hotSpotMouse(const THotSpotList& buttons, const THotSpotList& images, QUIBintArray& states,
                        TLabel* helpLabel, std::function<void()> compose);
// Picture buttons and images (the close picture among them) and buttons
// drawn from image-list cells, clicking with the sound: the screens that
// keep the close picture as their own.
TFormMouse cellButtonMouse(const THotSpotList& pictureButtons, const THotSpotList& images, QUIBintArray& pictureStates,
                           TLabel* helpLabel, const THotSpotList& buttons, QUIBintArray& buttonStates,
                           std::function<void()> compose);
// The same over a screen's own buttons, images and button states.
// Shrinks a screen's help line, as far as it needs, to end inside its frame.
void fitHelpLine(TLabel* label);
TFormMouse hotSpotMouse(TScreenHotSpots& spots, TLabel* helpLabel, std::function<void()> compose);
// The same over a screen's own picture buttons, images and cell buttons.
TFormMouse cellButtonMouse(TScreenHotSpots& spots, TLabel* helpLabel, std::function<void()> compose);
// Buttons only, no help line, clicking without the sound; a press starts a
// drag only while the screen is not maximised.
TFormMouse plainButtonMouse(const TForm* form, const THotSpotList& buttons, QUIBintArray& states,
                            std::function<void()> compose);
// A screen's button pictures, masked, one cell each of width x height:
// buttonPicturePrefix(screenFolder) + name + "-on.bmp" into on, "-off.bmp"
// into off.
void loadButtonCells(TImageList* on, TImageList* off, int width, int height, const std::vector<std::string>& names,
                     const std::string& screenFolder);

// Shortens the label's caption, with the suffix, to end within the width (a
// name a player typed at its length limit runs wider than most layouts
// allow).
void fitCaption(TLabel* label, int width, const std::string& suffix = "..");

// The text broken into at most maxLines lines of the width, in the label's
// font at the largest size down to `smallest` at which it fits (the label
// takes that size); at the smallest size the last line ends with "..".
std::vector<std::string> wrapCaption(TLabel* label, const std::string& text, int width, int maxLines, int smallest);

// A screen title that names someone or somewhere: the name shortened, with
// "..", so that the title centred on the form stays clear of the done button
// in its top right corner.
std::string titleNaming(const std::string& before, const std::string& name, const std::string& after,
                        int formWidth);

// Flood-fills the bitmap from its top-left pixel with the colour, up to
// clFuchsia: the first step of every compose.
void clearFace(TBitmap* bitmap, TColor colour);
