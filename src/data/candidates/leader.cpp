/*
 * Holds a candidate's state in TLeader, along with small helpers that parse scenario keywords,
 * pick an attribute and draw practice gains. The standing methods add progress points, raise a
 * level once progress reaches 100, and return the message for the player. Activities, issue
 * positions, vice-leader ids, distances to rivals, contests won, crusader templates and percentage
 * bonuses are each reached through accessors that check the index or fall back on a miss. Save and
 * readFull handle the full record, and SaveTurnData and readTurn handle the per-turn record; each
 * reader must consume fields in exactly the order its writer emits them.
 */
#include "data/candidates/leader.h"

#include <algorithm>

#include "data/activities/activity.h"
#include "data/candidates/attribute_range.h"
#include "data/elections/election_event.h"
#include "data/game_services.h"
#include "data/int_array_block.h"
#include "data/world/issue.h"
#include "data/world/keywords.h"
#include "data/world/money_scale.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/world/relations.h"
#include "data/saved_blocks.h"
#include "data/candidates/vice_leader.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

namespace {

// Upper bounds on the counts read from a saved text, so a bad count cannot drive an unbounded
// read.
constexpr int kMaxLoadedCrusaders = 10000;
constexpr int kMaxLoadedIssues = 1000;

}  // namespace

// The word is compared after KeywordUpper, and any unmatched word, including an empty one, falls
// to 1, so the scale runs 1 .. 5.
int parseLevelWord(std::string_view word) {
  const std::string upper = KeywordUpper(word);
  if (upper == "VERY HIGH") return 5;
  if (upper == "HIGH") return 4;
  if (upper == "MEDIUM") return 3;
  if (upper == "LOW") return 2;
  return 1;
}

// Any word other than MALE gives 1.
int parseSexWord(std::string_view word) { return KeywordUpper(word) == "MALE" ? 0 : 1; }

// Kinds 0 .. 3 select a skill; any other kind is reported and gets 3, the middle level, which
// GetAttributeModifier turns into 0.
int attributeOfKind(int kind, int leadership, int integrity, int experience, int issueFamiliarity) {
  switch (kind) {
    case 0:
      return leadership;
    case 1:
      return integrity;
    case 2:
      return experience;
    case 3:
      return issueFamiliarity;
    default:
      SystemMessageBox("error in president->getAttribute", "error");
      return 3;
  }
}

// The first draw returns small when it is nonzero; otherwise a second draw gives middle when
// nonzero and large only when it too is zero.
int practiceGain(int small, int middle, int large) {
  if (Random(2) != 0) return small;
  return Random(3) != 0 ? middle : large;
}

// Relations are built with this leader and its player slot, and regionVisits gets one cell per
// region.
TLeader::TLeader(int regionCount, int playerSlot)
    : relations(std::make_unique<TRelations>(this, playerSlot)), regionVisits(regionCount) {}

// The loading form leaves relations null; Load and LoadTurnData create it.
TLeader::TLeader(ForLoading) {}

std::unique_ptr<TLeader> TLeader::TLeaderForLoading() { return std::make_unique<TLeader>(ForLoading{}); }

TLeader::~TLeader() = default;

int TLeader::getAttribute(int kind) const {
  return attributeOfKind(kind, leadership, integrity, experience, issueFamiliarity);
}

// The modifier is centred on level 3: level 5 gives +2 and level 1 gives -2.
int TLeader::GetAttributeModifier(int kind) const { return getAttribute(kind) - 3; }

int TLeader::GetFocusModifier(int focus) const { return focusModifiers.getValue(focus); }

std::string TLeader::PracticeIssueFamiliarity() {
  const int gain = practiceGain(20, 25, 30);
  issueFamiliarityProgress += gain;
  std::string message = "Issue Familiarity progress increased by " + IntToStr(gain) + ".";
  // No level is raised here; once familiarity is at 5 and progress reaches 100, progress is set to
  // 101 and the message reports the maximum.
  if (issueFamiliarity >= 5 && issueFamiliarityProgress >= 100) {
    issueFamiliarityProgress = 101;
    message += " Issue Familiarity is now at the maximum.";
  }
  return message;
}

std::string TLeader::PracticeDebating() {
  const int gain = practiceGain(10, 15, 20);
  debatingProgress += gain;
  return "Debating Skill progress increased by " + IntToStr(gain) + ".";
}

