// Each bundled scenario opened and saved unchanged by the editor reads back
// as the same trees, and the game builds from what was saved.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/game_xml.h"
#include "platform/rtl/strings.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"
#include "staged_scenario.h"

namespace {

// Every document of the set as the lines it writes.
std::vector<std::string> documentLines(const TScenarioData& data) {
  std::vector<std::string> out;
  for (TXmlNode* root : {data.getActivities(), data.getAds(), data.getEndorsers(), data.getEvents(), data.getIssues(),
                         data.getParties(), data.getPercentages(), data.getPoliticalUnits(), data.getRelations(),
                         data.getScenario()}) {
    TStringList lines;
    root->writeLines(lines);
    out.push_back(lines.Text());
  }
  return out;
}

class BundledRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(BundledRoundTrip, SavedUnchangedItReadsBackTheSameAndPlays) {
  TStagedScenario staged(BundledScenario(GetParam()));
  auto opened = staged.Load();
  const auto before = documentLines(*opened);
  opened->save();
  auto again = staged.Load();
  EXPECT_EQ(documentLines(*again), before);
  TGameXml game(again.get(), false);
  EXPECT_TRUE(game.constructed);
  EXPECT_GT(game.getNumPlayers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, BundledRoundTrip, ::testing::Values("vantmark", "ostria"),
                         [](const auto& info) { return info.param; });

}  // namespace
