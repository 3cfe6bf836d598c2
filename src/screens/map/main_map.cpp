#include "screens/map/main_map.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "data/activities/activity.h"
#include "data/ads/ad_box.h"
#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/ballot.h"
#include "data/elections/election_event.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/region_info.h"
#include "data/regions/vote_categories.h"
#include "engine/game_xml.h"
#include "engine/player_graphic_ink.h"
#include "platform/forms/control.h"
#include "platform/forms/label.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/errors.h"
#include "shared/chance.h"
#include "shared/drawing.h"

namespace {

constexpr TColor kGrey = RGB(128, 128, 128);
constexpr TColor kSilver = RGB(192, 192, 192);
constexpr TColor kNavy = RGB(0, 0, 128);
constexpr TColor kTrailBlue = RGB(0, 128, 255);
constexpr TColor kDiscBlue = RGB(0, 0, 255);
constexpr TColor kDiscRim = RGB(128, 255, 255);
constexpr int kColumns = 4;
constexpr int kDiscSize = 24;

const TPoliticalUnitDescription* describe(const TPoliticalUnit* region) {
  return region ? region->description.get() : nullptr;
}

// The region's first seed point, if it has one.
bool firstSeed(const TPoliticalUnit* region, TPoint& seed) {
  const TPoliticalUnitDescription* d = describe(region);
  if (!d || d->fill_positions.empty() || d->fill_positions[0].x == -1) return false;
  seed = d->fill_positions[0];
  return true;
}

TLeader* currentLeader(TGameXml* game) { return game->currentPlayer ? game->currentPlayer->leader.get() : nullptr; }

// An outlined text covers its cell and one pixel around it.
TRect inkOf(const TRect& cell) { return TRect{cell.Left - 1, cell.Top - 1, cell.Right + 1, cell.Bottom + 1}; }

// Two inks read apart only with a clear pixel between them.
bool touching(const TRect& a, const TRect& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

TRect grown(const TRect& r, int by) { return TRect{r.Left - by, r.Top - by, r.Right + by, r.Bottom + by}; }

// How many pixels lie clear between two rectangles, the larger of the two
// directions; 0 or less when they touch or overlap.
int gapBetween(const TRect& a, const TRect& b) {
  return std::max({b.Left - a.Right, a.Left - b.Right, b.Top - a.Bottom, a.Top - b.Bottom});
}

}  // namespace

// Land is any pixel of the map picture that is neither a border line (black)
// nor outside the map: an area between black lines that reaches the
// picture's edge and holds no region's seed point (the sea round the map).
// Kept as running sums of the pixels that are not land, so that a rectangle
// is checked at once; likewise of the pixels of any region's areas (those
// that hold its seeds), and, per region, of the pixels in the box round its
// areas that are not its own.
struct main_map::Land {
  // Running sums over a box: what lies outside the box counts as not held.
  struct Sums {
    TRect box;
    std::vector<int> sums;  // (box width + 1) x (box height + 1)
    int at(int x, int y) const {
      return sums[static_cast<size_t>(y) * static_cast<size_t>(box.Width() + 1) + static_cast<size_t>(x)];
    }
    template <typename Out>
    void read(const TRect& area, Out out) {
      box = area;
      const int w = box.Width(), h = box.Height();
      sums.assign(static_cast<size_t>(w + 1) * static_cast<size_t>(h + 1), 0);
      const auto sum = [&](int x, int y) -> int& {
        return sums[static_cast<size_t>(y) * static_cast<size_t>(w + 1) + static_cast<size_t>(x)];
      };
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          sum(x + 1, y + 1) = sum(x, y + 1) + sum(x + 1, y) - sum(x, y) + (out(box.Left + x, box.Top + y) ? 1 : 0);
    }
    // How many pixels of r within the box are counted.
    int count(const TRect& r) const {
      const int l = std::max(r.Left, box.Left) - box.Left, t = std::max(r.Top, box.Top) - box.Top;
      const int ri = std::min(r.Right, box.Right) - box.Left, b = std::min(r.Bottom, box.Bottom) - box.Top;
      if (l >= ri || t >= b) return 0;
      return at(ri, b) - at(l, b) - at(ri, t) + at(l, t);
    }
    // The pixels of r within the box.
    int area(const TRect& r) const {
      const int wide = std::min(r.Right, box.Right) - std::max(r.Left, box.Left);
      const int high = std::min(r.Bottom, box.Bottom) - std::max(r.Top, box.Top);
      return wide > 0 && high > 0 ? wide * high : 0;
    }
    bool holds(const TRect& r) const {
      if (r.Left < box.Left || r.Top < box.Top || r.Right > box.Right || r.Bottom > box.Bottom || r.Left >= r.Right ||
          r.Top >= r.Bottom)
        return false;
      const int l = r.Left - box.Left, t = r.Top - box.Top, ri = r.Right - box.Left, b = r.Bottom - box.Top;
      return at(ri, b) - at(l, b) - at(ri, t) + at(l, t) == 0;
    }
  };
  int width = 0, height = 0;
  Sums notLand;
  Sums regions;              // the pixels of any region's areas
  std::vector<Sums> notOwn;  // by region
  // What it was read from: the picture's pixels, shared with it while
  // neither changes, so that the same picture compares at once.
  QImage source;
  std::vector<std::vector<TPoint>> seeds;  // by region

