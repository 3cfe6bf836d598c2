// A local volunteer who serves the candidate for 30 days in one region,
// campaigning or fundraising.
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/strings.h"

class TLineReader;

class FootSoldier {
 public:
  static constexpr int kServiceDays = 30;

  // A new recruit. His strength takes one draw of the random generator.
  FootSoldier();
  // The loading form: draws nothing, Load fills every field.
  static std::unique_ptr<FootSoldier> FootSoldierForLoading();

  // "Campaigning", "Fundraising", else "None".
  std::string GetTaskText() const;
  bool IsFundraising() const { return task == 1; }
  void CycleTask();
  int GetLastTaskIndex() const { return lastTaskIndex; }
  int GetDaysLeft() const { return daysLeft; }
  int DecrementDaysLeft() { return --daysLeft; }
  int GetFocus() const { return focus; }
  void SetFocus(int value) { focus = value; }
  int GetTargetPlayer() const { return targetPlayer; }
  void SetTargetPlayer(int value) { targetPlayer = value; }
  int GetDailyCost() const { return dailyCost; }

  void Save(TStrings& list) const;
  // Returns the line after the last.
  int Load(const TStrings& list, int first);
  // Leaves the foot soldier as he was when the text is malformed.
  void Load(TLineReader& reader);

  int strength = 0;
  // 0 campaigning, 1 fundraising.
  int task = 0;
  int focus = 0;
  int targetPlayer = 0;
  int dailyCost = 0;
  int lastTaskIndex = 1;
  int daysLeft = kServiceDays;

 private:
  struct ForLoading {};
  explicit FootSoldier(ForLoading) {}
};
