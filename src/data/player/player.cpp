/*
 * Holds one player's campaign state: candidate, running mate, polls, strategies, and the boxes of
 * ads, spies, foot soldiers and region records. Save and SaveTurnData both go through write, where
 * the full flag picks the full or per-turn form; Load and ReadTurnData both go through read, which
 * mirrors write field by field, so a change to one must be made in the other. Load reads straight
 * into this player. LoadTurnData reads into a staged player through ReadTurnData, and only
 * ApplyTurnData moves its parts across, so a failed read leaves this player unchanged.
 * RemovePlayer and RemovePlayerButPolls renumber references after another player leaves, and
 * RelinkInterviewer and RelinkRegions connect loaded records to the game's own.
 */
#include "data/player/player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "data/activities/activity.h"
#include "data/ads/ad_box.h"
#include "data/candidates/colour_words.h"
#include "data/candidates/electoral_strategy.h"
#include "data/ads/endorser_offer_box.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/game_services.h"
#include "data/campaign/hq.h"
#include "data/news_polls/interviewer.h"
#include "data/candidates/leader.h"
#include "data/news_polls/news_story.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/activities/policy_speeches_box.h"
#include "data/news_polls/poll_data.h"
#include "data/regions/region_info.h"
#include "data/activities/research.h"
#include "data/saved_blocks.h"
#include "data/campaign/spies_box.h"
#include "data/activities/theme.h"
#include "data/candidates/vice_leader.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/text_pieces.h"
#include "shared/chance.h"
#include "shared/saved_state.h"

namespace {

// Saturates; not a number gives 0.
int cutToInt(double value) {
  // std::clamp passes NaN through unchanged, and casting NaN to int is undefined, hence the early
  // 0. Other values saturate: -1e12 gives -2147483648, and 2.9 truncates to 2.
  if (std::isnan(value)) return 0;
  constexpr double low = std::numeric_limits<int>::min();
  constexpr double high = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(value, low, high));
}

std::unique_ptr<ElectoralStrategy> readStrategy(TLineReader& r, TPoliticalUnit* nation) {
  auto strategy = std::make_unique<ElectoralStrategy>();
  // Load returns the line after the strategy, and the reader is moved there.
  r.MoveTo(strategy->Load(r.Lines(), r.Position(), nation));
  return strategy;
}

}  // namespace

// Leaves every box null; only read fills them, so such a player is for loading only.
TPlayer::TPlayer(TGameServices* game_) : game(game_) {}

// Regions are numbered 0 through regionCount, giving regionCount + 1 region records and an ad box
// sized for the same number.
TPlayer::TPlayer(TGameServices* game_, int regionalism, std::unique_ptr<TStringList> freeCreditTable, int baseCP)
    : TPlayer(game_) {
  const int regionCount = game->getRegionCount();
  // regionCount is itself an index into regionInfos below, so it must be below kRegionSlots;
  // negative counts are refused as well.
  if (regionCount < 0 || regionCount >= kRegionSlots) throw std::length_error("too many regions in scenario");
  TPoliticalUnit* nation = game->getNation();
  research = std::make_unique<Research>();
  theme = std::make_unique<Theme>();
  adBox = std::make_unique<AdBox>(regionCount + 1, 5, 1000, regionalism, std::move(freeCreditTable), game);
  generalStrategy = std::make_unique<ElectoralStrategy>(nation);
  primaryStrategy = std::make_unique<ElectoralStrategy>(nation);
  endorserOffers = std::make_unique<EndorserOfferBox>();
  // The double coefficient is saturated into int range before the spies box gets it.
  spies = std::make_unique<SpiesBox>(cutToInt(game->getMoneyCoefficient()));
  // Slots above regionCount stay null.
  for (int region = 0; region <= regionCount; ++region) regionInfos[region] = std::make_unique<RegionInfo>();
  hq = std::make_unique<HQ>(this, game, regionCount, baseCP);
  policySpeeches = std::make_unique<PolicySpeechesBox>();
  generalPoll = std::make_unique<TPollData>(this, game);
  primaryPoll = std::make_unique<TPollData>(this, game);
}

