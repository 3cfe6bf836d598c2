// A candidate as the scenario describes him and as the campaign changes him:
// names, attributes, standing, money, movements, issue stands, relations,
// scheduled activities, crusaders he may hire and regional bonuses. The
// candidate in play owns him; his party's leader list only refers to him.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/activities/activity_list.h"
#include "data/regions/percentage_bonuses.h"
#include "platform/gfx/object.h"
#include "platform/rtl/strings.h"
#include "shared/number_list.h"
#include "shared/quib_int_array.h"

class TActivity;
class TElectionEvent;
class TIssue;
class TLineReader;
class TLineWriter;
class TParty;
class TPlayer;
class TPoliticalUnit;
class TRelations;
class TViceLeader;

// A crusader the candidate may hire; copied by value.
struct CrusaderStruct {
  std::string name;  // first and last name joined by a blank
  int cost = 0;      // political points to hire him
  int basePower = 0;
  int days = 0;  // days he campaigns
};

// "VERY HIGH" 5, "HIGH" 4, "MEDIUM" 3, "LOW" 2, anything else 1 (any case).
int parseLevelWord(std::string_view word);
// "MALE" (any case) 0, anything else 1.
int parseSexWord(std::string_view word);
// Shared by candidates and running mates: the attribute of a kind (0..3;
// any other kind is reported and gives 3), and a practice gain of small
// (1 in 2), middle (1 in 3) or large (1 in 6).
int attributeOfKind(int kind, int leadership, int integrity, int experience, int issueFamiliarity);
int practiceGain(int small, int middle, int large);

class TLeader : public TObject {
 public:
  // Saved tables hold one row per region at most.
  static constexpr int kRegionRows = 150;
  static constexpr int kFocusSlots = 22;
  static constexpr int kSpareFamiliarity = 17;

  // For the scenario reader: one region-visit cell per region; relations made
  // with him as owner in the given player slot.
  TLeader(int regionCount, int playerSlot);
  // The loading form: texts and number lists only, everything else 0 or
  // absent until Load builds it.
  struct ForLoading {};
  explicit TLeader(ForLoading);
  static std::unique_ptr<TLeader> TLeaderForLoading();
  ~TLeader() override;

  // Attributes and progress.
  // 0 leadership, 1 integrity, 2 experience, 3 issue familiarity; any other
  // kind is reported and gives 3.
  int getAttribute(int kind) const;
  int GetAttributeModifier(int kind) const;
  int GetFocusModifier(int focus) const;
  std::string PracticeIssueFamiliarity();
  std::string PracticeDebating();
  std::string AddEstablishedPoints(int n);
  std::string AddWellKnownPoints(int n);
  TLeader* AddEnergy(int n);
  TLeader* AddFunds(int amount);
  void SetFunds(int value) { funds = value; }
  int GetFunds() const { return funds; }
  // Mean of his positions on the 18 issues (slots 4..21).
  double GetAveragePosition() const;

  // Activities scheduled for the turn (owned).
  int GetActivityCount() const;
  TActivity* GetActivity(int index) const;
  int AddActivity(std::unique_ptr<TActivity> activity);
  int InsertActivity(int index, std::unique_ptr<TActivity> activity);
  void ExchangeActivities(int i, int j);
  void DeleteActivity(int index);

  // Issue positions: one record per focus slot (owned).
  int GetIssueCount() const;
  TIssue* GetIssuePosition(int slot) const;
  TIssue* FindIssuePosition(std::string_view id) const;
  int AddIssuePosition(std::unique_ptr<TIssue> issue);

  // Running mates he may choose; -1 for an empty or a repeated id.
  int AddViceLeaderId(std::string_view id);
  int GetViceLeaderIdCount() const;
  std::string GetViceLeaderId(int index) const;
  bool HasViceLeaderIdList() const { return viceLeaderIds != nullptr; }

  // Issue distances to the other candidates, nearest first.
  int SetDistanceTo(TLeader* other, double distance);
  double GetDistanceTo(const TLeader* other) const;
  // Inline: a momentum try reads them for every neighbour it visits.
  TLeader* GetDistanceLeader(int index) const { return static_cast<TLeader*>(distances.GetData(index)); }
  double GetDistanceAt(int index) const {
    return index >= 0 && index < distances.Count() ? distances.GetValue(index) : 0.0;
  }
  int GetDistanceCount() const { return distances.Count(); }
  // The whole list at once, for a loop over every neighbour: the distances,
  // and the neighbours (null when the list holds no candidates).
  const double* DistanceValues() const { return distances.Values(); }
  void* const* DistanceLeaders() const { return distances.DataPointers(); }

