// The players information screen: a thin skinned face over
// TPlayersInfoPresenter. Its controls are hot spots and text places only;
// the screen paints everything into its back buffer.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "screens/information/players_info.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_screen_view.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TImage;
class TImageList;
class TLabel;
class TMainScreenHost;
class TOfferLink;
class TShape;

class TplayersInfoForm : public TForm {
 public:
  using P = TPlayersInfoPresenter;

  // view: the game, poll mode and graphics folder; link: the network game,
  // none outside network play.
  TplayersInfoForm(TComponent* owner, const TMainScreenView& view, TOfferLink* link = nullptr);
  ~TplayersInfoForm() override;

  TPlayersInfoPresenter presenter;

  std::array<TLabel*, P::kTextCount> labels{};
  std::array<TImage*, P::kButtonCount> buttons{};
  // Icon hot spots, in the order of their pictures.
  enum Icon {
    kLeadershipIcon, kIntegrityIcon, kExperienceIcon, kIssueFamiliarityIcon, kCharismaIcon, kStaminaIcon,
    kDebatingIcon, kFundsIcon, kEstablishedIcon, kFundsEuroIcon, kStaminaGermanIcon, kWellKnownIcon, kIconCount
  };
  std::array<TImage*, kIconCount> icons{};
  std::array<std::array<TLabel*, 4>, 4> rowLabels{};  // [row][name, level, word, pact]
  std::array<TLabel*, 3> spyLabels{};
  // The party goal's second line, where the candidate's page has no other.
  TLabel* goalSecondLine = nullptr;
  std::array<TShape*, P::kBarCount> backBars{};
  std::array<TShape*, P::kBarCount> frontBars{};
  TImage* doneImage;
  TImage* candidateImage;
  TLabel* helpLabel;

  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  const QUIBintArray& hoverStates() const { return spots_.buttonStates; }

  void FormShow(TObject* sender);
  void Image2Click(TObject* sender);
  // Copies the presenter's state into the controls and composes the face.
  void composeScreen();

 private:
  void act(void (TPlayersInfoPresenter::*action)());
  void setHints();
  void takeState();

  TMainScreenView view_;
  std::unique_ptr<TBitmap> backBuffer_;
  std::unique_ptr<TBitmap> background_;
  TScreenHotSpots spots_{P::kButtonCount};
  std::unique_ptr<TImageList> iconCells_;
  THotSpotList iconList_;
};

extern TplayersInfoForm* playersInfoForm;

// The players button: the screen over the current player, then the main
// screen drops his rejected offers and keeps the running mate's costs.
void playersButtonClick(TMainScreenHost& host);
