// The poll panel (four rows of the general election by party or of one
// party's primaries by candidate), the seats panel under it and the four
// campaign rows beside that; all follow the same four-row window.
#include <algorithm>
#include <cmath>

#include "data/ads/ad_box.h"
#include "data/ads/ad_campaign.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/region_info.h"
#include "data/regions/vote_categories.h"
#include "engine/game_xml.h"
#include "platform/forms/button.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "screens/main/main_commands.h"
#include "screens/main/main_form.h"
#include "shared/chance.h"
#include "shared/text_pages.h"

namespace {

// Fills the main form's poll, seats and campaign panels for the shown poll and the selected
// region, four rows at a time. In pollMode 0, row j is the party at partyListOffset + j; in
// pollMode 1 it is the selected party's candidate at pollListOffset + j. rowParty and rowCandidate
// return null past the end, so every row loop skips empty rows. updatePollPanel clears the rows,
// then writes header, percentages, colour frames and changes in that order, and adds bracketed
// public-poll figures when the player holds a private poll of their own view. The navigation
// updater sets the scroll and party arrows' flags from the same offsets.
constexpr int kRows = 4;
// Right edge the percentage labels align to: Left is this value minus the label's width, so a
// 40-pixel label sits at 657.
constexpr int kPercentRight = 697;

// Writes the control's ShowHint flag; updateSeatCounts reads that flag back from the locked-seats
// button.
void setHidden(TControl* control, bool hidden) { control->ShowHint = hidden; }

void setFitted(TLabel* label, const std::string& text, const std::string& suffix, int width) {
  label->Caption = fitTextToWidth(text, suffix, width, label->Font->Name, label->Font->Size);
}

// FloatToStr uses no fixed precision, so 12.5 becomes "12.5%".
std::string percentText(double value) { return FloatToStr(value) + "%"; }

// Appended piece by piece: GCC 12 takes a literal put in front of a
// temporary text for an overflow.
std::string inBrackets(const std::string& text) {
  // "12.5%" becomes "(12.5%)".
  std::string bracketed(1, '(');
  (bracketed += text) += ')';
  return bracketed;
}

// Halves truncate toward zero.
void centreOver(TLabel* label, int left, int right) { label->Left = left + (right - left) / 2 - label->Width / 2; }

// The party's one candidate, or none while its list holds more: the same
// count the map's columns go by, so a party's row and its columns agree
// (on a nominee's first turn the convention's losers are still listed).
TLeader* soleCandidate(const TParty& party) { return party.GetLeaderCount() == 1 ? party.GetLeader(0) : nullptr; }

// A candidate with a player takes the player's colour; otherwise the party's second colour, or
// white when there is no party. The candidate itself must not be null.
TColor candidateColour(const TLeader* candidate) {
  if (candidate->player) return candidate->player->GetColour();
  return candidate->party ? candidate->party->GetSecondColour() : clWhite;
}

}  // namespace

TLeader* TmainForm::rowCandidate(int row) const {
  const int index = pollListOffset + row;
  // Null with no selected party or when the offset row falls outside its candidate list: with
  // offset 2 and 5 candidates, rows 0..2 give candidates 2..4 and row 3 gives null.
  if (!selectedParty || index < 0 || index >= selectedParty->GetLeaderCount()) return nullptr;
  return selectedParty->GetLeader(index);
}

TParty* TmainForm::rowParty(int row) const {
  const int index = partyListOffset + row;
  // The same rule for parties with partyListOffset, and also null when there is no game or no
  // party list.
  TParties* parties = game ? game->getParties() : nullptr;
  if (!parties || index < 0 || index >= parties->GetCount()) return nullptr;
  return parties->GetParty(index);
}

TPollData* TmainForm::shownPoll() const { return ::shownPoll(game.get(), *this); }

void TmainForm::rebuildPrimaryPartyList() { ::rebuildPrimaryPartyList(game.get(), *this); }

// Sets the locked-seats button's ShowHint flag from the helper's answer for this form.
void TmainForm::updateLockedSeatsButton() { setHidden(LockedSeatsButton, lockedSeatsButtonHidden(*this)); }

// --- poll panel -----------------------------------------------------------------