  void read(const TBitmap& bitmap, const std::vector<std::vector<TPoint>>& seedPoints) {
    TCanvas* canvas = bitmap.Canvas;
    const int w = bitmap.Width, h = bitmap.Height;
    width = w;
    height = h;
    seeds = seedPoints;
    const auto at = [&](int x, int y) {
      return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    };
    // Each area as a flood fill finds it: 4-connected, up to black.
    std::vector<int> areaOf(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (canvas->GetPixel(x, y) == clBlack) areaOf[at(x, y)] = -2;
    struct Area {
      TRect box;
      bool edge = false, seeded = false;
    };
    std::vector<Area> areas;
    std::vector<TPoint> pixels;
    for (int y0 = 0; y0 < h; ++y0)
      for (int x0 = 0; x0 < w; ++x0) {
        if (areaOf[at(x0, y0)] != -1) continue;
        const int id = static_cast<int>(areas.size());
        Area a{TRect{x0, y0, x0 + 1, y0 + 1}};
        pixels.assign(1, TPoint{x0, y0});
        areaOf[at(x0, y0)] = id;
        for (size_t k = 0; k < pixels.size(); ++k) {
          const TPoint p = pixels[k];
          a.box = TRect{std::min(a.box.Left, p.x), std::min(a.box.Top, p.y), std::max(a.box.Right, p.x + 1),
                        std::max(a.box.Bottom, p.y + 1)};
          a.edge = a.edge || p.x == 0 || p.y == 0 || p.x == w - 1 || p.y == h - 1;
          for (const TPoint n :
               {TPoint{p.x + 1, p.y}, TPoint{p.x - 1, p.y}, TPoint{p.x, p.y + 1}, TPoint{p.x, p.y - 1}}) {
            if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h || areaOf[at(n.x, n.y)] != -1) continue;
            areaOf[at(n.x, n.y)] = id;
            pixels.push_back(n);
          }
        }
        areas.push_back(a);
      }
    std::vector<std::vector<int>> own(seeds.size());
    for (size_t r = 0; r < seeds.size(); ++r)
      for (const TPoint& p : seeds[r]) {
        if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) continue;
        const int id = areaOf[at(p.x, p.y)];
        if (id < 0) continue;
        areas[static_cast<size_t>(id)].seeded = true;
        if (std::find(own[r].begin(), own[r].end(), id) == own[r].end()) own[r].push_back(id);
      }
    notLand.read(TRect{0, 0, w, h}, [&](int x, int y) {
      const int id = areaOf[at(x, y)];
      return id < 0 || (areas[static_cast<size_t>(id)].edge && !areas[static_cast<size_t>(id)].seeded);
    });
    regions.read(TRect{0, 0, w, h}, [&](int x, int y) {
      const int id = areaOf[at(x, y)];
      return id >= 0 && areas[static_cast<size_t>(id)].seeded;
    });
    notOwn.assign(seeds.size(), Sums{});
    for (size_t r = 0; r < seeds.size(); ++r) {
      if (own[r].empty()) continue;
      TRect box = areas[static_cast<size_t>(own[r][0])].box;
      for (const int id : own[r]) {
        const TRect& b = areas[static_cast<size_t>(id)].box;
        box = TRect{std::min(box.Left, b.Left), std::min(box.Top, b.Top), std::max(box.Right, b.Right),
                    std::max(box.Bottom, b.Bottom)};
      }
      notOwn[r].read(box, [&](int x, int y) {
        return std::find(own[r].begin(), own[r].end(), areaOf[at(x, y)]) == own[r].end();
      });
    }
  }

  // Every pixel of r lies in the picture and on land.
  bool holds(const TRect& r) const { return notLand.holds(r); }
  // Every pixel of r lies in the areas of the region.
  bool inRegion(int region, const TRect& r) const {
    return region >= 0 && region < static_cast<int>(notOwn.size()) && notOwn[static_cast<size_t>(region)].holds(r);
  }
  // Some pixel of r lies in another region's areas (an area two regions
  // seed counts as each one's own).
  bool inOthers(int region, const TRect& r) const {
    int own = 0;
    if (region >= 0 && region < static_cast<int>(notOwn.size())) {
      const Sums& n = notOwn[static_cast<size_t>(region)];
      own = n.area(r) - n.count(r);
    }
    return regions.count(r) > own;
  }
  // The box round the region's areas; empty without any.
  TRect regionBox(int region) const {
    return region >= 0 && region < static_cast<int>(notOwn.size()) ? notOwn[static_cast<size_t>(region)].box : TRect{};
  }
};

