// The campaign map: a copy of the scenario's map picture with every region
// flood-filled after the poll shown, then the overlays of the viewing mode
// (trail, selection disc, candidates' flags, names with strategy marks,
// padlocks and poll changes, ballot marks, foot-soldier boxes, ad posts,
// momentum arrows). It draws only into the bitmap it is given.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"

class TBitmap;
class TCanvas;
class TControl;
class TGameXml;
class TLabel;
class TParty;
class TPlayer;
class TPoliticalUnit;
class TPollData;

// What the map reads from the main screen besides its call arguments.
struct TMapSettings {
  // 0 general election, 1 the primaries of selectedParty.
  int pollMode = 0;
  TParty* selectedParty = nullptr;
  // First candidate (primaries) or party (general) of the columns.
  int pollListOffset = 0;
  // 1: the trail of the current candidate, 0: that of his running mate.
  int activityForLeader = 1;
  // The poll every panel and the map show; may be null before any poll.
  TPollData* shownPoll = nullptr;
  // The clean picture the drawn bitmaps are copies of: where the map's land
  // lies is read from it once, not at every rebuild. Without it, from the
  // bitmap being drawn.
  const TBitmap* mapPicture = nullptr;
  // Controls the screen draws over the map (those shown count), and where
  // the map's picture stands on the screen: no poll change goes under one.
  std::vector<const TControl*> controlsOver;
  TPoint mapOrigin;
};

// One column of the layers that show up to four candidates or parties.
struct TMapColumn {
  int slot = 0;  // 0..3: the column's place
  TPlayer* player = nullptr;
  TColor colour = clBlack;
};

class main_map {
 public:
  static constexpr int kViewNormal = 0;
  static constexpr int kViewFootSoldiers = 1;
  static constexpr int kViewAds = 2;
  static constexpr int kViewMomentum = 4;
  static constexpr int kViewBallot = 5;

  explicit main_map(TMapSettings* mainForm = nullptr);
  ~main_map();

  TMapSettings* mainForm;
  // Kept in the save-file header; nothing drawn depends on them.
  int hareNiemeyer = 0;
  int twoPartyPreference = 0;
  int spareSetting = 0;
  // Where the ballot marks and the padlock are read from (once, then kept).
  std::string picturesFolder = "./graphics/general/english/main/";

  void colourRegions(TBitmap* bitmap, TGameXml* game, int viewMode, const TPollData* poll, int pollMode,
                     int fiveColourMap);
  void drawLayers(TBitmap* bitmap, int selectedRegion, TGameXml* game, const TLabel* helpLabel,
                  const TControl* fsButton, const TControl* adsButton, const TControl* targetedButton,
                  const TControl* momentumButton, const TControl* ballotButton, int twoPartyPreference,
                  int showPercentageChanges, int viewMode, int fiveColourMap, int listOffset);
  static void drawOutlinedText(TCanvas* canvas, TColor textColour, TColor outlineColour, const std::string& fontName,
                               int fontSize, int x, int y, const std::string& text, bool shadowOnly);

  // The fill of a region of status s with base colour b; -1 (no poll data)
  // and unknown statuses are grey.
  static TColor statusColour(int status, TColor base, int fiveColourMap);
  // The poll change shown beside a name; empty when it rounds to nothing.
  static std::string pollChangeText(double change);
  // The same as drawn: a fall's sign is a true minus, as wide as a plus.
  static std::string drawnPollChange(const std::string& text);
  // How many times the map's land has been read from a picture.
  int landReads() const { return landReads_; }
  // Where on the map a text may stand (defined with the renderer).
  struct Land;
  // The columns of the layers, skipped parties left out (their slot stays).
  std::vector<TMapColumn> columns(TGameXml* game, int listOffset) const;

 private:
  struct Context;
  // The land of the picture the settings name, read again only when that
  // picture or the regions' seeds change; else of the bitmap given.
  const Land& landOf(const TBitmap* bitmap, TGameXml* game);
  // The shown controls over the map, in map picture coordinates.
  std::vector<TRect> controlsOver() const;
  // The region's status in the poll, -1 without poll data.
  int regionStatus(const TPollData* poll, const TPoliticalUnit* region, int pollMode) const;
  bool onBallot(TGameXml* game, const TPoliticalUnit* region, int pollMode) const;
  bool contestHeld(const TPoliticalUnit* region) const;
  bool isNormalView(int viewMode, const TLabel* helpLabel, const std::vector<const TControl*>& buttons) const;
  void drawCampaignTrail(Context& c) const;
  void drawTrailSegment(const Context& c, int from, int to) const;
  void drawSelectionMarker(Context& c) const;
  void drawCandidateIcons(Context& c) const;
  void drawRegionNames(const Context& c);
  void drawBallotLayer(const Context& c);
  void drawFootSoldierLayer(const Context& c) const;
  void drawAdLayer(const Context& c) const;
  void drawMomentumLayer(const Context& c) const;
  // The picture of that name, read once; null (reported) when unreadable.
  const TBitmap* picture(const std::string& name);

  std::vector<std::pair<std::string, std::unique_ptr<TBitmap>>> pictures_;
  std::unique_ptr<Land> land_;
  int landReads_ = 0;
};