std::string TLeader::AddEstablishedPoints(int n) {
  establishedProgress += n;
  // Level 2 with progress 90 plus 15 reaches 105, so the level becomes 3 and progress resets to 0,
  // dropping the extra 5; at level 5 or above, progress keeps growing and only the points message
  // returns.
  if (establishedProgress < 100 || establishedLevel > 4)
    return "How Well Established Progress Points increased " + IntToStr(n) + " points to " +
           IntToStr(establishedProgress) + "!";
  ++establishedLevel;
  establishedProgress = 0;
  return "How Well Established increased to " + IntToStr(establishedLevel) + "!";
}

std::string TLeader::AddWellKnownPoints(int n) {
  wellKnownProgress += n;
  if (wellKnownProgress < 100)
    return "How Well Known Progress Points increased " + IntToStr(n) + " points to " + IntToStr(wellKnownProgress) +
           "!";
  // At level 5 or above, progress is held at 100 and the text is empty, so the caller receives no
  // message.
  if (wellKnownLevel > 4) {
    wellKnownProgress = 100;
    return "";
  }
  ++wellKnownLevel;
  wellKnownProgress = 0;
  return "How Well Known increased to " + IntToStr(wellKnownLevel) + "!";
}

TLeader* TLeader::AddEnergy(int n) {
  // Held within what a save keeps: an activity's energy at its edge, taken
  // again and again, must leave a save that reads.
  energy = static_cast<int>(std::clamp<long long>(static_cast<long long>(energy) + n, -kSavedNumber, kSavedNumber));
  return this;
}

TLeader* TLeader::AddFunds(int amount) {
  // The sums are taken in double so the int addition cannot overflow before heldMoney brings the
  // result back to an int.
  funds = heldMoney(static_cast<double>(funds) + amount);
  fundsChangeToday = heldMoney(static_cast<double>(fundsChangeToday) + amount);
  return this;
}

double TLeader::GetAveragePosition() const {
  double sum = 0;
  // Only slots 4 and up are summed; an empty slot adds nothing while the divisor stays 18.
  for (int slot = 4; slot < kFocusSlots; ++slot)
    if (const TIssue* issue = GetIssuePosition(slot)) sum += issue->position;
  return sum / 18.0;
}

int TLeader::GetActivityCount() const { return activities.Count(); }
TActivity* TLeader::GetActivity(int index) const { return activities.Get(index); }
int TLeader::AddActivity(std::unique_ptr<TActivity> activity) { return activities.Add(std::move(activity)); }
int TLeader::InsertActivity(int index, std::unique_ptr<TActivity> activity) {
  return activities.Insert(index, std::move(activity));
}
void TLeader::ExchangeActivities(int i, int j) { activities.Exchange(i, j); }
void TLeader::DeleteActivity(int index) { activities.Delete(index); }

int TLeader::GetIssueCount() const { return static_cast<int>(issuePositions.size()); }

TIssue* TLeader::GetIssuePosition(int slot) const {
  // An out-of-range slot gives null, which lets readTurn pass indexes beyond the leader's own
  // issues.
  return slot >= 0 && slot < GetIssueCount() ? issuePositions[slot].get() : nullptr;
}

TIssue* TLeader::FindIssuePosition(std::string_view issueId) const {
  for (const auto& issue : issuePositions)
    if (issue->id == issueId) return issue.get();
  return nullptr;
}

int TLeader::AddIssuePosition(std::unique_ptr<TIssue> issue) {
  issuePositions.push_back(std::move(issue));
  return GetIssueCount() - 1;
}

int TLeader::AddViceLeaderId(std::string_view viceLeaderId) {
  // Empty and duplicate ids both return -1; the list is made on the first accepted id, so a null
  // list means none was ever added, and Save writes it as a null marker.
  if (viceLeaderId.empty()) return -1;
  if (!viceLeaderIds) viceLeaderIds = std::make_unique<TStringList>();
  for (int i = 0; i < viceLeaderIds->Count(); ++i)
    if ((*viceLeaderIds)[i] == viceLeaderId) return -1;
  return viceLeaderIds->Add(viceLeaderId);
}

int TLeader::GetViceLeaderIdCount() const { return viceLeaderIds ? viceLeaderIds->Count() : 0; }

std::string TLeader::GetViceLeaderId(int index) const {
  return index >= 0 && index < GetViceLeaderIdCount() ? (*viceLeaderIds)[index] : std::string();
}

