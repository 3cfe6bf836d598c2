// What the crusaders screen shows and does, apart from its window: the hire
// under way, the hired crusaders' lines, and the hire button's start and
// cancel with their command and influence points.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

class CrusadersBox;
class TGameXml;
class TPlayer;

struct TCrusaderRow {
  bool filled = false;
  std::string activity;  // unfitted; the form fits it to its room
  std::string name;
  std::string power;
};

struct TCrusaderTexts {
  bool hiring = false;
  int progress = 0;
  int progressNeeded = 0;
  std::string headline;  // "Creating Crusader ..."
  std::string cpPerDay;
  std::string progressText;
  std::string pipCost;
  std::string lastsFor;
  std::array<TCrusaderRow, 5> rows;
};

class TCrusadersPresenter {
 public:
  // Answers the chosen line of the pick list, or -1 when it was cancelled.
  using TPicker =
      std::function<int(const std::string& title, const std::string& caption, const std::vector<std::string>& lines)>;

  struct TOutcome {
    std::string message;  // for the game's message box; empty for none
    bool hired = false;   // the hire sound plays
  };

  TCrusadersPresenter(TGameXml& game, TPlayer& player);

  CrusadersBox& box() const;
  TCrusaderTexts texts() const;
  // Points the hire under way takes this turn.
  int commitment() const;
  // The hire button: cancels the hire under way, or offers the available
  // crusaders and starts the chosen one's hire.
  TOutcome hireClick(const TPicker& pick);

 private:
  TGameXml& game_;
  TPlayer& player_;
};
