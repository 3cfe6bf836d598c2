/*
 * Works out everything the players information screen shows and carries out what its buttons do.
 * show() must run first: it fixes the viewer and the opening page, may force a running-mate
 * choice, and registers the network answer handlers that the destructor clears. Every navigation
 * or action method changes indices or game state and then calls refresh(). refresh() rebuilds,
 * from the current indices, either the candidate page or the running-mate page, then the four-row
 * relations table, then the arrow flags. Network offers go out one by one, and each send blocks in
 * a pump loop until the offer is answered, its receiver leaves or the wait runs out.
 */
#include "screens/information/players_info.h"

#include <algorithm>

#include "data/campaign/hq.h"
#include "data/campaign/spies_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/world/offer.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/list_box.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "screens/information/offer_link.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/goal_texts.h"
#include "screens/kit/load_form.h"
#include "screens/kit/message_form.h"
#include "shared/chance.h"
#include "shared/messages.h"
#include "shared/text_pages.h"

// Hook that runs the offers screen and returns the offers made there; while it is empty, offers()
// does nothing.
TOffersScreenRunner runOffersScreen;

namespace {

// Width limit handed to fitTextToWidth for the name, where and home lines, which are cut with ".."
// in 8-point Arial.
constexpr int kFitWidth = 135;
// Rows per relations page, and also the step by which up() and down() scroll the table.
constexpr int kRows = 4;

std::string number(int value) { return std::to_string(value); }

// An exact comparison with two fixed byte sequences, so any extra bytes around the symbol keep it
// from matching.
bool isEuro(const std::string& symbol) { return symbol == "\x80" || symbol == "\xE2\x82\xAC"; }

// Null when there is no player or the player has no leader, so callers can test one pointer.
TRelations* relationsOf(const TPlayer* p) { return p && p->leader ? p->leader->relations.get() : nullptr; }

// A candidate taken by a remote person carries that player's network id as
// its id text.
bool networkId(const std::string& text, std::uint32_t& id) {
  // Only 1 to 10 plain digits get through, so stoull below cannot throw or overflow: ten nines
  // still fit in an unsigned long long.
  if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), [](char ch) {
        return ch >= '0' && ch <= '9';
      }))
    return false;
  const unsigned long long value = std::stoull(text);
  // Zero and anything past 32 bits are refused. For example "4294967296" passes the digit test but
  // is rejected here, while "0042" gives id 42.
  if (value == 0 || value > 0xFFFFFFFFull) return false;
  id = static_cast<std::uint32_t>(value);
  return true;
}

}  // namespace

TPlayersInfoPresenter::TPlayersInfoPresenter(TGameXml* game, int pollMode, TOfferLink* link, TComponent* owner)
    : game(game), pollMode_(pollMode), link_(link), owner_(owner) {
  // Set only once here. The empty candidate page clears every text but this one and the relations
  // title.
  text[kEpTitle] = "EPs:";
}

TPlayersInfoPresenter::~TPlayersInfoPresenter() {
  // The handlers registered in show() capture this, so they are cleared before the presenter goes
  // away. Otherwise a later answer would call into a destroyed object.
  if (link_) link_->setAnswerHandlers(nullptr, nullptr);
}

TParty* TPlayersInfoPresenter::viewedParty() const {
  return game && game->parties ? game->parties->GetParty(viewedPartyIndex) : nullptr;
}

TLeader* TPlayersInfoPresenter::viewedCandidate() const {
  TParty* party = viewedParty();
  // Bounds are checked against the party's leader count, so a stale index gives a blank page
  // instead of a bad lookup.
  return party && viewedLeaderIndex >= 0 && viewedLeaderIndex < party->GetLeaderCount()
             ? party->GetLeader(viewedLeaderIndex)
             : nullptr;
}

TPlayer* TPlayersInfoPresenter::viewedPlayer() const {
  TLeader* c = viewedCandidate();
  return c ? c->player : nullptr;
}

// False with no viewer, even when no player is being viewed.
bool TPlayersInfoPresenter::ownPage() const { return viewer && viewedPlayer() == viewer; }

