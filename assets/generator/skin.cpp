/*
 * Draws the game's skin: tiled backgrounds, the splash, every button in a lit and an unlit
 * picture, and the map's small marks, plus two mouse cursors and the sound effects, all written
 * under the game folder. skinButtons is the single table of buttons: an entry's folder and name
 * choose its file path, and its size is the picture's size. skinButtonCaption finds its words
 * through the two label maps unless the face is pictured as an arrow, cross, padlock or frame.
 * Sounds are built as doubles, clamped to 16-bit samples and wrapped as WAV bytes. Cursors are
 * drawn with QPainter and packed by hand into the CUR and ANI formats.
 */
#include "generator/skin.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "generator/picture_kit.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"

namespace {

// A close button as wide as a word button (the prediction tool's, in the
// row of Reset and Commit) says so; a corner one is a cross.
bool isCloseCross(const SkinButton& b) { return (b.name == "close-button" || b.name == "close") && b.width < 60; }

// Samples per second: the rate written into the WAV header and the divisor that turns a sample
// index into seconds in every sound below.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// The look: deep blue faces, a light blue rim and text, brighter when lit.
const TColor kOffBody = RGB(0, 0, 96), kOnBody = RGB(0, 64, 176);
const TColor kOffRim = RGB(45, 150, 255), kOnRim = RGB(128, 255, 255);
const TColor kOffText = RGB(45, 150, 255), kOnText = RGB(255, 255, 255);

// Captions by button name; a face that is not pictured and is missing from both maps makes
// drawButton throw.
const std::map<std::string, std::string> kLabels = {
    {"ads", "Ads"},
    {"platform", "Platform"},
    {"fs", "Foot Soldiers"},
    {"options", "Options"},
    {"graphs", "Graphs"},
    {"players", "Players"},
    {"recap", "Recap"},
    {"foot-soldiers-viewing-mode", "FS"},
    {"ad-viewing-mode", "Ad"},
    {"done-turn", "Done"},
    {"mo", "Momentum"},
    {"endorsers", "Endorsers"},
    {"theme", "Theme"},
    {"crusaders", "Crusaders"},
    {"polling", "Polling"},
    {"spin-news", "Spin News"},
    {"research", "Research"},
    {"help", "?"},
    {"momentum-viewing-mode", "Mo"},
    {"ballot-viewing-mode", "Bal"},
    {"prediction-tool", "Prediction"},
    {"strategy", "Strategy"},
    {"primaries", "P"},
    {"activity-leader", "L"},
    {"activity-vice-leader", "VL"},
    {"default-viewing-mode", "Map"},
    {"yes", "Yes"},
    {"ok", "OK"},
    {"no", "No"},
    {"cancel", "Cancel"},
    {"new-game", "New Game"},
    {"load-game", "Load Game"},
    {"highscores", "High Scores"},
    {"exit", "Exit"},
    {"about", "About"},
    {"caneditor", "Candidate Editor"},
    {"networking", "Networking"},
    {"update", "Update"},
    {"change-scenario", "Change Scenario"},
    {"economy", "Economy"},
    {"spies", "Spies"},
    {"fog-of-war", "Fog of War"},
    {"dynamism", "Dynamism"},
    {"regionalism", "Regionalism"},
    {"computer", "Computer"},
    {"human", "Human"},
    {"off", "Off"},
    {"difficulty-easy", "Easy"},
    {"difficulty-medium", "Medium"},
    {"difficulty-hard", "Hard"},
    {"omniscient", "Omniscient"},
    {"poll", "i"},
    {"change-veep", "Change"},
    {"back", "Back"},
    {"change-player", "Change Player"},
    {"view-veep", "Vice Leader Data"},
    {"change", "Change"},
    {"all", "All"},
    {"none", "None"},
    {"toggle-primaries", "Primaries"},
    {"reset", "Reset"},
    {"commit", "Commit"},
    {"close-button", "Close"},
    {"previous-players", "Prev. Players"},
    {"next-players", "Next Players"},
    {"previous-issue", "Prev. Issue"},
    {"next-issue", "Next Issue"},
    {"overall", "%"},
    {"quit-game", "Quit Game"},
    {"save-game", "Save Game"},
    {"online-help", "Online Help"},
    {"clear", "Clear"},
    {"historical", "Historical"},
    {"toggle-ad", "Toggle Ad"},
    {"change-budget", "Change Budget"},
    {"run-halt", "Run / Halt"},
    {"where", "Where It Runs"},
    {"delete", "Delete Ad"},
    {"change-type", "Change Type"},
    {"create-now", "Create Now"},
    {"ad-info", "Ad Info"},
    {"add-to-ad", "Add to Ad"},
    {"add-all", "Add All"},
    {"remove-from-ad", "Remove from Ad"},
    {"remove-all", "Remove All"},
    {"free-credits", "Free Credits"},
    {"create-spy", "Create Spy"},
    {"coalition", "Coalition"},
    {"offer", "Offers"},
    {"vice-leader", "Vice Leader"},
    {"create", "Create"},
    {"influence", "Influence"},
    {"details", "Details"},
};
// Where one name reads differently on another screen.
const std::map<std::string, std::string> kFolderLabels = {
    {"start/help", "Online Help"},
    {"select-scenario/primaries", "Primaries"},
    {"options/help", "Help"},
    {"select-focus/up-arrow", "Up"},
    {"select-focus/down-arrow", "Down"},
    {"research/leak", "Leak"},
};

// Matched only for buttons in the select-scenario/ folder, where drawButton starts their caption
// at x 26.
const std::set<std::string> kMarkedOptions = {"primaries", "economy", "spies", "fog-of-war", "dynamism", "regionalism"};

// Deterministic noise for the sounds.
struct Noise {
  // The seed is fixed, so every new Noise replays the same sequence and each sound comes out
  // identical from run to run.
  uint32_t state = 12345;
  double next() {
    // A linear congruential step that wraps modulo 2^32; the top 24 bits divided by 2^23 run from
    // 0 to just under 2, so next() returns values in [-1, 1).
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
  }
};

void put(std::string& out, uint32_t value, int bytes) {
  // Little-endian, lowest byte first: put(out, 0x1234, 2) appends 0x34 then 0x12, as both the WAV
  // and the cursor formats expect.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One RIFF chunk: a four-character id, the body's length, the body, and a zero pad byte when the
// length is odd. The length field counts only the body, so a 5-byte body gives size 5 and a
// 14-byte chunk.
std::string chunk(const std::string& id, const std::string& body) {
  std::string out = id;
  put(out, static_cast<uint32_t>(body.size()), 4);
  out += body;
  if (body.size() % 2) out += '\0';
  return out;
}

void drawLabel(TCanvas* canvas, const TRect& box, const std::string& label, TColor colour) {
  // skinCaptionSize picks the size and also leaves the canvas font at that size; drawCentredText
  // then draws at that size.
  drawCentredText(canvas, box, label, colour, skinCaptionSize(canvas, label, box.Right - box.Left, box.Bottom - box.Top));
}

// A filled triangle pointing the way the arrow's name says.
void drawArrow(TCanvas* canvas, const std::string& name, int w, int h, TColor colour) {
  // The half sizes rx and ry are at least 2 pixels. For the 24 x 14 up-arrow, cx 12, cy 7, rx
  // min(24, 28) / 4 = 6 and ry 14 / 4 = 3 give the points (6,10), (18,10) and (12,4).
  const int cx = w / 2, cy = h / 2, rx = std::max(2, std::min(w, h * 2) / 4), ry = std::max(2, h / 4);
  std::vector<TPoint> points;
  if (name == "up-arrow") points = {{cx - rx, cy + ry}, {cx + rx, cy + ry}, {cx, cy - ry}};
  if (name == "down-arrow") points = {{cx - rx, cy - ry}, {cx + rx, cy - ry}, {cx, cy + ry}};
  // Side arrows use sx as their half length and widen their base one pixel each way. For a 40 x 21
  // left-arrow, sx = 21 / 3 = 7 and ry = 5 give (27,4), (27,16) and (13,10).
  const int sx = std::max(2, std::min(w, h) / 3);
  if (name == "left-arrow") points = {{cx + sx, cy - ry - 1}, {cx + sx, cy + ry + 1}, {cx - sx, cy}};
  if (name == "right-arrow") points = {{cx - sx, cy - ry - 1}, {cx - sx, cy + ry + 1}, {cx + sx, cy}};
  canvas->Pen->Color = colour;
  canvas->Pen->Width = 1;
  canvas->Brush->Style = bsSolid;
  canvas->Brush->Color = colour;
  canvas->Polygon(points);
}

// A padlock filling the rectangle: shackle above, body below.
void drawPadlock(TCanvas* canvas, const TRect& r, TColor body, TColor outline) {
  // The shackle is an outline over the middle half of the width and the top half of the height.
  // The solid body overlaps it from a row above half height down to the bottom, so the two join.
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  canvas->Pen->Color = outline;
  canvas->Pen->Width = 1;
  canvas->Brush->Style = bsClear;
  canvas->Rectangle(r.Left + w / 4, r.Top, r.Right - w / 4, r.Top + h / 2 + 1);
  canvas->Brush->Style = bsSolid;
  canvas->Brush->Color = body;
  canvas->Rectangle(r.Left, r.Top + h / 2 - 1, r.Right, r.Bottom);
  // A single outline-coloured pixel at three quarters of the height, centred, stands for the
  // keyhole.
  canvas->Pixels[r.Left + w / 2][r.Top + h * 3 / 4] = outline;
}

std::unique_ptr<TBitmap> drawButton(const SkinButton& b, bool on) {
  auto picture = std::make_unique<TBitmap>(b.width, b.height);
  TCanvas* c = picture->Canvas;
  // Every picture starts fuchsia, so whatever the face leaves undrawn, such as the corners outside
  // the rounded rectangle, is in the mask colour.
  c->Brush->Color = clFuchsia;
  c->FillRect(Rect(0, 0, b.width, b.height));
  if (b.name == "blank") {
    // A frame only: the picture under it shows through the masked inside.
    // The corner pixel stays fuchsia: the mask's colour.
    c->Pen->Color = on ? kOnText : kOffRim;
    c->Brush->Style = bsClear;
    c->Rectangle(1, 1, b.width - 1, b.height - 1);
    c->Rectangle(2, 2, b.width - 2, b.height - 2);
    return picture;
  }
  c->Pen->Color = on ? kOnRim : kOffRim;
  c->Pen->Width = 1;
  c->Brush->Color = on ? kOnBody : kOffBody;
  // The rounding is 8 pixels, or half the height on short buttons: a 23-high face gets 8, a
  // 14-high one 7.
  const int corner = std::min(8, b.height / 2);
  c->RoundRect(0, 0, b.width, b.height, corner, corner);
  const TColor ink = on ? kOnText : kOffText;
  // Pictured faces are tested in the same order skinButtonIsPictured uses, so only the last branch
  // needs a caption.
  if (b.name.ends_with("-arrow")) {
    drawArrow(c, b.name, b.width, b.height, ink);
  } else if (isCloseCross(b)) {
    c->Pen->Color = ink;
    c->Pen->Width = 2;
    // Two 2-pixel strokes inset 4 to 5 pixels from the edges; the second starts at width - 6
    // rather than width - 5.
    c->MoveTo(5, 4);
    c->LineTo(b.width - 5, b.height - 4);
    c->MoveTo(b.width - 6, 4);
    c->LineTo(4, b.height - 4);
  } else if (b.name == "lock") {
    // The padlock's body is brighter gold when lit and sits inside a 4-pixel margin at the sides
    // and 3 at top and bottom.
    drawPadlock(c, Rect(4, 3, b.width - 4, b.height - 3), on ? RGB(255, 215, 60) : RGB(190, 150, 40), ink);
  } else {
    const std::string caption = skinButtonCaption(b);
    // A face never shows its file name: a new button needs its words here.
    if (caption.empty()) throw EGeneratorError("skin: the button \"" + b.folder + b.name + "\" has no caption");
    // The set-up options carry a check mark over their left end (x 5 to 25).
    const bool marked = b.folder == "select-scenario/" && kMarkedOptions.contains(b.name);
    // The label box is inset one pixel from the rim; marked options give up their left 26 pixels
    // to the check mark.
    drawLabel(c, Rect(marked ? 26 : 1, 1, b.width - 1, b.height - 1), caption, ink);
  }
  return picture;
}

// Fills the square with base, then paints line on the diagonals where (x + y) is a multiple of
// period. The opposite diagonals are painted only in alternate period-sized cells, like a
// chessboard. Adding size keeps x - y from going negative before the modulo. With 32 / 8 and 64 /
// 16 both giving 4 cells per side, the lines and the chessboard both continue across the tile's
// edges.
std::unique_ptr<TBitmap> drawTile(int size, TColor base, TColor line, int period) {
  auto tile = std::make_unique<TBitmap>(size, size);
  TCanvas* c = tile->Canvas;
  c->Brush->Color = base;
  c->FillRect(Rect(0, 0, size, size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if ((x + y) % period == 0 || ((x - y + size) % period == 0 && (x / period + y / period) % 2 == 0))
        c->Pixels[x][y] = line;
  return tile;
}

// A box whose inside is cut by the mark; the map fills the inside white.
std::unique_ptr<TBitmap> drawBallotMark(bool tick) {
  // Fuchsia outside the light grey box is the mask colour, and the box with its black outline
  // spans 1 to 15.
  auto mark = std::make_unique<TBitmap>(16, 16);
  TCanvas* c = mark->Canvas;
  c->Brush->Color = clFuchsia;
  c->FillRect(Rect(0, 0, 16, 16));
  c->Pen->Color = clBlack;
  c->Pen->Width = 1;
  c->Brush->Color = RGB(224, 224, 224);
  c->Rectangle(1, 1, 15, 15);
  // A tick is one 2-pixel black stroke through (3,7), (6,11) and (12,3); otherwise the mark is a
  // red cross.
  if (tick) {
    c->Pen->Color = clBlack;
    c->Pen->Width = 2;
    c->MoveTo(3, 7);
    c->LineTo(6, 11);
    c->LineTo(12, 3);
  } else {
    c->Pen->Color = RGB(200, 0, 0);
    c->Pen->Width = 2;
    c->MoveTo(4, 4);
    c->LineTo(12, 12);
    c->MoveTo(11, 4);
    c->LineTo(3, 12);
  }
  return mark;
}

std::unique_ptr<TBitmap> drawSmallLock() {
  // The padlock rectangle (1,0) to (9,10) leaves column 0 and row 10 fuchsia, which is how the
  // bottom-left pixel keeps the key colour.
  auto lock = std::make_unique<TBitmap>(9, 11);
  lock->Canvas->Brush->Color = clFuchsia;
  lock->Canvas->FillRect(Rect(0, 0, 9, 11));
  // The bottom-left pixel stays the key: the map draws it see-through.
  drawPadlock(lock->Canvas, Rect(1, 0, 9, 10), RGB(230, 190, 50), clBlack);
  return lock;
}

// The splash: a night-blue field, a ballot box with a vote going in, the
// game's name.
std::unique_ptr<TBitmap> drawIntro() {
  auto splash = std::make_unique<TBitmap>(150, 225);
  TCanvas* c = splash->Canvas;
  for (int y = 0; y < 225; ++y) {
    // Red stays 0, green climbs from 0 to 37 and blue from 60 to 179 down the 225 rows.
    c->Pen->Color = RGB(0, y / 6, 60 + y * 120 / 225);
    c->Pen->Width = 1;
    c->MoveTo(0, y);
    c->LineTo(150, y);
  }
  Noise noise;
  for (int i = 0; i < 40; ++i) {
    // Forty white stars from noise in [-1, 1): (n + 1) * 74 gives x from 0 to 147 and (n + 1) * 55
    // gives y from 0 to 109, the upper half.
    const int x = static_cast<int>((noise.next() + 1) * 74), y = static_cast<int>((noise.next() + 1) * 55);
    c->Pixels[x][y] = clWhite;
  }
  c->Pen->Color = clWhite;
  c->Brush->Style = bsSolid;
  c->Brush->Color = RGB(200, 210, 230);
  c->Rectangle(35, 120, 115, 180);
  c->Brush->Color = clNavy;
  c->Rectangle(55, 126, 95, 131);
  c->Brush->Color = clWhite;
  c->Pen->Color = RGB(120, 120, 120);
  // The white ballot, drawn after the box and its slot, reaches from y 100 into the slot at 126 to
  // 131, so it seems to go in; the red tick is drawn on it.
  c->Rectangle(66, 100, 84, 129);
  c->Pen->Color = RGB(200, 0, 0);
  c->Pen->Width = 2;
  c->MoveTo(69, 110);
  c->LineTo(73, 115);
  c->LineTo(81, 104);
  drawCentredText(c, Rect(0, 30, 150, 60), "Stumpwick", RGB(128, 255, 255), 20);
  drawCentredText(c, Rect(0, 60, 150, 78), "the campaign trail", RGB(45, 150, 255), 11, false);
  drawCentredText(c, Rect(0, 190, 150, 210), "Vote early.", clWhite, 12, false);
  return splash;
}

QImage drawArrowCursor(QRgb rim) {
  // Transparent start and no antialiasing leave each pixel either fully opaque or fully clear,
  // which matters because encodeCursor marks only alpha 0 as see-through.
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  // The tip is at (0,0), matching the hot spot writeSkin passes.
  const QPolygon arrow({QPoint(0, 0), QPoint(0, 17), QPoint(4, 13), QPoint(7, 20), QPoint(10, 19), QPoint(7, 12),
                        QPoint(12, 12)});
  p.setPen(QColor::fromRgb(rim));
  p.setBrush(QColor(0, 0, 64));
  p.drawPolygon(arrow);
  return image;
}

std::vector<short> toSamples(const std::vector<double>& signal) {
  std::vector<short> out;
  out.reserve(signal.size());
  // Values are clamped to [-1, 1] and scaled to 30000, under the 16-bit limit of 32767.
  for (const double v : signal) out.push_back(static_cast<short>(std::clamp(v, -1.0, 1.0) * 30000));
  return out;
}

std::vector<short> clickSound() {
  Noise noise;
  // 22050 * 30 / 1000 = 661 samples of noise plus a 2200 Hz tone. The exp(-220 t) decay has fallen
  // to about 0.0014 by the last sample.
  std::vector<double> s(kRate * 30 / 1000);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = (0.6 * noise.next() + 0.5 * std::sin(2 * kPi * 2200 * t)) * std::exp(-t * 220);
  }
  return toSamples(s);
}

// A short rising jingle for a new ad.
std::vector<short> adsSound() {
  std::vector<double> s(kRate * 360 / 1000);
  const double notes[] = {523.25, 659.25, 783.99};
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Three notes of 0.12 s each over 7938 samples; n stops at 2, and local restarts at each note
    // so each one decays from full level.
    const int n = std::min(2, static_cast<int>(t / 0.12));
    const double local = t - 0.12 * n;
    s[i] = 0.5 * std::sin(2 * kPi * notes[n] * t) * std::exp(-local * 14);
  }
  return toSamples(s);
}

// A newspaper unfolding: filtered noise swelling and fading.
std::vector<short> paperSound() {
  Noise noise;
  std::vector<double> s(kRate * 450 / 1000);
  double low = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double raw = noise.next();
    // low follows the noise with a one-pole low-pass; subtracting it leaves the hiss. The
    // half-sine envelope peaks at 0.225 s and is 0 again at 0.45 s.
    low += 0.35 * (raw - low);
    s[i] = 0.8 * (raw - low) * std::sin(kPi * t / 0.45);
  }
  return toSamples(s);
}

std::vector<short> closeSound() {
  std::vector<double> s(kRate * 180 / 1000);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch glides from 880 Hz down to 880 - 550 = 330 Hz over 0.18 s. Summing the phase step
    // by step keeps the glide free of jumps.
    phase += 2 * kPi * (880 - 550 * t / 0.18) / kRate;
    s[i] = 0.6 * std::sin(phase) * std::exp(-t * 12);
  }
  return toSamples(s);
}