namespace {

// A region's name as drawn and its poll change, before either is drawn.
struct TMapLabel {
  int region = 0;
  std::string name;  // with the strategy mark
  int x = 0, y = 0;
  TColor text = clWhite, outline = clBlack;
  bool held = false;  // a padlock follows the name
  TRect nameInk;      // name, outline and padlock
  std::string change;  // as drawn
  TPoint changeAt;
};

// Places within this many pixels of the change's first place are searched.
constexpr int kSearchReach = 24;

// The offsets of the search, nearest first; at one distance lower, then
// further left, first.
const std::vector<TPoint>& searchOffsets() {
  static const std::vector<TPoint> offsets = [] {
    std::vector<TPoint> out;
    for (int dy = -kSearchReach; dy <= kSearchReach; ++dy)
      for (int dx = -kSearchReach; dx <= kSearchReach; ++dx)
        if (dx != 0 || dy != 0) out.push_back({dx, dy});
    std::stable_sort(out.begin(), out.end(), [](const TPoint& a, const TPoint& b) {
      const int da = a.x * a.x + a.y * a.y, db = b.x * b.x + b.y * b.y;
      if (da != db) return da < db;
      if (a.y != b.y) return a.y > b.y;
      return a.x < b.x;
    });
    return out;
  }();
  return offsets;
}

// A change is beside another name when fewer clear pixels than this part
// their inks: twice the room the first place leaves to its own name.
constexpr int kBeside = 4;

// A change stands whole on the map's land with a clear pixel round its ink
// (from the map's edge and from every border line alike), off every control
// drawn over the map and every mark drawn before the names (flags, their
// poles, the selection disc), and apart from every name and every change
// placed before it. Each change first takes the place left of its name (the
// name as drawn, a strategy mark included), lower by half its height; those
// places are kept first. A change that cannot stand there, or that would
// touch one kept before it, takes the first such place under its name, over
// it or right of it (under or over first: right of a name is where the
// eastern neighbour's own change would be looked for), else the nearest to
// the first place; a moved change stands in its own region with no other
// name beside it, or nearer its own name than any other and on no pixel of
// another region's land, so that it is read as that name's (with the disc
// on a selected name in its first place, the nearest clear place may lie in
// a neighbour's land). Where no such place is near, the nearest inside its
// own region's areas with a clear pixel round it; then, with a smaller gap,
// the nearest that keeps to all that but the clear pixel from the lines, the
// first place if it keeps to all that but the land, the nearest inside its
// own region's areas; a region too crowded for that gives up first the
// flags, then the disc (a change under a control is not seen at all). The
// last resort is the nearest place in the picture that is neither on nor
// beside another name or change nor on other regions' land, then one that
// may be on it, and the first place when none is.
void placePollChanges(TCanvas* canvas, const main_map::Land& land, const std::vector<TRect>& controls,
                      const std::vector<TRect>& marks, const std::vector<TRect>& disc,
                      std::vector<TMapLabel>& labels) {
  std::vector<TRect> kept;
  const auto cellAt = [](const TPoint& at, int w, int h) { return TRect{at.x, at.y, at.x + w, at.y + h}; };
  const auto inPicture = [&](const TRect& ink) {
    return ink.Left >= 0 && ink.Top >= 0 && ink.Right <= land.width && ink.Bottom <= land.height;
  };
  const auto offAll = [&](const TRect& ink, const std::vector<TRect>& rects) {
    return std::none_of(rects.begin(), rects.end(), [&](const TRect& r) { return touching(ink, r); });
  };
  const auto visible = [&](const TRect& ink) { return offAll(ink, controls); };
  const auto offDisc = [&](const TRect& ink) { return visible(ink) && offAll(ink, disc); };
  const auto uncovered = [&](const TRect& ink) { return offDisc(ink) && offAll(ink, marks); };
  const auto apart = [&](const TRect& ink) {
    for (const TMapLabel& l : labels)
      if (touching(ink, l.nameInk)) return false;
    return offAll(ink, kept);
  };
  const auto readsAsOwn = [&](const TRect& ink, const TMapLabel& own) {
    const int gap = gapBetween(ink, own.nameInk);
    bool nearest = true, beside = false;
    for (const TMapLabel& l : labels) {
      if (&l == &own) continue;
      const int other = gapBetween(ink, l.nameInk);
      nearest = nearest && other > gap;
      beside = beside || other <= kBeside;
    }
    return (nearest && !land.inOthers(own.region, ink)) || (!beside && land.inRegion(own.region, ink));
  };
  const auto notBeside = [&](const TRect& ink, const TMapLabel& own) {
    for (const TMapLabel& l : labels)
      if (&l != &own && gapBetween(ink, l.nameInk) <= kBeside) return false;
    return true;
  };
  std::vector<bool> placed(labels.size(), false);
  for (size_t i = 0; i < labels.size(); ++i) {
    TMapLabel& l = labels[i];
    if (l.change.empty()) continue;
    const int w = canvas->TextWidth(l.change), h = canvas->TextHeight(l.change);
    l.changeAt = TPoint{l.x - w - 4, l.y + h / 2};
    const TRect ink = inkOf(cellAt(l.changeAt, w, h));
    if (!land.holds(grown(ink, 1)) || !uncovered(ink) || !apart(ink)) continue;
    kept.push_back(ink);
    placed[i] = true;
  }
  for (size_t i = 0; i < labels.size(); ++i) {
    TMapLabel& l = labels[i];
    if (l.change.empty() || placed[i]) continue;
    const int w = canvas->TextWidth(l.change), h = canvas->TextHeight(l.change);
    const TPoint first = l.changeAt;
    const auto inkAt = [&](const TPoint& p) { return inkOf(cellAt(p, w, h)); };
    std::vector<TPoint> places{first, TPoint{l.x, l.nameInk.Bottom + 2}, TPoint{l.x, l.nameInk.Top - h - 2},
                               TPoint{l.nameInk.Right + 3, first.y}};
    for (const TPoint& d : searchOffsets()) places.push_back({first.x + d.x, first.y + d.y});
    const auto clear = [&](const TRect& ink) { return uncovered(ink) && apart(ink) && readsAsOwn(ink, l); };
    const auto firstOf = [&](size_t from, const auto& fits) -> std::optional<TPoint> {
      for (size_t k = from; k < places.size(); ++k)
        if (fits(inkAt(places[k]))) return places[k];
      return std::nullopt;
    };
    // Anywhere in the region's own areas, nearest the first place, with
    // `ring` pixels of them round the ink, off what `shows` keeps it off.
    const auto inOwnRegion = [&](int ring, const auto& shows) -> std::optional<TPoint> {
      const TRect box = land.regionBox(l.region);
      std::optional<TPoint> best;
      long bestDistance = 0;
      for (int y = box.Top + 1 + ring; y + h + 1 + ring <= box.Bottom; ++y)
        for (int x = box.Left + 1 + ring; x + w + 1 + ring <= box.Right; ++x) {
          const long dx = x - first.x, dy = y - first.y, d = dx * dx + dy * dy;
          if (best && d >= bestDistance) continue;
          const TRect ink = inkAt({x, y});
          if (land.inRegion(l.region, grown(ink, ring)) && shows(ink) && apart(ink) && notBeside(ink, l)) {
            best = TPoint{x, y};
            bestDistance = d;
          }
        }
      return best;
    };
    std::optional<TPoint> chosen =
        firstOf(1, [&](const TRect& ink) { return land.holds(grown(ink, 1)) && clear(ink); });
    if (!chosen) chosen = inOwnRegion(1, uncovered);
    if (!chosen) chosen = firstOf(0, [&](const TRect& ink) { return land.holds(ink) && clear(ink); });
    if (!chosen && inPicture(inkAt(first)) && clear(inkAt(first))) chosen = first;
    if (!chosen) chosen = inOwnRegion(0, uncovered);
    if (!chosen) chosen = inOwnRegion(0, offDisc);
    if (!chosen) chosen = inOwnRegion(0, visible);
    if (!chosen)
      chosen = firstOf(0, [&](const TRect& ink) {
        return inPicture(ink) && apart(ink) && notBeside(ink, l) && !land.inOthers(l.region, ink);
      });
    if (!chosen)
      chosen = firstOf(0, [&](const TRect& ink) { return inPicture(ink) && apart(ink) && notBeside(ink, l); });
    l.changeAt = chosen.value_or(first);
    kept.push_back(inkAt(l.changeAt));
  }
}

}  // namespace