void TPlayersInfoPresenter::show() {
  viewer = game ? game->currentPlayer : nullptr;
  viewedPartyIndex = 0;
  viewedLeaderIndex = 0;
  // Opens on the viewer's own candidate by finding him in a party's leader list. If he is in none,
  // the page stays on party 0, leader 0.
  if (viewer && viewer->leader && game->parties) {
    TLeader* own = viewer->leader.get();
    for (int i = 0; i < game->parties->GetCount(); ++i) {
      TParty* party = game->parties->GetParty(i);
      const auto at = std::find(party->leaders.begin(), party->leaders.end(), own);
      if (at != party->leaders.end()) {
        viewedPartyIndex = i;
        viewedLeaderIndex = static_cast<int>(at - party->leaders.begin());
        break;
      }
    }
  }
  // The relations table starts on the party being viewed, at its first row.
  relationsPartyIndex = viewedPartyIndex;
  relationsRowOffset = 0;
  runningMateView = false;
  runningMatePipCost = runningMateEnergyCost = 0;
  // The running-mate hint is shown at most once per show().
  showRunningMateHint = true;
  // A nominee with no running mate is made to choose one at once, before the first drawing.
  if (viewer && viewer->leader && viewer->leader->nominee && !viewer->viceLeader) changeViceLeader();
  setTitles();
  refresh();
  // Registered last, so answers can only arrive after the page is fully set up.
  if (link_)
    link_->setAnswerHandlers([this](std::uint32_t id) { onAcceptOffer(id); },
                             [this](std::uint32_t id) { onRejectOffer(id); });
}

// --- what is shown ---

void TPlayersInfoPresenter::refresh() {
  TPlayer* p = viewedPlayer();
  buttonHidden[kViceLeaderData] = !(p && p->viceLeader);
  // The running-mate page needs a vice leader; without one the view falls back to the candidate
  // page.
  if (buttonHidden[kViceLeaderData]) runningMateView = false;
  // The change button shows only on the viewer's own page, with primaries on, once he is the
  // nominee and before the choice is confirmed.
  buttonHidden[kChangeViceLeader] = !(game && game->primaries_on && p && p == viewer && p->leader->nominee &&
                                      !viewer->viceLeaderChosen);
  if (runningMateView)
    showRunningMate();
  else
    showCandidate();
  // Always after the page, which sets textHidden for the coalition line that showRelations fills
  // in.
  showRelations();
  updateArrows();
}

std::string TPlayersInfoPresenter::fitted(const std::string& line) const {
  return fitTextToWidth(line, "..", kFitWidth, "Arial", 8);
}

std::string TPlayersInfoPresenter::money(int amount) const {
  // Currency symbol, a space, then the amount. With no game, only the space comes before the
  // number.
  return (game ? game->currency_symbol : std::string()) + " " + thousandsText(amount);
}

std::string TPlayersInfoPresenter::regionName(int region) const {
  const TPoliticalUnit* unit = game ? game->getRegion(region) : nullptr;
  // Empty when the region or its description is missing.
  return unit && unit->description ? unit->description->name : std::string();
}

bool TPlayersInfoPresenter::hiddenValuesShown(TPlayer* p, bool spiesOffReveals) const {
  // Hidden values show when spies are off (if the caller allows that), on the viewer's own page,
  // or when at least one of the viewer's spies has infiltrated this player.
  if (spiesOffReveals && !game->spies_on) return true;
  if (p == viewer) return true;
  return viewer && viewer->spies && p && viewer->spies->CountInfiltratedOn(p->playerIndex) > 0;
}

void TPlayersInfoPresenter::setBar(Bar bar, int value, int threshold, bool shown) {
  // Indexed by Bar, so the order here must follow the Bar enumeration.
  static constexpr Text kLabels[kBarCount] = {kEnergy, kFamiliarityProgress, kDebatingProgress, kEstablishedProgress,
                                              kWellKnownProgress};
  bars[bar].shown = shown;
  bars[bar].value = value;
  // Navy marks a value at or above the threshold. With energy's threshold of 50, 49 is not navy
  // and 50 is.
  bars[bar].navy = value >= threshold;
  // The label is written even when hidden; only the hidden flag changes.
  text[kLabels[bar]] = number(value) + "/100";
  textHidden[kLabels[bar]] = !shown;
}

void TPlayersInfoPresenter::setCommonLines(TPlayer* p) {
  text[kIncumbent] = p->incumbentParty ? "(Incumbent Party)" : "(Not Incumbent Party)";
  if (p->control == 0) {
    text[kHumanComputer] = "Human";
  } else {
    // Difficulty 0 to 2 picks a level; any other value, for example 3, gives "Computer - Unknown".
    static const char* const kLevels[] = {"Easy", "Medium", "Hard"};
    const int d = game->computer_difficulty;
    text[kHumanComputer] = std::string("Computer") + " - " + (d >= 0 && d <= 2 ? kLevels[d] : "Unknown");
  }
}

