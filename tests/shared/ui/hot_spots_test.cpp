/*
 * Checks hot-spot lists: buttons and images, plus optional extra lists, used as clickable areas on
 * a form. clickHotSpotLists runs the action of the first control under the point.
 * hoverHotSpotLists sets per-button state entries, a help label and Screen->Cursor, and returns
 * whether anything changed. The fixture builds hidden 20 by 10 controls whose clicks record their
 * names, so the tests read which one ran.
 */
#include "shared/hot_spots.h"

#include <gtest/gtest.h>

#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/screen.h"
#include "platform/sound/sound.h"
#include "shared/quib_int_array.h"

namespace {

class HotSpots : public ::testing::Test {
 protected:
  // Controls are left invisible on purpose: the lists are hit-tested by bounds alone. The hint is
  // name plus " help", which is what the help label shows.
  TControl* add(THotSpotList& list, TControl* c, int left, int top, const std::string& name, int cursor = 2) {
    c->SetBounds(left, top, 20, 10);
    c->Cursor = cursor;
    c->Hint = name + " help";
    c->Visible = false;
    c->OnClick = [this, name](TObject*) { clicks.push_back(name); };
    list.push_back(c);
    return c;
  }
  TControl* button(THotSpotList& list, int left, int top, const std::string& name, int cursor = 2) {
    return add(list, form.make<TButton>(), left, top, name, cursor);
  }
  TControl* image(THotSpotList& list, int left, int top, const std::string& name, int cursor = 2) {
    return add(list, form.make<TImage>(), left, top, name, cursor);
  }
  // Passes all three extra lists; help decides whether the label is written.
  bool hover(int x, int y, bool help = true) {
    return hoverHotSpotLists(&buttons, &images, &states, x, y, label, &extraButtons, &extraImages, &extraStates, help);
  }
  // Hovering changes the global screen cursor, so it is reset for the next test.
  void TearDown() override { Screen->Cursor = crDefault; }

