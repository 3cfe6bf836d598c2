// The campaign map: 501 x 381, every region a closed area behind one-pixel
// black borders, laid out around the region's own seed points so that a
// flood fill from any of them stays inside its region; the sea at (0, 0)
// belongs to no region.
//
// The areas are the nearest-point cells of all seed and label points, kept
// within a radius of their point and a sea margin. A cell is then the
// intersection of convex sets, so each is one piece holding its point, and
// no seed point ever lies on a border.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"

constexpr int kMapWidth = 501;
constexpr int kMapHeight = 381;
// Seed points must keep this far from the picture's edge.
constexpr int kMapMargin = 3;

struct MapRegion {
  std::string name;
  std::vector<TPoint> seeds;
  // (0, 0) when the scenario gives none.
  TPoint label;
};

// A seed point off the land (in the margin or off the picture) is left out
// with a warning naming sourceFile; one touching another region's seed
// point raises EGeneratorError, as no border fits between them.
std::unique_ptr<TBitmap> drawRegionMap(const std::vector<MapRegion>& regions, const std::string& sourceFile,
                                       std::vector<std::string>& warnings);
