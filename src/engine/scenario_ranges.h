// The one table of the ranges a scenario's numbers are read within, shared
// by the scenario readers, the validator and the editor, so that what one
// accepts the others accept. Each range stands where the arithmetic the
// number enters stays defined for the largest values of the numbers it
// meets; its reason is written beside it.
//
// Plain C++ only (no other unit of the project), so that any program can
// compile it in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TNumberRange {
  double low;
  double high;
  // A whole number: digits only, no fraction.
  bool whole;
  // One line: the arithmetic that bounds it.
  std::string_view why;
  // Kept as its text (a goal): an empty text is no number.
  bool asText = false;
  // A real cut to a whole amount (money): a separator before three digits
  // ("800,000") is told, as the author most likely meant a thousands
  // separator, not a decimal point.
  bool amount = false;
};

// The money a scenario may give a party or a candidate (funds, grants,
// starting funds, money an event or an endorser pays): a party's funds and
// a candidate's own are added at the nomination in an int, so each stays
// within half of it (1,073,741,823), rounded down to a figure an author reads.
constexpr double kMaxScenarioMoney = 1'000'000'000;
static_assert(2 * kMaxScenarioMoney <= 2'147'483'647.0);
// The momentum the endorsers together may add to one issue of one region,
// each way: an endorsement adds its region's momentum to the endorsed
// candidate's on the endorser's issue (any issue when it names none), and
// a save keeps a slot's momentum within +-100; play's own moves hold it
// within +-2 and each contest won in the region adds 1, and the rest is
// left to them. It is also one endorser's most.
constexpr double kMaxEndorserMomentum = 90;
// The number a field with no narrower rule is read within; the saves keep it
// within the same bound (kSavedNumber), and 21 of them added stay in an int.
constexpr double kScenarioNumberLimit = 100'000'000;

// The goals of a candidate's <goals> that the game reads as numbers, each
// with its entry in the table under the role "goals"; other keys are kept
// as their text and mean nothing.
inline constexpr std::string_view kNumberGoals[] = {"percentage", "seats", "majority_government",
                                                     "minority_government", "official_opposition"};

// The range the game reads a number element within, by file ("parties.xml")
// and element name ("funds"); where one name means different things in one
// file, the element around it decides (pass its role as parent: "crusader",
// "running mate", "leaders", "viceleaders"). Null when the game reads no
// number there.
const TNumberRange* scenarioNumberRange(std::string_view file, std::string_view element,
                                        std::string_view parent = {});

// Parses text exactly as the readers accept a number; nullopt when it is
// none (no blanks, no "+", no hex, no trailing text; reals with "." or ",",
// and an exponent "e" or "E" as our own writer puts it on very small or
// very large reals).
std::optional<double> scenarioNumber(std::string_view text, bool whole);

// What is wrong with a number's text in its range, as the readers and the
// validator both tell it: "'<text>' is outside <low> .. <high>" or
// "'<text>' is not a [whole] number"; nullopt when the text reads well.
std::optional<std::string> scenarioNumberFault(std::string_view text, const TNumberRange& range);

// An element's (or attribute's) number as the scenario readers take it:
// the blanks around it passed over, whole numbers and reals alike, so that
// an indented file (each number on a line of its own) reads as the editor
// writes it; then as scenarioNumber. An empty text, or blanks alone, is 0
// (a goal, kept as its text, none). A fraction ("4.0") or a sign "+" in a
// whole number is no number: the integer reading would take it as 0.
std::optional<double> scenarioElementNumber(std::string_view text, const TNumberRange& range);
// Whether the text is one the element's reading takes as 0 for want of a
// number (empty, or blanks alone): the author wrote none, so a reader that
// takes it tells him.
bool scenarioElementReadsEmpty(std::string_view text, const TNumberRange& range);
// For an amount (TNumberRange::amount) written with one separator before
// three digits ("800,000", "1.500"): what it reads as, "'800,000' reads as
// 800: ...", for a warning; nullopt otherwise.
std::optional<std::string> scenarioSeparatorNote(std::string_view text, const TNumberRange& range);
// scenarioNumberFault for an element's text read so; an empty text outside
// its range is told as "'' reads as 0, outside <low> .. <high>".
std::optional<std::string> scenarioElementNumberFault(std::string_view text, const TNumberRange& range);

// A range's bound as the messages write it.
std::string scenarioRangeBound(double value);

// Every entry of the table, for the editor's fields and for tests.
struct TScenarioRangeEntry {
  std::string_view file;
  std::string_view element;
  std::string_view parent;
  TNumberRange range;
};
const std::vector<TScenarioRangeEntry>& scenarioRangeTable();