void TPlayersInfoPresenter::showCandidate() {
  TLeader* c = viewedCandidate();
  TPlayer* p = viewedPlayer();
  const bool own = p && p == viewer;
  euroFunds = game && isEuro(game->currency_symbol);
  // Spy lines are rebuilt on each drawing so that lines about a previous player do not stay.
  spyLines = {};
  // The empty page also hides every bar and the spy, coalition and offers buttons, so no action
  // can target a missing player.
  if (!c || !p) {
    // A party without candidates: an empty page.
    for (int i = 0; i < kTextCount; ++i)
      if (i != kEpTitle && i != kRelationsTitle) text[i].clear();
    for (int b = 0; b < kBarCount; ++b) setBar(static_cast<Bar>(b), 0, 1, false);
    buttonHidden[kCreateSpy] = buttonHidden[kCoalition] = buttonHidden[kOffers] = true;
    textHidden[kOfferCoalition] = true;
    portraitHidden = true;
    return;
  }
  // Issue familiarity and debating, with their bars, are hidden unless spies are off, the page is
  // the viewer's own, or a spy has infiltrated.
  const bool revealed = hiddenValuesShown(p, true);
  text[kName] = fitted(c->title + " " + c->firstName + " " + c->lastName);
  setBar(kEnergyBar, c->energy, 50, true);
  setBar(kFamiliarityBar, c->issueFamiliarityProgress, 10, revealed);
  setBar(kDebatingBar, c->debatingProgress, 10, revealed);
  setBar(kEstablishedBar, c->establishedProgress, 10, true);
  setBar(kWellKnownBar, c->wellKnownProgress, 10, true);
  // Only human players get a score line.
  text[kScore] = p->control == 0 ? "Score: " + number(game->getCampaignScore(p, true)) : "";
  text[kWhere] = fitted("Where: " + regionName(c->location));
  text[kHome] = fitted("Home: " + regionName(c->homeRegion));
  text[kPartyName] = c->party ? c->party->name : "";
  setCommonLines(p);
  text[kLeadership] = "Leadership: " + number(c->leadership);
  text[kIntegrity] = "Integrity: " + number(c->integrity);
  text[kExperience] = "Experience: " + number(c->experience);
  text[kIssueFamiliarity] = "Issue Familiarity: " + (revealed ? number(c->issueFamiliarity) : "(need a spy)");
  text[kCharisma] = "Charisma: " + number(c->charisma);
  text[kStamina] = "Stamina: " + number(c->stamina);
  text[kDebating] = "Debating Skill: " + (revealed ? number(c->debating) : "(need a spy)");
  // The bonus line appears only when the game has the French debate; otherwise it is emptied.
  text[kFrenchBonus] =
      game->hasFrenchDebate ? "(French bonus: " + signedNumberText(c->languageBonus, false, "") + ")" : "";
  text[kFunds] = "Current funds: " + money(c->GetFunds());
  text[kEstablished] = "How Well Established: " + number(c->establishedLevel);
  text[kWellKnown] = "How Well Known: " + number(c->wellKnownLevel);
  // Nothing is said of a goal the scenario does not set.
  const std::string goal = goalText(p);
  text[kPartyGoal] = goal.empty() ? "" : "Party goal for this election: " + goal;
  text[kInformationFor].clear();
  text[kElectability] = "Electability: " + number(c->appeal);
  text[kFundsRaised] = "Funds Raised: " + money(p->fundsRaisedTotal);
  text[kFundsRaisedLastTurn] = "$ Last Turn: " + money(p->fundsRaisedTurn);

  // Lists up to three of the viewer's spies aimed at this player. A spy still trying shows its
  // chance of infiltration; an infiltrated one shows its upkeep and a fixed chance of being
  // caught.
  if (viewer && viewer->spies) {
    int line = 0;
    const SpiesBox& box = *viewer->spies;
    for (int i = 0; i < box.GetCount() && line < 3; ++i) {
      if (box.GetSpyTarget(i) != p->playerIndex) continue;
      const std::string cost = money(box.GetSpyUpkeep(i));
      spyLines[line++] = box.IsTrying(i)
                             ? "Spy: " + number(box.GetSpyChance(i)) + "% chance of infiltration, " + cost + "/turn"
                             : "Spy: " + cost + "/turn, " + FloatToStr(0.25) + "% chance caught per turn";
    }
  }

  // Spies and coalitions cannot target oneself, and each button also needs its game option on.
  // Offers are always available on a filled page.
  buttonHidden[kCreateSpy] = own || !game->spies_on;
  buttonHidden[kCoalition] = own || !game->coalition_offers;
  textHidden[kOfferCoalition] = buttonHidden[kCoalition];
  buttonHidden[kOffers] = false;
  establishedIconHidden = false;
  portraitHidden = false;
}