struct main_map::Context {
  TBitmap* bitmap;
  TCanvas* canvas;
  TGameXml* game;
  int selectedRegion;
  int viewMode;
  int fiveColourMap;
  int showPercentageChanges;
  int listOffset;
  int pollMode;
  const TPollData* poll;
  std::vector<TMapColumn> columns;
  // Read only when poll changes are drawn.
  const Land* land = nullptr;
  // What the layers under the names drew that a poll change keeps off:
  // flags with their poles, and apart from them the selection disc (a
  // crowded region gives up the flags first).
  std::vector<TRect> marks;
  std::vector<TRect> disc;
};

main_map::main_map(TMapSettings* mainForm) : mainForm(mainForm) {}
main_map::~main_map() = default;

TColor main_map::statusColour(int status, TColor base, int fiveColourMap) {
  switch (status) {
    case 0:
      return fiveColourMap == 1 ? clWhite : base;
    case 1:
    case 2:
      return base;
    case 3:
    case 4:
      return shadeColour(base, false, 30);
    default:
      return kGrey;
  }
}

std::string main_map::pollChangeText(double change) {
  const int d = static_cast<int>(roundTo(change, 1));
  const std::string t = signedNumberText(d, false, "");
  return t == "+-" ? std::string() : t;
}

std::string main_map::drawnPollChange(const std::string& text) {
  // The font's hyphen is two pixels wide: a dot beside the figure, and a
  // bar across a border line.
  if (!text.empty() && text[0] == '-') return "\xE2\x88\x92" + text.substr(1);
  return text;
}

const main_map::Land& main_map::landOf(const TBitmap* bitmap, TGameXml* game) {
  std::vector<std::vector<TPoint>> seeds(static_cast<size_t>(std::max(0, game->getNumRegions())));
  for (int i = 0; i < game->getNumRegions(); ++i)
    if (const TPoliticalUnitDescription* d = describe(game->getRegion(i))) seeds[static_cast<size_t>(i)] = d->fill_positions;
  const TBitmap* clean = mainForm ? mainForm->mapPicture : nullptr;
  if (clean && (clean->Width != bitmap->Width || clean->Height != bitmap->Height)) clean = nullptr;
  if (!land_) land_ = std::make_unique<Land>();
  if (!clean || land_->source.isNull() || land_->seeds != seeds || !(land_->source == clean->Image())) {
    // The bitmap drawn on is read before any layer covers it; the borders'
    // black is all the fills leave of the picture.
    land_->read(clean ? *clean : *bitmap, seeds);
    land_->source = clean ? clean->Image() : QImage();
    ++landReads_;
  }
  return *land_;
}

