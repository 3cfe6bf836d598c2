/*
 * A ballot saves as a count line and then each entry's on-ballot flag and party id; loading reads
 * them back in that order, finding each party by its id among the given parties.
 */
#include "data/elections/ballot.h"

#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "shared/saved_state.h"

void TPartyOnBallot::Save(TStrings& list) const {
  TLineWriter writer(list);
  writer.Flag(onBallot);
  // An entry without a party writes empty text.
  writer.Text(party ? party->id : std::string());
}

int TPartyOnBallot::Load(const TStrings& list, int index, TParties* parties) {
  TLineReader reader(list, index);
  onBallot = reader.Flag();
  if (!parties) reader.Fail("no parties to find a ballot's party in");
  party = parties->ReadParty(reader);
  return reader.Position();
}

TPartyOnBallot* TBallot::GetPartyOnBallot(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return partiesOnBallot[index].get();
}

TPartyOnBallot* TBallot::GetPartyOnBallotByName(std::string_view id) const {
  for (const auto& entry : partiesOnBallot)
    if (entry->party && entry->party->id == id) return entry.get();
  return nullptr;
}

void TBallot::AddParty(TParty* party, bool onBallot) {
  partiesOnBallot.push_back(std::make_unique<TPartyOnBallot>(party, onBallot));
}

void TBallot::Save(TStrings& list) const {
  TLineWriter(list).Int(GetCount());
  for (const auto& entry : partiesOnBallot) entry->Save(list);
}

int TBallot::Load(const TStrings& list, int index, TParties* parties) {
  TLineReader reader(list, index);
  // The count is bounded by kMaxLoadedParties; entries are appended to any already held, each
  // starting where the previous one stopped, and the line after the last is returned for the next
  // reader.
  const int count = reader.Count(kMaxLoadedParties);
  int next = reader.Position();
  for (int i = 0; i < count; ++i) {
    auto entry = std::make_unique<TPartyOnBallot>();
    next = entry->Load(list, next, parties);
    partiesOnBallot.push_back(std::move(entry));
  }
  return next;
}
