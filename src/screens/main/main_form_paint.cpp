// Composing the main screen into its back buffer, the panels' refresh in
// its fixed order, the full redraw, and the mouse routing to the hot spots
// and the map.
#include <cmath>

#include "data/ads/ad_box.h"
#include "data/activities/research.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "engine/game_xml.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "screens/main/activity_panel.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_form.h"
#include "shared/chance.h"
#include "shared/drawing.h"
#include "shared/text_pages.h"

namespace {

// Equal to evButton's height as createControls sets it, so the bar spans the whole seats panel.
constexpr int kSeatBarHeight = 154;

// ShowHint serves as the form's hidden flag. drawScreen skips any icon, curtain, targeting line or
// backdrop whose ShowHint is true.
void setHidden(TControl* control, bool hidden) { control->ShowHint = hidden; }

// The two-part progress bar under a work-in-progress icon.
void drawProgressBar(TCanvas* c, const TControl* icon, int done, int needed) {
  // The bar takes the two pixel rows from h - 4 to h - 2 at the foot of the icon.
  const int l = icon->Left, t = icon->Top, w = icon->Width, h = icon->Height;
  c->Brush->Style = bsSolid;
  c->Brush->Color = clNavy;
  // The navy track runs one pixel inside the icon on each side.
  c->FillRect(Rect(l + 1, t + h - 4, l + w - 1, t + h - 2));
  // A hire or an ad that needs nothing has no progress to show.
  if (done <= 0 || needed <= 0) return;
  // The fill scales w - 2 by done over needed and adds 1. For a 32-wide icon with 3 of 6 done, 30
  // * 3 / 6 = 15, so the fill ends at l + 16. When done equals needed, it ends at l + 31, the
  // track's right edge. The product is taken in long double, so it cannot overflow an int.
  c->Brush->Color = clBlue;
  c->FillRect(Rect(l, t + h - 4, l + static_cast<int>((w - 2) * static_cast<long double>(done) / needed) + 1,
                   t + h - 2));
}

}  // namespace

// Only copies the finished back buffer to the window. A repaint without drawScreen shows the last
// composed screen.
void TmainForm::FormPaint(TObject*) { Canvas->Draw(0, 0, screenBitmap.get()); }

