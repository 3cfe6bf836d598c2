// Texts an author types into a scenario, each put in its place in a copy of
// Vantmark, read by every reader: the validator on the file as written, the
// game built from it, the editor's Save check, and the game built from the
// file as the editor saves it. Each text is read as written, or read and
// warned of (naming the element, the word and what it reads as), or refused
// with the same words everywhere; never silently read as another value.
// Blanks and line breaks around a number or a keyword, spaces or tabs, read
// as the text without them, as the editor writes it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ads/endorsers.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/world/issue.h"
#include "data/world/relations.h"
#include "editor/scenario_check.h"
#include "engine/game_xml.h"
#include "engine/scenario_validator.h"
#include "played_game.h"
#include "staged_scenario.h"
#include "support/test_support.h"

namespace {

using TRead = std::function<double(TGameXml&)>;

TLeader& candidate(TGameXml& game, const char* id) { return *game.parties->GetLeaderByName(id); }

int playerNumberOf(TGameXml& game, const char* id) {
  for (const auto& player : game.players)
    if (player->leader->id == id) return player->playerIndex;
  return -1;
}

// The band of a relation level (Very Bad 1 .. Very Good 5): a keyword reads
// as a random level in its band.
double bandOf(int level) { return level <= 12 ? 1 : level <= 37 ? 2 : level <= 62 ? 3 : level <= 87 ? 4 : 5; }

struct TPlace {
  const char* file;
  // The text around the value, and the value Vantmark holds.
  std::string before;
  std::string original;
  std::string after;
  // How messages name it: "<file>, <element> in <parent>".
  std::string named;
  TRead read;
};

const TPlace kSex{"parties.xml", "<age>52</age><sex>", "female", "</sex>",
                  "parties.xml, <sex> in <leader id=\"BLU1\">",
                  [](TGameXml& g) { return candidate(g, "BLU1").sex; }};
const TPlace kWellKnown{"parties.xml", "<how_well_known>", "VERY LOW", "</how_well_known><established_primaries>1<",
                        "parties.xml, <how_well_known> in <leader id=\"BLU1\">",
                        [](TGameXml& g) { return candidate(g, "BLU1").wellKnownLevel; }};
const TPlace kPosition{"parties.xml", "<platform><issue id=\"i01\">", "RIGHT",
                       "</issue><issue id=\"i02\">CENTER</issue><issue id=\"i03\">RIGHT</issue><issue id=\"i04\">FAR-RIGHT",
                       "parties.xml, <issue id=\"i01\"> in <platform>",
                       [](TGameXml& g) { return candidate(g, "BLU1").FindIssuePosition("i01")->position; }};
const TPlace kRelation{"relations.xml", "<relation from=\"BLU1\" to=\"BLU3\">", "GOOD", "</relation>",
                       "relations.xml, <relation> in <leaders>",
                       [](TGameXml& g) {
                         return bandOf(candidate(g, "BLU1").relations->GetRelationLevel(playerNumberOf(g, "BLU3")));
                       }};
const TPlace kPollDay{"scenario.xml", "<pollresults_day>", "FRI", "</pollresults_day>",
                      "scenario.xml, <pollresults_day> in <scenario>",
                      [](TGameXml& g) { return g.pollresults_day; }};
const TPlace kFunds{"parties.xml", "<funds>", "800000", "</funds><established>4</established>",
                    "parties.xml, <funds> in <party id=\"BLU\">",
                    [](TGameXml& g) { return g.parties->GetPartyByName("BLU")->funds; }};
const TPlace kAge{"parties.xml", "<age>", "52", "</age><sex>female", "parties.xml, <age> in <leader id=\"BLU1\">",
                  [](TGameXml& g) { return candidate(g, "BLU1").age; }};
const TPlace kCoefficient{"parties.xml", "<fundraising_coefficient>", "1.0", "</fundraising_coefficient>",
                          "parties.xml, <fundraising_coefficient> in <party id=\"BLU\">",
                          [](TGameXml& g) { return g.parties->GetPartyByName("BLU")->fundraisingCoefficient; }};
// The first endorser starts with no date: day 0.
const TPlace kNoStart{"endorsers.xml", "<start_date>", "-1", "</start_date><end_date>10/20/2031</end_date>",
                      "endorsers.xml, <start_date>",
                      [](TGameXml& g) { return g.endorsers->GetEndorser(0)->startDate; }};
const TPlace kVoters{"political_units.xml", "<population>1200000</population><eligible_voters>", "840000",
                     "</eligible_voters>", "political_units.xml, <eligible_voters> in <political_unit id=\"ALD\">",
                     [](TGameXml& g) { return g.nation->GetChildById("ALD")->description->eligible_voters; }};

struct TText {
  const TPlace& place;
  std::string text;
  // What the game reads (with the primaries); unused when refused.
  double read;
  // After the place's name and ": "; empty: none.
  std::string warning = {};
  std::string fault = {};
};

const std::string kIndent = "\n               ";
const std::string kOutdent = "\n            ";

std::vector<TText> texts() {
  const std::string sexWords = "' is not one of MALE, FEMALE: read as FEMALE";
  const std::string levelWords =
      "' is not one of VERY LOW, LOW, MEDIUM, HIGH, VERY HIGH: read as 1, the lowest level (as VERY LOW)";
  const std::string separator = ", its ',' a decimal point; a whole amount is written without a thousands separator";
  return {
      // Keywords: blanks, tabs and line breaks around them pass; an unknown
      // word reads as its place reads it, told.
      {kSex, " male ", 0},
      {kSex, kIndent + "male" + kOutdent, 0},
      {kSex, "\tMale\t", 0},
      {kSex, "FEMALE", 1},
      {kSex, "M", 1, "'M" + sexWords},
      {kSex, "Man", 1, "'Man" + sexWords},
      {kSex, "", 1, "'" + sexWords},
      {kWellKnown, " MEDIUM ", 3},
      {kWellKnown, kIndent + "high" + kOutdent, 4},
      {kWellKnown, "SOMEWHAT", 1, "'SOMEWHAT" + levelWords},
      {kWellKnown, "", 1, "'" + levelWords},
      {kPosition, " LEFT ", 2},
      {kPosition, kIndent + "FAR-LEFT" + kOutdent, 1},
      {kPosition, "MIDDLE", 255,
       "'MIDDLE' is not one of FAR-LEFT, LEFT, CENTER-LEFT, CENTER, CENTER-RIGHT, RIGHT, FAR-RIGHT: read as 255, no "
       "position"},
      {kRelation, " BAD ", 2},
      {kRelation, "\tVERY GOOD\t", 5},
      {kRelation, "FRIENDLY", 3,
       "'FRIENDLY' is not one of VERY BAD, BAD, NORMAL, GOOD, VERY GOOD: read as the neutral level"},
      {kPollDay, " FRI ", 5},
      {kPollDay, kIndent + "sat" + kOutdent, 6},
      {kPollDay, "FRIDAY", 0, "'FRIDAY' is not one of SUN, MON, TUE, WED, THU, FRI, SAT: read as SUN"},
      // Numbers: the blanks around them pass, in whole numbers and reals
      // alike; a separator that may be a thousands separator is told.
      {kFunds, "  800000  ", 800000},
      {kFunds, kIndent + "800000" + kOutdent, 800000},
      {kFunds, "800,000", 800, "'800,000' reads as 800" + separator + " (800000)"},
      {kFunds, "800.000", 800,
       "'800.000' reads as 800, its '.' a decimal point; a whole amount is written without a thousands separator "
       "(800000)"},
      {kFunds, "1,000,000", 0, "", "'1,000,000' is not a number"},
      {kFunds, "-5000", -5000, "'-5000' reads as -5000: the campaign starts in debt"},
      {kAge, kIndent + "52" + kOutdent, 52},
      {kAge, "\t52\t", 52},
      {kAge, "52 ", 52},
      {kAge, " ", 0, "' ' reads as 0"},
      {kAge, "+52", 0, "", "'+52' is not a whole number"},
      {kCoefficient, " 1.5 ", 1.5},
      {kCoefficient, kIndent + "1,5" + kOutdent, 1.5},
      {kCoefficient, " 1", 1},
      {kCoefficient, " ", 0, "' ' reads as 0"},
      // A tab alone is no character the text keeps.
      {kCoefficient, "\t", 0, "'' reads as 0"},
      // Around the "no date" of a date, as around a date.
      {kNoStart, " -1 ", 0},
      {kNoStart, kIndent + "-1" + kOutdent, 0},
      // Counts that read as written but are most likely a slip.
      {kVoters, "5000000", 5000000, "5000000 eligible voters, more than the population of 1200000: read as written"},
      {kVoters, "1200000", 1200000},
  };
}

std::vector<std::string> textsOf(const std::vector<TScenarioFinding>& findings) {
  std::vector<std::string> said;
  for (const auto& f : findings) said.push_back(f.text);
  return said;
}

// The findings that name the place.
std::vector<std::string> naming(const std::vector<std::string>& said, const std::string& named) {
  std::vector<std::string> found;
  for (const std::string& s : said)
    if (s.rfind(named, 0) == 0) found.push_back(s);
  return found;
}

class AuthorsText : public ::testing::TestWithParam<TText> {};

void PrintTo(const TText& t, std::ostream* out) { *out << t.place.named << " '" << t.text << "'"; }

}  // namespace

