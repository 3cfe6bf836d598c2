// What the players information screen shows and does, without a window:
// one candidate (or his running mate) as the current player sees him, his
// relations with the candidates of one party, the viewer's spies on him,
// and the viewer's actions on him (spies, formal coalitions, offers, his
// own running mate), with the network offers' wait for their answers.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/color.h"

class TComponent;
class TForm;
class TGameXml;
class TLeader;
class TOffer;
class TOfferLink;
class TParty;
class TPlayer;
class TViceLeader;

// Runs the offers screen modally (owned by the owner) and returns the
// offers it made to people on other machines, which the players screen
// then sends. The offers screen's unit installs it.
using TOffersScreenRunner = std::function<std::vector<TOffer*>(TComponent* owner)>;
extern TOffersScreenRunner runOffersScreen;

// The running mates a nominee may pick: those of his list still free in his
// party's pool, in his list's order.
std::vector<TViceLeader*> runningMatesToChoose(const TLeader& candidate);

class TPlayersInfoPresenter {
 public:
  // The texts of the screen, in the drawing order of their labels.
  enum Text {
    kPartyName, kIncumbent, kName, kEpTitle, kEnergy, kWhere, kHome, kScore, kHumanComputer,
    kLeadership, kIntegrity, kExperience, kIssueFamiliarity, kCharisma, kStamina, kDebating, kFrenchBonus,
    kFunds, kEstablished, kEstablishedProgress, kWellKnown, kWellKnownProgress, kDebatingProgress,
    kFamiliarityProgress, kRelationsTitle, kPartyGoal, kOfferCoalition, kInformationFor, kElectability,
    kFundsRaised, kFundsRaisedLastTurn, kTextCount
  };
  // The picture buttons, in the order of their picture lists.
  enum Button {
    kPreviousPlayer, kNextPlayer, kCreateSpy, kCoalition, kUp, kDown, kPreviousParty, kNextParty, kOffers,
    kViceLeaderData, kChangeViceLeader, kPreviousRelations, kNextRelations, kButtonCount
  };
  enum Bar { kEnergyBar, kFamiliarityBar, kDebatingBar, kEstablishedBar, kWellKnownBar, kBarCount };
  struct TBarState {
    bool shown = true;
    int value = 0;
    bool navy = false;
  };
  struct TRelationRow {
    std::string name, level, word, pact;
    TColor colour = clWhite;
  };

  static constexpr int kCoalitionCost = 2;
  // What an offer costs in the offers screen.
  static constexpr int kOfferCost = 2;
  static constexpr int kRunningMateEnergyPerPip = 50;

  // game: the running game, whose current player is the viewer; pollMode:
  // the main screen's (1 when its panel shows a party's primaries); link:
  // the network game, none outside network play; owner: of the boxes.
  TPlayersInfoPresenter(TGameXml* game, int pollMode, TOfferLink* link, TComponent* owner);
  ~TPlayersInfoPresenter();
  TPlayersInfoPresenter(const TPlayersInfoPresenter&) = delete;
  TPlayersInfoPresenter& operator=(const TPlayersInfoPresenter&) = delete;

  // The show step: the viewer's own page; a nominee without a running mate
  // chooses one at once. Registers the answer handlers in network play.
  void show();
  void refresh();

  // --- what is shown ---
  std::array<std::string, kTextCount> text;
  std::array<bool, kTextCount> textHidden{};
  std::array<bool, kButtonCount> buttonHidden{};
  std::array<TBarState, kBarCount> bars{};
  std::array<TRelationRow, 4> rows;
  std::array<std::string, 3> spyLines;
  bool euroFunds = false;
  bool establishedIconHidden = false;
  bool portraitHidden = false;
  bool coalitionMark = false;

  // --- state ---
  TGameXml* const game;
  TPlayer* viewer = nullptr;
  int viewedPartyIndex = 0;
  int viewedLeaderIndex = 0;
  bool runningMateView = false;
  int relationsPartyIndex = 0;
  int relationsRowOffset = 0;
  int runningMatePipCost = 0;
  int runningMateEnergyCost = 0;
  bool showRunningMateHint = true;

  TParty* viewedParty() const;
  TLeader* viewedCandidate() const;
  TPlayer* viewedPlayer() const;
  bool ownPage() const;

  // --- navigation ---
  void previousPlayer();
  void nextPlayer();
  void previousParty();
  void nextParty();
  void up();
  void down();
  void previousRelationsParty();
  void nextRelationsParty();
  void toggleRunningMate();

  // --- actions; each ends with a refresh unless it says otherwise ---
  void createSpy();
  // False when refused (no refresh follows).
  bool offerCoalition();
  // Runs the offers screen, then sends its network offers one by one and
  // waits for each answer. No refresh.
  void offers();
  void changeViceLeader();

  // --- answers from the network, by the sender the session stamped ---
  void onAcceptOffer(std::uint32_t sender);
  void onRejectOffer(std::uint32_t sender);

  // --- the wait for a network answer ---
  // How long an offer waits for its answer before it is withdrawn.
  std::chrono::milliseconds offerWait = std::chrono::minutes(3);
  std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };
  // Disables the screen during a wait (false) and enables it after.
  std::function<void(bool enabled)> setEnabled;
  // Makes and shows the non-modal "Waiting for response..." box.
  std::function<std::unique_ptr<TForm>(const std::string& text)> showWaitBox;
  bool waiting() const { return waitBox_ != nullptr; }

 private:
  void showCandidate();
  void showRunningMate();
  void showRelations();
  void updateArrows();
  void setTitles();
  void setBar(Bar bar, int value, int threshold, bool shown);
  void setCommonLines(TPlayer* p);
  bool hiddenValuesShown(TPlayer* p, bool spiesOffReveals) const;
  std::string fitted(const std::string& line) const;
  std::string money(int amount) const;
  std::string regionName(int region) const;
  void sendOffer(TOffer* offer);
  void waitForAnswer(TOffer* offer, std::uint32_t id, const std::string& name);
  void dropOffer(TOffer* offer);
  TOffer* openOfferTo(std::uint32_t sender) const;
  void closeWaitBox();

  int pollMode_ = 0;
  TOfferLink* link_ = nullptr;
  TComponent* owner_ = nullptr;
  std::unique_ptr<TForm> waitBox_;
};
