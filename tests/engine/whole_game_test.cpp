// Whole games played headless: every candidate on the computer, from the
// first day to election night, with the game's invariants checked after
// every simulated day; the same seed plays the same game; a game saved and
// read back, or followed by turn texts, plays on to the same end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/ads/ad_box.h"
#include "data/ads/endorsers.h"
#include "data/campaign/hq.h"
#include "data/campaign/spies_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/convention.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/regions/people.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/vote_categories.h"
#include "engine/game_xml.h"
#include "engine/start_text.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/random.h"
#include "shared/number_list.h"
#include "game_invariants.h"
#include "staged_scenario.h"

namespace {

TLineBuffer gameText(const TGameXml& game) {
  TLineBuffer lines;
  game.saveState(lines);
  return lines;
}


// Election night: every region's general contest held with all its seats
// handed out, a winner in the race, and the nation's count the sum of the
// regions' results (the score and the goals read it).
void expectElectionDecided(TGameXml& game) {
  ASSERT_TRUE(game.isGameOver());
  std::vector<TPoliticalUnit*> leaves;
  collectLeaves(game.nation.get(), leaves);
  TNumberList<int> won;
  int atStake = 0;
  for (TPoliticalUnit* leaf : leaves) {
    const TElectionEvent* general = leaf->GetElectionEventForParty(nullptr);
    if (!general) continue;
    EXPECT_TRUE(general->held) << leaf->id;
    const TSeats& seats = *general->seats;
    atStake += seats.totalSeats;
    EXPECT_EQ(seats.allocatedSeats, seats.totalSeats) << leaf->id;
    for (int k = 0; k < seats.seats.Count(); ++k) {
      TLeader* candidate = seats.GetCandidateAt(k);
      const int at = won.IndexOfData(candidate);
      if (at < 0)
        won.Add(seats.seats.GetValue(k), candidate);
      else
        won.SetValue(at, won.GetValue(at) + seats.seats.GetValue(k));
    }
  }
  EXPECT_GT(atStake, 0);
  EXPECT_EQ(won.Sum(), atStake);
  const TSeats& national = *game.nation->GetElectionEventForParty(nullptr)->seats;
  EXPECT_EQ(national.totalSeats, atStake);
  EXPECT_EQ(national.allocatedSeats, atStake);
  for (int k = 0; k < won.Count(); ++k) {
    const auto* candidate = static_cast<const TLeader*>(won.GetData(k));
    EXPECT_EQ(national.GetSeats(candidate), won.GetValue(k)) << candidate->id;
  }
  won.SortDescending();
  ASSERT_GT(won.Count(), 0);
  const auto* winner = static_cast<const TLeader*>(won.GetData(0));
  EXPECT_GT(won.GetValue(0), 0);
  EXPECT_FALSE(game.isOutOfRace(winner)) << winner->id;
}

// One game of a staged scenario with every candidate on the computer.
class TWholeGame {
 public:
  TWholeGame(const TStagedScenario& staged, bool primaries, std::uint64_t seed) {
    data = staged.Load();
    TStagedScenario::SetSetting(*data, "primaries_on", primaries ? "1" : "0");
    // Building the game draws too: seed before it.
    TScopedRandom seeded(std::make_unique<TSeededRandom>(seed));
    game = std::make_unique<TGameXml>(data.get(), false);
    for (const auto& player : game->players) {
      player->control = 1;
      player->leader->control = 1;
    }
    game->beginGame();
  }

  // A game read from a saved text of the same scenario, as the loader does.
  TWholeGame(const TStagedScenario& staged, const TStrings& text) {
    data = staged.Load();
    game = std::make_unique<TGameXml>();
    game->scenarioData = data.get();
    game->loadState(text, 0);
  }

  // Plays turn after turn to election night, each turn on its own seed
  // drawn from the base and the turn number, so that a game read back at
  // any turn draws what the original drew. Stops at a fatal failure.
  void PlayToTheEnd(std::uint64_t base, const std::function<void(TGameXml&)>& afterTurn = {}, int lastTurn = -1) {
    TInvariants invariants(*game);
    game->afterDay = [&](int) { invariants.Check(); };
    for (int turns = 0; !game->isGameOver() && game->turnNumber != lastTurn; ++turns) {
      ASSERT_LT(turns, 1000) << "the game does not come to an end";
      TScopedRandom seeded(std::make_unique<TSeededRandom>(base * 1000003 + game->turnNumber));
      game->processTurn();
      if (::testing::Test::HasFatalFailure()) return;
      if (afterTurn) afterTurn(*game);
    }
    game->afterDay = nullptr;
    days = invariants.days;
  }

