/*
 * Keeps, for each number a scenario file may carry, its allowed bounds, whether it must be whole
 * and a reason text, and checks element text against them. scenarioNumberRange finds the entry by
 * file, element and parent. scenarioNumber parses text under a strict grammar into a double. The
 * element functions first read blank text as 0 unless the range is kept as text, then report a
 * fault that quotes the text and gives the bounds through scenarioRangeBound.
 * scenarioSeparatorNote flags amounts that look like thousands-separated numbers but read as
 * decimals.
 */
#include "engine/scenario_ranges.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/text_pieces.h"

namespace {

// The int's ends as doubles, used as bounds for switches and for counts kept in an int.
constexpr double kIntLow = std::numeric_limits<int>::min();
constexpr double kIntHigh = std::numeric_limits<int>::max();
// The most regions a scenario may have (the validator's limit): a value kept
// per region and summed over them stays in an int below kIntHigh / 150.
constexpr double kPerRegionSum = 14'316'557;
// A save keeps a contest's seats within 1,000,000 (they bound per-seat
// work), the nation's too: a region's share of that at 150 regions.
constexpr double kRegionSeats = 6'666;
// The money coefficient divides and multiplies money in an int.
constexpr double kMaxMoneyCoefficient = 1000;
// Prices are multiplied by the money coefficient and paid from funds in an
// int: the int's end over the largest coefficient, 2,147,483.
constexpr double kMaxPrice = static_cast<int>(kIntHigh / kMaxMoneyCoefficient);

// A day's command points are the base, the established level and morale,
// and a turn takes up to 7 days of them; a save keeps a turn's within
// 1,000,000, so each part stays below a seventh of half of it.
constexpr double kDailyPoints = 50'000;
constexpr std::string_view kCommandPoints =
    "a part of a day's command points (base, established level, morale): 7 days of them stay within the 1,000,000 "
    "a save keeps";

// The economy's levels: the game names 1 (very weak) .. 5 (very strong) and
// holds the level among them, so a start outside them would fall on the
// first day and a trend to one would never be reached (nor another drawn).
constexpr std::string_view kEconomyLevel =
    "an economy level: the game names and holds the levels 1 .. 5, and a trend to another is never reached";
// A party's seats as a save keeps the nation's (TSeats::kMaxLoadedSeats).
constexpr double kNationSeats = 1'000'000;
// 6,666 seats in each of 150 regions make 999,900, which is within the nation's 1,000,000. Raising
// kRegionSeats past 6,666 stops the build.
static_assert(kRegionSeats * 150 <= kNationSeats);
// Political influence points a candidate starts with or pays: play adds
// to them and hands them between candidates every turn (income, deals,
// offers, endorsements), so a scenario's own stay a hundredth of the save's.
constexpr double kCampaignPoints = 1'000'000;
constexpr std::string_view kPoints =
    "political influence points: play adds to them and hands them on each turn; a campaign's hundred turns of "
    "such stay within the +-100,000,000 a save keeps";
// Paired with onOff, whose range is the whole int.
constexpr std::string_view kSwitch = "a switch: only compared with 0, so any int";
constexpr std::string_view kPlain =
    "no narrower rule: saved within +-100,000,000 (as every such number), and 21 of them added stay in an int";
constexpr std::string_view kMoney =
    "money: a party's funds and a candidate's own are added at the nomination in an int, so each half of it";
constexpr std::string_view kShare =
    "a percent of a region's voters: a block holds at most the region's voters, so the blocks of 32 candidates add "
    "up within 32 x 4 regions' voters";

// kScenarioNumberLimit comes from the header. plain() is whole by default, and plain(false) also
// accepts fractions.
constexpr TNumberRange plain(bool whole = true) { return {-kScenarioNumberLimit, kScenarioNumberLimit, whole, kPlain}; }
constexpr TNumberRange onOff() { return {kIntLow, kIntHigh, true, kSwitch}; }
// Symmetric about zero up to kMaxScenarioMoney; each entry chooses whether it must be whole.
constexpr TNumberRange money(bool whole) { return {-kMaxScenarioMoney, kMaxScenarioMoney, whole, kMoney}; }
// Whole levels only, 0 to 100.
constexpr TNumberRange attribute() {
  return {0, 100, true, "an attribute level: squared from 3 and weighed by 10 in an int"};
}
// Fractions allowed, 0 to 100.
constexpr TNumberRange share() { return {0, 100, false, kShare}; }
// A range kept as text is never read as empty, so blank text is checked as a number and fails
// instead of reading 0.
constexpr TNumberRange asText(TNumberRange range) {
  range.asText = true;
  return range;
}
// Only amounts that also allow fractions get the thousands-separator note.
constexpr TNumberRange amount(TNumberRange range) {
  range.amount = true;
  return range;
}

// Built once. An entry with an empty parent applies under any parent, and one with an empty
// element and a parent covers every element under that parent. The same element may carry
// different ranges under different parents, as political_points_cost and cost do.
const std::vector<TScenarioRangeEntry>& table() {
  static const std::vector<TScenarioRangeEntry> entries = {
      // scenario.xml
      {"scenario.xml", "regionalism_on", "", onOff()},
      {"scenario.xml", "economy_on", "", onOff()},
      {"scenario.xml", "spies_on", "", onOff()},
      {"scenario.xml", "fogofwar_on", "", onOff()},
      {"scenario.xml", "primaries_on", "", onOff()},
      {"scenario.xml", "dynamism_on", "", onOff()},
      {"scenario.xml", "computer_difficulty", "", {0, 2, true, "the save keeps one of the three levels 0 .. 2 the computer players know"}},
      {"scenario.xml", "base_cp", "", {-kDailyPoints, kDailyPoints, true, kCommandPoints}},
      {"scenario.xml", "max_per_player", "", plain()},
      {"scenario.xml", "pac", "", plain()},
      {"scenario.xml", "ban_days_before_election", "", plain()},
      {"scenario.xml", "money_coefficient", "",
       {1, kMaxMoneyCoefficient, true, "a divisor (so at least 1); prices, funds and thresholds are multiplied by it, and by the "
                       "fundraising coefficient, in an int: 1000 x 1000 x a price of 2,147"}},
      {"scenario.xml", "fundraising_coefficient", "",
       {1, 1000, true, "a divisor (so at least 1), multiplied with the money coefficient into the fundraising "
                       "streams"}},
      {"scenario.xml", "intra_party_coefficient", "", plain(false)},
      {"scenario.xml", "inter_party_coefficient", "", plain(false)},
      {"scenario.xml", "initial", "", {1, 5, true, kEconomyLevel}},
      {"scenario.xml", "economy_target", "", {1, 5, true, kEconomyLevel}},
      {"scenario.xml", "chance", "",
       {-214'748, 214'748, true,
        "a trend's weight: the weights of up to 10,000 trends (the most a save holds) are added in an int"}},
      {"scenario.xml", "percent_to_qualify", "", plain()},
      // political_units.xml
      {"political_units.xml", "population", "",
       {1, kIntHigh, true,
        "a count kept in an int, the regions' sum formed in 64 bits and refused past an int; a region has people"}},
      {"political_units.xml", "eligible_voters", "",
       {0, kIntHigh, true, "a count kept in an int; the regions' sum is formed in 64 bits and refused past an int"}},
      {"political_units.xml", "year_of_entry", "", plain()},
      {"political_units.xml", "poll_open_time", "", plain()},
      {"political_units.xml", "x", "", plain()},
      {"political_units.xml", "y", "", plain()},
      {"political_units.xml", "number", "",
       {0, kRegionSeats, true,
        "a region's seats, added over up to 150 regions into the nation's, which a save keeps within 1,000,000"}},
      {"political_units.xml", "cut_off", "", plain(false)},
      {"political_units.xml", "profile_bonus", "", plain()},
      // issues.xml
      {"issues.xml", "fundraising", "", plain()},
      // percentages.xml
      {"percentages.xml", "universal_alienated", "", share()},
      {"percentages.xml", "starting_percentage", "", share()},
      {"percentages.xml", "committed", "", share()},
      {"percentages.xml", "undecided", "", share()},
      {"percentages.xml", "leaning", "", share()},
      {"percentages.xml", "alienated", "",
       {-1, 100, false, "a percent of a region's voters as for the shares; -1 stands for the universal share"}},
      // parties.xml
      {"parties.xml", "leaders_selected", "",
       {-kScenarioNumberLimit, kScenarioNumberLimit, true,
        "only compared with 0: a party above it takes part; a scenario with none taking part is refused, as it "
        "leaves nobody to play"}},
      {"parties.xml", "funds", "", amount(money(false))},
      {"parties.xml", "established", "", {-kDailyPoints, kDailyPoints, true, kCommandPoints}},
      {"parties.xml", "fundraising_coefficient", "",
       {-kScenarioNumberLimit, kScenarioNumberLimit, false,
        "a party's weight of its fundraising streams, multiplied with the money and fundraising coefficients and the "
        "established level into money, which is booked and told held at the int's ends"}},
      {"parties.xml", "generalelection_block_grant", "", amount(money(false))},
      {"parties.xml", "incumbent", "", onOff()},
      {"parties.xml", "credits", "",
       {0, 1000, true, "credits are granted one at a time, so their number bounds a loop at the start"}},
      {"parties.xml", "starting_funds", "", money(true)},
      {"parties.xml", "established_primaries", "", {-kDailyPoints, kDailyPoints, true, kCommandPoints}},
      {"parties.xml", "political_influence_points", "", {-kCampaignPoints, kCampaignPoints, true, kPoints}},
      {"parties.xml", "age", "", plain()},
      {"parties.xml", "language_bonus", "", plain()},
      {"parties.xml", "charisma", "", attribute()},
      {"parties.xml", "stamina", "", attribute()},
      {"parties.xml", "leadership", "", attribute()},
      {"parties.xml", "integrity", "", attribute()},
      {"parties.xml", "experience", "", attribute()},
      {"parties.xml", "issue_familiarity", "", attribute()},
      {"parties.xml", "debating", "", attribute()},
      {"parties.xml", "political_points_cost", "crusader", plain()},
      {"parties.xml", "political_points_cost", "running mate", {-kCampaignPoints, kCampaignPoints, true, kPoints}},
      {"parties.xml", "base_power", "", plain()},
      {"parties.xml", "last_for_days", "", plain()},
      {"parties.xml", "bonus", "", plain()},
      {"parties.xml", "default_on", "", onOff()},
      // A candidate's goals: each is compared with what he wins, "-1" (or a
      // government goal's 0) is none; kept as their text and compared as
      // written ("-1", "0"), so read exactly.
      {"parties.xml", "percentage", "goals",
       {-1, 100, true, "compared with the candidate's percent of the nation's vote (0 .. 100); -1 is no goal", true}},
      {"parties.xml", "seats", "goals",
       {-1, kNationSeats, true,
        "compared with the candidate's seats in the nation, which a save keeps within 1,000,000; -1 is no goal",
        true}},
      {"parties.xml", "majority_government", "goals", asText(onOff())},
      {"parties.xml", "minority_government", "goals", asText(onOff())},
      {"parties.xml", "official_opposition", "goals", asText(onOff())},
      // relations.xml
      {"relations.xml", "coalition_offers", "", onOff()},
      {"relations.xml", "endorsement_offers", "", onOff()},
      {"relations.xml", "non_aggression_offers", "", onOff()},
      {"relations.xml", "viceleader_offers", "", onOff()},
      // events.xml
      {"events.xml", "on", "random_events", onOff()},
      {"events.xml", "times_can_occur", "",
       {-90'000'000, kScenarioNumberLimit, true,
        "an event fires at most once a day and each time takes one: the days of a campaign (dates of years 1 .. "
        "9999, fewer than 3,700,000) keep a negative count (no limit) within the +-100,000,000 a save keeps"}},
      {"events.xml", "will_occur", "", onOff()},
      {"events.xml", "chance_occurs", "", plain()},
      {"events.xml", "chance", "",
       {-10'000, 10'000, true,
        "an outcome's weight: up to 10,000 outcomes (the most a save holds) add up to the event's total, which a "
        "save keeps within +-100,000,000"}},
      {"events.xml", "profile_change", "", plain()},
      {"events.xml", "chance_issue_center_moves", "", plain()},
      {"events.xml", "distance_issue_center_moves", "",
       {0, kScenarioNumberLimit, true,
        "the steps a region's centre takes toward the target, stopping at it: a negative one would push centres "
        "away from it, past the scale a save keeps"}},
      {"events.xml", "momentum_change", "", plain()},
      {"events.xml", "financial", "effect", money(true)},
      {"events.xml", "", "effect", plain()},
      // ads.xml
      {"ads.xml", "universal_distribution", "", onOff()},
      {"ads.xml", "cost_coefficient", "", plain(false)},
      {"ads.xml", "base_power", "",
       {-10'000'000, 10'000'000, true,
        "an ad's power: play adds its level (up to 1,000) and bonuses, within the +-100,000,000 a save keeps"}},
      {"ads.xml", "attack_backfire_chance", "", plain()},
      {"ads.xml", "attack_power_bonus", "", plain()},
      {"ads.xml", "turns_to_start", "", plain()},
      {"ads.xml", "turns_to_cancel", "", plain()},
      {"ads.xml", "max_turns_can_run", "", plain()},
      {"ads.xml", "immediately_available", "", plain()},
      {"ads.xml", "budget", "", amount(plain(false))},
      {"ads.xml", "turns_to_make", "", plain()},
      {"ads.xml", "chance_of_success", "", plain()},
      // activities.xml
      {"activities.xml", "energy_points", "",
       {-1'000'000, 1'000'000, true,
        "taken from a candidate's energy for each activity (a negative one gives energy): a campaign's hundred of "
        "them stay within the +-100,000,000 a save keeps, and energy is held there"}},
      {"activities.xml", "command_points", "", plain()},
      {"activities.xml", "cost", "leaders",
       {-kMaxPrice, kMaxPrice, false, "a price: multiplied by the money coefficient (up to 1000) and paid in an int"}},
      {"activities.xml", "cost", "viceleaders",
       {-kMaxPrice, kMaxPrice, true,
        "a price as a candidate's, read as a whole number (a fractional text reads 0, told): multiplied by the money "
        "coefficient and paid in an int"}},
      {"activities.xml", "base_power", "", plain()},
      {"activities.xml", "chance_national_news", "", plain()},
      {"activities.xml", "chance_backfire", "", plain()},
      {"activities.xml", "has_issue_focus", "", onOff()},
      {"activities.xml", "requires_location", "", onOff()},
      // endorsers.xml
      {"endorsers.xml", "pp_effect", "",
       {-1'000'000, 1'000'000, true,
        "the PIPs an endorser asks for each offer: a campaign's hundred offers stay within the +-100,000,000 a save "
        "keeps"}},
      {"endorsers.xml", "monetary_bonus", "", money(true)},
      {"endorsers.xml", "momentum", "",
       {-kMaxEndorserMomentum, kMaxEndorserMomentum, true,
        "added to the endorsed candidate's momentum on an issue of the region, which a save keeps within +-100: the "
        "endorsers of a region add up within +-90 (the validator sums them), the rest left to play's own moves"}},
      {"endorsers.xml", "footsoldiers", "",
       {0, 10'000, true,
        "one chance is drawn for each soldier of each region on the day of the endorsement (a box takes at most 5): "
        "150 regions x 10,000 bounds that day's work"}},
      {"endorsers.xml", "chance", "footsoldiers",
       {-kPerRegionSum, kPerRegionSum, true, "a region's chance, added over up to 150 regions in an int"}},
  };
  return entries;
}

// Only the ASCII digits 0 to 9, with no locale involved.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from i on; returns the position after them.
std::size_t digits(std::string_view text, std::size_t i) {
  while (i < text.size() && isDigit(text[i])) ++i;
  // Returns i unchanged when no digit follows, which callers compare with their start to tell
  // whether any digit was read.
  return i;
}

}  // namespace

