/*
 * Builds a candidate's record of one region with a four-level campaign command and one
 * foot-soldier box, and writes and reads it as saved-state lines. Save writes the command, three
 * zeros for the empty slots, a box count of 1 and the first box; Load reads that order back and
 * accepts one to four boxes.
 */
#include "data/regions/region_info.h"

#include "shared/saved_state.h"

RegionInfo::RegionInfo() : campaignCommand(std::make_unique<Upgrade>()) {
  campaignCommand->levelCount = 4;
  for (const char* name : {"None", "Outpost", "War-room", "Comm Center", "Headquarters"})
    campaignCommand->levelNames.Add(name);
  for (const char* value : {"0", "1", "2", "3"}) {
    campaignCommand->thresholds.Add("3");
    campaignCommand->levelValues.Add(value);
  }
  footSoldierBoxes[0] = std::make_unique<FootSoldiersBox>();
}

std::unique_ptr<RegionInfo> RegionInfo::RegionInfoForLoading() {
  return std::unique_ptr<RegionInfo>(new RegionInfo(TForLoading{}));
}

void RegionInfo::Save(TStrings& list) const {
  TLineWriter w(list);
  campaignCommand->Save(list);
  for (int i = 1; i < kBoxSlots; ++i) w.Int(0);
  w.Int(1);
  footSoldierBoxes[0]->Save(list);
}

int RegionInfo::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  Load(r);
  return r.Position();
}

void RegionInfo::Load(TLineReader& r) {
  auto command = Upgrade::Read(r);
  for (int i = 1; i < kBoxSlots; ++i) r.Int(-kSavedNumber, kSavedNumber);
  // The first slot must hold a box; there are no more slots than four.
  const int boxes = r.Int(1, kBoxSlots);
  std::array<std::unique_ptr<FootSoldiersBox>, kBoxSlots> loaded;
  for (int i = 0; i < boxes; ++i) loaded[i] = FootSoldiersBox::Read(r);
  // Members are replaced only after every line has been read, which is what keeps the record whole
  // when reading stops early.
  campaignCommand = std::move(command);
  footSoldierBoxes = std::move(loaded);
}