// Snare strokes closing in, louder as they come, then one last hit.
std::vector<short> drumRollSound() {
  Noise noise;
  // Two seconds of samples; each stroke adds into them, so strokes that overlap sum before
  // toSamples clamps.
  std::vector<double> s(kRate * 2);
  const double rollEnd = 1.55;
  double at = 0, gap = 0.09;
  auto stroke = [&](double start, double level, double decay, double length) {
    const size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = first; i < s.size() && i < first + static_cast<size_t>(length * kRate); ++i) {
      const double t = static_cast<double>(i - first) / kRate;
      s[i] += level * (0.8 * noise.next() + 0.3 * std::sin(2 * kPi * 190 * t)) * std::exp(-t * decay);
    }
  };
  while (at < rollEnd) {
    // Strokes are 0.06 s long and grow from 0.2 towards 0.6 in level. The gap starts at 0.09 s and
    // shrinks by 4% each time to no less than 0.035 s, so the strokes come closer and end up
    // overlapping.
    stroke(at, 0.2 + 0.4 * at / rollEnd, 60, 0.06);
    at += gap;
    gap = std::max(0.035, gap * 0.96);
  }
  // The last hit starts at 1.6 s and runs 0.4 s, up to the end of the buffer at 2.0 s.
  stroke(rollEnd + 0.05, 0.9, 9, 0.4);
  return toSamples(s);
}

