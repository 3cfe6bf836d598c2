// Small helpers the editor's windows share: colour words, issue positions,
// element ids, and listing and copying scenario folders.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/gfx/color.h"
#include "platform/rtl/datetime.h"

class TBitmap;
class TStrings;

// Each channel c becomes c + floor(75c / 255), at most 255.
TColor brightenColour(TColor colour);
// Variant 0 the lightened colour of the word, 1 the colour itself; letter
// case ignored; black for a word that names no colour.
TColor colourFromName(std::string_view word, int variant);
// Sizes the bitmap to width x height (the height cut to an even number) and
// fills the top half with the lightened colour, the bottom with the colour.
void paintColourSwatch(TBitmap& bitmap, int width, int height, std::string_view word);

// 1 "Far-Left" .. 7 "Far-Right"; "Unknown" for any other number.
std::string positionWord(int number);
// The number of a position word, letter case ignored; 255 for other words.
int positionNumber(std::string_view word);

// Lower case, and every character other than 0-9 and a-z made "_"; one "_"
// per character, so the length in characters is kept.
std::string toIdentifier(std::string_view text);

// The clock element ids are made from; the local time unless a test sets
// another (ids are then unique from that point on). An empty function
// restores the local time.
void setElementIdClock(std::function<TDateTime()> clock);
// An id made from the clock: its date-time value as text, made an
// identifier. Never the same id twice in one run, even within one
// millisecond or when the clock steps back, and never one that `taken`
// reports as in use.
std::string newElementId(const std::function<bool(const std::string&)>& taken = {});

// Appends the names of the folder's sub-folders (in name order) that the
// list does not hold yet, letter case ignored. Nothing for a missing folder.
void listSubfolders(std::string_view folder, TStrings& list);
// Copies the source folder's files and sub-folders (except those whose
// names begin with ".") into the target, made when missing (one level),
// replacing files of the same name and keeping the others. Raises
// EFCreateError naming what could not be copied, and refuses a target that
// is the source or lies inside it.
void copyFolderFiles(std::string_view source, std::string_view target);
