// The past winners of the default high-score table. Their portraits are
// drawn by the asset generator into "graphics/highscores/".
#pragma once

#include <array>

struct THistoricalWinner {
  const char* name;      // name and election year
  const char* portrait;  // below "graphics/highscores/"
  int won;
  int total;
  int popular;
  bool female;
};

constexpr const char* kHighScorePortraitFolder = "graphics/highscores/";
constexpr int kHighScorePortraitWidth = 34;
constexpr int kHighScorePortraitHeight = 42;

// Invented winners of invented elections; the table sorts them by score.
inline constexpr std::array<THistoricalWinner, 10> kHistoricalWinners = {{
    {"Augustin Harrow 1804", "harrow.bmp", 162, 176, 73, false},
    {"Ezra Whitlock 1936", "whitlock.bmp", 523, 531, 61, false},
    {"Cornelia Marsh 1972", "marsh.bmp", 520, 537, 61, true},
    {"Lyman Proctor 1964", "proctor.bmp", 486, 538, 61, false},
    {"Walter Quincey 1984", "quincey.bmp", 525, 538, 59, false},
    {"Silas Bramwell 1932", "bramwell.bmp", 472, 531, 57, false},
    {"Theodora Vance 1952", "vance.bmp", 442, 531, 55, true},
    {"Jasper Lindqvist 1980", "lindqvist.bmp", 489, 538, 51, false},
    {"Hollis Crane 1860", "crane.bmp", 180, 303, 40, false},
    {"Rufus Ellery 2000", "ellery.bmp", 271, 538, 48, false},
}};
