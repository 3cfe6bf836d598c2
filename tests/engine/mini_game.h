// The mini scenario staged for one test: edit its files, then build a game.
#pragma once

#include <memory>
#include <string>

#include "engine/game_xml.h"
#include "platform/rtl/random.h"
#include "staged_scenario.h"

class MiniGame : public ::testing::Test {
 protected:
  MiniGame() : staged(MiniScenario()) {}
  // Another scenario folder staged under a folder name.
  MiniGame(const std::string& source, const std::string& name) : staged(source, name) {}
  ~MiniGame() override { kzt_test::TakeReports(); }

  TGameXml& Build(bool primaries = true, bool networked = false) {
    data = staged.Load();
    TStagedScenario::SetSetting(*data, "primaries_on", primaries ? "1" : "0");
    TScopedRandom seeded(std::make_unique<TSeededRandom>(5));
    game = std::make_unique<TGameXml>(data.get(), networked);
    return *game;
  }

  TStagedScenario staged;
  std::unique_ptr<TScenarioData> data;
  std::unique_ptr<TGameXml> game;
};
