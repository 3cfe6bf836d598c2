// The poll graphs screen: the private poll history of the region selected
// on the map as a line graph over the last ten polls at most, one line per
// chosen candidate (a party's primaries) or party (the general election),
// the current player's own line and the undecided voters. Nothing of the
// game changes; the poll mode and party chosen here are the screen's own.
#pragma once

#include <memory>
#include <vector>

#include "platform/forms/form.h"
#include "screens/main/main_screen_view.h"

class TBitmap;
class TImage;
class TLeader;
class TListBox;
class TParty;
class TPollData;
class TPoliticalUnit;
struct TPollSeries;

class TgraphsForm : public TForm {
 public:
  TgraphsForm(TComponent* owner, const TMainScreenView& view);
  ~TgraphsForm() override;

  TImage* graphImage;
  TListBox* PlayersListBox;
  TImage* AllImage;
  TImage* NoneImage;
  TImage* TogglePrimariesImage;
  TImage* partyImage;
  TImage* previousPartyImage;
  TImage* nextPartyImage;
  TImage* doneImage;

  int pollMode() const { return pollMode_; }
  TParty* party() const { return party_; }
  const std::vector<TPollData*>& polls() const { return polls_; }
  // The lines of the last drawing, the current player's first, in order;
  // the undecided line is not among them.
  const std::vector<void*>& drawnEntities() const { return entities_; }
  int drawnPollCount() const { return static_cast<int>(polls_.size()); }

  void FormShow(TObject* sender);
  void FormPaint(TObject* sender);
  void PlayersListBoxClick(TObject* sender);
  void AddAllButtonClick(TObject* sender);
  void AddNoneButtonClick(TObject* sender);
  void RedrawGraphButtonClick(TObject* sender);
  void TogglePrimariesButtonClick(TObject* sender);
  void previousPartyImageMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void nextPartyImageMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void continueImageClick(TObject* sender);

 private:
  void showPartyPicture();
  void fillList();
  void stepParty(int by);
  TLeader* ownLeader() const;
  TParty* ownParty() const;

  TMainScreenView view_;
  int pollMode_ = 0;
  TParty* party_ = nullptr;
  TPoliticalUnit* region_ = nullptr;
  std::vector<TPollData*> polls_;
  std::vector<void*> entities_;
  std::unique_ptr<TBitmap> cleanBackground_;
};