  std::unique_ptr<TScenarioData> data;
  std::unique_ptr<TGameXml> game;
  int days = 0;
};

// Line by line: a diff of whole texts would be too large to print.
void expectSameText(const TLineBuffer& a, const TLineBuffer& b, const std::string& what) {
  for (int line = 0; line < std::min(a.Count(), b.Count()); ++line)
    ASSERT_EQ(a.View(line), b.View(line)) << what << ", line " << line + 1;
  ASSERT_EQ(a.Count(), b.Count()) << what;
}

}  // namespace

// Every bundled scenario, with and without its primaries, from the first day
// to election night, the invariants checked after every day. One case a
// game, so that the games run side by side.
struct ElectionNightCase {
  const char* scenario;
  bool primaries;
  std::uint64_t seed;
};

class ElectionNight : public ::testing::TestWithParam<ElectionNightCase> {};

TEST_P(ElectionNight, TheBundledScenarioPlaysToElectionNight) {
  const ElectionNightCase c = GetParam();
  TStagedScenario staged(BundledScenario(c.scenario), c.scenario);
  TWholeGame run(staged, c.primaries, c.seed);
  const int players = run.game->getNumPlayers();
  run.PlayToTheEnd(c.seed);
  if (HasFatalFailure()) return;
  expectElectionDecided(*run.game);
  // The primaries thin the field to one nominee a party.
  if (c.primaries) {
    EXPECT_LT(run.game->getNumPlayers(), players);
  }
  EXPECT_GT(run.days, 0);
  EXPECT_EQ(WholeDay(run.game->today), WholeDay(run.game->electionDay) + 1);
  // No internal consistency error on the way.
  for (const auto& report : kzt_test::TakeReports()) ADD_FAILURE() << report.caption << ": " << report.text;
}

INSTANTIATE_TEST_SUITE_P(WholeGame, ElectionNight,
                         ::testing::Values(ElectionNightCase{"vantmark", true, 11}, ElectionNightCase{"vantmark", false, 21},
                                           ElectionNightCase{"ostria", false, 31}, ElectionNightCase{"ostria", true, 41}),
                         [](const auto& info) {
                           return std::string(info.param.scenario) + (info.param.primaries ? "Primaries" : "General") +
                                  "_seed" + std::to_string(info.param.seed);
                         });

// The same seed plays the same game to its end.
TEST(WholeGame, TheSameSeedPlaysTheSameGame) {
  TStagedScenario staged(BundledScenario("vantmark"), "vantmark");
  TLineBuffer texts[2];
  for (int i = 0; i < 2; ++i) {
    TWholeGame run(staged, true, 5);
    run.PlayToTheEnd(5);
    if (HasFatalFailure()) return;
    texts[i] = gameText(*run.game);
  }
  expectSameText(texts[0], texts[1], "the second run");
  kzt_test::TakeReports();
}

// A game saved between turns and read into a fresh game is the game that
// was saved: played on, it ends in the same saved text as the game that went
// on without the save. Saved before the first turn and after each of the
// first twelve (where the shares and seats between weekly polls, ties of
// issue distances and offers without PIPs once parted the games), in the turn
// before the first convention and in its own, in the turn before the
// primaries end and in their last, and the day before election day.
//
// The uninterrupted game of a seed is played once (ResumePoints), writing
// its texts at the save points and its final text into a folder; each
// SavedGameResume case then reads one share of the save points from there
// and plays them to the end, so that the shares run side by side. CTest
// runs the writer first; run by hand, run the writer of a seed before its
// shares.
struct ResumeCase {
  const char* scenario;
  bool primaries;
  std::uint64_t seed;
  int part;
  int parts;
};

