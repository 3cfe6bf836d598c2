// The root of one running game. It owns the whole campaign model, holds the
// game-wide settings read from the scenario, the calendar and the hot-seat
// state, and answers the model's questions about the game (TGameServices).
// Built from a scenario folder, or empty for a saved game to be read into.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/game_services.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "shared/quib_int_array.h"

class TActivity;
class TAdTypes;
class ElectoralStrategy;
class TDebate;
class TEconomy;
class TEndorser;
class TEndorsersBox;
class TIssue;
class TLeader;
class TLineReader;
class TLineWriter;
class TNewsBox;
class TParty;
class TPollData;
class TScenarioData;
class TScenarioEvent;
class TScenarioEvents;
class TViceLeader;
class TXmlNode;

class TGameXml : public TGameServices {
 public:
  static constexpr int kMaxPlayers = 32;
  static constexpr int kMaxRegions = 150;
  // Cells of the colour strip, in section order: the candidate's map flag,
  // large and small portrait, party logo, the running mate's map flag.
  static constexpr int kStripSections = 5;

  // Builds a new game from a scenario folder. The folder is checked first
  // (TScenarioValidator); a scenario it refuses raises EScenarioError naming
  // the file, the element and the fault, and nothing is built.
  TGameXml(TScenarioData* data, bool networked);
  // An empty game for the saved-state reader.
  TGameXml();
  ~TGameXml() override;
  TGameXml(const TGameXml&) = delete;
  TGameXml& operator=(const TGameXml&) = delete;

  // --- look-ups ---
  int getNumPlayers() override { return static_cast<int>(players.size()); }
  TPlayer* getPlayer(int n) const;
  // The candidate whose id is the text (network play replaces a taken
  // candidate's id by the player's network id, so the id is what matches).
  TPlayer* getPlayerByName(std::string_view id) const;
  int getNumRegions() const { return static_cast<int>(regions.size()); }
  // The region count gives the nation; beyond it, or negative, null.
  TPoliticalUnit* getRegion(int n) const;
  void addRegion(TPoliticalUnit* region) { regions.push_back(region); }
  TDebate* getLeaderDebate(int i) const;
  TDebate* getViceLeaderDebate(int i) const;
  int getNumNewsBoxes() const { return static_cast<int>(newsHistory.size()); }
  TNewsBox* getNewsBox(int i) const;
  TActivity* getLeaderActivity(std::string_view name) const;
  TActivity* getViceLeaderActivity(std::string_view name) const;

  // --- turn summaries ---
  void clearTurnSummaries();
  void addPlayerMessage(int playerNumber, const std::string& text, bool onlyThatPlayer) override;
  void setTextForAllPlayers(int slot, const std::string& text);

  // --- calendar ---
  void setDaysPerTurn();
  bool isFirstDayOfTurn() const;
  int getTurnsUntilContest(const TParty* party) const;

  // --- candidates ---
  void withdrawPlayer(TPlayer* player);
  void computeIssueDistances();
  int getIssueDistance(const TLeader* a, const TLeader* b) const;
  int getIssueDistancePercent(const TLeader* a, const TLeader* b) const;
  void computeLeaderAppeal();
  void setRelationBothWays(TLeader* a, TLeader* b, int level);
  // The focus slot of an issue or attribute name (see the .cpp for the
  // attribute names); an unknown name is reported and gives 0.
  int getIssueNumber(const std::string& name) const;
  // The nation's name of the slot; "Random" for a negative slot.
  std::string getIssueNameOrRandom(int slot) const;

  // The party's platform position moved one step toward the region's side.
  double getPartyPositionInRegion(const TPoliticalUnit* region, const TParty* party, int slot) const;

  // --- crusader pool ---
  void setRegionCountInHqs();
  void returnCrusaderName(const std::string& name);
  void takeCrusaderName(const std::string& name);
  void getAvailableCrusaders(int playerNumber, TStrings& list) const;
  bool hireCrusader(int playerNumber, const std::string& name);
  void dismissCrusader(int playerNumber, const std::string& name);

  // --- candidate graphics ---
  void loadCandidateGraphics();
  void drawPlayerGraphic(int kind, int playerNumber, TBitmap* target, int x, int y, bool transparent, bool painted,
                         bool reduced);
  void drawPlayerGraphicPlain(int kind, int playerNumber, TBitmap* target, int x, int y, bool transparent);
  void removeFromColourStrip(TPlayer* player);
  // Where section `kind` of the strip starts for n candidates.
  static int stripSectionStart(int kind, int candidates);
  static int stripCellWidth(int kind);
  static int stripCellHeight(int kind);

