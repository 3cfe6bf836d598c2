/*
 * Holds one player's campaign state: candidate, running mate, polls, strategies, and the boxes of
 * ads, spies, foot soldiers and region records. It saves that state as lines of text in two forms:
 * a full form through Save and Load, and a smaller per-turn form through SaveTurnData and
 * LoadTurnData. Both forms share the campaign block, which saveCampaign writes and readCampaign
 * reads. Both loaders read everything into locals first and assign it to the player at the end;
 * Load is the one exception, because it claims the candidate first. RemovePlayer renumbers this
 * player's references after another player leaves. RelinkInterviewer and RelinkRegions connect
 * loaded records to the game's own once the game has read them.
 */
#include "data/player.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "data/activity.h"
#include "data/ad_box.h"
#include "data/colour_words.h"
#include "data/electoral_strategy.h"
#include "data/endorser_offer_box.h"
#include "data/foot_soldiers_box.h"
#include "data/game_services.h"
#include "data/hq.h"
#include "data/interviewer.h"
#include "data/leader.h"
#include "data/news_story.h"
#include "data/parties.h"
#include "data/party.h"
#include "data/policy_speeches_box.h"
#include "data/poll_data.h"
#include "data/region_info.h"
#include "data/research.h"
#include "data/saved_blocks.h"
#include "data/spies_box.h"
#include "data/theme.h"
#include "data/vice_leader.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"
#include "shared/saved_state.h"

namespace {

// Sub-objects that read from a line index: the reader moves past their lines.
template <typename LoadAt>
void readBlock(TLineReader& r, LoadAt load) {
  const int start = r.Position();
  r.Skip(load(start) - start);
}

// The clamp comes before the cast because converting a double outside the int range is undefined
// behaviour; e.g. 3.0e9 becomes 2147483647. The cast then truncates toward zero, so 2.9 gives 2
// and -2.9 gives -2.
int cutToInt(double value) {
  constexpr double low = std::numeric_limits<int>::min();
  constexpr double high = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(value, low, high));
}

// The objects that both saved forms carry, read apart from the player so
// that a malformed text replaces nothing.
struct TCampaignObjects {
  std::unique_ptr<HQ> hq;
  std::unique_ptr<Research> research;
  std::unique_ptr<Theme> theme;
  std::unique_ptr<PolicySpeechesBox> policySpeeches;
  // Indexed by region number; an empty slot travels as a null line and comes back empty.
  std::array<std::unique_ptr<RegionInfo>, TPlayer::kRegionSlots> regionInfos;
  std::unique_ptr<AdBox> adBox;
  QUIBintArray spinDirections;
  std::unique_ptr<EndorserOfferBox> endorserOffers;
  std::unique_ptr<SpiesBox> spies;
  // One text per player number; RemovePlayer shifts these down when a player leaves.
  std::array<std::string, TPlayer::kMaxPlayers> whereabouts;
  TStringList turnSummary;
};

// The full form counts the region slots and the whereabouts; the per-turn
// form has exactly 151 and 32 of them.
void saveCampaign(const TPlayer& p, TStrings& list, bool withCounts) {
  // The order here is the contract with readCampaign: a field moved or added on one side only
  // makes every later read take the wrong line.
  TLineWriter w(list);
  p.hq->Save(list);
  p.research->Save(list);
  p.theme->Save(list);
  p.policySpeeches->Save(list);
  if (withCounts) w.Int(TPlayer::kRegionSlots);
  // Every slot is written, filled or not, so the reader meets exactly as many entries as the count
  // says.
  for (const auto& info : p.regionInfos)
    if (info)
      info->Save(list);
    else
      w.Null();
  p.adBox->Save(list);
  p.spinDirections.save(w);
  p.endorserOffers->Save(list);
  p.spies->Save(list);
  if (withCounts) w.Int(TPlayer::kMaxPlayers);
  for (const std::string& text : p.whereabouts) w.Text(text);
  WriteTextsBlock(w, p.turnSummary);
}