void TPlayersInfoPresenter::showRunningMate() {
  TLeader* c = viewedCandidate();
  TPlayer* p = viewedPlayer();
  const TViceLeader* m = p ? p->viceLeader.get() : nullptr;
  // Nothing changes without both a candidate and a mate. refresh() already leaves the mate view
  // when there is no vice leader.
  if (!c || !m) return;
  euroFunds = isEuro(game->currency_symbol);
  text[kName] = m->firstName + " " + m->lastName;
  text[kWhere] = fitted("Where: " + regionName(m->location));
  text[kHome] = fitted("Home: " + regionName(m->homeRegion));
  text[kPartyName] = m->party ? m->party->name : "";
  setCommonLines(p);
  text[kLeadership] = "Leadership: " + number(m->leadership);
  text[kIntegrity] = "Integrity: " + number(m->integrity);
  text[kExperience] = "Experience: " + number(m->experience);
  text[kIssueFamiliarity] = "Issue Familiarity: " + number(m->issueFamiliarity);
  text[kCharisma] = "Charisma: " + number(m->charisma);
  text[kStamina] = "Stamina: " + number(m->stamina);
  // Unlike the candidate's page, switching spies off does not reveal this.
  if (hiddenValuesShown(p, false))
    text[kDebating] = "Debating Skill: " + number(m->debating) + ", " + number(m->debatingProgress) + "/100";
  else
    text[kDebating] = game->spies_on ? "Debating Skill: (need a spy)" : "Debating Skill: unknown";
  text[kFrenchBonus] =
      game->hasFrenchDebate ? "(French bonus: " + signedNumberText(m->languageBonus, false, "") + ")" : "";
  // Funds are the candidate's; the mate has none of his own on this page.
  text[kFunds] = "Current funds: " + money(c->GetFunds());
  text[kWellKnown] = "How Well Known: " + number(m->wellKnownLevel);
  // Built from kName, which must be set above first.
  text[kInformationFor] = "Information displayed for " + text[kName];
  text[kEstablished].clear();
  text[kPartyGoal].clear();
  text[kElectability].clear();
  spyLines = {};
  setBar(kEnergyBar, m->energy, 50, true);
  setBar(kFamiliarityBar, c->issueFamiliarityProgress, 10, false);
  // This bar alone on the mate page passes true for the spies-off reveal, so it can show while the
  // debating text above stays "unknown".
  setBar(kDebatingBar, m->debatingProgress, 10, hiddenValuesShown(p, true));
  setBar(kEstablishedBar, c->establishedProgress, 10, false);
  setBar(kWellKnownBar, c->wellKnownProgress, 10, false);
  // The mate page offers no actions and hides the portrait and established icon.
  buttonHidden[kCreateSpy] = buttonHidden[kCoalition] = buttonHidden[kOffers] = true;
  textHidden[kOfferCoalition] = true;
  establishedIconHidden = true;
  portraitHidden = true;
}

void TPlayersInfoPresenter::showRelations() {
  // Cleared first so that rows past the end of the party stay empty.
  rows = {};
  TLeader* c = viewedCandidate();
  TParty* party = game && game->parties ? game->parties->GetParty(relationsPartyIndex) : nullptr;
  if (party && c)
    for (int i = 0; i < kRows && relationsRowOffset + i < party->GetLeaderCount(); ++i) {
      TLeader* r = party->GetLeader(relationsRowOffset + i);
      TRelationRow& row = rows[i];
      row.name = r->lastName;
      // The candidate himself, a leader no player controls, or a candidate without relations gets
      // a grey row with the name only.
      if (r == c || !r->player || !c->relations) {
        row.colour = clGray;
        continue;
      }
      row.colour = r->player->GetColour();
      // The level is the viewed candidate's view of that row's player.
      const int level = c->relations->GetRelationLevel(r->player->playerIndex);
      row.level = number(level);
      std::string word(1, '(');
      (word += relationLevelText(level)) += ')';
      row.word = std::move(word);
      row.pact = c->relations->GetPactText(r);
    }
  TPlayer* p = viewedPlayer();
  // The coalition line and mark come from the viewer's relations toward the viewed player, so both
  // are empty on the viewer's own page.
  const TRelations* own = relationsOf(viewer);
  const bool other = p && own && p != viewer;
  text[kOfferCoalition] = other ? own->getChangeInCoalition_AS(p->playerIndex) : "";
  coalitionMark = other && own->IsCoalitionPartner(p->playerIndex);
}

