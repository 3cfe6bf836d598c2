#include "data/elections/election_event.h"

#include <memory>
#include <string>
#include <vector>

#include "data/elections/ballot.h"
#include "data/game_services.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/regions/people.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/elections/seats.h"
#include "data/world/keywords.h"
#include "data/regions/vote_categories.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/text_pieces.h"
#include "shared/saved_state.h"

int parseElectionKind(std::string_view word) {
  const std::string kind = KeywordUpper(word);
  if (kind == "PRIMARY") return TElectionEvent::kPrimary;
  if (kind == "CAUCUS") return TElectionEvent::kCaucus;
  return TElectionEvent::kGeneral;
}

bool parseOpenClosed(std::string_view word) { return KeywordUpper(word) != "OPEN"; }

TElectionEvent::TElectionEvent(TPoliticalUnit* region, int electionType)
    : electionType(electionType),
      seats(std::make_unique<TSeats>(this)),
      ballot(std::make_unique<TBallot>(this)),
      region(region) {}

TElectionEvent::~TElectionEvent() = default;

void TElectionEvent::Hold() {
  if (region && region->kind == 1) {
    // The aggregate's own numbers are sums of its children's.
    for (int i = 0; i < region->GetChildCount(); ++i)
      if (TElectionEvent* contest = region->GetChild(i)->GetElectionEventForParty(party)) contest->Hold();
    // The result is what the regions decided today, not the last projection:
    // the winner's seats, the score and the goals read it at once.
    region->SumChildSeats(*this);
    held = true;
    return;
  }
  if (held) return;
  holdLeaf();
}

void TElectionEvent::holdLeaf() {
  if (region) {
    if (electionType == kGeneral) mobilise();
    region->DoMomentumEffects(2.0);
    region->RecalculateVotes();
  }
  decideUndecided();
  seats->Allocate(true, -1);
  held = true;
}

void TElectionEvent::mobilise() {
  TGameServices* game = region->game;
  for (const auto& entry : ballot->partiesOnBallot) {
    if (!entry->onBallot || !entry->party) continue;
    for (TLeader* candidate : entry->party->leaders) {
      if (game && game->isOutOfRace(candidate)) continue;
      const int footSoldiers = game ? game->getFootSoldierCount(candidate, region->regionNumber) : 0;
      const double percent = footSoldiers * candidate->establishedLevel * 0.5;
      region->MoveVotes(candidate, nullptr, VoteCategory::kUndecided, VoteCategory::kAlienated, percent,
                        candidate->party, true);
    }
  }
}

void TElectionEvent::decideUndecided() {
  std::vector<TLeader*> concerned;
  if (electionType == kGeneral) {
    for (const auto& entry : ballot->partiesOnBallot)
      if (entry->onBallot && entry->party)
        concerned.insert(concerned.end(), entry->party->leaders.begin(), entry->party->leaders.end());
  } else if (party) {
    concerned = party->leaders;
  }
  seats->GetPercentages()->DecideUndecided(concerned);
}

void TElectionEvent::RemovePlayer(const TPlayer* player) { seats->RemovePlayer(player); }

void TElectionEvent::Save(TStrings& list) const {
  TLineWriter writer(list);
  writer.Int(electionType);
  seats->Save(list);
  ballot->Save(list);
  writer.Date(date);
  writer.Text(party ? party->id : std::string("-1"));
  writer.Flag(held);
  writer.Flag(closed);
  writer.Int(profileBonus);
}

int TElectionEvent::Load(const TStrings& list, int index, TParties* parties) {
  TLineReader head(list, index);
  if (!parties) head.Fail("no parties to find the contest's party in");
  electionType = head.Int(kGeneral, kCaucus);
  const int afterSeats = seats->Load(list, head.Position(), parties);
  TLineReader reader(list, ballot->Load(list, afterSeats, parties));
  date = reader.Date();
  if (!reader.AtEnd() && reader.Lines()[reader.Position()] == "-1") {
    reader.Skip();
    party = nullptr;
  } else {
    party = parties->ReadParty(reader);
  }
  held = reader.Flag();
  closed = reader.Flag();
  profileBonus = reader.Int(-kSavedNumber, kSavedNumber);
  return reader.Position();
}

