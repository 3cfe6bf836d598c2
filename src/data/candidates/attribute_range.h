// The saved ranges of a candidate's or running mate's levels, shared by
// their readers.
#pragma once

// 0 .. 100, as a scenario gives them: the candidates' appeal squares a
// level's distance from 3 and weighs it by 10 in an int. Play moves the
// skills within 0 .. 5.
constexpr int kSavedAttribute = 100;

// How well established a candidate is, as a scenario gives it: a part of a
// day's command points, 7 days of which stay within the 1,000,000 a save
// keeps; the computer players weigh it by 45 in an int. Play raises it to 5
// at most.
constexpr int kSavedEstablishedLevel = 50'000;