// A crowd: low-passed noise swelling and fading, with a few rising whistles.
std::vector<short> cheerSound() {
  Noise noise;
  std::vector<double> s(kRate * 3);
  double low = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    low += 0.08 * (noise.next() - low);
    // The swell rises from 0 to 1 over the first 0.4 s, holds, then decays with exp(-2.5 (t -
    // 1.8)), about 0.05 at 3 s.
    const double swell = std::min(1.0, t / 0.4) * std::exp(-std::max(0.0, t - 1.8) * 2.5);
    s[i] = 0.9 * swell * (low * 3 + 0.15 * noise.next());
  }
  // Each whistle lasts half a second (kRate / 2 samples) and rises from 1400 to 2200 Hz, shaped by
  // a half sine.
  for (double start : {0.3, 0.9, 1.4}) {
    double phase = 0;
    const size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = first; i < s.size() && i < first + kRate / 2; ++i) {
      const double t = static_cast<double>(i - first) / kRate;
      phase += 2 * kPi * (1400 + 1600 * t) / kRate;
      s[i] += 0.12 * std::sin(phase) * std::sin(kPi * t / 0.5);
    }
  }
  return toSamples(s);
}

}  // namespace

bool skinButtonIsPictured(const SkinButton& b) {
  // These faces get drawn shapes instead of words.
  return b.name.ends_with("-arrow") || isCloseCross(b) || b.name == "lock" || b.name == "blank";
}