void TPlayersInfoPresenter::setTitles() {
  TParty* party = game && game->parties ? game->parties->GetParty(relationsPartyIndex) : nullptr;
  // The party name appears only in poll mode 1; otherwise the title is a fixed padded text.
  text[kRelationsTitle] = pollMode_ == 1 && party ? party->name + " Party Relations" : "                 Relations";
}

void TPlayersInfoPresenter::updateArrows() {
  if (runningMateView) {
    // The mate page cannot be paged or scrolled; leaving it needs toggleRunningMate or a fresh
    // refresh.
    for (Button b : {kPreviousParty, kNextParty, kPreviousPlayer, kNextPlayer, kUp, kDown}) buttonHidden[b] = true;
  } else {
    const int parties = game && game->parties ? game->parties->GetCount() : 0;
    const TParty* party = viewedParty();
    const int count = party ? party->GetLeaderCount() : 0;
    const TParty* table = game && game->parties ? game->parties->GetParty(relationsPartyIndex) : nullptr;
    const int rowsInTable = table ? table->GetLeaderCount() : 0;
    buttonHidden[kPreviousParty] = viewedPartyIndex <= 0;
    buttonHidden[kNextParty] = viewedPartyIndex >= parties - 1;
    buttonHidden[kPreviousPlayer] = viewedLeaderIndex <= 0;
    buttonHidden[kNextPlayer] = viewedLeaderIndex >= count - 1;
    buttonHidden[kUp] = relationsRowOffset <= 0;
    // Down hides once the page reaches the last leader. With 9 leaders, offset 4 gives 8 < 9 and
    // keeps it shown; offset 8 gives 12 >= 9 and hides it.
    buttonHidden[kDown] = relationsRowOffset + kRows >= rowsInTable;
  }
  // The relations party arrows wrap around, so they are never hidden.
  buttonHidden[kPreviousRelations] = buttonHidden[kNextRelations] = false;
}

// --- navigation ---

void TPlayersInfoPresenter::previousPlayer() {
  // Clamped at the first leader; any move leaves the mate view.
  if (viewedLeaderIndex > 0) --viewedLeaderIndex;
  runningMateView = false;
  refresh();
}

void TPlayersInfoPresenter::nextPlayer() {
  const TParty* party = viewedParty();
  if (party && viewedLeaderIndex < party->GetLeaderCount() - 1) ++viewedLeaderIndex;
  runningMateView = false;
  refresh();
}

void TPlayersInfoPresenter::previousParty() {
  if (viewedPartyIndex > 0) --viewedPartyIndex;
  // The leader index goes back to 0 even when the party did not change.
  viewedLeaderIndex = 0;
  runningMateView = false;
  refresh();
}

void TPlayersInfoPresenter::nextParty() {
  if (game && game->parties && viewedPartyIndex < game->parties->GetCount() - 1) ++viewedPartyIndex;
  viewedLeaderIndex = 0;
  runningMateView = false;
  refresh();
}

void TPlayersInfoPresenter::up() {
  // The arrow is hidden at the top; a stray click must not scroll above it.
  if (relationsRowOffset >= kRows) relationsRowOffset -= kRows;
  refresh();
}

void TPlayersInfoPresenter::down() {
  // No bound here, since the arrow is hidden on the last page. Past the end the table draws only
  // empty rows.
  relationsRowOffset += kRows;
  refresh();
}

void TPlayersInfoPresenter::previousRelationsParty() {
  const int n = game && game->parties ? game->parties->GetCount() : 0;
  // Wraps around. With 3 parties, index 0 goes to 2.
  if (n > 0) relationsPartyIndex = relationsPartyIndex <= 0 ? n - 1 : relationsPartyIndex - 1;
  // The title depends on the relations party, so it is set before redrawing.
  setTitles();
  refresh();
}

