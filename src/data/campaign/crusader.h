// A well-known supporter hired to barnstorm for the candidate: where he is,
// how much longer he crusades, his energy and the days he spent per region.
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/strings.h"
#include "shared/quib_int_array.h"

class TLineReader;

class Crusader {
 public:
  static constexpr int kMaxEnergy = 10;
  static constexpr int kStrategyMode = 1;

  // A new crusader with one visit cell per region.
  explicit Crusader(int regionCount);
  // The loading form (empty name); Load fills every field.
  static std::unique_ptr<Crusader> CrusaderForLoading();

  // "Barnstorming", "Resting", else "None".
  std::string GetStatusText() const;
  // "Strategy", else "Error".
  std::string GetModeText() const;
  void ToggleStatus();
  bool IsResting() const { return status == 1; }
  void LoseEnergy(int n);
  void GainEnergy(int n);

  int GetRegionVisits(int region) const { return regionVisits.getValue(region); }
  void AddRegionVisit(int region) { regionVisits.incrementValue(region, 1); }
  void SetAllRegionVisits(int value) { regionVisits.setAllValues(value); }

  int GetDaysLeft() const { return daysLeft; }
  void SetDaysLeft(int value) { daysLeft = value; }
  int GetBasePower() const { return basePower; }
  void SetBasePower(int value) { basePower = value; }
  int GetEnergy() const { return energy; }
  const std::string& GetName() const { return name; }
  void SetName(const std::string& value) { name = value; }
  int GetRegion() const { return region; }
  void SetRegion(int value) { region = value; }
  int GetStatus() const { return status; }
  void SetStatus(int value) { status = value; }
  int GetMode() const { return mode; }
  void SetMode(int value) { mode = value; }

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int first);
  // Leaves the crusader as he was when the text is malformed.
  void Load(TLineReader& reader);

  int daysLeft = 0;
  int basePower = 0;
  int energy = kMaxEnergy;
  int mode = kStrategyMode;
  std::string name = "Mr. Man";
  int reserved = -1;
  // Saved and restored, never charged.
  int costValue = 0;
  // 0 barnstorming, 1 resting.
  int status = 0;
  int region = 0;
  QUIBintArray regionVisits;

 private:
  struct ForLoading {};
  explicit Crusader(ForLoading) : name() {}
};
