/*
 * Builds and holds the state of one game from scenario data. Each data constructor runs a scenario
 * validator before build, which creates the empty containers and then runs readScenario's fixed
 * sequence of readers. An EScenarioError from a reader passes through unchanged and other runtime
 * errors are rewrapped as EScenarioError. Once built, the object answers look-ups by index or
 * name, works out the turn calendar, issue distances and leader appeal, and maps candidates to
 * their players for the model. The destructor releases the regions before the players.
 */
#include "engine/game_xml.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "data/activities/activity.h"
#include "data/ads/ad_types.h"
#include "data/news_polls/debate.h"
#include "data/world/economy.h"
#include "data/elections/election_event.h"
#include "data/ads/endorsers.h"
#include "data/news_polls/interviewer.h"
#include "data/world/issue.h"
#include "data/candidates/leader.h"
#include "data/world/money_scale.h"
#include "data/news_polls/news_box.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/news_polls/poll_data.h"
#include "data/elections/seats.h"
#include "data/regions/region_info.h"
#include "data/world/relations.h"
#include "data/world/scenario_events.h"
#include "data/activities/theme.h"
#include "data/candidates/vice_leader.h"
#include "engine/scenario_validator.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/sysutils.h"
#include "shared/chance.h"
#include "shared/xml/scenario_data.h"

// Only the colour strip is made here; build is not run, so nothing is read.
TGameXml::TGameXml() : colourStrip(std::make_unique<TBitmap>()) {}

TGameXml::TGameXml(TScenarioData* data, bool networked_) : scenarioData(data), networked(networked_) {
  // Everything the readers rely on is checked before anything is built, so
  // a refused scenario never leaves a half-built game behind.
  TScenarioValidator validator(data, std::nullopt, false);
  validator.check();
  build();
  // Warnings are copied only after build returns; if build throws, the constructor ends before
  // this line.
  for (const TScenarioFinding& w : validator.warnings) scenarioWarnings.push_back(w.text);
}

TGameXml::TGameXml(TScenarioData* data, bool networked_, TTrial trial)
    : scenarioData(data), networked(networked_), trialPrimaries(trial.primaries) {
  TScenarioValidator validator(data, trial.primaries, false);
  // Only the first error's file is passed, along with validator.message(); this constructor keeps
  // no warnings.
  if (!validator.errors.empty()) throw EScenarioError(validator.message(), validator.errors.front().file);
  build();
}

void TGameXml::build() {
  parties = std::make_unique<TParties>(this, 101, 101);
  events = std::make_unique<TScenarioEvents>(this);
  adTypes = std::make_unique<TAdTypes>();
  carriedNews = std::make_unique<TNewsBox>();
  economy = std::make_unique<TEconomy>(this);
  newsHistory.push_back(std::make_unique<TNewsBox>());
  // Today's news is the first box of the history, created here so it exists before any reader
  // runs.
  todaysNews = newsHistory.back().get();
  colourStrip = std::make_unique<TBitmap>();

  try {
    readScenario();
  } catch (const EScenarioError&) {
    // A scenario error is passed on unchanged, keeping the file it names.
    throw;
  } catch (const std::runtime_error& e) {
    // A picture that exists but cannot be read, and the like: refused as a
    // whole like any other fault of the folder.
    throw EScenarioError(scenarioData->path + ": " + e.what(), "");
  }
  constructed = true;
}

void TGameXml::readScenario() {
  readScenarioSettings();
  readParties();
  readPoliticalUnits();
  // This runs only once both the parties and the regions have been read.
  bindPartyRegions();
  readLeaders();
  clearRegionIssueValues();
  readPercentages();
  readRelations();
  readEvents();
  readDebates();
  readInterviewers();
  readAdTypes();
  readActivities();
  endorsers = std::make_unique<TEndorsersBox>(readEndorsers(), this);
  linkPartyIssues();
  setUpPlayers();

  currentPlayer = players.empty() ? nullptr : players.front().get();
  loadCandidateGraphics();
}

