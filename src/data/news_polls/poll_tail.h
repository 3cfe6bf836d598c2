// The end of a list of polls as the turn text carries it: the list's
// length, the index of the first poll that follows (the first one the turn
// added or rewrote; the length when none), then each poll from there on,
// written against the poll before it.
// The receiver keeps its own polls before that index and takes the rest,
// so its list ends as the sender's, however many polls the turn took.
#pragma once

#include <memory>
#include <vector>

class TGameServices;
class TLineReader;
class TLineWriter;
class TParties;
class TPollData;
class TPoliticalUnit;

using TPollList = std::vector<std::unique_ptr<TPollData>>;

// Far above the polls of any campaign (one a week), low enough that a
// forged count cannot ask for a huge allocation.
constexpr int kMaxLoadedPolls = 10000;
// The most polls a list of the game's may hold on its day, for every reader
// of one (the public list and each party's, in saves, start texts and turn
// texts): the public polls taken by then, 1 .. about 2 + the days from the
// start to a week past election day / 7, held within kMaxLoadedPolls; a
// party's polls are taken with the public ones, so no more. With no game,
// kMaxLoadedPolls.
int MostPollsByToday(TGameServices* game);

void WritePollTail(TLineWriter& w, const TPollList& polls, int firstChanged);

struct TPollTail {
  // Polls of the receiving list that stay.
  int keep = 0;
  TPollList polls;
};

// Reads a tail into new polls, linked under the nation. `held`: the polls
// the receiving list has, before each of which the tail may start, and
// against the last kept of which its first poll is written; `limit`: the
// most polls a list may hold.
TPollTail ReadPollTail(TLineReader& r, const TPollList& held, int limit, TGameServices* game, TParties* parties,
                       TPoliticalUnit* nation);

// The list becomes its first `keep` polls and the tail's; the polls it
// drops go to `dropped`.
void ApplyPollTail(TPollList& polls, TPollTail& tail, TPollList& dropped);
