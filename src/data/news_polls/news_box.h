// The news of one day: the stories in the order they came, ranked each day
// by profile into the few the screens show. The box owns its stories.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/strings.h"

class TGameServices;
class TNewsStory;

class TNewsBox {
 public:
  static constexpr int kReservedCount = 32;
  // The stories a ranked box keeps.
  static constexpr int kShownStories = 3;
  // Bounds on the counts of a saved box: far above anything a game makes.
  static constexpr int kMaxLoadedReserved = 1024;
  static constexpr int kMaxLoadedStories = 10000;

  TNewsBox();
  ~TNewsBox();
  TNewsBox(const TNewsBox&) = delete;
  TNewsBox& operator=(const TNewsBox&) = delete;

  // Not spinnable when it is about nobody or no focus slot.
  void AddStory(int whoAbout, int issueFocus, int profile, int spin, const std::string& headline, int kind);
  // The box takes the story.
  void AddExistingStory(std::unique_ptr<TNewsStory> story);
  int GetCount() const { return static_cast<int>(stories.size()); }
  // Null outside 0 .. count - 1.
  TNewsStory* GetStory(int index) const;

  // A bad index is reported and gives 0 (the headline a fixed text).
  int getWhoAbout(int index) const;
  int getIssueFocus(int index) const;
  int getProfile(int index) const;
  int getSpin(int index) const;
  int getPower(int index) const;
  std::string getHeadline(int index) const;

  // A bad index gives 0 or changes nothing.
  int GetKind(int index) const;
  int IsNew(int index) const;
  int IsSpinnable(int index) const;
  void SetNew(int index, int flag);
  void SetSpinnable(int index, int flag);
  void AddSpin(int index, int n);
  void AddProfile(int index, int n);
  // Spin back into -1 .. 1; a scandal keeps no good spin.
  void ClampSpin(int index);

  // End of day: every profile falls by one, one-day stories drop to 0, and
  // stories at 0 or below go.
  void AgeStories();
  // The daily ranking against the game's players: highest profile first,
  // then stories about nobody, then by the subject's established level;
  // the top three stay, and the "Election Begins!" story goes.
  void RankStories(TGameServices* game);
  void Clear();
  void CopyFrom(const TNewsBox& other);
  // A candidate left the game: his stories are about nobody now, and later
  // player numbers move down one.
  void RemovePlayer(int playerNumber);

  // "32", the reserved values, the story count, the stories.
  void Save(TStrings& list) const;
  // Appends the stories read; a malformed text changes nothing.
  int Load(const TStrings& list, int first);

  std::array<int, kReservedCount> reservedValues{};
  std::vector<std::unique_ptr<TNewsStory>> stories;

 private:
  // The story, or null with the report of a bad index.
  TNewsStory* checked(int index, const char* operation) const;
  int guarded(int index, const char* operation, int TNewsStory::*field) const;
  int quiet(int index, int TNewsStory::*field) const;
};
