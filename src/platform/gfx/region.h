// Window shapes and data regions. Polygon regions leave out the right and
// bottom edge pixels, as rectangles do.
#pragma once

#include <QRegion>
#include <vector>

#include "platform/gfx/geometry.h"

enum TPolyFillMode { ALTERNATE = 1, WINDING = 2 };
enum TCombineMode { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

class TRegion {
 public:
  TRegion() = default;
  explicit TRegion(const QRegion& region) : region_(region) {}

  static TRegion Rect(int left, int top, int right, int bottom);
  static TRegion Polygon(const std::vector<TPoint>& points, TPolyFillMode mode);
  // A rectangle with its corners rounded by ellipses of the given size.
  static TRegion RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  static TRegion Combine(const TRegion& a, const TRegion& b, TCombineMode mode);

  bool Contains(int x, int y) const { return region_.contains(QPoint(x, y)); }
  bool IntersectsRect(const TRect& r) const;
  bool Empty() const { return region_.isEmpty(); }
  TRect BoundingRect() const;
  const QRegion& qregion() const { return region_; }

 private:
  QRegion region_;
};
