/*
 * Builds the goal sentence a candidate sees, turns a spectrum position into its name, and computes
 * the campaign score. Both goal readers feed the same GoalSentence, so a goal in play and one read
 * from a scenario file read alike. The only shared state is the sentence builder local to each
 * call.
 */
#include "screens/kit/goal_texts.h"

#include <cmath>
#include <limits>
#include <optional>

#include "data/player/player.h"
#include "engine/scenario_ranges.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/xml_node.h"

// A platform whose long double is plain double, or a wider quad format, fails to build rather than
// rounding scores differently.
static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64,
              "the score needs the 80-bit extended format (x86-64)");

namespace {

// Builds the sentence piece by piece; a percentage goal changes how the
// seats goal is joined on.
class GoalSentence {
 public:
  void government(const char* text) { text_ += text; }
  void percentage(const std::string& value) {
    percentageWritten_ = true;
    // The first piece opens the sentence; a later one is joined as a clause, e.g. "Win a Majority
    // Government, with at least 40% Nationally".
    text_ += text_.empty() ? "Win at least " : ", with at least ";
    text_ += value + "% Nationally";
  }
  void seats(int n) {
    // After a percentage the seats join with " and ", giving "..., with at least 40% Nationally
    // and 270 Electoral Votes"; without one they take the same ", with at least " clause.
    if (text_.empty())
      text_ += "Win at least ";
    else
      text_ += percentageWritten_ ? " and " : ", with at least ";
    text_ += std::to_string(n) + (n == 1 ? " Electoral Vote" : " Electoral Votes");
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool percentageWritten_ = false;
};

const char* governmentText(const std::string& key) {
  if (key == "majority_government") return "Win a Majority Government";
  if (key == "minority_government") return "Win a Minority Government";
  if (key == "official_opposition") return "Become the Official Opposition";
  return nullptr;
}


}  // namespace

std::string goalText(const TPlayer* player) {
  if (!player) return "";
  GoalSentence sentence;
  for (int i = 0; i < player->GetGoalCount(); ++i) {
    const PlayerGoal goal = player->GetGoal(i);
    if (const char* text = governmentText(goal.key)) {
      // Government goals are switched off by "0", the numeric goals by "-1".
      if (goal.value != "0") sentence.government(text);
    } else if (goal.key == "percentage") {
      if (goal.value != "-1") sentence.percentage(goal.value);
    } else if (goal.key == "seats") {
      // A seats value that does not parse shows as 0 Electoral Votes.
      if (goal.value != "-1") sentence.seats(StrToIntDef(goal.value, 0));
    }
  }
  return sentence.text();
}

std::string goalTextFromXml(const TXmlNode* goals) {
  if (!goals) return "";
  // Each goal read as the game reads it: a text that does not read is no
  // goal here, and the set-up refuses the scenario before it shows one.
  const auto number = [goals](const char* key) -> std::optional<int> {
    const TXmlNode* child = goals->getChildByName(key);
    const TNumberRange* range = scenarioNumberRange("parties.xml", key, "goals");
    // Any missing child, unknown range or faulty text yields no value, which every caller below
    // treats as the goal being absent.
    if (!child || !range || scenarioElementNumberFault(child->getText(), *range)) return std::nullopt;
    return static_cast<int>(*scenarioElementNumber(child->getText(), *range));
  };
  GoalSentence sentence;
  for (const char* key : {"majority_government", "minority_government", "official_opposition"})
    if (number(key).value_or(0) != 0) sentence.government(governmentText(key));
  if (const std::optional<int> percent = number("percentage"); percent && *percent != -1)
    sentence.percentage(Trim(goals->getChildByName("percentage")->getText()));
  if (const std::optional<int> seats = number("seats"); seats && *seats != -1) sentence.seats(*seats);
  return sentence.text();
}

std::string spectrumName(int position) {
  static const char* const kNames[] = {"Far-Left", "Left", "Center-Left", "Centrist", "Center-Right", "Right", "Far-Right"};
  // Positions outside 1..7, such as 0 or 8, give "".
  return position >= 1 && position <= 7 ? kNames[position - 1] : "";
}

int calcScore(int votesWon, int votesTotal, int popularPercent) {
  if (votesTotal == 0) return 0;
  // The constants are doubles widened to extended precision: 10 x 1.9 lands
  // just below 19 here, which the published scores depend on.
  const long double popularTerm = std::trunc((popularPercent - 50) * static_cast<long double>(1.9) - 5);
  const long double share =
      (votesWon * static_cast<long double>(1.2) - votesTotal * static_cast<long double>(0.5)) * 100 / votesTotal;
  // Worked example: 300 of 538 votes at 52% gives share (360 - 269) * 100 / 538, about 16.91, plus
  // -1, truncated to 15, plus 20 is 35.
  const long double score = std::trunc(share + popularTerm) + 20;
  // A negative total, such as a poor share and low popular vote, is clamped to 0.
  return score < 0 ? 0 : static_cast<int>(score);
}