// The region tree is torn down before the players, whose candidates the
// vote blocks point to; the parties go last, after everything that names them.
TGameXml::~TGameXml() {
  regions.clear();
  nation.reset();
  pollHistory.clear();
  endorsers.reset();
  // Members not cleared here are destroyed afterwards in reverse order of declaration.
  players.clear();
}

void TGameXml::setMoneyCoefficient(int value) {
  money_coefficient = value;
  // The value is kept in the member and also passed to SetMoneyScale.
  SetMoneyScale(value);
}

// --- look-ups ---

TPlayer* TGameXml::getPlayer(int n) const {
  // Out-of-range numbers, negative ones included, give null.
  return n >= 0 && n < static_cast<int>(players.size()) ? players[n].get() : nullptr;
}

TPlayer* TGameXml::getPlayerByName(std::string_view id) const {
  for (const auto& player : players)
    if (player->leader && player->leader->id == id) return player.get();
  return nullptr;
}

TPoliticalUnit* TGameXml::getRegion(int n) const {
  if (n < 0 || n > getNumRegions()) return nullptr;
  // The index getNumRegions stands for the nation: with 12 regions, 0 to 11 are regions, 12 is the
  // nation and 13 is null.
  return n == getNumRegions() ? nation.get() : regions[n];
}

TDebate* TGameXml::getLeaderDebate(int i) const {
  return i >= 0 && i < static_cast<int>(leaderDebates.size()) ? leaderDebates[i].get() : nullptr;
}

TDebate* TGameXml::getViceLeaderDebate(int i) const {
  return i >= 0 && i < static_cast<int>(viceLeaderDebates.size()) ? viceLeaderDebates[i].get() : nullptr;
}

TNewsBox* TGameXml::getNewsBox(int i) const { return i >= 0 && i < getNumNewsBoxes() ? newsHistory[i].get() : nullptr; }

namespace {

TActivity* activityNamed(const std::vector<std::unique_ptr<TActivity>>& list, std::string_view name) {
  // The match ignores case and takes the first one in list order; null when none matches.
  const std::string wanted = LowerCase(name);
  for (const auto& activity : list)
    if (LowerCase(activity->name) == wanted) return activity.get();
  return nullptr;
}

}  // namespace

TActivity* TGameXml::getLeaderActivity(std::string_view activityName) const {
  return activityNamed(leaderActivities, activityName);
}

TActivity* TGameXml::getViceLeaderActivity(std::string_view activityName) const {
  return activityNamed(viceLeaderActivities, activityName);
}

// --- turn summaries ---

void TGameXml::clearTurnSummaries() {
  for (const auto& player : players) player->turnSummary.Clear();
}

void TGameXml::addPlayerMessage(int playerNumber, const std::string& text, bool onlyThatPlayer) {
  const auto add = [&text](TPlayer& player) {
    TLineBuffer& summary = player.turnSummary;
    // A separator never starts a summary nor follows another one.
    if (text.empty() && (summary.Count() == 0 || summary.View(summary.Count() - 1).empty())) return;
    summary.Append(text);
  };
  // Every player gets the text, or only the numbered player; nothing happens when that number has
  // no player.
  if (!onlyThatPlayer) {
    for (const auto& player : players) add(*player);
  } else if (TPlayer* player = getPlayer(playerNumber)) {
    add(*player);
  }
}

void TGameXml::setTextForAllPlayers(int slot, const std::string& text) {
  // Slots outside 0 to kMaxPlayers - 1 are ignored.
  if (slot < 0 || slot >= kMaxPlayers) return;
  for (const auto& player : players) player->whereabouts[slot] = text;
}

// --- calendar ---

void TGameXml::setDaysPerTurn() { daysPerTurn = turnDaysFrom(today); }

int TGameXml::turnDaysFrom(TDateTime day) const {
  // Without primaries every turn is one day. Otherwise a turn is seven days, cut to the days left
  // before the general election start: 3 days left gives 3, and 0 or fewer gives 1.
  if (!primaries_on) return 1;
  const int left = DaysBetween(day, generalElectionStart);
  if (left < 7) return left > 0 ? left : 1;
  return 7;
}