std::vector<TRect> main_map::controlsOver() const {
  std::vector<TRect> out;
  if (!mainForm) return out;
  for (const TControl* control : mainForm->controlsOver) {
    if (!control || control->ShowHint || control->Width <= 0 || control->Height <= 0) continue;
    TRect r = Bounds(control->Left - mainForm->mapOrigin.x, control->Top - mainForm->mapOrigin.y, control->Width,
                     control->Height);
    // The screen outlines its labels over the map, as the map's names; an
    // empty one draws nothing.
    if (const auto* label = dynamic_cast<const TLabel*>(control)) {
      if (label->Caption.empty()) continue;
      r = grown(r, 1);
    }
    out.push_back(r);
  }
  return out;
}

void main_map::drawOutlinedText(TCanvas* canvas, TColor textColour, TColor outlineColour, const std::string& fontName,
                                int fontSize, int x, int y, const std::string& text, bool shadowOnly) {
  ::drawOutlinedText(canvas, textColour, shadowOnly, text, y, x, fontSize, fontName, outlineColour);
}

int main_map::regionStatus(const TPollData* poll, const TPoliticalUnit* region, int pollMode) const {
  if (!poll || !GetRegionSeats(poll, region)) return -1;
  return poll->GetRegionStatus(region, pollMode);
}

// The ballot view's question: the selected party in its own contest (the
// primaries), or the current candidate's party in the general election.
bool main_map::onBallot(TGameXml* game, const TPoliticalUnit* region, int pollMode) const {
  const TParty* party = nullptr;
  const TElectionEvent* contest = nullptr;
  if (pollMode == 1) {
    party = mainForm ? mainForm->selectedParty : nullptr;
    if (party) contest = region->GetElectionEventForParty(party);
  } else {
    const TLeader* leader = currentLeader(game);
    party = leader ? leader->party : nullptr;
    contest = region->GetElectionEventForParty(nullptr);
  }
  if (!party || !contest || !contest->GetBallot()) return false;
  const TPartyOnBallot* entry = contest->GetBallot()->GetPartyOnBallotByName(party->id);
  return entry && entry->onBallot;
}

bool main_map::contestHeld(const TPoliticalUnit* region) const {
  const TParty* party = mainForm ? mainForm->selectedParty : nullptr;
  const TElectionEvent* contest = party ? region->GetElectionEventForParty(party) : nullptr;
  return contest && contest->held;
}

void main_map::colourRegions(TBitmap* bitmap, TGameXml* game, int viewMode, const TPollData* poll, int pollMode,
                             int fiveColourMap) {
  if (!bitmap || !game) return;
  TCanvas* canvas = bitmap->Canvas;
  const TBrushStyle oldStyle = canvas->Brush->Style;
  for (int i = 0; i < game->getNumRegions(); ++i) {
    const TPoliticalUnit* region = game->getRegion(i);
    const TPoliticalUnitDescription* d = describe(region);
    if (!d) continue;
    const int s = regionStatus(poll, region, pollMode);
    TColor c = kGrey;
    TColor h = kGrey;
    if (viewMode == kViewBallot) {
      if (onBallot(game, region, pollMode)) {
        const TParty* party = pollMode == 1 ? mainForm->selectedParty : currentLeader(game)->party;
        c = party->GetSecondColour();
      }
    } else if (s >= 0) {
      bool known = false;
      TColor b = kGrey;
      if (pollMode == 1) {
        const TLeader* first = poll->GetFrontRunner(region);
        if (first && first->player) {
          b = first->player->GetColour();
          h = first->player->GetLightColour();
          known = true;
        }
      } else if (const TParty* first = poll->GetRankedParty(1, region)) {
        b = first->GetSecondColour();
        h = first->GetColour();
        known = true;
      }
      c = known ? statusColour(s, b, fiveColourMap) : kGrey;
      if (!known) h = kGrey;
    }
    canvas->Brush->Style = bsSolid;
    canvas->Brush->Color = c;
    for (const TPoint& seed : d->fill_positions)
      if (seed.x != -1) canvas->FloodFill(seed.x, seed.y, clBlack, fsBorder);
    if (viewMode == kViewNormal && fiveColourMap == 1 && s == 1) {
      // The hatch brush leaves its gaps alone, so the base colour shows.
      canvas->Brush->Style = bsFDiagonal;
      canvas->Brush->Color = h;
      for (const TPoint& seed : d->fill_positions)
        if (seed.x != -1) canvas->FloodFill(seed.x, seed.y, clBlack, fsBorder);
    }
  }
  canvas->Brush->Style = oldStyle;
}

std::vector<TMapColumn> main_map::columns(TGameXml* game, int listOffset) const {
  std::vector<TMapColumn> out;
  const int pollMode = mainForm ? mainForm->pollMode : 0;
  if (pollMode == 1) {
    const TParty* party = mainForm->selectedParty;
    if (!party) return out;
    for (int j = 0; j < kColumns; ++j) {
      const TLeader* leader = party->GetLeader(listOffset + j);
      if (!leader) break;
      if (leader->player) out.push_back({j, leader->player, leader->player->GetColour()});
    }
    return out;
  }
  TParties* parties = game->getParties();
  if (!parties) return out;
  for (int j = 0; j < kColumns; ++j) {
    const TParty* party = parties->GetParty(listOffset + j);
    if (!party) break;
    if (party->GetLeaderCount() != 1) continue;
    const TLeader* leader = party->GetLeader(0);
    if (leader && leader->player) out.push_back({j, leader->player, party->GetSecondColour()});
  }
  return out;
}

