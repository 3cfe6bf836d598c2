// The colour strip: every candidate's map flag, portraits, party logo and
// running mate's flag side by side in one bitmap, and the drawing of one
// cell onto a screen's bitmap.
#include <sys/stat.h>

#include <mutex>
#include <unordered_map>

#include "data/candidates/colour_words.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "engine/player_graphic_ink.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/geometry.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "shared/drawing.h"

namespace {

constexpr int kCellWidth[TGameXml::kStripSections] = {17, 75, 32, 101, 17};
constexpr int kCellHeight[TGameXml::kStripSections] = {25, 87, 32, 101, 25};
constexpr int kStripHeight = 101;

const TColor kPoleGrey = RGB(128, 128, 128);

std::string flagFile(const char* which, const std::string& colourWord) {
  // The colour word comes from a scenario, a save or a peer.
  return SafeJoin("graphics/map_icons", "flag_" + std::string(which) + "_" + colourWord + ".bmp");
}

// The candidates' pictures as last read, by path: every game read from a
// save or a peer builds its colour strip from the same few files, which
// took longer to find, read and decode than the rest of the strip. A file
// is read again once it is another file or has changed size or time.
struct TKeptPicture {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  QImage image;
};

std::mutex keptLock;
std::unordered_map<std::string, TKeptPicture> keptPictures;
// Far above the files of any scenario.
constexpr size_t kMaxKeptPictures = 256;

bool sameFile(const TKeptPicture& kept, const struct stat& info) {
  return kept.device == info.st_dev && kept.inode == info.st_ino && kept.size == info.st_size &&
         kept.modified.tv_sec == info.st_mtim.tv_sec && kept.modified.tv_nsec == info.st_mtim.tv_nsec;
}

void loadPicture(TBitmap& picture, const std::string& path) {
  // Not a link: a file once read inside its folder is that very file again.
  struct stat info {};
  const bool plainFile = ::lstat(ResolvePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
  if (plainFile) {
    const std::lock_guard lock(keptLock);
    const auto at = keptPictures.find(path);
    if (at != keptPictures.end() && sameFile(at->second, info)) {
      picture.AssignImage(at->second.image);
      return;
    }
  }
  picture.LoadFromFile(path);
  if (!plainFile) return;
  const std::lock_guard lock(keptLock);
  if (keptPictures.size() >= kMaxKeptPictures) keptPictures.clear();
  keptPictures[path] = {info.st_dev, info.st_ino, info.st_size, info.st_mtim, picture.Image()};
}

}  // namespace

int TGameXml::stripCellWidth(int kind) { return kind >= 0 && kind < kStripSections ? kCellWidth[kind] : 0; }
int TGameXml::stripCellHeight(int kind) { return kind >= 0 && kind < kStripSections ? kCellHeight[kind] : 0; }

int TGameXml::stripSectionStart(int kind, int candidates) {
  int start = 0;
  for (int k = 0; k < kind && k < kStripSections; ++k) start += kCellWidth[k];
  return start * candidates;
}

void TGameXml::loadCandidateGraphics() {
  if (networked && !withGraphics) return;
  const int n = getNumPlayers();
  // Never sized from a missing first candidate: no candidates, no strip.
  auto strip = std::make_unique<TBitmap>(stripSectionStart(kStripSections, n), n > 0 ? kStripHeight : 0);
  strip->Canvas->Brush->Color = clWhite;
  strip->Canvas->FillRect(Rect(0, 0, strip->getWidth(), strip->getHeight()));
  strip->Transparent = true;
  TBitmap picture;
  for (int kind = 0; kind < kStripSections; ++kind)
    for (int i = 0; i < n; ++i) {
      const TPlayer& player = *players[i];
      const TLeader& leader = *player.leader;
      const int x = stripSectionStart(kind, n) + i * kCellWidth[kind];
      switch (kind) {
        case 0:
          loadPicture(picture, flagFile("president", player.colourWord));
          break;
        case 1:
          loadPicture(picture, scenarioPicture("party_images/candidates", leader.largeImage));
          break;
        case 2:
          // A small portrait that cannot be read leaves its cell blank.
          try {
            loadPicture(picture, scenarioPicture("party_images/candidates", leader.smallImage));
          } catch (const std::exception&) {
            continue;
          }
          break;
        case 3:
          picture.Assign(leader.party->logo.get());
          break;
        default:
          loadPicture(picture, flagFile("veep", player.colourWord));
          break;
      }
      picture.Transparent = false;
      strip->Canvas->Draw(x, 0, &picture);
    }
  colourStrip = std::move(strip);
}

void TGameXml::drawPlayerGraphicPlain(int kind, int playerNumber, TBitmap* target, int x, int y, bool transparent) {
  drawPlayerGraphic(kind, playerNumber, target, x, y, transparent, false, false);
}

std::vector<TRect> playerGraphicInk(int kind, int x, int y, bool painted, bool reduced) {
  if (kind < 0 || kind >= TGameXml::kStripSections) return {};
  const bool flag = kind == 0 || kind == 4;
  const int w = flag && reduced ? kCellWidth[0] * 4 / 5 : kCellWidth[kind];
  const int h = flag && reduced ? kCellHeight[0] * 4 / 5 : kCellHeight[kind];
  if (!painted || !flag) return {Bounds(x, y, w, h)};
  // As drawPlayerGraphic paints them: the cloth, then the pole and its
  // white edge right of it.
  const TRect cloth = kind == 0 ? TRect{x, y, x + w, y + h / 2 + 1} : TRect{x + 4, y, x + 13, y + 11};
  return {cloth, TRect{x + w, y + 1, x + w + 2, y + h - 3}};
}

void TGameXml::drawPlayerGraphic(int kind, int playerNumber, TBitmap* target, int x, int y, bool transparent,
                                 bool painted, bool reduced) {
  const TPlayer* player = getPlayer(playerNumber);
  if (!target || !player || !colourStrip) return;
  colourStrip->Transparent = false;
  if (kind < 0 || kind >= kStripSections) {
    SystemMessageBox("error in TGameXml::drawPlayerGraphic", "error");
    return;
  }
  const int n = getNumPlayers();
  int cellKind = kind;
  int w = kCellWidth[kind];
  int h = kCellHeight[kind];
  if (reduced && (kind == 0 || kind == 4)) {
    cellKind = 0;
    w = kCellWidth[0] * 4 / 5;
    h = kCellHeight[0] * 4 / 5;
  }
  TCanvas& canvas = *target->Canvas;
  const auto pole = [&] {
    canvas.Brush->Color = kPoleGrey;
    canvas.Pen->Color = kPoleGrey;
    canvas.Rectangle(x + w, y + 1, x + w + 1, y + h - 3);
    canvas.Brush->Color = clWhite;
    canvas.Pen->Color = clWhite;
    canvas.Rectangle(x + w + 1, y + 1, x + w + 2, y + h - 3);
  };
  if (painted && (kind == 0 || kind == 4)) {
    const TColor c = player->GetColour();
    const TColor c25 = shadeColour(c, false, 25);
    const TColor c100 = shadeColour(c, false, 100);
    canvas.Brush->Style = bsSolid;
    canvas.Brush->Color = c25;
    canvas.Pen->Color = c100;
    if (kind == 0) {
      canvas.Rectangle(x, y + 1, x + w / 3, y + h / 2 + 1);
      canvas.Rectangle(x + 2 * w / 3, y + 1, x + w, y + h / 2 + 1);
      canvas.Brush->Color = c;
      canvas.Rectangle(x + w / 3 - 1, y, x + 2 * w / 3 + 1, y + h / 2);
    } else {
      canvas.MoveTo(x + 12, y);
      canvas.LineTo(x + 4, y + 8);
      canvas.LineTo(x + 4, y + 10);
      canvas.LineTo(x + 12, y + 10);
      canvas.LineTo(x + 12, y);
      canvas.Brush->Color = c;
      canvas.FloodFill(x + 8, y + 8, c100, fsBorder);
    }
    pole();
    return;
  }
  const TRect cell = Bounds(stripSectionStart(cellKind, n) + playerNumber * kCellWidth[cellKind], 0, w, h);
  if (!transparent) {
    canvas.CopyRect(Bounds(x, y, w, h), colourStrip->Canvas, cell);
    return;
  }
  TBitmap work(w, h);
  work.Canvas->CopyRect(Bounds(0, 0, w, h), colourStrip->Canvas, cell);
  work.Transparent = true;
  work.TransparentColor = clWhite;
  const TBrushStyle style = canvas.Brush->Style;
  canvas.Brush->Style = bsClear;
  canvas.Draw(x, y, &work);
  canvas.Brush->Style = style;
}

void TGameXml::removeFromColourStrip(TPlayer* leaving) { removeFromColourStrip(std::vector<TPlayer*>{leaving}); }

void TGameXml::removeFromColourStrip(const std::vector<TPlayer*>& leaving) {
  const int n = getNumPlayers();
  // Each candidate's place in the new strip; -1 for one who goes.
  std::vector<int> place(n, 0);
  for (const TPlayer* player : leaving) {
    const int g = player ? player->playerIndex : -1;
    if (g >= 0 && g < n) place[g] = -1;
  }
  int kept = 0;
  for (int& q : place)
    if (q >= 0) q = kept++;
  if (kept == n || !colourStrip || colourStrip->Empty()) return;
  std::unique_ptr<TBitmap> strip = std::move(spareColourStrip);
  if (!strip) strip = std::make_unique<TBitmap>();
  strip->SetSize(colourStrip->getWidth() - stripSectionStart(kStripSections, n - kept), colourStrip->getHeight());
  // Drawn as a new picture would be, whatever the spare went through.
  strip->Canvas->Brush->Assign(TBrush());
  strip->TransparentColor = clDefault;
  strip->Canvas->Brush->Color = clWhite;
  strip->Canvas->FillRect(Rect(0, 0, strip->getWidth(), strip->getHeight()));
  strip->Transparent = true;
  for (int kind = 0; kind < kStripSections; ++kind)
    for (int p = 0; p < n; ++p) {
      const int q = place[p];
      if (q < 0) continue;
      const int x = stripSectionStart(kind, kept) + q * kCellWidth[kind];
      if (kind == 3) {
        strip->Canvas->Draw(x, 0, players[p]->leader->party->logo.get());
        continue;
      }
      // The cell as it stands, straight from the old strip.
      const int from = stripSectionStart(kind, n) + p * kCellWidth[kind];
      strip->Canvas->CopyRect(Bounds(x, 0, kCellWidth[kind], kCellHeight[kind]), colourStrip->Canvas,
                              Bounds(from, 0, kCellWidth[kind], kCellHeight[kind]));
    }
  spareColourStrip = std::move(colourStrip);
  colourStrip = std::move(strip);
}