bool TGameXml::isFirstDayOfTurn() const {
  const int days = DaysBetween(startDate, today);
  // True when the days since the start make a whole number of turns: with 7-day turns, day 14
  // qualifies and day 15 does not; days before the start never do.
  return daysPerTurn > 0 && days >= 0 && days % daysPerTurn == 0;
}

int TGameXml::getTurnsUntilContest(const TParty* party) const {
  const TElectionEvent* contest = nation ? nation->GetElectionEventForParty(party) : nullptr;
  // No nation, or no contest for the party, gives 0 turns.
  if (!contest) return 0;
  const int d = std::max(daysPerTurn, 1);
  const int n = DaysBetween(today, contest->date);
  if (contest->electionType != TElectionEvent::kGeneral) {
    if (n <= 0) return 0;
    const int q = n / d;
    // For a primary 15 days away with 7-day turns, q = 2 and the result is 3 turns; a primary 5
    // days away gives q = 0 and 0 turns.
    return q == 0 ? q : q + 1;
  }
  const int g = DaysBetween(today, generalElectionStart);
  if (g <= 0) return n;
  // A turn is added when q (not g) leaves a remainder; only the
  // computer players read this, and they are tuned to it.
  int q = g / d;
  // With g = 20 and d = 7: q = 2, 2 % 7 = 2, so q becomes 3. The days from the general start to
  // the contest are then added, so n = 25 gives 3 + 5 = 8.
  if (q % d > 0) q += 1;
  return q + (n - g);
}

// --- issues and candidates ---

TIssue* TGameXml::nationIssue(std::string_view id) const {
  return nation ? nation->issues->GetIssueByName(id) : nullptr;
}

std::string TGameXml::getIssueNameOrRandom(int slot) const {
  // A negative slot names the random choice in the current language.
  if (slot < 0) return language == 1 ? "Zufall" : "Random";
  const TIssue* issue = nation ? nation->issues->GetIssue(slot) : nullptr;
  return issue ? issue->name : std::string();
}

int TGameXml::getIssueNumber(const std::string& issueName) const {
  // The attribute names map to the attribute slots in the focus-slot order
  // (experience 2, familiarity 3), the order every reader of the slots uses.
  static const char* const kGerman[] = {"F\xC3\xBChrungsst\xC3\xA4rke", "Integrit\xC3\xA4t", "Erfahrung",
                                        "Sachkompetenz"};
  static const char* const kEnglish[] = {"Leadership", "Integrity", "Experience", "Issue Familiarity"};
  // The four attribute names are tried before any issue name, spelled in the current language.
  const char* const* fixed = language == 1 ? kGerman : kEnglish;
  for (int slot = 0; slot < 4; ++slot)
    if (issueName == fixed[slot]) return slot;
  for (int slot = 0; slot < TPoliticalUnitIssues::kSlots; ++slot)
    if (getIssueNameOrRandom(slot) == issueName) return slot;
  // A name that matches neither shows an error box and falls back to slot 0.
  SystemMessageBox("issue name not found in TGameXml::getIssueNumber (" + issueName + ")", "error");
  return 0;
}

int TGameXml::getIssueDistance(const TLeader* a, const TLeader* b) const {
  int distance = 0;
  for (int slot = TPoliticalUnitIssues::kFirstIssueSlot; slot < TPoliticalUnitIssues::kSlots; ++slot) {
    const TIssue* pa = a->GetIssuePosition(slot);
    const TIssue* pb = b->GetIssuePosition(slot);
    // nation must exist. A slot where either side has no stand, or where there is no national
    // weight, adds nothing.
    const TIssue* national = nation->issues->GetIssue(slot);
    if (!pa || !pb || !national) continue;
    // Each term is truncated on its own: stands 2 and 5 with importance 1.5 add trunc(4.5) = 4.
    distance += static_cast<int>(std::trunc(std::abs(pa->position - pb->position) * national->importance));
  }
  return distance;
}

