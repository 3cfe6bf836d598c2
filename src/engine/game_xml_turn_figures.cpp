// What the turn text carries beyond the objects' own turn lines: the
// figures a receiver cannot work out again. A contest's vote shares and
// seats are counted when a poll is taken, from the electorate as it was
// then; a candidate's polls are his own (bought ones, or the week's public
// and party polls with his own age). Each is written against what every
// machine shares since the last text, so mostly a line says "as you have it".
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "engine/game_xml.h"
#include "shared/saved_state.h"

namespace {

void collectContests(TPoliticalUnit& unit, std::vector<TElectionEvent*>& out) {
  for (const auto& child : unit.children) collectContests(*child, out);
  for (const auto& contest : unit.electionEvents) out.push_back(contest.get());
}

}  // namespace

std::vector<TElectionEvent*> TGameXml::contestsInTurnOrder() const {
  std::vector<TElectionEvent*> contests;
  if (nation) collectContests(*nation, contests);
  return contests;
}

void TGameXml::writeTurnFigures(TLineWriter& w) const {
  // Held ones too: a result frozen on its day (the last mobilisation, the
  // undecided deciding, a tie drawn at random) cannot be counted again.
  const std::vector<TElectionEvent*> contests = contestsInTurnOrder();
  const bool known = sharedFigures.size() == contests.size();
  for (std::size_t i = 0; i < contests.size(); ++i) {
    const TElectionEvent& contest = *contests[i];
    const bool same = known && sharedFigures[i] && contest.seats->SameFigures(*sharedFigures[i]);
    w.Flag(!same);
    if (!same) contest.seats->Save(w.Lines());
  }
  const TPollData* publicPoll = pollHistory.empty() ? nullptr : pollHistory.back().get();
  for (const auto& player : players) {
    const TParty* party = player->leader ? player->leader->party : nullptr;
    const TPollData* partyPoll = party ? party->GetLatestPoll() : nullptr;
    const TSharedPolls* before = nullptr;
    for (const TSharedPolls& shared : sharedPolls)
      if (shared.player == player.get()) before = &shared;
    const TPollData* general[] = {publicPoll, partyPoll, before ? before->general.get() : nullptr};
    const TPollData* primary[] = {publicPoll, partyPoll, before ? before->primary.get() : nullptr};
    player->generalPoll->SaveAgainst(w.Lines(), general);
    player->primaryPoll->SaveAgainst(w.Lines(), primary);
  }
}

void TGameXml::readTurnFigures(TLineReader& r) {
  for (TElectionEvent* contest : contestsInTurnOrder()) {
    // Written 0 (as the client has them) or 1 (they follow); anything
    // else is no text of ours.
    if (r.Int(0, 1) == 0) continue;
    contest->seats->Assign(*contest->ReadTurnSeats(r, parties.get()));
  }
  const TPollData* publicPoll = pollHistory.empty() ? nullptr : pollHistory.back().get();
  for (const auto& player : players) {
    const TParty* party = player->leader ? player->leader->party : nullptr;
    const TPollData* partyPoll = party ? party->GetLatestPoll() : nullptr;
    const TPollData* general[] = {publicPoll, partyPoll, player->generalPoll.get()};
    r.MoveTo(player->generalPoll->LoadAgainst(r.Lines(), r.Position(), parties.get(), nation.get(), general));
    const TPollData* primary[] = {publicPoll, partyPoll, player->primaryPoll.get()};
    r.MoveTo(player->primaryPoll->LoadAgainst(r.Lines(), r.Position(), parties.get(), nation.get(), primary));
  }
}

void TGameXml::noteTurnTextShared() {
  const std::vector<TElectionEvent*> contests = contestsInTurnOrder();
  sharedFigures.resize(contests.size());
  for (std::size_t i = 0; i < contests.size(); ++i) {
    if (!sharedFigures[i]) sharedFigures[i] = std::make_unique<TSeats>(nullptr);
    sharedFigures[i]->Assign(*contests[i]->seats);
  }
  sharedPolls.clear();
  for (const auto& player : players) {
    TSharedPolls shared;
    shared.player = player.get();
    shared.general = std::make_unique<TPollData>(nullptr, nullptr);
    shared.general->ShareFrom(*player->generalPoll);
    shared.primary = std::make_unique<TPollData>(nullptr, nullptr);
    shared.primary->ShareFrom(*player->primaryPoll);
    sharedPolls.push_back(std::move(shared));
  }
}