// The result has no boxes until Load runs on it.
std::unique_ptr<TPlayer> TPlayer::TPlayerForLoading(TGameServices* game) {
  return std::unique_ptr<TPlayer>(new TPlayer(game));
}

TPlayer::~TPlayer() = default;

// Back-links a non-null candidate to this player; the old candidate is freed by the assignment.
void TPlayer::SetLeader(std::unique_ptr<TLeader> candidate) {
  leader = std::move(candidate);
  if (leader) leader->player = this;
}

// The same for the running mate.
void TPlayer::SetViceLeader(std::unique_ptr<TViceLeader> runningMate) {
  viceLeader = std::move(runningMate);
  if (viceLeader) viceLeader->player = this;
}

// With no activity or no candidate, nothing is written.
void TPlayer::PrepareLeaderActivity(TActivity* activity, int actor) {
  if (!activity || !leader) return;
  activity->regionTerm = 0;
  activity->wellKnownLevel = leader->wellKnownLevel;
  activity->establishedTerm = leader->establishedLevel;
  // Charisma is offset so that 3 counts as 0: 5 gives 2 and 1 gives -2. Only barnstorming uses it.
  if (activity->kind == akBarnStorming) activity->charismaTerm = leader->charisma - 3;
  SetActivityFocusPower(activity, actor, false);
}

void TPlayer::PrepareViceLeaderActivity(TActivity* activity, int actor) {
  if (!activity) return;
  // A missing mate is reported and the activity is left as it was.
  if (!viceLeader) {
    SystemMessageBox("Error in TPlayer::PrepareViceLeaderActivity: no running mate", "error");
    return;
  }
  activity->regionTerm = 0;
  activity->wellKnownLevel = viceLeader->wellKnownLevel;
  // The candidate's established level serves the mate as well; it is 0 with no candidate.
  activity->establishedTerm = GetEstablishedLevel();
  if (activity->kind == akBarnStorming) activity->charismaTerm = viceLeader->charisma - 3;
  SetActivityFocusPower(activity, actor, true);
}

void TPlayer::SetActivityFocusPower(TActivity* activity, int actor, bool runningMate) {
  if (!activity) return;
  // A negative focus leaves the theme, speech and focus powers as they were.
  if (activity->focus >= 0) {
    activity->themePower = GetThemeFocusPower(activity->focus);
    activity->speechPower = GetSpeechFocusPower(activity->focus);
    // Barnstorming keeps its focusPower; only other kinds ask the game for the issue effect.
    if (activity->kind != akBarnStorming)
      activity->focusPower =
          game->getIssueEffect(actor, activity->targetPlayer, activity->region, activity->focus, runningMate);
  }
  // Targeting another player sets the term to 2; targeting oneself leaves it untouched.
  if (actor != activity->targetPlayer) activity->targetTerm = 2;
}

int TPlayer::GetThemeFocusPower(int focus) const {
  return theme->IsThemeIssue(focus) ? theme->GetIssuePower(focus, false) : 0;
}

// 5 for focus numbers above 3 while insight is in use, else 0: focus 4 gives 5, focus 3 gives 0.
int TPlayer::GetSpeechFocusPower(int focus) const { return focus > 3 && policySpeeches->IsInsightInUse() ? 5 : 0; }

int TPlayer::GetFootSoldierPower(int region, int moraleShift) const {
  const int leadership = leader ? std::max(leader->leadership - 3, 0) : 0;
  // Half the established level plus half the leadership above 3, rounded, at least 1. E.g.
  // established 6 and leadership 7 give 3 + 2 = 5; no candidate gives 1.
  const int base = std::max(1, static_cast<int>(roundTo(0.5 * GetEstablishedLevel() + 0.5 * leadership, 0)));
  const RegionInfo* info = GetRegionInfo(region);
  // An unknown or empty region is reported and gets the base without morale.
  if (!info) {
    SystemMessageBox("Error in TPlayer::GetFootSoldierPower: no record of region " + std::to_string(region), "error");
    return base;
  }
  return base + info->GetFootSoldiersBox()->GetMoraleLevel(moraleShift);
}

int TPlayer::GetEstablishedLevel() const { return leader ? leader->establishedLevel : 0; }