  // --- turn days, dates, private polls (game_xml_turn_days.cpp) ---
  bool isLastDayOfTurn() const;
  int getDaysToElection() const { return getDaysToElectionFrom(today); }
  int getDaysToElectionFrom(TDateTime date) const;
  // Days to the first day of the ad ban; without a ban, to election day.
  int getDaysToAdBan() const { return getDaysToAdBanFrom(today); }
  int getDaysToAdBanFrom(TDateTime date) const;
  // Nothing happens for a candidate who is not in the player list.
  void setCurrentPlayer(TPlayer* player);
  void aiEmptyStep() {}
  // 1 when a computer candidate may spend on ads now, else -1.
  int checkSpendingPace(int playerNumber, double allowance) const;
  // The weekly and private polls are taken the day before the results day;
  // a results day of Sunday (0, or 7) puts them on Saturday.
  bool isPollDay() const;
  void processPrivatePolls();
  // The private poll of one candidate, or (null) a new public poll.
  void takePoll(TPlayer* player);
  // Every candidate's command points in use for the turn.
  void countHqUsage();

  // --- engine queries and hot-seat order (game_xml_queries.cpp) ---
  int getAdsLeftToMake(int playerNumber, const std::string& adTypeId) const;
  double getSpectrumPosition(int playerNumber) const;
  bool hasComputerPlayer() const;
  int countRegionsOnBallot(const TLeader* candidate, bool partyContest) const;
  bool isValidPlayerIndex(int index) const { return index >= 0 && index < getNumPlayersConst(); }
  // Null, reported, when no public poll has been taken.
  TPollData* getLatestPublicPoll() const;
  bool isAnotherLocalHumanAfter(int index) const;
  bool hasSeveralLocalHumans() const;
  bool isFirstHumanPlayer(int index) const;
  bool isLastLocalHuman(int index) const;
  // The next human after index, wrapping; index itself when he is the only
  // one; -1 when nobody is human.
  int getNextHumanPlayer(int index) const;
  int getNumHumanPlayers() const;
  TLeader* findMainPrimaryRival(TPollData* poll, TPlayer* player) const;
  std::string getPollResultsDayText() const;

  // --- ads by region (game_xml_ads_by_region.cpp) ---
  void setAdInRegion(int playerNumber, int ad, int regionNumber, int state, bool freeCredits);
  // Appends the names of the regions shown under that display name.
  int collectRegionsByDisplayName(const std::string& displayName, TStrings* list) const;
  bool isAdBanStartDay() const;
  bool areAdsAllowed() const;

  // --- relations (game_xml_relations_drift.cpp) ---
  void changeRelation(int amount, int a, int b);
  void themeAttacksSourRelations();
  void driftRelations();

  // --- region values for electoral strategies (game_xml_region_values.cpp) ---
  int getRegionStrategyValue(TPoliticalUnit* region, TPlayer* player);
  int getRegionValueBySeats(TPoliticalUnit* region, TPlayer* player, ElectoralStrategy* strategy) const;
  int getRegionValueByCalendar(TPoliticalUnit* region, TPlayer* player) const;
  int getRegionValueByMargin(TPoliticalUnit* region, TPlayer* player, ElectoralStrategy* strategy) const;
  // who: 3 the candidate, 2 the running mate; earlier visits lower the value.
  int getRegionVisitValue(TPoliticalUnit* region, TPlayer* player, int who);
  // The primaries strategy while the candidate plays for his party's
  // nomination, else the general-election one.
  ElectoralStrategy* getStrategyInUse(TPlayer* player) const;

  // --- issue effects (game_xml_issue_effects.cpp) ---
  // target -1 is the actor himself; each -2 .. 2.
  int getIssueMatchInRegion(const TPoliticalUnit* region, int actor, int slot, int target) const;
  int getIssueMatchWithParty(const TPoliticalUnit* region, int actor, int slot, int target) const;
  int getAdPower(int slot, int actor, int target, int regionNumber, int basePower, int attackBonus);
  int addIssueEffect(int slot, int actor, int target, int regionNumber, int basePower, bool runningMate);