TEST_P(AuthorsText, IsReadAsWrittenOrWarnedOrRefusedAlikeByEveryReader) {
  const TText& t = GetParam();
  const TPlace& p = t.place;
  TStagedScenario staged(BundledScenario("vantmark"));
  staged.Replace(p.file, p.before + p.original + p.after, p.before + t.text + p.after);
  if (HasFatalFailure()) return;
  auto data = staged.Load();
  TStagedScenario::SetSetting(*data, "primaries_on", "1");
  const std::string warning = t.warning.empty() ? "" : p.named + ": " + t.warning;
  const std::string fault = t.fault.empty() ? "" : p.named + ": " + t.fault;

  // The validator, on the file as written.
  const TScenarioValidator validator(data.get(), std::nullopt, false);
  if (!fault.empty()) {
    EXPECT_EQ(validator.message(), fault);
    kzt_test::ExpectTheGameRefuses(data.get(), fault);
  } else {
    ASSERT_EQ(validator.message(), "");
    EXPECT_EQ(textsOf(validator.warnings), warning.empty() ? std::vector<std::string>{} : std::vector{warning});
    // The game reads it so, and keeps the warning to tell.
    auto game = kzt_test::ComputerGame(data.get(), true, 4);
    EXPECT_EQ(p.read(*game), t.read);
    EXPECT_EQ(game->scenarioWarnings, textsOf(validator.warnings));
  }
  kzt_test::TakeReports();

  // The editor's Save check, on what it would write: the same verdict on
  // the same element (a blank text is written empty, so quoted so).
  const TScenarioCheck check = checkScenario(*data);
  if (!fault.empty()) {
    ASSERT_EQ(naming(check.errors, p.named).size(), 1u) << ::testing::PrintToString(check.errors);
    EXPECT_EQ(naming(check.errors, p.named)[0].rfind(fault, 0), 0u) << naming(check.errors, p.named)[0];
    return;
  }
  EXPECT_EQ(check.errors, std::vector<std::string>{});
  const std::vector<std::string> told = naming(check.warnings, p.named);
  ASSERT_EQ(told.size(), warning.empty() ? 0u : 1u) << ::testing::PrintToString(check.warnings);
  if (!warning.empty() && t.text.find_first_not_of(" \t") != std::string::npos) {
    EXPECT_EQ(told[0].rfind(warning, 0), 0u) << told[0];
  }

  // The file as the editor saves it reads the same.
  data->save();
  auto saved = staged.Load();
  auto game = kzt_test::ComputerGame(saved.get(), true, 4);
  EXPECT_EQ(p.read(*game), t.read);
  kzt_test::TakeReports();
}