int TLeader::SetDistanceTo(TLeader* other, double distance) {
  // The list is switched to sorted mode before its first use, so each Add places the new distance
  // in order.
  if (!distances.KeptSorted()) distances.SetSorted(0);
  const int index = distances.IndexOfData(other);
  if (index >= 0) {
    distances.SetValue(index, distance);
    // A changed distance must move its entry, or the i-th nearest is wrong.
    distances.SetSorted(0);
  } else {
    distances.Add(distance, other);
  }
  // The index is looked up again because the re-sort may have moved the entry away from where it
  // was found.
  return distances.IndexOfData(other);
}

double TLeader::GetDistanceTo(const TLeader* other) const {
  const int index = distances.IndexOfData(other);
  // An unknown rival gives a distance of 0.0.
  return index >= 0 ? distances.GetValue(index) : 0.0;
}

int TLeader::GetRegionVisits(int region) const { return regionVisits.getValue(region); }
void TLeader::SetAllRegionVisits(int value) { regionVisits.setAllValues(value); }
bool TLeader::AddRegionVisits(int region, int n) { return regionVisits.incrementValue(region, n); }

int TLeader::GetContestWonCount() const { return static_cast<int>(contestsWon.size()); }

TElectionEvent* TLeader::GetContestWon(int index) const {
  return index >= 0 && index < GetContestWonCount() ? contestsWon[index] : nullptr;
}

void TLeader::AddContestWon(TElectionEvent* contest) { contestsWon.push_back(contest); }

void TLeader::ClearContestsWon() { contestsWon.clear(); }

int TLeader::GetCrusaderTemplateCount() const { return static_cast<int>(crusaderTemplates.size()); }

CrusaderStruct TLeader::GetCrusaderTemplate(int index) const {
  return index >= 0 && index < GetCrusaderTemplateCount() ? crusaderTemplates[index] : CrusaderStruct{};
}

CrusaderStruct TLeader::FindCrusaderTemplate(std::string_view crusaderName) const {
  for (const CrusaderStruct& crusader : crusaderTemplates)
    if (crusader.name == crusaderName) return crusader;
  return {};
}

int TLeader::AddCrusaderTemplate(std::string_view crusaderName, int cost, int days, int basePower) {
  // The initializer lists basePower before days, the reverse of the parameter order.
  crusaderTemplates.push_back({std::string(crusaderName), cost, basePower, days});
  return GetCrusaderTemplateCount() - 1;
}

int TLeader::GetPercentageBonusCount() const { return percentageBonuses.Count(); }

std::pair<TPoliticalUnit*, int> TLeader::GetPercentageBonus(int index) const { return percentageBonuses.Get(index); }

int TLeader::AddPercentageBonus(int bonus, TPoliticalUnit* region) { return percentageBonuses.Add(bonus, region); }

void TLeader::ResolvePercentageBonusRegions(TPoliticalUnit* nation) { percentageBonuses.Resolve(nation); }

std::unique_ptr<TViceLeader> TLeader::CreateViceLeader() const {
  // The mate's visit array gets the same cell count as the leader's.
  auto mate = std::make_unique<TViceLeader>(regionVisits.getNumCells());
  mate->party = party;
  mate->id = id;
  mate->firstName = firstName;
  mate->lastName = lastName;
  mate->leadership = leadership;
  mate->integrity = integrity;
  mate->experience = experience;
  mate->issueFamiliarity = issueFamiliarity;
  mate->charisma = charisma;
  mate->stamina = stamina;
  mate->debating = debating;
  mate->wellKnownLevel = wellKnownLevel;
  mate->homeRegion = homeRegion;
  mate->location = location;
  mate->destination = destination;
  mate->debatingProgress = debatingProgress;
  // A running mate's energy never falls below 0.
  mate->energy = std::max(energy, 0);
  mate->pipCost = 1;
  return mate;
}

void TLeader::RemovePlayer(int leavingNumber, const TLeader* leaving) {
  TGameServices* game = party ? party->game : nullptr;
  const int ownNumber = game ? game->getPlayerNumber(this) : -1;
  // The index advances only when nothing is deleted, because Delete shifts the next activity into
  // position i.
  for (int i = 0; i < activities.Count();) {
    TActivity* activity = activities.Get(i);
    if (activity->targetPlayer == leavingNumber) {
      // The player is only told when the game and this leader's own number are known.
      if (game && ownNumber >= 0)
        game->addPlayerMessage(ownNumber,
                               activity->name + " could not be completed because " +
                                   (leaving ? leaving->lastName : std::string()) + " has been removed from the race.",
                               true);
      activities.Delete(i);
      continue;
    }
    // Later players shift down by one: if player 2 leaves, an activity aimed at 3 now aims at 2,
    // and one aimed at 1 is unchanged.
    if (activity->targetPlayer > leavingNumber) --activity->targetPlayer;
    ++i;
  }
  if (relations) relations->RemovePlayer(leavingNumber, leaving);
  distances.Delete(distances.IndexOfData(leaving));
}