std::string skinButtonCaption(const SkinButton& b) {
  if (skinButtonIsPictured(b)) return "";
  // A folder-specific label wins: "options/help" reads Help while a plain "help" reads "?".
  if (const auto own = kFolderLabels.find(b.folder + b.name); own != kFolderLabels.end()) return own->second;
  const auto label = kLabels.find(b.name);
  return label == kLabels.end() ? "" : label->second;
}

int skinCaptionSize(TCanvas* canvas, const std::string& caption, int width, int height) {
  // The size starts at 14, or height - 4 on short boxes: 10 for a 14-high arrow row. It drops one
  // step at a time until the text fits within width - 6 or it reaches 7, and the font is left at
  // the final size.
  int size = std::min(14, height - 4);
  canvas->Font->Name = "Arial";
  canvas->Font->Style = TFontStyles{fsBold};
  for (; size > 7; --size) {
    // In the canvas font, a negative height asks for the character height in pixels.
    canvas->Font->Height = -size;
    if (canvas->TextWidth(caption) <= width - 6) break;
  }
  canvas->Font->Height = -size;
  return size;
}

const std::vector<SkinButton>& skinButtons() {
  // Built once on first use as a static local; every later call returns the same vector.
  static const std::vector<SkinButton> buttons = [] {
    std::vector<SkinButton> out;
    // The main screen's buttons at the size of their hot spots.
    const std::pair<const char*, std::pair<int, int>> main[] = {
        {"ads", {125, 32}},
        {"platform", {125, 32}},
        {"fs", {125, 32}},
        {"options", {110, 23}},
        {"graphs", {110, 23}},
        {"players", {125, 32}},
        {"recap", {110, 23}},
        {"foot-soldiers-viewing-mode", {32, 32}},
        {"ad-viewing-mode", {32, 32}},
        {"done-turn", {110, 23}},
        {"mo", {125, 32}},
        {"endorsers", {125, 32}},
        {"theme", {125, 32}},
        {"crusaders", {125, 32}},
        {"polling", {125, 32}},
        {"spin-news", {125, 32}},
        {"research", {125, 32}},
        {"close-button", {17, 15}},
        {"left-arrow", {40, 21}},
        {"right-arrow", {40, 21}},
        {"up-arrow", {24, 14}},
        {"down-arrow", {24, 14}},
        {"help", {32, 32}},
        {"momentum-viewing-mode", {32, 32}},
        {"ballot-viewing-mode", {32, 32}},
        {"prediction-tool", {125, 32}},
        {"strategy", {125, 32}},
        {"primaries", {24, 24}},
        {"activity-leader", {44, 32}},
        {"activity-vice-leader", {44, 32}},
        {"default-viewing-mode", {32, 32}},
        {"lock", {17, 20}},
    };
    // Each entry is folder, name, width and height; the folders end in "/" so folder + name forms
    // both the caption key and the file path.
    for (const auto& [name, size] : main) out.push_back({"main/", name, size.first, size.second});
    for (const char* name : {"yes", "ok", "no"}) out.push_back({"message/", name, 85, 23});
    for (const char* name : {"up-arrow", "down-arrow"}) out.push_back({"message/", name, 24, 14});
    // A fifth field of false leaves the button without an -off picture; writeSkin reads it as
    // withOff.
    for (const char* name : {"ok", "cancel"}) out.push_back({"load/", name, 85, 23, false});
    for (const char* name :
         {"new-game", "load-game", "highscores", "exit", "about", "caneditor", "help", "networking", "update"})
      out.push_back({"start/", name, 137, 23});
    // The set-up screen's pictures fill image-list cells of 137 x 32; each is
    // drawn at the size of the hot spot that shows it.
    const std::pair<const char*, std::pair<int, int>> setUp[] = {
        {"change-scenario", {137, 23}},
        {"ok", {110, 23}},
        {"cancel", {110, 23}},
        {"primaries", {137, 23}},
        {"economy", {137, 23}},
        {"spies", {137, 23}},
        {"fog-of-war", {137, 23}},
        {"dynamism", {137, 23}},
        {"regionalism", {137, 23}},
        {"computer", {110, 32}},
        {"human", {110, 32}},
        {"off", {110, 32}},
        {"left-arrow", {40, 20}},
        {"right-arrow", {40, 20}},
        {"difficulty-easy", {110, 32}},
        {"difficulty-medium", {110, 32}},
        {"difficulty-hard", {110, 32}},
        {"omniscient", {137, 23}},
        {"poll", {32, 32}},
        {"up-arrow", {24, 14}},
        {"down-arrow", {24, 14}},
    };
    for (const auto& [name, size] : setUp) out.push_back({"select-scenario/", name, size.first, size.second});
    for (const char* name : {"change-veep", "back", "cancel", "ok", "change-player", "view-veep"})
      out.push_back({"select-player/", name, 137, 23});
    for (const char* name : {"change", "all"}) out.push_back({"theme/", name, 85, 23});
    for (const char* name : {"ok", "cancel", "up-arrow", "down-arrow"}) out.push_back({"select-focus/", name, 110, 23});
    for (const char* name : {"research", "leak"}) out.push_back({"research/", name, 110, 23});
    for (const char* name : {"all", "none", "toggle-primaries"}) out.push_back({"graphs/", name, 85, 23});
    for (const char* name : {"left-arrow", "right-arrow"}) out.push_back({"graphs/", name, 40, 21});
    for (const char* name : {"toggle-primaries", "reset", "commit", "close-button"})
      out.push_back({"prediction/", name, 137, 32});
    for (const char* name : {"left-arrow", "right-arrow", "up-arrow", "down-arrow"})
      out.push_back({"prediction/", name, 40, 21});
    for (const char* name : {"previous-players", "next-players", "previous-issue", "next-issue", "overall"})
      out.push_back({"spectrum/", name, 125, 32});
    for (const char* name : {"quit-game", "new-game", "load-game", "save-game", "help", "online-help"})
      out.push_back({"options/", name, 137, 23});
    for (const char* name : {"clear", "historical"}) out.push_back({"highscores/", name, 85, 23});
    // The frame drawn over each issue icon of the platform screen.
    out.push_back({"platform/", "blank", 32, 32});
    for (const char* name : {"toggle-ad", "change-budget", "run-halt", "where", "delete", "change-type", "up-arrow",
                             "down-arrow", "create-now", "ad-info"})
      out.push_back({"advertising/", name, 137, 23});
    // The ad strategy screen draws only the "-on" pictures.
    for (const char* name : {"add-to-ad", "add-all", "remove-from-ad", "remove-all", "free-credits"})
      out.push_back({"electoral-strategy/", name, 137, 23, false});
    const std::pair<const char*, std::pair<int, int>> playersInfo[] = {
        {"up-arrow", {24, 14}},      {"down-arrow", {24, 14}}, {"left-arrow", {43, 17}},
        {"right-arrow", {43, 17}},   {"create-spy", {110, 32}}, {"coalition", {110, 23}},
        {"offer", {110, 32}},        {"vice-leader", {110, 32}}, {"change", {113, 33}},
    };
    for (const auto& [name, size] : playersInfo) out.push_back({"players-info/", name, size.first, size.second});
    for (const char* name : {"yes", "no"}) out.push_back({"poll/", name, 85, 23, false});
    out.push_back({"crusaders/", "create", 85, 23});
    for (const char* name : {"influence", "up-arrow", "down-arrow", "details"})
      out.push_back({"endorsers/", name, 110, 23});
    // The close picture of the menu, about and high-score screens.
    out.push_back({"common/", "close", 24, 24, false});
    // The turn summary's page arrows and its close picture.
    out.push_back({"turn-summary/", "up-arrow", 25, 17, false});
    out.push_back({"turn-summary/", "down-arrow", 25, 17, false});
    out.push_back({"turn-summary/", "close", 18, 19, false});
    return out;
  }();
  return buttons;
}

