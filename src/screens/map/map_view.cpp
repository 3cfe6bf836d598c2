/*
 * Turns clicks and hovers on the main screen's map into region selections. A click is located by
 * flood-filling the click point red on a copy of the clean picture and taking the first region
 * whose seed turned red. Space outside every region selects the nation, whose index is the region
 * count. Each selection sets the image's hint, rebuilds the map through the shared main_map
 * renderer from this view's settings, and calls the main screen's optional hooks. reselectRegion
 * replays a click at the selected region's first seed, so view changes redraw by the same path.
 */
#include "screens/map/map_view.h"

#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/gfx/canvas.h"
#include "screens/map/region_info.h"

namespace {
constexpr TColor kHitRed = RGB(255, 0, 0);
}

// Leaves the renderer reading this view's settings, and its land from the clean picture, for as
// long as both exist.
TMapView::TMapView(main_map& renderer) : renderer(renderer) {
  renderer.mainForm = &settings;
  settings.mapPicture = &mapBitmap;
}

int TMapView::nation() const { return game ? game->getNumRegions() : 0; }

// Seeds with x == -1 are skipped. If regions 3 and 7 both have seeds in the filled area, `last`
// false answers 3 and true answers 7. With no game the count is 0, so 0 comes back.
int regionAtRedFill(TGameXml* game, TBitmap& work, int x, int y, bool last) {
  const int nation = game ? game->getNumRegions() : 0;
  TCanvas* canvas = work.Canvas;
  canvas->Brush->Style = bsSolid;
  canvas->Brush->Color = kHitRed;
  // The fill spreads from (x, y) until it meets black pixels, so it covers the one region bounded
  // there.
  canvas->FloodFill(x, y, clBlack, fsBorder);
  int hit = nation;
  for (int i = 0; i < nation; ++i) {
    const TPoliticalUnit* region = game->getRegion(i);
    if (!region || !region->description) continue;
    for (const TPoint& seed : region->description->fill_positions)
      if (seed.x != -1 && canvas->GetPixel(seed.x, seed.y) == kHitRed) {
        if (!last) return i;
        hit = i;
      }
  }
  return hit;
}

int TMapView::hitRegion(TBitmap& work, int x, int y) const { return regionAtRedFill(game, work, x, y, false); }

void TMapView::rebuild(TBitmap& work) {
  // The origin is refreshed before drawing, because poll changes are kept out from under the
  // controls relative to where the image stands now.
  if (mapImage) settings.mapOrigin = TPoint{mapImage->Left, mapImage->Top};
  renderer.colourRegions(&work, game, viewMode, settings.shownPoll, settings.pollMode, fiveColourMap);
  renderer.drawLayers(&work, selectedRegion, game, helpLabel, fsButton, adsButton, targetedButton, momentumButton,
                      ballotButton, renderer.twoPartyPreference, showPercentageChanges, viewMode, fiveColourMap,
                      settings.pollListOffset);
  if (mapImage) mapImage->Picture->Assign(&work);
}

// `region` is a region index or the region count for the nation.
void TMapView::select(int region, TBitmap& work) {
  selectedRegion = region;
  if (region == nation()) {
    if (mapImage) mapImage->Hint = kCountryHint;
    // The red fill (if any) must not show.
    work.Assign(&mapBitmap);
    rebuild(work);
    if (refreshHud) refreshHud();
  } else {
    const TPoliticalUnit* unit = game->getRegion(region);
    // With no unit or description the hint keeps its previous text.
    if (mapImage && unit && unit->description) mapImage->Hint = regionInfoText(*unit->description);
    if (refreshHud) refreshHud();
    rebuild(work);
  }
  if (syncActivityRegion) syncActivityRegion(selectedRegion);
}

void TMapView::mapImageMouseUp(int x, int y) {
  if (!game) return;
  TBitmap work;
  // The fill goes on a copy, so mapBitmap stays clean for the next hit test.
  work.Assign(&mapBitmap);
  select(hitRegion(work, x, y), work);
}

void TMapView::reselectRegion() {
  if (!game) return;
  TPoint seed;
  // An out-of-range index or a region without seeds falls through to the nation.
  const TPoliticalUnit* unit = selectedRegion >= 0 && selectedRegion < nation() ? game->getRegion(selectedRegion) : nullptr;
  if (unit && unit->description && unit->description->GetNumFillPositions() > 0) {
    seed = unit->description->GetFillPosition(0);
    mapImageMouseUp(seed.x, seed.y);
    return;
  }
  // The whole country needs no click: whatever lies at the map's corner, the
  // nation stays selected.
  TBitmap work;
  // The empty bitmap is enough: the nation branch of select fills it from the clean picture.
  select(nation(), work);
}

void TMapView::refreshMap() {
  reselectRegion();
  if (drawScreen) drawScreen();
}

void TMapView::formMouseUp(int x, int y) {
  if (busy) return;
  if (endFormDrag) endFormDrag();
  if (clickHotSpots) clickHotSpots(x, y);
  if (!mapImage) return;
  const int left = mapImage->Left, top = mapImage->Top;
  // The bounds are strict, so the image's edge pixels are ignored. With Left 10, x = 11 reaches
  // the map as x = 1, and x = 10 is dropped.
  if (x > left && x < left + mapImage->Width && y > top && y < top + mapImage->Height) {
    mapImageMouseUp(x - left, y - top);
    if (drawScreen) drawScreen();
  }
}

void TMapView::formMouseMove(int x, int y) {
  if (busy) return;
  if (moveFormDrag) moveFormDrag();
  // Captured before hoverHotSpots can change the caption, so entering and leaving can be told
  // apart.
  previousHelpText = helpLabel ? helpLabel->Caption : std::string();
  if (!hoverHotSpots || !hoverHotSpots(x, y)) return;
  const std::string now = helpLabel ? helpLabel->Caption : std::string();
  // Only these two buttons' hover changes what the map draws at once.
  const auto crosses = [&](const TControl* button) {
    if (!button) return false;
    // True when the help now shows the button's hint (entered) or showed it and has changed
    // (left).
    return now == button->Hint || (previousHelpText == button->Hint && now != previousHelpText);
  };
  if (crosses(fsButton) || crosses(adsButton)) reselectRegion();
  if (drawScreen) drawScreen();
}