// Builds each object fresh and reads it in saveCampaign's order. owner is handed to the HQ and ad
// box factories, but none of its fields is assigned here; adoptCampaign does that once everything
// has been read.
TCampaignObjects readCampaign(TPlayer* owner, TLineReader& r, bool withCounts) {
  const TStrings& list = r.Lines();
  TCampaignObjects c;
  c.hq = HQ::HQForLoading(owner, owner->game);
  c.hq->Load(r);
  c.research = std::make_unique<Research>();
  c.research->Read(r);
  c.theme = std::make_unique<Theme>();
  c.theme->Read(r);
  c.policySpeeches = std::make_unique<PolicySpeechesBox>();
  c.policySpeeches->Read(r);
  // The full form takes the number of slots from the text; the loop below indexes regionInfos with
  // it, so the count may not exceed kRegionSlots.
  const int slots = withCounts ? r.Count(TPlayer::kRegionSlots) : TPlayer::kRegionSlots;
  for (int i = 0; i < slots; ++i) {
    // A null line, as saveCampaign writes for an empty slot, leaves that slot null.
    if (r.Null()) continue;
    c.regionInfos[i] = std::make_unique<RegionInfo>();
    c.regionInfos[i]->Load(r);
  }
  c.adBox = AdBox::AdBoxForLoading(owner->game);
  // The ad box and the endorser offers load by line index, not through the reader, so readBlock
  // advances r past them.
  readBlock(r, [&](int at) { return c.adBox->Load(list, at); });
  c.spinDirections.load(r);
  c.endorserOffers = std::make_unique<EndorserOfferBox>();
  readBlock(r, [&](int at) { return c.endorserOffers->Load(list, at); });
  c.spies = SpiesBox::SpiesBoxForLoading();
  c.spies->Load(r);
  // Same scheme as the region slots: counted in the full form, fixed at kMaxPlayers per turn, and
  // bounded by the whereabouts array.
  const int texts = withCounts ? r.Count(TPlayer::kMaxPlayers) : TPlayer::kMaxPlayers;
  for (int i = 0; i < texts; ++i) c.whereabouts[i] = r.Text();
  ReadTextsBlock(r, c.turnSummary);
  return c;
}

// Moves each object into the player; the unique_ptr assignments free whatever the player held
// before. The turn summary is copied through Assign rather than moved.
void adoptCampaign(TPlayer& p, TCampaignObjects&& c) {
  p.hq = std::move(c.hq);
  p.research = std::move(c.research);
  p.theme = std::move(c.theme);
  p.policySpeeches = std::move(c.policySpeeches);
  p.regionInfos = std::move(c.regionInfos);
  p.adBox = std::move(c.adBox);
  p.spinDirections = std::move(c.spinDirections);
  p.endorserOffers = std::move(c.endorserOffers);
  p.spies = std::move(c.spies);
  p.whereabouts = std::move(c.whereabouts);
  p.turnSummary.Assign(c.turnSummary);
}

// A null line means no running mate. The mate is loaded against the candidate's party, so in Load
// the candidate has to be claimed before this call; with no candidate the mate gets a null party.
std::unique_ptr<TViceLeader> readViceLeader(TPlayer* owner, TLineReader& r) {
  if (r.Null()) return nullptr;
  auto mate = TViceLeader::TViceLeaderForLoading();
  TParty* party = owner->leader ? owner->leader->party : nullptr;
  readBlock(r, [&](int at) { return mate->Load(r.Lines(), at, party); });
  return mate;
}

// The strategy loads by line index against the nation; readBlock carries the reader past it.
std::unique_ptr<ElectoralStrategy> readStrategy(TLineReader& r, TPoliticalUnit* nation) {
  auto strategy = std::make_unique<ElectoralStrategy>();
  readBlock(r, [&](int at) { return strategy->Load(r.Lines(), at, nation); });
  return strategy;
}

}  // namespace

// Only sets the game services; every box stays null until Load fills it, so methods that use the
// boxes must not run on such a player before then.
TPlayer::TPlayer(TGameServices* game_) : game(game_) {}

