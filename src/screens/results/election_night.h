// Election night as the screen replays it: private copies of the general
// election's result, revealed region by region on a clock that runs through
// the evening, regions called for their leaders as the count firms up, the
// election called (or reversed, or taken back) when a candidate's called
// regions reach a majority, and the chamber's choice when the count ends
// with nobody called. Driven by tick() alone (the screen's timer calls it);
// it never changes the game, draws only from the random source it is given
// and reaches the screen only through its hooks and the ticker.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBanner;
class TGameXml;
class TLeader;
class TPercentages;
class TPlayer;
class TPoliticalUnit;
class TRandomSource;
class TSeats;

class TElectionNight {
 public:
  // Steps over which each region is revealed.
  static constexpr int kSteps = 2600;
  // The vote timer's interval as designed.
  static constexpr int kDesignedInterval = 200;

  // What a message is about: the region-call box sits under the map; the
  // messages after the count come when the vote timer is already off.
  enum class TMessageKind { Plain, RegionCall, AfterCount };

  struct TRegionCount {
    TPoliticalUnit* region = nullptr;
    std::unique_ptr<TPercentages> remainingVotes;
    // Its tally is the reported count; its seats are filled once reported.
    std::unique_ptr<TSeats> reportedSeats;
    int regionVotes = 0;
    int stepsLeft = kSteps;
    // Seconds after midnight at which the polls close.
    int pollTime = 0;
    bool called = false;
  };

  // The game's nation and players are read, never changed. The random
  // source is not owned.
  TElectionNight(TGameXml* game, TRandomSource* random);
  ~TElectionNight();
  TElectionNight(const TElectionNight&) = delete;
  TElectionNight& operator=(const TElectionNight&) = delete;

  // --- hooks (all optional) ---
  TBanner* ticker = nullptr;
  // Default: the game's message box.
  std::function<void(const std::string& text, TMessageKind kind)> showMessage;
  // "sounds/cheer.wav" for a human winner.
  std::function<void()> cheer;
  // After every refresh of the figures and calls (every fourth tick and at
  // the end), for the screen to redraw.
  std::function<void()> refreshed;

  // --- the count ---
  // Clock to the earliest poll time, the selection to the nation, the
  // majority taken; tickCount to 0.
  void resetNight();
  // One tick of the night at the vote timer's interval; nothing once the
  // night is over, or when called from inside a tick (a message box runs a
  // nested loop).
  void tick(int intervalMs = kDesignedInterval);
  void computeClockStep(int intervalMs);
  void advanceClock();
  void IncrementNumberOfVotesPerRelevantPoliticalUnit();
  void rebuildNationalSeats();

  // --- calls ---
  // The region pass: projections, uncalls and calls, region by region.
  void refreshCalls();
  bool shouldCallRegion(int region);
  void checkNationalCall();
  void runContingentElection();
  // Both passes, then the hook.
  void refresh();

  // --- queries for the screen ---
  TGameXml* getGame() const { return game; }
  int regionCount() const { return static_cast<int>(regions.size()); }
  const TRegionCount& region(int i) const { return regions.at(static_cast<size_t>(i)); }
  bool pollsOpen(int i) const { return clock < region(i).pollTime; }
  bool fullyReported(int i) const { return region(i).stepsLeft <= 0; }
  // The leader of the region's reported count; null before any vote.
  TLeader* regionLeader(int i) const;
  // 0 tie .. 4 country, from the reported count.
  int regionStatus(int i) const;
  // The whole percentage reported; -1 when the region has no votes at all.
  double percentReported(int i) const;
  // Votes are being revealed: the clock has passed the first poll time,
  // or it stands still (all polls close together) and the first tick ran.
  bool countStarted() const { return clock > firstPollTime || (clockStep == 0 && tickCount > 0); }
  bool nationFullyReported() const { return latestRegion < 0 || fullyReported(latestRegion); }
  TSeats* getNationalSeats() const { return nationalSeats.get(); }
  int projectedFor(const TLeader* candidate) const;
  int calledFor(const TLeader* candidate) const;
  // Each party's candidate in play, most projected votes first (ties in
  // the number list's descending order); parties with nobody in play are
  // left out.
  std::vector<TLeader*> ranking() const;
  TPlayer* playerOf(const TLeader* candidate) const;
  // The whole popular share (committed and leaning plus undecided, each to
  // one decimal) of the national reported count, as the scores take it.
  int popularPercent(const TLeader* candidate) const;
  // The office's title, upper-cased for the chamber's choice; "PRESIDENT"
  // when the scenario names none.
  std::string officeTitle() const;
  std::string announcement(const TLeader* candidate) const;
  // "h:mm:ss AM/PM" (seconds) or "h:mm AM/PM".
  static std::string timeText(int seconds, bool withSeconds);

  // --- state ---
  std::vector<TRegionCount> regions;
  std::unique_ptr<TSeats> nationalSeats;
  int votesNeeded = 0;
  // Seconds after midnight; the evening does not pass midnight.
  int clock = 0;
  int firstPollTime = 0;
  int lastPollTime = 0;
  int lastUpdated = 0;
  std::uint16_t clockStep = 0;
  int latestRegion = -1;
  int tickCount = 0;
  std::string timeZoneText;
  bool finished = false;

  // Per player, in game order.
  std::vector<int> projectedVotes;
  std::vector<int> calledVotes;
  int votesUpInTheAir = 0;
  bool electionCalled = false;
  TPlayer* winner = nullptr;
  bool showCallMessages = false;

 private:
  void buildTallies();
  void addTicker(const std::string& text, int index);
  void message(const std::string& text, TMessageKind kind = TMessageKind::Plain);
  void cheerFor(const TPlayer* player);
  void callElection(TLeader* top);
  int random(int n);
  bool chance(double percent);
  void revealRegion(TRegionCount& count);

  TGameXml* game;
  TRandomSource* rng;
  TPoliticalUnit* nation;
  bool inTick = false;
};
