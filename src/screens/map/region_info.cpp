/*
 * Builds the texts shown beside the map and fits each one into its label's width in that label's
 * own font, cutting it with a short suffix when it runs over. The region panel and the title band
 * are laid out against fixed right edges that the caller passes in.
 */
#include "screens/map/region_info.h"

#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/news_polls/poll_data.h"
#include "platform/forms/label.h"
#include "platform/gfx/image_list.h"
#include "shared/chance.h"
#include "shared/text_pages.h"

namespace {

// A label's caption cut to a width in its own font.
void setFitted(TLabel* label, const std::string& text, const std::string& suffix, int width) {
  // The suffix marks a cut, for example "..." after a name that was shortened.
  label->Caption = fitTextToWidth(text, suffix, width, label->Font->Name, label->Font->Size);
}

}  // namespace

std::string regionInfoText(const TPoliticalUnitDescription& d) {
  return d.nickname + " / Population: " + thousandsText(d.population) +
         " / Date of entry into the union: " + std::to_string(d.year_of_entry) + " / Motto: " + d.motto + ".";
}

std::string regionTitleText(const TPoliticalUnitDescription& d) {
  const std::string& display = d.GetDisplayName();
  // A name "A" with display name "B" gives "A (B)"; equal names give "A".
  return display == d.name ? d.name : d.name + " (" + display + ")";
}

void updateRegionTitle(const TRegionTitleLabels& labels, const TPoliticalUnit& region, const TPollData* poll,
                       bool primaries) {
  const std::string name = region.description ? regionTitleText(*region.description) : std::string();
  // Four pixels are kept clear of the frame: with frameLeft 500 and Left 300, the name gets 196.
  setFitted(labels.regionLabel, name, "...", labels.frameLeft - labels.regionLabel->Left - 4);
  labels.electoralVotesLabel->Caption.clear();
  std::string status;
  // Without a poll the status stays empty; mode 1 asks for the primaries race.
  if (poll) poll->GetRegionStatus(&region, primaries ? 1 : 0, &status);
  setFitted(labels.howMuchAheadLabel, status, "..", labels.frameLeft - labels.howMuchAheadLabel->Left);
}

bool updateRegionImage(const TImageList& regionImages, int selected, TBitmap* regionImage) {
  // A null bitmap answers false without touching the list.
  return regionImage && regionImages.GetBitmap(selected, regionImage);
}

void updateTitleLabel(const TTitleLine& line, const std::string& applicationTitle, const std::string& scenarioName) {
  TLabel* title = line.applicationTitleLabel;
  // The title's room ends 20 pixels short of the credit label, whose width is subtracted from the
  // button's left edge.
  setFitted(title, applicationTitle + " - " + scenarioName, "..",
            line.closeLeft - line.kelmLabel->Width - title->Left - 20);
}

void centreKelmLabel(const TTitleLine& line) {
  const int titleEnd = line.applicationTitleLabel->Left + line.applicationTitleLabel->Width;
  // With titleEnd 400, closeLeft 600 and a credit width of 50, Left = 400 + 100 - 25 = 475.
  line.kelmLabel->Left = titleEnd + (line.closeLeft - titleEnd) / 2 - line.kelmLabel->Width / 2;
}
