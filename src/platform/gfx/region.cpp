/*
 * Builds window and data regions on QRegion. Static factories make rectangles, polygons and
 * rounded rectangles, and Combine joins two regions by a set mode. Right and bottom are exclusive
 * throughout, so shapes built in different ways line up pixel for pixel.
 */
#include "platform/gfx/region.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>

TRegion TRegion::Rect(int left, int top, int right, int bottom) {
  // An inverted or zero-size rectangle gives an empty region. Rect(0, 0, 10, 5) covers columns
  // 0..9 and rows 0..4.
  if (right <= left || bottom <= top) return {};
  return TRegion(QRegion(left, top, right - left, bottom - top));
}

TRegion TRegion::Polygon(const std::vector<TPoint>& points, TPolyFillMode mode) {
  QPolygon poly;
  for (const auto& p : points) poly << QPoint(p.x, p.y);
  // Any mode other than WINDING fills by the odd-even rule.
  return TRegion(QRegion(poly, mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

TRegion TRegion::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  if (right <= left || bottom <= top) return {};
  // Corner sizes are clamped to the rectangle's own size, then halved into the ellipse radii.
  const double rx = std::min(cornerWidth, right - left) / 2.0;
  const double ry = std::min(cornerHeight, bottom - top) / 2.0;
  // Row by row: each row's span is cut at the corner ellipses.
  QRegion out;
  for (int y = top; y < bottom; ++y) {
    double inset = 0;
    const double cy = y + 0.5;
    double dy = 0;
    if (cy < top + ry)
      dy = top + ry - cy;
    else if (cy > bottom - ry)
      dy = cy - (bottom - ry);
    // Take a 10 by 10 rectangle with 4-pixel corners, so rx = ry = 2. Row 0 has its centre 1.5
    // into the corner, giving an inset of about 0.68, which rounds to 1. Row 1 gives about 0.06,
    // which rounds to 0.
    if (dy > 0 && ry > 0) inset = rx - rx * std::sqrt(std::max(0.0, 1.0 - (dy * dy) / (ry * ry)));
    const int l = left + static_cast<int>(std::lround(inset));
    const int r = right - static_cast<int>(std::lround(inset));
    if (r > l) out += QRect(l, y, r - l, 1);
  }
  return TRegion(out);
}

TRegion TRegion::Combine(const TRegion& a, const TRegion& b, TCombineMode mode) {
  switch (mode) {
    case RGN_AND:
      return TRegion(a.region_.intersected(b.region_));
    case RGN_OR:
      return TRegion(a.region_.united(b.region_));
    case RGN_XOR:
      return TRegion(a.region_.xored(b.region_));
    case RGN_DIFF:
      return TRegion(a.region_.subtracted(b.region_));
    default:
      // RGN_COPY and any unknown mode return a copy of a.
      return a;
  }
}

bool TRegion::IntersectsRect(const TRect& r) const {
  // A rectangle with no width or height never intersects, even when it lies inside the region.
  return r.Width() > 0 && r.Height() > 0 && region_.intersects(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

TRect TRegion::BoundingRect() const {
  const QRect b = region_.boundingRect();
  return {b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
}