void TmainForm::updatePollPanel() {
  // The order matters: the clear step empties captions and sets every frame's flag, and the four
  // steps after it only write rows that exist, so rows left over from an earlier party or offset
  // stay blank.
  clearPollPanel();
  updatePollHeader();
  updatePollPercentages();
  updatePollColourFrames();
  // This is the single shape, not the per-row frames; its flag is set on every refresh.
  setHidden(regionalPercentageShape, true);
  updatePollChanges();

  TPlayer* player = currentPlayer();
  const bool privatePoll = player->privatePollTaken != 0;
  // Bracketed public figures appear only when the player has taken a private poll, is viewing the
  // general election or their own party's primaries, and a public poll exists to compare with.
  const bool ownView = pollMode == 0 || (selectedParty && player->leader->party == selectedParty);
  // In the primaries view the public poll is the selected party's latest, and null when no party
  // is selected.
  TPollData* publicPoll = pollMode == 0 ? game->getLatestPublicPoll()
                                        : (selectedParty ? selectedParty->GetLatestPoll() : nullptr);
  const TPoliticalUnit* unit = selectedUnit();
  const bool showPublic = privatePoll && ownView && publicPoll;
  for (int j = 0; j < kRows; ++j) {
    TLabel* percent = regionalPercentageLabels[j];
    // Realigned on every row even when no public figure follows, because the percentage captions
    // were just rewritten and their widths may have changed.
    percent->Left = kPercentRight - percent->Width;
    publicPollLabels[j]->Caption.clear();
    if (!showPublic) continue;
    if (pollMode == 1) {
      if (TLeader* candidate = rowCandidate(j))
        publicPollLabels[j]->Caption =
            inBrackets(percentText(publicPoll->GetPercent(candidate, unit, VoteCategory::kTotal, 1)));
    } else if (TParty* party = rowParty(j)) {
      publicPollLabels[j]->Caption =
          inBrackets(percentText(publicPoll->GetPartyPercent(party, unit, VoteCategory::kTotal, 1)));
    }
  }
  PercentageUndecidedLabel->Left = kPercentRight - PercentageUndecidedLabel->Width;
  publicPollUndecidedPercentageLabel->Caption =
      showPublic ? inBrackets(percentText(publicPoll->GetUndecidedPercent(unit, 1))) : std::string();
}

void TmainForm::clearPollPanel() {
  for (int j = 0; j < kRows; ++j) {
    namePercentageLabels[j]->Caption.clear();
    regionalPercentageLabels[j]->Caption.clear();
    changeRegionalPercentageLabels[j]->Caption.clear();
    publicPollLabels[j]->Caption.clear();
    setHidden(regionalPercentageShapes[j], true);
  }
}

void TmainForm::updatePollHeader() {
  // Room for a row's name: from the name label's left edge to the right edge of that row's colour
  // frame.
  auto rowWidth = [this](int j) {
    const TShape* frame = regionalPercentageShapes[j];
    return frame->Left + frame->Width - namePercentageLabels[j]->Left;
  };
  if (pollMode == 0) {
    partyNameLabel->Caption = "General Election";
    for (int j = 0; j < kRows; ++j)
      if (TParty* party = rowParty(j)) {
        const TLeader* sole = soleCandidate(*party);
        // A party with exactly one candidate is shown by that candidate's last name, and any other
        // party by its own name, matching soleCandidate's rule.
        const std::string name = sole ? sole->lastName : party->name;
        setFitted(namePercentageLabels[j], name, "..", rowWidth(j));
      }
    return;
  }
  // With no selected party in pollMode 1 the header and row names are not written at all.
  if (!selectedParty) return;
  const std::string& partyName = selectedParty->name;
  std::string text;
  // The nation view reads "<party> Primaries"; a region with a contest for the party names it as
  // Primary (marked "Open" or "Closed") or Caucuses, with its date in mm/dd/yyyy until it is held
  // and "Finished!" after; a region without one reads "No Primaries".
  if (selectedRegion == game->getNumRegions()) {
    text = partyName + " Primaries";
  } else if (const TElectionEvent* contest = selectedUnit()->GetElectionEventForParty(selectedParty)) {
    const bool primary = contest->electionType == TElectionEvent::kPrimary;
    const std::string kind = primary ? "Primary" : "Caucuses";
    const std::string prefix = !primary ? "" : contest->closed ? "\"Closed\" " : "\"Open\" ";
    text = contest->held ? partyName + " " + kind + " Finished!"
                         : partyName + " " + prefix + kind + " - " + FormatDateTime("mm/dd/yyyy", contest->date);
  } else {
    text = partyName + " No Primaries";
  }
  // The header ends 5 pixels before the upper-right shape.
  setFitted(partyNameLabel, text, "..", upperRightRight_TSh->Left - partyNameLabel->Left - 5);
  for (int j = 0; j < kRows; ++j)
    if (TLeader* candidate = rowCandidate(j)) setFitted(namePercentageLabels[j], candidate->lastName, "..", rowWidth(j));
}

