/*
 * Parses activity keywords and implements the power sum, news chance, deep copy and line-based
 * save and load of TActivity. Write fixes the saved field order, which differs from the
 * declaration order because charismaTerm comes after wellKnownLevel. Read consumes exactly that
 * order. Save and Load wrap Write and Read around a TStrings list and a start line. Read fills a
 * temporary activity and moves it into this one only after every field is parsed, so a throw
 * midway leaves the activity unchanged. The picture is owned through a unique_ptr made in the
 * constructor, which is why copying goes through CopyFrom.
 */
#include "data/activities/activity.h"

#include <algorithm>
#include <array>

#include "data/bitmap_lines.h"
#include "data/world/keywords.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

// Lower-cases the word with KeywordLower and returns its index in kWords, whose order matches the
// enum values 0 .. 7. For example, "Fundraiser" gives 1 (akFundraiser). Any word that matches no
// entry gives akCustom.
int parseActivityKind(std::string_view word) {
  // The array holds akCustom entries, so a kind added before akCustom needs its word at the same
  // position here.
  static constexpr std::array<std::string_view, akCustom> kWords = {"barn_storming", "fundraiser",  "issue_knowledge",
                                                                    "policy_speech", "debate_prep", "develop_campaign",
                                                                    "convention",    "rest"};
  const std::string lower = KeywordLower(word);
  for (int i = 0; i < akCustom; ++i)
    if (lower == kWords[i]) return i;
  return akCustom;
}

// Every activity starts with its own empty bitmap, because CopyFrom, Write and Read dereference
// picture without a null check.
TActivity::TActivity() : picture(std::make_unique<TBitmap>()) {}
TActivity::~TActivity() = default;
TActivity::TActivity(TActivity&&) noexcept = default;
TActivity& TActivity::operator=(TActivity&&) noexcept = default;

void TActivity::SetKind(int newKind) {
  kind = newKind;
  // Both flags are overwritten: false for akConvention and true for every other kind.
  spareFlag = movable = newKind != akConvention;
}

// Adds only the nine power terms; cost, points and chances take no part.
int TActivity::GetTotalPower() const {
  return basePower + themePower + speechPower + spareTerm + regionTerm + targetTerm + focusPower + establishedTerm +
         charismaTerm;
}

int TActivity::GetNewsChance() const {
  // Example: wellKnownLevel 4, establishedTerm 2, nationalNewsChance 10 and no insight give 20 +
  // 10 + 10 - 30 = 10, or 60 with an insight. All zeros give -30, which the clamp raises to 0.
  const int chance = 5 * wellKnownLevel + 5 * establishedTerm + nationalNewsChance - 30 + (usesInsight ? 50 : 0);
  return std::clamp(chance, 0, 100);
}

void TActivity::CopyFrom(const TActivity& other) {
  // A self-copy returns early, so the bitmap is never assigned from itself.
  if (&other == this) return;
  // Fills this activity's own bitmap from the other's; the unique_ptr is kept, so the two
  // activities never share a picture object.
  picture->Assign(other.picture.get());
  // picturePath is copied here even though Write does not save it.
  picturePath = other.picturePath;
  kind = other.kind;
  name = other.name;
  energyPoints = other.energyPoints;
  commandPoints = other.commandPoints;
  cost = other.cost;
  basePower = other.basePower;
  themePower = other.themePower;
  speechPower = other.speechPower;
  spareTerm = other.spareTerm;
  regionTerm = other.regionTerm;
  targetTerm = other.targetTerm;
  focusPower = other.focusPower;
  establishedTerm = other.establishedTerm;
  charismaTerm = other.charismaTerm;
  nationalNewsChance = other.nationalNewsChance;
  backfireChance = other.backfireChance;
  focus = other.focus;
  targetPlayer = other.targetPlayer;
  focusChosen = other.focusChosen;
  region = other.region;
  hasIssueFocus = other.hasIssueFocus;
  wellKnownLevel = other.wellKnownLevel;
  date = other.date;
  spareFlag = other.spareFlag;
  movable = other.movable;
  requiresLocation = other.requiresLocation;
  usesInsight = other.usesInsight;
}

void TActivity::Save(TStrings& list) const {
  // Save serves a standalone list, while Write lets a container such as TActivityList put many
  // activities into one stream.
  TLineWriter w(list);
  Write(w);
}

