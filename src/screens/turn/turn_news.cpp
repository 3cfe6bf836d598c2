// The start of a turn: the queued messages, the lead changes of the latest
// poll region by region, the spin screen, the first turn's welcome, the turn
// summary, the offers, the interview invitation and the ad-ban notices.
#include <array>

#include "data/ads/ad_types.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/news_polls/interviewer.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "engine/game_xml.h"
#include "platform/forms/form.h"
#include "platform/rtl/datetime.h"
#include "screens/kit/form_kit.h"
#include "screens/kit/goal_texts.h"
#include "screens/main/main_commands.h"
#include "screens/turn/turn_cycle.h"
#include "screens/turn/turn_host.h"
#include "shared/messages.h"

namespace {

// The description's name when the unit has a description, else its id; the region must not be
// null.
std::string regionName(const TPoliticalUnit* region) {
  return region->description ? region->description->name : region->id;
}

// 1 to 3 give the words, anything else none.
std::string levelWord(const std::array<const char*, 3>& words, int value) {
  // Example: value 2 gives words[1], so "Medium" for the levels below; 0 or 4 give an empty word,
  // and the sentence around it then reads "Criticality: ."
  return value >= 1 && value <= 3 ? words[static_cast<size_t>(value - 1)] : "";
}

}  // namespace

// Each queued message becomes a box on the main form, in queue order, and the queue is then
// emptied so the next turn does not show it again. Without a game or a current player nothing is
// shown.
void showQueuedMessages(TTurnHost& host) {
  TPlayer* player = host.screen().game() ? host.screen().game()->currentPlayer : nullptr;
  if (!player) return;
  for (int i = 0; i < player->messages.Count(); ++i) showMessageBox(player->messages.Get(i), host.screen().mainForm());
  player->ClearMessages();
}

// Example: a results day of 3 gives (3 + 1) % 7 = 4, matched on weekday 4; a results day of 6
// gives 0, matched on weekday 7, since 7 % 7 is 0.
bool isPollNewsDay(const TGameXml& game) {
  // Weekdays count from 1 (Sunday), the results day from 0 (Sunday; 7 is
  // Sunday too): the results show on the weekday after the poll's.
  return DayOfWeek(game.today) % 7 == (game.pollresults_day % 7 + 1) % 7;
}

// Gives the one message about a region's lead changing since the previous poll, or an empty
// string. Poll mode 1 ranks candidates; any other mode ranks parties. A status of 0 is treated as
// a tie. A new leader needs both polls and no tie now. A new tie needs only the current poll.
std::string leadChangeText(const TPollData& poll, const TPoliticalUnit* region, int pollMode, const TLeader* own) {
  const TPercentages* now = poll.GetRegionPercentages(region);
  if (!now) return "";
  const TPercentages* before = poll.GetPreviousRegionPercentages(region);
  const int status = poll.GetRegionStatus(region, pollMode == 1 ? 1 : 0);
  // With no previous figures this is -1, which differs from 0, so a region tied in the first poll
  // still counts as a new tie.
  const int previousStatus = before ? poll.GetPreviousRegionStatus(region, pollMode == 1 ? 1 : 0) : -1;
  const std::string name = regionName(region);
  if (pollMode == 1) {
    TLeader* leader = now->GetRankedCandidate(1);
    if (status != 0 && before && leader && leader != before->GetRankedCandidate(1))
      return leader == own ? "We are now ahead in " + name + "!" : leader->lastName + " has taken the lead in " + name + ".";
    if (status == 0 && previousStatus != 0) {
      std::vector<TLeader*> close;
      // The tied candidates' last names are joined with "-", so two of them give "A-B".
      now->GetCloseCandidates(close, false, -1);
      std::string names;
      for (const TLeader* c : close) names += (names.empty() ? "" : "-") + c->lastName;
      return "It is now a tie in " + name + "! (" + names + ")";
    }
    return "";
  }
  TParty* party = now->GetRankedParty(1);
  // When own is null, a new leading party always gets the third-person sentence.
  if (status != 0 && before && party && party != before->GetRankedParty(1))
    return own && party == own->party ? "We are now ahead in " + name + "!"
                                      : "The " + party->name + " party has taken the lead in " + name + ".";
  if (status == 0 && previousStatus != 0) return "It is now a tie in " + name + "!";
  return "";
}