namespace {

std::string resumeSetting(const ResumeCase& c) {
  return std::string(c.scenario) + (c.primaries ? "Primaries" : "General") + "_seed" + std::to_string(c.seed);
}

// The folder of a seed's save points, below the folder the test starts in
// (staging a scenario moves the working folder).
std::filesystem::path resumeFolder(const ResumeCase& c) {
  return std::filesystem::current_path() / "saved_game_resume" / resumeSetting(c);
}

// Texts go to files byte for byte: every line followed by CR LF, as the
// line buffer joins them. A line that itself held a line break would come
// back as two, which the line count in the list of save points catches.
// Written in pieces through one kept buffer, not joined into a fresh string
// the size of the whole text.
void writeText(const std::filesystem::path& file, const TLineBuffer& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  static std::string buffer;
  constexpr size_t kPiece = 1 << 20;
  buffer.clear();
  for (int i = 0; i < text.Count(); ++i) {
    const std::string_view line = text.ViewInRange(i);
    if (buffer.size() + line.size() + 2 > kPiece) {
      out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      buffer.clear();
    }
    buffer.append(line).append("\r\n");
  }
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  ASSERT_TRUE(out.good()) << file;
}

// The writer's scenario folder, a temporary one of its own, becomes the
// reader's wherever a line names it. Read in pieces through one buffer kept
// for the program: the texts run to megabytes, and a fresh buffer of that
// size for every text costs more in new pages than the reading itself.
void readText(const std::filesystem::path& file, int lines, const std::string& writersFolder,
              const std::string& folder, TLineBuffer& text) {
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file << " is missing: run the seed's ResumePoints case first";
  static std::string buffer;
  constexpr size_t kPiece = 1 << 20;
  text.Clear();
  // buffer[0, held) is read and not yet split into lines.
  size_t held = 0;
  for (bool more = true; more;) {
    if (buffer.size() < held + kPiece) buffer.resize(held + kPiece);
    in.read(buffer.data() + held, static_cast<std::streamsize>(kPiece));
    held += static_cast<size_t>(in.gcount());
    more = in.good();
    ASSERT_TRUE(more || in.eof()) << file;
    const std::string_view bytes(buffer.data(), held);
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string_view::npos; start = end + 2) {
      const std::string_view line = bytes.substr(start, end - start);
      const size_t at = line.find(writersFolder);
      if (at == std::string_view::npos)
        text.Append(line);
      else
        text.Append(std::string(line.substr(0, at)) + folder + std::string(line.substr(at + writersFolder.size())));
    }
    // A line cut by the piece's end waits for the rest (a CR at the very
    // end may be half of a line break).
    held -= start;
    std::memmove(buffer.data(), buffer.data() + start, held);
  }
  ASSERT_EQ(held, 0u) << file << " ends inside a line";
  ASSERT_EQ(text.Count(), lines) << file;
}

bool anyConventionHeld(const TGameXml& game) {
  return std::any_of(game.parties->parties.begin(), game.parties->parties.end(),
                     [](const auto& party) { return party->conventionHeld; });
}

struct TSavePoint {
  std::string when;
  int lines = 0;
  int turn = 0;
};

// The list of save points: the writer's scenario folder, then the final
// text's line count and the last turn, then one line each: its line count,
// its turn, then when it was saved.
constexpr const char* kSavePointList = "save_points.txt";

std::string savePointFile(size_t index) { return "save_" + std::to_string(index) + ".txt"; }

// Splits the save points into parts of about the same work: a save point
// costs the turns left after it, and reading, saving and comparing its
// texts about half a game's turns more; the dearest go first, each to the
// part with the least so far. Every save point falls in exactly one part.
std::vector<std::vector<size_t>> shareOfSavePoints(const std::vector<TSavePoint>& saves, int endTurn, int parts) {
  std::vector<size_t> order(saves.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto cost = [&](size_t i) { return std::max(0, endTurn - saves[i].turn) + endTurn / 2 + 1; };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cost(a) > cost(b); });
  std::vector<std::vector<size_t>> share(static_cast<size_t>(parts));
  std::vector<int> load(static_cast<size_t>(parts), 0);
  for (size_t i : order) {
    const size_t least = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
    share[least].push_back(i);
    load[least] += cost(i);
  }
  return share;
}

}  // namespace