// Composes the whole screen into screenBitmap in layers, each drawn over the last: images, icons,
// shapes and buttons, labels, then the player's progress bars, outlined texts, seat bar, candidate
// icons, flag, curtain and border. With no current player, it stops after the labels.
void TmainForm::drawScreen() {
  TPlayer* player = currentPlayer();
  if (player) {
    updateHudIcons();
    setHidden(fsViewingModeButton, false);
    setHidden(fsButton, false);
    setHidden(strategyButton, false);
    // The running mate's button is hidden when the player has no vice leader.
    setHidden(ViceLeaderActivityButton, !player->viceLeader);
  }
  TCanvas* c = screenBitmap->Canvas;
  // The backdrop is opaque and covers the buffer, so a fill under it would
  // never show; it is most of a repaint's cost.
  const TBitmap* backdrop = backgroundImage->Picture->Bitmap;
  // Clears under the backdrop only when the backdrop could leave buffer pixels uncovered: when it
  // is hidden, transparent, offset, or smaller than the buffer.
  if (backgroundImage->ShowHint || backdrop->Transparent || backgroundImage->Left > 0 || backgroundImage->Top > 0 ||
      backdrop->Width < screenBitmap->Width || backdrop->Height < screenBitmap->Height)
    clearFace(screenBitmap.get(), Color);

  composeHotSpots(c, {.images = &images});
  // Draws cell i at icon i's corner, which relies on iconHotSpots following kIcons' order.
  for (size_t i = 0; i < iconHotSpots.size(); ++i)
    if (!iconHotSpots[i]->ShowHint)
      buttonIconImageList->Draw(c, iconHotSpots[i]->Left, iconHotSpots[i]->Top, static_cast<int>(i), true);
  composeHotSpots(c, {.shapes = &shapes,
                      .pictureButtons = &pictureButtons,
                      .pictureStates = &pictureStates,
                      .buttonHotSpots = &buttonHotSpots,
                      .onCells = buttonOnImages.get(),
                      .offCells = buttonOffImages.get(),
                      .buttonStates = &buttonStates});

  const std::string& morale = moraleLabel->Caption;
  const std::string& help = helpLabel->Caption;
  // The separator appears only when both parts are non-empty: "A" and "B" give "A - B", and "A"
  // and "" give "A".
  const std::string joined = morale + (!morale.empty() && !help.empty() ? " - " : "") + help;
  // Fitted to the footer it is written in: the whole width of the face,
  // from where the line starts, would run past the footer and the window.
  const int footerRight = applicationFooterShape->Left + applicationFooterShape->Width - 4;
  // With the tables' positions, the width is 16 + 768 - 4 - 24 = 756 pixels, measured in
  // helpLabel's font, which refreshHud also gives this label.
  displayHelpLabel->Caption = fitTextToWidth(joined, "...", footerRight - displayHelpLabel->Left,
                                             helpLabel->Font->Name, helpLabel->Font->Size);
  if (!timedGame) TimeRemainingLabel->Caption.clear();
  // Captions are drawn as they stand: an "&" in a name is no prefix.
  composeHotSpots(c, {.labels = &labels});

  // Everything below needs a player. drawLeaderButtonIcon and drawRunningMateButtonIcon read
  // currentPlayer without a null check of their own.
  if (!player) return;
  if (!crusadersHUDIconButton->ShowHint) {
    const CrusadersBox& crusaders = *player->hq->crusaders;
    drawProgressBar(c, crusadersHUDIconButton, crusaders.GetHiringProgress(), crusaders.GetHiringProgressNeeded());
  }
  if (!adsHUDIconButton->ShowHint) {
    const AdBox& ads = *player->adBox;
    const int ad = ads.getNumAdMaking();
    // A negative number means no ad is being made. The bar shows the days already spent: with 5
    // days in all and 2 left, 3 of 5.
    if (ad >= 0)
      drawProgressBar(c, adsHUDIconButton, ads.GetTotalDaysToMake(ad) - ads.GetDaysToMake(ad),
                      ads.GetTotalDaysToMake(ad));
  }
  if (!researchHUDIconButton->ShowHint) {
    c->Brush->Style = bsClear;
    c->Font->Name = "Times New Roman";
    c->Font->Size = 7;
    c->Font->Style = TFontStyles();
    c->Font->Color = clBlue;
    // The research percentage goes near the icon's lower right corner, 10 pixels in from its right
    // edge and 12 up from its bottom.
    const TControl* icon = researchHUDIconButton;
    c->TextOut(icon->Left + icon->Width - 10, icon->Top + icon->Height - 12,
               std::to_string(player->research->GetCurrentProgress()) + "%");
  }
  // The four seat counts are drawn again with a black outline.
  for (TLabel* label : electVotesLabels)
    main_map::drawOutlinedText(c, label->Font->Color, clBlack, label->Font->Name, label->Font->Size, label->Left,
                               label->Top, label->Caption, false);
  // The targeting line stands on the map's land: outlined, as the map's
  // own names are, so it reads over any region's colour.
  const TLabel* targeting = targetingPointsLabel;
  // drawOutlinedText receives the font name and size but not the style, so the style is set on the
  // canvas first.
  c->Font->Style = targeting->Font->Style;
  if (!targeting->ShowHint)
    main_map::drawOutlinedText(c, targeting->Font->Color, clBlack, targeting->Font->Name, targeting->Font->Size,
                               targeting->Left, targeting->Top, targeting->Caption, false);
  drawSeatBar();
  drawLeaderButtonIcon();
  drawRunningMateButtonIcon();
  // The flag picture covers the strip's last cell, which drawIconCell leaves transparent.
  if (!regionImage->Empty()) c->Draw(regionFlagButton->Left, regionFlagButton->Top, regionImage.get());
  // The curtain goes over everything of the last player's screen.
  if (!nextPlayerShape->ShowHint) drawShapeOnCanvas(c, nextPlayerShape);
  // The border is left off when maximized, the same state in which FormMouseDown refuses a window
  // drag.
  if (WindowState != wsMaximized) drawOctagonBorder(this, c);
}

