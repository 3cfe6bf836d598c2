// The endorsers the candidates court, the offers made to them, and the
// game's box of all endorsers. Endorsers are addressed by their index in
// the box everywhere.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "shared/number_list.h"
#include "shared/quib_int_array.h"

class TEndorser;
class TGameServices;
class TLeader;
class TLineReader;
class TLineWriter;
class TParties;

// PIPs and CPs a candidate offers an endorser.
class TEndorsementOffer {
 public:
  static constexpr int kMaxPipEntries = 1000;

  TEndorsementOffer() = default;
  TEndorsementOffer(TLeader* candidate, TEndorser* endorser, std::unique_ptr<TNumberList<int>> pips, int cpAmount);

  void Save(TLineWriter& w) const;
  // Ids that no longer resolve load as no candidate (the offer is kept).
  void Load(TLineReader& r, const TParties* parties, TEndorser* endorser);

  TLeader* candidate = nullptr;
  TEndorser* endorser = nullptr;
  // Amounts, each carrying as data the TLeader whose PIPs they are.
  std::unique_ptr<TNumberList<int>> pips;
  int cpAmount = 0;
};

class TEndorser {
 public:
  static constexpr int kMaxRegions = 150;
  static constexpr int kMaxOffers = 1000;

  // The arrays have one cell per region and become the endorser's.
  TEndorser(int regionCount, int issue, int favoredPosition, int monetaryBonus, std::string name, QUIBintArray momentum,
            QUIBintArray footSoldiers, QUIBintArray soldierChance, bool hasEndDate, TDateTime endDate, int ppEffect,
            std::string description, bool allRegions, std::string reservedText, const TStrings* regionNames);
  // The bare endorser a saved text is read into.
  static std::unique_ptr<TEndorser> TEndorserForLoading();

  // The region's cell; the region count as index gives the sum.
  int GetMomentum(int region) const;
  int GetFootSoldiers(int region) const;
  // The region's cell; the region count as index gives the integer average.
  int GetChance(int region) const;
  // "endorsed" also records the candidate endorsed.
  void SetStatus(const std::string& text, int candidate);
  bool EndorsementMade() const { return endorsedCandidate != -1; }
  int GetEndorsedCandidate() const { return endorsedCandidate; }
  bool AffectsAllRegions() const { return allRegions; }
  const TStringList& GetRegionNames() const { return regionNames; }
  bool AffectsRegion(std::string_view regionName) const;
  int FindOffer(const TLeader* candidate) const;
  // A withdrawn candidate's offers go, and his PIPs leave the others' offers:
  // nothing may point at him once he is freed.
  void RemoveLeader(const TLeader* candidate);

  int GetIssue() const { return issue; }
  int GetFavoredPosition() const { return favoredPosition; }
  int GetMonetaryBonus() const { return monetaryBonus; }
  const std::string& GetName() const { return name; }
  bool GetEndDateFlag() const { return hasEndDate; }
  TDateTime GetEndDate() const { return endDate; }
  const std::string& GetStatus() const { return status; }
  int GetStatusCandidate() const { return statusCandidate; }
  const std::string& GetDescription() const { return description; }
  int GetPPEffect() const { return ppEffect; }
  int GetPPEffectPerOffer() const { return ppEffectPerOffer; }

  void Save(TLineWriter& w) const;
  void Load(TLineReader& r, const TParties* parties);
  void SaveTurnData(TLineWriter& w) const;
  void LoadTurnData(TLineReader& r, const TParties* parties);

  TDateTime startDate = 0;
  int totalFootSoldiers = 0;
  QUIBintArray soldierChance;
  TStringList regionNames;
  bool allRegions = false;
  std::string reservedText;
  std::vector<std::unique_ptr<TEndorsementOffer>> offers;
  int regionCount = 0;
  int issue = -1;
  int favoredPosition = 0;
  int monetaryBonus = 0;
  QUIBintArray momentum;
  int endorsedCandidate = -1;
  std::string name;
  bool hasEndDate = false;
  TDateTime endDate = 0;
  int ppEffect = 0;
  int ppEffectPerOffer = 0;
  std::string status = "open";
  int statusCandidate = -1;
  QUIBintArray footSoldiers;
  std::string description;