// Exposes the same static table that scenarioNumberRange searches.
const std::vector<TScenarioRangeEntry>& scenarioRangeTable() { return table(); }

// An exact match of file, element and parent returns at once. Otherwise a catch-all for the parent
// wins over the element's parent-free entry: in events.xml, "chance" under "effect" gets the
// effect catch-all, plain(), not the events chance range. A pair with neither gives nullptr.
const TNumberRange* scenarioNumberRange(std::string_view file, std::string_view element, std::string_view parent) {
  const TNumberRange* anyElement = nullptr;
  const TNumberRange* anyParent = nullptr;
  for (const TScenarioRangeEntry& e : table()) {
    if (e.file != file) continue;
    if (e.element == element && e.parent == parent) return &e.range;
    // Catch-alls need a non-empty parent argument; if several match, the last one in the table is
    // kept.
    if (e.element.empty() && e.parent == parent && !parent.empty()) anyElement = &e.range;
    // The first parent-free entry for the element is kept.
    if (e.element == element && e.parent.empty() && !anyParent) anyParent = &e.range;
  }
  // A role with an entry of its own ("effect") takes its catch-all before
  // the element's plain entry.
  return anyElement ? anyElement : anyParent;
}

// Accepts an optional '-' and then digits; a whole number may have nothing else. "5", "-12" and
// "007" read, while "+5", " 5" and "5.0" do not.
std::optional<double> scenarioNumber(std::string_view text, bool whole) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t intStart = i;
  i = digits(text, i);
  const bool intDigits = i > intStart;
  if (whole) {
    if (!intDigits || i != text.size()) return std::nullopt;
  } else {
    bool fracDigits = false;
    // A comma serves as the decimal point just as '.' does, so "800,000" reads as 800.
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
      const std::size_t fracStart = ++i;
      i = digits(text, i);
      fracDigits = i > fracStart;
    }
    // At least one side of the point needs digits: "-,5" and "5." read, but "-" and "." alone are
    // refused.
    if (!intDigits && !fracDigits) return std::nullopt;
    // An exponent needs at least one digit after its optional sign: "1,5e3" reads as 1500, and
    // "1e" or "1e+" is refused.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
      ++i;
      if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
      const std::size_t expStart = i;
      i = digits(text, i);
      if (i == expStart) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
  }
  // Digits and signs only from here: strtod reads them alike in every locale
  // once the comma is a point.
  std::string copy(text);
  for (char& c : copy)
    if (c == ',') c = '.';
  const double value = std::strtod(copy.c_str(), nullptr);
  // Text such as "1e999" reads as infinity and is refused. Very long whole numbers still read and
  // are left to the range check.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