TPlayer::SpinEntry* TPlayer::findSpinEntry(const TNewsStory* story) {
  // Reuses the const search; removing const is valid since this object is non-const.
  return const_cast<SpinEntry*>(std::as_const(*this).findSpinEntry(story));
}

const TPlayer::SpinEntry* TPlayer::findSpinEntry(const TNewsStory* story) const {
  // Entries are matched by key, not by pointer, so another story object with the same key finds
  // the entry.
  if (!story) return nullptr;
  const std::uint64_t key = story->GetKey();
  for (const SpinEntry& entry : spinPoints)
    if (entry.story == key) return &entry;
  return nullptr;
}

int TPlayer::GetTotalSpinPoints() const {
  int total = 0;
  for (const SpinEntry& entry : spinPoints) total += entry.points;
  return total;
}

int TPlayer::GetSpinPoints(const TNewsStory* story) const {
  const SpinEntry* entry = findSpinEntry(story);
  return entry ? entry->points : 0;
}

void TPlayer::SetSpinPoints(const TNewsStory* story, int n) {
  SpinEntry* entry = findSpinEntry(story);
  // Stories without an entry are ignored here; only AddSpinPoints creates entries.
  if (!entry) return;
  // A value of 0 erases the entry; its index is the pointer's offset into the vector.
  if (n != 0)
    entry->points = n;
  else
    spinPoints.erase(spinPoints.begin() + (entry - spinPoints.data()));
}

void TPlayer::AddSpinPoints(const TNewsStory* story, int n) {
  if (!story) return;
  // A sum reaching 0 goes through SetSpinPoints and erases the entry, e.g. 4 then -4. A new story
  // gets an entry holding its key, its subject and n, even when n is 0.
  if (const SpinEntry* entry = findSpinEntry(story))
    SetSpinPoints(story, entry->points + n);
  else
    spinPoints.push_back({story->GetKey(), story->GetWhoAbout(), n});
}

PlayerGoal TPlayer::GetGoal(int index) const {
  // Out-of-range indices give a default goal.
  return index >= 0 && index < GetGoalCount() ? goals[index] : PlayerGoal{};
}

int TPlayer::AddGoal(const std::string& key, const std::string& value) {
  // Returns the new goal's index; equal keys are kept side by side.
  goals.push_back({key, value});
  return GetGoalCount() - 1;
}

// Messages are stored only while control is 0; otherwise nothing is stored and -1 is returned.
int TPlayer::AddMessage(const std::string& text) { return control == 0 ? messages.Add(text) : -1; }

void TPlayer::UpdatePrimaryPoll(TPollData* sourcePoll, TPoliticalUnit* nation, int errorAmount) {
  // Needs a candidate with a party; otherwise the primary poll is left alone.
  if (leader && leader->party) leader->party->FillPrimaryPoll(primaryPoll.get(), sourcePoll, errorAmount, nation);
}

void TPlayer::AdjustAdCredits(const std::string& adTypeId, int add) {
  // Only 1 adds; any other value removes at most one exact match, and nothing when there is none.
  if (add == 1) {
    adCredits.Add(adTypeId);
    return;
  }
  // Exact match: ad-type ids are case-sensitive.
  for (int i = 0; i < adCredits.Count(); ++i)
    if (adCredits[i] == adTypeId) {
      adCredits.Delete(i);
      return;
    }
}

int TPlayer::CountAdCredits(const std::string& adTypeId) const {
  // Duplicates each count.
  int count = 0;
  for (int i = 0; i < adCredits.Count(); ++i)
    if (adCredits[i] == adTypeId) ++count;
  return count;
}

// The candidate's colour word takes precedence; 0, 1 and 2 select the three shades.
TColor TPlayer::GetLightColour() const { return colourFromWord(leader ? leader->colourWord : colourWord, 0); }
TColor TPlayer::GetColour() const { return colourFromWord(leader ? leader->colourWord : colourWord, 1); }
TColor TPlayer::GetDarkColour() const { return colourFromWord(leader ? leader->colourWord : colourWord, 2); }