class ResumePoints : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(ResumePoints, TheUninterruptedGameWritesItsSavePoints) {
  const ResumeCase c = GetParam();
  constexpr int kEveryTurnUpTo = 12;
  const std::filesystem::path folder = resumeFolder(c);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TStagedScenario staged(BundledScenario(c.scenario), c.scenario);
  std::vector<TSavePoint> saves;
  std::vector<int> savedTurns;
  TLineBuffer text;
  const auto write = [&](const std::string& when, int turn, const TLineBuffer& lines) {
    if (std::find(savedTurns.begin(), savedTurns.end(), turn) != savedTurns.end()) return;
    savedTurns.push_back(turn);
    writeText(folder / savePointFile(saves.size()), lines);
    saves.push_back({"turn " + std::to_string(turn) + ", " + when, lines.Count(), turn});
  };
  const auto save = [&](const std::string& when, const TGameXml& game) {
    if (std::find(savedTurns.begin(), savedTurns.end(), game.turnNumber) != savedTurns.end()) return;
    text.Clear();
    game.saveState(text);
    write(when, game.turnNumber, text);
  };
  TWholeGame original(staged, c.primaries, c.seed);
  save("before the first turn", *original.game);
  int conventionTurn = -1, primariesEndTurn = -1;
  bool lastSaved = false;
  // The turn before the first convention and the one before the primaries
  // end are known only a turn later: until both are seen, a turn's text is
  // kept until the next whenever the next may hold either. A turn runs a
  // week at most; the checks below catch a turn missed.
  const auto mayComeNextTurn = [](const TGameXml& game, TDateTime day) {
    const int ahead = WholeDay(day) - WholeDay(game.today);
    return ahead >= 0 && ahead <= 7;
  };
  const auto conventionMayComeNextTurn = [&](const TGameXml& game) {
    return std::any_of(game.parties->parties.begin(), game.parties->parties.end(), [&](const auto& party) {
      return party->convention && !party->conventionHeld && mayComeNextTurn(game, party->convention->endDate);
    });
  };
  TLineBuffer previous;
  int previousTurn = -1;
  original.PlayToTheEnd(c.seed, [&](TGameXml& game) {
    if (game.turnNumber <= kEveryTurnUpTo) save("one of the first twelve", game);
    if (conventionTurn < 0 && anyConventionHeld(game)) {
      if (previousTurn == game.turnNumber - 1) write("the turn before the first convention", previousTurn, previous);
      save("the first convention", game);
      conventionTurn = game.turnNumber;
    }
    if (c.primaries && primariesEndTurn < 0 && WholeDay(game.today) >= WholeDay(game.generalElectionStart)) {
      if (previousTurn == game.turnNumber - 1) write("the turn before the primaries end", previousTurn, previous);
      save("the primaries ended", game);
      primariesEndTurn = game.turnNumber;
    }
    if (!lastSaved && WholeDay(game.electionDay) - WholeDay(game.today) <= 1) {
      save("the day before election day", game);
      lastSaved = true;
    }
    if (c.primaries && game.turnNumber >= kEveryTurnUpTo &&
        ((conventionTurn < 0 && conventionMayComeNextTurn(game)) ||
         (primariesEndTurn < 0 && mayComeNextTurn(game, game.generalElectionStart)))) {
      previous.Clear();
      game.saveState(previous);
      previousTurn = game.turnNumber;
    }
  });
  if (HasFatalFailure()) return;
  // Without primaries no party holds a convention.
  EXPECT_EQ(conventionTurn >= 0, c.primaries);
  EXPECT_EQ(primariesEndTurn >= 0, c.primaries);
  if (c.primaries) {
    EXPECT_TRUE(std::find(savedTurns.begin(), savedTurns.end(), conventionTurn - 1) != savedTurns.end());
    EXPECT_TRUE(std::find(savedTurns.begin(), savedTurns.end(), primariesEndTurn - 1) != savedTurns.end());
  }
  EXPECT_TRUE(lastSaved);
  EXPECT_GE(saves.size(), static_cast<size_t>(kEveryTurnUpTo + 2));
  text.Clear();
  original.game->saveState(text);
  writeText(folder / "end.txt", text);
  if (HasFatalFailure()) return;
  // The list last, so that a game stopped on the way leaves none.
  std::ofstream list(folder / kSavePointList, std::ios::trunc);
  list << staged.Folder() << '\n' << text.Count() << ' ' << original.game->turnNumber << '\n';
  for (const TSavePoint& point : saves) list << point.lines << ' ' << point.turn << ' ' << point.when << '\n';
  ASSERT_TRUE(list.good());
  kzt_test::TakeReports();
}

class SavedGameResume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(SavedGameResume, AGameReadBackPlaysOnToTheSameEnd) {
  const ResumeCase c = GetParam();
  const std::filesystem::path folder = resumeFolder(c);
  std::ifstream list(folder / kSavePointList);
  ASSERT_TRUE(list) << folder / kSavePointList << " is missing: run the seed's ResumePoints case first";
  std::string writersFolder;
  int endLines = 0, endTurn = 0;
  std::getline(list, writersFolder);
  list >> endLines >> endTurn;
  ASSERT_FALSE(writersFolder.empty());
  std::vector<TSavePoint> saves;
  for (TSavePoint point; list >> point.lines >> point.turn && std::getline(list >> std::ws, point.when);)
    saves.push_back(point);
  ASSERT_GE(saves.size(), static_cast<size_t>(c.parts));
  const std::vector<size_t> mine = shareOfSavePoints(saves, endTurn, c.parts)[static_cast<size_t>(c.part)];
  ASSERT_FALSE(mine.empty());
  TStagedScenario staged(BundledScenario(c.scenario), c.scenario);
  TLineBuffer end;
  readText(folder / "end.txt", endLines, writersFolder, staged.Folder(), end);
  if (HasFatalFailure()) return;
  TLineBuffer text, again;
  for (size_t i : mine) {
    SCOPED_TRACE(saves[i].when);
    readText(folder / savePointFile(i), saves[i].lines, writersFolder, staged.Folder(), text);
    if (HasFatalFailure()) return;
    TWholeGame read(staged, text);
    // Read back, the text is the one saved, nobody's turn (-1) included.
    again.Clear();
    read.game->saveState(again);
    expectSameText(again, text, "read back");
    read.PlayToTheEnd(c.seed);
    if (HasFatalFailure()) return;
    again.Clear();
    read.game->saveState(again);
    expectSameText(again, end, "the end");
    if (HasFatalFailure()) return;
  }
  kzt_test::TakeReports();
}

