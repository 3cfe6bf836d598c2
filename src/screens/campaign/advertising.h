// What the advertising screen does for the current player's ads: the one ad
// in production (always the box's last), the finished ads four to a page,
// their texts and information, and the actions on them. The form draws
// what this computes and routes its buttons here.
#pragma once

#include <string>
#include <vector>

#include "screens/campaign/theme_form.h"
#include "screens/kit/screen_prompts.h"

class AdBox;
class TGameXml;
class TParty;
class TPlayer;

struct TAdRowTexts {
  int ad = -1;  // -1: the row is empty
  std::string issuePerson;
  std::string power;
  std::string intensity;
  std::string broadcast;
  std::string status;
};

struct TAdInfoTexts {
  std::string productionCost;
  std::string runningCost;
  std::string powerRatio;
  std::string turnsToStart;
  std::string turnsToStop;
};

struct TAdProductionTexts {
  std::string caption;  // not yet fitted to the production frame
  std::string daysToMake;
  std::string budget;
  std::string chance;
  std::string typeName;
  std::string adsCanCreateNow;
};

class TAdvertising {
 public:
  static constexpr int kRows = 4;
  static constexpr const char* kTooMany = "Too many ads! Delete an add first.";
  static constexpr const char* kRunning =
      "Ad running. Click 'Where', then click 'Remove All'. If necessary, then wait number of turns until ad has "
      "stopped, as indicated.";
  static constexpr const char* kDeleteQuestion = "Are you sure you want to delete this ad?";

  // primariesView: the main screen shows the primaries of viewParty; the
  // average power then weighs regions by that party's contests.
  TAdvertising(TGameXml* game, bool primariesView, TParty* viewParty, TScreenPrompts prompts);

  // The focus chooser; until one is set, no ad can be started.
  TFocusChooser chooseFocus;
  // Played when a new ad is accepted.
  std::function<void()> playNewAdSound;

  // Showing: page 0; the ad in production worked on, or nothing selected.
  void show();

  int pageStart() const { return pageStart_; }
  // 0..3 a row's information; -1 none; -2 the ad in production.
  int infoSelection() const { return info_; }
  TPlayer* player() const;
  AdBox& box() const;
  bool producing() const;
  // The ad in production, -1 when none (asked only then: the box reports
  // the question without one).
  int adInProduction() const;
  int typeCount() const;

  // Hidden marks.
  bool budgetButtonShown() const;
  bool typeButtonShown() const;
  bool upArrowShown() const { return pageStart_ > 0; }
  bool downArrowShown() const;
  bool canCreateNow() const;

  TAdProductionTexts productionTexts() const;
  TAdRowTexts rowTexts(int row) const;
  // Empty texts unless a row's information is selected.
  TAdInfoTexts infoTexts() const;
  // The produced ad's type description, shown while it is worked on.
  std::string blurb() const;
  // Tenths of the ad's power over the regions it is on air in, weighted by
  // their seats; 0 when it is on air nowhere.
  int averagePower(int ad) const;
  // The ad of a row, -1 when the row is empty.
  int adOfRow(int row) const;

  // --- actions ---
  void toggleAd();
  void changeBudget();
  void changeType();
  void createNow();
  void deleteAd(int row);
  void showInfo(int row) { info_ = row; }
  void pageUp();
  void pageDown();

 private:
  int own() const;
  std::string focusTargetText(int ad) const;
  std::string typeNameOf(int ad) const;
  std::string money(int amount) const;
  // The power figure of the row's texts: tenths with regionalism, else the
  // power in the first region.
  double powerFigure(int ad) const;
  void startNewAd();
  // Removes the ad and releases the insight it was given: the subjects whose
  // insight marks were set while it was being made (marksBefore), else its
  // focus.
  void discardAd(int ad, const std::vector<bool>* marksBefore);
  std::vector<bool> insightMarks() const;

  TGameXml* game_;
  bool primariesView_;
  TParty* viewParty_;
  TScreenPrompts prompts_;
  int pageStart_ = 0;
  int info_ = -1;
};

// "Ave. Power: " + tenths as "w.t", or "---" for 0.
std::string averagePowerText(int tenths);