void TLeader::RemovePlayer(const TPlayer* leaving) {
  // A null player is ignored.
  if (leaving) RemovePlayer(leaving->playerIndex, leaving->leader.get());
}

namespace {

void writeTable(TLineWriter& w, const std::array<int, TLeader::kRegionRows>& table, bool withColumns) {
  // The full form writes a column count of 1 after the rows, while the turn form writes none;
  // readTable must be called with the same flag.
  w.Int(TLeader::kRegionRows);
  if (withColumns) w.Int(1);
  for (int value : table) w.Int(value);
}

// Rows beyond the storage are refused; a text with no column keeps the rows.
void readTable(TLineReader& r, std::array<int, TLeader::kRegionRows>& table, bool withColumns) {
  const int rows = r.Count(TLeader::kRegionRows);
  // The column count is limited to 1, and each column read overwrites the same row.
  const int columns = withColumns ? r.Count(1) : 1;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) table[row] = r.Int(-kSavedNumber, kSavedNumber);
}

}  // namespace

void TLeader::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Text(id);
  activities.Write(w);
  // A null list is written as a null marker and an empty list as a count of 0, and readFull keeps
  // that distinction.
  if (viceLeaderIds)
    WriteTextsBlock(w, *viceLeaderIds);
  else
    w.Null();
  w.Int(control);
  w.Int(funds);
  w.Text(colourWord);
  regionVisits.save(list);
  w.Int(GetCrusaderTemplateCount());
  for (const CrusaderStruct& crusader : crusaderTemplates) {
    w.Text(crusader.name);
    w.Int(crusader.cost);
    w.Int(crusader.basePower);
    w.Int(crusader.days);
  }
  // This order must match readStanding: established level and progress, well-known level and
  // progress, then appeal.
  for (int value : {establishedLevel, establishedProgress, wellKnownLevel, wellKnownProgress, appeal}) w.Int(value);
  for (bool flag : {raisesOwnFunds, nominee, computerNominee}) w.Flag(flag);
  for (const auto& table : spareRegionTable) writeTable(w, table, true);
  for (const std::string* text : {&firstName, &lastName, &title, &largeImage, &smallImage, &spareText}) w.Text(*text);
  for (int value : {homeRegion, energy, location, destination, spare1, startingFunds, fundsChangeToday, age, sex,
                    charisma, stamina, turnStamina, leadership, integrity, experience})
    w.Int(value);
  // Familiarity is written as one block: its count, issueFamiliarity, then the spares, which
  // readFamiliarity reads back as a single array.
  w.Int(1 + kSpareFamiliarity);
  w.Int(issueFamiliarity);
  for (int value : spareFamiliarity) w.Int(value);
  for (int value : {issueFamiliarityProgress, debating, debatingProgress, languageBonus}) w.Int(value);
  percentageBonuses.Write(w);
  focusModifiers.save(list);
  spareArray.save(list);
  for (int value : {spare2, spare3, spare4, spare5, cityIndex}) w.Int(value);
  WriteTextsBlock(w, spareTexts);
  w.Flag(networkHuman);
}

namespace {

// The play keeps appeal a percentage; it scales momentum and support.
void readStanding(TLineReader& r, TLeader& leader) {
  leader.establishedLevel = r.Int(-kSavedEstablishedLevel, kSavedEstablishedLevel);
  for (int* value : {&leader.establishedProgress, &leader.wellKnownLevel, &leader.wellKnownProgress})
    *value = r.Int(-kSavedNumber, kSavedNumber);
  // Appeal is read within 0 .. kSavedPercent.
  leader.appeal = r.Int(0, kSavedPercent);
}

void readFamiliarity(TLineReader& r, int& issueFamiliarity, std::array<int, TLeader::kSpareFamiliarity>& spares) {
  const int count = r.Count(1 + TLeader::kSpareFamiliarity);
  for (int i = 0; i < count; ++i) {
    // A count below 1 + kSpareFamiliarity leaves the remaining spares unchanged, and a count of 0
    // leaves issueFamiliarity unchanged too.
    if (i == 0)
      issueFamiliarity = r.Int(0, kSavedAttribute);
    else
      spares[i - 1] = r.Int(-kSavedNumber, kSavedNumber);
  }
}

}  // namespace