int TGameXml::getIssueDistancePercent(const TLeader* a, const TLeader* b) const {
  // The result is truncated: a distance of 216 gives 50.
  return static_cast<int>(std::trunc(getIssueDistance(a, b) / 432.0 * 100));
}

void TGameXml::computeIssueDistances() {
  // Each list rebuilt whole in player order, so that equal distances rank
  // the same in a game read back from a save, which holds no lists. A
  // candidate out of the race keeps a list too, until he is removed: the
  // removal hands his votes on by it. Each pair's distance is worked out
  // once, from positions and weights read once, term by term as
  // getIssueDistance takes them.
  constexpr int kFirst = TPoliticalUnitIssues::kFirstIssueSlot;
  constexpr int kIssues = TPoliticalUnitIssues::kSlots - kFirst;
  std::array<double, kIssues> weights{};
  std::array<bool, kIssues> weighed{};
  for (int s = 0; s < kIssues; ++s)
    if (const TIssue* national = nation->issues->GetIssue(kFirst + s)) {
      weights[s] = national->importance;
      weighed[s] = true;
    }
  const std::size_t n = players.size();
  std::vector<std::array<int, kIssues>> stands(n);
  std::vector<std::array<bool, kIssues>> stood(n);
  for (std::size_t p = 0; p < n; ++p)
    for (int s = 0; s < kIssues; ++s) {
      const TIssue* stand = players[p]->leader->GetIssuePosition(kFirst + s);
      // A missing stand is recorded as 0 but flagged as not stood, so it never enters a sum.
      stands[p][s] = stand ? stand->position : 0;
      stood[p][s] = stand != nullptr;
    }
  const auto distance = [&](std::size_t p, std::size_t q) {
    int sum = 0;
    for (int s = 0; s < kIssues; ++s) {
      if (!stood[p][s] || !stood[q][s] || !weighed[s]) continue;
      sum += static_cast<int>(std::trunc(std::abs(stands[p][s] - stands[q][s]) * weights[s]));
    }
    return sum;
  };
  std::vector<int> between(n * n, 0);
  for (std::size_t p = 0; p < n; ++p)
    for (std::size_t q = p + 1; q < n; ++q) between[p * n + q] = between[q * n + p] = distance(p, q);
  for (std::size_t p = 0; p < n; ++p) {
    TLeader* own = players[p]->leader.get();
    own->distances.Clear();
    for (std::size_t q = 0; q < n; ++q)
      if (q != p && players[q]->leader.get() != own) own->SetDistanceTo(players[q]->leader.get(), between[p * n + q]);
  }
}

void TGameXml::computeLeaderAppeal() {
  const int n = nation->issues->GetIssueCount();
  const auto weight = [this](int slot) {
    const TIssue* issue = nation->issues->GetIssue(slot);
    return issue ? issue->importance : 0.0;
  };
  // The square is signed around 3: 5 gives 4, 1 gives -4, and 3 gives 0.
  const auto signedSquare = [](int v) { return v >= 3 ? (v - 3) * (v - 3) : -(v - 3) * (v - 3); };
  for (const auto& party : parties->parties)
    for (TLeader* leader : party->leaders) {
      // A stand or a weight of an unknown word is 255: 18 slots of 251
      // squared, times 255 and 10, pass an int.
      long long a = 0;
      for (int slot = TPoliticalUnitIssues::kFirstIssueSlot; slot < n; ++slot) {
        const TIssue* own = leader->GetIssuePosition(slot);
        // Each stand's distance from 4 is squared and multiplied by the truncated weight and by
        // 10: stand 6 with weight 2 adds 2 * 2 * 2 * 10 = 80.
        const long long off = (own ? own->position : 0) - 4;
        a += off * off * static_cast<long long>(std::trunc(weight(slot))) * 10;
      }
      // The sum is averaged over n - 4 slots when n > 4, using integer division.
      if (n > 4) a /= n - 4;
      int b = static_cast<int>(std::trunc(weight(0) * signedSquare(leader->leadership) * 10)) +
              static_cast<int>(std::trunc(weight(1) * signedSquare(leader->integrity) * 10)) +
              static_cast<int>(std::trunc(weight(2) * signedSquare(leader->experience) * 10)) +
              static_cast<int>(std::trunc(weight(3) * signedSquare(leader->issueFamiliarity) * 10)) +
              10 * signedSquare(leader->charisma) + 10 * signedSquare(leader->stamina);
      // Integer division, so a sum of 25 gives 4.
      b /= 6;
      const double momentum = nation->issues->GetWeightedMomentumByLeader(leader);
      // The result is clamped to 0..100: a = 30, b = 4 and momentum 0.5 give 100 - 30 + 4 + 5 =
      // 79.
      leader->appeal = std::clamp(static_cast<int>(std::trunc(100 - a + b + 10 * momentum)), 0, 100);
    }
}