bool main_map::isNormalView(int viewMode, const TLabel* helpLabel,
                            const std::vector<const TControl*>& buttons) const {
  if (viewMode != kViewNormal) return false;
  if (!helpLabel) return true;
  for (const TControl* button : buttons)
    if (button && !button->Hint.empty() && helpLabel->Caption == button->Hint) return false;
  return true;
}

void main_map::drawLayers(TBitmap* bitmap, int selectedRegion, TGameXml* game, const TLabel* helpLabel,
                          const TControl* fsButton, const TControl* adsButton, const TControl* targetedButton,
                          const TControl* momentumButton, const TControl* ballotButton, int twoPartyPreference,
                          int showPercentageChanges, int viewMode, int fiveColourMap, int listOffset) {
  (void)twoPartyPreference;
  if (!bitmap || !game) return;
  Context c{bitmap,
            bitmap->Canvas,
            game,
            selectedRegion,
            viewMode,
            fiveColourMap,
            showPercentageChanges,
            listOffset,
            mainForm ? mainForm->pollMode : 0,
            mainForm ? mainForm->shownPoll : nullptr,
            columns(game, listOffset),
            nullptr,
            {},
            {}};
  if (viewMode == kViewNormal && showPercentageChanges == 1) c.land = &landOf(bitmap, game);
  const bool normal = isNormalView(viewMode, helpLabel, {fsButton, adsButton, targetedButton, momentumButton, ballotButton});
  if (normal) drawCampaignTrail(c);
  if (selectedRegion != game->getNumRegions()) drawSelectionMarker(c);
  if (normal) drawCandidateIcons(c);
  if (viewMode == kViewNormal) drawRegionNames(c);
  if (viewMode == kViewBallot) drawBallotLayer(c);
  if (viewMode == kViewFootSoldiers) drawFootSoldierLayer(c);
  if (viewMode == kViewAds) drawAdLayer(c);
  if (viewMode == kViewMomentum) drawMomentumLayer(c);
}

void main_map::drawTrailSegment(const Context& c, int from, int to) const {
  TPoint a, b;
  if (!firstSeed(c.game->getRegion(from), a) || !firstSeed(c.game->getRegion(to), b)) return;
  TCanvas* canvas = c.canvas;
  canvas->Pen->Width = 2;
  canvas->Pen->Style = psSolid;
  canvas->Pen->Color = kNavy;
  canvas->MoveTo(a.x + 1, a.y + 1);
  canvas->LineTo(b.x + 1, b.y + 1);
  canvas->Pen->Color = kTrailBlue;
  canvas->MoveTo(a.x, a.y);
  canvas->LineTo(b.x, b.y);
  canvas->Pen->Width = 1;
}

void main_map::drawCampaignTrail(Context& c) const {
  TPlayer* player = c.game->currentPlayer;
  if (!player) return;
  const int nation = c.game->getNumRegions();
  if (!mainForm || mainForm->activityForLeader == 1) {
    const TLeader* leader = player->leader.get();
    if (!leader) return;
    int current = leader->location;
    for (int k = 0; k < leader->GetActivityCount(); ++k) {
      const TActivity* activity = leader->GetActivity(k);
      if (!activity) continue;
      const int target = activity->region == nation ? current : activity->region;
      if (target != current && current != nation) {
        drawTrailSegment(c, current, target);
        current = target;
      }
    }
    return;
  }
  const TViceLeader* mate = player->viceLeader.get();
  if (!mate) return;
  int current = mate->location;
  for (int k = 0; k < mate->GetActivityCount(); ++k) {
    const TActivity* activity = mate->GetActivity(k);
    if (!activity || activity->region == current || activity->region == nation) continue;
    drawTrailSegment(c, current, activity->region);
    current = activity->region;
  }
  for (int p = 0; p < c.game->getNumPlayers(); ++p) {
    const TPlayer* other = c.game->getPlayer(p);
    TPoint seed;
    if (!other || !other->viceLeader || !firstSeed(c.game->getRegion(other->viceLeader->location), seed)) continue;
    c.game->drawPlayerGraphic(4, p, c.bitmap, seed.x + 1, seed.y + 1, true, true, true);
    for (const TRect& r : playerGraphicInk(4, seed.x + 1, seed.y + 1, true, true)) c.marks.push_back(r);
  }
}

void main_map::drawSelectionMarker(Context& c) const {
  const TPoliticalUnitDescription* d = describe(c.game->getRegion(c.selectedRegion));
  if (!d) return;
  TCanvas* canvas = c.canvas;
  const int w = canvas->TextWidth(d->abbreviation);
  const int h = canvas->TextHeight(d->abbreviation);
  const int x0 = d->abbreviation_position.x - (kDiscSize - w) / 2;
  const int y0 = d->abbreviation_position.y - (kDiscSize - h) / 2;
  canvas->Brush->Style = bsSolid;
  canvas->Brush->Color = kDiscBlue;
  canvas->Pen->Color = kDiscRim;
  canvas->Pen->Width = 1;
  canvas->Ellipse(x0, y0, x0 + kDiscSize, y0 + kDiscSize);
  c.disc.push_back(TRect{x0, y0, x0 + kDiscSize, y0 + kDiscSize});
}

