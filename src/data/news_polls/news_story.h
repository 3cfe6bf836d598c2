// One news story: about a candidate (or nobody), tied to a focus slot, with a
// prominence (profile) and a slant (spin) that players may spin.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/strings.h"

class TNewsStory {
 public:
  static constexpr int kOrdinary = 0;
  // Never keeps a good spin; stays spinnable after its first day.
  static constexpr int kScandal = 2;
  // Gone at the next ageing.
  static constexpr int kOneDay = 3;
  static constexpr int kNobody = -1;
  static constexpr int kNoFocus = -1;

  // Who holds on to a story beyond the day (spin points) knows it by this
  // key: unique in the run and never reused, unlike an address. A copy is
  // another story with a key of its own; assignment keeps the key.
  std::uint64_t GetKey() const { return key.value; }

  int GetKind() const { return kind; }
  void SetKind(int value) { kind = value; }
  int GetWhoAbout() const { return whoAbout; }
  void SetWhoAbout(int value) { whoAbout = value; }
  int GetIssueFocus() const { return issueFocus; }
  void SetIssueFocus(int value) { issueFocus = value; }
  int GetProfile() const { return profile; }
  void SetProfile(int value) { profile = value; }
  void AddProfile(int n) { profile += n; }
  int GetSpin() const { return spin; }
  void SetSpin(int value) { spin = value; }
  void AddSpin(int n) { spin += n; }
  const std::string& GetHeadline() const { return headline; }
  void SetHeadline(const std::string& value) { headline = value; }
  int IsSpinnable() const { return spinnable; }
  void SetSpinnable(int value) { spinnable = value; }
  int IsNew() const { return newStory; }
  void SetNew(int value) { newStory = value; }

  // |profile x spin|.
  int GetPower() const;
  bool IsExpired() const { return profile <= 0; }
  void CopyFrom(const TNewsStory& other);

  // Twelve lines, in field order.
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int first);

  int kind = kOrdinary;
  int whoAbout = 0;
  int issueFocus = 0;
  int profile = 0;
  int spin = 0;
  // The reserved values are only carried along.
  int reserved1 = 0;
  int reserved2 = 5;
  std::string headline = "empty";
  int reserved3 = 0;
  int reserved4 = 0;
  int spinnable = 1;
  int newStory = 1;

 private:
  struct Key {
    Key();
    Key(const Key&) : Key() {}
    Key& operator=(const Key&) { return *this; }
    std::uint64_t value;
  };
  Key key;
};
