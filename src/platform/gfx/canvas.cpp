#include "platform/gfx/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/gfx/bitmap.h"

namespace {

QString qtext(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

constexpr QRgb kRgbMask = 0x00FFFFFF;

// Dash patterns of the thin pens, on and off runs in pixels.
const std::vector<int>& dashPattern(TPenStyle style) {
  static const std::vector<int> solid;
  static const std::vector<int> dash{18, 6};
  static const std::vector<int> dot{3, 3};
  static const std::vector<int> dashDot{9, 6, 3, 6};
  static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case psDash:
      return dash;
    case psDot:
      return dot;
    case psDashDot:
      return dashDot;
    case psDashDotDot:
      return dashDotDot;
    default:
      return solid;
  }
}

bool patternOn(const std::vector<int>& pattern, int phase) {
  if (pattern.empty()) return true;
  int period = 0;
  for (int run : pattern) period += run;
  int p = phase % period;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (p < pattern[i]) return i % 2 == 0;
    p -= pattern[i];
  }
  return true;
}

Qt::PenStyle qtPenStyle(TPenStyle style) {
  switch (style) {
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psDashDot:
      return Qt::DashDotLine;
    case psDashDotDot:
      return Qt::DashDotDotLine;
    case psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

TRect normalized(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return {l, t, r, b};
}

}  // namespace

TCanvas::TCanvas(QImage* target)
    : pen_(std::make_unique<TPen>()),
      brush_(std::make_unique<TBrush>()),
      font_(std::make_unique<TFont>()),
      Pen(pen_.get()),
      Brush(brush_.get()),
      Font(font_.get()),
      target_(target) {}

TCanvas::~TCanvas() = default;

void TCanvas::changed() {
  if (OnChange) OnChange();
}

bool TCanvas::hasImage() const { return target_ && !target_->isNull(); }

void TCanvas::plot(int x, int y, QRgb rgb) {
  if (x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return;
  reinterpret_cast<QRgb*>(target_->scanLine(y))[x] = rgb | 0xFF000000u;
}

TColor TCanvas::GetPixel(int x, int y) const {
  if (!hasImage() || x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return -1;
  return FromQRgb(reinterpret_cast<const QRgb*>(target_->constScanLine(y))[x]);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (!hasImage()) return;
  plot(x, y, ToQRgb(color));
  changed();
}

bool TCanvas::brushFills() const { return (Brush->Bitmap && !Brush->Bitmap->Empty()) || Brush->Style != bsClear; }

// The brush's pixel at (x, y); 1 marks a pixel the brush leaves alone (the
// gaps of a hatch), since every real colour has a clear top byte here.
QRgb TCanvas::fillColourAt(int x, int y) const {
  if (Brush->Bitmap && !Brush->Bitmap->Empty()) {
    const QImage& tile = Brush->Bitmap->Image();
    const int tx = ((x % tile.width()) + tile.width()) % tile.width();
    const int ty = ((y % tile.height()) + tile.height()) % tile.height();
    return tile.pixel(tx, ty) & kRgbMask;
  }
  const QRgb colour = ToQRgb(Brush->Color) & kRgbMask;
  const bool h = (y & 7) == 0, v = (x & 7) == 0;
  const bool f = ((x - y) & 7) == 0, b = ((x + y) & 7) == 0;
  bool on = true;
  switch (Brush->Style) {
    case bsHorizontal:
      on = h;
      break;
    case bsVertical:
      on = v;
      break;
    case bsFDiagonal:
      on = f;
      break;
    case bsBDiagonal:
      on = b;
      break;
    case bsCross:
      on = h || v;
      break;
    case bsDiagCross:
      on = f || b;
      break;
    default:
      break;
  }
  return on ? colour : 0xFF000000u;
}

void TCanvas::fillSpan(int x0, int x1, int y) {
  if (y < 0 || y >= target_->height()) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, target_->width());
  QRgb* row = reinterpret_cast<QRgb*>(target_->scanLine(y));
  for (int x = x0; x < x1; ++x) {
    const QRgb c = fillColourAt(x, y);
    if (!(c & 0xFF000000u)) row[x] = c | 0xFF000000u;
  }
}

void TCanvas::setupPainter(QPainter& p) const {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// Fills the inside of a path with the brush, pixel by pixel, so that hatch
// gaps and pattern tiles come out exactly.
void TCanvas::fillPath(const QPainterPath& path) {
  const QRect area = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(target_->rect());
  if (area.isEmpty()) return;
  QImage mask(area.size(), QImage::Format_Grayscale8);
  mask.fill(0);
  {
    QPainter mp(&mask);
    setupPainter(mp);
    mp.translate(-area.topLeft());
    mp.fillPath(path, Qt::white);
  }
  for (int y = 0; y < area.height(); ++y) {
    const uchar* m = mask.constScanLine(y);
    for (int x = 0; x < area.width(); ++x) {
      if (!m[x]) continue;
      const QRgb c = fillColourAt(area.left() + x, area.top() + y);
      if (!(c & 0xFF000000u)) plot(area.left() + x, area.top() + y, c);
    }
  }
}

// A one-pixel line without its end point.
void TCanvas::thinLine(int x0, int y0, int x1, int y1) {
  const QRgb colour = ToQRgb(Pen->Color);
  const auto& pattern = dashPattern(Pen->Style);
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (x0 != x1 || y0 != y1) {
    if (patternOn(pattern, dashPhase_++)) plot(x0, y0, colour);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void TCanvas::stroke(const std::vector<TPoint>& points, bool closed) {
  if (Pen->Style == psClear || points.empty()) return;
  if (Pen->Width <= 1) {
    dashPhase_ = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) thinLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    if (closed && points.size() > 1) thinLine(points.back().x, points.back().y, points[0].x, points[0].y);
    return;
  }
  QPolygon poly;
  for (const auto& pt : points) poly << QPoint(pt.x, pt.y);
  QPainter p(target_);
  setupPainter(p);
  p.setPen(QPen(QColor(ToQRgb(Pen->Color)), Pen->Width, qtPenStyle(Pen->Style), Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  if (closed)
    p.drawPolygon(poly);
  else
    p.drawPolyline(poly);
}

void TCanvas::MoveTo(int x, int y) { PenPos = {x, y}; }

void TCanvas::LineTo(int x, int y) {
  if (hasImage()) {
    stroke({PenPos, {x, y}}, false);
    changed();
  }
  PenPos = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  if (!hasImage()) return;
  stroke(points, false);
  changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  if (!hasImage() || points.empty()) return;
  if (brushFills()) {
    QPolygonF poly;
    for (const auto& pt : points) poly << QPointF(pt.x, pt.y);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(poly);
    path.closeSubpath();
    fillPath(path);
  }
  stroke(points, true);
  changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (!hasImage()) return;
  const TRect r = normalized(left, top, right, bottom);
  if (Pen->Style == psClear) {
    // Without a pen the fill stops one pixel short on the right and bottom.
    if (brushFills())
      for (int y = r.Top; y < r.Bottom - 1; ++y) fillSpan(r.Left, r.Right - 1, y);
  } else {
    if (brushFills())
      for (int y = r.Top; y < r.Bottom; ++y) fillSpan(r.Left, r.Right, y);
    if (r.Right > r.Left && r.Bottom > r.Top)
      stroke({{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}}, true);
  }
  changed();
}

// A curved figure: the brush inside the path, then the pen along the
// outline, which runs through the last pixel inside the rectangle.
void TCanvas::curvedFigure(int left, int top, int right, int bottom, double rx, double ry) {
  if (!hasImage()) return;
  const TRect r = normalized(left, top, right, bottom);
  const bool ellipse = rx < 0;
  if (brushFills()) {
    QPainterPath path;
    const QRectF area(r.Left, r.Top, r.Width(), r.Height());
    if (ellipse)
      path.addEllipse(area);
    else
      path.addRoundedRect(area, rx, ry);
    fillPath(path);
  }
  if (Pen->Style != psClear && r.Width() > 0 && r.Height() > 0) {
    QPainter p(target_);
    setupPainter(p);
    p.setPen(QPen(QColor(ToQRgb(Pen->Color)), std::max(Pen->Width, 0), qtPenStyle(Pen->Style)));
    p.setBrush(Qt::NoBrush);
    const QRect outline(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
    if (ellipse)
      p.drawEllipse(outline);
    else
      p.drawRoundedRect(outline, rx, ry);
  }
  changed();
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  curvedFigure(left, top, right, bottom, std::max(cornerWidth, 0) / 2.0, std::max(cornerHeight, 0) / 2.0);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) { curvedFigure(left, top, right, bottom, -1, -1); }

void TCanvas::FillRect(const TRect& r) {
  if (!hasImage() || !brushFills()) return;
  for (int y = r.Top; y < r.Bottom; ++y) fillSpan(r.Left, r.Right, y);
  changed();
}

void TCanvas::FrameRect(const TRect& r) {
  if (!hasImage() || r.Right <= r.Left || r.Bottom <= r.Top) return;
  fillSpan(r.Left, r.Right, r.Top);
  fillSpan(r.Left, r.Right, r.Bottom - 1);
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
    fillSpan(r.Left, r.Left + 1, y);
    fillSpan(r.Right - 1, r.Right, y);
  }
  changed();
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
  if (!hasImage() || !brushFills()) return;
  const int w = target_->width(), h = target_->height();
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  const QRgb key = ToQRgb(color) & kRgbMask;
  auto at = [&](int px, int py) { return reinterpret_cast<const QRgb*>(target_->constScanLine(py))[px] & kRgbMask; };
  auto inside = [&](int px, int py) { return style == fsBorder ? at(px, py) != key : at(px, py) == key; };
  if (!inside(x, y)) return;

  // Decide the whole area first, then paint it: the fill colour may itself
  // match the area or its border.
  std::vector<uint8_t> area(static_cast<size_t>(w) * h, 0);
  std::vector<std::pair<int, int>> seeds{{x, y}};
  while (!seeds.empty()) {
    auto [sx, sy] = seeds.back();
    seeds.pop_back();
    if (area[static_cast<size_t>(sy) * w + sx] || !inside(sx, sy)) continue;
    int l = sx, r = sx;
    while (l > 0 && !area[static_cast<size_t>(sy) * w + l - 1] && inside(l - 1, sy)) --l;
    while (r + 1 < w && !area[static_cast<size_t>(sy) * w + r + 1] && inside(r + 1, sy)) ++r;
    for (int px = l; px <= r; ++px) area[static_cast<size_t>(sy) * w + px] = 1;
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool inRun = false;
      for (int px = l; px <= r; ++px) {
        const bool open = !area[static_cast<size_t>(ny) * w + px] && inside(px, ny);
        if (open && !inRun) seeds.emplace_back(px, ny);
        inRun = open;
      }
    }
  }
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px)
      if (area[static_cast<size_t>(py) * w + px]) fillSpan(px, px + 1, py);
  changed();
}

namespace {
void drawTextOn(QImage* target, const TCanvas& canvas, int x, int y, const std::string& text, const TRect* clip) {
  const QFont font = canvas.Font->toQFont();
  const QFontMetrics fm(font);
  const QString s = qtext(text);
  QPainter p(target);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  if (clip) p.setClipRect(QRect(clip->Left, clip->Top, clip->Width(), clip->Height()));
  p.setFont(font);
  p.translate(x, y);
  if (canvas.Font->Orientation) p.rotate(-canvas.Font->Orientation / 10.0);
  if (canvas.Brush->Style != bsClear)
    p.fillRect(QRect(0, 0, fm.horizontalAdvance(s), fm.height()), QColor(ToQRgb(canvas.Brush->Color)));
  p.setPen(QColor(ToQRgb(canvas.Font->Color)));
  p.drawText(0, fm.ascent(), s);
}
}  // namespace

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (hasImage()) {
    drawTextOn(target_, *this, x, y, text, nullptr);
    changed();
  }
  PenPos = {x + TextWidth(text), y};
}

void TCanvas::TextRect(const TRect& clip, int x, int y, const std::string& text) {
  if (!hasImage() || clip.Width() <= 0 || clip.Height() <= 0) return;
  drawTextOn(target_, *this, x, y, text, &clip);
  changed();
}

int TCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(Font->toQFont()).horizontalAdvance(qtext(text));
}

int TCanvas::TextHeight(const std::string&) const { return QFontMetrics(Font->toQFont()).height(); }

TPoint TCanvas::TextExtent(const std::string& text) const { return {TextWidth(text), TextHeight(text)}; }

void TCanvas::blit(const TRect& dest, const QImage& source, const TRect& sourceRect, bool keyed, QRgb key) {
  const int dw = dest.Width(), dh = dest.Height();
  const int sw = sourceRect.Width(), sh = sourceRect.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  for (int dy = 0; dy < dh; ++dy) {
    const int ty = dest.Top + dy;
    const int sy = sourceRect.Top + static_cast<int>(static_cast<long long>(dy) * sh / dh);
    if (ty < 0 || ty >= target_->height() || sy < 0 || sy >= source.height()) continue;
    const QRgb* srow = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
    QRgb* trow = reinterpret_cast<QRgb*>(target_->scanLine(ty));
    for (int dx = 0; dx < dw; ++dx) {
      const int tx = dest.Left + dx;
      const int sx = sourceRect.Left + static_cast<int>(static_cast<long long>(dx) * sw / dw);
      if (tx < 0 || tx >= target_->width() || sx < 0 || sx >= source.width()) continue;
      const QRgb c = srow[sx] & kRgbMask;
      if (keyed && c == key) continue;
      trow[tx] = c | 0xFF000000u;
    }
  }
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap* bitmap) {
  if (!hasImage() || !bitmap || bitmap->Empty()) return;
  // Drawing a bitmap onto itself reads from a copy.
  const QImage source = bitmap->Image().copy();
  blit(dest, source, Rect(0, 0, bitmap->Width, bitmap->Height), bitmap->Transparent,
       ToQRgb(bitmap->TransparentColor) & kRgbMask);
  changed();
}

void TCanvas::Draw(int x, int y, const TBitmap* bitmap) {
  if (!bitmap) return;
  StretchDraw(Bounds(x, y, bitmap->Width, bitmap->Height), bitmap);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas* source, const TRect& sourceRect) {
  if (!hasImage() || !source || !source->hasImage()) return;
  const QImage copy = source->target_->copy();
  blit(dest, copy, sourceRect, false, 0);
  changed();
}
