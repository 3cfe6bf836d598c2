/*
 * Exercises the form kit through its global formKit object: hot-spot hit testing, clicks, and
 * hover that sets cursor, state array and help label. It also covers dragging a screen by its
 * title band behind an outline form, loading and drawing image lists, painting a skinned frame,
 * composing a screen's hot spots, loading cursors, and wiring a skinned form's paint and mouse
 * events. The tests read and write the kit's shared fields (soundOn, hoverHelpOn, mainScreen,
 * dragging) and Screen->Cursor, so the fixtures set them before each test and restore them after.
 * A drag is armed by startFormDrag, followed by moveFormDrag, and applied only by endFormDrag.
 */
#include "screens/kit/form_kit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/screen.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/bmp_file.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/files.h"
#include "shared/quib_int_array.h"
#include "support/test_support.h"

namespace {

// A screen with two overlapping picture buttons and an image under them.
struct HotSpotScreen {
  TForm form{nullptr};
  TImage* first = form.make<TImage>();
  TImage* second = form.make<TImage>();
  TImage* picture = form.make<TImage>();
  TLabel* help = form.make<TLabel>();
  // List order matters: a click goes to the first spot under the pointer, while hover takes its
  // cursor from the last one.
  THotSpotList buttons{first, second};
  THotSpotList images{picture};
  // One hover state per button, indexed like the buttons list; hover writes 1 over a spot and 0
  // off it.
  QUIBintArray states{2};
  std::vector<std::string> clicks;
  std::vector<TObject*> senders;

