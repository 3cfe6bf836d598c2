#include "fuzz/readers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "data/activities/activity.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/world/money_scale.h"
#include "engine/game_xml.h"
#include "engine/start_text.h"
#include "engine/scenario_pictures.h"
#include "net/orders.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "player/reader_targets.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_dom.h"

namespace kzt_fuzz {
namespace {

using player_test::builtModel;
using player_test::modelFor;
using player_test::modelTargets;
using player_test::TModel;
using player_test::TModelTarget;
using player_test::objectTextOf;

// A broken promise while the orders sweep runs: reported, not aborted.
struct TBrokenPromise : std::runtime_error {
  using std::runtime_error::runtime_error;
};
bool sweeping = false;

[[noreturn]] void brokenPromise(const std::string& target, const std::string& what) {
  if (sweeping) throw TBrokenPromise(what);
  std::fprintf(stderr, "fuzz target %s: %s\n", target.c_str(), what.c_str());
  std::abort();
}

TStringList linesOf(const std::string& text) {
  TStringList lines;
  lines.SetText(text);
  return lines;
}

// Building the model costs far more than most reads: a model that refused
// the last text unchanged serves the next one too.
struct TTargetModel {
  std::unique_ptr<TModel> m;
  std::string before;
};

TTargetModel& targetModel(const TModelTarget& target) {
  static TTargetModel model;
  if (!model.m) {
    model.m = modelFor(target);
    model.before = objectTextOf(target, *model.m);
  }
  return model;
}

int runModelTarget(const std::string& name, const TModelTarget& target, const std::string& text) {
  auto& [m, before] = targetModel(target);
  bool refused = false;
  std::string reason;
  try {
    target.read(*m, linesOf(text));
  } catch (const ESavedStateError& e) {
    refused = true;
    reason = e.what();
  }
  // Whatever was read, the model must still write itself.
  const std::string after = objectTextOf(target, *m);
  if (refused && after != before) brokenPromise(name, "a refused text changed its object (" + reason + ")");
  if (!refused) m.reset();
  return 0;
}

int runXml(const std::string& text) {
  TXmlDom dom;
  if (!dom.parseText(text)) {
    if (dom.root) brokenPromise("xml", "a refused document left a tree");
    if (dom.errorText.empty()) brokenPromise("xml", "a refused document without a reason");
    return 0;
  }
  // What a read passed over is told with its line.
  for (const std::string& warning : dom.warnings)
    if (warning.rfind("line ", 0) != 0) brokenPromise("xml", "a warning without its line: " + warning);
  // Once for each outside declaration, however often it is referred to:
  // each names its outside file after SYSTEM or PUBLIC.
  std::string markup;
  for (char c : text)
    if (c != '\0') markup += c;
  size_t outside = 0;
  for (const char* keyword : {"SYSTEM", "PUBLIC"})
    for (size_t at = markup.find(keyword); at != std::string::npos; at = markup.find(keyword, at + 1)) ++outside;
  // Besides, one warning for the bytes the Windows code page gives no
  // character, where the text holds one.
  size_t unseen = 0;
  for (const std::string& warning : dom.warnings)
    if (warning.find("has no character in Windows-1252") != std::string::npos) ++unseen;
  const bool holdsUnseen = markup.find_first_of("\x81\x8D\x8F\x90\x9D") != std::string::npos;
  if (unseen > (holdsUnseen ? 1u : 0u)) brokenPromise("xml", "a warning of bytes without a character it lacks");
  if (dom.warnings.size() - unseen > outside) brokenPromise("xml", "more warnings than outside declarations");
  TStringList lines;
  dom.writeLines(lines);
  dom.root->findNodeByAttribute("", "id", "x");
  dom.root->findNodeByText("name", "x");
  // What we write we read back.
  TXmlDom again;
  if (!again.parseText(lines.Text())) brokenPromise("xml", "written lines do not parse: " + again.errorText);
  return 0;
}

// Every candidate's first free crusader two days short of joining, to last
// a day: the hire finishes and its crusader stops within the turns a target
// plays, so that what a text or a scenario says of them is played.
void startHiresNearTheirEnd(TGameXml& game) {
  for (int i = 0; i < game.getNumPlayers(); ++i) {
    TPlayer& player = *game.getPlayer(i);
    TStringList names;
    game.getAvailableCrusaders(i, names);
    CrusadersBox& box = *player.hq->crusaders;
    if (names.Count() == 0 || !box.StartHiring(names[0], player.leader->FindCrusaderTemplate(names[0]).basePower, 1))
      continue;
    game.takeCrusaderName(names[0]);
    box.hiring->progress = std::max(0, box.GetHiringProgressNeeded() - 2);
  }
}

// The engine's readers start from a game built from the engine's small
// scenario, some way into play.
struct TGameFixture {
  // The game folder is the working folder only while the game is built:
  // libFuzzer reads its corpus and writes its findings by the paths it was
  // given, relative to where it started.
  std::filesystem::path startFolder = std::filesystem::current_path();
  TScenarioGameFolder folder{KZT_FIXTURES "/engine/mini", "mini"};
  TScenarioData data{"mini"};
  std::unique_ptr<TGameXml> host;
  TGameFixture() {
    RandSeed(1);
    host = std::make_unique<TGameXml>(&data, false);
    host->takePoll(nullptr);
    host->todaysNews->AddStory(1, 4, 3, -1, "Scandal", TNewsStory::kScandal);
    startHiresNearTheirEnd(*host);
    // The game text carries its pictures pixel by pixel, a line each: at
    // full size they are most of the text, so most mutations would land in
    // pixels and every read would take long. Two by two keeps them in the
    // text, and the rest in reach.
    for (const auto* activities : {&host->leaderActivities, &host->viceLeaderActivities})
      for (const auto& activity : *activities) activity->picture->SetSize(2, 2);
    for (int i = 0; i < host->parties->GetCount(); ++i) host->parties->GetParty(i)->logo->SetSize(2, 2);
    std::filesystem::current_path(startFolder);
  }
};

TGameFixture& gameFixture() {
  static TGameFixture fixture;
  return fixture;
}

std::string gameTextOf(const TGameXml& game) {
  TStringList lines;
  game.saveState(lines);
  return lines.Text();
}

// What a network host sends at the start: the game text and what a
// client cannot take from the scenario's documents.
std::string startTextOf(const TGameXml& game) {
  TStringList lines;
  SaveStartText(game, lines);
  return lines.Text();
}

// As a network client reads one: no pictures.
std::unique_ptr<TGameXml> clientGame(const TStrings& lines) {
  auto game = std::make_unique<TGameXml>();
  game->networked = true;
  game->withGraphics = false;
  LoadStartText(*game, lines);
  return game;
}

int runGame(const std::string& text) {
  // The money scale belongs to the game in play until a load succeeds; only
  // the load is judged, against the scale it started from.
  const int scale = GetMoneyScale();
  std::unique_ptr<TGameXml> game;
  try {
    game = clientGame(linesOf(text));
  } catch (const ESavedStateError& e) {
    if (GetMoneyScale() != scale)
      brokenPromise("game", std::string("a refused text changed the money scale (") + e.what() + ")");
    return 0;
  }
  // What was read writes itself.
  gameTextOf(*game);
  return 0;
}

// The client in play, which a refused turn must leave as it was; a new one
// after each turn it took.
struct TTurnClient {
  std::unique_ptr<TGameXml> game;
  std::string before;
};

TTurnClient& turnClient() {
  static TTurnClient client;
  if (!client.game) {
    client.game = clientGame(linesOf(startTextOf(*gameFixture().host)));
    client.before = gameTextOf(*client.game);
  }
  return client;
}

int runGameTurn(const std::string& text) {
  auto& [client, before] = turnClient();
  try {
    client->loadTurnData(linesOf(text));
  } catch (const ESavedStateError& e) {
    if (gameTextOf(*client) != before) brokenPromise("game_turn", std::string("a refused turn changed the game (") + e.what() + ")");
    return 0;
  }
  client.reset();
  return 0;
}

// ---- read, then play: a value is only safe once the game has used it ----

// Two turns at most; a game that ends sooner stops there.
void playTwoTurns(TGameXml& game) {
  for (int turn = 0; turn < 2 && !game.isGameOver(); ++turn) game.processTurn();
}

constexpr const char* kScenarioFiles[] = {"activities.xml", "ads.xml",         "endorsers.xml", "events.xml",
                                          "issues.xml",     "parties.xml",     "percentages.xml",
                                          "political_units.xml", "relations.xml", "scenario.xml"};
constexpr const char* kBundleMark = "#file ";

// A scenario as one input: each of its files after a line "#file <name>".
std::string bundleOf(const std::string& folder) {
  std::string bundle;
  for (const char* name : kScenarioFiles) bundle += kBundleMark + std::string(name) + "\n" + ReadFileBytes(folder + "/" + name);
  return bundle;
}

std::vector<std::pair<std::string, std::string>> filesOf(const std::string& bundle) {
  std::vector<std::pair<std::string, std::string>> files;
  size_t at = bundle.find(kBundleMark);
  while (at != std::string::npos) {
    const size_t nameStart = at + std::strlen(kBundleMark);
    const size_t lineEnd = bundle.find('\n', nameStart);
    if (lineEnd == std::string::npos) break;
    const size_t next = bundle.find(kBundleMark, lineEnd);
    files.emplace_back(bundle.substr(nameStart, lineEnd - nameStart),
                       bundle.substr(lineEnd + 1, next == std::string::npos ? std::string::npos : next - lineEnd - 1));
    at = next;
  }
  return files;
}

// A game folder of its own, whose scenario "play" each input replaces.
struct TPlayFolder {
  std::filesystem::path startFolder = std::filesystem::current_path();
  TScenarioGameFolder folder{KZT_FIXTURES "/engine/mini", "play"};
  std::filesystem::path root = std::filesystem::current_path();
  TPlayFolder() { std::filesystem::current_path(startFolder); }
};

TPlayFolder& playFolder() {
  static TPlayFolder folder;
  return folder;
}

// The scenario files as a shared scenario brings them, their pictures drawn
// as the game folder would hold them, then a game built and two turns.
int runScenarioPlay(const std::string& bundle) {
  namespace fs = std::filesystem;
  TPlayFolder& play = playFolder();
  const fs::path scenario = play.root / "scenarios" / "play";
  std::error_code ignored;
  fs::remove_all(scenario, ignored);
  fs::create_directories(scenario);
  for (const auto& [name, text] : filesOf(bundle))
    if (IsSafeName(name)) WriteFileBytes((scenario / name).string(), text);
  fs::current_path(play.root);
  try {
    DrawScenarioPictures(scenario.string(), (play.root / "graphics/map_icons").string());
  } catch (const std::exception&) {
    // Drawing is the folder's part, not the game's: a picture it could not
    // draw is one the game will miss.
  }
  try {
    TScenarioData data("play");
    auto game = std::make_unique<TGameXml>(&data, false);
    game->beginGame();
    startHiresNearTheirEnd(*game);
    playTwoTurns(*game);
  } catch (const EScenarioError&) {
  }
  fs::current_path(play.startFolder);
  return 0;
}

// The line that parts two orders messages in one input.
constexpr const char* kOrdersMark = "#orders";

// A joined player's orders as the host takes them: checked whole, then
// applied; a turn played; the turn text read by the client, which has
// removed the withdrawn first, as it does after sending; the host's own
// text read back, as its saves and trial copies read it. Then a second
// orders message (the input's part after a line "#orders", or the client's
// own of the new turn) and the same again. Orders the host accepts must
// leave a game that every machine reads on.
int runOrdersPlay(const std::string& text) {
  static const std::string hostText = gameTextOf(*gameFixture().host);
  auto host = std::make_unique<TGameXml>();
  host->networked = true;
  host->withGraphics = false;
  host->scenarioData = &gameFixture().data;
  host->loadState(linesOf(hostText), 0);
  auto client = clientGame(linesOf(startTextOf(*gameFixture().host)));
  std::string first = text, second;
  const std::string mark = std::string("\n") + kOrdersMark + "\n";
  if (const size_t at = text.find(mark); at != std::string::npos) {
    first = text.substr(0, at + 1);
    second = text.substr(at + mark.size());
  }
  for (int message = 0; message < 2 && !host->isGameOver() && host->getNumPlayers() > 1; ++message) {
    TPlayer& player = *host->getPlayer(1);
    TStringList lines;
    if (message == 0)
      lines = linesOf(first);
    else if (!second.empty())
      lines = linesOf(second);
    else if (client->getNumPlayers() > 1)
      orders::Write(*client, *client->getPlayer(1), lines);
    bool checked = false;
    try {
      orders::Check(*host, player, lines);
      checked = true;
      orders::Apply(*host, player, lines);
    } catch (const std::exception& e) {
      if (checked) brokenPromise("orders_play", std::string("checked orders did not apply: ") + e.what());
    }
    host->processTurn();
    TStringList turn;
    host->saveTurnData(turn);
    host->noteTurnTextShared();
    try {
      client->loadTurnData(turn);
    } catch (const std::exception& e) {
      brokenPromise("orders_play", std::string("the client refuses the host's turn text: ") + e.what());
    }
    try {
      clientGame(linesOf(startTextOf(*host)));
    } catch (const std::exception& e) {
      brokenPromise("orders_play", std::string("the host's own game text does not read back: ") + e.what());
    }
  }
  return 0;
}

// Every numeric line of a joined player's orders put to each of a few
// extreme values, each case played as runOrdersPlay plays an input: prints
// how many cases the host refused, took, and took but broke a machine with,
// the broken ones grouped by what broke. KZT_ORDERS_SWEEP=<k>/<n> runs the
// k-th of n shares of the lines; <k>/<n>/<line>/<value> starts at that case
// (each case is named on stderr before it runs, so a sanitizer's abort
// names its case and the sweep can go on after it). KZT_ORDERS_LINES, a list
// such as "5,7,1884-1905", keeps only those lines (numbered as the cases are).
std::set<int> sweepLines(const char* list) {
  std::set<int> lines;
  std::istringstream in(list ? list : "");
  std::string item;
  while (std::getline(in, item, ',')) {
    int first = 0, last = 0;
    const int read = std::sscanf(item.c_str(), "%d-%d", &first, &last);
    if (read < 1) continue;
    for (int line = first; line <= (read == 2 ? last : first); ++line) lines.insert(line);
  }
  return lines;
}

void sweepOrders(const std::string& share) {
  int part = 0, parts = 1, fromLine = 0, fromValue = 0;
  std::sscanf(share.c_str(), "%d/%d/%d/%d", &part, &parts, &fromLine, &fromValue);
  parts = std::max(parts, 1);
  const std::set<int> only = sweepLines(std::getenv("KZT_ORDERS_LINES"));
  TGameXml& fixture = *gameFixture().host;
  TStringList honest;
  orders::Write(fixture, *fixture.getPlayer(1), honest);
  const long long values[] = {-1, 0, 1, 7, 99999999, -100000000, 2147483647};
  long long cases = 0, refused = 0, taken = 0;
  std::map<std::string, std::vector<std::string>> broken;
  std::map<std::string, std::string> firstWords;  // each kind's first message, numbers and all
  sweeping = true;
  for (int line = 0; line < honest.Count(); ++line) {
    if (line % parts != part || (!only.empty() && !only.count(line))) continue;
    int number = 0;
    if (!TryStrToInt(honest[line], number)) continue;
    for (int v = 0; v < static_cast<int>(std::size(values)); ++v) {
      const long long value = values[v];
      if (value == number || line < fromLine || (line == fromLine && v < fromValue)) continue;
      std::fprintf(stderr, "case %d %d %lld\n", line, v, value);
      TStringList changed;
      changed.Assign(honest);
      changed.Put(line, std::to_string(value));
      ++cases;
      RandSeed(1);
      SetMoneyScale(1);
      try {
        TGameXml probe;
        probe.networked = true;
        probe.withGraphics = false;
        probe.loadState(linesOf(gameTextOf(fixture)), 0);
        bool accepted = true;
        try {
          orders::Check(probe, *probe.getPlayer(1), changed);
        } catch (const std::exception&) {
          accepted = false;
        }
        accepted ? ++taken : ++refused;
        if (accepted) runOrdersPlay(changed.Text());
      } catch (const TBrokenPromise& e) {
        std::string what = e.what();
        // Grouped by the message without its numbers.
        std::string key;
        for (char c : what) key += std::isdigit(static_cast<unsigned char>(c)) ? '#' : c;
        if (broken[key].empty()) firstWords[key] = what;
        broken[key].push_back("line " + std::to_string(line) + " = " + std::to_string(value));
      } catch (const std::exception& e) {
        broken[std::string("escaped: ") + e.what()].push_back("line " + std::to_string(line) + " = " +
                                                              std::to_string(value));
      }
    }
  }
  sweeping = false;
  std::printf("orders sweep %d/%d: %lld cases, %lld refused, %lld taken, %zu kinds of breakage\n", part, parts, cases,
              refused, taken, broken.size());
  for (const auto& [what, where] : broken) {
    std::printf("  %zu x %s\n    first: %s\n    e.g.", where.size(), what.c_str(), firstWords[what].c_str());
    for (std::size_t i = 0; i < where.size() && i < 5; ++i) std::printf(" [%s]", where[i].c_str());
    std::printf("\n");
  }
  std::fflush(stdout);
}

void silenceReports() {
  static const bool done = [] {
    SetErrorSink([](const std::string&, const std::string&) {});
    return true;
  }();
  (void)done;
}

}  // namespace

void Prepare(const std::string& name) {
  silenceReports();
  RandSeed(1);
  SetMoneyScale(1);
  if (name == "game_turn") turnClient();
  if (name == "scenario_play") playFolder();
  if (name == "orders_play") {
    gameFixture();
    if (const char* share = std::getenv("KZT_ORDERS_SWEEP")) {
      sweepOrders(share);
      std::exit(0);
    }
  }
  if (const auto it = modelTargets().find(name); it != modelTargets().end()) targetModel(it->second);
}

std::vector<std::string> TargetNames() {
  std::vector<std::string> names{"xml", "game", "game_turn", "scenario_play", "orders_play"};
  for (const auto& [name, target] : modelTargets()) names.push_back(name);
  return names;
}

int RunTarget(const std::string& name, const uint8_t* data, size_t size) {
  silenceReports();
  // Every input starts from the same process-wide state, so that a finding
  // replays alone.
  RandSeed(1);
  SetMoneyScale(1);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (name == "xml") return runXml(text);
  if (name == "game") return runGame(text);
  if (name == "game_turn") return runGameTurn(text);
  if (name == "scenario_play") return runScenarioPlay(text);
  if (name == "orders_play") return runOrdersPlay(text);
  const auto it = modelTargets().find(name);
  if (it == modelTargets().end()) brokenPromise(name, "no such target");
  return runModelTarget(name, it->second, text);
}

const TGameXml& FixtureGame() { return *gameFixture().host; }

std::vector<std::string> Seeds(const std::string& name) {
  silenceReports();
  if (name == "xml") {
    TXmlDom dom;
    auto root = std::make_unique<TXmlNode>();
    root->name = "scenario";
    root->setAttribute("id", "land");
    for (const char* child : {"name", "start_date", "money_coefficient"}) {
      auto node = std::make_unique<TXmlNode>();
      node->name = child;
      node->setText(std::string(child) == "start_date" ? "01/05/2024" : "Land & <sea>");
      root->addChild(std::move(node));
    }
    dom.root = std::move(root);
    TStringList lines;
    dom.writeLines(lines);
    // A document type of its own: a default attribute, an entity and a
    // parameter entity, the ways a document makes its tree larger than
    // itself.
    const std::string typed =
        "<!DOCTYPE scenario [\n"
        "<!ENTITY % names \"<!ENTITY land 'Land and sea'>\">\n"
        "%names;\n"
        "<!ATTLIST name lang CDATA \"en\">\n"
        "]>\n"
        "<scenario id=\"&land;\"><name>&land;</name><name lang=\"de\">Land</name></scenario>\n";
    // Declarations in another file, which are passed over.
    const std::string outside =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE scenario SYSTEM \"scenario.dtd\" [\n<!ENTITY land 'Land'>\n]>\n"
        "<scenario id=\"&land;\"><name>&land;</name></scenario>\n";
    return {lines.Text(), typed, outside};
  }
  if (name == "game") return {startTextOf(FixtureGame())};
  if (name == "scenario_play")
    return {bundleOf(KZT_FIXTURES "/engine/mini"), bundleOf(KZT_FIXTURES "/engine/mini_general"),
            bundleOf(KZT_SCENARIOS "/vantmark"), bundleOf(KZT_SCENARIOS "/ostria")};
  if (name == "orders_play") {
    // As a client sends them, its candidate's crusader hire under way: one
    // message, and two (the second after a line "#orders").
    TGameXml& host = *gameFixture().host;
    TStringList first;
    orders::Write(host, *host.getPlayer(1), first);
    return {first.Text(), first.Text() + kOrdersMark + "\n" + first.Text()};
  }
  if (name == "game_turn") {
    TGameXml& host = *gameFixture().host;
    std::vector<std::string> seeds;
    // With the poll lists whole, and from a turn that changed no poll.
    for (bool whole : {true, false}) {
      host.firstPublicPollChanged = whole ? 0 : static_cast<int>(host.pollHistory.size());
      for (const auto& party : host.parties->parties) {
        if (whole)
          party->NotePollChanged(0);
        else
          party->StartPollTurn();
      }
      TStringList lines;
      host.saveTurnData(lines);
      seeds.push_back(lines.Text());
    }
    return seeds;
  }
  const auto it = modelTargets().find(name);
  if (it == modelTargets().end()) return {};
  auto m = builtModel();
  TStringList lines;
  it->second.seed(*m, lines);
  std::vector<std::string> seeds{lines.Text()};
  if (name == "parties_turn" || name == "model_turn") {
    // From a turn that changed no poll as well.
    for (const auto& party : m->parties->parties) party->StartPollTurn();
    TStringList withPoll;
    it->second.seed(*m, withPoll);
    seeds.push_back(withPoll.Text());
  }
  return seeds;
}

}  // namespace kzt_fuzz
