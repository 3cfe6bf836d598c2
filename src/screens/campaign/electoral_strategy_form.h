// The electoral strategy screen: the current candidate's targeted regions
// (upper list) and the others (lower list), for the general election or his
// party's primaries, each line with the region's seats, poll margin, visits
// and standing (and in the primaries the contest's date). Selected lines
// move between the lists; the strategy's targeted flags are all it writes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "screens/main/main_screen_view.h"

class ElectoralStrategy;
class TGameXml;
class TImage;
class TLabel;
class TListBox;
class TMainScreenHost;
class TPlayer;
class TPollData;
class TPoliticalUnit;

class TElectoralStrategyPresenter {
 public:
  // The key of a region whose party contest is over (or that has none).
  static constexpr int kHeldKey = 999999;

  struct Entry {
    int key = 0;
    TPoliticalUnit* region = nullptr;
  };

  // Mode 1 the primaries strategy, 0 the general election's; primaries
  // mode needs a game with primaries.
  TElectoralStrategyPresenter(TGameXml* game, int mode);

  int mode() const { return mode_; }
  TPlayer* player() const;
  ElectoralStrategy* strategy() const;
  TPollData* poll() const;
  std::string title() const;

  // Both lists anew from the strategy, each ascending by key; equal keys
  // in the order the number list's sort leaves them.
  void sort();
  const std::vector<Entry>& inList() const { return in_; }
  const std::vector<Entry>& outList() const { return out_; }
  std::vector<std::string> lines(const std::vector<Entry>& list) const;
  std::string line(const TPoliticalUnit* region) const;
  std::string neededText() const;
  std::string inLeadText() const;
  std::string inStrategyText() const;

  // The regions of the given rows of a list targeted (or not); then sorted.
  void setTargeted(const std::vector<Entry>& list, const std::vector<int>& rows, bool targeted);
  void toggleMode();
  // Primaries: the contest's day, kHeldKey once held; general: the lead margin.
  int key(const TPoliticalUnit* region) const;

 private:

  TGameXml* game_;
  int mode_;
  std::vector<Entry> in_;
  std::vector<Entry> out_;
};

class TElectoralStrategyForm : public TForm {
 public:
  static constexpr const char* kHelp =
      "Click a line to select / deselect a region. You can click multiple lines. Press F1 for help.";
  static constexpr const char* kNoLine = "Select a line first.";

  TElectoralStrategyForm(TComponent* owner, const TMainScreenView& view);
  ~TElectoralStrategyForm() override;

  std::unique_ptr<TElectoralStrategyPresenter> presenter;

  TListBox* electoralStrategyRegionsListBox;
  TListBox* notElectoralStrategyRegionsListBox;
  TImage* removeFromStrategyImage;
  TImage* addToStrategyImage;
  TImage* TogglePrimariesOrGeneralImage;
  TImage* doneImage;
  TLabel* inStrategyTitleLabel;
  TLabel* notInStrategyTitleLabel;
  TLabel* electVotesNeededLabel;
  TLabel* totalVotesInLeadLabel;
  TLabel* totalInElectoralStrategyLabel;
  TLabel* helpLabel;

  void FormShow(TObject* sender);
  void FormPaint(TObject* sender);
  void removeFromStrategyImageClick(TObject* sender);
  void addToStrategyImageClick(TObject* sender);
  void TogglePrimariesOrGeneralImageClick(TObject* sender);
  void doneImageClick(TObject* sender);
  // The lists and the totals from the presenter.
  void fillLists();

 private:
  void move(TListBox* source, const std::vector<TElectoralStrategyPresenter::Entry>& list, bool targeted);

  TMainScreenView view_;
};

// The main screen's Strategy button; the map follows the new strategy.
void strategyButtonClick(TMainScreenHost& host, const TMainScreenView& view);