  HotSpotScreen() {
    // Each spot is an invisible image, so the kit finds it by its bounds alone. Its Hint becomes
    // the help caption, and its click records the name and the sender it was given.
    auto setUp = [this](TImage* c, int left, int top, const char* name, int cursor) {
      c->SetBounds(left, top, 40, 20);
      c->Visible = false;
      c->Cursor = cursor;
      c->Hint = std::string(name) + " help";
      c->OnClick = [this, name](TObject* sender) {
        clicks.push_back(name);
        senders.push_back(sender);
      };
    };
    // The first button covers x 10..50 and the second x 30..70, both on y 10..30, so x 30..50 lies
    // in both; the first has cursor 2, the second cursor 3.
    setUp(first, 10, 10, "first", 2);
    setUp(second, 30, 10, "second", 3);
    setUp(picture, 0, 0, "picture", 2);
    // The picture spans the whole 200 x 100 under both buttons, so a point that misses the buttons
    // lands on it.
    picture->SetBounds(0, 0, 200, 100);
  }
};

struct KitFixture : ::testing::Test {
  // mainScreen is set here because the click test expects every sender to be this form.
  void SetUp() override {
    formKit.soundOn = false;
    formKit.hoverHelpOn = true;
    formKit.mainScreen = &mainScreen;
  }
  // Reset the shared kit and the screen cursor so no pointer to this destroyed form, armed drag or
  // cursor carries into the next test.
  void TearDown() override {
    formKit.mainScreen = nullptr;
    formKit.dragging = false;
    Screen->Cursor = crDefault;
  }
  TForm mainScreen{nullptr};
};

using HotSpots = KitFixture;

TEST_F(HotSpots, TheInsideTestIsStrictOnEveryEdge) {
  TButton spot(nullptr);
  // The spot spans x 10 to 40 and y 20 to 60; a point lying exactly on any of those four lines
  // counts as outside.
  spot.SetBounds(10, 20, 30, 40);
  struct Case {
    int x, y;
    bool inside;
  };
  for (const Case& c : {Case{11, 21, true}, Case{39, 59, true}, Case{10, 30, false}, Case{20, 20, false},
                        Case{40, 30, false}, Case{20, 60, false}})
    EXPECT_EQ(insideHotSpot(&spot, c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST_F(HotSpots, ClickGoesToTheFirstMatchWithCursorTwoAndPassesTheMainScreen) {
  HotSpotScreen s;
  // (35, 15) lies in both buttons: the first in list order takes it.
  formKit.clickHotSpots(s.buttons, s.images, 35, 15);
  // Only in the second, whose cursor is not 2: falls through to the image.
  formKit.clickHotSpots(s.buttons, s.images, 60, 15);
  s.first->ShowHint = true;  // hidden: never clicked, even under the pointer
  formKit.clickHotSpots(s.buttons, s.images, 35, 15);
  s.picture->ShowHint = true;
  // With the picture hidden as well, nothing takes the point, which is why four calls yield three
  // clicks.
  formKit.clickHotSpots(s.buttons, s.images, 35, 15);
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"first", "picture", "picture"}));
  // The kit passes the main screen as sender, not the image that was hit.
  for (TObject* sender : s.senders) EXPECT_EQ(sender, &mainScreen);
}

TEST_F(HotSpots, AClickableSpotWithoutAnActionIsSkipped) {
  HotSpotScreen s;
  s.first->OnClick = nullptr;
  // (15,15) lies only in the first button, whose click is now empty; the list stays empty, so the
  // picture under it is not clicked instead.
  formKit.clickHotSpots(s.buttons, s.images, 15, 15);
  EXPECT_TRUE(s.clicks.empty());
}

TEST_F(HotSpots, HoverKeepsStatesAndTakesTheCursorFromTheLastMatch) {
  HotSpotScreen s;
  // Over both buttons, both states turn 1 and the result is true because they changed; cursor 3
  // belongs to the second button, the last match.
  EXPECT_TRUE(formKit.hoverHotSpots(s.buttons, s.images, s.states, 35, 15));
  EXPECT_EQ(s.states.getValue(0), 1);
  EXPECT_EQ(s.states.getValue(1), 1);
  EXPECT_EQ(Screen->Cursor, 3);  // the second button's
  // The same spots are under the pointer and nothing changes, so hover reports false.
  EXPECT_FALSE(formKit.hoverHotSpots(s.buttons, s.images, s.states, 36, 15));

  // Off the buttons: the image's cursor; hidden buttons keep their state.
  s.second->ShowHint = true;
  EXPECT_TRUE(formKit.hoverHotSpots(s.buttons, s.images, s.states, 100, 80));
  EXPECT_EQ(s.states.getValue(0), 0);
  EXPECT_EQ(s.states.getValue(1), 1);
  EXPECT_EQ(Screen->Cursor, 2);
  s.picture->ShowHint = true;
  formKit.hoverHotSpots(s.buttons, s.images, s.states, 100, 80);
  // With every spot at that point hidden, the cursor is 1.
  EXPECT_EQ(Screen->Cursor, 1);
}

TEST_F(HotSpots, HelpLabelFollowsTheButtonsAndIsClearedOnLeavingEvenWithHelpOff) {
  HotSpotScreen s;
  s.picture->ShowHint = true;
  // With the picture hidden, (15,15) lies only in the first button, so its hint fills the label.
  EXPECT_TRUE(formKit.hoverHotSpotsWithHelp(s.buttons, s.images, s.states, 15, 15, s.help));
  EXPECT_EQ(s.help->Caption, "first help");
  formKit.hoverHelpOn = false;
  EXPECT_TRUE(formKit.hoverHotSpotsWithHelp(s.buttons, s.images, s.states, 150, 80, s.help));
  EXPECT_EQ(s.help->Caption, "");
  // Entering with help off leaves the label alone.
  s.help->Caption = "kept";
  formKit.hoverHotSpotsWithHelp(s.buttons, s.images, s.states, 15, 15, s.help);
  EXPECT_EQ(s.help->Caption, "kept");

  // Over an image with help on: its hint; off everything: cleared.
  formKit.hoverHelpOn = true;
  s.picture->ShowHint = false;
  // (150,80) misses both buttons but lies in the now visible picture, so the picture's hint is
  // shown.
  EXPECT_TRUE(formKit.hoverHotSpotsWithHelp(s.buttons, s.images, s.states, 150, 80, s.help));
  EXPECT_EQ(s.help->Caption, "picture help");
  // Off everything the result is still true, although no button state changes here.
  EXPECT_TRUE(formKit.hoverHotSpotsWithHelp(s.buttons, s.images, s.states, 250, 150, s.help));
  EXPECT_EQ(s.help->Caption, "");
  // A further move with nothing changed reports false.
  EXPECT_FALSE(formKit.hoverHotSpotsWithHelp(s.buttons, s.images, s.states, 251, 150, s.help));
}

using Dragging = KitFixture;

TEST_F(Dragging, ArmsOnlyInTheTitleBandLeftOfTheCloseStrip) {
  // The test creates the outline form; startFormDrag shows it and endFormDrag hides it, as the
  // Visible checks show.
  TinvisibleBorderForm outline(nullptr);
  TForm screen(nullptr);
  // The screen is 330 wide, and 330 - 44 = 286, so x 285 arms a drag and 286 does not; likewise y
  // 36 arms and 37 does not.
  screen.SetBounds(100, 50, 330, 162);
  struct Case {
    int x, y;
    bool arms;
  };
  // The band is 37 high; the strip at the right end is 20 + 24 wide.
  for (const Case& c : {Case{100, 10, true}, Case{285, 36, true}, Case{286, 10, false}, Case{100, 37, false}}) {
    // Coordinates are relative to the screen, and the third argument is the band's height.
    formKit.startFormDrag(c.x, c.y, 37, &screen);
    EXPECT_EQ(formKit.dragging, c.arms) << c.x << "," << c.y;
    EXPECT_EQ(outline.Visible, c.arms);
    // A release without a drag in progress moves nothing.
    formKit.endFormDrag(c.x + 30, c.y + 20, &screen);
    // An armed drag moves the screen by the pointer's way: 30 right and 20 down.
    EXPECT_EQ(screen.Left, c.arms ? 130 : 100);
    EXPECT_EQ(screen.Top, c.arms ? 70 : 50);
    EXPECT_FALSE(outline.Visible);
    // Restore the bounds so each case starts from the same place.
    screen.SetBounds(100, 50, 330, 162);
  }
}

TEST_F(Dragging, TheOutlineFollowsThePointerAndTheScreenMovesOnlyAtTheEnd) {
  TinvisibleBorderForm outline(nullptr);
  TForm screen(nullptr);
  screen.SetBounds(100, 50, 330, 162);
  formKit.startFormDrag(50, 10, 37, &screen);
  // The outline sits one pixel outside the screen on the left and top and is one pixel wider and
  // taller: 99..430 by 49..212 for a 330 x 162 screen at (100,50).
  EXPECT_EQ(outline.BoundsRect(), Rect(99, 49, 99 + 331, 49 + 163));
  // A one-pixel ring: the inside takes no clicks.
  EXPECT_TRUE(outline.WindowRegion().Contains(0, 0));
  EXPECT_TRUE(outline.WindowRegion().Contains(330, 100));
  EXPECT_FALSE(outline.WindowRegion().Contains(1, 1));
  EXPECT_FALSE(outline.WindowRegion().Contains(200, 100));
  // The pointer goes from (50,10) to (70,5), a change of (+20,-5), so the outline moves from
  // (99,49) to (119,44).
  formKit.moveFormDrag(70, 5, &screen);
  EXPECT_EQ(outline.Left, 119);
  EXPECT_EQ(outline.Top, 44);
  EXPECT_EQ(screen.Left, 100);
  formKit.endFormDrag(70, 5, &screen);
  // Only the end applies the same (+20,-5) to the screen: 100 becomes 120 and 50 becomes 45.
  EXPECT_EQ(screen.Left, 120);
  EXPECT_EQ(screen.Top, 45);
  EXPECT_FALSE(formKit.dragging);
}

// A picture on disk, every pixel `fill` except the top-left `corner`.
std::string writePicture(const kzt_test::TempDir& dir, const std::string& name, int w, int h, TColor fill,
                         TColor corner) {
  // The file is a solid fill with a distinct top-left pixel, written as BMP into the temp dir; its
  // path is returned.
  TBitmap b(w, h);
  b.Canvas->Brush->Color = fill;
  b.Canvas->FillRect(Rect(0, 0, w, h));
  b.Canvas->Pixels[0][0] = corner;
  b.Canvas->Pixels[w - 1][h - 1] = RGB(0, 0, 200);  // a mark to see cropping by
  return dir.Write(name, EncodeBmp(b.Image()));
}

TEST(LoadImageList, GrowsWithATransparentMarginAndCropsWithoutFill) {
  // Draining the reports first leaves only this load's reports for the count below.
  kzt_test::TakeReports();
  kzt_test::TempDir dir;
  const TColor green = RGB(0, 160, 0), red = RGB(200, 0, 0), grey = RGB(90, 90, 90);
  writePicture(dir, "small.bmp", 4, 3, red, green);
  writePicture(dir, "large.bmp", 9, 7, red, green);
  TImageList list(6, 5);
  // Cells are 6 x 5, the small picture is 4 x 3 and the large one 9 x 7, and the third file does
  // not exist; the call returns 1 here, with one file missing.
  EXPECT_EQ(MainGraphics::loadImageList(&list, 6, 5, {"small", "large", "missing"}, dir.Path() + "/", true, ".bmp"),
            1);
  // The missing name still takes a slot, which keeps the indexes in line with the names.
  ASSERT_EQ(list.Count(), 3);
  const auto reports = kzt_test::TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].text.find(dir.Path() + "/missing.bmp"), std::string::npos);

  // Drawn over grey: the grown margin and the corner are masked out.
  TBitmap face(6, 5);
  auto drawCell = [&](int index) {
    face.Canvas->Brush->Color = grey;
    face.Canvas->FillRect(Rect(0, 0, 6, 5));
    list.Draw(face.Canvas, 0, 0, index);
  };
  // The small picture is drawn at the origin: its green corner at (0,0) shows grey, its red inside
  // and its blue mark at (3,2) stay, and the margin at (4,1) and (5,4) shows grey.
  drawCell(0);
  EXPECT_EQ(face.Canvas->Pixels[0][0], grey);
  EXPECT_EQ(face.Canvas->Pixels[1][1], red);
  EXPECT_EQ(face.Canvas->Pixels[3][2], RGB(0, 0, 200));
  EXPECT_EQ(face.Canvas->Pixels[4][1], grey);
  EXPECT_EQ(face.Canvas->Pixels[5][4], grey);
  // The larger one is cut at the cell: its bottom-right mark is gone.
  drawCell(1);
  // (5,4) lies inside the large picture, so it shows red; its mark at (8,6) falls outside the
  // cell.
  EXPECT_EQ(face.Canvas->Pixels[5][4], red);
  // The missing one stands in as a cell that draws nothing.
  drawCell(2);
  EXPECT_EQ(face.Canvas->Pixels[3][2], grey);
}

