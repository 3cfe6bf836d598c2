#include "screens/map/main_map.h"

#include <exception>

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
            columns(game, listOffset)};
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

void main_map::drawCampaignTrail(const Context& c) const {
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
  }
}

void main_map::drawSelectionMarker(const Context& c) const {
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
}

void main_map::drawCandidateIcons(const Context& c) const {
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
    c.game->drawPlayerGraphic(0, p, c.bitmap, seed.x - 12 - 2 * n, seed.y - 25 + 4 * n, true, true, false);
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
  for (int i = 0; i < c.game->getNumRegions(); ++i) {
    const TPoliticalUnit* region = c.game->getRegion(i);
    const TPoliticalUnitDescription* d = describe(region);
    if (!d) continue;
    const int s = regionStatus(c.poll, region, c.pollMode);
    const bool whiteFill = c.fiveColourMap == 1 && s == 0 && i != c.selectedRegion;
    const TColor text = whiteFill ? clBlack : clWhite;
    const TColor outline = whiteFill ? kSilver : clBlack;
    std::string label = d->abbreviation;
    int x = d->abbreviation_position.x;
    const int y = d->abbreviation_position.y;
    const bool held = c.pollMode == 1 && contestHeld(region);
    if (!held && strategy && strategy->IsTargeted(region)) {
      label = ">" + label + "<";
      x -= canvas->TextWidth("<") + 1;
    }
    drawOutlinedText(canvas, text, outline, fontName, fontSize, x, y, label, false);
    int nameRight = x + canvas->TextWidth(label);
    if (held) {
      if (const TBitmap* lock = picture("lock2.bmp")) {
        canvas->Draw(nameRight + 1, y, lock);
        nameRight += 1 + lock->Width;
      }
    }
    // No poll data, no change to show.
    if (c.showPercentageChanges == 1 && ownRace && leader && s >= 0) {
      const double change = c.poll->GetPercent(leader, region, VoteCategory::kTotal, -1) -
                            c.poll->GetPreviousPercent(leader, region, VoteCategory::kTotal, -1);
      const std::string t = pollChangeText(change);
      // Left of the name as drawn (a strategy's ">" mark moves its left
      // end); a name too near the map's west edge takes it on its right, as
      // the edge would cut off its sign and its outline.
      int left = x - canvas->TextWidth(t) - 4;
      if (left - 1 < 0) left = nameRight + 4;
      if (!t.empty())
        drawOutlinedText(canvas, text, outline, fontName, fontSize, left, y + canvas->TextHeight(t) / 2, t, false);
    }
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
