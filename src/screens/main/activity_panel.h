// The activity panel: the day-by-day schedule of the current player's
// candidate or running mate for the turn, edited in a panel that lives in
// the main screen's upper right area while the map stays usable. Every
// change goes straight into the person's activity list; there is no OK.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/gfx/geometry.h"
#include "screens/campaign/focus_chooser.h"

class TActivity;
class TBitmap;
class TGameXml;
class TImageButton;
class TImageList;
class TLabel;
class TMainScreenHost;
class TPlayer;
class TShape;

// The schedule's rules over one person's activity list.
class TActivitySchedule {
 public:
  static constexpr const char* kNeedsRegion =
      "This activity requires a selected region. Select a region on the main map first, then click the activity "
      "button.";
  static constexpr const char* kNoCPs = "Not enough CPs!";

  // Messages go to the owner's boxes.
  TActivitySchedule(TGameXml* game, TPlayer* player, bool runningMate, TComponent* owner);

  TFocusAsk chooseFocus;
  // The main map's selection; the number of regions is the whole country.
  int selectedRegion = 0;
  int selected = -1;

  bool runningMate() const { return runningMate_; }
  std::string lastName() const;
  int count() const;
  TActivity* at(int index) const;
  // The turn's days are taken.
  bool full() const;

  // A click on an available activity; true when it was scheduled.
  bool add(const TActivity& chosenTemplate);
  // The selected entry's focus chosen again.
  void edit();
  // The selected entry, when it may be moved, goes with its points.
  bool remove();
  // Both must be movable; the selection follows the moved entry.
  bool exchange(int from, int to);
  // Dates and places, day by day from today.
  void walk();
  bool deleteShown() const;
  bool editShown() const;

  // "   Mon:   Barnstorming".
  std::string buttonText(int index) const;
  struct Info {
    std::string name, focus[3], commandPoints, energyPoints, cost, newsChance, location;
  };
  Info info() const;

 private:
  bool chooseFocusFor(TActivity& activity);
  void prepare(TActivity& activity);
  int insert(std::unique_ptr<TActivity> activity);
  int location() const;

  TGameXml* game_;
  TPlayer* player_;
  bool runningMate_;
  TComponent* owner_;
};

// The grid of available buttons: left and top of button k, 32 x 32.
std::vector<TPoint> availableGrid(int areaLeft, int areaTop, int areaWidth, int count);
// The schedule buttons stacked over the area: heights split evenly, the
// first ones a pixel higher while the remainder lasts.
std::vector<TRect> scheduleRects(int areaLeft, int areaTop, int areaWidth, int areaHeight, int count);

class TActivtyForm : public TForm {
 public:
  static constexpr int kHeading = 30;

  TActivtyForm(TComponent* owner, TMainScreenHost* host);
  ~TActivtyForm() override;

  void setLeader(TPlayer* player);
  void setViceLeader(TPlayer* player);
  void addActivityButton(TActivity* chosenTemplate);
  void setSelectedRegion(int region);
  // The main screen's background picture, drawn unscaled behind the panel.
  void setBackground(const TBitmap* picture);
  // The focus chooser's row pictures.
  const TImageList* issueImages = nullptr;

  TActivitySchedule* schedule() const { return schedule_.get(); }
  // Lays out the grid and the schedule and refreshes the information.
  void layoutAll();

  std::vector<TImageButton*> availableButtons;
  std::vector<TImageButton*> scheduleButtons;
  TImageButton *editButton, *deleteButton, *closeButton;
  TLabel *titleLabel, *ActivityName, *CommandPoints, *EnergyPoints, *ActivityCostLabel, *ChanceOfNews, *Location;
  std::array<TLabel*, 3> ActivityFocus{};
  TShape *headingShape, *availableShape, *scheduleShape, *infoShape;

  void FormResize(TObject* sender);
  void FormPaint(TObject* sender);
  void FormKeyUp(TObject* sender, unsigned short& key, TShiftState shift);
  void availableClick(int index);
  void scheduleEnter(int index);
  void dropOn(int from, int to);
  void editClick();
  void deleteClick();

 private:
  void personChosen(TPlayer* player, bool runningMate);
  void syncScheduleButtons();
  void layoutAvailableButtons();
  void layoutSchedule();
  void showActivityInfo();
  void changed();

  TMainScreenHost* host_;
  std::unique_ptr<TActivitySchedule> schedule_;
  std::vector<TActivity*> templates_;
  std::unique_ptr<TBitmap> background_;
  int selectedRegion_ = 0;
  bool focusOnSchedule_ = false;
  int dragFrom_ = -1;
};

// Where the main screen puts the panel, and what it draws behind it.
struct TActivityPanelPlace {
  TRect area;
  const TBitmap* background = nullptr;
  // The main screen's issue pictures, for the focus chooser's rows.
  const TImageList* issueImages = nullptr;
};
// The two activity buttons of the main screen: closes the panel when it is
// open and visible, else opens a new one for the button's person.
void activityPanelButtonClick(TMainScreenHost& host, std::unique_ptr<TActivtyForm>& panel, bool leaderButton,
                              const TActivityPanelPlace& place);