void TmainForm::updatePollPercentages() {
  TPollData* poll = shownPoll();
  // Without a shown poll the captions stay as clearPollPanel left them.
  if (!poll) return;
  const TPoliticalUnit* unit = selectedUnit();
  for (int j = 0; j < kRows; ++j) {
    if (pollMode == 1) {
      if (TLeader* candidate = rowCandidate(j))
        regionalPercentageLabels[j]->Caption = percentText(poll->GetPercent(candidate, unit, VoteCategory::kTotal, 1));
    } else if (TParty* party = rowParty(j)) {
      regionalPercentageLabels[j]->Caption = percentText(poll->GetPartyPercent(party, unit, VoteCategory::kTotal, 1));
    }
  }
  PercentageUndecidedLabel->Caption = percentText(poll->GetUndecidedPercent(unit, 1));
}

// Only rows that exist get their frame's flag cleared and a colour; empty rows keep the flag
// clearPollPanel set.
void TmainForm::updatePollColourFrames() {
  for (int j = 0; j < kRows; ++j) {
    TShape* frame = regionalPercentageShapes[j];
    if (pollMode == 1) {
      if (TLeader* candidate = rowCandidate(j)) {
        setHidden(frame, false);
        frame->Pen->Color = candidateColour(candidate);
      }
    } else if (TParty* party = rowParty(j)) {
      setHidden(frame, false);
      frame->Pen->Color = party->GetSecondColour();
    }
  }
}

void TmainForm::updatePollChanges() {
  TPollData* poll = shownPoll();
  if (!poll) return;
  const TPoliticalUnit* unit = selectedUnit();
  // The change is the difference truncated toward zero: 43.7 against 41.2 gives 2, and 40.1
  // against 41.0 gives 0.
  auto change = [](double now, double before) {
    return signedNumberText(static_cast<int>(std::trunc(now - before)), false, "");
  };
  for (int j = 0; j < kRows; ++j) {
    if (pollMode == 1) {
      if (TLeader* c = rowCandidate(j))
        changeRegionalPercentageLabels[j]->Caption =
            change(poll->GetPercent(c, unit, VoteCategory::kTotal, 1),
                   poll->GetPreviousPercent(c, unit, VoteCategory::kTotal, 1));
    } else if (TParty* p = rowParty(j)) {
      changeRegionalPercentageLabels[j]->Caption =
          change(poll->GetPartyPercent(p, unit, VoteCategory::kTotal, 1),
                 poll->GetPreviousPartyPercent(p, unit, VoteCategory::kTotal, 1));
    }
  }
  changeRegionalPercentageUndecidedLabel->Caption =
      change(poll->GetUndecidedPercent(unit, 1), poll->GetPreviousUndecidedPercent(unit, 1));
}

void TmainForm::updatePartyNavigation() {
  setHidden(partyNameLabel, false);
  if (pollMode == 1) {
    // The party arrows follow the selected party's place in partyList: previous is flagged at the
    // first entry and next at the last, and both are flagged when the party is not in the list.
    const auto at = std::find(partyList.begin(), partyList.end(), selectedParty);
    setHidden(previousPartyButton, at == partyList.end() || at == partyList.begin());
    setHidden(nextPartyButton, at == partyList.end() || at + 1 == partyList.end());
    // Up is flagged at offset 0; down is flagged once the window's last row reaches the list's
    // end, e.g. offset 2 with 6 candidates shows rows 2..5, so down is flagged.
    setHidden(percentagesUpButton, pollListOffset == 0);
    setHidden(percentagesDownButton,
              !selectedParty || pollListOffset + kRows >= selectedParty->GetLeaderCount());
  } else {
    setHidden(previousPartyButton, true);
    setHidden(nextPartyButton, true);
    setHidden(percentagesUpButton, partyListOffset == 0);
    setHidden(percentagesDownButton, partyListOffset + kRows >= game->getParties()->GetCount());
  }
}

