/*
 * Serves the spin screen's page model. The day index picks one news box from the game, and every
 * text and spin method reads through box() and story(), which give null or zero outside the range.
 * Spin points move between the current player's HQ and a story only through addPoint and
 * takeBackPoint, and only on the last box. The free functions turn headline positions and a width
 * into the page's bottom edge and its torn outline for the form.
 */
#include "screens/campaign/spin_page.h"

#include <algorithm>

#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "platform/rtl/datetime.h"
#include "shared/chance.h"
#include "shared/messages.h"

int spinPageBottom(int stories, int headline1Top, int headline2Top, int hudBottom, bool electionBegins) {
  // Example: with three stories and hudBottom 300 the bottom is 306, and an "Election Begins!"
  // headline lifts it to 256.
  int y = stories <= 0 ? 100 : stories == 1 ? headline1Top : stories == 2 ? headline2Top : hudBottom + 6;
  // The height of a silver band and its gap.
  if (electionBegins) y -= 50;
  return y;
}

std::vector<TPoint> spinPageOutline(int width, int y) {
  constexpr size_t kMaxPoints = 500;
  // Trace for width 100 and y 200: after the three corners the loop adds (79,215), (59,200),
  // (39,215) and (19,200), then x reaches -1 and (0,200) closes the sheet, eight points in all.
  std::vector<TPoint> points = {{0, 0}, {width - 1, 0}, {width - 1, y}};
  int x = width - 1;
  for (int step = 0;; ++step) {
    x -= 20;
    // Stopping at 499 keeps room for the closing point, so a very wide page ends at exactly 500.
    if (x < 0 || points.size() == kMaxPoints - 1) {
      points.push_back({0, y});
      break;
    }
    points.push_back({x, step % 2 == 0 ? y + 15 : y});
  }
  return points;
}

int fitHeadlineSize(const std::string& text, int laidOutSize, int maxWidth,
                    const std::function<int(const std::string& text, int size)>& measure) {
  int size = laidOutSize;
  while (measure(text, size) > maxWidth && size >= 4) --size;
  return size;
}

TSpinPage::TSpinPage(TGameXml* game, TScreenPrompts prompts) : game_(game), prompts_(std::move(prompts)) {}

TPlayer* TSpinPage::player() const { return game_->currentPlayer; }
int TSpinPage::boxCount() const { return game_->getNumNewsBoxes(); }
TNewsBox* TSpinPage::box() const { return day >= 0 && day < boxCount() ? game_->getNewsBox(day) : nullptr; }

int TSpinPage::storyCount() const {
  const TNewsBox* b = box();
  // A box can hold more stories than the three rows; the extra ones are not shown.
  return b ? std::min(kRows, b->GetCount()) : 0;
}

TNewsStory* TSpinPage::story(int row) const {
  const TNewsBox* b = box();
  return b && row >= 0 && row < storyCount() ? b->GetStory(row) : nullptr;
}

bool TSpinPage::anyElectionBegins() const {
  for (int row = 0; row < storyCount(); ++row)
    if (story(row)->GetHeadline() == kElectionBegins) return true;
  return false;
}

void TSpinPage::setDefaultDirections() {
  TPlayer* p = player();
  if (!p || !mostRecentDay()) return;
  for (int row = 0; row < storyCount(); ++row) {
    const TNewsStory* s = story(row);
    // A story that already carries this player's points keeps its stored direction.
    if (p->GetSpinPoints(s) != 0) continue;
    // Example: a story about the player himself with spin -2 gets direction 0; every other story
    // gets 1.
    const bool badForHimself = s->GetWhoAbout() == p->playerIndex && s->GetSpin() < 0;
    p->spinDirections.setValue(row, badForHimself ? 0 : 1);
  }
}

// Boxes run one per day up to today. With five boxes, day 4 is today and day 0 is four days back.
double TSpinPage::pageDate() const { return WholeDay(game_->today) - boxCount() + 1 + day; }

