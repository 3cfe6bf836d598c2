// A turn at the game's limits: a scenario generated from the engine's mini
// fixture with 150 regions and 32 candidates in two parties, played by the
// computer. Measures a whole 7-day primaries turn and the day's vote
// movement.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/engine/scenario_pictures.h"
#include "data/candidates/leader.h"
#include "data/elections/election_event.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "engine/game_xml.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/random.h"
#include "shared/xml/scenario_data.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRegions = 150;
constexpr int kPerParty = 16;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The element that opens with `open`, up to its first `close`.
std::string element(const std::string& text, const std::string& open, const std::string& close, size_t* end) {
  const size_t start = text.find(open);
  if (start == std::string::npos) std::abort();
  *end = text.find(close, start) + close.size();
  return text.substr(start, *end - start);
}

std::string regionId(int r) {
  static const char* const kFixed[] = {"NOR", "SOU", "EAS"};
  return r < 3 ? kFixed[r] : "G" + std::to_string(r);
}

// 147 copies of the North added to the fixture's three provinces.
std::string regions(std::string text) {
  size_t end = 0;
  const std::string north = element(text, "<political_unit id=\"NOR\">", "</political_unit>", &end);
  std::string copies;
  for (int r = 3; r < kRegions; ++r) {
    std::string copy = replaceAll(north, "id=\"NOR\"", "id=\"" + regionId(r) + "\"");
    copy = replaceAll(copy, "<name>North</name>", "<name>Region " + std::to_string(r) + "</name>");
    copy = replaceAll(copy, "<abbreviation>NOR</abbreviation>", "<abbreviation>" + regionId(r) + "</abbreviation>");
    copy = replaceAll(copy, "<population>1000000</population>",
                      "<population>" + std::to_string(400000 + 7919 * r) + "</population>");
    copies += "\n      " + copy;
  }
  text.insert(end, copies);
  return text;
}

// Each party's second candidate and running mate copied up to 16 of each;
// everyone on the computer.
std::string parties(std::string text) {
  for (const std::string party : {"BLU", "RED"}) {
    size_t end = 0;
    const std::string second = element(text, "<leader id=\"" + party + "2\">", "</leader>", &end);
    std::string copies;
    for (int i = 3; i <= kPerParty; ++i) {
      std::string copy = replaceAll(second, party + "2", party + std::to_string(i));
      copy = replaceAll(copy, party + "V2", party + "V" + std::to_string(i));
      copies += "\n         " + copy;
    }
    text.insert(end, copies);
    const std::string mate = element(text, "<viceleader id=\"" + party + "V2\">", "</viceleader>", &end);
    copies.clear();
    for (int i = 3; i <= kPerParty; ++i)
      copies += "\n         " + replaceAll(mate, party + "V2", party + "V" + std::to_string(i));
    text.insert(end, copies);
  }
  return replaceAll(text, "<status>human</status>", "<status>computer</status>");
}

std::string percentages() {
  std::ostringstream out;
  out << "<percentages>\n<universal_alienated>35</universal_alienated>\n<political_units>\n";
  for (int r = 0; r < kRegions; ++r) {
    out << "<political_unit id=\"" << regionId(r) << "\"><parties>\n";
    for (int p = 0; p < 2; ++p) {
      const std::string party = p == 0 ? "BLU" : "RED";
      const int share = p == 0 ? 45 + r % 11 : 55 - r % 11;
      const std::string general = "<starting_percentage>" + std::to_string(share) +
                                  "</starting_percentage><committed>" + std::to_string(25 + (r + p) % 20) +
                                  "</committed><undecided>45</undecided><leaning>" + std::to_string(30 - (r + p) % 20) +
                                  "</leaning><alienated>-1</alienated>";
      out << "<party id=\"" << party << "\"><general_election>" << general << "</general_election><primaries>"
          << "<starting_percentage>" << share << "</starting_percentage><leaders>\n";
      for (int c = 1; c <= kPerParty; ++c)
        out << "<leader id=\"" << party << c << "\"><starting_percentage>" << 2 + (r * 7 + c * 13) % 20
            << "</starting_percentage><committed>" << 20 + c % 10 << "</committed><undecided>50</undecided><leaning>"
            << 30 - c % 10 << "</leaning><alienated>-1</alienated></leader>\n";
      out << "</leaders></primaries></party>\n";
    }
    out << "</parties></political_unit>\n";
  }
  out << "</political_units>\n</percentages>\n";
  return out.str();
}