  // Days campaigned per region.
  int GetRegionVisits(int region) const;
  void SetAllRegionVisits(int value);
  bool AddRegionVisits(int region, int n);

  // Contests he won today (the contests are not owned).
  int GetContestWonCount() const;
  TElectionEvent* GetContestWon(int index) const;
  void AddContestWon(TElectionEvent* contest);
  void ClearContestsWon();

  // Crusaders he may hire.
  int GetCrusaderTemplateCount() const;
  CrusaderStruct GetCrusaderTemplate(int index) const;
  CrusaderStruct FindCrusaderTemplate(std::string_view name) const;
  int AddCrusaderTemplate(std::string_view name, int cost, int days, int basePower);

  // Regional percentage bonuses. A bonus without a region is refused (-1):
  // the saved state names every bonus by its region's id.
  int GetPercentageBonusCount() const;
  // The region (null while only its saved id is known) and the bonus.
  std::pair<TPoliticalUnit*, int> GetPercentageBonus(int index) const;
  int AddPercentageBonus(int bonus, TPoliticalUnit* region);
  // Binds loaded region ids to the nation's children; an id the nation does
  // not hold drops its bonus.
  void ResolvePercentageBonusRegions(TPoliticalUnit* nation);

  // A running mate made from him (pip cost 1); the caller adds it to the
  // party's running mates.
  std::unique_ptr<TViceLeader> CreateViceLeader() const;

  // A candidate leaves the race for good: activities aimed at him are
  // dropped (his own player is told), later player numbers move down, and
  // he leaves the relations and the distances.
  void RemovePlayer(int leavingNumber, const TLeader* leaving);
  void RemovePlayer(const TPlayer* leaving);

  // Saved state: the full lines (relations and issue positions are written
  // by the parties) and the per-turn lines. A refused text leaves him as he
  // was: both readers read back the lines he wrote before they began.
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int first, TParty* party);
  void SaveTurnData(TStrings& list) const;
  int LoadTurnData(const TStrings& list, int first);
  // Reads a turn text as LoadTurnData would, into a scratch candidate,
  // changing nothing; the line after it, or ESavedStateError.
  static int CheckTurnData(const TStrings& list, int first);

  TPlayer* player = nullptr;
  TParty* party = nullptr;
  std::string id;
  TActivityList activities;
  std::unique_ptr<TRelations> relations;
  std::vector<std::unique_ptr<TIssue>> issuePositions;
  // Absent until the first id is added ("NULL" in the saved state).
  std::unique_ptr<TStringList> viceLeaderIds;
  int control = 0;
  int funds = 0;
  std::string colourWord;
  QUIBintArray regionVisits;
  std::vector<CrusaderStruct> crusaderTemplates;
  // Value the distance, data the other TLeader; kept sorted ascending.
  TNumberList<double> distances;
  int establishedLevel = 0;
  int establishedProgress = 0;
  int wellKnownLevel = 0;
  int wellKnownProgress = 0;
  int appeal = 0;
  std::vector<TElectionEvent*> contestsWon;
  bool raisesOwnFunds = true;
  bool nominee = false;
  bool computerNominee = false;
  std::string selectedViceLeaderId;
  bool networkHuman = false;
  TPercentageBonuses percentageBonuses;
  std::array<std::array<int, kRegionRows>, 2> spareRegionTable{};
  std::string firstName;
  std::string lastName;
  std::string title;
  std::string largeImage;
  std::string smallImage;
  std::string spareText;
  int homeRegion = 0;
  int energy = 100;
  int location = 0;
  int destination = 0;
  int spare1 = 0;
  int startingFunds = 0;
  int fundsChangeToday = 0;
  int age = 0;
  int sex = 0;
  int charisma = 0;
  int stamina = 0;
  int turnStamina = 0;
  int leadership = 0;
  int integrity = 0;
  int experience = 0;
  int issueFamiliarity = 0;
  std::array<int, kSpareFamiliarity> spareFamiliarity{};
  int issueFamiliarityProgress = 15;
  int debating = 0;
  int debatingProgress = 50;
  int languageBonus = 0;
  QUIBintArray focusModifiers{kFocusSlots};
  QUIBintArray spareArray{4};
  int spare2 = 0;
  int spare3 = 0;
  int spare4 = 0;
  int spare5 = 1;
  int cityIndex = 0;
  TStringList spareTexts;

 private:
  void readFull(TLineReader& reader);
  void readTurn(TLineReader& reader);
};