// Draws a 3-pixel-wide stack of seat shares just left of the seats panel. Each segment is a party,
// or in poll mode 1 a leader of the selected party, and a white segment at the bottom takes the
// seats nobody in the list holds.
void TmainForm::drawSeatBar() {
  TPollData* poll = shownPoll();
  TPoliticalUnit* unit = selectedUnit();
  if (!poll || !unit) return;
  const int total = poll->GetSeats(nullptr, unit);
  // No seats, no split to show.
  if (total <= 0) return;
  // A shape with no owner, used only as a stamp for drawShapeOnCanvas and reused for every
  // segment.
  TShape segment(nullptr);
  segment.Shape = stRoundRect;
  segment.Brush->Style = bsSolid;
  segment.Pen->Style = psSolid;
  // Centres the bar on evButton: with a height of 154, the top is evButton's own top, 235, and
  // left is 537 - 5 = 532.
  const int top = evButton->Top + evButton->Height / 2 - kSeatBarHeight / 2;
  const int left = evButton->Left - 5;
  int drawnHeight = 0, counted = 0;
  auto draw = [&](int seats, TColor colour) {
    // Each segment is its share of 154 pixels, rounded. With 50 seats in all, 20 give 62 (from
    // 61.6), 15 give 46 (from 46.2), and the 15 left give 46, 154 together. Segments stack
    // downward by drawnHeight, and rounding can leave the stack a pixel off 154.
    const int h = static_cast<int>(roundTo(static_cast<double>(seats) / total * kSeatBarHeight, 0));
    segment.SetBounds(left, top + drawnHeight, 3, h);
    segment.Brush->Color = colour;
    segment.Pen->Color = colour;
    drawShapeOnCanvas(screenBitmap->Canvas, &segment);
    drawnHeight += h;
  };
  if (pollMode == 1) {
    // With no selected party, no leader segment is drawn and all seats fall into the white
    // remainder.
    for (int i = 0; selectedParty && i < selectedParty->GetLeaderCount(); ++i) {
      TLeader* candidate = selectedParty->GetLeader(i);
      const int seats = poll->GetSeats(candidate, unit);
      if (seats <= 0) continue;
      // A leader without a player takes the party's second colour.
      draw(seats, candidate->player ? candidate->player->GetColour() : selectedParty->GetSecondColour());
      counted += seats;
    }
  } else {
    TParties* parties = game->getParties();
    for (int i = 0; i < parties->GetCount(); ++i) {
      TParty* party = parties->GetParty(i);
      const int seats = poll->GetPartySeatsInLead(party, unit);
      if (seats <= 0) continue;
      draw(seats, party->GetSecondColour());
      counted += seats;
    }
  }
  // Seats held by no leader or party in the list are drawn as one white segment at the bottom.
  if (counted != total) draw(total - counted, clWhite);
}

void TmainForm::drawLeaderButtonIcon() {
  TPlayer* player = currentPlayer();
  game->drawPlayerGraphic(0, player->playerIndex, screenBitmap.get(), LeaderActivityButton->Left + 7,
                          LeaderActivityButton->Top + 7, true, true, true);
}

void TmainForm::drawRunningMateButtonIcon() {
  TPlayer* player = currentPlayer();
  if (!player->viceLeader) return;
  game->drawPlayerGraphic(4, player->playerIndex, screenBitmap.get(), ViceLeaderActivityButton->Left + 7,
                          ViceLeaderActivityButton->Top + 7, true, true, true);
}

// Runs the panel updates only when there is a game and a current player, but copies helpLabel's
// font to the timer and footer labels in every case.
void TmainForm::refreshHud() {
  if (game && currentPlayer()) {
    updatePartyNavigation();
    updateSeatsHint();
    updateRegionHints();
    updateEnergyBar();
    updateEconomy();
    updateHudIcons();
    updateDate();
    updateCandidatePanel();
    updateMorale();
    updateSeatCounts();
    updateLockedSeatsButton();
    updatePollPanel();
    updateCampaignRows();
    updateRegionTitle();
    updateWhereabouts();
    updateTargetingPointsLabel();
    updatePollToggles();
    updateRegionImage();
  }
  TimeRemainingLabel->Font->Assign(*helpLabel->Font);
  displayHelpLabel->Font->Assign(*helpLabel->Font);
}