std::string encodeWave(const std::vector<short>& samples) {
  // A canonical 44-byte header: the RIFF size 36 + data bytes, a 16-byte fmt chunk, then the data
  // chunk. The fmt chunk holds PCM, mono, 22050 Hz, 44100 bytes per second, a 2-byte block and 16
  // bits.
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, kRate, 4);
  put(out, kRate * 2, 4);
  put(out, 2, 2);
  put(out, 16, 2);
  out += "data";
  put(out, dataBytes, 4);
  // The cast to uint16_t keeps the two's-complement bytes of negative samples.
  for (const short s : samples) put(out, static_cast<uint16_t>(s), 2);
  return out;
}

std::string encodeCursor(const QImage& source, int hotX, int hotY) {
  const QImage picture = source.convertToFormat(QImage::Format_ARGB32);
  const int w = picture.width(), h = picture.height();
  // Mask rows are padded to a 4-byte boundary: a 32-wide cursor gives 4 bytes per row.
  const int maskStride = ((w + 31) / 32) * 4;
  std::string dib;
  put(dib, 40, 4);
  put(dib, static_cast<uint32_t>(w), 4);
  // A BITMAPINFOHEADER with the height doubled to cover the colour rows and the mask rows, 1
  // plane, 32 bits, no compression, then the image size and four zero fields.
  put(dib, static_cast<uint32_t>(h * 2), 4);
  put(dib, 1, 2);
  put(dib, 32, 2);
  put(dib, 0, 4);
  put(dib, static_cast<uint32_t>(w * h * 4 + maskStride * h), 4);
  for (int i = 0; i < 4; ++i) put(dib, 0, 4);
  // Rows go bottom-up, each pixel as blue, green, red, alpha.
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const QRgb p = picture.pixel(x, y);
      put(dib, qBlue(p) | qGreen(p) << 8 | qRed(p) << 16 | static_cast<uint32_t>(qAlpha(p)) << 24, 4);
    }
  for (int y = h - 1; y >= 0; --y) {
    std::string row(static_cast<size_t>(maskStride), '\0');
    for (int x = 0; x < w; ++x)
      if (qAlpha(picture.pixel(x, y)) == 0) row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    dib += row;
  }
  std::string out;
  // The file header: reserved 0, type 2 for a cursor, one image. The directory entry follows with
  // width and height bytes, two zeros, the hot spot, the image's byte count, and its offset 22 (6
  // header bytes plus the 16-byte entry).
  put(out, 0, 2);
  put(out, 2, 2);  // cursor
  put(out, 1, 2);
  out += static_cast<char>(w);
  out += static_cast<char>(h);
  out += '\0';
  out += '\0';
  put(out, static_cast<uint32_t>(hotX), 2);
  put(out, static_cast<uint32_t>(hotY), 2);
  put(out, static_cast<uint32_t>(dib.size()), 4);
  put(out, 22, 4);
  return out + dib;
}