void main_map::drawCandidateIcons(Context& c) const {
  std::vector<int> counts(static_cast<size_t>(c.game->getNumRegions()) + 1, 0);
  for (int p = c.game->getNumPlayers() - 1; p >= 0; --p) {
    const TPlayer* player = c.game->getPlayer(p);
    const TLeader* leader = player ? player->leader.get() : nullptr;
    if (!leader) continue;
    if (c.pollMode == 1 && leader->party != mainForm->selectedParty) continue;
    if (leader->location < 0 || leader->location >= static_cast<int>(counts.size())) continue;
    const int n = ++counts[static_cast<size_t>(leader->location)];
    TPoint seed;
    if (!firstSeed(c.game->getRegion(leader->location), seed)) continue;
    const int x = seed.x - 12 - 2 * n, y = seed.y - 25 + 4 * n;
    c.game->drawPlayerGraphic(0, p, c.bitmap, x, y, true, true, false);
    for (const TRect& r : playerGraphicInk(0, x, y, true, false)) c.marks.push_back(r);
  }
}

void main_map::drawRegionNames(const Context& c) {
  TCanvas* canvas = c.canvas;
  const std::string fontName = canvas->Font->Name;
  const int fontSize = canvas->Font->Size;
  const TLeader* leader = currentLeader(c.game);
  const TPlayer* player = c.game->currentPlayer;
  const ElectoralStrategy* strategy =
      player ? (c.pollMode == 1 ? player->primaryStrategy.get() : player->generalStrategy.get()) : nullptr;
  const bool ownRace = c.pollMode == 0 || (leader && mainForm && leader->party == mainForm->selectedParty);
  const TBitmap* lock = nullptr;
  std::vector<TMapLabel> labels;
  for (int i = 0; i < c.game->getNumRegions(); ++i) {
    const TPoliticalUnit* region = c.game->getRegion(i);
    const TPoliticalUnitDescription* d = describe(region);
    if (!d) continue;
    TMapLabel l;
    l.region = i;
    const int s = regionStatus(c.poll, region, c.pollMode);
    const bool whiteFill = c.fiveColourMap == 1 && s == 0 && i != c.selectedRegion;
    l.text = whiteFill ? clBlack : clWhite;
    l.outline = whiteFill ? kSilver : clBlack;
    l.name = d->abbreviation;
    l.x = d->abbreviation_position.x;
    l.y = d->abbreviation_position.y;
    l.held = c.pollMode == 1 && contestHeld(region);
    if (!l.held && strategy && strategy->IsTargeted(region)) {
      l.name = ">" + l.name + "<";
      l.x -= canvas->TextWidth("<") + 1;
    }
    int nameRight = l.x + canvas->TextWidth(l.name);
    int nameBottom = l.y + canvas->TextHeight(l.name);
    if (l.held && !lock) lock = picture("lock2.bmp");
    if (l.held && lock) {
      nameRight += 1 + lock->Width;
      nameBottom = std::max(nameBottom, l.y + lock->Height);
    }
    l.nameInk = inkOf(TRect{l.x, l.y, nameRight, nameBottom});
    // No poll data, no change to show.
    if (c.showPercentageChanges == 1 && ownRace && leader && s >= 0)
      l.change = drawnPollChange(pollChangeText(c.poll->GetPercent(leader, region, VoteCategory::kTotal, -1) -
                                                c.poll->GetPreviousPercent(leader, region, VoteCategory::kTotal, -1)));
    labels.push_back(std::move(l));
  }
  if (c.land) placePollChanges(canvas, *c.land, controlsOver(), c.marks, c.disc, labels);
  for (const TMapLabel& l : labels) {
    drawOutlinedText(canvas, l.text, l.outline, fontName, fontSize, l.x, l.y, l.name, false);
    if (l.held && lock) canvas->Draw(l.x + canvas->TextWidth(l.name) + 1, l.y, lock);
    if (!l.change.empty())
      drawOutlinedText(canvas, l.text, l.outline, fontName, fontSize, l.changeAt.x, l.changeAt.y, l.change, false);
  }
}

void main_map::drawBallotLayer(const Context& c) {
  for (int i = 0; i < c.game->getNumRegions(); ++i) {
    const TPoliticalUnit* region = c.game->getRegion(i);
    const TPoliticalUnitDescription* d = describe(region);
    if (!d) continue;
    const TBitmap* mark = picture(onBallot(c.game, region, c.pollMode) ? "BallotCheckmark.bmp" : "BallotX.bmp");
    if (mark) c.canvas->Draw(d->abbreviation_position.x, d->abbreviation_position.y - 12, mark);
  }
}