void TPlayersInfoPresenter::nextRelationsParty() {
  const int n = game && game->parties ? game->parties->GetCount() : 0;
  if (n > 0) relationsPartyIndex = relationsPartyIndex >= n - 1 ? 0 : relationsPartyIndex + 1;
  setTitles();
  refresh();
}

void TPlayersInfoPresenter::toggleRunningMate() {
  runningMateView = !runningMateView;
  refresh();
}

// --- actions ---

void TPlayersInfoPresenter::createSpy() {
  TPlayer* v = viewedPlayer();
  if (!v || v == viewer || !viewer || !viewer->spies) return;
  SpiesBox& box = *viewer->spies;
  const int target = v->playerIndex;
  // A click while a spy is still trying on this target offers to cancel it. Otherwise a new spy is
  // added, up to the per-target limit.
  if (box.HasSpyTrying(target)) {
    if (askYesNo("Are you sure you want to cancel spy creation?", owner_)) box.RemoveSpy(box.FindTryingSpy(target));
  } else if (box.CountSpiesOn(target) < SpiesBox::kMaxSpiesPerTarget) {
    playSound("sounds/scandal.wav", 1, formKit.soundOn);
    box.AddSpy(target);
  } else {
    showMessageBox("You cannot create any more spies for this player.", owner_);
  }
  refresh();
}

// Returns false when refused or when the preconditions fail. It returns true once a question was
// asked, whatever the answer.
bool TPlayersInfoPresenter::offerCoalition() {
  TPlayer* v = viewedPlayer();
  TRelations* own = relationsOf(viewer);
  TRelations* theirs = relationsOf(v);
  if (!v || v == viewer || !own || !theirs || !viewer->hq) return false;
  HQ& hq = *viewer->hq;
  const int slot = v->playerIndex;
  // 1 means this side's offer is pending, -1 a pending withdrawal, 0 no change. A pending change
  // can be taken back for free.
  const int status = own->GetCoalitionChange(slot);
  const bool partner = own->IsCoalitionPartner(slot);
  const std::string party = v->leader->party ? v->leader->party->name : "";
  std::string question;
  if (status == 1) {
    question = "Remove offer of formal coalition with the " + party + " party?";
  } else if (status == -1) {
    question = "Remove motion to withdraw from formal coalition with the " + party + " party?";
  } else {
    auto refuse = [this](const char* why) {
      showMessageBox(why, owner_);
      return false;
    };
    // Offering and withdrawing need kCoalitionCost CPs. The checks below make sure neither side is
    // already partnered or negotiating elsewhere.
    if (!hq.CanSpendCP(kCoalitionCost))
      return refuse("Not enough CPs available! You need 2 CPs to offer or withdraw from a coalition.");
    if (partner) {
      question = "Withdraw from formal coalition with the " + party + " party? (Costs 2 CPs.)";
    } else {
      const int n = game->getNumPlayers();
      if (own->HasCoalitionPartner(n))
        return refuse("You are already in another coalition. Withdraw from your other coalition first.");
      if (own->HasCoalitionOffer(n))
        return refuse("You are already making another coalition offer. Withdraw your other coalition offer first.");
      if (theirs->HasCoalitionPartner(n))
        return refuse("This party is already in another coalition. Try another party that isn't in a coalition.");
      if (theirs->HasCoalitionOffer(n))
        return refuse("This party is currently in coalition talks with another party. Try a different party.");
      question = "Offer formal coalition with the " + party + " party? (Costs 2 CPs.)";
    }
  }
  if (askYesNo(question, owner_)) {
    // A new change spends the CPs and records -1 to leave a coalition or 1 to offer one. Taking a
    // change back refunds them and resets to 0.
    if (status == 0) {
      hq.SpendCP(kCoalitionCost);
      own->SetCoalitionChange(slot, partner ? -1 : 1);
    } else {
      hq.RefundCP(kCoalitionCost);
      own->SetCoalitionChange(slot, 0);
    }
  }
  refresh();
  return true;
}

std::vector<TViceLeader*> runningMatesToChoose(const TLeader& candidate) {
  std::vector<TViceLeader*> mates;
  if (!candidate.party) return mates;
  // Ids with no vice leader of that name in the candidate's party are skipped.
  for (int i = 0; i < candidate.GetViceLeaderIdCount(); ++i)
    if (TViceLeader* m = candidate.party->GetViceLeaderByName(candidate.GetViceLeaderId(i))) mates.push_back(m);
  return mates;
}

