#include "platform/gfx/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/drawn_text.h"

namespace {

TDrawnTextWatch& drawnTextWatch() {
  static TDrawnTextWatch watch;
  return watch;
}

void tellWipe(const QImage* target) {
  if (!drawnTextWatch()) return;
  TDrawnText wiped;
  wiped.target = target;
  wiped.targetWidth = target->width();
  wiped.targetHeight = target->height();
  wiped.wipe = true;
  drawnTextWatch()(wiped);
}

void tellPicture(const QImage* target, const TRect& covered) {
  TDrawnText drawn;
  drawn.target = target;
  drawn.targetWidth = target->width();
  drawn.targetHeight = target->height();
  drawn.picture = true;
  drawn.cell = covered;
  drawnTextWatch()(drawn);
}

// The source column each column of a blit's destination reads, or -1 where
// the destination or the source column lies outside its picture: worked out
// once a blit rather than once a pixel (a division each).
std::vector<int> sourceColumns(const TRect& dest, const TRect& sourceRect, int targetWidth, int sourceWidth) {
  const int dw = dest.Width(), sw = sourceRect.Width();
  std::vector<int> columns(static_cast<size_t>(std::max(dw, 0)), -1);
  for (int dx = 0; dx < dw; ++dx) {
    const int tx = dest.Left + dx;
    const int sx = sourceRect.Left + static_cast<int>(static_cast<long long>(dx) * sw / dw);
    if (tx >= 0 && tx < targetWidth && sx >= 0 && sx < sourceWidth) columns[static_cast<size_t>(dx)] = sx;
  }
  return columns;
}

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
  if (x1 <= x0) return;
  QRgb* row = reinterpret_cast<QRgb*>(target_->scanLine(y));
  if (solidBrush()) {
    std::fill(row + x0, row + x1, (ToQRgb(Brush->Color) & kRgbMask) | 0xFF000000u);
    return;
  }
  for (int x = x0; x < x1; ++x) {
    const QRgb c = fillColourAt(x, y);
    if (!(c & 0xFF000000u)) row[x] = c | 0xFF000000u;
  }
}

bool TCanvas::solidBrush() const { return Brush->Style == bsSolid && !(Brush->Bitmap && !Brush->Bitmap->Empty()); }