TEST(MainGraphicsFrame, TilesTheBandsFromTheOriginAndFramesTheInside) {
  MainGraphics skin;
  const TColor a = RGB(10, 20, 30), b = RGB(40, 50, 60), inner = RGB(70, 80, 90);
  // A 2 x 2 checker with a on the diagonal and b off it, so when tiled it gives b wherever x + y
  // is odd.
  skin.borderBitmap->SetSize(2, 2);
  skin.borderBitmap->Canvas->Brush->Color = a;
  skin.borderBitmap->Canvas->FillRect(Rect(0, 0, 2, 2));
  skin.borderBitmap->Canvas->Pixels[1][0] = b;
  skin.borderBitmap->Canvas->Pixels[0][1] = b;
  skin.backgroundBitmap->SetSize(1, 1);
  skin.backgroundBitmap->Canvas->Pixels[0][0] = inner;
  TForm screen(nullptr);
  screen.SetBounds(0, 0, 100, 80);
  TBitmap face(100, 80);
  // With both flags true, the border and the inside are painted; afterwards no bitmap is left on
  // the brush.
  skin.paintFrame(face.Canvas, true, true, &screen);
  EXPECT_EQ(face.Canvas->Brush->Bitmap, nullptr);
  // Tiling starts at the canvas origin, so sample points anywhere in the border follow the parity
  // of x + y.
  for (auto [x, y] : {std::pair{0, 0}, {5, 60}, {33, 3}, {90, 50}, {50, 75}})
    EXPECT_EQ(face.Canvas->Pixels[x][y], (x + y) % 2 ? b : a) << x << "," << y;
  // A navy line runs through (20,37) and (79,49), with the background colour one pixel inside
  // each.
  EXPECT_EQ(face.Canvas->Pixels[20][37], clNavy);
  EXPECT_EQ(face.Canvas->Pixels[79][49], clNavy);
  EXPECT_EQ(face.Canvas->Pixels[21][38], inner);
  EXPECT_EQ(face.Canvas->Pixels[78][48], inner);

  // Border only: the inside keeps what was there.
  face.Canvas->Brush->Color = clWhite;
  face.Canvas->FillRect(Rect(0, 0, 100, 80));
  skin.paintFrame(face.Canvas, true, false, &screen);
  EXPECT_EQ(face.Canvas->Pixels[40][40], clWhite);
  EXPECT_EQ(face.Canvas->Pixels[20][40], clNavy);
}

