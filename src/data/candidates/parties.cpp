/*
 * Keeps the game's parties with their logo image list, finds parties, candidates and running mates
 * by id, and saves and reads them. Full saved state runs in two passes: first every party's own
 * lines, then, per party, its polls, its platform, and each candidate's relations and issue
 * positions, whose ids need every party to exist. A full load reads into a staged list that is
 * swapped in on success; a turn load captures each party first and restores them all on a refusal.
 */
#include "data/candidates/parties.h"

#include "data/world/issue.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/news_polls/poll_data.h"
#include "data/news_polls/poll_tail.h"
#include "data/world/relations.h"
#include "data/candidates/vice_leader.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/text_pieces.h"
#include "shared/saved_state.h"

namespace {

// Upper bound given to the reader for the count of a party's platform issues and of each
// candidate's issue positions.
constexpr int kMaxLoadedRecords = 10000;

std::unique_ptr<TImageList> makeLogoList(int width, int height) {
  auto logos = std::make_unique<TImageList>(width, height);
  logos->Masked = false;
  return logos;
}

}  // namespace

TParties::TParties(TGameServices* game, int logoWidth, int logoHeight)
    : game(game), logos(makeLogoList(logoWidth, logoHeight)), logoWidth(logoWidth), logoHeight(logoHeight) {}

std::unique_ptr<TParties> TParties::TPartiesForLoading(TGameServices* game) {
  // The 101 by 101 logo size is only a starting value: Load takes the saved size and rebuilds the
  // list from it.
  return std::make_unique<TParties>(game, 101, 101);
}

TParties::~TParties() = default;

int TParties::AddParty(std::unique_ptr<TParty> party) {
  // The list crops or pads every logo to its cell, so logo i is party i's.
  logos->Add(party->logo.get(), nullptr);
  party->parties = this;
  parties.push_back(std::move(party));
  return GetCount() - 1;
}

TParty* TParties::GetParty(int i) const { return i >= 0 && i < GetCount() ? parties[i].get() : nullptr; }

TParty* TParties::GetPartyByName(std::string_view id) const {
  for (const auto& party : parties)
    if (party->id == id) return party.get();
  return nullptr;
}

TLeader* TParties::GetLeaderByName(std::string_view id) const {
  // While a TIdIndex lives the table answers; it holds the first holder of each id in walk order,
  // so it gives what the walk below would.
  if (leaderIdsBuilt) {
    const auto at = leaderIds.find(id);
    return at == leaderIds.end() ? nullptr : at->second;
  }
  for (const auto& party : parties)
    if (TLeader* leader = party->GetLeaderByName(id)) return leader;
  return nullptr;
}

TParties::TIdIndex::TIdIndex(TParties& parties) : parties_(parties) {
  // An index made while another lives leaves built_ false, so only the outer one clears the table
  // when it is destroyed.
  if (parties.leaderIdsBuilt) return;
  // In the order of the walk, the first holder of an id kept, so that the
  // table answers as the walk does.
  for (const auto& party : parties.parties)
    for (TLeader* leader : party->leaders)
      if (leader) parties.leaderIds.emplace(leader->id, leader);
  parties.leaderIdsBuilt = built_ = true;
}

TParties::TIdIndex::~TIdIndex() {
  if (!built_) return;
  parties_.leaderIds.clear();
  parties_.leaderIdsBuilt = false;
}

TViceLeader* TParties::GetViceLeaderByName(std::string_view id) const {
  for (const auto& party : parties)
    if (TViceLeader* mate = party->GetViceLeaderByName(id)) return mate;
  return nullptr;
}

// A refusal names the line of the id, which has been read by then.
TParty* TParties::ReadParty(TLineReader& r) const {
  const std::string id = r.Text();
  TParty* party = GetPartyByName(id);
  if (!party) throw ESavedStateError(r.Position() - 1, "no party has the id " + QuotedPiece(id));
  return party;
}

TLeader* TParties::ReadLeader(TLineReader& r) const { return ReadLeader(r, nullptr); }

TLeader* TParties::ReadLeader(TLineReader& r, TLeader* likely) const {
  const std::string_view id = r.View();
  // The id is compared before any lookup, so a caller reading the same candidate line after line
  // skips the search.
  if (likely && likely->id == id) return likely;
  TLeader* leader = GetLeaderByName(id);
  if (!leader) throw ESavedStateError(r.Position() - 1, "no candidate has the id " + QuotedPiece(id));
  return leader;
}

