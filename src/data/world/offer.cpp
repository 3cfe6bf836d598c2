#include "data/world/offer.h"

#include <algorithm>

#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/world/relations.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

namespace {

// A deal names a handful of source candidates; more is a broken message.
constexpr int kMaxPipEntries = 1000;

// Joins the words of the set flags, " + " between items.
void appendItems(std::string& part, std::initializer_list<std::pair<bool, const char*>> items) {
  for (const auto& [set, word] : items) {
    if (!set) continue;
    if (!part.empty()) part += " + ";
    part += word;
  }
}

std::string pipsText(int amount) { return amount >= 1 ? IntToStr(amount) + " PIPs" : std::string(); }

}  // namespace

TOffer::TOffer(TLeader* from, TLeader* to, std::unique_ptr<TNumberList<int>> given, int asked, bool givePact,
               bool giveViceLeader, bool giveEndorsement, bool giveWithdrawal, bool askPact, bool askViceLeader,
               bool askEndorsement, bool askWithdrawal)
    : fromLeader(from),
      toLeader(to),
      state(kOpen),
      givenPips(std::move(given)),
      askedPips(asked),
      givePact(givePact),
      askPact(askPact),
      giveViceLeader(giveViceLeader),
      askViceLeader(askViceLeader),
      giveEndorsement(giveEndorsement),
      askEndorsement(askEndorsement),
      giveWithdrawal(giveWithdrawal),
      askWithdrawal(askWithdrawal) {}

int TOffer::GetGivenPipsTotal() const { return givenPips ? givenPips->Sum() : 0; }

bool TOffer::IsValid() const {
  if (!fromLeader || !toLeader || fromLeader == toLeader || askedPips < 0) return false;
  const int n = givenPips ? givenPips->Count() : 0;
  for (int i = 0; i < n; ++i) {
    const auto* source = static_cast<const TLeader*>(givenPips->GetData(i));
    if (!source || givenPips->GetValue(i) < 0) return false;
    // A source named twice counts once, with both amounts.
    long long amount = 0;
    for (int j = 0; j < n; ++j)
      if (givenPips->GetData(j) == source) amount += givenPips->GetValue(j);
    const int held = fromLeader->relations ? std::max(0, fromLeader->relations->GetPIPs(source)) : 0;
    if (amount > held) return false;
  }
  return true;
}

std::string TOffer::GetText() const {
  // The given words carry a leading blank and the asked ones do not; a pact
  // binds both sides and shows once, among the given items.
  std::string given = pipsText(GetGivenPipsTotal());
  appendItems(given, {{givePact, " Non-Aggression Pact"},
                      {giveViceLeader, " Vice-President"},
                      {giveEndorsement, " Endorsement"},
                      {giveWithdrawal, " Withdrawal"}});
  std::string asked = pipsText(askedPips);
  appendItems(asked,
              {{askViceLeader, "Vice-President"}, {askEndorsement, "Endorsement"}, {askWithdrawal, "Withdrawal"}});

  std::string text = given.empty() ? std::string() : "offer of " + given;
  if (!asked.empty()) text += (given.empty() ? "request for " : " in return for ") + asked;
  return text;
}

void TOffer::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Text(fromLeader ? fromLeader->id : fromLeaderId);
  w.Text(toLeader ? toLeader->id : toLeaderId);
  w.Int(state);
  w.Int(spareNumber);
  const int n = givenPips ? givenPips->Count() : 0;
  w.Int(n);
  for (int i = 0; i < n; ++i) {
    w.Int(givenPips->GetValue(i));
    const auto* source = static_cast<const TLeader*>(givenPips->GetData(i));
    w.Text(source ? source->id : std::string());
  }
  w.Int(askedPips);
  for (bool flag : {givePact, askPact, giveViceLeader, askViceLeader, giveEndorsement, askEndorsement, giveWithdrawal,
                    askWithdrawal})
    w.Flag(flag);
}

int TOffer::Load(const TStrings& list, int index, TParties* parties) {
  TLineReader r(list, index);
  Load(r, parties);
  return r.Position();
}

void TOffer::Load(TLineReader& r, TParties* parties) {
  // Read apart, taken over only when the whole offer reads.
  TOffer read;
  auto find = [parties](const std::string& id) { return parties ? parties->GetLeaderByName(id) : nullptr; };
  read.fromLeaderId = r.Text();
  read.toLeaderId = r.Text();
  read.fromLeader = find(read.fromLeaderId);
  read.toLeader = find(read.toLeaderId);
  read.state = r.Int(-kSavedNumber, kSavedNumber);
  read.spareNumber = r.Int(-kSavedNumber, kSavedNumber);
  const int n = r.Count(kMaxPipEntries);
  // A computer's offer gives no PIPs and holds no list; one read back must
  // not grow an empty one, which settling the deal tells apart.
  if (n > 0) read.givenPips = std::make_unique<TNumberList<int>>();
  for (int i = 0; i < n; ++i) {
    const int amount = r.Int(-kSavedNumber, kSavedNumber);
    // PIPs from a candidate nobody holds cannot be handed over.
    if (TLeader* source = find(r.Text())) read.givenPips->Add(amount, source);
  }
  read.askedPips = r.Int(-kSavedNumber, kSavedNumber);
  for (bool* flag : {&read.givePact, &read.askPact, &read.giveViceLeader, &read.askViceLeader, &read.giveEndorsement,
                     &read.askEndorsement, &read.giveWithdrawal, &read.askWithdrawal})
    *flag = r.Flag();

  fromLeader = read.fromLeader;
  fromLeaderId = std::move(read.fromLeaderId);
  toLeader = read.toLeader;
  toLeaderId = std::move(read.toLeaderId);
  state = read.state;
  spareNumber = read.spareNumber;
  givenPips = std::move(read.givenPips);
  askedPips = read.askedPips;
  givePact = read.givePact;
  askPact = read.askPact;
  giveViceLeader = read.giveViceLeader;
  askViceLeader = read.askViceLeader;
  giveEndorsement = read.giveEndorsement;
  askEndorsement = read.askEndorsement;
  giveWithdrawal = read.giveWithdrawal;
  askWithdrawal = read.askWithdrawal;
}