  // --- TGameServices ---
  TParties* getParties() override { return parties.get(); }
  TDateTime getToday() override { return today; }
  TPoliticalUnit* getNation() override { return nation.get(); }
  bool getPollTakenThisTurn() override { return pollTakenThisTurn; }
  TDateTime getStartDate() override { return startDate; }
  TDateTime getElectionDay() override { return electionDay; }
  bool isOutOfRace(const TLeader* candidate) override;
  void setOutOfRace(TLeader* candidate) override;
  int getPlayerNumber(const TLeader* candidate) override;
  int getFootSoldierCount(const TLeader* candidate, int regionNumber) override;
  void messageHumanPlayers(const std::string& text) override;
  int redistributeDelegates(TPoliticalUnit* region, TLeader* withdrawing, TLeader* receiving) override;
  double getMoneyCoefficient() override { return money_coefficient; }
  int getRegionCount() override { return getNumRegions(); }
  double getRegionPopulation(int region) override;
  int addMessage(const TLeader* candidate, const std::string& text) override;
  TLeader* getPlayerLeader(int playerNumber) override;
  int getDaysPerTurn() override { return daysPerTurn; }
  double getIntraPartyCoefficient() override { return intra_party_coefficient; }
  double getInterPartyCoefficient() override { return inter_party_coefficient; }
  int getEstablishedLevel(const TPlayer* player) override;
  int getIssueEffect(int actor, int target, int region, int focus, bool runningMate) override;
  TInterviewer* getInterviewerByName(const std::string& name) override;

  // Sets money_coefficient and the program-wide money scale together.
  void setMoneyCoefficient(int value);

  // --- saved-state text (game_xml_saved_state.cpp) ---
  // The whole game: the body of a save and the network's start payload.
  void saveState(TStrings& list) const;
  // Reads a whole game into one made by the empty constructor and returns
  // the line after the last. The caller sets networked, withGraphics and,
  // when it knows the scenario folder, scenarioData first (the party
  // coefficients and the pictures come from there). A malformed text raises
  // ESavedStateError naming the line and leaves the program-wide money scale
  // alone: the caller drops this game and keeps the one it had.
  int loadState(const TStrings& list, int first);
  // What a turn changed: the host writes it, every client reads it into its
  // own copy of the game, which must hold the same candidates in the same
  // order. A refused text leaves the game as it was.
  void saveTurnData(TStrings& list) const;
  int loadTurnData(const TStrings& list);

  // --- fields, in the order the saved state writes the simple ones ---
  int language = 0;
  TScenarioData* scenarioData = nullptr;
  std::string name;
  std::string scenariopath;
  std::string position;
  std::string institution;
  std::string appointed_by;
  std::string spareText1;
  std::string currency_symbol;
  std::string spareText2;
  int max_per_player = 0;
  int pac = 0;
  int ban_days_before_election = 0;
  int money_coefficient = 1;
  int fundraising_coefficient = 0;
  int pollresults_day = 0;
  int computer_difficulty = 0;
  int spareNumber = 0;
  int base_cp = 0;
  int hotSeatIndex = -1;
  int turnNumber = 0;
  double intra_party_coefficient = 2.0;
  double inter_party_coefficient = 2.0;
  bool economy_on = false;
  bool spies_on = false;
  bool fogofwar_on = false;
  bool primaries_on = false;
  bool dynamism_on = false;
  bool regionalism_on = false;
  bool hasFrenchDebate = false;
  bool coalition_offers = false;
  bool endorsement_offers = false;
  bool non_aggression_offers = false;
  bool viceleader_offers = false;
  bool random_events = false;
  bool savedFlag1 = false;
  bool savedFlag2 = false;
  bool savedFlag3 = false;
  bool savedFlag4 = false;
  bool constructed = false;
  bool pollTakenThisTurn = false;
  TDateTime startDate = 0;
  TDateTime generalElectionStart = 0;
  TDateTime electionDay = 0;
  TDateTime today = 0;
  bool spareFlag = false;
  int endorserCount = 0;
  std::unique_ptr<TParties> parties;
  std::vector<std::unique_ptr<TPlayer>> players;
  std::vector<std::unique_ptr<TDebate>> leaderDebates;
  std::vector<std::unique_ptr<TDebate>> viceLeaderDebates;
  std::vector<std::unique_ptr<TActivity>> leaderActivities;
  std::vector<std::unique_ptr<TActivity>> viceLeaderActivities;
  std::vector<std::unique_ptr<TInterviewer>> interviewers;
  std::unique_ptr<TScenarioEvents> events;
  std::unique_ptr<TPoliticalUnit> nation;
  int daysPerTurn = 1;
  int dayOfTurn = 0;
  TStringList crusaderNames;
  // Region number = index; the units belong to the nation.
  std::vector<TPoliticalUnit*> regions;
  bool spareFlag2 = false;
  bool viceLeadersActive = true;
  std::unique_ptr<TBitmap> colourStrip;
  TPlayer* currentPlayer = nullptr;
  std::unique_ptr<TAdTypes> adTypes;
  // Between turns todaysNews is also the last box of newsHistory, which owns
  // it; during a turn it is the box of the day being simulated.
  TNewsBox* todaysNews = nullptr;
  std::unique_ptr<TNewsBox> carriedNews;
  std::vector<std::unique_ptr<TNewsBox>> newsHistory;
  std::unique_ptr<TEndorsersBox> endorsers;
  std::unique_ptr<TEconomy> economy;
  std::vector<std::unique_ptr<TPollData>> pollHistory;
  QUIBintArray playerTable{kMaxPlayers};
  bool firstDayOfTurn = false;
  bool playerWithdrew = false;
  bool newEndorsersAvailable = false;
  double universal_alienated = 0;
  bool networked = false;
  bool withGraphics = true;

