// What the endorsers screen shows and does, apart from its window: the
// endorsers of the selected region (or the nation), three rows at a time,
// every candidate's score with each, and the current candidate's offers of
// command points and influence points to the one he selects.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "screens/campaign/pip_table.h"

class EndorserOfferBox;
class TEndorsersBox;
class TGameXml;
class TLeader;
class TPlayer;

struct TEndorserColumn {
  bool filled = false;
  int player = -1;  // the candidate's player number, for his portrait
  std::string name;
  int score = 0;
  std::string position;
};

struct TEndorserRow {
  int endorser = -1;  // -1: an empty row
  bool influenceHidden = true;
  bool detailsHidden = true;
  int issue = -1;
  std::string name;
  std::string issueLine;
  std::string bonus;
  std::array<TEndorserColumn, 4> columns;
};

class TEndorsersPresenter {
 public:
  static constexpr int kRows = 3;
  static constexpr int kColumns = 4;
  static constexpr int kMaxCPPerTurn = 5;

  // selectedRegion: a region index, or the region count for the nation.
  TEndorsersPresenter(TGameXml& game, TPlayer& player, int selectedRegion);

  const std::string& caption() const { return caption_; }
  // The region the caption names (empty for the national list).
  const std::string& captionName() const { return captionName_; }
  const std::vector<int>& shown() const { return shown_; }
  int endorserOffset() const { return endorserOffset_; }
  int candidateOffset() const { return candidateOffset_; }
  int selected() const { return selected_; }
  const TLeader* source() const { return source_; }
  int cpOfferedThisTurn() const { return cpThisTurn_; }

  TEndorserRow row(int r) const;
  // The row whose endorser is the selected one, -1 when it is scrolled away.
  int highlightedRow() const;
  // The scroll arrows: up and down for the players, then for the endorsers.
  bool playersUpHidden() const;
  bool playersDownHidden() const;
  bool endorsersUpHidden() const;
  bool endorsersDownHidden() const;
  std::array<TPipTableRow, 4> pipTable() const;
  int pipsOffered() const;
  int cpsOffered() const;
  // "Issue - name" of the selected endorser; empty without one.
  std::string offerHeading() const;

  void scrollPlayers(int direction);
  void scrollEndorsers(int direction);
  // The Influence button of a row; a message when refused.
  std::string influence(int r);
  void selectSource(int tableRow);
  // Left offers one, right takes one back; a message when refused.
  std::string offerCP(bool left);
  void offerPIP(bool left);

 private:
  EndorserOfferBox& offers() const;
  TEndorsersBox& box() const;
  std::vector<std::pair<int, TLeader*>> scores(int endorser) const;
  std::string bonusLine(int endorser) const;
  int heldAtOpening(const TLeader* source) const;

  TGameXml& game_;
  TPlayer& player_;
  int region_;
  std::string caption_;
  std::string captionName_;
  std::vector<int> shown_;
  int endorserOffset_ = 0;
  int candidateOffset_ = 0;
  int selected_ = -1;
  TLeader* source_ = nullptr;
  int cpThisTurn_ = 0;
  std::vector<std::pair<const TLeader*, int>> stockAtOpening_;
};
