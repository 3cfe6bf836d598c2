/*
 * Holds news stories in a list the box owns, each reached by its index. Some getters report a bad
 * index in an error box, others quietly return 0, and setters ignore a bad index. AgeStories
 * lowers each profile and drops expired stories. RankStories sorts the stories, keeps the top
 * kShownStories and removes the election-start headline. Save and Load write a reserved block and
 * then each story.
 */
#include "data/news_polls/news_box.h"

#include <algorithm>
#include <utility>

#include "data/game_services.h"
#include "data/candidates/leader.h"
#include "data/news_polls/news_story.h"
#include "platform/rtl/errors.h"
#include "shared/saved_state.h"

namespace {

constexpr const char* kElectionBegins = "Election Begins!";

// A story has a subject when whoAbout holds a player number of 0 or more.
bool hasSubject(const TNewsStory& story) { return story.whoAbout >= 0; }

// A missing game or an unknown player counts as level 0.
int establishedLevel(TGameServices* game, int playerNumber) {
  const TLeader* leader = game ? game->getPlayerLeader(playerNumber) : nullptr;
  return leader ? leader->establishedLevel : 0;
}

// True when b must come before a.
bool outranks(TGameServices* game, const TNewsStory& a, const TNewsStory& b) {
  // A higher profile goes first. At equal profile, a story with a subject goes before one without,
  // and two subjects are ordered by established level. For example, profiles 2 and 3 give true, so
  // the 3 moves ahead.
  if (a.profile != b.profile) return a.profile < b.profile;
  if (hasSubject(a) && !hasSubject(b)) return true;
  if (hasSubject(a) && hasSubject(b)) return establishedLevel(game, a.whoAbout) < establishedLevel(game, b.whoAbout);
  return false;
}

}  // namespace

TNewsBox::TNewsBox() = default;
TNewsBox::~TNewsBox() = default;

void TNewsBox::AddStory(int whoAbout, int issueFocus, int profile, int spin, const std::string& headline, int kind) {
  auto story = std::make_unique<TNewsStory>();
  story->whoAbout = whoAbout;
  story->issueFocus = issueFocus;
  story->profile = profile;
  story->spin = spin;
  story->headline = headline;
  story->kind = kind;
  // A story can be spun only when it names both a subject and an issue focus.
  story->spinnable = whoAbout == TNewsStory::kNobody || issueFocus == TNewsStory::kNoFocus ? 0 : 1;
  stories.push_back(std::move(story));
}

void TNewsBox::AddExistingStory(std::unique_ptr<TNewsStory> story) {
  if (story) stories.push_back(std::move(story));
}

TNewsStory* TNewsBox::GetStory(int index) const {
  return index >= 0 && index < GetCount() ? stories[index].get() : nullptr;
}

// On a bad index this shows an error box naming the operation; callers then fall back to 0 or a
// placeholder text.
TNewsStory* TNewsBox::checked(int index, const char* operation) const {
  TNewsStory* story = GetStory(index);
  if (!story) SystemMessageBox(std::string("error in newsBox::") + operation, "error");
  return story;
}

// The member pointer lets one body read any int field of a story.
int TNewsBox::guarded(int index, const char* operation, int TNewsStory::*field) const {
  const TNewsStory* story = checked(index, operation);
  return story ? story->*field : 0;
}

int TNewsBox::quiet(int index, int TNewsStory::*field) const {
  const TNewsStory* story = GetStory(index);
  return story ? story->*field : 0;
}

int TNewsBox::getWhoAbout(int index) const { return guarded(index, "getWhoAbout", &TNewsStory::whoAbout); }

int TNewsBox::getIssueFocus(int index) const { return guarded(index, "getIssueFocus", &TNewsStory::issueFocus); }

int TNewsBox::getProfile(int index) const { return guarded(index, "getProfile", &TNewsStory::profile); }

int TNewsBox::getSpin(int index) const { return guarded(index, "getSpin", &TNewsStory::spin); }

int TNewsBox::getPower(int index) const {
  const TNewsStory* story = checked(index, "getPower");
  return story ? story->GetPower() : 0;
}

std::string TNewsBox::getHeadline(int index) const {
  const TNewsStory* story = checked(index, "getHeadline");
  return story ? story->headline : "error: no such story";
}

int TNewsBox::GetKind(int index) const { return quiet(index, &TNewsStory::kind); }

