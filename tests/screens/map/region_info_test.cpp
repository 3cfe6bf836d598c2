// The region panel's texts and picture and the title band, on the mini game.
#include "screens/map/region_info.h"

#include <gtest/gtest.h>

#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "mini_game.h"
#include "platform/forms/label.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"

namespace {

// Fixture on the mini game. Three labels with no owner stand in for the panel's title row, and
// both name labels start at x 539.
class RegionInfo : public MiniGame {
 protected:
  RegionInfo() {
    regionLabel.Left = 539;
    aheadLabel.Left = 539;
    // The votes label starts with a caption, so a later empty caption proves that
    // updateRegionTitle cleared it.
    votesLabel.Caption = "12 votes";
  }
  // 697 is the right limit handed to the title; the long-name check requires the name label to end
  // at least 4 pixels before it.
  TRegionTitleLabels labels() { return {&regionLabel, &aheadLabel, &votesLabel, 697}; }

  TLabel regionLabel{nullptr};
  TLabel aheadLabel{nullptr};
  TLabel votesLabel{nullptr};
};

// Appends a 4×4 picture of one colour, so reading pixel (2, 2) tells which list entry was copied.
void addPlain(TImageList& images, TColor colour) {
  TBitmap b(4, 4);
  b.Canvas->Brush->Color = colour;
  b.Canvas->FillRect(TRect{0, 0, 4, 4});
  images.Add(&b, nullptr);
}

}  // namespace

TEST_F(RegionInfo, InformationLineOfARegionAndOfTheNation) {
  TGameXml& game = Build();
  const TPoliticalUnit* north = game.getRegion(0);
  ASSERT_NE(north, nullptr);
  EXPECT_EQ(regionInfoText(*north->description),
            "The North / Population: 1,000,000 / Date of entry into the union: 1939 / Motto: Onward North.");
  // The nation's own description; its population sums the provinces'.
  const TPoliticalUnit* nation = game.getRegion(game.getNumRegions());
  // Index getNumRegions(), one past the last province, must be the nation itself.
  ASSERT_EQ(nation, game.getNation());
  EXPECT_EQ(regionInfoText(*nation->description),
            "The Mini Republic / Population: 2,000,000 / Date of entry into the union: 1860 / Motto: Onward Mini "
            "Republic.");
}

TEST_F(RegionInfo, TitleNamesTheRegionAndCutsALongName) {
  TGameXml& game = Build();
  TPoliticalUnit* north = game.getRegion(0);
  // With no poll, only the name is set; the ahead and votes labels are left empty.
  updateRegionTitle(labels(), *north, nullptr, false);
  EXPECT_EQ(regionLabel.Caption, "North");
  EXPECT_EQ(votesLabel.Caption, "");
  EXPECT_EQ(aheadLabel.Caption, "") << "no poll, no status";

  // A display name equal to the name adds nothing; a different one follows the name in
  // parentheses.
  north->description->displayName = "North";
  EXPECT_EQ(regionTitleText(*north->description), "North");
  north->description->displayName = "Northern Province";
  EXPECT_EQ(regionTitleText(*north->description), "North (Northern Province)");

  // With the display name cleared, the long name alone must be cut to a leading part of it plus
  // "...".
  north->description->displayName.clear();
  north->description->name = "A Very Long Region Name That Cannot Fit Beside The Flag";
  updateRegionTitle(labels(), *north, nullptr, false);
  const std::string cut = regionLabel.Caption;
  ASSERT_GT(cut.size(), 3u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  // rfind at position 0 returns 0 only when the name starts with the kept part.
  EXPECT_EQ(north->description->name.rfind(cut.substr(0, cut.size() - 3), 0), 0u);
  EXPECT_LE(regionLabel.Left + regionLabel.Width, 697 - 4) << "the label stops before the picture frame";
}

TEST(RegionImage, SelectedCellAndTheNationLast) {
  TImageList images(4, 4);
  const TColor colours[] = {clRed, clLime, clBlue};
  for (TColor c : colours) addPlain(images, c);
  TBitmap shown;
  ASSERT_TRUE(updateRegionImage(images, 1, &shown));
  EXPECT_EQ(shown.Canvas->Pixels[2][2], clLime);
  ASSERT_TRUE(updateRegionImage(images, 2, &shown));
  EXPECT_EQ(shown.Canvas->Pixels[2][2], clBlue);
  // Index 3 is past the three pictures, so the call returns false and leaves the target bitmap as
  // it was.
  EXPECT_FALSE(updateRegionImage(images, 3, &shown));
  EXPECT_EQ(shown.Canvas->Pixels[2][2], clBlue) << "a missing picture leaves the last one";
}

TEST(TitleLine, CaptionCutBeforeTheCreditAndCreditCentred) {
  TLabel title{nullptr}, credit{nullptr};
  title.Left = 26;
  credit.Caption = "credits";
  // The title starts at x 26, and 769 is the right edge that the credit is centred against.
  const TTitleLine line{&title, &credit, 769};

  updateTitleLabel(line, "Campaign", "Mini");
  EXPECT_EQ(title.Caption, "Campaign - Mini");
  centreKelmLabel(line);
  const int end = title.Left + title.Width;
  // The credit is centred in the gap from the title's end to 769. With an end of 200 and a width
  // of 40: 200 + 284 − 20 = 464, which leaves gaps of 264 and 265, within the allowed 2 from
  // integer halving.
  EXPECT_EQ(credit.Left, end + (769 - end) / 2 - credit.Width / 2);
  const int leftGap = credit.Left - end, rightGap = 769 - (credit.Left + credit.Width);
  EXPECT_LE(std::abs(leftGap - rightGap), 2);

  // A 200-character subtitle cannot fit, so the caption ends in ".." and stops at least 20 pixels
  // before the credit's width counted back from 769.
  updateTitleLabel(line, "Campaign", std::string(200, 'x'));
  const std::string cut = title.Caption;
  EXPECT_EQ(cut.substr(cut.size() - 2), "..");
  EXPECT_LE(title.Left + title.Width, 769 - credit.Width - 20 + 0);
}