void TmainForm::updatePollToggles() {
  setHidden(PollModeShape, true);
  // Without any primaries party list the mode falls back to the general election before the toggle
  // and its shape take their flags.
  if (partyList.empty()) pollMode = 0;
  setHidden(PollModeButton, !(game->primaries_on && !partyList.empty()));
  setHidden(PollModeShape, pollMode != 1);
}

// --- seats panel ----------------------------------------------------------------

void TmainForm::updateSeatCounts() {
  TPollData* poll = shownPoll();
  const TPoliticalUnit* unit = selectedUnit();
  // A null candidate asks for the unit's total seats; with no poll every count is 0.
  const int total = poll ? poll->GetSeats(nullptr, unit) : 0;
  const int previousTotal = poll ? poll->GetPreviousSeats(nullptr, unit) : 0;
  // An aggregate region has no entry of its own: its majority is that of
  // its summed seats, by the same rule.
  const TSeats* seats = GetRegionSeats(poll, unit);
  // The fallback majority is half the total plus one in integer division: 538 gives 270, and 7
  // gives 4.
  const int majority = seats ? seats->GetMajority() : total / 2 + 1;
  // A count gets " *" when it reaches the majority; a zero total stars nothing.
  auto count = [&](int n) { return std::to_string(n) + (total > 0 && n >= majority ? " *" : ""); };
  auto change = [](int delta) { return signedNumberText(delta, false, ""); };
  for (int j = 0; j < kRows; ++j) {
    electVotesLabels[j]->Caption.clear();
    changeElectVotesLabels[j]->Caption.clear();
  }
  int tooClose = 0, tooCloseBefore = 0;
  if (poll && pollMode == 1) {
    for (int j = 0; j < kRows; ++j)
      if (TLeader* candidate = rowCandidate(j)) {
        const int n = poll->GetSeats(candidate, unit);
        electVotesLabels[j]->Font->Color = candidateColour(candidate);
        electVotesLabels[j]->Caption = count(n);
        changeElectVotesLabels[j]->Caption = change(n - poll->GetPreviousSeats(candidate, unit));
      }
    // Seats no candidate of the party takes in the projection.
    tooClose = total;
    tooCloseBefore = previousTotal;
    // Every candidate in the party is subtracted, not only the four shown rows, so the remainder
    // is the seats outside the party's list.
    for (int i = 0; selectedParty && i < selectedParty->GetLeaderCount(); ++i) {
      tooClose -= poll->GetSeats(selectedParty->GetLeader(i), unit);
      tooCloseBefore -= poll->GetPreviousSeats(selectedParty->GetLeader(i), unit);
    }
  } else if (poll) {
    // Here only the parties in the four visible rows are subtracted from the total.
    tooClose = total;
    tooCloseBefore = previousTotal;
    for (int j = 0; j < kRows; ++j)
      if (TParty* party = rowParty(j)) {
        const int n = poll->GetPartySeatsInLead(party, unit);
        const int before = poll->GetPreviousPartySeatsInLead(party, unit);
        electVotesLabels[j]->Font->Color = party->GetSecondColour();
        electVotesLabels[j]->Caption = count(n);
        changeElectVotesLabels[j]->Caption = change(n - before);
        tooClose -= n;
        tooCloseBefore -= before;
      }
  }
  numElectVotesTooCloseLabel->Caption = std::to_string(tooClose);
  changeElectVotesTooCloseLabel->Caption = change(tooClose - tooCloseBefore);
  numElectVotesTooCloseLabel->Font->Color = clWhite;

  const int shapeRight = electoralVotesShape->Left + electoralVotesShape->Width;
  numConstituenciesTotalLabel->Caption = std::to_string(total) + " total";
  // When the locked-seats button's ShowHint flag is set, the total is centred over the whole seats
  // shape; otherwise over the part right of that button.
  if (LockedSeatsButton->ShowHint)
    centreOver(numConstituenciesTotalLabel, electoralVotesShape->Left, shapeRight);
  else
    centreOver(numConstituenciesTotalLabel, LockedSeatsButton->Left + LockedSeatsButton->Width, shapeRight);
  electoralVotesTextLabel->Caption = pollMode == 1 ? "Est. Delegates" : "Est. E.V.s";
  centreOver(electoralVotesTextLabel, electoralVotesShape->Left, shapeRight);
}