std::string encodeAnimatedCursor(const std::vector<QImage>& frames, int hotX, int hotY, int jiffies) {
  std::string header;
  const uint32_t count = static_cast<uint32_t>(frames.size());
  // The anih header: its size 36, frame and step counts, four zero fields, the display rate in
  // jiffies (sixtieths of a second, so 8 is about 133 ms), and flags 1, which marks the frames as
  // icon data.
  for (const uint32_t v : {36u, count, count, 0u, 0u, 0u, 0u, static_cast<uint32_t>(jiffies), 1u}) put(header, v, 4);
  std::string icons = "fram";
  // Each frame is a complete .cur file inside an "icon" chunk of the "fram" list.
  for (const QImage& frame : frames) icons += chunk("icon", encodeCursor(frame, hotX, hotY));
  return chunk("RIFF", "ACON" + chunk("anih", header) + chunk("LIST", icons));
}

void writeSkin(const std::string& gameFolder) {
  const std::string general = gameFolder + "/graphics/general";
  // The frame tile uses 8-pixel cells on 32 pixels and the background tile 16-pixel cells on 64,
  // four cells a side in both.
  writePicture(*drawTile(32, RGB(0, 0, 80), RGB(30, 60, 170), 8), general, "frame.bmp", "skin");
  writePicture(*drawTile(64, RGB(0, 0, 56), RGB(0, 16, 84), 16), general, "background.bmp", "skin");
  writePicture(*drawIntro(), general, "intro.bmp", "skin");
  for (const SkinButton& b : skinButtons()) {
    const std::string folder = general + "/english/" + b.folder;
    writePicture(*drawButton(b, true), folder, b.name + "-on.bmp", "skin");
    // The lit picture is always written; the unlit one only when withOff is true.
    if (b.withOff) writePicture(*drawButton(b, false), folder, b.name + "-off.bmp", "skin");
  }
  const std::string main = general + "/english/main";
  writePicture(*drawBallotMark(true), main, "BallotCheckmark.bmp", "skin");
  writePicture(*drawBallotMark(false), main, "BallotX.bmp", "skin");
  writePicture(*drawSmallLock(), main, "lock2.bmp", "skin");

  const std::string cursors = gameFolder + "/graphics/cursors";
  writeFileIfChanged(cursors, "neon_arrow_off.cur", encodeCursor(drawArrowCursor(qRgb(0, 200, 255)), 0, 0));
  std::vector<QImage> glow;
  // The rim cycles through four colours and ends on the second, so the loop back to the first
  // steps evenly.
  for (const QRgb rim : {qRgb(0, 255, 255), qRgb(80, 255, 160), qRgb(200, 255, 80), qRgb(80, 255, 160)})
    glow.push_back(drawArrowCursor(rim));
  writeFileIfChanged(cursors, "neon_arrow_on2.ani", encodeAnimatedCursor(glow, 0, 0, 8));

  const std::string sounds = gameFolder + "/sounds";
  // Each call builds a fresh Noise from the same seed, so repeated drum rolls and the other noisy
  // sounds produce the same bytes every time.
  writeFileIfChanged(sounds, "mouse_click.wav", encodeWave(clickSound()));
  writeFileIfChanged(sounds, "form_close.wav", encodeWave(closeSound()));
  writeFileIfChanged(sounds, "drum_roll.wav", encodeWave(drumRollSound()));
  // The start screen's roll, looped until another sound plays.
  writeFileIfChanged(sounds, "drum_roll_heavy.wav", encodeWave(drumRollSound()));
  // Election night and the winner screen, for a human winner.
  writeFileIfChanged(sounds, "cheer.wav", encodeWave(cheerSound()));
  // The research screen: a research starts, on an issue or on a candidate.
  writeFileIfChanged(sounds, "insight.wav", encodeWave(closeSound()));
  writeFileIfChanged(sounds, "scandal.wav", encodeWave(drumRollSound()));
  writeFileIfChanged(sounds, "ads.wav", encodeWave(adsSound()));
  writeFileIfChanged(sounds, "paper.wav", encodeWave(paperSound()));
  // A crusader hired, a foot soldier's recruiting started.
  writeFileIfChanged(sounds, "crusaders.wav", encodeWave(drumRollSound()));
  writeFileIfChanged(sounds, "foot_soldiers.wav", encodeWave(drumRollSound()));
}
