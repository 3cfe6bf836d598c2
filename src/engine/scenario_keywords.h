// The keywords the scenario readers compare, each place's words and what
// any other word reads as, so that the validator tells the author of a word
// the readers do not know (naming the element and the word) instead of the
// game silently taking it for another value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class TXmlNode;

enum class TKeyword {
  Ideology,        // FAR-LEFT .. FAR-RIGHT
  Importance,      // LOW .. VERY HIGH
  Level,           // VERY LOW .. VERY HIGH (how well known)
  Sex,             // MALE, FEMALE
  Relation,        // VERY BAD .. VERY GOOD
  PollDay,         // SUN .. SAT
  EconomySpeed,    // slow, normal, fast
  ElectionKind,    // GENERAL, PRIMARY, CAUCUS
  OpenClosed,      // OPEN, CLOSED
  SeatAllocation,  // FPP, PR
  InterviewLevel,  // LOW, MED, HIGH
  Stance,          // OPEN, LEANING, DECIDED
  ConditionKind,   // who, event_occurred, event_not_occurred
};

// The word as the readers take it: a known word (blanks around it and
// letter case aside) gives nullopt; any other, "'<text>' is not one of <the
// words>: read as <what the reader makes of it>".
std::optional<std::string> keywordNote(std::string_view text, TKeyword kind);
// For an element's text: "<file>, <element> in <parent>: " and the note.
std::optional<std::string> keywordWarning(const TXmlNode* at, TKeyword kind);
// For an attribute's value: "<file>, <element> in <parent>, attribute
// <name>: " and the note; nullopt when the attribute is not there.
std::optional<std::string> keywordAttributeWarning(const TXmlNode* node, std::string_view attribute, TKeyword kind);
