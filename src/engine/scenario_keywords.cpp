/*
 * Checks a scenario word against the words its kind accepts. keywordPlace holds, for each
 * TKeyword, the known words, whether they are compared lower- or upper-cased, and what the readers
 * make of any other word. keywordNote puts the text through the same case function and, when
 * nothing matches, builds a note naming the text, the known words and that reading. The two
 * warning functions put the node's file and place in front of that note, one for an element's text
 * and one for an attribute's value.
 */
#include "engine/scenario_keywords.h"

#include <initializer_list>
#include <vector>

#include "data/world/keywords.h"
#include "engine/scenario_xml.h"
#include "shared/xml/xml_node.h"

namespace {

// The words are kept in the order the readers number them, and a note lists them in that order.
struct TKeywordPlace {
  std::vector<std::string_view> words;
  // Compared lower-cased (else upper-cased).
  bool lower;
  // What the reader makes of any other word, as the Parts give it.
  std::string_view other;
};

// Each place is a function-local static, built once on the first call. ConditionKind leaves the
// switch and reaches the final return, as would any value outside the enum.
const TKeywordPlace& keywordPlace(TKeyword kind) {
  static const TKeywordPlace ideology{
      {"FAR-LEFT", "LEFT", "CENTER-LEFT", "CENTER", "CENTER-RIGHT", "RIGHT", "FAR-RIGHT"}, false, "255, no position"};
  static const TKeywordPlace importance{{"LOW", "MEDIUM", "HIGH", "VERY HIGH"}, false, "255, far above VERY HIGH"};
  static const TKeywordPlace level{{"VERY LOW", "LOW", "MEDIUM", "HIGH", "VERY HIGH"}, false, "1, the lowest level (as VERY LOW)"};
  static const TKeywordPlace sex{{"MALE", "FEMALE"}, false, "FEMALE"};
  static const TKeywordPlace relation{{"VERY BAD", "BAD", "NORMAL", "GOOD", "VERY GOOD"}, false, "the neutral level"};
  static const TKeywordPlace pollDay{{"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}, false, "SUN"};
  static const TKeywordPlace speed{{"slow", "normal", "fast"}, true, "no speed (0)"};
  static const TKeywordPlace election{{"GENERAL", "PRIMARY", "CAUCUS"}, false, "GENERAL"};
  static const TKeywordPlace openClosed{{"OPEN", "CLOSED"}, false, "CLOSED"};
  static const TKeywordPlace seats{{"FPP", "PR"}, false, "FPP"};
  static const TKeywordPlace interview{{"LOW", "MED", "HIGH"}, false, "0, below LOW"};
  static const TKeywordPlace stance{{"OPEN", "LEANING", "DECIDED"}, false, "OPEN"};
  static const TKeywordPlace condition{{"who", "event_occurred", "event_not_occurred"}, true, "who"};
  switch (kind) {
    case TKeyword::Ideology: return ideology;
    case TKeyword::Importance: return importance;
    case TKeyword::Level: return level;
    case TKeyword::Sex: return sex;
    case TKeyword::Relation: return relation;
    case TKeyword::PollDay: return pollDay;
    case TKeyword::EconomySpeed: return speed;
    case TKeyword::ElectionKind: return election;
    case TKeyword::OpenClosed: return openClosed;
    case TKeyword::SeatAllocation: return seats;
    case TKeyword::InterviewLevel: return interview;
    case TKeyword::Stance: return stance;
    case TKeyword::ConditionKind: break;
  }
  return condition;
}

}  // namespace

std::optional<std::string> keywordNote(std::string_view text, TKeyword kind) {
  const TKeywordPlace& place = keywordPlace(kind);
  // Only the case function chosen by the place is applied before comparing, so "Male" matches
  // MALE, while "Slow" matches slow.
  const std::string word = place.lower ? KeywordLower(text) : KeywordUpper(text);
  std::string words;
  // The known words are joined as the loop goes, so a miss lists all of them. For example,
  // "MIDDLE" as an Importance gives "'MIDDLE' is not one of LOW, MEDIUM, HIGH, VERY HIGH: read as
  // 255, far above VERY HIGH".
  for (std::string_view known : place.words) {
    if (known == word) return std::nullopt;
    (words += words.empty() ? "" : ", ") += known;
  }
  // The note quotes the text as given, not the case-converted word.
  std::string note = "'";
  note += text;
  return note + "' is not one of " + words + ": read as " + std::string(place.other);
}

std::optional<std::string> keywordWarning(const TXmlNode* at, TKeyword kind) {
  // A null node gives no warning.
  if (!at) return std::nullopt;
  std::optional<std::string> note = keywordNote(at->getText(), kind);
  if (note) return fileOf(at) + ", " + placeOf(at) + ": " + *note;
  return std::nullopt;
}

std::optional<std::string> keywordAttributeWarning(const TXmlNode* node, std::string_view attribute, TKeyword kind) {
  const TXmlAttribute* a = node ? node->getAttributeByName(attribute) : nullptr;
  if (!a) return std::nullopt;
  std::optional<std::string> note = keywordNote(a->value, kind);
  // The place named is the element's; the attribute's name follows it.
  if (note) return fileOf(node) + ", " + placeOf(node) + ", attribute " + std::string(attribute) + ": " + *note;
  return std::nullopt;
}
