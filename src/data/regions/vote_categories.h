// The degrees of a voter's attachment, shared by the electorate, the vote
// shares and everything that moves voters.
#pragma once

namespace VoteCategory {
constexpr int kCommitted = 0;
constexpr int kLeaning = 1;
constexpr int kUndecided = 2;
// Voters who will not vote: in no voter total and no vote share.
constexpr int kAlienated = 3;
// In vote shares only: committed plus leaning, a candidate's total.
constexpr int kTotal = 4;
}  // namespace VoteCategory