void TPlayersInfoPresenter::changeViceLeader() {
  TLeader* c = viewer ? viewer->leader.get() : nullptr;
  if (!c || !c->party) return;
  const std::vector<TViceLeader*> mates = runningMatesToChoose(*c);
  if (mates.empty()) {
    // The one he has is the one; without one there is nobody to count.
    showMessageBox(viewer->viceLeader
                       ? "You cannot change your Veep because you only have 1 Veep from which to choose."
                       : "You cannot choose a Veep because there is no Veep from which to choose.",
                   owner_);
    return;
  }
  TStringList items;
  for (const TViceLeader* m : mates) items.Add(m->firstName + " " + m->lastName);
  TViceLeader* chosen = nullptr;
  formKit.enterProgramFolder();
  // The dialog reopens until a valid row is chosen, since cancel is hidden. Only a terminating
  // application ends the loop without a choice.
  while (!chosen && !Application->Terminated) {
    TloadForm dialog(owner_);
    dialog.setup("Available Vice-Presidents", "Choose your Vice-President", &items);
    dialog.cancelOnImage->Visible = false;
    if (dialog.ShowModal() != 1) continue;
    const int index = dialog.listBox->ItemIndex;
    if (index < 0 || index >= static_cast<int>(mates.size())) continue;
    TViceLeader* m = mates[static_cast<size_t>(index)];
    // The cost is the new mate's PIP cost less the current one's, so a cheaper mate gives a
    // negative cost.
    const int cost = m->pipCost - (viewer->viceLeader ? viewer->viceLeader->pipCost : 0);
    const int own = std::max(0, c->relations ? c->relations->GetPIPs(c) : 0);
    // Any shortfall is charged in energy. Cost 3 with 1 PIP records 1 PIP and
    // kRunningMateEnergyPerPip × 2 energy.
    if (own - cost < 0) {
      if (!askYesNo("You do not have sufficient PIPs. Your Energy Points will be adjusted to compensate. Do you "
                    "wish to continue?",
                    owner_))
        continue;
      runningMatePipCost = own;
      runningMateEnergyCost = kRunningMateEnergyPerPip * (cost - own);
    } else {
      runningMatePipCost = cost;
      runningMateEnergyCost = 0;
    }
    chosen = m;
  }
  if (!chosen) return;
  // The chosen mate leaves his party's pool. The previous one is detached from the player and
  // returned to his own party.
  std::unique_ptr<TViceLeader> taken = chosen->party->TakeViceLeader(chosen);
  if (std::unique_ptr<TViceLeader> previous = std::move(viewer->viceLeader)) {
    previous->player = nullptr;
    if (TParty* home = previous->party) home->AddViceLeader(std::move(previous));
  }
  viewer->SetViceLeader(std::move(taken));
  // Switches to the mate page so the new choice is shown at once.
  runningMateView = true;
  refresh();
  if (showRunningMateHint) {
    showMessageBox(std::string("You can view the Veep attributes on the next form. Click 'Change Veep' ") +
                       "to select a different Veep, or close the form to confirm your selection.",
                   owner_);
    showRunningMateHint = false;
  }
}

// --- offers over the network ---

void TPlayersInfoPresenter::offers() {
  if (!runOffersScreen) return;
  const std::vector<TOffer*> made = runOffersScreen(owner_);
  // Only network play hands offers over to be sent.
  if (!link_) return;
  for (TOffer* offer : made)
    if (offer) sendOffer(offer);
}

void TPlayersInfoPresenter::sendOffer(TOffer* offer) {
  std::uint32_t id = 0;
  // The receiver is looked up only when his candidate's id text parses as a network id.
  const std::optional<TOfferPeer> peer =
      link_ && offer->toLeader && networkId(offer->toLeader->id, id) ? link_->findPlayer(id) : std::nullopt;
  if (!peer) {
    // Nobody on the network plays that candidate (any more).
    showMessageBox((offer->toLeader ? offer->toLeader->lastName : std::string("That candidate")) +
                       " is not in this network game any more. Your offer has been withdrawn.",
                   owner_);
    dropOffer(offer);
    return;
  }
  // Status 2 means the receiver is still playing this turn; otherwise the offer cannot be answered
  // now.
  if (peer->status != 2) {
    showMessageBox(peer->playerName + " has already completed their turn. Please remake offer on your next turn.",
                   owner_);
    dropOffer(offer);
    return;
  }
  TStringList lines;
  // The offer is saved as text lines and sent to the receiver's id; then this call blocks until
  // the wait ends.
  offer->Save(lines);
  link_->sendMakeOffer(id, lines);
  waitForAnswer(offer, id, peer->candidateName);
}

