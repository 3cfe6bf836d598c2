// What the foot soldiers screen shows and does for one region, apart from
// its window: the recruiting under way with its command points, and each
// soldier's task, power or money raised.
#pragma once

#include <array>
#include <string>

class FootSoldiersBox;
class TGameXml;
class TPlayer;

struct TFootSoldierRow {
  bool filled = false;
  std::string activity;
  std::string power;
  std::string daysLeft;
  std::string focus;
};

struct TFootSoldierTexts {
  std::string regionLine;
  std::string morale;
  bool recruiting = false;
  int progress = 0;
  int progressNeeded = 0;
  std::string headline;
  std::string cpPerDay;
  std::string progressText;
  std::array<TFootSoldierRow, 5> rows;
  std::string governor;
};

class TFootSoldiersPresenter {
 public:
  static constexpr const char* kAutoFundraising = "AutoFundraising";
  static constexpr const char* kElectionBonus =
      "Each Footsoldier increases turnout for election based on Established.";

  struct TOutcome {
    std::string message;
    bool started = false;  // the recruiting sound plays
  };

  // The region must be one of the game's regions, not the nation.
  TFootSoldiersPresenter(TGameXml& game, TPlayer& player, int region);

  FootSoldiersBox& box() const;
  int moraleOffset() const;
  std::string regionName() const;
  TFootSoldierTexts texts() const;
  // Points recruiting takes this turn.
  int commitment() const;
  TOutcome recruitClick();
  // A change button; rows without a soldier do nothing.
  TOutcome changeTaskClick(int row);

 private:
  TFootSoldierRow row(int i) const;

  TGameXml& game_;
  TPlayer& player_;
  int region_;
};