void TGameXml::setRelationBothWays(TLeader* a, TLeader* b, int level) {
  const int na = getPlayerNumber(a);
  const int nb = getPlayerNumber(b);
  // Both leaders must be players; each side's relation is stored at the other's player number.
  if (na < 0 || nb < 0) return;
  a->relations->SetRelationLevel(nb, level);
  b->relations->SetRelationLevel(na, level);
}

// --- the model's questions ---

TPlayer* TGameXml::playerOf(const TLeader* candidate) const {
  if (!candidate) return nullptr;
  // Asked on every momentum try: the candidate's own player, when he is
  // still in play at his number, is the one owner the search would find.
  if (const TPlayer* own = candidate->player) {
    const int at = own->playerIndex;
    // The back-pointer is used only if its index is in range, that slot holds this very player,
    // and the player's leader is the candidate; otherwise the search below runs.
    if (at >= 0 && at < static_cast<int>(players.size()) && players[at].get() == own && own->leader.get() == candidate)
      return players[at].get();
  }
  for (const auto& player : players)
    if (player->leader.get() == candidate) return player.get();
  return nullptr;
}

bool TGameXml::isOutOfRace(const TLeader* candidate) {
  const TPlayer* player = playerOf(candidate);
  return player && player->outOfRace;
}

void TGameXml::setOutOfRace(TLeader* candidate) {
  if (TPlayer* player = playerOf(candidate)) player->outOfRace = true;
}

int TGameXml::getPlayerNumber(const TLeader* candidate) {
  const TPlayer* player = playerOf(candidate);
  return player ? player->playerIndex : -1;
}

int TGameXml::getFootSoldierCount(const TLeader* candidate, int regionNumber) {
  const TPlayer* player = playerOf(candidate);
  const RegionInfo* info = player ? player->GetRegionInfo(regionNumber) : nullptr;
  // Gives 0 when there is no player or no information for that region.
  return info ? info->GetFootSoldierCount() : 0;
}

void TGameXml::messageHumanPlayers(const std::string& text) {
  // Only players whose control is 0 receive the message.
  for (const auto& player : players)
    if (player->control == 0) player->AddMessage(text);
}

double TGameXml::getRegionPopulation(int region) {
  const TPoliticalUnit* unit = getRegion(region);
  // A region number that getRegion does not know gives 0; the nation's number gives the nation's
  // population.
  return unit ? unit->description->population : 0;
}

int TGameXml::addMessage(const TLeader* candidate, const std::string& text) {
  TPlayer* player = playerOf(candidate);
  // Gives -1 when no player holds the candidate; otherwise returns AddMessage's result.
  return player ? player->AddMessage(text) : -1;
}

TLeader* TGameXml::getPlayerLeader(int playerNumber) {
  const TPlayer* player = getPlayer(playerNumber);
  return player ? player->leader.get() : nullptr;
}

int TGameXml::getEstablishedLevel(const TPlayer* player) {
  return player && player->leader ? player->leader->establishedLevel : 0;
}

TInterviewer* TGameXml::getInterviewerByName(const std::string& interviewerName) {
  // The match is exact and case-sensitive, and the first one found is returned.
  for (const auto& interviewer : interviewers)
    if (interviewer->name == interviewerName) return interviewer.get();
  return nullptr;
}
