// One party of a scenario: its names, candidates and running mates, money,
// platform, logo and colour, its primaries (debates, the calendar of its
// contests, the polls of its nomination race) and its convention.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/news_polls/poll_work.h"
#include "platform/gfx/color.h"
#include "platform/gfx/object.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "shared/number_list.h"

class TBitmap;
class TConvention;
class TDebate;
class TGameServices;
class TIssue;
class TLeader;
class TLeaderSet;
class TLineReader;
class TParties;
class TPlayer;
class TPollData;
class TPoliticalUnit;
class TViceLeader;

class TParty : public TObject {
 public:
  // The most entries of each list a saved text may hold, and the largest
  // logo side it may ask for (the game's logos are 101 by 101).
  static constexpr int kMaxLoadedItems = 10000;
  static constexpr int kMaxLogoSide = 1024;

  explicit TParty(TGameServices* game);
  ~TParty() override;

  // By id, exactly; null when none.
  TLeader* GetLeaderByName(std::string_view id) const;
  TViceLeader* GetViceLeaderByName(std::string_view id) const;

  // Candidates (not owned) and running mates (owned while free).
  int AddLeader(TLeader* leader);
  int GetLeaderCount() const { return static_cast<int>(leaders.size()); }
  TLeader* GetLeader(int index) const;
  // A candidate read from saved state waits here for the candidate in play
  // that claims him; null when he is not waiting.
  std::unique_ptr<TLeader> TakeLoadedLeader(TLeader* leader);
  bool IsLoadedLeader(const TLeader* leader) const;
  int AddViceLeader(std::unique_ptr<TViceLeader> viceLeader);
  int GetViceLeaderCount() const { return static_cast<int>(viceLeaders.size()); }
  TViceLeader* GetViceLeader(int index) const;
  // Takes a running mate out of the list (he joins a ticket); null when the
  // party does not hold him.
  std::unique_ptr<TViceLeader> TakeViceLeader(TViceLeader* viceLeader);

  int AddDebate(std::unique_ptr<TDebate> debate);
  TDebate* GetDebate(int index) const;
  int GetDebateCount() const { return static_cast<int>(debates.size()); }

  void AddRegionalUnit(TPoliticalUnit* region);
  void SetConvention(std::unique_ptr<TConvention> newConvention);

  int AddPoll(std::unique_ptr<TPollData> poll);
  // The turn's changes to the polls, which its text carries on: a new
  // turn has changed none; a result written into a poll changes it.
  void StartPollTurn() { firstPollChanged = GetPollCount(); }
  void NotePollChanged(int index);
  TPollData* GetPoll(int index) const;
  TPollData* GetLatestPoll() const;
  int GetPollCount() const { return static_cast<int>(polls.size()); }
  // A new poll of the party's nomination race, following the latest.
  void TakePrimaryPoll(TPollData* publicPoll, TPoliticalUnit* nation, int pollError);
  // The party's contests in every region below the nation, the nation's
  // total last; open contests with the poll error, held ones exact.
  void FillPrimaryPoll(TPollData* target, TPollData* publicPoll, int pollError, TPoliticalUnit* nation);

  // The platform.
  int AddIssue(std::unique_ptr<TIssue> issue);
  TIssue* GetIssue(int index) const;
  int GetIssueCount() const { return static_cast<int>(issues.size()); }

  // The coming contests of the party: day number -> region, ascending.
  void BuildPrimaryCalendar(TPoliticalUnit* nation);
  int GetPrimaryCount() const { return primaryCalendar.Count(); }
  int GetPrimaryDay(int index) const;
  int GetPrimaryIndex(const TPoliticalUnit* region) const;
  int GetFirstPrimaryIndexOfSameDay(const TPoliticalUnit* region) const;

  // The lightened shade and the colour as listed.
  TColor GetColour() const;
  TColor GetSecondColour() const;

  // A candidate leaves the race for good: out of the leaders (not freed),
  // the polls and the platform.
  void RemovePlayer(TPlayer* player);
  // RemovePlayer in two halves, for candidates leaving together: out of the
  // leaders one by one (RemoveLeaderOnly), then out of the polls and the
  // platform all at once (RemoveLeaders).
  void RemoveLeaderOnly(const TLeader* leader);
  void RemoveLeaders(const TLeaderSet& leaving);

  // Load reads into a party of its own and takes it over only when the
  // whole text reads; LoadTurnData applies the party's own lines only at
  // the end and puts the candidates' per-turn lines back when refused. A
  // refused text leaves the party as it was.
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index, TParties* allParties);
  // Once every party is loaded: binds region ids to regions.
  void ResolveRegions(TPoliticalUnit* nation, TParties* allParties);
  void SaveTurnData(TStrings& list) const;
  int LoadTurnData(const TStrings& list, int index);

  TParties* parties = nullptr;
  std::string id;
  std::string name;
  std::string abbreviation;
  std::vector<TLeader*> leaders;
  std::vector<std::unique_ptr<TViceLeader>> viceLeaders;
  int funds = 0;
  int established = 0;
  double fundraisingCoefficient = 0;
  std::vector<std::unique_ptr<TDebate>> debates;
  bool nationwide = false;
  std::vector<TPoliticalUnit*> regionalUnits;
  TStringList savedRegionIds;
  std::unique_ptr<TConvention> convention;
  std::unique_ptr<TBitmap> logo;
  int spareNumber1 = 101;
  int spareNumber2 = 101;
  std::vector<std::unique_ptr<TPollData>> polls;
  std::string colour;
  bool conventionHeld = false;
  bool conventionAnnounced = false;
  int index = 0;
  double blockGrant = 0;
  bool incumbent = false;
  TGameServices* game = nullptr;
  std::vector<std::unique_ptr<TIssue>> issues;
  // Value the contest's day number, data the region.
  TNumberList<int> primaryCalendar;
  // Not saved: by region number, the region's place in primaryCalendar as
  // BuildPrimaryCalendar left it (-1 for none).
  std::vector<int> calendarPlaces;
  // Not part of the saved state.
  TDateTime earlyPrimariesEnd = 0;
  // Not saved: the work copies FillPrimaryPoll makes a poll from.
  TPollWork pollWork;
  // Not saved: the first poll this turn added or rewrote; until a turn
  // starts, the whole list counts as changed.
  int firstPollChanged = 0;

 private:
  friend class TParties;
  int readFull(const TStrings& list, int first, TParties* allParties);
  void adopt(TParty& from);
  // What a per-turn read changes, kept to put back when a later line is
  // refused.
  struct TTurnState {
    TStringList leaderLines;
    std::vector<std::unique_ptr<TViceLeader>> replacedViceLeaders;
    bool viceLeadersReplaced = false;
    int funds = 0;
    int established = 0;
    // The polls the text replaced, after the ones it kept.
    size_t pollsKept = 0;
    std::vector<std::unique_ptr<TPollData>> replacedPolls;
    bool pollsReplaced = false;
    bool conventionHeld = false;
    bool conventionAnnounced = false;
  };
  TTurnState captureTurn() const;
  int readTurn(const TStrings& list, int first, TTurnState& state);
  void restoreTurn(TTurnState& state);

  // Candidates read from saved state that no candidate in play has claimed.
  std::vector<std::unique_ptr<TLeader>> loadedLeaders;
};
