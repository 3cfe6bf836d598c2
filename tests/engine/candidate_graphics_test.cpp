// The colour strip and the drawing of a candidate's pictures from it.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/player/player.h"
#include "mini_game.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"
#include "shared/drawing.h"

using CandidateGraphics = MiniGame;

namespace {

// The strip and the drawings are written out for a person to look at, into
// the build folder of the test program whatever the working folder.
void savePicture(const TBitmap& bitmap, const std::string& name) {
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(bitmap.Image().save(QString::fromStdString((folder / (name + ".png")).string())));
}

TColor firstPixelOf(const std::string& file) {
  TBitmap picture;
  picture.LoadFromFile(file);
  return picture.Canvas->GetPixel(1, 1);
}

}  // namespace

TEST_F(CandidateGraphics, TheStripHoldsFiveSectionsOfCellsInPlayerOrder) {
  TGameXml& game = Build();
  savePicture(*game.colourStrip, "engine_colour_strip");
  EXPECT_EQ(game.colourStrip->getWidth(), 4 * (17 + 75 + 32 + 101 + 17));
  EXPECT_EQ(game.colourStrip->getHeight(), 101);
  EXPECT_EQ(TGameXml::stripSectionStart(1, 3) + 2 * 75, 201);
  const TCanvas& strip = *game.colourStrip->Canvas;
  const std::string portraits = staged.Folder() + "/party_images/candidates/";
  EXPECT_EQ(strip.GetPixel(4 * 17 + 2 * 75 + 1, 1), firstPixelOf(portraits + "red1_large.bmp"));
  EXPECT_EQ(strip.GetPixel(4 * (17 + 75) + 3 * 32 + 1, 1), firstPixelOf(portraits + "red2_small.bmp"));
  EXPECT_EQ(strip.GetPixel(4 * (17 + 75 + 32) + 1 * 101 + 1, 1),
            firstPixelOf(staged.Folder() + "/party_images/blu.bmp"));
  const std::string colour = game.getPlayer(3)->colourWord;
  EXPECT_EQ(strip.GetPixel(4 * (17 + 75 + 32 + 101) + 3 * 17 + 1, 1),
            firstPixelOf("graphics/map_icons/flag_veep_" + colour + ".bmp"));
  EXPECT_EQ(strip.GetPixel(3 * 17 + 1, 1), firstPixelOf("graphics/map_icons/flag_president_" + colour + ".bmp"));
}

TEST_F(CandidateGraphics, CellsAreCopiedPlainOrWithWhiteLeftOut) {
  staged.Remove("scenarios/mini/party_images/candidates/blu2_small.bmp");
  TGameXml& game = Build();
  TBitmap target(200, 200);
  target.Canvas->Brush->Color = clBlack;
  target.Canvas->FillRect(TRect(0, 0, 200, 200));
  game.drawPlayerGraphicPlain(1, 2, &target, 5, 5, false);
  EXPECT_EQ(target.Canvas->GetPixel(5, 5), game.colourStrip->Canvas->GetPixel(4 * 17 + 2 * 75, 0));
  EXPECT_EQ(target.Canvas->GetPixel(80, 5), clBlack);
  // The blank small portrait of candidate 1: white is left out when transparent.
  game.drawPlayerGraphicPlain(2, 1, &target, 120, 120, true);
  EXPECT_EQ(target.Canvas->GetPixel(130, 130), clBlack);
  game.drawPlayerGraphicPlain(2, 1, &target, 120, 120, false);
  EXPECT_EQ(target.Canvas->GetPixel(130, 130), clWhite);
  // Reduced flags take a 13 x 20 piece of the candidate's flag cell.
  TBitmap small(30, 30);
  small.Canvas->Brush->Color = clBlack;
  small.Canvas->FillRect(TRect(0, 0, 30, 30));
  game.drawPlayerGraphic(4, 0, &small, 0, 0, false, false, true);
  EXPECT_EQ(small.Canvas->GetPixel(12, 19), game.colourStrip->Canvas->GetPixel(0, 0));
  EXPECT_EQ(small.Canvas->GetPixel(13, 19), clBlack);
  EXPECT_EQ(small.Canvas->GetPixel(12, 20), clBlack);
  kzt_test::TakeReports();
  game.drawPlayerGraphic(7, 0, &small, 0, 0, false, false, false);
  const auto reports = kzt_test::TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, "error in TGameXml::drawPlayerGraphic");
}

