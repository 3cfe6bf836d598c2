// Work copies of contests' seats from which a poll is made: kept from one
// poll day to the next, so that each poll reuses their storage instead of
// allocating a copy of every region's seats.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class TElectionEvent;
class TSeats;

class TPollWork {
 public:
  TPollWork();
  ~TPollWork();
  TPollWork(const TPollWork&) = delete;
  TPollWork& operator=(const TPollWork&) = delete;

  // Work entry i, bound to the contest and holding its seats as they stand:
  // what a new TSeats of that contest given the contest's seats holds.
  TSeats& CopyOf(std::size_t i, TElectionEvent* contest);
  // Work entry 0, the nation's total: bound to the nation's contest with no
  // shares, no seats and every count 0, for the regions to be added to.
  TSeats& EmptyTotal(TElectionEvent* nationContest);

 private:
  std::vector<std::unique_ptr<TSeats>> entries_;
};
