// The texts beside the map: the selected region's name and how the race
// stands there, its picture and information line, and the title band.
#pragma once

#include <string>

class TBitmap;
class TImageList;
class TLabel;
class TPoliticalUnit;
class TPoliticalUnitDescription;
class TPollData;

// "<nickname> / Population: <#,###> / Date of entry into the union: <year> /
// Motto: <motto>."
std::string regionInfoText(const TPoliticalUnitDescription& description);
// The name, with the display text in parentheses when it differs.
std::string regionTitleText(const TPoliticalUnitDescription& description);

// The labels of the region panel; both texts end at the picture frame.
struct TRegionTitleLabels {
  TLabel* regionLabel;
  TLabel* howMuchAheadLabel;
  TLabel* electoralVotesLabel;
  int frameLeft;
};
// The region (or the nation) named, and its status in the poll: the
// candidates' race when `primaries`, else the parties'. No poll, no status.
void updateRegionTitle(const TRegionTitleLabels& labels, const TPoliticalUnit& region, const TPollData* poll,
                       bool primaries);
// Picture `selected` of the list (the nation's is the last); false when
// the list has no such picture, leaving the bitmap as it was.
bool updateRegionImage(const TImageList& regionImages, int selected, TBitmap* regionImage);

// The title band: the title label, the credit label and the close button's
// left edge that both stay clear of.
struct TTitleLine {
  TLabel* applicationTitleLabel;
  TLabel* kelmLabel;
  int closeLeft;
};
void updateTitleLabel(const TTitleLine& line, const std::string& applicationTitle, const std::string& scenarioName);
// Centres the credit label between the end of the title and the button.
void centreKelmLabel(const TTitleLine& line);