TEST_F(CandidateGraphics, PaintedFlagsUseTheCandidatesColour) {
  TGameXml& game = Build();
  TBitmap target(60, 30);
  target.Canvas->Brush->Color = clBlack;
  target.Canvas->FillRect(TRect(0, 0, 60, 30));
  game.drawPlayerGraphic(0, 1, &target, 0, 0, false, true, false);
  game.drawPlayerGraphic(4, 1, &target, 30, 0, false, true, false);
  savePicture(target, "engine_painted_flags");
  const TColor c = game.getPlayer(1)->GetColour();
  const TColor c25 = shadeColour(c, false, 25);
  const TColor c100 = shadeColour(c, false, 100);
  const TCanvas& canvas = *target.Canvas;
  // 17 x 25: side panels in c25 framed in c100, the centre stripe in c.
  EXPECT_EQ(canvas.GetPixel(0, 1), c100);
  EXPECT_EQ(canvas.GetPixel(2, 5), c25);
  EXPECT_EQ(canvas.GetPixel(8, 5), c);
  // The pole: grey at x = 17 and white at 18, from y = 1 to 21.
  for (int y = 1; y <= 21; ++y) {
    EXPECT_EQ(canvas.GetPixel(17, y), RGB(128, 128, 128)) << y;
    EXPECT_EQ(canvas.GetPixel(18, y), clWhite) << y;
  }
  EXPECT_EQ(canvas.GetPixel(17, 22), clBlack);
  EXPECT_EQ(canvas.GetPixel(17, 0), clBlack);
  // The running mate's pennant is filled in c up to its outline.
  EXPECT_EQ(canvas.GetPixel(30 + 8, 8), c);
  EXPECT_EQ(canvas.GetPixel(30 + 12, 5), c100);
  EXPECT_EQ(canvas.GetPixel(30 + 2, 5), clBlack);
}

TEST_F(CandidateGraphics, ANetworkClientLoadsNoPictureFiles) {
  TGameXml& game = Build(true, true);
  const int width = game.colourStrip->getWidth();
  staged.Remove("scenarios/mini/party_images/candidates/blu1_large.bmp");
  game.withGraphics = false;
  EXPECT_NO_THROW(game.loadCandidateGraphics());
  EXPECT_EQ(game.colourStrip->getWidth(), width);
  game.withGraphics = true;
  EXPECT_THROW(game.loadCandidateGraphics(), EFOpenError);
}

// Pictures read for an earlier strip are kept, but a file written anew since
// is read again.
TEST_F(CandidateGraphics, APictureWrittenAnewIsReadAgain) {
  TGameXml& game = Build();
  const std::string file = staged.Folder() + "/party_images/candidates/red1_large.bmp";
  const int x = 4 * 17 + 2 * 75 + 1;
  ASSERT_EQ(game.colourStrip->Canvas->GetPixel(x, 1), firstPixelOf(file));
  TBitmap green;
  green.LoadFromFile(file);
  green.Canvas->Brush->Color = clLime;
  green.Canvas->FillRect(TRect(0, 0, green.getWidth(), green.getHeight()));
  ASSERT_NE(firstPixelOf(file), clLime);
  green.SaveToFile(file);
  game.loadCandidateGraphics();
  EXPECT_EQ(game.colourStrip->Canvas->GetPixel(x, 1), clLime);
}