 private:
  // The scenario readers, in the order the constructor runs them.
  void readScenario();
  void readScenarioSettings();
  void readParties();
  void readPoliticalUnits();
  void readPoliticalUnits(TXmlNode* list, TPoliticalUnit* parent);
  void readPoliticalUnit(TPoliticalUnit* unit, TXmlNode* element);
  void readIssueCenters(TPoliticalUnit* unit, TXmlNode* element);
  void bindPartyRegions();
  void readElectionEvents(TXmlNode* element, TPoliticalUnit* unit);
  void readLeaders();
  void readLeader(TParty* party, TXmlNode* leaders, std::vector<std::pair<std::unique_ptr<TLeader>, TXmlNode*>>& made);
  void readViceLeaders(TParty* party, TXmlNode* list);
  void readViceLeader(TViceLeader* mate, TParty* party, TXmlNode* element);
  void readLeaderPlatform(TLeader* candidate, TXmlNode* platform);
  void readPartyPlatform(TParty* party, TXmlNode* platform);
  void readPlayerGoals(TPlayer* player, TXmlNode* goals);
  void readPartyAdCredits(TPlayer* player);
  void clearRegionIssueValues();
  void readPercentages();
  void readStartingPercentages(TPoliticalUnit* unit);
  void readRelations();
  void readEvents();
  void readScriptedEvents(TXmlNode* list);
  void readEventConditions(TScenarioEvent* event, TXmlNode* element);
  void readEventOutcomes(TScenarioEvent* event, TXmlNode* element);
  void readDebates();
  void readInterviewers();
  void readAdTypes();
  void readActivities();
  std::vector<std::unique_ptr<TEndorser>> readEndorsers();
  void readEndorserList(std::vector<std::unique_ptr<TEndorser>>& list);
  void makeDefaultEndorsers(std::vector<std::unique_ptr<TEndorser>>& list);
  void linkPartyIssues();
  void setUpPlayers();

  // A scenario picture: scenariopath + folder + file.
  std::string scenarioPicture(std::string_view folder, std::string_view file) const;
  TIssue* nationIssue(std::string_view id) const;
  TPlayer* playerOf(const TLeader* candidate) const;
  int getNumPlayersConst() const { return static_cast<int>(players.size()); }
  // Region numbers of every region shown under the display name.
  std::vector<int> regionsByDisplayName(const std::string& displayName) const;
  void computePoll(TPollData* poll, int error);

  // Saved state
  int applyTurnData(const TStrings& list);
  int todaysNewsIndex() const;
  // Appends a public poll to the history.
  void readPublicPoll(TLineReader& r);
  void writeDayState(TLineWriter& w) const;
  void readDayState(TLineReader& r);
  // Today's box after the history was read: the one at the saved index,
  // else the last; an empty history gets a new box.
  void pickTodaysNews(int index);
  // Not in the saved state: the scenario's values while the primaries run,
  // 2.0 from the start of the general election.
  void restorePartyCoefficients();
};