// A screen's own hot spots composed on a white face of 20 x 10.
struct SpotsFace {
  TForm form{nullptr};
  // The face is filled white before every compose, so anything left undrawn reads white.
  TScreenHotSpots spots{2};
  TBitmap face{20, 10};

  TImage* spot(THotSpotList& list, int left) {
    TImage* image = form.make<TImage>();
    image->SetBounds(left, 0, 4, 4);
    list.push_back(image);
    return image;
  }
  static void addCell(TImageList& cells, TColor colour) {
    TBitmap cell(4, 4);
    cell.Canvas->Brush->Color = colour;
    cell.Canvas->FillRect(Rect(0, 0, 4, 4));
    cells.Add(&cell, nullptr);
  }
  TColor at(int x, int y) const { return face.Canvas->Pixels[x][y]; }
  void compose(bool imagesFirst = false) {
    face.Canvas->Brush->Color = clWhite;
    face.Canvas->FillRect(Rect(0, 0, 20, 10));
    imagesFirst ? spots.composeImagesFirst(face.Canvas) : spots.compose(face.Canvas);
  }
};

TEST(ScreenHotSpots, ButtonCellsFollowTheHoverStateAndASingleSetServesBothStates) {
  SpotsFace s;
  s.spot(s.spots.buttons, 0);
  s.spot(s.spots.buttons, 10);
  // makeCells creates the onCells and offCells lists for 4 x 4 cells; the loop fills each with two
  // solid cells.
  s.spots.makeCells(4, 4);
  for (int i = 0; i < 2; ++i) {
    SpotsFace::addCell(*s.spots.onCells, clRed);
    SpotsFace::addCell(*s.spots.offCells, clBlue);
  }
  // Button 0, with state 1, draws red from onCells; button 1, still at 0, draws blue from
  // offCells.
  s.spots.buttonStates.setValue(0, 1);
  s.compose();
  EXPECT_EQ(s.at(1, 1), clRed);
  EXPECT_EQ(s.at(11, 1), clBlue);
  // With no offCells, button 1 draws its on cell as well.
  s.spots.offCells.reset();
  s.compose();
  EXPECT_EQ(s.at(11, 1), clRed);
  EXPECT_TRUE(kzt_test::TakeReports().empty());
}

