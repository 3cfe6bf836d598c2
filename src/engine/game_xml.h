// The root of one running game. It owns the whole campaign model, holds the
// game-wide settings read from the scenario, the calendar and the hot-seat
// state, and answers the model's questions about the game (TGameServices).
// Built from a scenario folder, or empty for a saved game to be read into.
#pragma once

#include <functional>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/game_services.h"
#include "data/news_polls/poll_work.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "shared/number_list.h"
#include "shared/quib_int_array.h"

class AdBox;
class TActivity;
class TAdTypes;
class ElectoralStrategy;
class TDebate;
class TElectionEvent;
class TEconomy;
class TEndorser;
class TEndorsersBox;
class TEventOutcome;
class TEventOutcomeEffect;
class TIssue;
class TLeader;
class TLineReader;
class TLineWriter;
class TNewsBox;
class TOffer;
class TParty;
class TPartyOnBallot;
class TPollData;
class TScenarioData;
class TSeats;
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
  // the file, the element and the fault, and nothing is built. What the
  // folder was read with is kept in scenarioWarnings, for the screen that
  // started the game to tell in one box.
  TGameXml(TScenarioData* data, bool networked);
  // A trial build for the validator: the primaries as given (the document
  // is not changed), no warning told and no second trial.
  struct TTrial {
    bool primaries;
  };
  TGameXml(TScenarioData* data, bool networked, TTrial trial);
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
  // The days of a turn that begins on the day: a week in the primaries, cut
  // short at the general election's start; then one.
  int turnDaysFrom(TDateTime day) const;
  bool isFirstDayOfTurn() const;
  int getTurnsUntilContest(const TParty* party) const;

  // --- candidates ---
  void withdrawPlayer(TPlayer* player);
  // withdrawPlayer for each of them in this order (ignoring any not in
  // play), with every poll, contest and issue slot walked once for all.
  void withdrawPlayers(const std::vector<TPlayer*>& leaving);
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
  // The strip without the pictures of every one of them, as removing them
  // one after another would leave it; all of them still in play.
  void removeFromColourStrip(const std::vector<TPlayer*>& leaving);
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
  // Whether the pace weighs what the candidate's ads cost to run.
  static bool spendingPaceCountsAds(const TPlayer& player);
  // checkSpendingPace with the ads' running cost summed by the caller.
  int spendingPace(const TPlayer& player, double allowance, int adsRunning) const;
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
  TDateTime getStartDate() override { return startDate; }
  TDateTime getElectionDay() override { return electionDay; }
  int getPollsHeldBy(TDateTime day) override;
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
  // order. A refused text leaves the game as it was. Each text is written
  // against what the last one shared left on every machine: writing changes
  // nothing, and the host calls noteTurnTextShared once the text it wrote
  // has gone to every client (a client's loadTurnData notes what it read).
  void saveTurnData(TStrings& list) const;
  int loadTurnData(const TStrings& list);
  void noteTurnTextShared();

  // --- fields, in the order the saved state writes the simple ones ---
  int language = 0;
  TScenarioData* scenarioData = nullptr;
  // The checker's warnings on the scenario this game was built from, each
  // "<file>: <where>: <what>" (not saved).
  std::vector<std::string> scenarioWarnings;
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
  // The strip before the last withdrawal, kept to draw the next one in: its
  // memory is already in use, where a new picture would be touched afresh.
  std::unique_ptr<TBitmap> spareColourStrip;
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
  // Not saved: the first public poll of this turn, from which the turn text
  // carries the history on; until a turn starts, the whole history.
  int firstPublicPollChanged = 0;
  // Not saved: what every machine of a network game shares since the last
  // turn text, against which the next one is written: the contests'
  // figures, in the order the text walks them, and each candidate's polls
  // (sharing their halves). Set by noteTurnTextShared.
  struct TSharedPolls {
    const TPlayer* player = nullptr;
    std::unique_ptr<TPollData> general;
    std::unique_ptr<TPollData> primary;
  };
  std::vector<std::unique_ptr<TSeats>> sharedFigures;
  std::vector<TSharedPolls> sharedPolls;
  QUIBintArray playerTable{kMaxPlayers};
  bool firstDayOfTurn = false;
  bool playerWithdrew = false;
  bool newEndorsersAvailable = false;
  double universal_alienated = 0;
  bool networked = false;
  bool withGraphics = true;

  // --- campaign activities, barnstorming, organisation, fundraising, debates ---
  // Activity templates: by index (null outside), by name ignoring case, and
  // a copy owned by the caller (null for an unknown name).
  int getNumLeaderActivities() const { return static_cast<int>(leaderActivities.size()); }
  int getNumViceLeaderActivities() const { return static_cast<int>(viceLeaderActivities.size()); }
  TActivity* getLeaderActivity(int i) const;
  TActivity* getViceLeaderActivity(int i) const;
  TActivity* findLeaderActivity(std::string_view name) const;
  TActivity* findViceLeaderActivity(std::string_view name) const;
  std::unique_ptr<TActivity> copyLeaderActivity(std::string_view name) const;
  std::unique_ptr<TActivity> copyViceLeaderActivity(std::string_view name) const;
  // Each candidate's (running mate's) first scheduled activity of the day.
  void doLeaderActivities();
  void doViceLeaderActivities();
  bool moveLeader(TLeader* leader);
  bool moveViceLeader(TViceLeader* mate);
  void moveCrusaders();
  void doCrusaderActivities();
  // What each kind of activity does; rm: the running mate carries it out.
  void finishActivity(TPlayer* player, TActivity* activity, bool applyPower, bool rm);
  void doBarnstormingActivity(TPlayer* player, TActivity* activity, bool rm);
  void doFundraiser(TPlayer* player, TActivity* activity, int playerNumber, bool rm);
  void doIssueKnowledge(TPlayer* player, TActivity* activity);
  void doPolicySpeech(TPlayer* player, TActivity* activity, bool rm, int playerNumber);
  void doDebatePrep(TPlayer* player, TActivity* activity, bool rm);
  void doDevelopCampaign(TPlayer* player, TActivity* activity, bool rm);
  void doConventionActivity(TPlayer* player, TActivity* activity, bool rm);
  // A null activity is the rest taken instead of one.
  void doRest(TPlayer* player, TActivity* activity, bool rm);
  // Barnstorming. kind: 0 the candidate, 1 the running mate, 2 a crusader.
  void barnStorm(int playerNumber, int kind, int regionNumber, int crusader, TActivity* activity);
  int getBarnstormPower(int playerNumber, int slot, int target, int kind, int regionNumber, int crusader);
  std::string applyBarnstormEffects(int playerNumber, int target, int slot, int regionNumber);
  // Daily steps of the campaign organisation.
  void runFootSoldiers();
  void advanceResearch();
  void refreshPolicySpeeches();
  void createFootSoldiers();
  void createCrusaders();
  void restCrusaders();
  void changeCrusadersRandomly();
  void reportHqProduction();
  void computeHqCapacity();
  void chargeHqOverload();
  // Fundraising. The amounts are reals; funds grow by their whole part.
  void doDailyFundraising();
  void resetTurnFundsRaised();
  double backgroundFundraising(int playerNumber, bool book);
  void backgroundFundraisingAll(bool book);
  void fundraiseFromUnusedCp();
  int getPlatformFundraisingAppeal(int playerNumber) const;
  double computeFootSoldierFundraising(TPlayer* player, int regionNumber, bool book, int playerNumber);
  void runFundraiser(const std::string& actorName, int amount, TActivity* activity, TPlayer* player);
  void reportBackgroundFundraising(TPlayer* player, int amount);
  void reportUnusedCpFundraising(int amount, TPlayer* player);
  // Debates of the day: candidates', running mates', then the primaries'.
  void runLeaderDebates();
  void runViceLeaderDebates();
  void runPrimaryDebates();
  void resolveDebate(std::vector<TLeader*> debaters, bool french);

  // --- turn driver and the day (game_xml_day.cpp) ---
  // Readies a newly built game for its first turn.
  void beginGame();
  // Ends the open hot-seat turn and opens the next local human's, processing
  // the turn when none is left. False when no turn was opened: the game is
  // over, or nobody at this machine plays any more (without that stop the
  // rotation would process turn after turn past election day).
  bool endPlayerTurn(int* selectedRegion);
  void processTurn();
  // Past election day.
  bool isGameOver() const;
  bool isGeneralElection() const { return !primaries_on; }
  // One step of the simulated day.
  struct TDayStep {
    const char* name;
    void (*run)(TGameXml& game);
  };
  // The day's steps in the order they run.
  static const std::vector<TDayStep>& daySteps();
  // Called after every simulated day with the day's number in the turn
  // (1 after the first); the headless harnesses watch the game through it.
  std::function<void(int)> afterDay;

  // Preparations of a turn.
  void compareStartDates() {}
  void pruneNewsHistory();
  void carryOverNewsStories();
  void resetDailyFundsChange();
  void computeStrategyRegionValues();
  // The day steps built here, in day order.
  void checkEndOfPrimaries();
  // The day rule that ends the primaries, for the day's step and for a
  // machine that reads the days a turn played.
  bool primariesEndOn(TDateTime day) const;
  void markFirstDayOfTurn();
  void removeWithdrawnPlayers();
  void addDaySummaryHeader();
  void updateHumanStrategies();
  void decayIssueProfiles();
  void emptyStepAfterSpin() {}
  void doCampaignActivities();
  void doDailyProduction();
  void updateSkills();
  void copyPointsToLastTurn();
  void updateNationalIssueProfile();
  void runDebates();
  void updateRegionIssueLeaders();
  void doMomentumEffects();
  void setHqMomentumValues();
  void loseFootSoldiersToMomentum();
  void announceElectionStart();
  void checkGeneralElectionStart();
  void updateHqUpkeep();
  void emptyStepBeforeNewDay() {}
  void advanceDate();
  void archiveNewsBox();
  void beginGeneralElection();
  // After the days.
  void runPartyConventions();
  void updateRelationsDaily();

  // --- support changes (game_xml_support.cpp) ---
  struct SupportChange {
    int region = 0;
    int power = 0;
    int issue = -1;   // -1: a random slot
    int actor = -1;   // -1: nobody (news)
    int target = -1;  // -1: the actor himself
    int cost = 0;
  };
  // A change rolls one round for every 10 points of power, each round a
  // walk of the region's leaves, and a day makes one for every ad, activity,
  // foot soldier and story in every region: a power past this many points
  // acts with it (100 rounds), so that saved and scenario numbers at their
  // edges cost a day no more than a hundred times a strong ad's few rounds.
  static constexpr int kMaxSupportPower = 1000;
  // The percentage of the region's voters moved; 0 without an actor.
  double changeSupport(SupportChange change);
  void applyLeaderBonuses(TPlayer* player);
  void applyViceLeaderBonuses(TPlayer* player);
  // -1 when nobody else plays.
  int findFarthestCandidate(int playerNumber) const;
  void applyPlatformChanges();
  void applyHomeRegionBonus();
  void popConcert();
  double getNationalMomentum(int playerNumber) const;
  void checkBigMo();
  void applyNewsStories();
  void applyNewsToLeaders();
  void growThemeBonuses();
  void updateIssueFamiliarity();
  void updateDebatingSkill();
  void updateViceLeaderDebatingSkill();

  // --- polls and electoral strategies (game_xml_polls.cpp) ---
  void takeWeeklyPoll();
  // Refills a computer candidate's strategy; true when his party's contests
  // are over.
  bool updateElectoralStrategy(int playerNumber, bool general);
  void fillStrategyFromPoll(ElectoralStrategy* strategy, TPlayer* player, int majority, TPollData* poll);
  void targetAllRegions(ElectoralStrategy* strategy);
  bool updateStrategyKind(TPlayer* player);
  bool havePartyContestsEnded(const TParty* party) const;
  double sumSeatsByStanding(int standing, int playerNumber, bool general) const;
  double sumTargetedSeats(int playerNumber, bool general) const;
  double sumTargetedSeatsWithSupport(int playerNumber, bool general) const;
  // kind: 3 the candidate, 2 the running mate.
  int pickTargetRegion(int playerNumber, int kind, int unused = 0);
  int pickViceLeaderRegion(int playerNumber);
  std::string getIssueNameOrGeneral(int slot) const;
  static TColor getImportanceColour(int level);
  TColor getIssueImportanceColour(int slot) const;
  std::string getFocusTargetText(int target, int slot) const;

  // --- events, news, spin, scandals, spies, interviews, debate reminders ---
  // Simple issue events (day step 27).
  void applyEventEffects();
  // Every candidate may speak on the slot again.
  void replenishPolicySpeeches(int slot);
  // Computer candidates may move a theme slot to a focus that just broke.
  void aiSwapThemeIssue(int slot);
  // Scripted events (day step 37) and the parts of one occurrence.
  void checkScenarioEvents();
  bool checkEventConditions(const TScenarioEvent* event);
  void fireScenarioEvent(TScenarioEvent* event);
  int applyOutcomeProfileChange(const TEventOutcome* outcome);
  int moveIssueCenters(const TEventOutcome* outcome);
  int applyOutcomeEffects(const TEventOutcome* outcome);
  void applyPartyEffect(const TEventOutcome* outcome, const TEventOutcomeEffect* effect);
  void applyLeaderEffect(const TEventOutcome* outcome, const TEventOutcomeEffect* effect);
  void applyViceLeaderEffect(const TEventOutcome* outcome, const TEventOutcomeEffect* effect);
  void applyIssuePositionEffect(const TEventOutcome* outcome, const TEventOutcomeEffect* effect);
  // In every region, with the chance, the player's momentum on the slot
  // moves by the amount, kept within -2 .. 2.
  void changeMomentumEverywhere(int playerNumber, int slot, double amount, int percent);
  // Day news (steps 14, 24, 36 and after the weekly poll).
  void checkOutOfMoney();
  void checkNegativeTheme();
  void updateEconomy();
  void reportPollLeads();
  std::string getEconomyText(int playerNumber) const;
  // Spin (step 11), scandals (19), spies (20 and the daily report), and the
  // ranking of today's news (57).
  int getSpinSuccessChance(int playerNumber, int story) const;
  void spinNewsStories();
  void runScandals();
  void runSpies();
  void reportSpies();
  void updateNewsBox();
  // Interviews (step 31) and the invitation to one.
  void offerInterview(int playerNumber);
  void runInterviews();
  // The player's weighted momentum over the regions, weighted by size.
  // Reminders of the general-election debates (step 49).
  void announceDebates();

  // --- deals between candidates (game_xml_deals.cpp) ---
  void resolveOffers();
  // A percent; below -100 is possible when the target is asked to step down.
  int getOfferAcceptanceChance(TLeader* from, TLeader* to, bool askedViceLeader, bool offeredViceLeader,
                               bool askedWithdrawal, bool offeredWithdrawal, bool askedEndorsement,
                               bool offeredEndorsement, bool offeredPact, int pipsAsked, int pipsOffered);
  // False, and the offer rejected, when it does not check out (unknown or
  // equal candidates, negative amounts, PIPs neither side holds).
  bool acceptOffer(TOffer* offer, int previousState);
  void rejectOffer(TOffer* offer);
  double redistributeSupport(TPoliticalUnit* region, TLeader* withdrawing, TParty* partyFilter, bool useCoefficient,
                             int categoryA, int categoryB, double percent);
  double getOfferWillingness(TPlayer* player);
  void aiConsiderOffers(TPlayer* player);
  void aiMakeOffers();
  void updateCoalitions();
  void resolveCoalition(TPlayer* player, int other);

  // --- contests, results and score (game_xml_contests.cpp) ---
  void updateContestCalendar();
  void holdContests(const std::vector<TElectionEvent*>& contests);
  void recordContestResult(TElectionEvent* contest);
  void finishContestResults(TParty& party);
  void sumPollUpTree(TPollData* poll, TPoliticalUnit* region);
  // Winners with their delegates of the day, most first.
  void announceContestWins(TNumberList<int>& tally);
  bool hasMetGoals(TPlayer* player, bool usePoll, bool primaryPoll);
  int getCampaignScore(TPlayer* player, bool fromPoll);

  // --- endorsers (game_xml_endorsements.cpp) ---
  void processEndorsements();
  void breakEndorserTie(int endorser, TNumberList<int>& scores);
  void addNewEndorsers();
  void updateEndorserStances();
  int getEndorserAffinity(int playerIndex, TEndorsersBox* box, int endorser);
  bool isEndorserAvailableTo(int endorser, int playerIndex) const;

  // --- conventions (game_xml_conventions.cpp) ---
  void scheduleConventions(TParty* party);
  void announceConventions();
  void holdConvention(TParty* party);
  bool exceedsProjectedFunds(TLeader* candidate, TParty* party, int funds);

  // --- ads at play (game_xml_ads_at_play.cpp) ---
  void runAdCampaigns();
  void produceAds();
  // The number of ads of the box.
  int startAdProduction(TPlayer* player, int ad, bool pay);
  // The region has no effect: an ad has run when it has run anywhere.
  static bool hasAdNeverRun(const AdBox& box, int ad, int region);
  void runPacAds(bool generalElection);

  // --- computer players (game_xml_computer_players.cpp) ---
  // Played by the engine and still in the race.
  bool isActiveComputerPlayer(int n) const;
  void aiDailyDecisions();
  void aiSpinNews(int n);
  void aiChooseLeaderActivity(int n);
  void aiChooseViceLeaderActivity(int n);
  // focus: the policy speech's slot (candidate) or the theme focus (running mate).
  void aiScheduleActivity(int n, TActivity* chosen, bool runningMate, int focus);
  void aiUpdateElectoralStrategies(int n);
  void aiCreateFootSoldiers(int n);
  void aiManageCrusaders(int n);
  void aiProduceAds(int n);
  // False when ad i is not to be placed; a dropped ad lowers i so that the
  // caller's scan goes on with the ad that moved into its place.
  bool aiKeepOrDropAd(AdBox& box, int& i, TPlayer& player);
  void aiPlaceAds(int n);
  void aiDeleteIdleAds(int n);
  void aiSetThemeTargets(int n);
  void aiStartResearch(int n);
  void aiMakeEndorserOffers(int n);
  void aiReviewResearch(int n);


 private:
  // The scenario readers, in the order the constructor runs them.
  void readScenario();
  // The constructors' common part after the check.
  void build();
  // A trial build's primaries, in place of scenario.xml's.
  std::optional<bool> trialPrimaries;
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
  // setAdInRegion on the regions of one display name, found by the caller.
  void setAdInRegions(int playerNumber, int ad, const std::vector<int>& shared, int state, bool freeCredits);
  // `projected`: the regions' seats were just projected from their shares
  // as they stand.
  void computePoll(TPollData* poll, int error, bool projected = false);
  // Not saved: the work copies computePoll makes a poll from.
  TPollWork pollWork;
  // While the computer players decide, no poll, contest or region name
  // changes: what is worked out from a poll's entries for a party serves
  // every candidate whose poll shares those entries, and a party's contests
  // every candidate of the party. Kept for that step only, each part made
  // when first asked for.
  // Every candidate of a party scored in every region, in the party's order,
  // region after region; a region's block filled when first asked for.
  struct TRivalScores {
    std::vector<double> scores;
    std::vector<char> filled;
    // By region, the party's first by score (the earliest of equals) and
    // how many share his score; then the first of the others and how many
    // of them share that one's score. Whose rival is sought then decides
    // who ranks first among the others without another look at the scores,
    // unless a tie is left to settle.
    struct TFirsts {
      int first = -1, firstTies = 0, second = -1, secondTies = 0;
    };
    std::vector<TFirsts> firsts;
    // Work lists: one region's shares.
    std::vector<double> total, undecided;
  };
  struct TPartyPollFacts {
    const TPollData* poll = nullptr;
    const TParty* party = nullptr;
    // The regions by the party's lead margin, highest first.
    std::optional<TNumberList<int>> margins;
    // By region number, the regions fillStrategyFromPoll targets for that
    // majority.
    int targetedMajority = 0;
    std::optional<std::vector<char>> targeted;
    // primaryRivalScores, region by region as they are first asked for.
    std::optional<TRivalScores> rivalScores;
    // The seats where the party leads beyond a toss-up, nationally.
    std::optional<int> seatsInLead;
    // Each candidate's seats (in the party's order) in the regions whose
    // contest of the party is held.
    std::optional<std::vector<int>> heldSeats;
  };
  struct TPartyContests {
    const TParty* party;
    bool over;
    // The regions whose contest of the party is held, in region order.
    std::vector<const TPoliticalUnit*> held;
  };
  struct TKeptFacts {
    std::deque<TPartyPollFacts> polls;
    std::deque<TPartyContests> contests;
    // For each region, the regions shown under its display name.
    std::vector<std::vector<int>> sharedDisplayNames;
    // The activity templates found by name: running mate's or not, the name
    // asked for, the template (null when none is found).
    struct TTemplate {
      bool runningMate;
      std::string_view name;
      TActivity* found;
    };
    std::vector<TTemplate> templates;
  };
  mutable std::optional<TKeptFacts> keptFacts;
  // Every player's national momentum before the division by the nation's
  // population, as the region totals stood at `version`
  // (TPoliticalUnitIssues::TotalsVersion); populations change only when a
  // game is read, which makes the records anew.
  struct TNationalMomentum {
    std::uint64_t version = 0;
    const TPoliticalUnit* nation = nullptr;
    std::size_t regions = 0;
    std::vector<double> sums;
  };
  mutable TNationalMomentum nationalMomentum;
  // The facts of the poll's entries for the party; null when none are kept.
  TPartyPollFacts* pollFacts(const TPollData& poll, const TParty* party) const;
  TPartyContests readPartyContests(const TParty* party) const;
  // findLeaderActivity or findViceLeaderActivity, each name looked up once
  // while the facts are kept.
  TActivity* aiFindActivity(bool runningMate, std::string_view name) const;
  // getRegionStrategyValue with the candidate's party's entry on the
  // ballot of the region's general-election contest (null when none), read
  // by the caller once for every candidate of the party.
  int regionStrategyValue(TPoliticalUnit* region, TPlayer* player, const TPartyOnBallot* entry);
  const TPartyOnBallot* partyOnGeneralBallot(const TPoliticalUnit* region, const TParty* party) const;
  // Null when none are kept.
  const TPartyContests* keptPartyContests(const TParty* party) const;
  // Fills region r's block of the scores.
  void primaryRivalScores(const TPollData& poll, const TParty& party, std::size_t r, TRivalScores& kept) const;

  // Turn driver: the box of the day being simulated, owned here until the
  // day's archive step hands it to newsHistory.
  std::unique_ptr<TNewsBox> dayNews;
  void runDay();
  bool hasLocalHumanInRotation() const;

  // Campaign activities and debates.
  void performActivity(TPlayer* player, int playerNumber, TActivity* activity, bool rm);
  // random(number of cities); no draw for a region without cities.
  int randomCity(int regionNumber) const;
  std::string regionName(int regionNumber) const;
  void addStory(int subject, int issue, int profile, int spin, const std::string& headline);
  // Committed and leaning share in the newest public poll; 0 before any poll.
  double publicPollShare(const TLeader* candidate) const;
  // computeFootSoldierFundraising on the player's national momentum and
  // public poll share, read by the caller.
  double footSoldierFundraising(TPlayer& player, int regionNumber, bool book, double momentum, double share);
  double fundraisingCoefficients(const TLeader* candidate) const;
  struct Debater {
    std::string lastName;
    int score = 0;
    int subject = -1;
  };
  // best and second index the debaters; second -1 when there is none.
  void reportDebate(const std::vector<Debater>& debaters, int best, int second, bool runningMates);
  void runGeneralDebates(bool runningMates);

  // Deals, endorsements and contests.
  void endorse(int endorser, TPlayer* winner, bool firstToday);
  void withdrawByDeal(TLeader* withdrawing, TParty* partyFilter);
  void cleanUpVoters(TLeader* withdrawing, TParty* partyFilter);
  void replaceRegionResult(TPollData* poll, TElectionEvent* contest);

  // Saved state
  int applyTurnData(const TStrings& list);
  // The candidates the writer holds, by id in player order: a receiver
  // drops those it holds beside them, who left during the writer's turn.
  void writeHeldPlayers(TLineWriter& w) const;
  void readHeldPlayers(TLineReader& r);
  // What a receiver cannot work out from the rest of the turn text: the
  // contests' figures as the host last counted them, and the candidates'
  // own polls (game_xml_turn_figures.cpp).
  std::vector<TElectionEvent*> contestsInTurnOrder() const;
  void writeTurnFigures(TLineWriter& w) const;
  void readTurnFigures(TLineReader& r);
  int todaysNewsIndex() const;
  void writeDayState(TLineWriter& w) const;
  void readDayState(TLineReader& r);
  void checkSavedDate(const TLineReader& at) const;
  // The flag the day rule gives the saved date; `at` is the flag's line.
  void checkSavedPrimaries(const TLineReader& at) const;
  // The contests' seats at stake and cut-offs against the scenario's.
  void checkScenarioSeats(const TStrings& list) const;
  // Every poll's entries read from the list, once bound.
  void checkPollFigures(const TStrings& list) const;
  // Today's box after the history was read: the one at the saved index,
  // else the last; an empty history gets a new box.
  void pickTodaysNews(int index);
  // Not in the saved state: the scenario's values while the primaries run,
  // 2.0 from the start of the general election.
  void restorePartyCoefficients();
};