INSTANTIATE_TEST_SUITE_P(Vantmark, AuthorsText, ::testing::ValuesIn(texts()));

// The blanks around a picture name or a colour word are part of it: the
// game looks for a file or a flag of that name with the blanks (an indent's
// line breaks are dropped, its spaces kept) and refuses the file as it
// opens. The editor writes every text without the blanks around it, so the
// file it saves reads.
TEST(BlanksAroundANameOfAFile, AreRefusedAsWrittenAndGoneOnceTheEditorSaves) {
  const struct {
    const char* name;
    std::string from, to;
    // The validator's message after the folder, or the whole message.
    std::string refusal;
  } cases[] = {
      {"APictureNameWithSpaces", "<picture>blu.bmp</picture>", "<picture> blu.bmp </picture>",
       "parties.xml: party \"BLU\": missing picture file %/party_images/ blu.bmp "},
      {"AnIndentedPictureName", "<picture>blu.bmp</picture>", "<picture>\n         blu.bmp\n      </picture>",
       "parties.xml: party \"BLU\": missing picture file %/party_images/         blu.bmp      "},
      {"AColourWordWithSpaces", "<leader_color>red</leader_color>", "<leader_color> red </leader_color>",
       "parties.xml: party \"BLU\", leader \"BLU1\": <leader_color> \" red \" has no flag: missing picture file "
       "graphics/map_icons/flag_president_ red .bmp"},
      {"AnIndentedColourWord", "<leader_color>red</leader_color>", "<leader_color>\n   red\n   </leader_color>",
       "parties.xml: party \"BLU\", leader \"BLU1\": <leader_color> \"   red   \" has no flag: missing picture "
       "file graphics/map_icons/flag_president_   red   .bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TStagedScenario staged(BundledScenario("vantmark"));
    staged.Replace("parties.xml", c.from, c.to);
    auto data = staged.Load();
    TStagedScenario::SetSetting(*data, "primaries_on", "1");
    std::string refusal = c.refusal;
    if (const size_t at = refusal.find('%'); at != std::string::npos) refusal.replace(at, 1, staged.Folder());
    EXPECT_EQ(TScenarioValidator(data.get(), std::nullopt, false).message(), refusal);
    kzt_test::TakeReports();

    // The editor takes it, and what it saves reads.
    EXPECT_EQ(checkScenario(*data).errors, std::vector<std::string>{});
    data->save();
    auto saved = staged.Load();
    TStagedScenario::SetSetting(*saved, "primaries_on", "1");
    EXPECT_EQ(TScenarioValidator(saved.get(), std::nullopt, false).message(), "");
    kzt_test::TakeReports();
  }
}