// Rebuilds the map icon and portrait bitmaps, refreshes the panels, replays map clicks, and then
// composes and paints the screen.
void TmainForm::redrawAll() {
  updateTitleLabel();
  centreKelmLabel();
  TPlayer* player = currentPlayer();
  if (game && player) {
    TBitmap* icon = pIconImage->Picture->Bitmap;
    // The map icon bitmap takes the player's icon size and the portrait bitmap its image's box
    // before graphics 0 and 1 are drawn into them.
    icon->SetSize(player->mapIconWidth, player->mapIconHeight);
    game->drawPlayerGraphicPlain(0, player->playerIndex, icon, 0, 0, false);
    TBitmap* portrait = portraitImage->Picture->Bitmap;
    portrait->SetSize(portraitImage->Width, portraitImage->Height);
    game->drawPlayerGraphicPlain(1, player->playerIndex, portrait, 0, 0, false);
  }
  refreshHud();
  if (game && player) {
    // A leader location at or past the region count gives no home region.
    const TPoliticalUnit* home =
        player->leader->location < game->getNumRegions() ? game->getRegion(player->leader->location) : nullptr;
    // Clicks the first fill point of the leader's region as if on the map. The click at 0, 0 that
    // follows happens whenever there is a game and a player.
    if (home && home->description && home->description->GetNumFillPositions() > 0) {
      const TPoint seed = home->description->GetFillPosition(0);
      mapImageMouseUp(seed.x, seed.y);
    }
    mapImageMouseUp(0, 0);
  }
  drawScreen();
  Repaint();
}

void TmainForm::redrawAllOnRegion(int region) {
  redrawAll();
  // An out-of-range region keeps the selection redrawAll made; a valid one becomes selected and
  // the map is redrawn.
  if (!game || region < 0 || region >= game->getNumRegions()) return;
  selectedRegion = region;
  refreshMap();
}

// --- the map and the mouse ----------------------------------------------------

void TmainForm::syncMapView() {
  // Copies the form's state into mapView before each call into it. mapView works on its own copy,
  // so every caller reads selectedRegion back afterwards.
  mapView->game = game.get();
  mapView->settings.pollMode = pollMode;
  mapView->settings.selectedParty = selectedParty;
  mapView->settings.pollListOffset = pollListOffset;
  mapView->settings.activityForLeader = activityForLeader ? 1 : 0;
  mapView->settings.shownPoll = shownPoll();
  mapView->selectedRegion = selectedRegion;
  mapView->viewMode = viewMode;
  mapView->fiveColourMap = fiveColourMap;
  mapView->showPercentageChanges = showPercentageChanges;
  mapView->busy = busy;
}

void TmainForm::mapImageMouseUp(int x, int y) {
  syncMapView();
  mapView->mapImageMouseUp(x, y);
  selectedRegion = mapView->selectedRegion;
}

void TmainForm::reselectRegion() {
  syncMapView();
  mapView->reselectRegion();
  selectedRegion = mapView->selectedRegion;
}

void TmainForm::refreshMap() {
  reselectRegion();
  drawScreen();
  Repaint();
}

void TmainForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  // No window drag while busy or maximized. The title shape's height goes to startFormDrag.
  if (busy || WindowState == wsMaximized) return;
  formKit.startFormDrag(x, y, applicationTitleShape->Height, this);
}

void TmainForm::FormMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
  // A network turn exchange is waiting: no command may touch the game.
  if (busy) return;
  syncMapView();
  // The callbacks are rebuilt on each event, so they carry this event's position and button.
  mapView->endFormDrag = [this, x, y] { formKit.endFormDrag(x, y, this); };
  mapView->clickHotSpots = [this, button](int cx, int cy) {
    clickHotSpotLists(&pictureButtons, &images, cx, cy, soundOn != 0, &buttonHotSpots, &iconHotSpots, button);
    // A command may have changed what the map shows (a viewing mode, the
    // poll, a loaded game) before the map takes the same click.
    syncMapView();
  };
  mapView->formMouseUp(x, y);
  selectedRegion = mapView->selectedRegion;
  // The activity panel, when one exists, follows the new selection.
  if (activityPanel) activityPanel->setSelectedRegion(selectedRegion);
}

void TmainForm::FormMouseMove(TObject*, TShiftState, int x, int y) {
  if (busy) return;
  syncMapView();
  mapView->moveFormDrag = [this, x, y] { formKit.moveFormDrag(x, y, this); };
  // Returns the hot-spot lists' hover result to mapView, and passes helpLabel so the hover help
  // can be shown in it.
  mapView->hoverHotSpots = [this](int hx, int hy) {
    return hoverHotSpotLists(&pictureButtons, &images, &pictureStates, hx, hy, helpLabel, &buttonHotSpots,
                             &iconHotSpots, &buttonStates, hoverHelpOn != 0);
  };
  mapView->formMouseMove(x, y);
  selectedRegion = mapView->selectedRegion;
}
