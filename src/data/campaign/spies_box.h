// A candidate's spies, in the order they were planted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/campaign/spy.h"
#include "platform/rtl/strings.h"

class TLineReader;

class SpiesBox {
 public:
  static constexpr int kMaxSpiesPerTarget = 3;
  // Spies a saved text may hold: three on each of 32 players.
  static constexpr int kMaxSpies = 3 * 32;

  explicit SpiesBox(int costUnit);
  // The loading form; Load fills every field.
  static std::unique_ptr<SpiesBox> SpiesBoxForLoading();

  // Plants a spy on the target; false, with nothing changed, when three are
  // already on it.
  bool AddSpy(int target);
  void RemoveSpy(int i);
  int CountSpiesOn(int target) const;
  // Above 0 when a spy is inside the target's headquarters.
  int CountInfiltratedOn(int target) const;
  bool HasSpyTrying(int target) const { return FindTryingSpy(target) >= 0; }
  // The first spy on the target still trying; -1 when none.
  int FindTryingSpy(int target) const;
  // The news of a successful roll, else an empty text.
  std::string TryInfiltrate(int i);

  int GetCount() const { return static_cast<int>(spies.size()); }
  bool IsTrying(int i) const;
  int GetSpyTarget(int i) const;
  void SetSpyTarget(int i, int target);
  int GetSpyUpkeep(int i) const;
  int GetSpyChance(int i) const;

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int first);
  // Leaves the box as it was when the text is malformed.
  void Load(TLineReader& reader);

  std::vector<std::unique_ptr<Spy>> spies;
  int costUnit = 0;

 private:
  Spy* at(int i, const char* where) const;
};
