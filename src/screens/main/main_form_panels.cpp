// The candidate, money and time panels, the hints that follow the selected
// region, and the region and title lines: each updater only sets captions,
// colours, positions, hints and hidden flags that the compose step draws.
#include <cmath>

#include "data/ads/ad_box.h"
#include "data/activities/research.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "engine/game_xml.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/datetime.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_commands.h"
#include "screens/main/main_form.h"
#include "screens/main/main_panels.h"
#include "screens/map/region_info.h"
#include "shared/messages.h"
#include "shared/text_pages.h"

namespace {

// Refreshes the main form's side panels from the current game: the leader and running-mate lines,
// money, energy, morale, date, activity icons, region title and image, and the hints that depend
// on the selected region. Most updaters read the current player through currentPlayer() and the
// selected place through selectedUnit(), where any index outside the region range (the form uses
// the region count itself) stands for the nation. Layout follows the neighbouring controls: name
// and whereabouts lines end 4 pixels before the ads or strategy button, and money labels shrink to
// stay left of the portrait. Most updaters dereference game and the current player without
// checking, so a game must be loaded before they run.
void setHidden(TControl* control, bool hidden) { control->ShowHint = hidden; }

// Fits the text with the label's own font name and size, so the width check matches what the label
// draws; suffix is passed through as the ending of a shortened text.
void setFitted(TLabel* label, const std::string& text, const std::string& suffix, int width) {
  label->Caption = fitTextToWidth(text, suffix, width, label->Font->Name, label->Font->Size);
}

// The game's currency symbol as the one code-page-1252 byte the icons go
// by; the scenario's text may hold it in UTF-8 or as the byte itself.
char currencyByte(const std::string& symbol) {
  // The multibyte form and the single byte give the same result, so the icon choice does not
  // depend on how the scenario text is encoded.
  if (symbol == "\xC2\xA3" || symbol == "\xA3") return '\xA3';
  if (symbol == "\xE2\x82\xAC" || symbol == "\x80") return '\x80';
  // Any other one-byte symbol passes through unchanged; an empty or longer unrecognised symbol
  // becomes '?'.
  return symbol.size() == 1 ? symbol[0] : '?';
}

// For lastName "Smith" and energy 42 this gives "Click for Smith's activity. Smith has 42/100
// EPs.".
std::string activityHint(const std::string& lastName, int energy) {
  return "Click for " + lastName + "'s activity. " + lastName + " has " + std::to_string(energy) + "/100 EPs.";
}

}  // namespace

// Null only when no game is loaded; callers that dereference the result need a loaded game.
TPlayer* TmainForm::currentPlayer() const { return game ? game->currentPlayer : nullptr; }

// An index in 0..getNumRegions()-1 picks that region; anything else returns the nation, e.g. with
// 50 regions both 50 and -1 give the nation.
TPoliticalUnit* TmainForm::selectedUnit() const {
  if (!game) return nullptr;
  if (selectedRegion >= 0 && selectedRegion < game->getNumRegions()) return game->getRegion(selectedRegion);
  return game->nation.get();
}

// fiveColourMap 1 gets the estimate wording, which switches between delegates and electoral votes
// with pollMode; any other value gets the per-player text. The battleground icon's ShowHint flag
// is set in the first case and cleared in the second.
void TmainForm::updateSeatsHint() {
  if (fiveColourMap == 1) {
    setHidden(battlegroundIconButton, true);
    std::string hint = "Est. ";
    hint += pollMode == 1 ? "Primaries Delegates, by candidate. Click to view confirmed Delegates. Bottom number is "
                            "total Primaries Votes where too close to call."
                          : "Electoral Votes, by candidate. Bottom number is total Electoral Votes where too close to "
                            "call.";
    // Only the nation view (index equal to the region count) gets the majority clause; every other
    // index gets the asterisk note.
    if (selectedRegion == game->getNumRegions()) {
      // Without a poll there is no majority to name.
      if (const TSeats* seats = GetRegionSeats(shownPoll(), game->nation.get()))
        hint += " Need " + std::to_string(seats->GetMajority()) + " for majority.";
    } else {
      hint += " * is most seats in region.";
    }
    evButton->Hint = hint;
  } else {
    setHidden(battlegroundIconButton, false);
    evButton->Hint =
        "Electoral votes, by player. Bottom number is electoral votes in battleground (too-close-to-call) states.";
  }
}