namespace {

// Only space, tab, carriage return and line feed count as blanks.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without the blanks around it.
std::string_view withoutBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// Empty or all-blank text reads as 0 unless the range is kept as text.
bool scenarioElementReadsEmpty(std::string_view text, const TNumberRange& range) {
  return !range.asText && withoutBlanks(text).empty();
}

// Blank text gives 0 even where 0 lies outside the range; scenarioElementNumberFault reports that
// case separately.
std::optional<double> scenarioElementNumber(std::string_view text, const TNumberRange& range) {
  if (scenarioElementReadsEmpty(text, range)) return 0.0;
  return scenarioNumber(withoutBlanks(text), range.whole);
}

// Whole values below 1e18 in size fit a long long and print without decimals, e.g. -2147483648.
// Other values print with up to 15 significant digits, e.g. 0.5.
std::string scenarioRangeBound(double value) {
  char buffer[64];
  if (value == std::trunc(value) && std::fabs(value) < 1e18)
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
  else
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

// The text between single quotes, built by appending: GCC 12 takes a
// literal put in front of a temporary text for an overflow.
std::string quotedText(std::string_view text) { return QuotedPiece(text); }

// Text that does not parse is told as "is not a whole number" for a whole range and "is not a
// number" otherwise.
std::optional<std::string> scenarioNumberFault(std::string_view text, const TNumberRange& range) {
  const std::optional<double> value = scenarioNumber(text, range.whole);
  if (!value) {
    // A whole-number field given a real that would read: say so plainly.
    const bool real = range.whole && scenarioNumber(text, false);
    return quotedText(text) + " is not a " + (range.whole || real ? "whole " : "") + "number";
  }
  // Both bounds are included, so "100" passes for an attribute and "101" gives "'101' is outside 0
  // .. 100".
  if (*value >= range.low && *value <= range.high) return std::nullopt;
  return quotedText(text) + " is outside " + scenarioRangeBound(range.low) + " .. " +
         scenarioRangeBound(range.high);
}

std::optional<std::string> scenarioElementNumberFault(std::string_view text, const TNumberRange& range) {
  if (scenarioElementReadsEmpty(text, range)) {
    // Blank text passes only where the range includes 0: a blank money_coefficient, whose range is
    // 1 .. 1000, is told as reading 0, outside 1 .. 1000.
    if (0 >= range.low && 0 <= range.high) return std::nullopt;
    return quotedText(text) + " reads as 0, outside " + scenarioRangeBound(range.low) + " .. " +
           scenarioRangeBound(range.high);
  }
  // Told with the text as written, blanks and all.
  const std::string_view number = withoutBlanks(text);
  std::optional<std::string> fault = scenarioNumberFault(number, range);
  // The fault begins with the trimmed text in quotes, number.size() + 2 characters. That prefix is
  // swapped for the original text quoted, so " 12x " under a whole range is told as "' 12x ' is
  // not a whole number".
  if (fault) fault->replace(0, number.size() + 2, quotedText(text));
  return fault;
}

std::optional<std::string> scenarioSeparatorNote(std::string_view text, const TNumberRange& range) {
  // Only for amount ranges that allow fractions.
  if (!range.amount || range.whole) return std::nullopt;
  std::string_view t = withoutBlanks(text);
  if (!t.empty() && t.front() == '-') t.remove_prefix(1);
  // One to three digits, the separator, three digits: "800,000", "1.500".
  const std::size_t mark = t.find_first_of(".,");
  // Qualifies only one to three digits without a leading zero, one '.' or ',', and exactly three
  // more digits. "800,000" and "1.500" qualify, while "0.500", "12.5" and "1,500,000" do not.
  if (mark == std::string_view::npos || mark == 0 || mark > 3 || t.size() != mark + 4 || t.front() == '0' ||
      digits(t, 0) != mark || digits(t, mark + 1) != t.size())
    return std::nullopt;
  const std::optional<double> read = scenarioNumber(withoutBlanks(text), false);
  if (!read) return std::nullopt;
  const std::string whole = std::string(t.substr(0, mark)) + std::string(t.substr(mark + 1));
  // The note gives the value read and which separator was taken as the point, then the digits run
  // together with any sign kept. "1.500" reads as 1.5 and suggests 1500, and "-800,000" suggests
  // -800000.
  return quotedText(text) + " reads as " + scenarioRangeBound(*read) + ", its '" + t[mark] +
         "' a decimal point; a whole amount is written without a thousands separator (" +
         (withoutBlanks(text).front() == '-' ? "-" : "") + whole + ")";
}