int TLeader::Load(const TStrings& list, int first, TParty* ownParty) {
  TLineReader r(list, first);
  ReadOrRestore([&](TStrings& lines) { Save(lines); }, [&] { readFull(r); },
                [&](const TStrings& lines) {
                  TLineReader before(lines, 0);
                  readFull(before);
                });
  // The parties read the relations and issue positions next.
  party = ownParty;
  // Relations are rebuilt from scratch for this leader; distances and contestsWon hold pointers
  // that the text does not carry, so they start empty.
  relations = TRelations::TRelationsForLoading(this);
  issuePositions.clear();
  distances.Clear();
  contestsWon.clear();
  return r.Position();
}

void TLeader::readFull(TLineReader& r) {
  id = r.Text();
  activities.Read(r);
  // The reset means a null marker leaves no list behind.
  viceLeaderIds.reset();
  if (!r.Null()) {
    const int count = r.Count(kMaxLoadedTexts);
    // AddViceLeaderId drops empty and repeated ids, so the loaded list can be shorter than the
    // count.
    for (int i = 0; i < count; ++i) AddViceLeaderId(r.Text());
    // An empty list still exists.
    if (!viceLeaderIds) viceLeaderIds = std::make_unique<TStringList>();
  }
  control = r.Int(-kSavedNumber, kSavedNumber);
  funds = r.Int(-kSavedMoney, kSavedMoney);
  colourWord = r.Text();
  regionVisits = ReadIntArrayBlock(r);
  const int crusaders = r.Count(kMaxLoadedCrusaders);
  // The old templates are cleared only after the count has been read, then replaced one by one.
  crusaderTemplates.clear();
  for (int i = 0; i < crusaders; ++i) {
    CrusaderStruct crusader;
    crusader.name = r.Text();
    crusader.cost = r.Int(-kSavedNumber, kSavedNumber);
    crusader.basePower = r.Int(-kSavedNumber, kSavedNumber);
    crusader.days = r.Int(-kSavedNumber, kSavedNumber);
    crusaderTemplates.push_back(crusader);
  }
  readStanding(r, *this);
  for (bool* flag : {&raisesOwnFunds, &nominee, &computerNominee}) *flag = r.Flag();
  for (auto& table : spareRegionTable) readTable(r, table, true);
  for (std::string* text : {&firstName, &lastName, &title, &largeImage, &smallImage, &spareText}) *text = r.Text();
  for (int* value : {&homeRegion, &energy, &location, &destination, &spare1})
    *value = r.Int(-kSavedNumber, kSavedNumber);
  startingFunds = r.Int(-kSavedMoney, kSavedMoney);
  fundsChangeToday = r.Int(-kSavedMoney, kSavedMoney);
  for (int* value : {&age, &sex}) *value = r.Int(-kSavedNumber, kSavedNumber);
  for (int* value : {&charisma, &stamina}) *value = r.Int(0, kSavedAttribute);
  turnStamina = r.Int(-kSavedNumber, kSavedNumber);
  for (int* value : {&leadership, &integrity, &experience}) *value = r.Int(0, kSavedAttribute);
  readFamiliarity(r, issueFamiliarity, spareFamiliarity);
  issueFamiliarityProgress = r.Int(-kSavedNumber, kSavedNumber);
  debating = r.Int(0, kSavedAttribute);
  for (int* value : {&debatingProgress, &languageBonus}) *value = r.Int(-kSavedNumber, kSavedNumber);
  percentageBonuses.Read(r);
  // The focus modifiers are read with kFocusSlots cells and a name for the report.
  focusModifiers = ReadIntArrayBlock(r, kFocusSlots, "focusModifiers");
  spareArray = ReadIntArrayBlock(r, 4, "spareArray");
  for (int* value : {&spare2, &spare3, &spare4, &spare5, &cityIndex}) *value = r.Int(-kSavedNumber, kSavedNumber);
  ReadTextsBlock(r, spareTexts);
  networkHuman = r.Flag();
}

