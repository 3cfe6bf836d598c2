// The main screen's map as the player uses it: a click picks the region
// under it (found by colour: the click point is filled red on a clean copy
// and the first region whose seed turned red is hit), empty space picks the
// whole country, and every pick rebuilds the picture through the renderer.
// The main screen owns one, fills in its controls and hooks, and routes its
// mouse-up and mouse-move events here.
#pragma once

#include <functional>
#include <string>

#include "platform/gfx/bitmap.h"
#include "screens/map/main_map.h"

class TControl;
class TGameXml;
class TImage;
class TLabel;

// Fills the area around (x, y) of the work bitmap red up to black borders
// and answers the region whose seed point turned red: the first in region
// order, or the last when `last`; the nation (the region count) when none.
int regionAtRedFill(TGameXml* game, TBitmap& work, int x, int y, bool last);

class TMapView {
 public:
  static constexpr const char* kCountryHint =
      "Click on a region to select that region, or on the empty space to select the entire country.";

  explicit TMapView(main_map& renderer);

  main_map& renderer;
  // The renderer reads these; the main screen keeps them current.
  TMapSettings settings;
  TGameXml* game = nullptr;
  // The clean picture of the scenario's map; never drawn on.
  TBitmap mapBitmap;
  // The control that shows the rebuilt map (its picture) and its hint.
  TImage* mapImage = nullptr;
  TLabel* helpLabel = nullptr;
  TControl* fsButton = nullptr;
  TControl* adsButton = nullptr;
  TControl* targetedButton = nullptr;
  TControl* momentumButton = nullptr;
  TControl* ballotButton = nullptr;

  int selectedRegion = 0;
  int viewMode = 0;
  int fiveColourMap = 0;
  int showPercentageChanges = 0;
  // Network turn exchanges: the mouse does nothing meanwhile.
  bool busy = false;
  std::string previousHelpText;

  // The main screen's parts the map calls on.
  std::function<void()> refreshHud;
  std::function<void()> drawScreen;  // compose and paint
  std::function<void()> endFormDrag;
  std::function<void()> moveFormDrag;
  std::function<void(int x, int y)> clickHotSpots;
  // True when a hover state changed.
  std::function<bool(int x, int y)> hoverHotSpots;
  // The open activity panel takes the selected region.
  std::function<void(int region)> syncActivityRegion;

  // x, y in map picture coordinates.
  void mapImageMouseUp(int x, int y);
  // x, y in form coordinates.
  void formMouseUp(int x, int y);
  void formMouseMove(int x, int y);
  // Rebuilds the map at the current selection.
  void reselectRegion();
  void refreshMap();

 private:
  int nation() const;
  // The region whose seed lies in the area filled red on the work bitmap;
  // the nation when none.
  int hitRegion(TBitmap& work, int x, int y) const;
  void rebuild(TBitmap& work);
  void select(int region, TBitmap& work);
};
