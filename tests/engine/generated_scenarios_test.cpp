// Scenarios written by our own generator, as a new author would write them:
// each passes the validator, builds with the primaries on and off, plays to
// its winner, and a game saved on the way reads back and plays on to the
// same end.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/candidates/leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "engine/game_xml.h"
#include "engine/scenario_validator.h"
#include "played_game.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/random.h"
#include "scenario_generator.h"
#include "staged_scenario.h"
#include "support/test_support.h"

namespace {

struct GeneratedCase {
  std::uint64_t seed;
  int regions;
};

class GeneratedScenario : public ::testing::TestWithParam<GeneratedCase> {};

}  // namespace

TEST_P(GeneratedScenario, PassesBuildsInBothModesPlaysToItsWinnerAndResumesFromItsSaves) {
  const GeneratedCase c = GetParam();
  const TScenarioShape shape = ShapeOf(c.seed, c.regions);
  kzt_test::TempDir source;
  WriteScenario(source.Path() + "/generated", shape);
  TStagedScenario staged(source.Path() + "/generated");
  {
    auto data = staged.Load();
    TScenarioValidator validator(data.get());
    ASSERT_TRUE(validator.errors.empty()) << validator.message();
    for (const auto& w : validator.warnings) ADD_FAILURE() << w.text;
  }
  for (const bool primaries : {shape.primaries, !shape.primaries}) {
    auto data = staged.Load();
    kzt_test::ExpectPlaysSavesAndResumes(data.get(), primaries, c.seed);
    if (HasFatalFailure()) return;
  }
  for (const auto& report : kzt_test::TakeReports()) ADD_FAILURE() << report.caption << ": " << report.text;
}

// Mostly small nations, so that the whole set plays in little time; a few
// large ones up to the most regions a scenario may have.
INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedScenario,
                         ::testing::Values(GeneratedCase{1, 2}, GeneratedCase{2, 3}, GeneratedCase{3, 2},
                                           GeneratedCase{4, 4}, GeneratedCase{5, 3}, GeneratedCase{6, 2},
                                           GeneratedCase{7, 5}, GeneratedCase{8, 3}, GeneratedCase{9, 2},
                                           GeneratedCase{10, 4}, GeneratedCase{11, 3}, GeneratedCase{12, 2},
                                           GeneratedCase{13, 6}, GeneratedCase{14, 3}, GeneratedCase{15, 2},
                                           GeneratedCase{16, 4}, GeneratedCase{17, 3}, GeneratedCase{18, 2},
                                           GeneratedCase{19, 5}, GeneratedCase{20, 3}, GeneratedCase{21, 2},
                                           GeneratedCase{22, 4}, GeneratedCase{23, 3}, GeneratedCase{24, 2},
                                           GeneratedCase{25, 12}, GeneratedCase{26, 30}, GeneratedCase{27, 60},
                                           GeneratedCase{28, 150}),
                         [](const auto& info) {
                           return "seed" + std::to_string(info.param.seed) + "_regions" +
                                  std::to_string(info.param.regions);
                         });