// Sets up a player for a new game. Regions are numbered 0 through regionCount, so there are
// regionCount + 1 region records, and the ad box is sized for the same number.
TPlayer::TPlayer(TGameServices* game_, int regionalism, std::unique_ptr<TStringList> freeCreditTable, int baseCP)
    : TPlayer(game_) {
  const int regionCount = game->getRegionCount();
  // regionCount is itself used as an index below, so it must be strictly less than kRegionSlots; a
  // negative count is refused too.
  if (regionCount < 0 || regionCount >= kRegionSlots) throw std::length_error("too many regions in scenario");
  TPoliticalUnit* nation = game->getNation();
  research = std::make_unique<Research>();
  theme = std::make_unique<Theme>();
  adBox = std::make_unique<AdBox>(regionCount + 1, 5, 1000, regionalism, std::move(freeCreditTable), game);
  generalStrategy = std::make_unique<ElectoralStrategy>(nation);
  primaryStrategy = std::make_unique<ElectoralStrategy>(nation);
  endorserOffers = std::make_unique<EndorserOfferBox>();
  // The money coefficient is a double; cutToInt saturates it into int range before the spies box
  // takes it.
  spies = std::make_unique<SpiesBox>(cutToInt(game->getMoneyCoefficient()));
  // Slots above regionCount stay null, which GetRegionInfo reports as no record.
  for (int region = 0; region <= regionCount; ++region) regionInfos[region] = std::make_unique<RegionInfo>();
  hq = std::make_unique<HQ>(this, game, regionCount, baseCP);
  policySpeeches = std::make_unique<PolicySpeechesBox>();
  generalPoll = std::make_unique<TPollData>(this, game);
  primaryPoll = std::make_unique<TPollData>(this, game);
}

// Gives a player with no boxes, ready for Load; it is not usable for play until Load has run.
std::unique_ptr<TPlayer> TPlayer::TPlayerForLoading(TGameServices* game) {
  return std::unique_ptr<TPlayer>(new TPlayer(game));
}

TPlayer::~TPlayer() = default;

// Links a non-null candidate back to this player. The previous candidate is freed by the
// assignment; null leaves the player with none.
void TPlayer::SetLeader(std::unique_ptr<TLeader> candidate) {
  leader = std::move(candidate);
  if (leader) leader->player = this;
}

// Same pattern for the running mate: a back-link on a non-null mate, and the old one freed.
void TPlayer::SetViceLeader(std::unique_ptr<TViceLeader> runningMate) {
  viceLeader = std::move(runningMate);
  if (viceLeader) viceLeader->player = this;
}

// Fills the activity's terms from the candidate. With no activity or no candidate the activity is
// left untouched, its focus terms included.
void TPlayer::PrepareLeaderActivity(TActivity* activity, int actor) {
  if (!activity || !leader) return;
  activity->regionTerm = 0;
  activity->wellKnownLevel = leader->wellKnownLevel;
  activity->establishedTerm = leader->establishedLevel;
  // Only barnstorming uses charisma, offset so that 3 counts as 0: charisma 5 gives 2, charisma 1
  // gives -2.
  if (activity->kind == akBarnStorming) activity->charismaTerm = leader->charisma - 3;
  SetActivityFocusPower(activity, actor, false);
}

void TPlayer::PrepareViceLeaderActivity(TActivity* activity, int actor) {
  if (!activity) return;
  // A missing running mate is reported through the error box and the activity is left as it was.
  if (!viceLeader) {
    SystemMessageBox("Error in TPlayer::PrepareViceLeaderActivity: no running mate", "error");
    return;
  }
  activity->regionTerm = 0;
  activity->wellKnownLevel = viceLeader->wellKnownLevel;
  // The established term is the candidate's, not the running mate's; it is 0 with no candidate.
  activity->establishedTerm = GetEstablishedLevel();
  if (activity->kind == akBarnStorming) activity->charismaTerm = viceLeader->charisma - 3;
  SetActivityFocusPower(activity, actor, true);
}

