// A spy planted in an opponent's headquarters: it tries to get in, with a
// chance that grows every day, and costs its owner money every turn.
#pragma once

#include <memory>

#include "platform/rtl/strings.h"

class TLineReader;

class Spy {
 public:
  Spy(int costUnit, int target);
  // The loading form; Load fills every field.
  static std::unique_ptr<Spy> SpyForLoading();

  // One infiltration roll at the grown chance; true when the spy got in.
  bool TryInfiltrate();
  int GetUpkeep() const { return upkeep; }
  int GetTarget() const { return targetPlayer; }
  void SetTarget(int value) { targetPlayer = value; }
  bool IsTrying() const { return infiltrated == 0; }
  int GetChance() const { return infiltrationChance; }

  void Save(TStrings& list) const;
  // Returns the line after the last.
  int Load(const TStrings& list, int first);
  // Leaves the spy as it was when the text is malformed.
  void Load(TLineReader& reader);

  int targetPlayer = 0;
  int successes = 0;
  int upkeep = 0;
  int infiltrated = 0;
  int infiltrationChance = 1;

 private:
  Spy() = default;
};