std::string TSpinPage::dateText() const {
  const double date = pageDate();
  return longDateText(DayOfWeek(date), date, true, false);
}

std::string TSpinPage::volumeText() const {
  const int number = WholeDay(pageDate()) - WholeDay(game_->startDate);
  // A page dated on the start day would read Number 0, so it shows Number 1; ten days later it
  // reads Number 10.
  return "Volume 1, Number " + std::to_string(number == 0 ? 1 : number);
}

TSpinRowTexts TSpinPage::rowTexts(int row) const {
  TSpinRowTexts t;
  const TNewsStory* s = story(row);
  if (!s) return t;
  const TNewsBox& b = *box();
  t.present = true;
  t.headline = b.getHeadline(row);
  t.profile = std::to_string(b.getProfile(row));
  t.whoAbout = b.getWhoAbout(row);
  if (const TPlayer* subject = t.whoAbout == TNewsStory::kNobody ? nullptr : game_->getPlayer(t.whoAbout))
    t.subject = subject->leader->lastName;
  t.spin = signedNumberText(b.getSpin(row), false, "");
  t.focus = b.getIssueFocus(row);
  if (t.focus != TNewsStory::kNoFocus) t.issue = game_->getIssueNameOrRandom(t.focus);
  t.power = std::to_string(b.getPower(row));
  t.spinControls = b.IsSpinnable(row) && mostRecentDay() && player();
  if (t.spinControls) {
    const int points = player()->GetSpinPoints(s);
    t.cp = std::to_string(points) + " CP";
    // Example: "2 CP, 45% spin", or just "0 CP" with no points.
    if (points > 0) t.cp += ", " + std::to_string(game_->getSpinSuccessChance(player()->playerIndex, row)) + "% spin";
  }
  t.electionBegins = t.headline == kElectionBegins;
  return t;
}

bool TSpinPage::addPoint(int row) {
  TPlayer* p = player();
  TNewsStory* s = story(row);
  // Spin acts on the most recent day only; its buttons show nowhere else.
  if (!p || !s || !mostRecentDay()) return false;
  if (game_->primaries_on) {
    int spent = 0;
    // Under primaries the per-turn cap counts the points on every story in the box, including
    // those below the third row.
    for (int i = 0; i < box()->GetCount(); ++i) spent += p->GetSpinPoints(box()->GetStory(i));
    if (spent >= p->hq->CalcDailyCP()) {
      prompts_.tell(kDailyCap);
      return false;
    }
  }
  if (!p->hq->CanSpendCP(1) || !s->IsSpinnable()) {
    prompts_.tell(kNoCP);
    return true;
  }
  const int who = s->GetWhoAbout();
  const TPlayer* subject = who == TNewsStory::kNobody ? nullptr : game_->getPlayer(who);
  // A story about nobody takes no point and shows no message.
  if (!subject) return true;
  const TLeader* self = p->leader.get();
  if (self && self->relations && self->relations->HasPact(subject->leader.get())) {
    prompts_.tell("You are in a Non-Aggression Pact with " + subject->leader->lastName +
                  ". Please select a different story to spin.");
    return true;
  }
  if (game_->getSpinSuccessChance(p->playerIndex, row) >= 100) {
    prompts_.tell(kFull);
    return false;
  }
  // The CP is spent and the point added together, and only after every refusal above has passed.
  p->hq->SpendCP(1);
  p->AddSpinPoints(s, 1);
  return true;
}

bool TSpinPage::takeBackPoint(int row) {
  TPlayer* p = player();
  TNewsStory* s = story(row);
  // Always asks for a redraw. A CP is refunded only when this player has at least one point on the
  // story, so the count never drops below zero.
  if (!p || !s || !mostRecentDay() || p->GetSpinPoints(s) <= 0 || !s->IsSpinnable()) return true;
  p->hq->RefundCP(1);
  p->AddSpinPoints(s, -1);
  return true;
}