// Shared by both prepare methods; runningMate is passed on to the game's issue effect.
void TPlayer::SetActivityFocusPower(TActivity* activity, int actor, bool runningMate) {
  if (!activity) return;
  // A negative focus means no issue: the three power terms keep their previous values.
  if (activity->focus >= 0) {
    activity->themePower = GetThemeFocusPower(activity->focus);
    activity->speechPower = GetSpeechFocusPower(activity->focus);
    // Barnstorming gets no issue effect, so its focusPower stays as it was.
    if (activity->kind != akBarnStorming)
      activity->focusPower =
          game->getIssueEffect(actor, activity->targetPlayer, activity->region, activity->focus, runningMate);
  }
  // Aiming at another player sets the target term to 2; aiming at oneself leaves it as it was.
  if (actor != activity->targetPlayer) activity->targetTerm = 2;
}

int TPlayer::GetThemeFocusPower(int focus) const {
  // An issue outside the theme gives 0.
  return theme->IsThemeIssue(focus) ? theme->GetIssuePower(focus, false) : 0;
}

// Insight adds 5 only for focus numbers above 3: focus 4 gives 5 and focus 3 gives 0. Without
// insight in use, every focus gives 0.
int TPlayer::GetSpeechFocusPower(int focus) const { return focus > 3 && policySpeeches->IsInsightInUse() ? 5 : 0; }

int TPlayer::GetFootSoldierPower(int region, int moraleShift) const {
  // Only leadership above 3 counts, and it never drops below 0.
  const int leadership = leader ? std::max(leader->leadership - 3, 0) : 0;
  // Half the established level plus half the counted leadership, rounded, with a floor of 1. E.g.
  // established 4 and leadership 5 give 0.5*4 + 0.5*2 = 3; no candidate gives 1.
  const int base = std::max(1, static_cast<int>(roundTo(0.5 * GetEstablishedLevel() + 0.5 * leadership, 0)));
  const RegionInfo* info = GetRegionInfo(region);
  // An unknown or unfilled region is reported and gets the base alone, with no morale.
  if (!info) {
    SystemMessageBox("Error in TPlayer::GetFootSoldierPower: no record of region " + std::to_string(region), "error");
    return base;
  }
  return base + info->GetFootSoldiersBox()->GetMoraleLevel(moraleShift);
}

int TPlayer::GetEstablishedLevel() const { return leader ? leader->establishedLevel : 0; }

TPlayer::SpinEntry* TPlayer::findSpinEntry(const TNewsStory* story) {
  // The const search does the work; casting const away is valid because this object is non-const.
  return const_cast<SpinEntry*>(std::as_const(*this).findSpinEntry(story));
}

const TPlayer::SpinEntry* TPlayer::findSpinEntry(const TNewsStory* story) const {
  // A null story has no entry. Entries are matched by the story's key, so any story object with
  // the same key finds the same entry.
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
  // Only an existing entry is changed; a story with no entry is ignored, since AddSpinPoints is
  // what creates entries.
  SpinEntry* entry = findSpinEntry(story);
  if (!entry) return;
  // Zero points erase the entry; the index is recovered from the pointer's offset into the vector.
  if (n != 0)
    entry->points = n;
  else
    spinPoints.erase(spinPoints.begin() + (entry - spinPoints.data()));
}

void TPlayer::AddSpinPoints(const TNewsStory* story, int n) {
  // A null story is ignored.
  if (!story) return;
  // Adding goes through SetSpinPoints, so a sum of 0 removes the entry: 3 followed by -3 erases
  // it. A new story gets an entry holding its key, the subject from GetWhoAbout, and n, even when
  // n is 0.
  if (const SpinEntry* entry = findSpinEntry(story))
    SetSpinPoints(story, entry->points + n);
  else
    spinPoints.push_back({story->GetKey(), story->GetWhoAbout(), n});
}

PlayerGoal TPlayer::GetGoal(int index) const {
  // An index out of range gives a default goal rather than failing.
  return index >= 0 && index < GetGoalCount() ? goals[index] : PlayerGoal{};
}

int TPlayer::AddGoal(const std::string& key, const std::string& value) {
  // Duplicate keys are kept as separate goals; the return value is the new goal's index.
  goals.push_back({key, value});
  return GetGoalCount() - 1;
}

// Messages are stored only while control is 0; otherwise nothing is added and -1 is returned.
int TPlayer::AddMessage(const std::string& text) { return control == 0 ? messages.Add(text) : -1; }

