// Every top-level reader of saved state the model has, each with the text
// our own writer gives it, run against the small model of the model tests.
// The fuzz targets and the tests of refused texts share this table.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/world/offer.h"
#include "player/model_world.h"

namespace player_test {

// Everything the model holds, as our writers put it: full and per turn.
inline std::string wholeModelText(const TModel& m) { return saveModel(m).Text() + "--\n" + saveTurn(m).Text(); }

// A saved-state reader run against the small model: `read` reads the lines
// into some object of the model; `seed` writes what that reader reads.
struct TModelTarget {
  std::function<void(TModel&, const TStrings&)> read;
  std::function<void(const TModel&, TStrings&)> seed;
  // Readers of a game being loaded start from a half-loaded model.
  bool halfLoaded = false;
};

inline TStringList written(const std::function<void(TStrings&)>& write) {
  TStringList lines;
  write(lines);
  return lines;
}

inline const std::map<std::string, TModelTarget>& modelTargets() {
  static const std::map<std::string, TModelTarget> targets = {
      // A whole saved game read into an empty model; the built one stays.
      {"model",
       {[](TModel&, const TStrings& lines) {
          TModel fresh;
          loadModel(fresh, lines);
        },
        [](const TModel& m, TStrings& lines) { lines.Assign(saveModel(m)); }}},
      {"model_turn", {[](TModel& m, const TStrings& lines) { loadTurn(m, lines); },
                      [](const TModel& m, TStrings& lines) { lines.Assign(saveTurn(m)); }}},
      // A player read beside the players in play: his candidate must wait in
      // his party, and a refused player must leave the parties alone.
      {"player",
       {[](TModel& m, const TStrings& lines) {
          auto player = TPlayer::TPlayerForLoading(&m.game);
          player->Load(lines, 0, m.parties.get(), m.nation.get());
          TStringList again;
          player->Save(again);
          // He owns the candidate his party lists now.
          m.players.push_back(std::move(player));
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
      // The parts of the parties' text, each read over one in play.
      {"party", {[](TModel& m, const TStrings& lines) { m.party(0)->Load(lines, 0, m.parties.get()); },
                 [](const TModel& m, TStrings& lines) { m.party(0)->Save(lines); }}},
      {"leader", {[](TModel& m, const TStrings& lines) { m.leader(0)->Load(lines, 0, m.party(0)); },
                  [](const TModel& m, TStrings& lines) { m.leader(0)->Save(lines); }}},
      {"leader_turn", {[](TModel& m, const TStrings& lines) { m.leader(0)->LoadTurnData(lines, 0); },
                       [](const TModel& m, TStrings& lines) { m.leader(0)->SaveTurnData(lines); }}},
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
inline std::unique_ptr<TModel> builtModel() {
  auto m = std::make_unique<TModel>();
  buildModel(*m);
  auto pips = std::make_unique<TNumberList<int>>();
  pips->Add(3, m->leader(1));
  m->leader(0)->relations->offers.push_back(std::make_unique<TOffer>(
      m->leader(0), m->leader(2), std::move(pips), 2, true, false, false, false, false, true, false, false));
  return m;
}

// The parties and the region tree read from the built model's text: its
// candidates wait in their parties for their players, none of whom is read.
inline std::unique_ptr<TModel> halfLoadedModel() {
  const TStringList all = saveModel(*builtModel());
  auto m = std::make_unique<TModel>();
  m->parties = std::make_unique<TParties>(&m->game, 101, 101);
  m->game.parties = m->parties.get();
  TLineReader r(all, m->parties->Load(all, 0));
  m->nation = std::make_unique<TPoliticalUnit>(&m->game, nullptr);
  m->nation->Load(r, m->parties.get());
  m->game.nation = m->nation.get();
  return m;
}

inline std::string halfLoadedText(const TModel& m) {
  TStringList lines;
  m.parties->Save(lines);
  m.nation->Save(lines);
  return lines.Text();
}


// The model a target starts from, and the text that must not change when
// the target refuses.
inline std::unique_ptr<TModel> modelFor(const TModelTarget& target) {
  return target.halfLoaded ? halfLoadedModel() : builtModel();
}
inline std::string textOf(const TModelTarget& target, const TModel& m) {
  return target.halfLoaded ? halfLoadedText(m) : wholeModelText(m);
}
// Only what the target's own writer writes: far cheaper, for the fuzz runs.
inline std::string objectTextOf(const TModelTarget& target, const TModel& m) {
  if (target.halfLoaded) return halfLoadedText(m);
  TStringList lines;
  target.seed(m, lines);
  return lines.Text();
}

}  // namespace player_test
