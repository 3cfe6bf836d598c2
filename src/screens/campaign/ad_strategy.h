// What the ad strategy screen does for one ad of the current player: the
// line of each region (seats, name, power, the ad's state there, runs and
// free credits) and switching the ad on and off region by region, on free
// credits or from the electoral strategy. Every switch goes straight into
// the model through TGameXml::setAdInRegion.
#pragma once

#include <string>
#include <vector>

#include "screens/kit/screen_prompts.h"

class AdBox;
class TGameXml;
class TParty;
class TPlayer;
class TPoliticalUnit;

class TAdStrategy {
 public:
  static constexpr const char* kSelectFirst = "Select a region from the list first.";
  static constexpr const char* kBanned = "Government regulations do not allow ads to be run at this date in the campaign.";
  static constexpr const char* kNoFunds = "You don't have enough funds to run this ad.";
  static constexpr const char* kBackfired = "This ad has backfired, and can't be run.";
  static constexpr const char* kRunAgain = "You have set this ad to run again, and it is no longer halted.";
  static constexpr const char* kPowerZero =
      "Note: Some regions selected have a Power of 0 for this ad, and will lose as many voters as they gain.";
  static constexpr const char* kFreeMode =
      "Click the Add/Remove buttons to use free credits in those regions. Click this button again to return to "
      "regular mode.";
  static constexpr const char* kEmptyStrategy = "No regions are in your strategy. Add regions to your strategy first.";

  // primariesView: the main screen shows the primaries of viewParty; the
  // seat column then counts that party's contest.
  TAdStrategy(TGameXml* game, int adIndex, bool primariesView, TParty* viewParty, TScreenPrompts prompts);

  // Showing: free-credit mode off, the strategy the view suggests, and an
  // ad aimed at a candidate with whom the player has a pact switched off
  // everywhere; then the lines.
  void open();

  int adIndex() const { return ad_; }
  bool universal() const;
  std::string title() const;
  std::string hint() const;

  // One line per region, rebuilt after every action.
  const std::vector<std::string>& lines() const { return lines_; }
  bool freeCreditsShown() const { return freeCreditsShown_; }
  const std::string& freeCreditsText() const { return freeCreditsText_; }
  bool freeCreditMode() const { return freeCreditMode_; }
  // Set: the general-election strategy; clear: the primaries strategy.
  bool generalStrategy() const { return generalStrategy_; }

  // False, after the pact message, when the ad aims at a candidate the
  // player has a non-aggression pact with.
  bool checkPact();

  // The list's selection (line numbers in list order) and its focused line
  // (-1 none). Returns the regions switched on, -1 when refused.
  int addSelected(const std::vector<int>& selected, int focused);
  int addAll();
  void removeSelected(const std::vector<int>& selected, int focused);
  void removeAll();
  void toggleFreeCredits();
  // The strategy's regions whose contest is still to come, added as the
  // selection; the success message only when a region was switched on.
  void addStrategyRegions();
  void toggleStrategyMode() { generalStrategy_ = !generalStrategy_; }
  // The lines the strategy button selects.
  std::vector<int> strategyLines() const;

  void fillLines();
  // How often the lines were rebuilt: a refused action rebuilds nothing.
  int fills() const { return fills_; }

 private:
  TPlayer* player() const;
  AdBox& box() const;
  TPoliticalUnit* region(int line) const;
  int lineCount() const;
  int powerIn(int region) const;
  bool reachedLimit(int region) const;
  // The halted-ad checks of switching on; false when refused.
  bool unhalt(bool tellRunAgain);
  void switchRegion(int region, bool on);

  TGameXml* game_;
  int ad_;
  bool primariesView_;
  TParty* viewParty_;
  TScreenPrompts prompts_;
  bool freeCreditMode_ = false;
  bool generalStrategy_ = true;
  bool freeCreditsShown_ = false;
  std::string freeCreditsText_;
  std::vector<std::string> lines_;
  int fills_ = 0;
};

// " " + seats (3 wide) + " " + name (31 wide, or 29 and "..") + " ".
std::string adStrategyLineStart(const std::string& seats, const std::string& name);
