// One candidate in play, human or computer: the scenario's candidate plus
// everything his campaign owns while the game runs. His player number (his
// index in the game's player list) is the key by which every other object
// refers to him.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/strings.h"
#include "shared/quib_int_array.h"

class AdBox;
class ElectoralStrategy;
class EndorserOfferBox;
class FootSoldiersBox;
class HQ;
class PolicySpeechesBox;
class RegionInfo;
class Research;
class SpiesBox;
class TActivity;
class TGameServices;
class TInterviewer;
class TLeader;
class TLineReader;
class TNewsStory;
class TParties;
class TParty;
class TPollData;
class TPoliticalUnit;
class Theme;
class TViceLeader;

// A victory goal from the scenario: the element name of one child of the
// goals element and its text.
struct PlayerGoal {
  std::string key;
  std::string value;
};

class TPlayer {
 public:
  // A scenario has at most 150 regions; the slot after the last is the
  // nation's.
  static constexpr int kRegionSlots = 151;
  static constexpr int kMaxPlayers = 32;
  static constexpr int kSpinDirections = 3;
  // The most goals a saved text may list.
  static constexpr int kMaxLoadedGoals = 10000;

  // For a new game: the region count and the nation come from the game. A
  // region count above 150 is refused (std::length_error): the game refuses
  // such a scenario before it makes any player.
  TPlayer(TGameServices* game, int regionalism, std::unique_ptr<TStringList> freeCreditTable, int baseCP);
  // The bare player a saved text is read into.
  static std::unique_ptr<TPlayer> TPlayerForLoading(TGameServices* game);
  ~TPlayer();
  TPlayer(const TPlayer&) = delete;
  TPlayer& operator=(const TPlayer&) = delete;

  // The candidate and his running mate. The player owns both; setting one
  // points it back at this player.
  void SetLeader(std::unique_ptr<TLeader> candidate);
  void SetViceLeader(std::unique_ptr<TViceLeader> runningMate);

  static bool IsValidIssuePosition(int position) { return position >= 1 && position <= 7; }

  // Fill the candidate-dependent power terms of an activity when it is
  // scheduled or its focus is chosen; the running mate's form needs one.
  void PrepareLeaderActivity(TActivity* activity, int actor);
  void PrepareViceLeaderActivity(TActivity* activity, int actor);
  void SetActivityFocusPower(TActivity* activity, int actor, bool runningMate);
  int GetThemeFocusPower(int focus) const;
  int GetSpeechFocusPower(int focus) const;

  int GetFootSoldierPower(int region, int moraleShift) const;
  // The computer players' recruiting is tuned on these answering 0.
  int GetFootSoldierCPs() const { return 0; }
  int HasNoFootSoldiers() const { return 0; }
  int GetFootSoldierCount() const { return 0; }
  // 0 without a candidate.
  int GetEstablishedLevel() const;

  // Command points put on spinning news stories. A story is known by its
  // key, never by its address: boxes are aged, ranked and replaced, and a
  // freed story's key never matches another story.
  int GetTotalSpinPoints() const;
  int GetSpinPoints(const TNewsStory* story) const;
  // n = 0 deletes the story's entry; without an entry nothing happens.
  void SetSpinPoints(const TNewsStory* story, int n);
  // Makes the entry when there is none; a sum of 0 deletes it.
  void AddSpinPoints(const TNewsStory* story, int n);

  int GetGoalCount() const { return static_cast<int>(goals.size()); }
  // Both texts empty outside the list.
  PlayerGoal GetGoal(int index) const;
  int AddGoal(const std::string& key, const std::string& value);

  // Human players only: the new line's index, -1 for a computer player.
  int AddMessage(const std::string& text);
  void ClearMessages() { messages.Clear(); }

  void UpdatePrimaryPoll(TPollData* sourcePoll, TPoliticalUnit* nation, int errorAmount);

  // add 1 appends a credit of the ad type; anything else uses one up.
  void AdjustAdCredits(const std::string& adTypeId, int add);
  int CountAdCredits(const std::string& adTypeId) const;

  TColor GetLightColour() const;
  TColor GetColour() const;
  TColor GetDarkColour() const;

  // Cut to whole money after adding.
  void AddFundsRaised(double amount);

  // The record of a region number (the region count is the nation); null
  // outside the table or for an empty slot.
  RegionInfo* GetRegionInfo(int region) const;
  // The foot-soldier boxes of regions 0 .. count - 1 (null where a region
  // has none), gathered in one pass: the boxes lie apart in memory, and a
  // walk that reaches for them one region at a time waits on each in turn.
  void CollectFootSoldierBoxes(int count, std::vector<FootSoldiersBox*>& boxes) const;

  // Another candidate left the race for good; this player was already given
  // his new number, the leaving one keeps his old number.
  void RemovePlayer(TPlayer* leaving);
  // RemovePlayer but for the two polls, for players leaving together: their
  // candidates leave the polls at once afterwards (TPollData::RemoveLeaders).
  void RemovePlayerButPolls(TPlayer* leaving);