void TLeader::SaveTurnData(TStrings& list) const {
  TLineWriter w(list);
  activities.Write(w);
  // relations is used directly here, so this needs a leader built with relations or one that has
  // loaded.
  relations->SaveTurnData(list);
  // Issue positions go out as a count followed by previous and current pairs, and readTurn matches
  // them to its own issues by index.
  w.Int(GetIssueCount());
  for (const auto& issue : issuePositions) {
    w.Int(issue->previousPosition);
    w.Int(issue->position);
  }
  w.Int(funds);
  w.Text(colourWord);
  regionVisits.save(list);
  for (int value : {establishedLevel, establishedProgress, wellKnownLevel, wellKnownProgress, appeal}) w.Int(value);
  w.Flag(raisesOwnFunds);
  // The convention flags are taken from the party, and are false when there is none.
  w.Flag(party && party->conventionAnnounced);
  w.Flag(party && party->conventionHeld);
  w.Flag(nominee);
  w.Flag(computerNominee);
  for (const auto& table : spareRegionTable) writeTable(w, table, false);
  for (int value : {energy, location, destination, startingFunds, fundsChangeToday, turnStamina}) w.Int(value);
  w.Int(1 + kSpareFamiliarity);
  w.Int(issueFamiliarity);
  for (int value : spareFamiliarity) w.Int(value);
  for (int value : {issueFamiliarityProgress, debating, debatingProgress}) w.Int(value);
  focusModifiers.save(list);
  spareArray.save(list);
  for (int value : {spare2, spare3, spare4, spare5, cityIndex}) w.Int(value);
  WriteTextsBlock(w, spareTexts);
}

int TLeader::LoadTurnData(const TStrings& list, int first) {
  TLineReader r(list, first);
  // readTurn calls into relations, so a loading-form leader needs one before reading.
  if (!relations) relations = TRelations::TRelationsForLoading(this);
  ReadOrRestore([&](TStrings& lines) { SaveTurnData(lines); }, [&] { readTurn(r); },
                [&](const TStrings& lines) {
                  TLineReader before(lines, 0);
                  readTurn(before);
                });
  return r.Position();
}

int TLeader::CheckTurnData(const TStrings& list, int first) {
  // Reading into a scratch leader leaves this one untouched while still returning the line after
  // the block.
  TLeader scratch{ForLoading{}};
  scratch.relations = TRelations::TRelationsForLoading(&scratch);
  TLineReader r(list, first);
  scratch.readTurn(r);
  return r.Position();
}

void TLeader::readTurn(TLineReader& r) {
  activities.Read(r);
  relations->LoadTurnData(r);
  // The sender's count decides how many pairs follow; pairs beyond our own
  // positions are read and dropped, so every later line stays aligned.
  const int sent = r.Count(kMaxLoadedIssues);
  for (int i = 0; i < sent; ++i) {
    // Keyword numbers: their differences are scaled in play.
    const int previous = r.Int(0, kUnknownKeyword);
    const int current = r.Int(0, kUnknownKeyword);
    if (TIssue* issue = GetIssuePosition(i)) {
      issue->previousPosition = previous;
      issue->position = current;
    }
  }
  funds = r.Int(-kSavedMoney, kSavedMoney);
  colourWord = r.Text();
  regionVisits = ReadIntArrayBlock(r);
  readStanding(r, *this);
  raisesOwnFunds = r.Flag();
  const bool announced = r.Flag();
  const bool held = r.Flag();
  // Without a party, the two convention flags are read and dropped, which keeps the later lines
  // aligned.
  if (party) {
    party->conventionAnnounced = announced;
    party->conventionHeld = held;
  }
  nominee = r.Flag();
  computerNominee = r.Flag();
  // The turn form has no column count, matching the writer's false flag.
  for (auto& table : spareRegionTable) readTable(r, table, false);
  for (int* value : {&energy, &location, &destination}) *value = r.Int(-kSavedNumber, kSavedNumber);
  startingFunds = r.Int(-kSavedMoney, kSavedMoney);
  fundsChangeToday = r.Int(-kSavedMoney, kSavedMoney);
  turnStamina = r.Int(-kSavedNumber, kSavedNumber);
  readFamiliarity(r, issueFamiliarity, spareFamiliarity);
  issueFamiliarityProgress = r.Int(-kSavedNumber, kSavedNumber);
  debating = r.Int(0, kSavedAttribute);
  debatingProgress = r.Int(-kSavedNumber, kSavedNumber);
  focusModifiers = ReadIntArrayBlock(r, kFocusSlots, "focusModifiers");
  spareArray = ReadIntArrayBlock(r, 4, "spareArray");
  for (int* value : {&spare2, &spare3, &spare4, &spare5, &cityIndex}) *value = r.Int(-kSavedNumber, kSavedNumber);
  ReadTextsBlock(r, spareTexts);
}