TViceLeader* TParties::ReadViceLeader(TLineReader& r) const {
  const std::string id = r.Text();
  TViceLeader* mate = GetViceLeaderByName(id);
  if (!mate) throw ESavedStateError(r.Position() - 1, "no running mate has the id " + QuotedPiece(id));
  return mate;
}

void TParties::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Int(logoWidth);
  w.Int(logoHeight);
  w.Int(GetCount());
  for (const auto& party : parties) party->Save(list);
  // Second pass: readFull reads these only after every party, and so every candidate, exists, so
  // the ids in them can resolve.
  for (const auto& party : parties) {
    w.Int(party->GetPollCount());
    // Each poll after the first repeats the one before's current poll.
    for (int i = 0; i < party->GetPollCount(); ++i) party->polls[i]->Save(list, party->GetPoll(i - 1));
    w.Int(party->GetIssueCount());
    for (const auto& issue : party->issues) issue->Save(list);
    for (const TLeader* leader : party->leaders) {
      leader->relations->Save(list);
      w.Int(leader->GetIssueCount());
      for (const auto& issue : leader->issuePositions) issue->Save(list);
    }
  }
}

int TParties::Load(const TStrings& list, int index) {
  // Read into a list of its own: a refused text leaves the parties, and the
  // candidates in play that point at them, as they were.
  TParties staged(game, logoWidth, logoHeight);
  // readFull throws on a refused line before anything below runs, so this list keeps its parties,
  // logos and sizes.
  const int next = staged.readFull(list, index);
  logoWidth = staged.logoWidth;
  logoHeight = staged.logoHeight;
  logos = std::move(staged.logos);
  parties.swap(staged.parties);
  // The loaded parties still point at the staged list, which is destroyed on return along with the
  // old parties swapped into it.
  for (const auto& party : parties) party->parties = this;
  return next;
}

int TParties::readFull(const TStrings& list, int index) {
  TLineReader r(list, index);
  logoWidth = r.Count(TParty::kMaxLogoSide);
  logoHeight = r.Count(TParty::kMaxLogoSide);
  const int count = r.Count(kMaxLoadedParties);
  parties.clear();
  logos = makeLogoList(logoWidth, logoHeight);
  for (int i = 0; i < count; ++i) {
    auto party = std::make_unique<TParty>(game);
    r.MoveTo(party->Load(list, r.Position(), this));
    // Logos are added in party order, keeping logo i as party i's, as AddParty does.
    logos->Add(party->logo.get(), nullptr);
    parties.push_back(std::move(party));
  }
  // Every party and candidate exists now, so ids can be resolved.
  TIdIndex ids(*this);
  const int mostPolls = MostPollsByToday(game);
  for (const auto& party : parties) {
    const int polls = r.Count(mostPolls);
    for (int i = 0; i < polls; ++i) {
      auto poll = std::make_unique<TPollData>(nullptr, game);
      // Each poll after the first is read against the one just added, matching Save, which writes
      // each poll against the one before it.
      r.MoveTo(poll->Load(list, r.Position(), this, i > 0 ? party->GetLatestPoll() : nullptr));
      party->AddPoll(std::move(poll));
    }
    const int platform = r.Count(kMaxLoadedRecords);
    for (int i = 0; i < platform; ++i) {
      auto issue = std::make_unique<TIssue>();
      issue->Load(r, this);
      party->AddIssue(std::move(issue));
    }
    for (TLeader* leader : party->leaders) {
      leader->relations->Load(r, this);
      const int positions = r.Count(kMaxLoadedRecords);
      for (int i = 0; i < positions; ++i) {
        auto issue = std::make_unique<TIssue>();
        issue->Load(r, this);
        leader->AddIssuePosition(std::move(issue));
      }
    }
  }
  return r.Position();
}

void TParties::ResolveRegions(TPoliticalUnit* nation) {
  for (const auto& party : parties) party->ResolveRegions(nation, this);
}

void TParties::SaveTurnData(TStrings& list) const {
  for (const auto& party : parties) party->SaveTurnData(list);
}

int TParties::LoadTurnData(const TStrings& list, int index) {
  // Every party's turn state is captured before any reading, so parties that read their lines
  // before a refused one can be put back.
  std::vector<TParty::TTurnState> before;
  for (const auto& party : parties) before.push_back(party->captureTurn());
  try {
    for (size_t i = 0; i < parties.size(); ++i) index = parties[i]->readTurn(list, index, before[i]);
  } catch (const ESavedStateError&) {
    // All parties are restored, last to first, including those not yet reached, whose captured
    // state is still current; the error then goes on to the caller.
    for (size_t i = parties.size(); i-- > 0;) parties[i]->restoreTurn(before[i]);
    throw;
  }
  return index;
}