void TPlayer::AddFundsRaised(double amount) {
  // Summed in double and saturated, so 2147483000 + 1000 stays at 2147483647, and a NaN amount
  // resets the tally to 0.
  fundsRaisedTotal = cutToInt(fundsRaisedTotal + amount);
  fundsRaisedTurn = cutToInt(fundsRaisedTurn + amount);
}

RegionInfo* TPlayer::GetRegionInfo(int region) const {
  // Null for an index out of range and for an unfilled slot alike.
  return region >= 0 && region < kRegionSlots ? regionInfos[region].get() : nullptr;
}

// Gives the foot-soldier boxes of regions 0 to count - 1, with null where a region slot is empty.
// count is clamped into 0..kRegionSlots, so -1 yields an empty vector, and boxes is resized,
// dropping anything past count. The pointers belong to the region records and become invalid once
// those are replaced, as read and ApplyTurnData do.
void TPlayer::CollectFootSoldierBoxes(int count, std::vector<FootSoldiersBox*>& boxes) const {
  count = std::clamp(count, 0, kRegionSlots);
  boxes.resize(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) {
    const RegionInfo* info = regionInfos[r].get();
    boxes[r] = info ? info->GetFootSoldiersBox() : nullptr;
  }
}

void TPlayer::RemovePlayer(TPlayer* leaving) {
  // A leaver who was never numbered (a negative number) changes nothing.
  if (!leaving || leaving->playerIndex < 0) return;
  // The polls come first; the rest is shared with RemovePlayerButPolls.
  generalPoll->RemovePlayer(leaving);
  primaryPoll->RemovePlayer(leaving);
  RemovePlayerButPolls(leaving);
}

// Does everything RemovePlayer does except the two polls.
void TPlayer::RemovePlayerButPolls(TPlayer* leaving) {
  if (!leaving || leaving->playerIndex < 0) return;
  const int g = leaving->playerIndex;
  // A number after the leaving one moves down; the leaving one is for the
  // caller to replace.
  const auto shifted = [g](int number) { return number > g ? number - 1 : number; };

  // The candidate's records get both the number and the leaving candidate.
  if (leader) leader->RemovePlayer(g, leaving->leader.get());

  // Erasing before shifting matters: shifting first would turn subject g + 1 into g and erase it
  // along with the leaver's entries.
  std::erase_if(spinPoints, [g](const SpinEntry& entry) { return entry.subject == g; });
  for (SpinEntry& entry : spinPoints) entry.subject = shifted(entry.subject);

  research->RemovePlayer(g);

  for (int slot = 0; slot < Theme::kSlots; ++slot) {
    const int target = theme->GetSlotWho(slot);
    // Slots aimed at the leaver are turned on this player's own number.
    theme->SetSlotWho(target == g ? playerIndex : shifted(target), slot);
  }

  // The theme slots are renumbered already: a foot soldier who loses his
  // target takes a random slot's.
  for (const auto& info : regionInfos) {
    if (!info) continue;
    FootSoldiersBox* box = info->GetFootSoldiersBox();
    for (int i = 0; i < box->GetCount(); ++i) {
      const int target = box->GetTargetPlayer(i);
      // Random picks among the kSlots theme slots, whose targets are already valid numbers.
      box->SetTargetPlayer(i, target == g ? theme->GetSlotWho(Random(Theme::kSlots)) : shifted(target));
    }
  }

  // Removing goes on with the entry that moved into the gap.
  for (int i = 0; i < adBox->GetCount();) {
    const int target = adBox->GetTargetPlayer(i);
    if (target == g) {
      adBox->RemoveAd(i);
      continue;
    }
    adBox->SetTargetPlayer(i, shifted(target));
    ++i;
  }
  for (int i = 0; i < spies->GetCount();) {
    const int target = spies->GetSpyTarget(i);
    if (target == g) {
      spies->RemoveSpy(i);
      continue;
    }
    spies->SetSpyTarget(i, shifted(target));
    ++i;
  }

  // Later players' texts move down one place and the last is blanked; g = 2 moves entry 3 to 2,
  // entry 4 to 3, and so on.
  if (g < kMaxPlayers) {
    std::move(whereabouts.begin() + g + 1, whereabouts.end(), whereabouts.begin() + g);
    whereabouts.back().clear();
  }
}