  // After a full load: binds the polls and the running mate's bonus regions.
  void RelinkRegions(TPoliticalUnit* nation, TParties* parties);
  // After a full load, once the game's interviewers exist: the interviewer
  // read from the text becomes the game's of that name, so it is shared.
  // Without one of that name the player keeps the record he read.
  void RelinkInterviewer();

  // Full saved state. Load reads into a player made by TPlayerForLoading,
  // which its caller discards when the load is refused; the candidate is
  // taken from his party only when the whole text has been read, so a
  // refused load leaves the parties as they were. An unknown candidate, a
  // player who already has one or a malformed text raises ESavedStateError.
  // The player's number is his place among the game's players: a text that
  // gives him another is refused (`ownIndex`; kAnyIndex reads any).
  static constexpr int kAnyIndex = -2;
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int first, TParties* parties, TPoliticalUnit* nation, int ownIndex = kAnyIndex);
  // Per-turn state of network play. Load replaces the owned objects only
  // when the whole text reads; a malformed one leaves the player as he was.
  // The text's player number must be his own.
  void SaveTurnData(TStrings& list) const;
  int LoadTurnData(TGameServices* gameServices, const TStrings& list, int first);
  // The check half of LoadTurnData: the text read into a new player, this
  // one unchanged; `next` gets the line after it. Raises as LoadTurnData.
  std::unique_ptr<TPlayer> ReadTurnData(TGameServices* gameServices, const TStrings& list, int first, int& next) const;
  // The apply half: takes what ReadTurnData read.
  void ApplyTurnData(TPlayer&& staged);

  TGameServices* game = nullptr;
  std::unique_ptr<TLeader> leader;
  std::unique_ptr<TViceLeader> viceLeader;
  int mapIconWidth = 17;
  int mapIconHeight = 25;
  int largePortraitWidth = 75;
  int largePortraitHeight = 87;
  int smallPortraitWidth = 32;
  int smallPortraitHeight = 32;
  int partyLogoWidth = 101;
  int partyLogoHeight = 101;
  int viceMapIconWidth = 17;
  int viceMapIconHeight = 25;

  struct SpinEntry {
    std::uint64_t story = 0;
    // Whom the story is about, renumbered with the players.
    int subject = -1;
    int points = 0;
  };
  std::vector<SpinEntry> spinPoints;
  std::vector<PlayerGoal> goals;
  bool interviewOffered = false;
  bool interviewAccepted = false;
  bool outOfRace = false;
  bool takeOverPending = false;
  bool viceLeaderChosen = false;
  // Not owned: one of the game's interviewers (or, until RelinkInterviewer,
  // the record read from a saved game).
  TInterviewer* interviewer = nullptr;
  int interviewChance = 0;
  std::unique_ptr<TPollData> generalPoll;
  std::unique_ptr<TPollData> primaryPoll;
  TStringList messages;
  std::unique_ptr<ElectoralStrategy> generalStrategy;
  std::unique_ptr<ElectoralStrategy> primaryStrategy;
  int generalStrategyKind = 2;
  int primaryStrategyKind = 1;
  int fundsRaisedTotal = 0;
  int fundsRaisedTurn = 0;
  int spare1 = 10;
  int playerIndex = -1;
  // 0 human, 1 computer.
  int control = 0;
  int spare2 = 0;
  int networkHuman = 0;
  std::string colourWord;
  std::unique_ptr<HQ> hq;
  std::unique_ptr<Research> research;
  std::unique_ptr<Theme> theme;
  std::unique_ptr<PolicySpeechesBox> policySpeeches;
  std::array<std::unique_ptr<RegionInfo>, kRegionSlots> regionInfos;
  std::unique_ptr<AdBox> adBox;
  QUIBintArray spinDirections{kSpinDirections};
  std::unique_ptr<EndorserOfferBox> endorserOffers;
  std::unique_ptr<SpiesBox> spies;
  std::array<std::string, kMaxPlayers> whereabouts;
  // The last turn's lines, thousands a turn: kept as text, not a string each.
  TLineBuffer turnSummary;
  int privatePollsOrdered = 0;
  int buyPoll = 0;
  int privatePollsRunning = 0;
  int privatePollTaken = 0;
  int spare3 = 0;
  int spare4 = 0;
  int bigMoAnnounced = 0;
  int outOfMoneyAnnounced = 0;
  int incumbentParty = 0;
  int spare5 = 0;
  int spare6 = 0;
  TStringList adCredits;
  int spare7 = 0;
  TStringList spareTexts;

 private:
  explicit TPlayer(TGameServices* game);
  void write(TStrings& list, bool full) const;
  void read(TLineReader& r, bool full, TParties* parties, TPoliticalUnit* nation, TParty* mateParty, int ownIndex);
  SpinEntry* findSpinEntry(const TNewsStory* story);
  const SpinEntry* findSpinEntry(const TNewsStory* story) const;
  // The record a full load read, until the game's own replaces it.
  std::unique_ptr<TInterviewer> loadedInterviewer;
};