int TNewsBox::IsNew(int index) const { return quiet(index, &TNewsStory::newStory); }

int TNewsBox::IsSpinnable(int index) const { return quiet(index, &TNewsStory::spinnable); }

void TNewsBox::SetNew(int index, int flag) {
  if (TNewsStory* story = GetStory(index)) story->newStory = flag;
}

void TNewsBox::SetSpinnable(int index, int flag) {
  if (TNewsStory* story = GetStory(index)) story->spinnable = flag;
}

void TNewsBox::AddSpin(int index, int n) {
  if (TNewsStory* story = GetStory(index)) story->AddSpin(n);
}

void TNewsBox::AddProfile(int index, int n) {
  if (TNewsStory* story = GetStory(index)) story->AddProfile(n);
}

// Spin is held to -1..1, and a scandal cannot have positive spin: a scandal at spin 3 ends at 0.
void TNewsBox::ClampSpin(int index) {
  TNewsStory* story = GetStory(index);
  if (!story) return;
  story->spin = std::clamp(story->spin, -1, 1);
  if (story->kind == TNewsStory::kScandal && story->spin > 0) story->spin = 0;
}

void TNewsBox::AgeStories() {
  // The index moves on only when nothing was erased, because erase shifts the next story into slot
  // i.
  for (std::size_t i = 0; i < stories.size();) {
    TNewsStory& story = *stories[i];
    story.profile -= 1;
    // A one-day story drops to profile 0 on its first aging, whatever profile it started with.
    if (story.kind == TNewsStory::kOneDay) story.profile = 0;
    if (story.IsExpired())
      stories.erase(stories.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void TNewsBox::RankStories(TGameServices* game) {
  // Neighbour swaps until a pass makes none, so that ties keep their order.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < stories.size(); ++i) {
      if (outranks(game, *stories[i], *stories[i + 1])) {
        std::swap(stories[i], stories[i + 1]);
        swapped = true;
      }
    }
  }
  // The list is cut before the headline is removed, so it can end up shorter than kShownStories.
  if (stories.size() > kShownStories) stories.resize(kShownStories);
  std::erase_if(stories, [](const std::unique_ptr<TNewsStory>& s) { return s->headline == kElectionBegins; });
}

void TNewsBox::Clear() { stories.clear(); }

// Each story is copied in full. The self check stops clear from emptying the source before it is
// copied.
void TNewsBox::CopyFrom(const TNewsBox& other) {
  if (&other == this) return;
  reservedValues = other.reservedValues;
  stories.clear();
  for (const auto& story : other.stories) stories.push_back(std::make_unique<TNewsStory>(*story));
}

// Stories about the removed player lose their subject and spin. Higher player numbers shift down
// by one, so removing player 1 turns a story about player 3 into one about player 2.
void TNewsBox::RemovePlayer(int playerNumber) {
  if (playerNumber < 0) return;
  for (const auto& story : stories) {
    if (story->whoAbout == playerNumber) {
      story->spin = 0;
      story->whoAbout = TNewsStory::kNobody;
    } else if (story->whoAbout > playerNumber) {
      story->whoAbout -= 1;
    }
  }
}

void TNewsBox::Save(TStrings& list) const {
  TLineWriter w(list);
  // The count is saved before the values, so Load can accept a block of another length.
  w.Int(kReservedCount);
  for (int value : reservedValues) w.Int(value);
  w.Int(GetCount());
  for (const auto& story : stories) story->Save(list);
}

int TNewsBox::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  // Values are read into locals and stored only at the end. Extra saved reserved values are read
  // and dropped, and missing ones keep the box's current values.
  std::array<int, kReservedCount> reserved = reservedValues;
  const int reservedCount = r.Count(kMaxLoadedReserved);
  for (int i = 0; i < reservedCount; ++i) {
    const int value = r.Int(-kSavedNumber, kSavedNumber);
    if (i < kReservedCount) reserved[i] = value;
  }
  const int count = r.Count(kMaxLoadedStories);
  std::vector<std::unique_ptr<TNewsStory>> loaded;
  int position = r.Position();
  for (int i = 0; i < count; ++i) {
    auto story = std::make_unique<TNewsStory>();
    position = story->Load(list, position);
    loaded.push_back(std::move(story));
  }
  reservedValues = reserved;
  // Loaded stories are added after any stories the box already holds.
  for (auto& story : loaded) stories.push_back(std::move(story));
  return position;
}
