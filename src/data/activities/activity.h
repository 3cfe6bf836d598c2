// One campaign activity: a template the scenario offers, or a copy of one
// scheduled in a candidate's or running mate's day. It carries its own
// picture, so a saved or received game needs no image file to show it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

class TBitmap;
class TLineReader;
class TLineWriter;

// Activity kinds.
enum TActivityKind {
  akBarnStorming = 0,
  akFundraiser = 1,
  akIssueKnowledge = 2,
  akPolicySpeech = 3,
  akDebatePrep = 4,
  akDevelopCampaign = 5,
  akConvention = 6,
  akRest = 7,
  akCustom = 8,
};

// The kind of a scenario keyword, compared lower-cased; an unknown word is a
// custom activity.
int parseActivityKind(std::string_view word);

class TActivity {
 public:
  // A saved picture may be no larger than this on either side.
  static constexpr int kMaxPictureSide = 4096;

  TActivity();
  ~TActivity();
  TActivity(TActivity&&) noexcept;
  TActivity& operator=(TActivity&&) noexcept;
  TActivity(const TActivity&) = delete;
  TActivity& operator=(const TActivity&) = delete;

  // The convention cannot be moved or edited in the schedule.
  void SetKind(int newKind);
  int GetTotalPower() const;
  // Per cent, 0 .. 100.
  int GetNewsChance() const;
  // Everything, the picture's pixels included.
  void CopyFrom(const TActivity& other);

  // The picture is written pixel by pixel; picturePath is not saved.
  void Save(TStrings& list) const;
  void Write(TLineWriter& writer) const;
  // Returns the line after the last; a malformed text raises ESavedStateError
  // and leaves the activity as it was.
  int Load(const TStrings& list, int first);
  void Read(TLineReader& reader);

  int kind = 0;
  std::string name = "Uninitialized";
  std::unique_ptr<TBitmap> picture;
  std::string picturePath;
  int energyPoints = 0;
  int commandPoints = 0;
  double cost = 0;
  // The nine power terms.
  int basePower = 0;
  int themePower = 0;
  int speechPower = 0;
  int spareTerm = 0;
  int regionTerm = 0;
  int targetTerm = 0;
  int focusPower = 0;
  int establishedTerm = 0;
  int charismaTerm = 0;
  int nationalNewsChance = 0;
  int backfireChance = 0;
  int focus = -1;
  int targetPlayer = -1;
  int focusChosen = 0;
  int region = 0;
  bool hasIssueFocus = false;
  int wellKnownLevel = 0;
  TDateTime date = 0;
  bool spareFlag = true;
  bool movable = true;
  bool requiresLocation = false;
  bool usesInsight = false;
};