namespace {

// Each bundled scenario with and without its primaries, three seeds each;
// the longer games split their save points over more cases. With wholeGames,
// one case a seed (the uninterrupted game).
std::vector<ResumeCase> resumeCases(bool wholeGames) {
  struct Config {
    const char* scenario;
    bool primaries;
    int parts;
  };
  const Config configs[] = {{"vantmark", true, 2}, {"vantmark", false, 1}, {"ostria", true, 6}, {"ostria", false, 3}};
  std::vector<ResumeCase> cases;
  for (const Config& config : configs)
    for (std::uint64_t seed : {8u, 17u, 29u})
      for (int part = 0; part < (wholeGames ? 1 : config.parts); ++part)
        cases.push_back({config.scenario, config.primaries, seed, part, config.parts});
  return cases;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Bundled, ResumePoints, ::testing::ValuesIn(resumeCases(true)),
                         [](const auto& info) { return resumeSetting(info.param); });

INSTANTIATE_TEST_SUITE_P(Bundled, SavedGameResume, ::testing::ValuesIn(resumeCases(false)), [](const auto& info) {
  const ResumeCase& c = info.param;
  return resumeSetting(c) + "_part" + std::to_string(c.part + 1) + "of" + std::to_string(c.parts);
});

// A network client starts from the host's start text and follows each turn
// by the turn text alone, through the conventions and into the general
// election; after every turn both sides write the same turn text and hold
// the same party coefficients (the scenario's, then 2.0).
TEST(WholeGame, AClientFollowingTheTurnTextsHoldsTheHostsGame) {
  TStagedScenario staged(BundledScenario("vantmark"), "vantmark");
  TWholeGame host(staged, true, 9);
  std::unique_ptr<TGameXml> client;
  bool conventions = false, general = false;
  host.PlayToTheEnd(
      9,
      [&](TGameXml& game) {
        if (!client) {
          // Joined a few turns before the conventions.
          if (game.turnNumber < 22) return;
          client = std::make_unique<TGameXml>();
          client->networked = true;
          client->withGraphics = false;
          TLineBuffer start;
          SaveStartText(game, start);
          LoadStartText(*client, start);
          EXPECT_EQ(client->intra_party_coefficient, 1.5);
          EXPECT_EQ(client->inter_party_coefficient, 1.0);
          return;
        }
        // The client takes the host's turn, and drops with it the
        // candidates the host dropped.
        TLineBuffer turn;
        game.saveTurnData(turn);
        client->loadTurnData(turn);
        game.noteTurnTextShared();
        ASSERT_EQ(client->getNumPlayers(), game.getNumPlayers()) << "turn " << game.turnNumber;
        // Both now write the same turn. Which polls the turn changed is the
        // host's own knowledge.
        client->firstPublicPollChanged = game.firstPublicPollChanged;
        for (int p = 0; p < game.parties->GetCount(); ++p)
          client->parties->GetParty(p)->firstPollChanged = game.parties->GetParty(p)->firstPollChanged;
        TLineBuffer expected, again;
        game.saveTurnData(expected);
        client->saveTurnData(again);
        expectSameText(again, expected, "the client's turn " + std::to_string(game.turnNumber));
        EXPECT_EQ(client->intra_party_coefficient, game.intra_party_coefficient) << "turn " << game.turnNumber;
        EXPECT_EQ(client->inter_party_coefficient, game.inter_party_coefficient) << "turn " << game.turnNumber;
        conventions = conventions || anyConventionHeld(game);
        general = general || !game.primaries_on;
      },
      30);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(client);
  EXPECT_TRUE(conventions);
  EXPECT_TRUE(general);
  EXPECT_EQ(client->primaries_on, host.game->primaries_on);
  EXPECT_EQ(client->intra_party_coefficient, 2.0);
  kzt_test::TakeReports();
}