// Runs once per turn start. The endorsers notice shows on any day with the flag set, and the flag
// is then cleared. The lead-change messages show only on poll news days that are not the first
// day, one box per changed region in region order.
void showTurnNews(TTurnHost& host) {
  TGameXml* game = host.screen().game();
  if (!game) return;
  TForm* owner = host.screen().mainForm();
  if (game->newEndorsersAvailable) {
    showMessageBoxAt("New endorsers available. See Turn Summary for details.", owner, host.belowMapTop());
    game->newEndorsersAvailable = false;
  }
  // The endorsers notice above has already shown by now, even when the lead changes are skipped.
  if (WholeDay(game->today) == WholeDay(game->startDate) || !isPollNewsDay(*game)) return;
  TMainViewState& view = host.screen().view();
  const TPollData* poll = shownPoll(game, view);
  const TLeader* own = game->currentPlayer ? game->currentPlayer->leader.get() : nullptr;
  bool first = true;
  for (int r = 0; poll && r < game->getNumRegions(); ++r) {
    const std::string text = leadChangeText(*poll, game->getRegion(r), view.pollMode, own);
    if (text.empty()) continue;
    // The map is refreshed and a pause taken only before the first message, so a day with no
    // changes goes straight to the final refresh.
    if (first) {
      host.screen().refreshMap();
      formKit.sleep(25);
      first = false;
    }
    // The region is selected before the refresh so that the map shows it while its box is up.
    view.selectedRegion = r;
    host.screen().refreshMap();
    showMessageBoxAt(text, owner, host.belowMapTop());
    host.screen().repaint();
    formKit.sleep(100);
  }
  // getNumRegions is one past the last index, so once the messages are done no real region is left
  // selected.
  view.selectedRegion = game->getNumRegions();
  host.screen().refreshMap();
}

// Fills the player's turn-summary lines with the first turn's welcome, which the summary screen
// shows right after in startOfTurn. The leader must be set, and startOfTurn checks that first.
void addWelcomeLines(const TGameXml& game, TPlayer& player) {
  TStrings& lines = player.turnSummary;
  const TLeader& c = *player.leader;
  lines.Add(c.firstName + " " + c.lastName + ", welcome to the election.");
  lines.Add("");
  // A scenario that sets no goal gets no goal line (nor "Your party goal is: .").
  if (const std::string goal = goalText(&player); !goal.empty()) {
    lines.Add("Your party goal is: " + goal + ".");
    lines.Add("");
  }
  lines.Add("This screen is where you will receive daily updates on what is happening in the campaign.");
  // The ads note appears only when the game has ad types and at least one of them can be made at
  // once.
  if (game.adTypes && game.adTypes->AnyImmediatelyAvailable()) {
    lines.Add("");
    lines.Add("");
    lines.Add("Note: you can click the 'Ads' button on the main screen to immediately create certain ads the first "
              "turn.");
  }
  lines.Add("");
  lines.Add("");
  lines.Add("Take it to 'em, " + game.position + "-To-Be!");
  lines.Add("");
  lines.Add("For help at any time, press the F1 key.");
}

// Without an interviewer the name is empty and both levels are 0, which levelWord turns into empty
// words.
std::string interviewQuestion(const TPlayer& player) {
  const TInterviewer* interviewer = player.interviewer;
  const std::string name = interviewer ? interviewer->name : "";
  const int contentiousness = interviewer ? interviewer->contentiousness : 0;
  const int visibility = interviewer ? interviewer->visibility : 0;
  return "You have been offered an interview with " + name + "." + " Criticality: " +
         levelWord({"Easy", "Medium", "Hard"}, contentiousness) + "." + " Profile: " +
         levelWord({"Low", "Medium", "High"}, visibility) + "." +
         " Chance of Success: " + std::to_string(player.interviewChance) + "." + " Accept?";
}

// The order of a turn's start: a spin screen, then (on the first day only) public funding and the
// welcome, then the summary, the coalition answers, the results of the player's own deals, the
// deals offered to him, the interview and the ad-ban note, and last the panels and screen redrawn.
void startOfTurn(TTurnHost& host) {
  TGameXml* game = host.screen().game();
  TPlayer* player = game ? game->currentPlayer : nullptr;
  if (!player || !player->leader) return;
  TForm* owner = host.screen().mainForm();

  // The earliest day of the last turn that has news.
  for (int i = 0; i < game->getNumNewsBoxes(); ++i)
    if (const TNewsBox* box = game->getNewsBox(i); box && box->GetCount() > 0) {
      // At most one spin screen per turn: the break stops at the first box with items.
      host.showSpinScreen(i);
      break;
    }
  const bool firstTurn = WholeDay(game->today) == WholeDay(game->startDate);
  // Public funding is offered only on the first day and only without primaries, before the summary
  // is shown.
  if (firstTurn && !game->primaries_on) offerPublicFunding(host, player);
  if (firstTurn) addWelcomeLines(*game, *player);
  host.showTurnSummary();

  askCoalitionOffers(host, player->playerIndex);
  reportOfferResults(host, player);
  askDealOffers(host, player);

  // The answer is stored only when an interview was offered; otherwise interviewAccepted keeps its
  // earlier value.
  if (player->interviewOffered) player->interviewAccepted = askYesNo(interviewQuestion(*player), owner);
  // The ban day gets one of two notes: a value of -2 picks the note that ads are forbidden for the
  // whole campaign.
  if (game->isAdBanStartDay())
    showMessageBox(game->ban_days_before_election == -2
                       ? "Note: government regulations forbid ads from being run in the campaign."
                       : "Note: government regulations forbid ads from being run from this point on in the campaign. "
                         "Any ads sets to run will be turned off.",
                   owner);
  host.screen().refreshHud();
  host.screen().drawScreen();
  host.screen().repaint();
}