void TPlayer::UpdatePrimaryPoll(TPollData* sourcePoll, TPoliticalUnit* nation, int errorAmount) {
  // With no candidate, or a candidate with no party, the primary poll keeps its previous contents.
  if (leader && leader->party) leader->party->FillPrimaryPoll(primaryPoll.get(), sourcePoll, errorAmount, nation);
}

void TPlayer::AdjustAdCredits(const std::string& adTypeId, int add) {
  // Only add == 1 adds a credit; every other value, 0 and 2 included, removes at most one matching
  // credit.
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
  // Counts exact matches, duplicates included.
  int count = 0;
  for (int i = 0; i < adCredits.Count(); ++i)
    if (adCredits[i] == adTypeId) ++count;
  return count;
}

// The candidate's colour word wins over the player's own; the second argument picks the shade, and
// the three getters pass 0, 1 and 2.
TColor TPlayer::GetLightColour() const { return colourFromWord(leader ? leader->colourWord : colourWord, 0); }
TColor TPlayer::GetColour() const { return colourFromWord(leader ? leader->colourWord : colourWord, 1); }
TColor TPlayer::GetDarkColour() const { return colourFromWord(leader ? leader->colourWord : colourWord, 2); }

void TPlayer::AddFundsRaised(double amount) {
  // Each tally is summed as a double and saturated at the int limits instead of wrapping:
  // 2147483000 plus 1000 stays at 2147483647. A negative amount lowers both.
  fundsRaisedTotal = cutToInt(fundsRaisedTotal + amount);
  fundsRaisedTurn = cutToInt(fundsRaisedTurn + amount);
}

RegionInfo* TPlayer::GetRegionInfo(int region) const {
  // Both an out-of-range index and an unfilled slot give null; callers must check.
  return region >= 0 && region < kRegionSlots ? regionInfos[region].get() : nullptr;
}