void TmainForm::updateRegionHints() {
  TPlayer* player = currentPlayer();
  // Only an index equal to the region count counts as the nation here; any other index, even one
  // out of range, takes the region branch, whose hint comes from selectedUnit through
  // regionInfoText.
  const bool nation = selectedRegion == game->getNumRegions();
  // The nation's flag hint is its description's flag text, or empty when the nation has no
  // description.
  regionFlagButton->Hint =
      nation ? (game->nation->description ? game->nation->description->flag : std::string()) : regionInfoText();
  playersButton->Hint = game->spies_on ? "Check player information, and plant spies." : "Check player information.";
  // With primaries on, every regional icon hint ends with the same extra sentence; otherwise
  // suffix is empty.
  const std::string suffix = game->primaries_on ? " Not displayed when party has more than one player left." : "";
  if (nation) {
    regionalMomentumIconButton->Hint =
        "Average momentum nationwide, by player. A player gains the Big Mo' at a 10 average momentum." + suffix;
    regionalFSIconButton->Hint = "Total Footsoldiers nationwide, by player." + suffix;
    regionalAdsIconButton->Hint = "Ad campaigns being broadcast nationwide, by player." + suffix;
    regionalCrusadersIconButton->Hint = "How many Crusaders nationwide, by player." + suffix;
  } else {
    regionalMomentumIconButton->Hint = "Momentum in this region, by player." + suffix;
    regionalFSIconButton->Hint = "How many Foot Soldiers are in this region, by player." + suffix;
    regionalAdsIconButton->Hint = "Total Power of Ad campaigns being broadcast in region, by player." + suffix;
    regionalCrusadersIconButton->Hint = "How many Crusaders are currently in region, by player." + suffix;
  }
  portraitImage->Hint = "Go get 'em, " + game->position + "-To-Be!";
  // Needs a current player with a leader; the running mate's hint is empty when the player has
  // none.
  LeaderActivityButton->Hint = activityHint(player->leader->lastName, player->leader->energy);
  ViceLeaderActivityButton->Hint =
      player->viceLeader ? activityHint(player->viceLeader->lastName, player->viceLeader->energy) : std::string();
}

void TmainForm::updateEnergyBar() { ::updateEnergyBar(epOuterShape, epInnerShape, currentPlayer()->leader->energy); }

void TmainForm::updateEconomy() {
  const bool on = game->economy_on;
  // With the economy off the line gets an empty text and getEconomyText is not called.
  updateEconomyLine({economyLabel, economy_TSh, economyButton}, on,
                    on ? game->getEconomyText(currentPlayer()->playerIndex) : std::string());
}

void TmainForm::updateHudIcons() {
  TPlayer* player = currentPlayer();
  // The foot-soldier icon's flag is always set; each other icon's flag is set while its activity
  // (hiring, making an ad, researching) is idle.
  setHidden(fsHUDIconButton, true);
  setHidden(crusadersHUDIconButton, !player->hq->crusaders->IsHiring());
  setHidden(adsHUDIconButton, !player->adBox->IsMakingAd());
  setHidden(researchHUDIconButton, !player->research->IsResearching());
}

void TmainForm::updateDate() {
  const TDateTime today = game->today;
  dateLabel->Caption = longDateText(DayOfWeek(today), today, true, false);
  // Days left is the whole-day part of electionDay - today, truncated toward zero: 12.75 gives 12,
  // and -0.5 gives 0.
  daysLeftLabel->Caption = daysLeftText(static_cast<int>(std::trunc(game->electionDay - today)));
}

