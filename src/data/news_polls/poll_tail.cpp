#include "data/news_polls/poll_tail.h"

#include <algorithm>
#include <string>

#include "data/news_polls/poll_data.h"
#include "shared/saved_state.h"

void WritePollTail(TLineWriter& w, const TPollList& polls, int firstChanged) {
  const int count = static_cast<int>(polls.size());
  const int first = std::clamp(firstChanged, 0, count);
  w.Int(count);
  w.Int(first);
  for (int i = first; i < count; ++i) polls[i]->Save(w.Lines(), i > first ? polls[i - 1].get() : nullptr);
}

TPollTail ReadPollTail(TLineReader& r, int held, int limit, TGameServices* game, TParties* parties,
                       TPoliticalUnit* nation) {
  const int count = r.Count(limit);
  // The polls before the first one sent are the receiver's own: it must
  // hold them all.
  const int first = r.Count(std::min(count, held));
  TPollTail tail;
  tail.keep = first;
  for (int i = first; i < count; ++i) {
    auto poll = std::make_unique<TPollData>(nullptr, game);
    r.MoveTo(poll->Load(r.Lines(), r.Position(), parties, tail.polls.empty() ? nullptr : tail.polls.back().get()));
    poll->RelinkRegions(nation, parties);
    tail.polls.push_back(std::move(poll));
  }
  return tail;
}

void ApplyPollTail(TPollList& polls, TPollTail& tail, TPollList& dropped) {
  const auto keep = static_cast<std::ptrdiff_t>(std::min<std::size_t>(static_cast<std::size_t>(tail.keep), polls.size()));
  dropped.insert(dropped.end(), std::make_move_iterator(polls.begin() + keep), std::make_move_iterator(polls.end()));
  polls.erase(polls.begin() + keep, polls.end());
  polls.insert(polls.end(), std::make_move_iterator(tail.polls.begin()), std::make_move_iterator(tail.polls.end()));
  tail.polls.clear();
}