TEST(ScreenHotSpots, ButtonsWithoutCellsOrPicturesAreHotSpotsAloneAndAskNoState) {
  SpotsFace s;
  // The states array is empty, yet composing raises no report, so buttons with nothing to draw
  // never read a state.
  s.spots.buttonStates = QUIBintArray(0);
  s.spot(s.spots.buttons, 0);
  s.spot(s.spots.pictureButtons, 10);
  kzt_test::TakeReports();
  s.compose();
  EXPECT_EQ(s.at(1, 1), clWhite);
  EXPECT_EQ(s.at(11, 1), clWhite);
  EXPECT_TRUE(kzt_test::TakeReports().empty());
}

TEST(ScreenHotSpots, ImagesLieOverTheShapesUnlessComposedFirst) {
  SpotsFace s;
  TShape* shape = s.form.make<TShape>();
  shape->SetBounds(0, 0, 10, 10);
  shape->Pen->Color = clLime;
  shape->Brush->Color = clLime;
  s.spots.shapes.push_back(shape);
  // The yellow image over columns 2..5 overlaps the lime shape that covers the face's left half.
  TImage* image = s.spot(s.spots.images, 2);
  image->Picture->Bitmap->SetSize(4, 4);
  image->Picture->Bitmap->Canvas->Brush->Color = clYellow;
  image->Picture->Bitmap->Canvas->FillRect(Rect(0, 0, 4, 4));
  s.compose();
  // compose draws images after shapes; composeImagesFirst draws the shapes last, so (3,1) then
  // shows lime.
  EXPECT_EQ(s.at(3, 1), clYellow);
  s.compose(true);
  EXPECT_EQ(s.at(3, 1), clLime);
}

}  // namespace