void TActivity::Write(TLineWriter& w) const {
  // This sequence is the saved format. Read takes the fields in the same order, so a change here
  // must be made there too.
  w.Int(kind);
  w.Text(name);
  // The picture's lines sit between the name and the numeric fields.
  WriteBitmapLines(w, *picture);
  w.Int(energyPoints);
  w.Int(commandPoints);
  w.Real(cost);
  w.Int(basePower);
  w.Int(themePower);
  w.Int(speechPower);
  w.Int(spareTerm);
  w.Int(regionTerm);
  w.Int(targetTerm);
  w.Int(focusPower);
  w.Int(establishedTerm);
  w.Int(nationalNewsChance);
  w.Int(backfireChance);
  w.Int(focus);
  w.Int(targetPlayer);
  w.Int(focusChosen);
  w.Int(region);
  w.Flag(hasIssueFocus);
  w.Int(wellKnownLevel);
  // Written last, after the other terms: readers expect it here.
  w.Int(charismaTerm);
  // The date comes after charismaTerm, then the four flags in declaration order.
  w.Date(date);
  w.Flag(spareFlag);
  w.Flag(movable);
  w.Flag(requiresLocation);
  w.Flag(usesInsight);
}

// Returns r.Position(), the first line that Read did not consume, so a caller can continue reading
// from there.
int TActivity::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  Read(r);
  return r.Position();
}

void TActivity::Read(TLineReader& r) {
  // Fields are parsed into this temporary so that a throw from the reader leaves *this untouched.
  TActivity loaded;
  // Every integer is bounded to plus or minus kSavedNumber.
  loaded.kind = r.Int(-kSavedNumber, kSavedNumber);
  loaded.name = r.Text();
  // The size comes from a file or a peer: its pixels must be in the text
  // before the picture is made, so a forged size cannot force a huge one.
  TLineReader size(r.Lines(), r.Position());
  const int height = size.Count(kMaxPictureSide);
  const int width = size.Count(kMaxPictureSide);
  // The product is computed in long long, so 4096 x 4096 cannot overflow an int. It is compared
  // with the lines left after the size. For example, 10 x 10 with 50 lines left fails here, before
  // any bitmap is filled.
  if (static_cast<long long>(height) * width > r.Lines().Count() - size.Position())
    r.Fail("activity picture of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels is larger than the text");
  // kMaxPictureSide is passed again as the bound for each side.
  ReadBitmapLines(r, *loaded.picture, kMaxPictureSide);
  loaded.energyPoints = r.Int(-kSavedNumber, kSavedNumber);
  loaded.commandPoints = r.Int(-kSavedNumber, kSavedNumber);
  loaded.cost = r.Real(-kSavedNumber, kSavedNumber);
  loaded.basePower = r.Int(-kSavedNumber, kSavedNumber);
  loaded.themePower = r.Int(-kSavedNumber, kSavedNumber);
  loaded.speechPower = r.Int(-kSavedNumber, kSavedNumber);
  loaded.spareTerm = r.Int(-kSavedNumber, kSavedNumber);
  loaded.regionTerm = r.Int(-kSavedNumber, kSavedNumber);
  loaded.targetTerm = r.Int(-kSavedNumber, kSavedNumber);
  loaded.focusPower = r.Int(-kSavedNumber, kSavedNumber);
  loaded.establishedTerm = r.Int(-kSavedNumber, kSavedNumber);
  loaded.nationalNewsChance = r.Int(-kSavedNumber, kSavedNumber);
  loaded.backfireChance = r.Int(-kSavedNumber, kSavedNumber);
  loaded.focus = r.Int(-kSavedNumber, kSavedNumber);
  loaded.targetPlayer = r.Int(-kSavedNumber, kSavedNumber);
  loaded.focusChosen = r.Int(-kSavedNumber, kSavedNumber);
  loaded.region = r.Int(-kSavedNumber, kSavedNumber);
  loaded.hasIssueFocus = r.Flag();
  loaded.wellKnownLevel = r.Int(-kSavedNumber, kSavedNumber);
  // Read after wellKnownLevel, matching the order in Write.
  loaded.charismaTerm = r.Int(-kSavedNumber, kSavedNumber);
  loaded.date = r.Date();
  loaded.spareFlag = r.Flag();
  loaded.movable = r.Flag();
  loaded.requiresLocation = r.Flag();
  loaded.usesInsight = r.Flag();
  *this = std::move(loaded);
}
