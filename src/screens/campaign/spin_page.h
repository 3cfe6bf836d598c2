// What the spin screen shows and does: one day of the news history as a
// front page of up to three stories, and spin points put on the stories of
// the most recent day. The page's outline (a sheet torn along the bottom)
// and the headline shrink are computed here from plain numbers and a text
// measurer, so they can be checked without a window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"
#include "screens/kit/screen_prompts.h"

class TGameXml;
class TNewsBox;
class TNewsStory;
class TPlayer;

struct TSpinRowTexts {
  bool present = false;
  std::string headline;
  std::string profile;
  std::string subject;
  std::string spin;
  std::string issue;
  std::string power;
  std::string cp;
  bool spinControls = false;
  // "Election Begins!": no band, captions or values.
  bool electionBegins = false;
  int focus = -1;
  int whoAbout = -1;
};

class TSpinPage {
 public:
  static constexpr int kRows = 3;
  static constexpr const char* kElectionBegins = "Election Begins!";
  static constexpr const char* kDailyCap = "You have reached the maximum number of CPs you can use to spin per turn!";
  static constexpr const char* kNoCP = "Not enough CPs!";
  static constexpr const char* kFull = "Already at 100% chance of success!";

  TSpinPage(TGameXml* game, TScreenPrompts prompts);

  int day = 0;
  int boxCount() const;
  bool mostRecentDay() const { return day == boxCount() - 1; }
  TNewsBox* box() const;
  // Stories shown on the page (at most three).
  int storyCount() const;
  bool nextHidden() const { return day >= boxCount() - 1; }
  bool previousHidden() const { return day <= 0; }

  // The default profile direction of each story position without spin
  // points: raise it, except lower a bad story about the player himself.
  // Only the most recent day's stories are the ones spin acts on, so only
  // that day sets them.
  void setDefaultDirections();

  TSpinRowTexts rowTexts(int row) const;
  // The page's date with its weekday, and "Volume 1, Number " n.
  std::string dateText() const;
  std::string volumeText() const;
  bool anyElectionBegins() const;

  // A click on a row's increase button: true when the page must be redrawn.
  bool addPoint(int row);
  // A click on its decrease button.
  bool takeBackPoint(int row);

 private:
  TPlayer* player() const;
  TNewsStory* story(int row) const;
  double pageDate() const;

  TGameXml* game_;
  TScreenPrompts prompts_;
};

// The bottom of the page: 100 without stories, the top of the second or
// third headline with one or two, hudBottom + 6 with three; 50 higher when
// a headline is "Election Begins!".
int spinPageBottom(int stories, int headline1Top, int headline2Top, int hudBottom, bool electionBegins);
// The torn sheet: the top corners, the right edge down to y, then a zigzag
// leftwards every 20 pixels alternating y + 15 and y, closed at (0, y); at
// most 500 points.
std::vector<TPoint> spinPageOutline(int width, int y);
// The largest font size, from laidOutSize down, at which the text is no
// wider than maxWidth; never below 3.
int fitHeadlineSize(const std::string& text, int laidOutSize, int maxWidth,
                    const std::function<int(const std::string& text, int size)>& measure);