void TCanvas::setupPainter(QPainter& p) const {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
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
    // Rows are sampled at whole pixel positions, the same grid the outline
    // is drawn on, so the fill meets a slanted edge without a gap.
    int top = points[0].y, bottom = points[0].y;
    for (const auto& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    top = std::max(top, 0);
    bottom = std::min(bottom, target_->height() - 1);
    std::vector<double> crossings;
    const size_t n = points.size();
    for (int y = top; y <= bottom; ++y) {
      crossings.clear();
      for (size_t i = 0; i < n; ++i) {
        const TPoint a = points[i], b = points[(i + 1) % n];
        if (a.y == b.y) continue;
        const int lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
        if (y < lo || y >= hi) continue;
        crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
      }
      std::sort(crossings.begin(), crossings.end());
      for (size_t i = 0; i + 1 < crossings.size(); i += 2)
        fillSpan(static_cast<int>(std::ceil(crossings[i])), static_cast<int>(std::floor(crossings[i + 1])) + 1, y);
    }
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

// A curved figure as row spans, symmetric left to right and top to bottom:
// the pen takes the pixels within its width of the figure's edge and the
// brush the rest, so neither leaves a gap nor shows outside the other.
// Corner ellipses of cornerWidth x cornerHeight; an ellipse is all corner.
void TCanvas::curvedFigure(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  if (!hasImage()) return;
  TRect r = normalized(left, top, right, bottom);
  const bool pen = Pen->Style != psClear;
  // Without a pen the figure is one pixel smaller on the right and bottom.
  if (!pen) --r.Right, --r.Bottom;
  const int w = r.Width(), h = r.Height();
  if (w <= 0 || h <= 0) return;
  const double rx = std::min(std::max(cornerWidth, 0), w) / 2.0;
  const double ry = std::min(std::max(cornerHeight, 0), h) / 2.0;
  std::vector<int> inset(static_cast<size_t>(h), 0);
  for (int j = 0; j < h; ++j) {
    const double d = std::min(j + 0.5, h - (j + 0.5));
    if (d >= ry || rx <= 0) continue;
    const double t = (ry - d) / ry;
    const double x = rx * (1.0 - std::sqrt(std::max(0.0, 1.0 - t * t)));
    inset[static_cast<size_t>(j)] = std::max(0, static_cast<int>(std::ceil(x - 0.5)));
  }
  auto contains = [&](int i, int j) {
    if (j < 0 || j >= h) return false;
    const int in = inset[static_cast<size_t>(j)];
    return i >= in && i <= w - 1 - in;
  };
  const int penWidth = pen ? std::max(Pen->Width, 1) : 0;
  const QRgb penColour = ToQRgb(Pen->Color);
  const bool fills = brushFills();
  for (int j = 0; j < h; ++j) {
    const int in = inset[static_cast<size_t>(j)];
    for (int i = in; i <= w - 1 - in; ++i) {
      bool edge = i - in < penWidth || (w - 1 - in) - i < penWidth;
      for (int k = 1; k <= penWidth && !edge; ++k) edge = !contains(i, j - k) || !contains(i, j + k);
      if (edge)
        plot(r.Left + i, r.Top + j, penColour);
      else if (fills)
        fillSpan(r.Left + i, r.Left + i + 1, r.Top + j);
    }
  }
  changed();
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  curvedFigure(left, top, right, bottom, cornerWidth, cornerHeight);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  curvedFigure(left, top, right, bottom, std::abs(right - left), std::abs(bottom - top));
}

void TCanvas::FillRect(const TRect& r) {
  if (!hasImage() || !brushFills()) return;
  if (r.Left <= 0 && r.Top <= 0 && r.Right >= target_->width() && r.Bottom >= target_->height()) tellWipe(target_);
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

namespace {

// What a fill works with, kept between fills: a map of the whole picture made
// afresh for each fill cost more than most fills (the main map fills once a
// region). The map is all zero between fills: a fill clears the runs it
// marked, so it costs its own area, not the picture's.
struct TFillScratch {
  std::vector<uint8_t> done;
  std::vector<std::pair<int, int>> seeds;
  std::vector<std::array<int, 3>> runs;
};

// Pictures up to this many pixels keep their map; a larger one has its own.
constexpr size_t kKeptFillMap = size_t{2048} * 2048;

TFillScratch& fillScratch() {
  thread_local TFillScratch scratch;
  return scratch;
}

}  // namespace

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
  if (!hasImage() || !brushFills()) return;
  const int w = target_->width(), h = target_->height();
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  // The skinned screens start each compose with a fill from the corner.
  if (x == 0 && y == 0) tellWipe(target_);
  uchar* const bits = target_->bits();
  const qsizetype stride = target_->bytesPerLine();
  auto row = [&](int py) { return reinterpret_cast<QRgb*>(bits + stride * py); };
  const QRgb key = ToQRgb(color) & kRgbMask;
  const bool border = style == fsBorder;
  auto inside = [&](QRgb c) { return border ? (c & kRgbMask) != key : (c & kRgbMask) == key; };
  if (!inside(row(y)[x])) return;

  const QRgb solid = (ToQRgb(Brush->Color) & kRgbMask) | 0xFF000000u;
  // A solid colour that no longer counts as inside once painted marks its
  // own pixels done, so runs are painted as they are found. Otherwise (a
  // pattern, or a colour that still matches) the area is decided first.
  const bool inPlace = solidBrush() && !inside(solid);
  TFillScratch& scratch = fillScratch();
  const size_t area = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint8_t> ownMap;
  uint8_t* done = nullptr;
  const bool kept = !inPlace && area <= kKeptFillMap;
  if (!inPlace) {
    if (!kept) {
      ownMap.assign(area, 0);
      done = ownMap.data();
    } else {
      if (scratch.done.size() < area) scratch.done.resize(area, 0);
      done = scratch.done.data();
    }
  }
  auto open = [&](int px, int py) {
    return inside(row(py)[px]) && (inPlace || !done[static_cast<size_t>(py) * w + px]);
  };
  auto& seeds = scratch.seeds;
  auto& runs = scratch.runs;
  seeds.clear();
  runs.clear();
  seeds.emplace_back(x, y);
  while (!seeds.empty()) {
    auto [sx, sy] = seeds.back();
    seeds.pop_back();
    if (!open(sx, sy)) continue;
    int l = sx, r = sx;
    while (l > 0 && open(l - 1, sy)) --l;
    while (r + 1 < w && open(r + 1, sy)) ++r;
    if (inPlace) {
      std::fill(row(sy) + l, row(sy) + r + 1, solid);
    } else {
      std::fill_n(done + static_cast<size_t>(sy) * w + l, r - l + 1, 1);
      runs.push_back({l, r + 1, sy});
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool inRun = false;
      for (int px = l; px <= r; ++px) {
        const bool o = open(px, ny);
        if (o && !inRun) seeds.emplace_back(px, ny);
        inRun = o;
      }
    }
  }
  for (const auto& run : runs) {
    fillSpan(run[0], run[1], run[2]);
    if (kept) std::fill_n(done + static_cast<size_t>(run[2]) * w + run[0], run[1] - run[0], 0);
  }
  changed();
}

namespace {
// Symbol fonts: the screens draw a tick as character 252 of "Wingdings".
QString shownText(const TFont& font, const std::string& text) {
  QString s = qtext(text);
  if (!IsSymbolFont(font.Name)) return s;
  // The character may come as one Latin-1 byte, which is not UTF-8.
  if (s.contains(QChar::ReplacementCharacter) && text.find("\xEF\xBF\xBD") == std::string::npos)
    s = QString::fromLatin1(text.data(), static_cast<int>(text.size()));
  for (QChar& c : s)
    if (c.unicode() == 252) c = QChar(0x2714);
  return s;
}

struct QStringHash {
  size_t operator()(const QString& s) const { return qHash(s); }
};

// The Qt font of a canvas font, made only when a glyph must be measured or
// drawn: most texts are made of glyphs met before.
class TLazyFont {
 public:
  explicit TLazyFont(const TFont& font) : font_(font) {}
  const QFont& get() {
    if (!made_) made_ = font_.toQFont();
    return *made_;
  }

 private:
  const TFont& font_;
  std::optional<QFont> made_;
};

// What makes one Qt font of a canvas font (TFont::toQFont).
struct TFontKey {
  std::string name;
  int pitch = 0, height = 0, style = 0;
  bool operator==(const TFontKey&) const = default;
};

struct TFontKeyHash {
  size_t operator()(const TFontKey& k) const {
    size_t h = std::hash<std::string>()(k.name);
    for (int v : {k.pitch, k.height, k.style}) h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
  }
};

TFontKey fontKey(const TFont& font) {
  int style = 0;
  for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (font.Style.Contains(s)) style |= 1 << s;
  return {font.Name, static_cast<int>(font.Pitch), font.Height, style};
}

// A glyph as text is drawn: its rounded advance and, once drawn, its pixels
// (on or off: text is never anti-aliased) from the glyph's origin at the top
// of the text cell.
struct TGlyph {
  int advance = 0;
  bool drawn = false;
  // Every pixel fully on or off, so copying them is the same as drawing.
  bool exact = false;
  int left = 0, top = 0;
  QImage pixels;
};

// The glyphs of one font. Shaping a glyph costs far more than copying its
// pixels, and the screens draw the same names and figures on every repaint.
// No Qt font is kept: fonts may not outlive the application, and the cache
// does.
class TGlyphFont {
 public:
  explicit TGlyphFont(const QFont& font) {
    const QFontMetrics fm(font);
    ascent = fm.ascent();
    height = fm.height();
  }

  // Any text may come by: the cache is bounded, and emptied only between
  // texts, while no glyph of it is in use.
  void trim() {
    if (glyphs_.size() >= kMaxGlyphs) glyphs_.clear();
  }

  TGlyph& glyph(TLazyFont& font, const QString& g) {
    auto [at, added] = glyphs_.try_emplace(g);
    if (added) at->second.advance = qRound(QFontMetricsF(font.get()).horizontalAdvance(g));
    return at->second;
  }

  const TGlyph& drawnGlyph(TLazyFont& font, const QString& g) {
    TGlyph& found = glyph(font, g);
    if (!found.drawn) draw(font.get(), g, found);
    return found;
  }

  int ascent = 0, height = 0;

 private:
  static constexpr size_t kMaxGlyphs = 4096;

  void draw(const QFont& font, const QString& g, TGlyph& glyph) const {
    glyph.drawn = true;
    // Slanted and accented glyphs reach past their cell.
    const int margin = height;
    QImage cell(glyph.advance + 2 * margin + 1, height + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    cell.fill(0);
    {
      QPainter p(&cell);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setRenderHint(QPainter::TextAntialiasing, false);
      p.setFont(font);
      p.setPen(QColor(Qt::white));
      p.drawText(margin, margin + ascent, g);
    }
    int left = cell.width(), top = cell.height(), right = -1, bottom = -1;
    glyph.exact = true;
    for (int py = 0; py < cell.height(); ++py) {
      const QRgb* row = reinterpret_cast<const QRgb*>(cell.constScanLine(py));
      for (int px = 0; px < cell.width(); ++px) {
        const int alpha = qAlpha(row[px]);
        if (alpha == 0) continue;
        if (alpha != 255) glyph.exact = false;
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
      }
    }
    if (right < 0) return;
    glyph.left = left - margin;
    glyph.top = top - margin;
    glyph.pixels = cell.copy(left, top, right - left + 1, bottom - top + 1);
  }

  std::unordered_map<QString, TGlyph, QStringHash> glyphs_;
};

// Per thread: headless games draw on their own threads.
TGlyphFont& glyphFont(const TFont& font, TLazyFont& qfont) {
  thread_local std::unordered_map<TFontKey, std::unique_ptr<TGlyphFont>, TFontKeyHash> fonts;
  TFontKey key = fontKey(font);
  auto found = fonts.find(key);
  if (found == fonts.end()) {
    if (fonts.size() >= 256) fonts.clear();
    found = fonts.emplace(std::move(key), std::make_unique<TGlyphFont>(qfont.get())).first;
  }
  found->second->trim();
  return *found->second;
}

// Text is laid out glyph by glyph on whole pixels, each advance rounded by
// itself, as the screens' layouts measure it: a text is exactly as wide as
// its parts, so wrapping and fitting can measure pieces and add them up.
template <class F>
int layoutGlyphs(TLazyFont& font, TGlyphFont& glyphs, const QString& s, F&& each) {
  int x = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const qsizetype n = s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
    const QString glyph = s.mid(i, n);
    each(x, glyph);
    x += glyphs.glyph(font, glyph).advance;
    i += n - 1;
  }
  return x;
}

int glyphWidth(const TFont& font, const QString& s) {
  TLazyFont qfont(font);
  return layoutGlyphs(qfont, glyphFont(font, qfont), s, [](int, const QString&) {});
}

bool opaqueRgb(const QImage& image) {
  const QImage::Format f = image.format();
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// Upright text on a 32-bit picture, its glyphs' pixels copied from the
// font's cache; false (nothing drawn) when a glyph is not all on or off.
bool copyGlyphs(QImage* target, TLazyFont& font, TGlyphFont& glyphs, const QString& s, int x, int y, QRgb colour,
                QRect area) {
  std::vector<std::pair<int, const TGlyph*>> placed;
  bool exact = true;
  layoutGlyphs(font, glyphs, s, [&](int gx, const QString& g) {
    const TGlyph& glyph = glyphs.drawnGlyph(font, g);
    exact = exact && glyph.exact;
    placed.emplace_back(gx, &glyph);
  });
  if (!exact) return false;
  area &= target->rect();
  for (const auto& [gx, glyph] : placed) {
    if (glyph->pixels.isNull()) continue;
    const QRect at(x + gx + glyph->left, y + glyph->top, glyph->pixels.width(), glyph->pixels.height());
    const QRect shown = at & area;
    for (int py = shown.top(); py <= shown.bottom(); ++py) {
      const QRgb* from = reinterpret_cast<const QRgb*>(glyph->pixels.constScanLine(py - at.top())) - at.left();
      QRgb* to = reinterpret_cast<QRgb*>(target->scanLine(py));
      for (int px = shown.left(); px <= shown.right(); ++px)
        if (from[px]) to[px] = colour;
    }
  }
  return true;
}

void drawTextOn(QImage* target, const TCanvas& canvas, int x, int y, const std::string& text, const TRect* clip) {
  const TFont& tfont = *canvas.Font;
  TLazyFont font(tfont);
  TGlyphFont& glyphs = glyphFont(tfont, font);
  const QString s = shownText(tfont, text);
  if (drawnTextWatch() && !text.empty()) {
    TDrawnText drawn;
    drawn.target = target;
    drawn.targetWidth = target->width();
    drawn.targetHeight = target->height();
    drawn.text = text;
    // The cell of the letters: spaces around them mark nothing.
    const QString letters = s.trimmed();
    const int lead = letters.isEmpty() ? 0 : glyphWidth(tfont, s.left(s.indexOf(letters.at(0))));
    drawn.cell = Bounds(x + lead, y, glyphWidth(tfont, letters), glyphs.height);
    // Text turned upward runs from its start towards the top.
    if (tfont.Orientation == 900) drawn.cell = {x, y - lead - drawn.cell.Width(), x + glyphs.height, y - lead};
    drawn.clipped = clip != nullptr;
    if (clip) drawn.clip = *clip;
    drawn.fontName = tfont.Name;
    drawn.fontHeight = glyphs.height;
    drawnTextWatch()(drawn);
  }
  const QRect area = clip ? QRect(clip->Left, clip->Top, clip->Width(), clip->Height()) : target->rect();
  if (!tfont.Orientation && opaqueRgb(*target)) {
    // The cell as the painter below fills it; should the glyphs not copy
    // exactly, it fills the same cell again.
    if (canvas.Brush->Style == bsSolid) {
      const QRect cell = QRect(x, y, glyphWidth(tfont, s), glyphs.height) & area & target->rect();
      const QRgb brush = 0xFF000000u | ToQRgb(canvas.Brush->Color);
      for (int py = cell.top(); py <= cell.bottom(); ++py)
        std::fill_n(reinterpret_cast<QRgb*>(target->scanLine(py)) + cell.left(), cell.width(), brush);
    }
    if (copyGlyphs(target, font, glyphs, s, x, y, 0xFF000000u | ToQRgb(tfont.Color), area)) return;
  }
  QPainter p(target);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  if (clip) p.setClipRect(area);
  p.setFont(font.get());
  p.translate(x, y);
  if (tfont.Orientation) p.rotate(-tfont.Orientation / 10.0);
  // Only a solid brush paints the text cell; a hatch or clear brush leaves
  // what is behind the glyphs.
  if (canvas.Brush->Style == bsSolid)
    p.fillRect(QRect(0, 0, glyphWidth(tfont, s), glyphs.height), QColor(ToQRgb(canvas.Brush->Color)));
  p.setPen(QColor(ToQRgb(tfont.Color)));
  layoutGlyphs(font, glyphs, s, [&](int gx, const QString& glyph) { p.drawText(gx, glyphs.ascent, glyph); });
}
}  // namespace

TDrawnTextWatch SetDrawnTextWatch(TDrawnTextWatch watch) {
  std::swap(watch, drawnTextWatch());
  return watch;
}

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
  return glyphWidth(*Font, shownText(*Font, text));
}

int TCanvas::TextHeight(const std::string&) const {
  TLazyFont font(*Font);
  return glyphFont(*Font, font).height;
}

TPoint TCanvas::TextExtent(const std::string& text) const { return {TextWidth(text), TextHeight(text)}; }

void TCanvas::blit(const TRect& dest, const QImage& source, const TRect& sourceRect, bool keyed, QRgb key) {
  const int dw = dest.Width(), dh = dest.Height();
  const int sw = sourceRect.Width(), sh = sourceRect.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const int targetW = target_->width(), targetH = target_->height();
  const bool wipes = !keyed && dest.Left <= 0 && dest.Top <= 0 && dest.Right >= targetW && dest.Bottom >= targetH;
  if (wipes) tellWipe(target_);
  if (!wipes && drawnTextWatch()) tellCovered(dest, source, sourceRect, keyed, key);
  if (dw == sw && dh == sh) {
    // A plain copy (the skinned screens draw every picture at its own
    // size): the clipped span of each row, without scaling arithmetic.
    const int first = std::max({0, -dest.Left, -sourceRect.Left});
    const int last = std::min({dw, targetW - dest.Left, source.width() - sourceRect.Left});
    if (first >= last) return;
    for (int dy = 0; dy < dh; ++dy) {
      const int ty = dest.Top + dy, sy = sourceRect.Top + dy;
      if (ty < 0 || ty >= targetH || sy < 0 || sy >= source.height()) continue;
      const QRgb* srow = reinterpret_cast<const QRgb*>(source.constScanLine(sy)) + sourceRect.Left;
      QRgb* trow = reinterpret_cast<QRgb*>(target_->scanLine(ty)) + dest.Left;
      if (!keyed) {
        // Apart from the keyed loop, so that the compiler copies whole runs.
        for (int dx = first; dx < last; ++dx) trow[dx] = srow[dx] | 0xFF000000u;
        continue;
      }
      for (int dx = first; dx < last; ++dx) {
        const QRgb c = srow[dx] & kRgbMask;
        if (c != key) trow[dx] = c | 0xFF000000u;
      }
    }
    return;
  }
  const std::vector<int> columns = sourceColumns(dest, sourceRect, targetW, source.width());
  for (int dy = 0; dy < dh; ++dy) {
    const int ty = dest.Top + dy;
    const int sy = sourceRect.Top + static_cast<int>(static_cast<long long>(dy) * sh / dh);
    if (ty < 0 || ty >= targetH || sy < 0 || sy >= source.height()) continue;
    const QRgb* srow = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
    QRgb* trow = reinterpret_cast<QRgb*>(target_->scanLine(ty));
    for (int dx = 0; dx < dw; ++dx) {
      const int sx = columns[static_cast<size_t>(dx)];
      if (sx < 0) continue;
      const QRgb c = srow[sx] & kRgbMask;
      if (keyed && c == key) continue;
      trow[dest.Left + dx] = c | 0xFF000000u;
    }
  }
}

// The bounds of the pixels a blit changes, for the watch: a keyed picture
// covers only where it is not its key colour, and a margin of the colour
// already under it shows nothing.
void TCanvas::tellCovered(const TRect& dest, const QImage& source, const TRect& sourceRect, bool keyed,
                          QRgb key) const {
  const int dw = dest.Width(), dh = dest.Height(), sh = sourceRect.Height();
  const std::vector<int> columns = sourceColumns(dest, sourceRect, target_->width(), source.width());
  TRect covered{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int dy = 0; dy < dh; ++dy) {
    const int ty = dest.Top + dy;
    const int sy = sourceRect.Top + static_cast<int>(static_cast<long long>(dy) * sh / dh);
    if (ty < 0 || ty >= target_->height() || sy < 0 || sy >= source.height()) continue;
    const QRgb* srow = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
    const QRgb* trow = reinterpret_cast<const QRgb*>(target_->constScanLine(ty));
    const auto shows = [&](int dx) {
      const int sx = columns[static_cast<size_t>(dx)];
      if (sx < 0) return false;
      const QRgb c = srow[sx] & kRgbMask;
      return !(keyed && c == key) && c != (trow[dest.Left + dx] & kRgbMask);
    };
    // A row's bounds are its first and last changed pixels: found from
    // each end, the pixels between them need no look.
    int first = 0;
    while (first < dw && !shows(first)) ++first;
    if (first == dw) continue;
    int last = dw - 1;
    while (!shows(last)) --last;
    covered = {std::min(covered.Left, dest.Left + first), std::min(covered.Top, ty),
               std::max(covered.Right, dest.Left + last + 1), std::max(covered.Bottom, ty + 1)};
  }
  if (covered.Left < covered.Right) tellPicture(target_, covered);
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap* bitmap) {
  if (!hasImage() || !bitmap || bitmap->Empty()) return;
  // Drawing a bitmap onto itself reads from a copy.
  QImage copy;
  if (&bitmap->Image() == target_) copy = bitmap->Image().copy();
  const QImage& source = copy.isNull() ? bitmap->Image() : copy;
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
  // Copying within one picture reads from a copy; another picture is read
  // in place.
  QImage copy;
  if (source->target_ == target_) copy = source->target_->copy();
  blit(dest, copy.isNull() ? *source->target_ : copy, sourceRect, false, 0);
  changed();
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap* bitmap, const TRect& source, TColor key) {
  if (!hasImage() || !bitmap || bitmap->Empty()) return;
  QImage own;
  if (&bitmap->Image() == target_) own = bitmap->Image().copy();
  const QImage& copy = own.isNull() ? bitmap->Image() : own;
  const QRgb keyRgb = ToQRgb(key) & kRgbMask;
  blit(dest, copy, source, true, keyRgb);
  const int dw = dest.Width(), dh = dest.Height(), sw = source.Width(), sh = source.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || !brushFills()) {
    changed();
    return;
  }
  for (int dy = 0; dy < dh; ++dy) {
    const int sy = source.Top + static_cast<int>(static_cast<long long>(dy) * sh / dh);
    if (sy < 0 || sy >= copy.height()) continue;
    const QRgb* row = reinterpret_cast<const QRgb*>(copy.constScanLine(sy));
    for (int dx = 0; dx < dw; ++dx) {
      const int sx = source.Left + static_cast<int>(static_cast<long long>(dx) * sw / dw);
      if (sx >= 0 && sx < copy.width() && (row[sx] & kRgbMask) == keyRgb)
        fillSpan(dest.Left + dx, dest.Left + dx + 1, dest.Top + dy);
    }
  }
  changed();
}