namespace {

// A contest's figures, held or projected, go into the party's polls and its
// convention's count: they may name only the party's own candidates (anyone
// in the general election), no votes and no seat count below nothing (votes
// only move from a block up to all it holds, and poll noise takes less than
// a share holds), and no more seats handed out than the contest holds (an
// allocation hands out its seats once, a convention moves them between
// candidates, a withdrawal takes his away). The counts beside them follow
// the seats as play keeps them: the seats allocated hold every candidate's
// (a withdrawal takes his from them) and the seats left are what is not
// handed out, so neither leaves 0 .. the total when a candidate goes.
std::string heldResultFault(const TSeats& result, const TParty* party) {
  const TPercentages& shares = *result.GetPercentages();
  for (const TNumberList<double>* votes :
       {&shares.totalVotes, &shares.undecidedVotes, &shares.leaningVotes, &shares.committedVotes})
    for (int i = 0; i < votes->Count(); ++i) {
      if (const auto* candidate = static_cast<const TLeader*>(votes->GetData(i));
          party && candidate && candidate->party != party)
        return "candidate " + QuotedPiece(candidate->id) + " is not of the party";
      if (!(votes->GetValue(i) >= 0)) return "a candidate's votes are " + RealToText(votes->GetValue(i));
    }
  if (!(shares.grandTotal >= 0)) return "the votes total " + RealToText(shares.grandTotal);
  long long handedOut = 0;
  for (const TNumberList<int>* list : {&result.seats, &result.tooCloseSeats})
    for (int i = 0; i < list->Count(); ++i) {
      const auto* candidate = static_cast<const TLeader*>(list->GetData(i));
      if (party && candidate && candidate->party != party)
        return "candidate " + QuotedPiece(candidate->id) + " is not of the party";
      if (list->GetValue(i) < 0) return "a candidate's seats are " + std::to_string(list->GetValue(i));
    }
  for (int total : {result.totalSeats, result.allocatedSeats, result.seatsLeft})
    if (total < 0) return "a seat total is " + std::to_string(total);
  for (int i = 0; i < result.seats.Count(); ++i) handedOut += result.seats.GetValue(i);
  if (handedOut > result.totalSeats)
    return "the candidates' seats add up to " + std::to_string(handedOut) + ", past the " +
           std::to_string(result.totalSeats) + " at stake";
  if (handedOut > result.allocatedSeats)
    return "the candidates' seats add up to " + std::to_string(handedOut) + ", past the " +
           std::to_string(result.allocatedSeats) + " allocated";
  if (result.allocatedSeats > result.totalSeats)
    return "the " + std::to_string(result.allocatedSeats) + " seats allocated are past the " +
           std::to_string(result.totalSeats) + " at stake";
  if (result.seatsLeft > result.totalSeats - handedOut)
    return "the " + std::to_string(result.seatsLeft) + " seats left and the candidates' " +
           std::to_string(handedOut) + " are past the " + std::to_string(result.totalSeats) + " at stake";
  return {};
}

}  // namespace

void TElectionEvent::SaveTurnData(TStrings& list) const {
  TLineWriter writer(list);
  writer.Flag(held);
  writer.Int(profileBonus);
}

int TElectionEvent::LoadTurnData(const TStrings& list, int index, TParties* /*parties*/) {
  TLineReader reader(list, index);
  // Written 0 or 1; anything else is no text of ours.
  const bool nowHeld = reader.Int(0, 1) != 0;
  const int bonus = reader.Int(-kSavedNumber, kSavedNumber);
  held = nowHeld;
  profileBonus = bonus;
  return reader.Position();
}

// A leaf contest's seats at stake are the scenario's, which no turn changes;
// an aggregate's are summed from its sub-regions' contests of the party
// whenever seats are recounted (which come before it in the turn text), so
// either the last total or that sum.
bool TElectionEvent::seatTotalFollows(int total) const {
  if (total == seats->totalSeats) return true;
  if (region->children.empty()) return false;
  long long sum = 0;
  for (const auto& child : region->children)
    if (const TSeats* below = child->GetSeatsForParty(seats->allocationRule, party, true)) sum += below->totalSeats;
  return total == sum;
}

std::string TElectionEvent::FiguresFault(const TSeats& figures) const {
  return FiguresFault(figures, region ? region->VoterReach() : TVoterReach{});
}

std::string TElectionEvent::FiguresFault(const TSeats& figures, const TVoterReach& reach) const {
  std::string fault = heldResultFault(figures, party);
  // Only the scenario reader sets a cut-off; copies and turns carry it as it is.
  if (fault.empty() && !(figures.cutOff == seats->cutOff))
    fault = "the cut-off " + RealToText(figures.cutOff) + " where the contest's is " + RealToText(seats->cutOff) +
            ": no turn changes it";
  // Counted from the voters the reader now holds (a turn text's electorates
  // come before its contests and polls, and voters only move between blocks).
  if (fault.empty() && region) fault = figures.GetPercentages()->CountFault(reach);
  return fault;
}

std::unique_ptr<TSeats> TElectionEvent::ReadTurnSeats(TLineReader& reader, TParties* parties) {
  if (!parties) reader.Fail("no parties to find the contest's candidates in");
  const int first = reader.Position();
  auto result = std::make_unique<TSeats>(this);
  reader.MoveTo(result->Load(reader.Lines(), first, parties));
  const std::string regionId = region ? region->id : std::string("NULL");
  const std::string partyId = party ? party->id : std::string("NULL");
  if (result->savedRegionId != regionId || result->savedPartyName != partyId)
    TLineReader(reader.Lines(), first)
        .Fail("the seats of region " + QuotedPiece(result->savedRegionId) + ", party " +
              QuotedPiece(result->savedPartyName) + " where those of region " + QuotedPiece(regionId) + ", party " +
              QuotedPiece(partyId) + " belong");
  std::string fault = FiguresFault(*result);
  if (fault.empty() && region && !seatTotalFollows(result->totalSeats))
    fault = "the seat total " + std::to_string(result->totalSeats) + " where it was " +
            std::to_string(seats->totalSeats) + ": no turn changes it";
  if (!fault.empty())
    TLineReader(reader.Lines(), first)
        .Fail("the seats of region " + QuotedPiece(regionId) + ", party " + QuotedPiece(partyId) + ": " + fault);
  return result;
}