void TPlayer::RemovePlayer(TPlayer* leaving) {
  // A leaving player with a negative number was never numbered, so nothing refers to him and
  // nothing changes.
  if (!leaving || leaving->playerIndex < 0) return;
  const int g = leaving->playerIndex;
  // A number after the leaving one moves down; the leaving one is for the
  // caller to replace.
  const auto shifted = [g](int number) { return number > g ? number - 1 : number; };

  generalPoll->RemovePlayer(leaving);
  primaryPoll->RemovePlayer(leaving);
  // The candidate's records are given both the number and the leaving candidate.
  if (leader) leader->RemovePlayer(g, leaving->leader.get());

  // Entries about the leaving player are erased before the renumbering; the other order would turn
  // entries about player g + 1 into g and erase them too.
  std::erase_if(spinPoints, [g](const SpinEntry& entry) { return entry.subject == g; });
  for (SpinEntry& entry : spinPoints) entry.subject = shifted(entry.subject);

  research->RemovePlayer(g);

  for (int slot = 0; slot < Theme::kSlots; ++slot) {
    const int target = theme->GetSlotWho(slot);
    // A slot aimed at the leaving player is turned on this player's own number.
    theme->SetSlotWho(target == g ? playerIndex : shifted(target), slot);
  }

  // The theme slots are renumbered already: a foot soldier who loses his
  // target takes a random slot's.
  for (const auto& info : regionInfos) {
    if (!info) continue;
    FootSoldiersBox* box = info->GetFootSoldiersBox();
    for (int i = 0; i < box->GetCount(); ++i) {
      const int target = box->GetTargetPlayer(i);
      // Random picks one of the kSlots theme slots, whose targets are already renumbered.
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

  // Each later player's text moves down one place and the last is blanked: with g = 1, entry 2
  // moves to 1, entry 3 to 2, and so on. A number at or above kMaxPlayers has no entry to remove.
  if (g < kMaxPlayers) {
    std::move(whereabouts.begin() + g + 1, whereabouts.end(), whereabouts.begin() + g);
    whereabouts.back().clear();
  }
}

void TPlayer::RelinkRegions(TPoliticalUnit* nation, TParties* parties) {
  // Meant for after loading, once the game's regions and parties exist, so that the loaded polls
  // and the running mate's bonus regions can point at them.
  generalPoll->RelinkRegions(nation, parties);
  primaryPoll->RelinkRegions(nation, parties);
  if (viceLeader) viceLeader->ResolvePercentageBonusRegions(nation);
}

void TPlayer::RelinkInterviewer() {
  // Only a record kept by Load is relinked.
  if (!loadedInterviewer || !game) return;
  // The game's interviewer of the same name replaces the copy; if the game has none by that name,
  // the copy stays in use as the interviewer.
  if (TInterviewer* shared = game->getInterviewerByName(loadedInterviewer->name)) {
    interviewer = shared;
    loadedInterviewer.reset();
  }
}

void TPlayer::Save(TStrings& list) const {
  // The full form; Load reads it back line for line in this order.
  TLineWriter w(list);
  // The candidate is saved only by id; Load finds him through the parties.
  if (leader)
    w.Text(leader->id);
  else
    w.Null();
  if (viceLeader)
    viceLeader->Save(list);
  else
    w.Null();
  for (int size : {mapIconWidth, mapIconHeight, largePortraitWidth, largePortraitHeight, smallPortraitWidth,
                   smallPortraitHeight, partyLogoWidth, partyLogoHeight, viceMapIconWidth, viceMapIconHeight})
    w.Int(size);
  // The goal count comes first so that Load can size the list.
  w.Int(GetGoalCount());
  for (const PlayerGoal& goal : goals) {
    w.Text(goal.key);
    w.Text(goal.value);
  }
  w.Flag(interviewOffered);
  w.Flag(interviewAccepted);
  w.Flag(outOfRace);
  if (interviewer)
    interviewer->Save(list);
  else
    w.Null();
  w.Int(interviewChance);
  generalPoll->Save(list);
  primaryPoll->Save(list);
  generalStrategy->Save(list);
  primaryStrategy->Save(list);
  // These seven numbers, like the eleven after the campaign block, are positional: Load assigns
  // them by order alone.
  for (int value : {generalStrategyKind, primaryStrategyKind, spare1, playerIndex, control, spare2, networkHuman})
    w.Int(value);
  w.Text(colourWord);
  saveCampaign(*this, list, true);
  for (int value : {privatePollsOrdered, buyPoll, privatePollsRunning, privatePollTaken, spare3, spare4, bigMoAnnounced,
                    outOfMoneyAnnounced, incumbentParty, spare5, spare6})
    w.Int(value);
  WriteTextsBlock(w, adCredits);
  w.Int(spare7);
  WriteTextsBlock(w, spareTexts);
  WriteTextsBlock(w, messages);
  w.Flag(takeOverPending);
  w.Flag(viceLeaderChosen);
  w.Int(fundsRaisedTotal);
  w.Int(fundsRaisedTurn);
}

int TPlayer::Load(const TStrings& list, int first, TParties* parties, TPoliticalUnit* nation) {
  // Reads into locals and a campaign object set, and assigns them to the player only once the last
  // line has been read. The candidate is the exception: he is claimed first, because the running
  // mate is read against his party. Returns the line after the block for the next reader.
  TLineReader r(list, first);
  // The candidate waits in his party until his player claims him; two
  // players cannot claim one candidate.
  if (!r.Null()) {
    if (!parties) r.Fail("no parties to find the candidate in");
    TLeader* found = parties->ReadLeader(r);
    // The party hands the candidate over only if it still holds him; a candidate with no party, or
    // one already taken, is reported through r.Fail.
    std::unique_ptr<TLeader> claimed = found->party ? found->party->TakeLoadedLeader(found) : nullptr;
    if (!claimed) r.Fail("the candidate '" + found->id + "' is already in play");
    SetLeader(std::move(claimed));
  }
  auto mate = readViceLeader(this, r);
  for (int* size : {&mapIconWidth, &mapIconHeight, &largePortraitWidth, &largePortraitHeight, &smallPortraitWidth,
                    &smallPortraitHeight, &partyLogoWidth, &partyLogoHeight, &viceMapIconWidth, &viceMapIconHeight})
    *size = r.Int();
  // The goal count, limited by kMaxLoadedGoals, sizes the list, which is then filled in key and
  // value pairs.
  std::vector<PlayerGoal> readGoals(r.Count(kMaxLoadedGoals));
  for (PlayerGoal& goal : readGoals) {
    goal.key = r.Text();
    goal.value = r.Text();
  }
  const bool offered = r.Flag();
  const bool accepted = r.Flag();
  const bool out = r.Flag();
  std::unique_ptr<TInterviewer> readInterviewer;
  // A null line means no interviewer.
  if (!r.Null()) {
    readInterviewer = std::make_unique<TInterviewer>();
    readBlock(r, [&](int at) { return readInterviewer->Load(list, at); });
  }
  const int chance = r.Int();
  // The polls are built with this player as owner but are assigned to it only below.
  auto general = std::make_unique<TPollData>(this, game);
  readBlock(r, [&](int at) { return general->Load(list, at, parties); });
  auto primary = std::make_unique<TPollData>(this, game);
  readBlock(r, [&](int at) { return primary->Load(list, at, parties); });
  auto generalPlan = readStrategy(r, nation);
  auto primaryPlan = readStrategy(r, nation);
  const int generalKind = r.Int();
  const int primaryKind = r.Int();
  const int readSpare1 = r.Int();
  // The player number may be -1, the unnumbered state that RemovePlayer skips, up to kMaxPlayers -
  // 1.
  const int index = r.Int(-1, kMaxPlayers - 1);
  const int readControl = r.Int();
  const int readSpare2 = r.Int();
  const int readNetworkHuman = r.Int();
  const std::string word = r.Text();
  TCampaignObjects campaign = readCampaign(this, r, true);
  // The eleven numbers in Save's order, from privatePollsOrdered to spare6; the assignments below
  // give each its place.
  std::array<int, 11> flags{};
  for (int& flag : flags) flag = r.Int();
  TStringList credits, spares, readMessages;
  ReadTextsBlock(r, credits);
  const int readSpare7 = r.Int();
  ReadTextsBlock(r, spares);
  ReadTextsBlock(r, readMessages);
  const bool takeOver = r.Flag();
  const bool mateChosen = r.Flag();
  const int raisedTotal = r.Int();
  const int raisedTurn = r.Int();

  // From here on, each value read replaces the one held.
  SetViceLeader(std::move(mate));
  goals = std::move(readGoals);
  interviewOffered = offered;
  interviewAccepted = accepted;
  outOfRace = out;
  // The game's interviewers are read after the players: RelinkInterviewer
  // swaps this record for the game's own.
  loadedInterviewer = std::move(readInterviewer);
  // Until RelinkInterviewer runs, the interviewer is the player's own copy.
  interviewer = loadedInterviewer.get();
  interviewChance = chance;
  generalPoll = std::move(general);
  primaryPoll = std::move(primary);
  generalStrategy = std::move(generalPlan);
  primaryStrategy = std::move(primaryPlan);
  generalStrategyKind = generalKind;
  primaryStrategyKind = primaryKind;
  spare1 = readSpare1;
  playerIndex = index;
  control = readControl;
  spare2 = readSpare2;
  networkHuman = readNetworkHuman;
  colourWord = word;
  adoptCampaign(*this, std::move(campaign));
  privatePollsOrdered = flags[0];
  buyPoll = flags[1];
  privatePollsRunning = flags[2];
  privatePollTaken = flags[3];
  spare3 = flags[4];
  spare4 = flags[5];
  bigMoAnnounced = flags[6];
  outOfMoneyAnnounced = flags[7];
  incumbentParty = flags[8];
  spare5 = flags[9];
  spare6 = flags[10];
  adCredits.Assign(credits);
  spare7 = readSpare7;
  spareTexts.Assign(spares);
  messages.Assign(readMessages);
  takeOverPending = takeOver;
  viceLeaderChosen = mateChosen;
  fundsRaisedTotal = raisedTotal;
  fundsRaisedTurn = raisedTurn;
  return r.Position();
}

// The per-turn form, read back by LoadTurnData in the same order. It leaves out the candidate,
// sizes, goals, polls, control, spare2, networkHuman, colour, spare3, spare4, incumbentParty and
// the funds tallies.
void TPlayer::SaveTurnData(TStrings& list) const {
  TLineWriter w(list);
  if (viceLeader)
    viceLeader->Save(list);
  else
    w.Null();
  w.Flag(interviewOffered);
  w.Flag(interviewAccepted);
  w.Flag(outOfRace);
  // Only the interviewer's name is written; LoadTurnData looks him up in the game.
  if (interviewer)
    w.Text(interviewer->name);
  else
    w.Null();
  w.Int(interviewChance);
  generalStrategy->Save(list);
  primaryStrategy->Save(list);
  for (int value : {generalStrategyKind, primaryStrategyKind, spare1, playerIndex}) w.Int(value);
  // The campaign block without count lines, so both the region slots and the whereabouts have
  // their fixed sizes.
  saveCampaign(*this, list, false);
  for (int value : {privatePollsOrdered, buyPoll, privatePollsRunning, privatePollTaken, bigMoAnnounced,
                    outOfMoneyAnnounced, spare5, spare6})
    w.Int(value);
  WriteTextsBlock(w, adCredits);
  w.Int(spare7);
  WriteTextsBlock(w, spareTexts);
  WriteTextsBlock(w, messages);
  w.Flag(takeOverPending);
  w.Flag(viceLeaderChosen);
}

int TPlayer::LoadTurnData(TGameServices* gameServices, const TStrings& list, int first) {
  // Services passed in take precedence over the player's own; with neither, the nation and the
  // interviewer lookup are null.
  TGameServices* const source = gameServices ? gameServices : game;
  TPoliticalUnit* nation = source ? source->getNation() : nullptr;
  TLineReader r(list, first);
  // The running mate is read against the current candidate's party.
  auto mate = readViceLeader(this, r);
  const bool offered = r.Flag();
  const bool accepted = r.Flag();
  const bool out = r.Flag();
  TInterviewer* named = nullptr;
  if (!r.Null()) {
    const std::string name = r.Text();
    // An unknown name, or no services, gives no interviewer.
    named = source ? source->getInterviewerByName(name) : nullptr;
  }
  const int chance = r.Int();
  auto generalPlan = readStrategy(r, nation);
  auto primaryPlan = readStrategy(r, nation);
  const int generalKind = r.Int();
  const int primaryKind = r.Int();
  const int readSpare1 = r.Int();
  const int index = r.Int(-1, kMaxPlayers - 1);
  TCampaignObjects campaign = readCampaign(this, r, false);
  // The eight numbers in SaveTurnData's order.
  std::array<int, 8> flags{};
  for (int& flag : flags) flag = r.Int();
  TStringList credits, spares, readMessages;
  ReadTextsBlock(r, credits);
  const int readSpare7 = r.Int();
  ReadTextsBlock(r, spares);
  ReadTextsBlock(r, readMessages);
  const bool takeOver = r.Flag();
  const bool mateChosen = r.Flag();

  // The mate's bonus regions are resolved against the nation here, before he is installed.
  if (mate) mate->ResolvePercentageBonusRegions(nation);
  SetViceLeader(std::move(mate));
  interviewOffered = offered;
  interviewAccepted = accepted;
  outOfRace = out;
  interviewer = named;
  // Any copy kept from a full load is dropped; the interviewer is now the game's own or none.
  loadedInterviewer.reset();
  interviewChance = chance;
  generalStrategy = std::move(generalPlan);
  primaryStrategy = std::move(primaryPlan);
  generalStrategyKind = generalKind;
  primaryStrategyKind = primaryKind;
  spare1 = readSpare1;
  playerIndex = index;
  adoptCampaign(*this, std::move(campaign));
  privatePollsOrdered = flags[0];
  buyPoll = flags[1];
  privatePollsRunning = flags[2];
  privatePollTaken = flags[3];
  bigMoAnnounced = flags[4];
  outOfMoneyAnnounced = flags[5];
  spare5 = flags[6];
  spare6 = flags[7];
  adCredits.Assign(credits);
  spare7 = readSpare7;
  spareTexts.Assign(spares);
  messages.Assign(readMessages);
  takeOverPending = takeOver;
  viceLeaderChosen = mateChosen;
  return r.Position();
}
