#include "data/news_polls/poll_tail.h"

#include <algorithm>
#include <string>

#include "data/game_services.h"
#include "data/news_polls/poll_data.h"
#include "shared/saved_state.h"

int MostPollsByToday(TGameServices* game) {
  return game ? std::clamp(game->getPollsHeldBy(game->getToday()), 0, kMaxLoadedPolls) : kMaxLoadedPolls;
}

void WritePollTail(TLineWriter& w, const TPollList& polls, int firstChanged) {
  const int count = static_cast<int>(polls.size());
  const int first = std::clamp(firstChanged, 0, count);
  w.Int(count);
  w.Int(first);
  // Each poll against the one before, which the receiver holds or has just
  // read: a weekly poll's previous half is the poll before's current one.
  for (int i = first; i < count; ++i) {
    const TPollData* before[] = {i > 0 ? polls[i - 1].get() : nullptr};
    polls[i]->SaveAgainst(w.Lines(), before);
  }
}

TPollTail ReadPollTail(TLineReader& r, const TPollList& held, int limit, TGameServices* game, TParties* parties,
                       TPoliticalUnit* nation) {
  const int count = r.Count(limit);
  // The polls before the first one sent are the receiver's own: it must
  // hold them all.
  const int first = r.Count(std::min(count, static_cast<int>(held.size())));
  TPollTail tail;
  tail.keep = first;
  for (int i = first; i < count; ++i) {
    auto poll = std::make_unique<TPollData>(nullptr, game);
    const TPollData* before[] = {!tail.polls.empty() ? tail.polls.back().get()
                                 : first > 0         ? held[static_cast<std::size_t>(first - 1)].get()
                                                     : nullptr};
    r.MoveTo(poll->LoadAgainst(r.Lines(), r.Position(), parties, nation, before));
    tail.polls.push_back(std::move(poll));
  }
  return tail;
}

void ApplyPollTail(TPollList& polls, TPollTail& tail, TPollList& dropped) {
  const auto keep =
      static_cast<std::ptrdiff_t>(std::min<std::size_t>(static_cast<std::size_t>(tail.keep), polls.size()));
  dropped.insert(dropped.end(), std::make_move_iterator(polls.begin() + keep), std::make_move_iterator(polls.end()));
  polls.erase(polls.begin() + keep, polls.end());
  polls.insert(polls.end(), std::make_move_iterator(tail.polls.begin()), std::make_move_iterator(tail.polls.end()));
  tail.polls.clear();
}
