// One deal a candidate proposes to another: PIPs and favours given, PIPs and
// favours asked in return. Its saved lines are also the network message
// that carries a new offer, so everything read back is outside input.
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/strings.h"
#include "shared/number_list.h"

class TLeader;
class TLineReader;
class TParties;

class TOffer {
 public:
  enum State { kOpen = 1, kAccepted = 3, kRejected = 4 };

  // The loader's empty offer.
  TOffer() = default;
  // The four give flags come before the four ask flags here, while the saved
  // lines interleave them. Takes the given list (which may be absent).
  TOffer(TLeader* from, TLeader* to, std::unique_ptr<TNumberList<int>> given, int asked, bool givePact,
         bool giveViceLeader, bool giveEndorsement, bool giveWithdrawal, bool askPact, bool askViceLeader,
         bool askEndorsement, bool askWithdrawal);
  TOffer(const TOffer&) = delete;
  TOffer& operator=(const TOffer&) = delete;

  // "offer of ..." and/or "... in return for ..." / "request for ...".
  std::string GetText() const;
  // The sum of the given PIPs (0 without a list).
  int GetGivenPipsTotal() const;
  // An offer read from a peer may name candidates this side does not hold
  // or amounts the offerer does not have: true only when both candidates
  // were found and are two, nothing is negative, and each given amount is
  // within what the offerer holds from its source. Whether the sender is
  // the offering player is for the receiving side to check.
  bool IsValid() const;

  // 14 + 2 x (given PIP entries) lines. Load reads apart and changes the
  // offer only when the whole text reads.
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index, TParties* parties);
  void Load(TLineReader& reader, TParties* parties);

  TLeader* fromLeader = nullptr;
  std::string fromLeaderId;
  TLeader* toLeader = nullptr;
  std::string toLeaderId;
  int state = 0;
  int spareNumber = 0;
  // Amount per source candidate (TLeader as data).
  std::unique_ptr<TNumberList<int>> givenPips;
  int askedPips = 0;
  bool givePact = false;
  bool askPact = false;
  bool giveViceLeader = false;
  bool askViceLeader = false;
  bool giveEndorsement = false;
  bool askEndorsement = false;
  bool giveWithdrawal = false;
  bool askWithdrawal = false;
};