// --- campaign rows --------------------------------------------------------------

void TmainForm::updateCampaignRows() {
  // All four labels of every row are emptied first, so rows with no candidate, no sole candidate
  // or no player stay blank.
  for (int j = 0; j < kRows; ++j)
    for (TLabel* label : {momentumLabels[j], footSoldierLabels[j], crusaderLabels[j], adsLabels[j]})
      label->Caption.clear();
  for (int j = 0; j < kRows; ++j) {
    if (pollMode == 1) {
      if (TLeader* candidate = rowCandidate(j)) updateCampaignRow(candidate, j);
    } else if (TParty* party = rowParty(j)) {
      // A party whose race is still open shows no campaign.
      if (TLeader* sole = soleCandidate(*party)) updateCampaignRow(sole, j);
    }
  }
}

void TmainForm::updateCampaignRow(TLeader* candidate, int row) {
  TPlayer* p = candidate->player;
  // Candidates without a player get no figures; their labels stay empty from updateCampaignRows.
  if (!p) return;
  TLabel* momentum = momentumLabels[row];
  TLabel* fs = footSoldierLabels[row];
  TLabel* crusaders = crusaderLabels[row];
  TLabel* ads = adsLabels[row];
  for (TLabel* label : {momentum, fs, crusaders, ads}) label->Font->Color = p->GetColour();
  // Counts below 1 print nothing, so zero and negative counts leave a blank.
  auto whole = [](int n) { return n < 1 ? std::string() : std::to_string(n); };
  const int regions = game->getNumRegions();
  const TPoliticalUnit* unit = selectedUnit();
  // Weighted momentum of the selected unit, or 0 when it has no issues data.
  const double w = unit->issues ? unit->issues->GetWeightedMomentumByLeader(candidate) : 0;
  // A selected index below the region count takes the single-region branch; the nation takes the
  // branch that sums over every region.
  if (selectedRegion < regions) {
    const int r = selectedRegion;
    // In a region roundTo's result is truncated to a whole number (3.5 shows 3, -2.7 shows -2),
    // while the nation prints it as a real.
    momentum->Caption = signedNumberText(static_cast<int>(std::trunc(roundTo(w, 1))), false, "");
    const RegionInfo* info = p->GetRegionInfo(r);
    fs->Caption = whole(info ? info->GetFootSoldierCount() : 0);
    // A region that is recruiting adds "(+1)"; the nation instead adds the number of recruiting
    // regions, e.g. "12(+3)".
    if (info && info->GetFootSoldiersBox()->IsRecruiting()) fs->Caption += "(+1)";
    crusaders->Caption = whole(p->hq->crusaders->CountInRegion(r));
    const AdBox& box = *p->adBox;
    // The count check only decides whether the power figure is shown; the figure is the sum of
    // GetPower over every ad that is not halted and has a non-zero on-air value for this region.
    if (box.CountAdsRunningInRegion(r) >= 1) {
      int power = 0;
      for (int i = 0; i < box.GetCount(); ++i) {
        const AdCampaign* ad = box.GetAd(i);
        if (!ad->halted && ad->onAir.getValue(r) != 0) power += box.GetPower(i);
      }
      ads->Caption = std::to_string(power);
    }
  } else {
    momentum->Caption = signedRealText(roundTo(w, 1), false);
    int soldiers = 0, recruiting = 0, onAir = 0;
    for (int r = 0; r < regions; ++r) {
      if (const RegionInfo* info = p->GetRegionInfo(r)) {
        soldiers += info->GetFootSoldierCount();
        if (info->GetFootSoldiersBox()->IsRecruiting()) ++recruiting;
      }
      onAir += p->adBox->CountAdsRunningInRegion(r);
    }
    fs->Caption = whole(soldiers);
    if (recruiting > 0) fs->Caption += "(+" + std::to_string(recruiting) + ")";
    // Nationally the ads figure counts running ads per region, so one ad running in three regions
    // adds 3.
    ads->Caption = whole(onAir);
    crusaders->Caption = whole(p->hq->crusaders->GetCount());
  }
  const TControl* icon = regionalFSIconButton;
  // Centred under the foot-soldier icon, then moved 2 pixels right.
  fs->Left = icon->Left + icon->Width / 2 - fs->Width / 2 + 2;
}
