/*
 * Builds the campaign map bitmap from region seed points. collectSites validates the seeds,
 * turning points off the land into warnings and touching seeds of different regions into an error,
 * and then adds label points. landRadius2 picks how far land may reach from any site.
 * drawRegionMap gives each land pixel to its nearest site within that radius, or leaves it as sea.
 * It then blackens one pixel of every pair of unlike neighbours, never a seed's own pixel, and
 * colours the rest from each region's name.
 */
#include "generator/region_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "generator/picture_kit.h"
#include "platform/gfx/canvas.h"

namespace {

// Sea is -1, below every region index. At the coast the land pixel therefore turns black and the
// sea pixel keeps its colour.
constexpr int kSea = -1;
constexpr TColor kSeaColour = RGB(96, 140, 196);

// seed is true for fill positions. It is false for label points, which shape the areas but are not
// protected from turning black.
struct Site {
  TPoint at;
  int region;
  bool seed;
};

bool insideLand(TPoint p) {
  // With a margin of 3, land runs from x = 3 to 497 and from y = 3 to 377.
  return p.x >= kMapMargin && p.y >= kMapMargin && p.x < kMapWidth - kMapMargin && p.y < kMapHeight - kMapMargin;
}

long long distance2(TPoint a, TPoint b) {
  const long long dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

std::string pointText(TPoint p) {
  std::string text(1, '(');
  (((text += std::to_string(p.x)) += ", ") += std::to_string(p.y)) += ')';
  return text;
}

std::vector<Site> collectSites(const std::vector<MapRegion>& regions, const std::string& sourceFile,
                               std::vector<std::string>& warnings) {
  std::vector<Site> sites;
  for (int r = 0; r < static_cast<int>(regions.size()); ++r) {
    for (const TPoint p : regions[r].seeds) {
      if (insideLand(p)) {
        sites.push_back({p, r, true});
        continue;
      }
      // The rest of the map can still be drawn; the game cannot use this point.
      warnings.push_back(sourceFile + ": the seed point " + pointText(p) + " of " + regions[r].name +
                         " lies outside the map's land (" + std::to_string(kMapMargin) +
                         " pixels in from the edges of " + std::to_string(kMapWidth) + " x " +
                         std::to_string(kMapHeight) + "); it is left out of the map");
    }
  }
  // markPair compares only horizontal and vertical neighbours, so a distance squared of 1 or less
  // is the one case in which two seeds of different regions could share a border. In that case one
  // of them would have to turn black. Diagonal seeds are at distance 2 and pass this check.
  for (size_t i = 0; i < sites.size(); ++i)
    for (size_t j = i + 1; j < sites.size(); ++j)
      if (sites[i].region != sites[j].region && distance2(sites[i].at, sites[j].at) <= 1)
        throw EGeneratorError(sourceFile + ": the seed points " + pointText(sites[i].at) + " of " +
                              regions[sites[i].region].name + " and " + pointText(sites[j].at) + " of " +
                              regions[sites[j].region].name + " touch, so no border fits between them");
  // Labels pull their region's area under them, where they fit.
  for (int r = 0; r < static_cast<int>(regions.size()); ++r) {
    const TPoint label = regions[r].label;
    // (0, 0) lies in the margin, so no label point ever comes from the value that means none was
    // given.
    if ((label.x != 0 || label.y != 0) && insideLand(label)) sites.push_back({label, r, false});
  }
  return sites;
}

// Land reaches this far from its nearest point: far enough that neighbours
// meet, near enough that the coast follows the regions.
long long landRadius2(const std::vector<Site>& sites) {
  // The widest gap is the largest distance from any site to its nearest site of another region.
  double widestGap = 0;
  for (const Site& a : sites) {
    long long nearest = std::numeric_limits<long long>::max();
    for (const Site& b : sites)
      if (b.region != a.region) nearest = std::min(nearest, distance2(a.at, b.at));
    if (nearest != std::numeric_limits<long long>::max()) widestGap = std::max(widestGap, std::sqrt(double(nearest)));
  }
  // For example, a gap of 100 gives 75 + 20 = 95, which is then squared. With only one region
  // there is no gap, so the radius is 20 raised to the minimum of 45.
  const long long radius = std::clamp(static_cast<long long>(widestGap * 0.75) + 20, 45LL, 170LL);
  return radius * radius;
}

}  // namespace

std::unique_ptr<TBitmap> drawRegionMap(const std::vector<MapRegion>& regions, const std::string& sourceFile,
                                       std::vector<std::string>& warnings) {
  const std::vector<Site> sites = collectSites(regions, sourceFile, warnings);
  const long long radius2 = landRadius2(sites);

  // The grid is stored row by row and starts out all sea. The loop below never visits the margin,
  // so the margin stays sea.
  std::vector<int> owner(static_cast<size_t>(kMapWidth) * kMapHeight, kSea);
  auto at = [&](int x, int y) -> int& { return owner[static_cast<size_t>(y) * kMapWidth + x]; };
  for (int y = kMapMargin; y < kMapHeight - kMapMargin; ++y)
    for (int x = kMapMargin; x < kMapWidth - kMapMargin; ++x) {
      long long best = std::numeric_limits<long long>::max();
      int region = kSea;
      for (const Site& s : sites) {
        const long long d = distance2({x, y}, s.at);
        if (d < best) best = d, region = s.region;  // ties keep the earlier point
      }
      // Pixels beyond the radius stay sea, which gives the coast its shape.
      if (best <= radius2) at(x, y) = region;
    }

  std::vector<char> protect(owner.size(), 0);
  for (const Site& s : sites)
    if (s.seed) protect[static_cast<size_t>(s.at.y) * kMapWidth + s.at.x] = 1;
  // One pixel of each unlike pair turns black: the higher owner's, unless it
  // is a seed point; so every crossing between two areas meets black.
  std::vector<char> black(owner.size(), 0);
  auto markPair = [&](size_t a, size_t b) {
    if (owner[a] == owner[b]) return;
    size_t pick = owner[a] > owner[b] ? a : b;
    if (protect[pick]) pick = pick == a ? b : a;
    black[pick] = 1;
  };
  // Checking each pixel's right and lower neighbours covers every adjacent pair exactly once.
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * kMapWidth + x;
      if (x + 1 < kMapWidth) markPair(i, i + 1);
      if (y + 1 < kMapHeight) markPair(i, i + kMapWidth);
    }

  std::vector<QRgb> tint;
  // Mixing a fixed constant into the name's hash picks the map tint separately from the colour
  // that the same name's region picture gets from the plain hash.
  for (const MapRegion& r : regions) tint.push_back(ToQRgb(pastelColour(stableHash(r.name) ^ 0x5bd1e995u)));
  auto map = std::make_unique<TBitmap>(kMapWidth, kMapHeight);
  QImage& image = map->Image();
  for (int y = 0; y < kMapHeight; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kMapWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * kMapWidth + x;
      // Black is tested first, so borders take priority over sea and tint.
      row[x] = black[i] ? ToQRgb(clBlack) : owner[i] == kSea ? ToQRgb(kSeaColour) : tint[owner[i]];
    }
  }
  return map;
}
