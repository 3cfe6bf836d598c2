// A candidate's record of one region: the region's campaign command and his
// foot soldiers there.
#pragma once

#include <array>
#include <memory>

#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/upgrade.h"
#include "platform/rtl/strings.h"

class TLineReader;

class RegionInfo {
 public:
  // Box slots; only the first holds a box.
  static constexpr int kBoxSlots = 4;

  RegionInfo();
  // The loading form: nothing made until Load fills the record (a player
  // reads one for every region).
  static std::unique_ptr<RegionInfo> RegionInfoForLoading();

  // True when a foot soldier joined.
  bool AdvanceRecruiting(int power) { return footSoldierBoxes[0]->AdvanceRecruiting(power); }
  int GetFootSoldierCount() const { return footSoldierBoxes[0]->GetCount(); }
  FootSoldiersBox* GetFootSoldiersBox() const { return footSoldierBoxes[0].get(); }

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int first);
  // Leaves the record as it was when the text is malformed.
  void Load(TLineReader& reader);

  // "None", "Outpost", "War-room", "Comm Center", "Headquarters"; switched
  // on and off by the foot-soldier screen only.
  std::unique_ptr<Upgrade> campaignCommand;
  std::array<std::unique_ptr<FootSoldiersBox>, kBoxSlots> footSoldierBoxes;

 private:
  struct TForLoading {};
  explicit RegionInfo(TForLoading) {}
};
