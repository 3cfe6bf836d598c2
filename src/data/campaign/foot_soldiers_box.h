// A candidate's foot soldiers in one region, the recruiting of the next one
// and their morale.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/campaign/foot_soldier.h"
#include "data/campaign/upgrade.h"
#include "platform/rtl/strings.h"

class TLineReader;

class FootSoldiersBox {
 public:
  // The most foot soldiers a region holds.
  static constexpr int kMaxFootSoldiers = 5;
  static constexpr int kRecruitDays = 5;
  static constexpr int kLowestMorale = -2;
  static constexpr int kHighestMorale = 2;

  FootSoldiersBox();

  // Stores the flag for the next recruit and switches recruiting over; true
  // when it was switched on.
  bool ToggleRecruiting(bool fundraise);
  // One day of recruiting at the candidate's momentum in the region; true
  // when a foot soldier joined.
  bool AdvanceRecruiting(int power);
  // A new foot soldier, fundraising with the flag; false, with nothing
  // added, when the region already holds the most it can.
  bool AddFootSoldier(bool fundraise);
  // Foot soldiers left.
  int RemoveFootSoldier(int i);
  void RemoveLastFootSoldier();

  bool IsRecruiting() const { return recruiting->active != 0; }
  int GetRecruitProgress() const { return recruiting->progress; }
  int GetRecruitProgressNeeded() const { return recruiting->threshold; }
  int GetRecruitCPPerDay() const { return 1; }
  int GetCount() const { return static_cast<int>(footSoldiers.size()); }
  int GetCountWithRecruit() const { return GetCount() + (IsRecruiting() ? 1 : 0); }
  bool CanAddFootSoldier() const { return GetCount() < kMaxFootSoldiers; }
  // Command points recruiting takes in a turn of the given days (the days
  // still needed, at most the turn's, at one point a day); 0 when not
  // recruiting. The turn's count and the screen use this one rule.
  int GetRecruitCommitment(int daysPerTurn) const;

  // Morale -2 .. 2 with the offset.
  int GetMoraleLevel(int offset) const {
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(morale) + offset, kLowestMorale, kHighestMorale));
  }
  // "Very Low" .. "Very High".
  std::string GetMoraleText(int offset) const;
  void RaiseMorale();
  void LowerMorale();

  // Per foot soldier, by index in recruiting order.
  std::string GetTaskText(int i) const;
  bool IsFundraising(int i) const;
  void CycleTask(int i);
  int GetDaysLeft(int i) const;
  int DecrementDaysLeft(int i);
  int GetFocus(int i) const;
  void SetFocus(int i, int focus);
  int GetTargetPlayer(int i) const;
  void SetTargetPlayer(int i, int target);
  int GetDailyCost(int i) const;

  void Save(TStrings& list) const;
  // Returns the line after the last.
  int Load(const TStrings& list, int first);
  // Leaves the box as it was when the text is malformed.
  void Load(TLineReader& reader);
  // A new box read from the reader's lines, built once.
  static std::unique_ptr<FootSoldiersBox> Read(TLineReader& reader);

  std::vector<std::unique_ptr<FootSoldier>> footSoldiers;
  std::unique_ptr<Upgrade> recruiting;
  // Read by the foot-soldier screen when it reserves command points.
  int recruitDays = kRecruitDays;
  int morale = 0;
  bool autoFundraise = false;

 private:
  struct TForLoading {};
  // Its recruiting comes from the text.
  explicit FootSoldiersBox(TForLoading) {}
  FootSoldier* at(int i, const char* where) const;
};