void TPlayer::RelinkRegions(TPoliticalUnit* nation, TParties* parties) {
  // Meant for after loading, once the game's regions and parties exist for the polls and the
  // mate's bonus regions to point at.
  generalPoll->RelinkRegions(nation, parties);
  primaryPoll->RelinkRegions(nation, parties);
  if (viceLeader) viceLeader->ResolvePercentageBonusRegions(nation);
}

void TPlayer::RelinkInterviewer() {
  // Only a copy kept by a full load is relinked.
  if (!loadedInterviewer || !game) return;
  // An unknown name keeps the copy in use.
  if (TInterviewer* shared = game->getInterviewerByName(loadedInterviewer->name)) {
    interviewer = shared;
    loadedInterviewer.reset();
  }
}

// The full form, read back by Load.
void TPlayer::Save(TStrings& list) const { write(list, true); }

// The per-turn form, read back by LoadTurnData.
void TPlayer::SaveTurnData(TStrings& list) const { write(list, false); }

// The per-turn text is the full one without what only the host keeps or
// what never changes: the candidate, sizes, goals, polls, control, colour,
// three reserved numbers and the funds tallies; it names the interviewer
// instead of carrying his record, and its fixed tables have no count line.
void TPlayer::write(TStrings& list, bool full) const {
  // Every line written here must have its counterpart at the same place in read for the same full
  // flag.
  TLineWriter w(list);
  if (full) {
    // The candidate travels by id; read finds him through the parties.
    if (leader)
      w.Text(leader->id);
    else
      w.Null();
  }
  if (viceLeader)
    viceLeader->Save(list);
  else
    w.Null();
  if (full) {
    for (int size : {mapIconWidth, mapIconHeight, largePortraitWidth, largePortraitHeight, smallPortraitWidth,
                     smallPortraitHeight, partyLogoWidth, partyLogoHeight, viceMapIconWidth, viceMapIconHeight})
      w.Int(size);
    // The count precedes the pairs so that read can size the list.
    w.Int(GetGoalCount());
    for (const PlayerGoal& goal : goals) {
      w.Text(goal.key);
      w.Text(goal.value);
    }
  }
  w.Flag(interviewOffered);
  w.Flag(interviewAccepted);
  w.Flag(outOfRace);
  // Three cases: a null line for no interviewer, his full record, or only his name.
  if (!interviewer)
    w.Null();
  else if (full)
    interviewer->Save(list);
  else
    w.Text(interviewer->name);
  w.Int(interviewChance);
  if (full) {
    generalPoll->Save(list);
    primaryPoll->Save(list);
  }
  generalStrategy->Save(list);
  primaryStrategy->Save(list);
  for (int value : {generalStrategyKind, primaryStrategyKind, spare1, playerIndex}) w.Int(value);
  if (full) {
    for (int value : {control, spare2, networkHuman}) w.Int(value);
    w.Text(colourWord);
  }
  hq->Save(list);
  research->Save(list);
  theme->Save(list);
  policySpeeches->Save(list);
  // The counts in the full form let read take the table sizes from the text; per turn, exactly
  // kRegionSlots and kMaxPlayers entries follow.
  if (full) w.Int(kRegionSlots);
  // Each slot is written, as a null line if empty, so the reader meets the count it was told.
  for (const auto& info : regionInfos)
    if (info)
      info->Save(list);
    else
      w.Null();
  adBox->Save(list);
  spinDirections.save(w);
  endorserOffers->Save(list);
  spies->Save(list);
  if (full) w.Int(kMaxPlayers);
  for (const std::string& text : whereabouts) w.Text(text);
  WriteTextsBlock(w, turnSummary);
  for (int value : {privatePollsOrdered, buyPoll, privatePollsRunning, privatePollTaken}) w.Int(value);
  if (full) {
    w.Int(spare3);
    w.Int(spare4);
  }
  w.Int(bigMoAnnounced);
  w.Int(outOfMoneyAnnounced);
  if (full) w.Int(incumbentParty);
  w.Int(spare5);
  w.Int(spare6);
  WriteTextsBlock(w, adCredits);
  w.Int(spare7);
  WriteTextsBlock(w, spareTexts);
  WriteTextsBlock(w, messages);
  w.Flag(takeOverPending);
  w.Flag(viceLeaderChosen);
  if (full) {
    w.Int(fundsRaisedTotal);
    w.Int(fundsRaisedTurn);
  }
}

