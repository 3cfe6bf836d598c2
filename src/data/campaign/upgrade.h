// A small progress tracker: advanced a step a day toward a threshold, it
// reaches the next of a fixed number of levels. Crusader hires, foot-soldier
// recruiting and a region's campaign command run on it; the owners read and
// write its fields directly (an owner puts `level` back to 0 after a level-up
// to run it again, and the recruiting owner sets `progressPerStep`).
#pragma once

#include <memory>

#include "platform/rtl/strings.h"

class TLineReader;

class Upgrade {
 public:
  // Levels and list entries a saved text may ask for.
  static constexpr int kMaxLevels = 100;
  // Progress, thresholds and steps a saved text may hold; far above any
  // the game sets.
  static constexpr int kMaxProgress = 1000000;

  Upgrade() = default;
  // The loading form; Load fills every field.
  static std::unique_ptr<Upgrade> UpgradeForLoading();

  // Switches the upgrade over; true when it was switched on. An upgrade at
  // its last named level stays off.
  bool Toggle();
  // One step of progress; true when a level was reached by this step.
  bool Advance();
  bool IsBelowTopLevel() const { return level != levelCount; }

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int first);
  // Leaves the upgrade as it was when the text is malformed.
  void Load(TLineReader& reader);
  // A new upgrade read from the reader's lines.
  static std::unique_ptr<Upgrade> Read(TLineReader& reader);

  int levelCount = 1;
  int level = 0;
  int levelValue = 0;
  int progress = 0;
  int threshold = 10;
  int progressPerStep = 1;
  int active = 0;
  int reserved1 = 0;
  int continueAfterLevel = 1;
  int reserved2 = 1;
  // Names of the levels from level 0 up (may be empty).
  TStringList levelNames;
  // Entry k: progress needed for the step from level k to level k + 1.
  TStringList thresholds;
  // Entry k: the value of level k + 1.
  TStringList levelValues;

 private:
  static void readInto(Upgrade& u, TLineReader& r);
};
