#include "fuzz/readers.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "data/offer.h"
#include "platform/rtl/errors.h"
#include "player/model_world.h"
#include "shared/xml/xml_dom.h"

namespace kzt_fuzz {
namespace {

using player_test::TModel;

[[noreturn]] void brokenPromise(const std::string& target, const std::string& what) {
  std::fprintf(stderr, "fuzz target %s: %s\n", target.c_str(), what.c_str());
  std::abort();
}

TStringList linesOf(const std::string& text) {
  TStringList lines;
  lines.SetText(text);
  return lines;
}

// Everything the model holds, as our writers put it: full and per turn.
std::string wholeModelText(const TModel& m) { return saveModel(m).Text() + "--\n" + saveTurn(m).Text(); }

// A saved-state reader run against the small model: `read` reads the lines
// into some object of the model; `seed` writes what that reader reads.
struct TModelTarget {
  std::function<void(TModel&, const TStrings&)> read;
  std::function<void(const TModel&, TStrings&)> seed;
  // Readers of a game being loaded start from a half-loaded model.
  bool halfLoaded = false;
};

TStringList written(const std::function<void(TStrings&)>& write) {
  TStringList lines;
  write(lines);
  return lines;
}

const std::map<std::string, TModelTarget>& modelTargets() {
  static const std::map<std::string, TModelTarget> targets = {
      // A whole saved game read into an empty model; the built one stays.
      {"model",
       {[](TModel&, const TStrings& lines) {
          TModel fresh;
          player_test::loadModel(fresh, lines);
        },
        [](const TModel& m, TStrings& lines) { lines.Assign(player_test::saveModel(m)); }}},
      {"model_turn", {[](TModel& m, const TStrings& lines) { player_test::loadTurn(m, lines); },
                      [](const TModel& m, TStrings& lines) { lines.Assign(player_test::saveTurn(m)); }}},
      // A player read beside the players in play: his candidate must wait in
      // his party, and a refused player must leave the parties alone.
      {"player",
       {[](TModel& m, const TStrings& lines) {
          auto player = TPlayer::TPlayerForLoading(&m.game);
          player->Load(lines, 0, m.parties.get(), m.nation.get());
          TStringList again;
          player->Save(again);
        },
        [](const TModel& m, TStrings& lines) { m.players[1]->Save(lines); }, true}},
      {"player_turn", {[](TModel& m, const TStrings& lines) { m.players[0]->LoadTurnData(&m.game, lines, 0); },
                       [](const TModel& m, TStrings& lines) { m.players[0]->SaveTurnData(lines); }}},
      {"parties", {[](TModel& m, const TStrings& lines) { m.parties->Load(lines, 0); },
                   [](const TModel& m, TStrings& lines) { m.parties->Save(lines); }}},
      {"parties_turn", {[](TModel& m, const TStrings& lines) { m.parties->LoadTurnData(lines, 0); },
                        [](const TModel& m, TStrings& lines) { m.parties->SaveTurnData(lines); }}},
      {"regions", {[](TModel& m, const TStrings& lines) { m.nation->Load(lines, 0, m.parties.get()); },
                   [](const TModel& m, TStrings& lines) { m.nation->Save(lines); }}},
      {"regions_turn", {[](TModel& m, const TStrings& lines) { m.nation->LoadTurnData(lines, 0, m.parties.get()); },
                        [](const TModel& m, TStrings& lines) { m.nation->SaveTurnData(lines); }}},
      {"poll",
       {[](TModel& m, const TStrings& lines) {
          TPollData& poll = *m.pollHistory[0];
          poll.Load(lines, 0, m.parties.get());
          poll.RelinkRegions(m.nation.get(), m.parties.get());
        },
        [](const TModel& m, TStrings& lines) { m.pollHistory[0]->Save(lines); }}},
      {"news", {[](TModel& m, const TStrings& lines) { m.history[1]->Load(lines, 0); },
                [](const TModel& m, TStrings& lines) { m.history[1]->Save(lines); }}},
      {"ads", {[](TModel& m, const TStrings& lines) { m.players[0]->adBox->Load(lines, 0); },
               [](const TModel& m, TStrings& lines) { m.players[0]->adBox->Save(lines); }}},
      {"relations", {[](TModel& m, const TStrings& lines) { m.leader(0)->relations->Load(lines, 0, m.parties.get()); },
                     [](const TModel& m, TStrings& lines) { m.leader(0)->relations->Save(lines); }}},
      {"relations_turn", {[](TModel& m, const TStrings& lines) { m.leader(0)->relations->LoadTurnData(lines, 0); },
                          [](const TModel& m, TStrings& lines) { m.leader(0)->relations->SaveTurnData(lines); }}},
      // An offer as a peer sends it, read into one the model already holds.
      {"offer",
       {[](TModel& m, const TStrings& lines) {
          TOffer& offer = *m.leader(0)->relations->offers.front();
          offer.Load(lines, 0, m.parties.get());
          offer.IsValid();
          offer.GetText();
        },
        [](const TModel& m, TStrings& lines) { m.leader(0)->relations->offers.front()->Save(lines); }}},
      {"endorsers", {[](TModel& m, const TStrings& lines) { m.endorsers->Load(lines, 0, m.parties.get()); },
                     [](const TModel& m, TStrings& lines) { m.endorsers->Save(lines); }}},
      {"endorsers_turn",
       {[](TModel& m, const TStrings& lines) { m.endorsers->LoadTurnData(lines, 0, m.parties.get()); },
        [](const TModel& m, TStrings& lines) { m.endorsers->SaveTurnData(lines); }}},
  };
  return targets;
}

// The small model every saved-state target starts from, with an offer in
// play so that the offer reader has one to read into.
std::unique_ptr<TModel> builtModel() {
  auto m = std::make_unique<TModel>();
  player_test::buildModel(*m);
  auto pips = std::make_unique<TNumberList<int>>();
  pips->Add(3, m->leader(1));
  m->leader(0)->relations->offers.push_back(std::make_unique<TOffer>(
      m->leader(0), m->leader(2), std::move(pips), 2, true, false, false, false, false, true, false, false));
  return m;
}

// The parties and the region tree read from the built model's text: its
// candidates wait in their parties for their players, none of whom is read.
std::unique_ptr<TModel> halfLoadedModel() {
  const TStringList all = player_test::saveModel(*builtModel());
  auto m = std::make_unique<TModel>();
  m->parties = std::make_unique<TParties>(&m->game, 101, 101);
  m->game.parties = m->parties.get();
  TLineReader r(all, m->parties->Load(all, 0));
  m->nation = std::make_unique<TPoliticalUnit>(&m->game, nullptr);
  m->nation->Load(r, m->parties.get());
  m->game.nation = m->nation.get();
  return m;
}

std::string halfLoadedText(const TModel& m) {
  TStringList lines;
  m.parties->Save(lines);
  m.nation->Save(lines);
  return lines.Text();
}

int runModelTarget(const std::string& name, const TModelTarget& target, const std::string& text) {
  auto m = target.halfLoaded ? halfLoadedModel() : builtModel();
  const auto modelText = target.halfLoaded ? halfLoadedText : wholeModelText;
  const std::string before = modelText(*m);
  bool refused = false;
  try {
    target.read(*m, linesOf(text));
  } catch (const ESavedStateError&) {
    refused = true;
  }
  // Whatever was read, the model must still write itself.
  const std::string after = modelText(*m);
  if (refused && after != before) brokenPromise(name, "a refused text changed the model");
  return 0;
}

int runXml(const std::string& text) {
  TXmlDom dom;
  if (!dom.parseText(text)) {
    if (dom.root) brokenPromise("xml", "a refused document left a tree");
    if (dom.errorText.empty()) brokenPromise("xml", "a refused document without a reason");
    return 0;
  }
  TStringList lines;
  dom.writeLines(lines);
  dom.root->findNodeByAttribute("", "id", "x");
  dom.root->findNodeByText("name", "x");
  // What we write we read back.
  TXmlDom again;
  if (!again.parseText(lines.Text())) brokenPromise("xml", "written lines do not parse: " + again.errorText);
  return 0;
}

void silenceReports() {
  static const bool done = [] {
    SetErrorSink([](const std::string&, const std::string&) {});
    return true;
  }();
  (void)done;
}

}  // namespace

std::vector<std::string> TargetNames() {
  std::vector<std::string> names{"xml"};
  for (const auto& [name, target] : modelTargets()) names.push_back(name);
  return names;
}

int RunTarget(const std::string& name, const uint8_t* data, size_t size) {
  silenceReports();
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (name == "xml") return runXml(text);
  const auto it = modelTargets().find(name);
  if (it == modelTargets().end()) brokenPromise(name, "no such target");
  return runModelTarget(name, it->second, text);
}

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
    return {lines.Text()};
  }
  const auto it = modelTargets().find(name);
  if (it == modelTargets().end()) return {};
  auto m = builtModel();
  TStringList lines;
  it->second.seed(*m, lines);
  std::vector<std::string> seeds{lines.Text()};
  if (name == "parties_turn" || name == "model_turn") {
    // With this turn's poll aboard as well.
    m->game.pollTakenThisTurn = true;
    TStringList withPoll;
    it->second.seed(*m, withPoll);
    seeds.push_back(withPoll.Text());
  }
  return seeds;
}

}  // namespace kzt_fuzz