void TPlayersInfoPresenter::waitForAnswer(TOffer* offer, std::uint32_t id, const std::string& name) {
  // Closes any box left from an earlier wait before opening a new one.
  closeWaitBox();
  const std::string waitText = "Offer made to " + name + ". Waiting for response...";
  if (showWaitBox) {
    waitBox_ = showWaitBox(waitText);
  } else {
    auto box = std::make_unique<TmessageForm>(owner_);
    box->setMessage(waitText, true);
    box->okButton->ShowHint = true;
    box->Show();
    box->Repaint();
    waitBox_ = std::move(box);
  }
  // The screen is disabled during the wait so that no second action starts while messages are
  // pumped.
  if (setEnabled) setEnabled(false);
  // The deadline is in clock() ticks, offerWait after the send.
  const auto deadline = clock() + offerWait;
  std::string ended;
  // The answer handlers change the offer's state during pump(), which ends the loop. A receiver
  // who leaves or a passed deadline also ends it.
  while (offer->state == TOffer::kOpen) {
    link_->pump();
    if (offer->state != TOffer::kOpen) break;
    if (!link_->findPlayer(id)) {
      ended = name + " has left the game. Your offer has been withdrawn.";
      break;
    }
    if (clock() >= deadline) {
      ended = name + " has not answered your offer in time. Your offer has been withdrawn.";
      break;
    }
  }
  closeWaitBox();
  if (setEnabled) setEnabled(true);
  // An accepted or rejected offer leaves ended empty; only a wait that was given up is withdrawn
  // and refunded here.
  if (!ended.empty()) {
    // A late answer finds no open offer and is ignored.
    game->rejectOffer(offer);
    if (viewer && viewer->hq) viewer->hq->RefundCP(kOfferCost);
    showMessageBox(ended, owner_);
  }
}

void TPlayersInfoPresenter::dropOffer(TOffer* offer) {
  // The offer never reached its receiver: the points it cost and the PIPs
  // it carried come back, as when a wait for an answer is given up.
  if (game) game->rejectOffer(offer);
  if (viewer && viewer->hq) viewer->hq->RefundCP(kOfferCost);
  // Erasing the owning pointer destroys the offer, so it must not be used afterwards; sendOffer
  // returns straight after calling this.
  if (TRelations* own = offer->fromLeader ? offer->fromLeader->relations.get() : nullptr)
    std::erase_if(own->offers, [offer](const std::unique_ptr<TOffer>& o) { return o.get() == offer; });
}

void TPlayersInfoPresenter::closeWaitBox() {
  // Closed before the owning pointer is reset.
  if (waitBox_) waitBox_->Close();
  waitBox_.reset();
}

TOffer* TPlayersInfoPresenter::openOfferTo(std::uint32_t sender) const {
  // The sender's id, as decimal text, is looked up as a player name.
  TPlayer* from = game ? game->getPlayerByName(std::to_string(sender)) : nullptr;
  TRelations* own = relationsOf(viewer);
  if (!from || !from->leader || !own) return nullptr;
  // Only an offer still waiting: an earlier one to the same candidate may
  // be listed already answered.
  for (const auto& offer : own->offers)
    if (offer && offer->state == TOffer::kOpen && offer->toLeader == from->leader.get()) return offer.get();
  return nullptr;
}

void TPlayersInfoPresenter::onAcceptOffer(std::uint32_t sender) {
  TOffer* offer = openOfferTo(sender);
  if (!offer) return;
  // Setting the state is what ends the wait loop in waitForAnswer.
  offer->state = TOffer::kAccepted;
  const std::string who = offer->fromLeader ? offer->fromLeader->lastName : std::string();
  showMessageBox(who + "'s " + offer->GetText() + " has been accepted." +
                     (offer->givePact ? " This will last for 20 turns." : ""),
                 owner_);
}

void TPlayersInfoPresenter::onRejectOffer(std::uint32_t sender) {
  TOffer* offer = openOfferTo(sender);
  if (!offer) return;
  // rejectOffer is left to change the offer's state, which is what stops the wait loop.
  game->rejectOffer(offer);
  const std::string who = offer->fromLeader ? offer->fromLeader->lastName : std::string();
  showMessageBox(who + "'s " + offer->GetText() + " has been rejected.", owner_);
}
