// One subject of a candidate's research: dirt on another candidate (an
// attribute subject, a scandal once found) or an insight into an issue. It
// grows in progress while researched and, once found, carries the scandal's
// damage or where the finding is in use.
#pragma once

#include <memory>

#include "platform/rtl/strings.h"

class TLineReader;
class TLineWriter;

class Breakthrough {
 public:
  static constexpr int kMaxProgress = 100;
  // Focus slots below this are attributes: research on them digs up scandals.
  static constexpr int kFirstIssue = 4;

  // The loading form; Load fills every field.
  Breakthrough() = default;
  static std::unique_ptr<Breakthrough> BreakthroughForLoading();
  // The target is kept for attribute subjects only (-1 for an issue).
  Breakthrough(int subject, int target);

  // Progress kept within 0 .. 100.
  void AddProgress(int n);
  // Marks it found; a scandal draws its damage (two draws).
  void RollDamage();
  void ToggleInUse(int where);
  void SetInUse(bool flag, int where);
  bool IsScandal() const { return scandal == 1; }
  bool IsFound() const { return beingResearched == 0; }
  // Being researched and not paused.
  bool IsUnderWay() const { return beingResearched != 0 && paused == 0; }

  void Save(TStrings& list) const;
  void Write(TLineWriter& writer) const;
  int Load(const TStrings& list, int first);
  void Read(TLineReader& reader);

  int scandal = 0;
  int beingResearched = 1;
  // Also the per-cent chance, each day, that the research finds it.
  int progress = 1;
  int paused = 0;
  int subject = 0;
  int target = -1;
  int inUse = 0;
  int usedWhere = -1;
  // Scandals: 0 low, 1 medium, 2 high.
  int damage = 0;
};