 private:
  TEndorser() = default;
  std::vector<std::unique_ptr<TEndorsementOffer>> loadOffers(TLineReader& r, const TParties* parties);
  // One endorser's per-turn lines, read apart and applied once all are read.
  struct TTurn {
    std::vector<std::unique_ptr<TEndorsementOffer>> offers;
    int endorsedCandidate = 0;
    TDateTime endDate = 0;
    std::string status;
    int statusCandidate = 0;
  };
  TTurn readTurn(TLineReader& r, const TParties* parties);
  void applyTurn(TTurn&& turn);
  friend class TEndorsersBox;
  void saveOffers(TLineWriter& w) const;
};

class TEndorsersBox {
 public:
  static constexpr int kMaxEndorsers = 1000;

  TEndorsersBox(std::vector<std::unique_ptr<TEndorser>> endorsers, TGameServices* game);
  static std::unique_ptr<TEndorsersBox> TEndorsersBoxForLoading(TGameServices* game);

  int GetCount() const { return static_cast<int>(endorsers.size()); }
  TEndorser* GetEndorser(int index) const;
  int IndexOf(const TEndorser* endorser) const;

  int GetIssue(int e) const { return at(e).GetIssue(); }
  int GetFavoredPosition(int e) const { return at(e).GetFavoredPosition(); }
  int GetMonetaryBonus(int e) const { return at(e).GetMonetaryBonus(); }
  int GetMomentum(int e, int region) const { return at(e).GetMomentum(region); }
  int GetFootSoldiers(int e, int region) const { return at(e).GetFootSoldiers(region); }
  int GetChance(int e, int region) const { return at(e).GetChance(region); }
  void SetStatus(int e, const std::string& text, int candidate) { at(e).SetStatus(text, candidate); }
  bool EndorsementMade(int e) const { return at(e).EndorsementMade(); }
  int GetEndorsedCandidate(int e) const { return at(e).GetEndorsedCandidate(); }
  const std::string& GetName(int e) const { return at(e).GetName(); }
  bool GetEndDateFlag(int e) const { return at(e).GetEndDateFlag(); }
  TDateTime GetEndDate(int e) const { return at(e).GetEndDate(); }
  const std::string& GetStatus(int e) const { return at(e).GetStatus(); }
  int GetStatusCandidate(int e) const { return at(e).GetStatusCandidate(); }
  const std::string& GetDescription(int e) const { return at(e).GetDescription(); }
  int GetPPEffectPerOffer(int e) const { return at(e).GetPPEffectPerOffer(); }
  int GetPPEffect(int e) const { return at(e).GetPPEffect(); }
  bool AffectsAllRegions(int e) const { return at(e).AffectsAllRegions(); }
  const TStringList& GetRegionNames(int e) const { return at(e).GetRegionNames(); }

  void RemoveLeader(const TLeader* candidate);

  // Appends the index of every regional endorser of the region already
  // available today.
  void GetOpenInRegion(std::string_view regionName, TNumberList<int>* list) const;
  // Appends the index of every nationwide endorser already available today.
  void GetEndorsementsInEffect(TNumberList<int>* list) const;

  // Both readers read every endorser before they change any, so a refused
  // text leaves the box as it was.
  void Save(TStrings& lines) const;
  int Load(const TStrings& lines, int first, const TParties* parties);
  void SaveTurnData(TStrings& lines) const;
  int LoadTurnData(const TStrings& lines, int first, const TParties* parties);

 private:
  explicit TEndorsersBox(TGameServices* game) : game(game) {}
  // A bad index raises EListError, as any list of the platform does.
  TEndorser& at(int e) const;
  bool available(const TEndorser& e) const;

  TGameServices* game = nullptr;
  std::vector<std::unique_ptr<TEndorser>> endorsers;
};