// A game folder in a temporary place holding the generated scenario, made
// the working folder as the game has it.
class GameFolder {
 public:
  GameFolder() {
    std::string pattern = (fs::temp_directory_path() / "kzt-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    const fs::path source = fs::path(KZT_SCENARIOS) / "../tests/fixtures/engine/mini";
    const fs::path folder = root / "scenarios/limits";
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(source))
      fs::copy_file(entry.path(), folder / entry.path().filename());
    writeFile(folder / "political_units.xml", regions(readFile(folder / "political_units.xml")));
    writeFile(folder / "parties.xml", parties(readFile(folder / "parties.xml")));
    writeFile(folder / "percentages.xml", percentages());
    DrawScenarioPictures(folder.string(), (root / "graphics/map_icons").string());
    previous = fs::current_path();
    fs::current_path(root);
  }
  ~GameFolder() {
    fs::current_path(previous);
    fs::remove_all(root);
  }

 private:
  fs::path root, previous;
};

// Every candidate's momentum on every slot of every region set anew, as a
// busy campaign leaves it.
void stirMomentum(TGameXml& game) {
  for (int r = 0; r < game.getNumRegions(); ++r)
    for (const auto& slot : game.getRegion(r)->issues->issueSlots)
      for (int p = 0; p < game.getNumPlayers(); ++p) slot->SetMomentum(p, Random(5) - 2);
}

struct LimitsGame {
  LimitsGame() {
    SetErrorSink([](const std::string&, const std::string&) {});
    RandSeed(1);
    data = std::make_unique<TScenarioData>("limits");
    game = std::make_unique<TGameXml>(data.get(), false);
    if (game->getNumRegions() != kRegions || game->getNumPlayers() != 2 * kPerParty) std::abort();
    // Seven-day turns for as long as the benchmark runs.
    game->generalElectionStart += 36500;
    game->electionDay += 36500;
    game->beginGame();
  }
  ~LimitsGame() { SetErrorSink({}); }

  GameFolder folder;
  std::unique_ptr<TScenarioData> data;
  std::unique_ptr<TGameXml> game;
};

double threadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Primaries turns with every one of the 32 candidates still in the race,
// the turns that hold the contests and the one that ends the primaries
// included: a game is built anew whenever a candidate has left or the
// primaries are over. Reports the typical (median) and the worst turn, and
// the worst of the turns that held contests.
void BM_SevenDayTurn(benchmark::State& state) {
  std::unique_ptr<LimitsGame> limits;
  std::vector<double> turns;
  double worstContestTurn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!limits || !limits->game->primaries_on || limits->game->getNumPlayers() != 2 * kPerParty) {
      limits.reset();
      limits = std::make_unique<LimitsGame>();
    }
    TGameXml& game = *limits->game;
    stirMomentum(game);
    int heldBefore = 0;
    for (TPoliticalUnit* region : game.regions)
      for (const auto& contest : region->electionEvents) heldBefore += contest->held;
    state.ResumeTiming();
    const double start = threadMilliseconds();
    game.processTurn();
    const double spent = threadMilliseconds() - start;
    state.PauseTiming();
    turns.push_back(spent);
    int heldAfter = 0;
    for (TPoliticalUnit* region : game.regions)
      for (const auto& contest : region->electionEvents) heldAfter += contest->held;
    if (heldAfter != heldBefore) worstContestTurn = std::max(worstContestTurn, spent);
    if (game.daysPerTurn != 7) state.SkipWithError("the turn was not seven days");
    state.ResumeTiming();
  }
  if (turns.empty()) return;
  std::sort(turns.begin(), turns.end());
  state.counters["typical_ms"] = turns[turns.size() / 2];
  state.counters["worst_ms"] = turns.back();
  state.counters["contest_worst_ms"] = worstContestTurn;
}
BENCHMARK(BM_SevenDayTurn)->Unit(benchmark::kMillisecond)->Iterations(24);

// One of the day's momentum steps alone, on momentum stirred anew and
// weighed before each run (untimed): a day runs the votes step and the
// decay once, the weighing five times and the issue leaders three. A
// weighing only weighs again what changed since the one before, so the
// weighing is measured both ways: with nothing changed since, as most of a
// day's weighings find it, and on momentum just stirred, as the first after
// the decay does.
template <void (TGameXml::*Step)(), bool weighedBefore = true>
void BM_MomentumStep(benchmark::State& state) {
  LimitsGame limits;
  TGameXml& game = *limits.game;
  for (auto _ : state) {
    state.PauseTiming();
    stirMomentum(game);
    if (weighedBefore) game.updateNationalIssueProfile();
    state.ResumeTiming();
    (game.*Step)();
  }
}
BENCHMARK(BM_MomentumStep<&TGameXml::doMomentumEffects>)->Name("BM_DayVoteMovement")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MomentumStep<&TGameXml::decayIssueProfiles>)->Name("BM_MomentumDecay")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MomentumStep<&TGameXml::updateNationalIssueProfile>)
    ->Name("BM_MomentumWeighing")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MomentumStep<&TGameXml::updateNationalIssueProfile, false>)
    ->Name("BM_MomentumWeighingStirred")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MomentumStep<&TGameXml::updateRegionIssueLeaders>)
    ->Name("BM_MomentumIssueLeaders")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
