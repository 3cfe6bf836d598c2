// Drawing on a 32-bit image with the pixel rules the screens are laid out
// for: no anti-aliasing, rectangles without their right and bottom edge,
// lines without their end point, 4-connected flood fills with exact colours.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/brush.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/object.h"
#include "platform/gfx/pen.h"

class QPainter;
class TBitmap;

enum TFillStyle { fsSurface, fsBorder };

class TCanvas : public TObject {
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
  std::unique_ptr<TFont> font_;

 public:
  // Draws into the image; the image must outlive the canvas.
  explicit TCanvas(QImage* target);
  ~TCanvas() override;

  TPen* const Pen;
  TBrush* const Brush;
  TFont* const Font;
  TPoint PenPos;
  // Called after every drawing call (a window shows what was drawn).
  std::function<void()> OnChange;

  // Canvas->Pixels[x][y]: an exact read (-1 outside) or a one-pixel write.
  class PixelRef {
   public:
    PixelRef(TCanvas* canvas, int x, int y) : canvas_(canvas), x_(x), y_(y) {}
    operator TColor() const { return canvas_->GetPixel(x_, y_); }
    PixelRef(const PixelRef&) = default;
    PixelRef& operator=(TColor color) {
      canvas_->SetPixel(x_, y_, color);
      return *this;
    }
    // Pixels[a][b] = Pixels[c][d] copies the pixel, as it reads.
    PixelRef& operator=(const PixelRef& other) { return *this = static_cast<TColor>(other); }

   private:
    TCanvas* canvas_;
    int x_, y_;
  };
  class PixelColumn {
   public:
    PixelColumn(TCanvas* canvas, int x) : canvas_(canvas), x_(x) {}
    PixelRef operator[](int y) const { return {canvas_, x_, y}; }

   private:
    TCanvas* canvas_;
    int x_;
  };
  class PixelGrid {
   public:
    explicit PixelGrid(TCanvas* canvas) : canvas_(canvas) {}
    PixelColumn operator[](int x) const { return {canvas_, x}; }

   private:
    TCanvas* canvas_;
  };
  PixelGrid Pixels{this};
  TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Polyline(const std::vector<TPoint>& points);
  void Polygon(const std::vector<TPoint>& points);
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  void Ellipse(int left, int top, int right, int bottom);
  void FillRect(const TRect& r);
  // A one-pixel outline in the brush colour, inside the rectangle.
  void FrameRect(const TRect& r);
  void FloodFill(int x, int y, TColor color, TFillStyle style);

  // Top-left reference; the text cell takes the brush colour when the
  // brush is solid (a clear or hatched brush leaves the background). A font orientation turns the text about (x, y).
  void TextOut(int x, int y, const std::string& text);
  // TextOut clipped to the rectangle.
  void TextRect(const TRect& clip, int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;
  TPoint TextExtent(const std::string& text) const;

  // The bitmap at its own size (or scaled into the rectangle, nearest
  // pixel), leaving out its key colour when it is transparent.
  void Draw(int x, int y, const TBitmap* bitmap);
  void StretchDraw(const TRect& dest, const TBitmap* bitmap);
  // A keyed copy: part of a bitmap, scaled to the destination, with the
  // pixels of the key colour painted in the brush instead (a clear brush
  // leaves the destination there).
  void BrushCopy(const TRect& dest, const TBitmap* bitmap, const TRect& source, TColor key);
  // An opaque copy of part of another canvas, scaled to the destination.
  void CopyRect(const TRect& dest, const TCanvas* source, const TRect& sourceRect);

  QImage* Target() const { return target_; }

 private:
  void changed();
  bool hasImage() const;
  void plot(int x, int y, QRgb rgb);
  void fillSpan(int x0, int x1, int y);
  QRgb fillColourAt(int x, int y) const;
  bool brushFills() const;
  void thinLine(int x0, int y0, int x1, int y1);
  void stroke(const std::vector<TPoint>& points, bool closed);
  void curvedFigure(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  bool solidBrush() const;
  void setupPainter(QPainter& p) const;
  void blit(const TRect& dest, const QImage& source, const TRect& sourceRect, bool keyed, QRgb key);
  void tellCovered(const TRect& dest, const QImage& source, const TRect& sourceRect, bool keyed, QRgb key) const;

  QImage* target_;
  int dashPhase_ = 0;
};