// Reads what write wrote into this player, field by field. The per-turn
// form reads the running mate with mateParty and the interviewer's name
// through the game.
void TPlayer::read(TLineReader& r, bool full, TParties* parties, TPoliticalUnit* nation, TParty* mateParty,
                   int ownIndex) {
  // Consumes exactly what write produced for the same full flag; per turn, only the shared part is
  // read and the full-only fields are not touched.
  const TStrings& list = r.Lines();
  // The candidate waits in his party until his player claims him; two
  // players cannot claim one candidate. He is claimed only once the whole
  // text has been read: a refused player must leave the party as it was.
  TLeader* claim = nullptr;
  if (full && !r.Null()) {
    // Without parties the candidate cannot be found, which is reported through r.Fail.
    if (!parties) r.Fail("no parties to find the candidate in");
    claim = parties->ReadLeader(r);
    if (!claim->party || !claim->party->IsLoadedLeader(claim))
      r.Fail("the candidate " + QuotedPiece(claim->id) + " is already in play");
    // In the full form, the running mate is read against the claimed candidate's party, overriding
    // the argument.
    mateParty = claim->party;
  }
  // On a null line no mate is set; the fresh staged player of ReadTurnData therefore has none, and
  // ApplyTurnData carries that over.
  if (!r.Null()) {
    auto mate = TViceLeader::TViceLeaderForLoading();
    r.MoveTo(mate->Load(list, r.Position(), mateParty));
    SetViceLeader(std::move(mate));
  }
  if (full) {
    for (int* size : {&mapIconWidth, &mapIconHeight, &largePortraitWidth, &largePortraitHeight, &smallPortraitWidth,
                      &smallPortraitHeight, &partyLogoWidth, &partyLogoHeight, &viceMapIconWidth, &viceMapIconHeight})
      *size = r.Int(-kSavedNumber, kSavedNumber);
    // The goal count, limited by kMaxLoadedGoals, resizes the list before the pairs fill it.
    goals.resize(r.Count(kMaxLoadedGoals));
    for (PlayerGoal& goal : goals) {
      goal.key = r.Text();
      goal.value = r.Text();
    }
  }
  interviewOffered = r.Flag();
  interviewAccepted = r.Flag();
  outOfRace = r.Flag();
  // A null line clears the interviewer.
  if (r.Null()) {
    interviewer = nullptr;
  } else if (full) {
    // The game's interviewers are read after the players: RelinkInterviewer
    // swaps this record for the game's own.
    loadedInterviewer = std::make_unique<TInterviewer>();
    r.MoveTo(loadedInterviewer->Load(list, r.Position()));
    interviewer = loadedInterviewer.get();
  } else {
    const std::string name = r.Text();
    // Per turn, the game's interviewer of that name is used; an unknown name or no game gives
    // none.
    interviewer = game ? game->getInterviewerByName(name) : nullptr;
  }
  interviewChance = r.Int(-kSavedNumber, kSavedNumber);
  if (full) {
    // Only the full form carries polls; the staged per-turn player has none, and ApplyTurnData
    // leaves this player's own in place.
    generalPoll = std::make_unique<TPollData>(this, game);
    r.MoveTo(generalPoll->Load(list, r.Position(), parties));
    primaryPoll = std::make_unique<TPollData>(this, game);
    r.MoveTo(primaryPoll->Load(list, r.Position(), parties));
  }
  generalStrategy = readStrategy(r, nation);
  primaryStrategy = readStrategy(r, nation);
  generalStrategyKind = r.Int(-kSavedNumber, kSavedNumber);
  primaryStrategyKind = r.Int(-kSavedNumber, kSavedNumber);
  spare1 = r.Int(-kSavedNumber, kSavedNumber);
  // -1 is the unnumbered state that RemovePlayer skips.
  playerIndex = r.Int(-1, kMaxPlayers - 1);
  // The game finds him by this number: another player's, or none, would
  // leave him unreachable.
  if (ownIndex != kAnyIndex && playerIndex != ownIndex)
    throw ESavedStateError(r.Position() - 1, "player number " + std::to_string(playerIndex) +
                                                 " is not this candidate's (" + std::to_string(ownIndex) + ")");
  if (full) {
    control = r.Int(-kSavedNumber, kSavedNumber);
    spare2 = r.Int(-kSavedNumber, kSavedNumber);
    networkHuman = r.Int(-kSavedNumber, kSavedNumber);
    colourWord = r.Text();
  }
  // The HQ is made for the player being read; for a staged player, ApplyTurnData points it back at
  // the real one.
  hq = HQ::HQForLoading(this, game);
  hq->Load(r);
  research = std::make_unique<Research>();
  research->Read(r);
  theme = std::make_unique<Theme>();
  theme->Read(r);
  policySpeeches = std::make_unique<PolicySpeechesBox>();
  policySpeeches->Read(r);
  // The count from the text drives the loop into regionInfos, so it may not exceed kRegionSlots.
  const int slots = full ? r.Count(kRegionSlots) : kRegionSlots;
  for (int i = 0; i < slots; ++i) {
    // On a null line no record is made for that slot.
    if (r.Null()) continue;
    auto info = RegionInfo::RegionInfoForLoading();
    info->Load(r);
    // The record enters the slot only after its Load returns.
    regionInfos[i] = std::move(info);
  }
  adBox = AdBox::AdBoxForLoading(game);
  // The ad box and the endorser offers load by line index and return the line after them.
  r.MoveTo(adBox->Load(list, r.Position()));
  spinDirections.load(r);
  endorserOffers = std::make_unique<EndorserOfferBox>();
  r.MoveTo(endorserOffers->Load(list, r.Position()));
  spies = SpiesBox::SpiesBoxForLoading();
  spies->Load(r);
  // The whereabouts follow the same count scheme as the region slots.
  const int texts = full ? r.Count(kMaxPlayers) : kMaxPlayers;
  for (int i = 0; i < texts; ++i) whereabouts[i] = r.Text();
  ReadTextsBlock(r, turnSummary);
  privatePollsOrdered = r.Int(-kSavedNumber, kSavedNumber);
  buyPoll = r.Int(-kSavedNumber, kSavedNumber);
  privatePollsRunning = r.Int(-kSavedNumber, kSavedNumber);
  privatePollTaken = r.Int(-kSavedNumber, kSavedNumber);
  if (full) {
    spare3 = r.Int(-kSavedNumber, kSavedNumber);
    spare4 = r.Int(-kSavedNumber, kSavedNumber);
  }
  bigMoAnnounced = r.Int(-kSavedNumber, kSavedNumber);
  outOfMoneyAnnounced = r.Int(-kSavedNumber, kSavedNumber);
  if (full) incumbentParty = r.Int(-kSavedNumber, kSavedNumber);
  spare5 = r.Int(-kSavedNumber, kSavedNumber);
  spare6 = r.Int(-kSavedNumber, kSavedNumber);
  ReadTextsBlock(r, adCredits);
  spare7 = r.Int(-kSavedNumber, kSavedNumber);
  ReadTextsBlock(r, spareTexts);
  ReadTextsBlock(r, messages);
  takeOverPending = r.Flag();
  viceLeaderChosen = r.Flag();
  if (full) {
    // Tallies that play cuts to an int rather than overflow.
    fundsRaisedTotal = r.Int(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    fundsRaisedTurn = r.Int(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  }
  // The candidate is taken from the party only now that every line has been read.
  if (claim) SetLeader(claim->party->TakeLoadedLeader(claim));
}

// Reads the full form straight into this player and returns the line after the block; unless
// ownIndex is kAnyIndex, it is the number the block must carry.
int TPlayer::Load(const TStrings& list, int first, TParties* parties, TPoliticalUnit* nation, int ownIndex) {
  TLineReader r(list, first);
  // His party still lists the candidate he has: freeing him would leave it
  // pointing at nothing.
  if (leader) r.Fail("a player in play cannot be loaded again");
  read(r, true, parties, nation, nullptr, ownIndex);
  return r.Position();
}

int TPlayer::LoadTurnData(TGameServices* gameServices, const TStrings& list, int first) {
  // Read apart first, so that a malformed text replaces nothing.
  int next = first;
  // next comes back as the line after the block.
  auto staged = ReadTurnData(gameServices, list, first, next);
  // Reached only if ReadTurnData returned, so every staged part has been read.
  ApplyTurnData(std::move(*staged));
  return next;
}

// Reads the per-turn form into a new player, leaving this one untouched. It uses the given
// services or this player's game, reads the mate against this player's candidate's party, and
// demands this player's own number.
std::unique_ptr<TPlayer> TPlayer::ReadTurnData(TGameServices* gameServices, const TStrings& list, int first,
                                               int& next) const {
  // The loading constructor: the staged player has no boxes until read fills them.
  std::unique_ptr<TPlayer> staged(new TPlayer(gameServices ? gameServices : game));
  TPoliticalUnit* nation = staged->game ? staged->game->getNation() : nullptr;
  TLineReader r(list, first);
  staged->read(r, false, nullptr, nation, leader ? leader->party : nullptr, playerIndex);
  next = r.Position();
  return staged;
}

// Moves the staged per-turn parts into this player; the candidate, sizes, goals, polls, control,
// colour and funds tallies stay as they were.
void TPlayer::ApplyTurnData(TPlayer&& staged) {
  TPoliticalUnit* nation = staged.game ? staged.game->getNation() : nullptr;
  // The running mate's bonus regions are resolved against the staged game's nation before he is
  // installed.
  if (staged.viceLeader) staged.viceLeader->ResolvePercentageBonusRegions(nation);
  SetViceLeader(std::move(staged.viceLeader));
  interviewOffered = staged.interviewOffered;
  interviewAccepted = staged.interviewAccepted;
  outOfRace = staged.outOfRace;
  interviewer = staged.interviewer;
  // Any copy kept from a full load is dropped; the interviewer is now the game's own or none.
  loadedInterviewer.reset();
  interviewChance = staged.interviewChance;
  generalStrategy = std::move(staged.generalStrategy);
  primaryStrategy = std::move(staged.primaryStrategy);
  generalStrategyKind = staged.generalStrategyKind;
  primaryStrategyKind = staged.primaryStrategyKind;
  spare1 = staged.spare1;
  playerIndex = staged.playerIndex;
  hq = std::move(staged.hq);
  // The HQ was built for the staged player, which LoadTurnData frees on return; without this line
  // the HQ would point at a freed player.
  hq->player = this;
  research = std::move(staged.research);
  theme = std::move(staged.theme);
  policySpeeches = std::move(staged.policySpeeches);
  // Moving the array frees the old region records, so foot-soldier box pointers taken from them
  // through CollectFootSoldierBoxes become invalid.
  regionInfos = std::move(staged.regionInfos);
  adBox = std::move(staged.adBox);
  spinDirections = std::move(staged.spinDirections);
  endorserOffers = std::move(staged.endorserOffers);
  spies = std::move(staged.spies);
  whereabouts = std::move(staged.whereabouts);
  // Copied through Assign rather than moved, like the other text lists.
  turnSummary.Assign(staged.turnSummary);
  privatePollsOrdered = staged.privatePollsOrdered;
  buyPoll = staged.buyPoll;
  privatePollsRunning = staged.privatePollsRunning;
  privatePollTaken = staged.privatePollTaken;
  bigMoAnnounced = staged.bigMoAnnounced;
  outOfMoneyAnnounced = staged.outOfMoneyAnnounced;
  spare5 = staged.spare5;
  spare6 = staged.spare6;
  adCredits.Assign(staged.adCredits);
  spare7 = staged.spare7;
  spareTexts.Assign(staged.spareTexts);
  messages.Assign(staged.messages);
  takeOverPending = staged.takeOverPending;
  viceLeaderChosen = staged.viceLeaderChosen;
}