void main_map::drawFootSoldierLayer(const Context& c) const {
  TCanvas* canvas = c.canvas;
  for (int i = 0; i < c.game->getNumRegions(); ++i) {
    const TPoliticalUnitDescription* d = describe(c.game->getRegion(i));
    if (!d) continue;
    const std::string fontName = canvas->Font->Name;
    const int fontSize = canvas->Font->Size;
    const TColor fontColour = canvas->Font->Color;
    const int w = canvas->TextWidth(d->abbreviation);
    const int h = canvas->TextHeight(d->abbreviation);
    const int bx = d->abbreviation_position.x - (32 - w) / 2;
    const int by = d->abbreviation_position.y - h - 13;
    for (const TMapColumn& column : c.columns) {
      const int px = bx + 9 + 8 * (column.slot % 2);
      const int py = by + 18 + 8 * (column.slot / 2);
      canvas->Font->Name = "Times New Roman";
      canvas->Font->Size = 6;
      canvas->Font->Color = clBlack;
      canvas->Pen->Color = clBlack;
      canvas->Pen->Width = 1;
      canvas->Brush->Style = bsSolid;
      canvas->Brush->Color = column.colour;
      canvas->Rectangle(px - 1, py, px + 9, py + 10);
      const RegionInfo* info = column.player->GetRegionInfo(i);
      canvas->Brush->Style = bsClear;
      std::string count(1, ' ');
      (count += std::to_string(info ? info->GetFootSoldierCount() : 0)) += "  ";
      canvas->TextOut(px, py, count);
      if (info && info->GetFootSoldiersBox()->IsRecruiting())
        drawOutlinedText(canvas, clWhite, clBlack, "Times New Roman", 6, column.slot % 2 == 0 ? px - 7 : px + 10, py,
                         "+", false);
    }
    canvas->Font->Name = fontName;
    canvas->Font->Size = fontSize;
    canvas->Font->Color = fontColour;
  }
}

void main_map::drawAdLayer(const Context& c) const {
  TCanvas* canvas = c.canvas;
  for (int i = 0; i < c.game->getNumRegions(); ++i) {
    const TPoliticalUnitDescription* d = describe(c.game->getRegion(i));
    if (!d) continue;
    const int y = d->abbreviation_position.y;
    int px = d->abbreviation_position.x;
    for (const TMapColumn& column : c.columns) {
      const AdBox* ads = column.player->adBox.get();
      const int k = ads ? ads->CountAdsRunningInRegion(i) : 0;
      if (k > 0) {
        int p = 0;
        for (int a = 0; a < ads->GetCount(); ++a)
          if (!ads->IsHalted(a) && ads->IsRunningInRegion(a, i)) p += ads->GetPower(a);
        const int t = y - 3 - 2 * p;
        canvas->Pen->Color = clBlack;
        canvas->Pen->Width = 1;
        canvas->Brush->Style = bsSolid;
        canvas->Brush->Color = column.colour;
        canvas->Polygon({{px, y},
                         {px, t},
                         {px - 2, t - 2},
                         {px - 2, t - 4},
                         {px, t - 6},
                         {px + 3, t - 6},
                         {px + 5, t - 4},
                         {px + 5, t - 2},
                         {px + 3, t},
                         {px + 3, y},
                         {px, y}});
        canvas->Pixels[px][t - 4] = clBlack;
      }
      px += 7;
    }
  }
}

void main_map::drawMomentumLayer(const Context& c) const {
  TCanvas* canvas = c.canvas;
  for (int i = 0; i < c.game->getNumRegions(); ++i) {
    const TPoliticalUnit* region = c.game->getRegion(i);
    const TPoliticalUnitDescription* d = describe(region);
    if (!d) continue;
    const int y = d->abbreviation_position.y;
    int px = d->abbreviation_position.x;
    for (const TMapColumn& column : c.columns) {
      canvas->Pen->Color = clBlack;
      canvas->Pen->Width = 1;
      canvas->Brush->Style = bsSolid;
      canvas->Brush->Color = column.colour;
      canvas->Rectangle(px, y, px + 7, y + 4);
      const TLeader* leader = column.player->leader.get();
      const int m = region->issues && leader ? static_cast<int>(region->issues->GetWeightedMomentumByLeader(leader)) : 0;
      if (m > 0)
        canvas->Polygon({{px, y}, {px, y - 2 * m}, {px + 3, y - 2 * m - 3}, {px + 6, y - 2 * m}, {px + 6, y}, {px, y}});
      else if (m < 0)
        canvas->Polygon({{px, y + 3},
                         {px, y + 3 - 2 * m},
                         {px + 3, y + 6 - 2 * m},
                         {px + 6, y + 3 - 2 * m},
                         {px + 6, y + 3},
                         {px, y + 3}});
      px += 6;
    }
  }
}

// The pictures never change while the program runs, so each is read once;
// the checkmark's two inner areas are whitened once too.
const TBitmap* main_map::picture(const std::string& name) {
  const std::string path = picturesFolder + name;
  for (const auto& [p, bitmap] : pictures_)
    if (p == path) return bitmap.get();
  auto bitmap = std::make_unique<TBitmap>();
  try {
    bitmap->LoadFromFile(path);
  } catch (const std::exception& e) {
    SystemMessageBox("Cannot load the picture \"" + path + "\": " + e.what(), "File Error");
    bitmap.reset();
  }
  if (bitmap) {
    bitmap->Transparent = true;
    bitmap->TransparentMode = tmAuto;
    if (name == "BallotCheckmark.bmp") {
      TCanvas* canvas = bitmap->Canvas;
      canvas->Brush->Style = bsSolid;
      canvas->Brush->Color = clWhite;
      canvas->FloodFill(6, 7, clBlack, fsBorder);
      canvas->FloodFill(8, 12, clBlack, fsBorder);
    }
  }
  pictures_.emplace_back(path, std::move(bitmap));
  return pictures_.back().second.get();
}