namespace {

TEST(Cursors, TheGamesTwoCursorsComeFromTheGameFolder) {
  // The working directory is saved and restored because loadCursors reads from the current one.
  const std::string cwd = GetCurrentDir();
  ASSERT_EQ(chdir(KZT_GAME_DIR), 0);
  formKit.loadCursors();
  ASSERT_TRUE(Screen->Cursors[1]);
  ASSERT_TRUE(Screen->Cursors[2]);
  EXPECT_GT(Screen->Cursors[2]->Frames.size(), 1u);
  // Elsewhere the files are missing: the numbers fall back to the arrow.
  ASSERT_EQ(chdir("/"), 0);
  formKit.loadCursors();
  EXPECT_FALSE(Screen->Cursors[1]);
  EXPECT_FALSE(Screen->Cursors[2]);
  // Clear the table so later tests start without these cursors.
  Screen->Cursors.clear();
  ASSERT_EQ(chdir(cwd.c_str()), 0);
}

}  // namespace

// A skinned screen wired by the kit: one button hot spot, a help line, and a
// face composed in the colour of the button's hover state.
struct WiredScreen {
  TForm form{nullptr};
  TImage* button = form.make<TImage>();
  TLabel* help = form.make<TLabel>();
  THotSpotList buttons{button};
  THotSpotList images;
  QUIBintArray states{1};
  // The buffer is held in a unique_ptr so a test can swap the bitmap; the wiring paints whichever
  // one it holds at the time.
  std::unique_ptr<TBitmap> backBuffer = std::make_unique<TBitmap>(200, 100);
  int composed = 0;
  int clicks = 0;

  static constexpr TColor kOff = RGB(0, 0, 120), kOn = RGB(0, 140, 0);

  // The button at (10,50), 40 x 20, is hidden, has cursor 2 and counts clicks; compose runs once
  // so the buffer starts in kOff.
  WiredScreen() {
    form.SetBounds(100, 50, 200, 100);
    form.ClientWidth = 200;
    form.ClientHeight = 100;
    button->SetBounds(10, 50, 40, 20);
    button->Visible = false;
    button->Cursor = 2;
    button->Hint = "button help";
    button->OnClick = [this](TObject*) { ++clicks; };
    compose();
  }
  void compose() {
    ++composed;
    backBuffer->Canvas->Brush->Color = states.getValue(0) == 1 ? kOn : kOff;
    backBuffer->Canvas->FillRect(Rect(0, 0, 200, 100));
  }
  // (150,80) lies outside the button, so it shows the buffer's colour.
  TColor shown() { return form.Canvas->Pixels[150][80]; }
};

