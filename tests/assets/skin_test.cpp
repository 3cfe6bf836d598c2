#include "generator/skin.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <set>

#include "platform/forms/screen.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"

namespace {

const std::string kGame = KZT_GAME_DIR;

std::unique_ptr<TBitmap> load(const std::string& relative) {
  auto picture = std::make_unique<TBitmap>();
  picture->LoadFromFile(kGame + "/" + relative);
  return picture;
}

// Every button picture at its button's size, with the mask colour in its
// corner (so its rounded corners vanish on any screen) and a face that
// differs between on and off.
TEST(Skin, ButtonPicturesAtTheirSizesMaskedByTheirCornerAndLitWhenOn) {
  // main, message, pick list, start, scenario selection, candidate selection,
  // theme, focus chooser, research, graphs, prediction, spectrum, options menu, high scores, the close picture,
  // turn summary, platform
  // advertising, ad strategy
  // players information, poll
  // crusaders, endorsers
  ASSERT_EQ(skinButtons().size(), 32u + 5u + 2u + 9u + 21u + 6u + 2u + 4u + 2u + 5u + 8u + 5u + 6u + 2u + 1u + 3u + 1u + 10u + 5u + 9u + 2u + 1u + 4u);
  for (const SkinButton& b : skinButtons()) {
    SCOPED_TRACE(b.folder + b.name);
    const std::string stem = "graphics/general/english/" + b.folder + b.name;
    std::unique_ptr<TBitmap> loaded;
    ASSERT_NO_THROW(loaded = load(stem + "-on.bmp"));
    const TBitmap& on = *loaded;
    EXPECT_EQ(on.Width, b.width);
    EXPECT_EQ(on.Height, b.height);
    EXPECT_EQ(on.Canvas->Pixels[0][0], clFuchsia);
    EXPECT_EQ(FileExists(kGame + "/" + stem + "-off.bmp"), b.withOff);
    if (!b.withOff) continue;
    const auto offLoaded = load(stem + "-off.bmp");
    const TBitmap& off = *offLoaded;
    EXPECT_EQ(off.Canvas->Pixels[0][0], clFuchsia);
    EXPECT_NE(on.Canvas->Pixels[b.width / 2][1], off.Canvas->Pixels[b.width / 2][1]);
  }
}

// A face says in words what its button does: never its picture's file
// name, and the words fit inside the rim at a readable size.
TEST(Skin, EveryWordedFaceSaysWhatItDoesInWordsThatFit) {
  // The screens' own names and hints for the buttons whose file names once
  // stood on their faces.
  const std::map<std::string, std::string> named = {
      {"advertising/toggle-ad", "Toggle Ad"},          {"advertising/change-budget", "Change Budget"},
      {"advertising/change-type", "Change Type"},      {"advertising/create-now", "Create Now"},
      {"advertising/where", "Where It Runs"},          {"advertising/ad-info", "Ad Info"},
      {"advertising/delete", "Delete Ad"},             {"electoral-strategy/add-to-ad", "Add to Ad"},
      {"electoral-strategy/remove-from-ad", "Remove from Ad"}, {"electoral-strategy/add-all", "Add All"},
      {"electoral-strategy/remove-all", "Remove All"}, {"electoral-strategy/free-credits", "Free Credits"},
      {"crusaders/create", "Create"},                  {"research/leak", "Leak"},
      {"options/help", "Help"},                        {"start/help", "Online Help"},
      {"prediction/close-button", "Close"},
  };
  int seen = 0;
  TBitmap scratch(8, 8);
  for (const SkinButton& b : skinButtons()) {
    SCOPED_TRACE(b.folder + b.name);
    const std::string caption = skinButtonCaption(b);
    if (skinButtonIsPictured(b)) {
      EXPECT_EQ(caption, "");
      continue;
    }
    ASSERT_FALSE(caption.empty());
    EXPECT_NE(caption, b.name);
    EXPECT_EQ(caption.find('-'), std::string::npos);
    // Words start with a capital; a one-letter mark ("i", "?") is a sign.
    if (caption.size() > 1) {
      EXPECT_FALSE(std::islower(static_cast<unsigned char>(caption[0])));
    }
    if (const auto it = named.find(b.folder + b.name); it != named.end()) {
      EXPECT_EQ(caption, it->second);
      ++seen;
    }
    // A set-up option's words stay right of its check mark.
    const bool marked = b.folder == "select-scenario/" &&
                        std::set<std::string>{"primaries", "economy", "spies", "fog-of-war", "dynamism",
                                              "regionalism"}.contains(b.name);
    const int room = b.width - (marked ? 27 : 2);
    const int size = skinCaptionSize(scratch.Canvas, caption, room, b.height - 2);
    EXPECT_GE(size, 9);
    EXPECT_LE(scratch.Canvas->TextWidth(caption), room - 6);
    EXPECT_LE(scratch.Canvas->TextHeight(caption), b.height - 2);
  }
  EXPECT_EQ(seen, static_cast<int>(named.size()));
}

TEST(Skin, TilesAndSplashNeverHoldTheFillStopColour) {
  for (const char* name : {"frame.bmp", "background.bmp", "intro.bmp"}) {
    SCOPED_TRACE(name);
    const auto loaded = load(std::string("graphics/general/") + name);
    const TBitmap& picture = *loaded;
    ASSERT_FALSE(picture.Empty());
    for (int y = 0; y < picture.Height; ++y)
      for (int x = 0; x < picture.Width; ++x) ASSERT_NE(picture.Canvas->Pixels[x][y], clFuchsia);
  }
  const auto splash = load("graphics/general/intro.bmp");
  EXPECT_EQ(splash->Width, 150);
  EXPECT_EQ(splash->Height, 225);
}

// The map fills the areas around (6, 7) and (8, 12) of the tick white up to
// black: they must lie inside the black box, off the black lines.
TEST(Skin, BallotMarksKeepTheirFillPointsInsideABlackBox) {
  for (const char* name : {"BallotCheckmark.bmp", "BallotX.bmp", "lock2.bmp"}) {
    const auto mark = load(std::string("graphics/general/english/main/") + name);
    EXPECT_EQ(mark->Canvas->Pixels[0][mark->Height - 1], clFuchsia) << name;  // automatic transparency
  }
  const auto loaded = load("graphics/general/english/main/BallotCheckmark.bmp");
  TBitmap& tick = *loaded;
  for (auto [x, y] : {std::pair{6, 7}, std::pair{8, 12}}) {
    ASSERT_NE(tick.Canvas->Pixels[x][y], clBlack);
    tick.Canvas->Brush->Color = clWhite;
    tick.Canvas->FloodFill(x, y, clBlack, fsBorder);
  }
  EXPECT_EQ(tick.Canvas->Pixels[0][0], clFuchsia);
  EXPECT_EQ(tick.Canvas->Pixels[6][7], clWhite);
  EXPECT_EQ(tick.Canvas->Pixels[8][12], clWhite);
}

TEST(Skin, CursorsLoadAndTheClickableOneIsAnimated) {
  const TCursorHandle normal = LoadCursorFromFile(kGame + "/graphics/cursors/neon_arrow_off.cur");
  ASSERT_TRUE(normal);
  EXPECT_EQ(normal->hotSpot(), QPoint(0, 0));
  EXPECT_EQ(normal->pixmap().width(), 32);
  const TCursorHandle clickable = LoadCursorFromFile(kGame + "/graphics/cursors/neon_arrow_on2.ani");
  ASSERT_TRUE(clickable);
  EXPECT_EQ(clickable->Frames.size(), 4u);
  EXPECT_EQ(clickable->Delays, (std::vector<int>{133, 133, 133, 133}));
}

// Short PCM waves: the click well under a tenth of a second (it plays
// before every action, blocking), the drum roll a moment of suspense, the
// cheer a winner's applause.
TEST(Skin, SoundsArePcmWavesOfFittingLength) {
  struct Case {
    const char* name;
    double minSeconds, maxSeconds;
  };
  for (const Case& c :
       {Case{"mouse_click.wav", 0.01, 0.05}, Case{"form_close.wav", 0.1, 0.3}, Case{"drum_roll.wav", 1.5, 2.5},
        Case{"cheer.wav", 2.0, 4.0}}) {
    SCOPED_TRACE(c.name);
    const std::string bytes = ReadFileBytes(kGame + "/sounds/" + c.name);
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes.substr(36, 4), "data");
    const double seconds = (bytes.size() - 44) / 2.0 / 22050;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    // Not silence.
    int loud = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
      loud +=
          std::abs(static_cast<short>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8)) > 3000;
    EXPECT_GT(loud, 20);
  }
}

}  // namespace
