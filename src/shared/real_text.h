// The shortest text of a real that reads back as the same real, character
// for character what std::to_chars(first, last, value) writes: saved games
// hold tens of thousands of fractional reals, and the standard library's
// general routine took a third of a save's time.
#pragma once

// Room that WriteShortestReal may use past `out` (the text itself is at
// most 24 characters; the digits are copied in fixed-size pieces).
constexpr int kShortestRealRoom = 64;

// Writes the text at out, which has kShortestRealRoom characters of room,
// and returns its end.
char* WriteShortestReal(char* out, double value);

// Room that WriteInteger may use past `out`.
constexpr int kIntegerRoom = 32;

// The decimal text of value, as std::to_chars writes it, at out; returns its
// end. Saved texts hold hundreds of thousands of integers, most of a few
// digits.
char* WriteInteger(char* out, long long value);