void TmainForm::updateCandidatePanel() {
  TPlayer* player = currentPlayer();
  const TLeader& leader = *player->leader;
  // Picks among the three money icons by the byte currencyByte derives from the scenario's symbol.
  showCurrencyIcon({moneyIconButton, moneyPoundIconButton, moneyEuroIconButton}, currencyByte(game->currency_symbol));
  // The fit width below is the space up to the ads button less a 4-pixel gap: ads button at Left
  // 300 and label at Left 120 leave 176.
  LeaderNameLabel->Caption = leader.firstName + " " + leader.lastName;
  // The name ends before the ads button beside it.
  fitCaption(LeaderNameLabel, adsButton->Left - 4 - LeaderNameLabel->Left);
  ViceLeaderNameLabel->Caption =
      player->viceLeader ? player->viceLeader->firstName + " " + player->viceLeader->lastName : std::string();
  // The running mate's lines end before the strategy button beside them.
  fitCaption(ViceLeaderNameLabel, strategyButton->Left - 4 - ViceLeaderNameLabel->Left);
  energyLabel->Caption = "EPs:";
  centreEnergyText(energyPerTurnLabel, epInnerShape, leader.energy);
  updateMoney({moneyLabel, moneyChangeLabel}, game->currency_symbol, leader.GetFunds(), leader.fundsChangeToday);
  // Money runs to ten digits and a sign: a figure too wide takes a smaller
  // size, only as much as it needs, so that it ends before the portrait.
  for (TLabel* money : {moneyLabel, moneyChangeLabel}) {
    // Each label restarts at size 8 on every update, so a figure that has become narrower regains
    // full size; the loop then tries 7 and 6, stopping at the first size whose right edge is left
    // of the portrait, and stays at 6 otherwise.
    money->Font->Size = 8;
    for (int size = 7; size >= 6 && money->Left + money->Width > playerPortrait_TSh->Left; --size)
      money->Font->Size = size;
  }
  updateCommandPoints(cpLabel, player->hq->cpSpent, player->hq->cpTotal);
  HighscoreLabel->Caption.clear();
  // The emptied caption is centred on the portrait using its current width.
  HighscoreLabel->Left = playerPortrait_TSh->Left + playerPortrait_TSh->Width / 2 - HighscoreLabel->Width / 2;
}

void TmainForm::updateMorale() { updateMoraleLabel(moraleLabel, currentPlayer()->hq->GetMorale()); }

void TmainForm::updateWhereabouts() {
  TPlayer* player = currentPlayer();
  // Maps a location the same way selectedUnit maps an index: an out-of-range location reads the
  // nation's name, and a missing description gives an empty name.
  auto regionName = [&](int location) -> std::string {
    const TPoliticalUnit* unit =
        location >= 0 && location < game->getNumRegions() ? game->getRegion(location) : game->nation.get();
    return unit && unit->description ? unit->description->name : std::string();
  };
  // The line ends before the ads button beside it.
  setFitted(WhereLeaderLabel, "... is in " + regionName(player->leader->location), "..",
            adsButton->Left - 4 - WhereLeaderLabel->Left);
  // Without a running mate the second line is emptied, so no earlier player's text stays behind.
  if (player->viceLeader)
    setFitted(WhereViceLeaderLabel, "... is in " + regionName(player->viceLeader->location), "..",
              strategyButton->Left - 4 - WhereViceLeaderLabel->Left);
  else
    WhereViceLeaderLabel->Caption.clear();
}

std::string TmainForm::regionInfoText() const {
  const TPoliticalUnit* unit = selectedUnit();
  // Empty when the selected unit or its description is missing, which is then also the flag hint
  // for a region.
  return unit && unit->description ? ::regionInfoText(*unit->description) : std::string();
}

void TmainForm::updateRegionTitle() {
  // Nothing changes with no game loaded, since selectedUnit is then null; pollMode 1 is passed as
  // the helper's primaries-mode flag.
  if (const TPoliticalUnit* unit = selectedUnit())
    ::updateRegionTitle({regionLabel, howMuchAheadLabel, electoralVotesLabel, flag_TSh->Left}, *unit, shownPoll(),
                        pollMode == 1);
}

void TmainForm::updateRegionImage() {
  // Skipped while no region image list is loaded.
  if (regionImages) ::updateRegionImage(*regionImages, selectedRegion, regionImage.get());
}

// The game name is empty with no game loaded, so the title line can be drawn before a game starts;
// the close button's left edge bounds it.
void TmainForm::updateTitleLabel() {
  ::updateTitleLabel({applicationTitleLabel, kelmLabel, closeButton->Left}, Application->Title,
                     game ? game->name : std::string());
}

void TmainForm::centreKelmLabel() { ::centreKelmLabel({applicationTitleLabel, kelmLabel, closeButton->Left}); }

void TmainForm::updateTargetingPointsLabel() {
  const HQ& hq = *currentPlayer()->hq;
  targetingPointsLabel->Caption = targetingPointsText(hq);
  // The caption is set first because the centring between the two targeting buttons uses the
  // label's new width.
  targetingPointsLabel->Left = targetingPointsLabelLeft(lessTargetingPointsButton->Left + lessTargetingPointsButton->Width,
                                                        moreTargetingPointsButton->Left, targetingPointsLabel->Width);
}
