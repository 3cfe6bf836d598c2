/*
 * Keeps reusable TSeats work slots: CopyOf grows the list as needed and refreshes slot i from its
 * contest's current seats, replacing the slot's TSeats only when the slot is empty or bound to
 * another contest.
 */
#include "data/news_polls/poll_work.h"

#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/regions/percentages.h"

TPollWork::TPollWork() = default;

TPollWork::~TPollWork() = default;

TSeats& TPollWork::CopyOf(std::size_t i, TElectionEvent* contest) {
  if (i >= entries_.size()) entries_.resize(i + 1);
  std::unique_ptr<TSeats>& entry = entries_[i];
  // An entry is bound to its contest for good: another contest needs its own.
  if (!entry || entry->electionEvent != contest) entry = std::make_unique<TSeats>(contest);
  entry->Assign(*contest->GetSeats());
  return *entry;
}

TSeats& TPollWork::EmptyTotal(TElectionEvent* nationContest) {
  // Going through CopyOf binds slot 0 to the nation's contest before it is cleared to zero.
  TSeats& total = CopyOf(0, nationContest);
  total.GetPercentages()->Clear();
  total.Reset();
  total.totalSeats = 0;
  total.allocatedSeats = 0;
  total.seatsLeft = 0;
  return total;
}