TEST_F(Dragging, AWiredScreenPaintsItsBufferDragsByItsBandAndHoversAndClicksItsHotSpots) {
  TinvisibleBorderForm outline(nullptr);
  WiredScreen s;
  int shows = 0;
  // The buffer is passed as the unique_ptr itself, and hotSpotMouse gets a callback that
  // recomposes when the hover state changes.
  wireSkinnedForm(
      &s.form, [&shows](TObject*) { ++shows; }, s.backBuffer,
      hotSpotMouse(s.buttons, s.images, s.states, s.help, [&s] { s.compose(); }));
  s.form.OnShow(&s.form);
  EXPECT_EQ(shows, 1);
  s.form.Repaint();
  EXPECT_EQ(s.shown(), WiredScreen::kOff);
  // Paint takes whichever bitmap the buffer holds by then.
  s.backBuffer = std::make_unique<TBitmap>(200, 100);
  s.backBuffer->Canvas->Brush->Color = clYellow;
  s.backBuffer->Canvas->FillRect(Rect(0, 0, 200, 100));
  s.form.Repaint();
  EXPECT_EQ(s.shown(), clYellow);

  // Over the button: composed again and repainted, once.
  const int before = s.composed;
  // (20,60) lies inside the button's 10..50 by 50..70, so its state turns 1, compose runs and the
  // repaint shows kOn.
  s.form.MouseMove(0, 20, 60);
  EXPECT_EQ(s.composed, before + 1);
  EXPECT_EQ(s.shown(), WiredScreen::kOn);
  EXPECT_EQ(s.help->Caption, "button help");
  s.form.MouseMove(0, 21, 61);
  // A second move inside the button changes no state, so compose does not run.
  EXPECT_EQ(s.composed, before + 1);

  // A press below the band clicks and drags nothing.
  s.form.MouseDown(mbLeft, 0, 20, 60);
  EXPECT_FALSE(formKit.dragging);
  s.form.MouseUp(mbLeft, 0, 20, 60);
  EXPECT_EQ(s.clicks, 1);

  // A press in the band drags the screen by the pointer's way.
  s.form.MouseDown(mbLeft, 0, 60, 10);
  EXPECT_TRUE(formKit.dragging);
  s.form.MouseMove(0, 90, 20);
  s.form.MouseUp(mbLeft, 0, 90, 20);
  EXPECT_FALSE(formKit.dragging);
  // The pointer moved (+30,+10), from (60,10) to (90,20), so the form goes from (100,50) to
  // (130,60); the press in the band did not click.
  EXPECT_EQ(s.form.Left, 130);
  EXPECT_EQ(s.form.Top, 60);
  EXPECT_EQ(s.clicks, 1);
}

TEST_F(Dragging, APlainButtonScreenDragsOnlyWhenNotMaximised) {
  TinvisibleBorderForm outline(nullptr);
  WiredScreen s;
  wireSkinnedForm(&s.form, nullptr, s.backBuffer,
                  plainButtonMouse(&s.form, s.buttons, s.states, [&s] { s.compose(); }));
  // Maximised, a press in the band does not arm a drag.
  s.form.WindowState = wsMaximized;
  s.form.MouseDown(mbLeft, 0, 60, 10);
  EXPECT_FALSE(formKit.dragging);
  s.form.MouseUp(mbLeft, 0, 60, 10);
  s.form.WindowState = wsNormal;
  s.form.MouseDown(mbLeft, 0, 60, 10);
  EXPECT_TRUE(formKit.dragging);
  s.form.MouseUp(mbLeft, 0, 60, 10);
  // Its button lights and clicks, with no help line to fill.
  s.form.MouseMove(0, 20, 60);
  EXPECT_EQ(s.shown(), WiredScreen::kOn);
  s.form.MouseDown(mbLeft, 0, 20, 60);
  s.form.MouseUp(mbLeft, 0, 20, 60);
  EXPECT_EQ(s.clicks, 1);
}