  TForm form{nullptr};
  TLabel* label = form.make<TLabel>();
  THotSpotList buttons, images, extraButtons, extraImages;
  // Two state entries for the main buttons and one for the extra buttons, matching the most
  // buttons any test puts in each list.
  QUIBintArray states{2}, extraStates{1};
  std::vector<std::string> clicks;
};

// At (10,5) both "extra" and "first" are hit, and the extra list wins. Edges do not count: x 0, x
// 20, y 0 and y 10 miss. A Cursor of 1 ("second") is not clickable, and an image with ShowHint set
// is passed over in favour of "map".
TEST_F(HotSpots, ClickTakesTheFirstShownClickableControlInListOrder) {
  button(extraButtons, 0, 0, "extra");
  button(buttons, 0, 0, "first");
  button(buttons, 100, 0, "second", 1);
  TControl* hidden = image(extraImages, 200, 0, "hidden icon");
  hidden->ShowHint = true;
  image(images, 200, 0, "map");
  struct Case {
    int x, y;
    std::vector<std::string> clicks;
  };
  for (const Case& c : {Case{10, 5, {"extra"}}, Case{0, 5, {}}, Case{10, 0, {}}, Case{20, 5, {}}, Case{10, 10, {}},
                        Case{110, 5, {}}, Case{210, 5, {"map"}}}) {
    clicks.clear();
    clickHotSpotLists(&buttons, &images, c.x, c.y, false, &extraButtons, &extraImages, mbLeft);
    EXPECT_EQ(clicks, c.clicks) << c.x << "," << c.y;
  }
  // With ShowHint set on the extra button and no extra lists passed, the main button "first" is
  // the one clicked.
  clicks.clear();
  extraButtons.front()->ShowHint = true;
  clickHotSpotLists(&buttons, &images, 10, 5, false, nullptr, nullptr, mbLeft);
  EXPECT_EQ(clicks, std::vector<std::string>{"first"});
}

// An image without OnClick gets OnMouseUp with the pressed button and coordinates (0,0). Once
// OnMouseDown is set, only that handler runs, so the second click records mbMiddle alone.
TEST_F(HotSpots, ImagesWithoutAClickFallBackToTheirMouseEvents) {
  TControl* picture = image(images, 0, 0, "picture");
  picture->OnClick = nullptr;
  std::vector<TMouseButton> pressed;
  picture->OnMouseUp = [&](TObject* sender, TMouseButton b, TShiftState, int x, int y) {
    EXPECT_EQ(sender, picture);
    EXPECT_EQ(x + y, 0);
    pressed.push_back(b);
  };
  clickHotSpotLists(nullptr, &images, 5, 5, true, nullptr, nullptr, mbRight);
  picture->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { pressed.push_back(mbMiddle); };
  clickHotSpotLists(nullptr, &images, 5, 5, true, nullptr, nullptr, mbLeft);
  EXPECT_EQ(pressed, (std::vector<TMouseButton>{mbRight, mbMiddle}));
  // A button with no OnClick is hit, but there is nothing to run and the call must still return
  // quietly.
  button(buttons, 50, 0, "no action")->OnClick = nullptr;
  clickHotSpotLists(&buttons, nullptr, 55, 5, false, nullptr, nullptr, mbLeft);  // nothing to run
}

// Entering a button returns true and sets its state, help and cursor. A second move inside it
// returns false. At (15,5) both buttons are hit, so both states become 1. Leaving clears states
// and caption, sets cursor 1 and returns true once.
TEST_F(HotSpots, HoverTracksStatesHelpAndCursor) {
  button(buttons, 0, 0, "done");
  button(buttons, 10, 0, "overlap", 3);
  EXPECT_TRUE(hover(5, 5));
  EXPECT_EQ(states.getValue(0), 1);
  EXPECT_EQ(label->Caption, "done help");
  EXPECT_EQ(Screen->Cursor, 2);
  EXPECT_FALSE(hover(6, 5));
  EXPECT_TRUE(hover(15, 5));  // both: the cursor comes from the last
  EXPECT_EQ(Screen->Cursor, 3);
  EXPECT_EQ(states.getValue(0) + states.getValue(1), 2);
  EXPECT_TRUE(hover(100, 100));
  EXPECT_EQ(states.getValue(0) + states.getValue(1), 0);
  EXPECT_EQ(label->Caption, "");
  EXPECT_EQ(Screen->Cursor, 1);
  EXPECT_FALSE(hover(101, 100));
}

// With help off, entering a button leaves "kept" untouched, but leaving it still empties the
// caption; the image's own help is not shown either.
TEST_F(HotSpots, HoverHelpOffShowsNoHelpButStillClearsOnLeavingAButton) {
  button(buttons, 0, 0, "done");
  image(images, 50, 0, "map", 1);
  label->Caption = "kept";
  EXPECT_TRUE(hover(5, 5, false));
  EXPECT_EQ(label->Caption, "kept");
  EXPECT_TRUE(hover(55, 5, false));  // the button's state changes
  EXPECT_EQ(label->Caption, "");
  EXPECT_FALSE(hover(56, 5, false));
  EXPECT_EQ(label->Caption, "");
}

// Images are searched for help and cursor only when an extra-button list is passed; with null, the
// same point gives false, cursor 1 and no caption.
TEST_F(HotSpots, ImagesGiveCursorAndHelpOnlyOnScreensWithExtraButtons) {
  image(images, 50, 0, "map", 2);
  // With an extra-button list (empty here) the images are searched.
  EXPECT_TRUE(hover(55, 5));
  EXPECT_EQ(label->Caption, "map help");
  EXPECT_EQ(Screen->Cursor, 2);
  EXPECT_FALSE(hover(56, 5));
  EXPECT_TRUE(hover(5, 50));
  EXPECT_EQ(label->Caption, "");
  // Without one they are not: the arrow, and no help text.
  EXPECT_FALSE(hoverHotSpotLists(&buttons, &images, &states, 55, 5, label, nullptr, nullptr, nullptr, true));
  EXPECT_EQ(label->Caption, "");
  EXPECT_EQ(Screen->Cursor, 1);
  // The extra images are searched either way.
  image(extraImages, 100, 0, "flag", 2);
  EXPECT_TRUE(hoverHotSpotLists(&buttons, &images, &states, 105, 5, label, nullptr, &extraImages, nullptr, true));
  EXPECT_EQ(label->Caption, "flag help");
  EXPECT_EQ(Screen->Cursor, 2);
}

// A sound hook records each play. A button in either list plays the click once, synchronously,
// when sound is on; images and sound off play nothing. Each x under 200 runs one action, and x 250
// hits nothing.
TEST_F(HotSpots, ButtonClicksSoundOnceAndImageClicksNever) {
  std::vector<std::pair<std::string, unsigned>> played;
  const TSoundHook old = SetSoundHook([&](const std::string& path, unsigned flags) {
    played.emplace_back(path, flags);
    return true;
  });
  button(extraButtons, 0, 0, "extra");
  button(buttons, 50, 0, "button");
  image(extraImages, 100, 0, "extra image");
  image(images, 150, 0, "image");
  // The sound plays to its end before the action runs.
  const std::pair<std::string, unsigned> click{"sounds/mouse_click.wav", SND_SYNC | SND_FILENAME};
  struct Case {
    int x;
    bool soundOn;
    std::vector<std::pair<std::string, unsigned>> sounds;
  };
  for (const Case& c : {Case{5, true, {click}}, Case{55, true, {click}}, Case{105, true, {}}, Case{155, true, {}},
                        Case{5, false, {}}, Case{55, false, {}}, Case{250, true, {}}}) {
    played.clear();
    clicks.clear();
    clickHotSpotLists(&buttons, &images, c.x, 5, c.soundOn, &extraButtons, &extraImages, mbLeft);
    EXPECT_EQ(played, c.sounds) << c.x << " " << c.soundOn;
    EXPECT_EQ(clicks.size(), c.x < 200 ? 1u : 0u) << c.x;
  }
  SetSoundHook(old);
}

// Over an extra button, moves inside the same control still return true, and the image beneath is
// never reached.
TEST_F(HotSpots, OverAnExtraButtonEveryMoveCountsAsAChange) {
  button(extraButtons, 0, 0, "icon", 2);
  image(images, 0, 0, "under", 1);
  EXPECT_TRUE(hover(5, 5));
  EXPECT_TRUE(hover(6, 5));
  EXPECT_EQ(Screen->Cursor, 2);
  EXPECT_EQ(label->Caption, "icon help");  // the image beneath is not searched
}

}  // namespace
