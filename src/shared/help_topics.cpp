/*
 * Holds the fixed table of help topics and turns it into standalone HTML pages. Each topic page
 * splits its text into paragraphs and ends with a link back to index.html. The contents page lists
 * every topic's page in table order. Both pass through document(), which adds the shared head, the
 * colours and the heading, and their text goes through escaped().
 */
#include "shared/help_topics.h"

#include <sstream>

namespace {

// Only <, > and & are replaced; quotes pass through unchanged. The result therefore suits element
// text, not attribute values.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

std::string document(const std::string& title, const std::string& body) {
  // The title is escaped for both the title element and the heading, but the body is inserted as
  // given, so callers escape its text themselves.
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + escaped(title) +
         "</title></head>\n<body style=\"background:#000040;color:#ffffff;font-family:sans-serif\">\n<h1>" +
         escaped(title) + "</h1>\n" + body + "</body></html>\n";
}

}  // namespace

const std::vector<THelpTopic>& helpTopics() {
  // A function-local static, built once on the first call and kept until exit, so the pointers
  // helpTopicFor returns stay valid. The contexts rise in hundreds but have gaps, such as 800 and
  // 2300.
  static const std::vector<THelpTopic> topics = {
      {100, "start.html", "Start Screen",
       "Start a new game, load a saved game, look at the high scores or read about the game.\n"
       "A new game leads to the choice of a scenario and of the candidates each person plays."},
      {200, "scenario.html", "Choosing a Scenario",
       "Pick a scenario from the list and say which candidates are played by people and which by the computer.\n"
       "The game options (primaries, fog of war, spies and more) are set here too."},
      {300, "candidate.html", "Choosing a Candidate",
       "Pick the candidate you will play and his running mate. Each shows his goals and his standing."},
      {400, "main.html", "The Campaign Map",
       "The map shows how each region leans. Click a region to see its polls, issues and seats; click the empty "
       "space to see the whole country.\n"
       "The buttons around the map open the campaign screens: ads, platform, foot soldiers, endorsers, theme, "
       "crusaders, polling, spin, research, strategy and the players.\n"
       "Done ends your turn. In a timed game the turn ends by itself when the time runs out, once no other window "
       "of the game is open."},
      {500, "about.html", "About", "Who made the game, and where to find it on the web."},
      {600, "advertising.html", "Advertising", "Make ads, and run them in the regions you choose."},
      {700, "crusaders.html", "Crusaders", "Hire crusaders and send them to campaign for you in the regions."},
      {900, "election_night.html", "Election Night",
       "Watch the results come in region by region, as the polls close across the country."},
      {1000, "strategy.html", "Strategy",
       "Set how you and the computer weigh each region: by seats, by the calendar or by the margin."},
      {1100, "endorsers.html", "Endorsers", "Court the people and groups whose endorsement brings votes."},
      {1200, "graphs.html", "Poll Graphs", "The polls of the selected region, week by week."},
      {1300, "high_scores.html", "High Scores",
       "The ten best results. Clear brings back the table of past winners."},
      {1400, "pick_list.html", "Choosing from a List", "Pick a line and click OK, or click Cancel."},
      {1500, "message.html", "Messages", "Read the message and answer it. The arrows turn the pages of a long one."},
      {1600, "options.html", "Game Options",
       "Quit, start a new game, load or save a game, or read the help.\n"
       "The boxes set sound, hover help, the changes shown on the map and the autosave at each turn. They take "
       "effect when you close the screen."},
      {1700, "platform.html", "Platform", "Your position on each issue, and what moving it would cost."},
      {1800, "players.html", "Players", "Every candidate in the race: his standing, his money and the deals."},
      {1900, "polls.html", "Polls", "Order a private poll of a region."},
      {2000, "regional_issues.html", "Regional Issues", "What the voters of a region care about."},
      {2100, "research.html", "Research", "Research your opponents and the issues."},
      {2200, "focus.html", "Choosing a Focus", "Pick the issue or quality a campaign activity is about."},
      {2400, "spin.html", "Spin", "Turn the day's news your way."},
      {2500, "foot_soldiers.html", "Foot Soldiers", "Recruit foot soldiers in a region and set them to work."},
      {2600, "theme.html", "Campaign Theme", "Choose the three issues your campaign keeps coming back to."},
      {2700, "turn_summary.html", "Turn Summary", "What happened during the last turn."},
      {2800, "winner.html", "The Result", "How the historians will judge your campaign."},
      {2900, "offers.html", "Offers", "Offer deals to other candidates, and answer theirs."},
  };
  return topics;
}

const THelpTopic* helpTopicFor(int context) {
  // A linear search in table order: the first topic with a matching context is returned. No entry
  // has context 0, so 0 gives null.
  for (const THelpTopic& t : helpTopics())
    if (t.context == context) return &t;
  return nullptr;
}

std::string helpPageHtml(const THelpTopic& topic) {
  std::string body;
  std::istringstream paragraphs(topic.text);
  // Each line of the text becomes one paragraph; for example, "A\nB" gives two. A blank line
  // between two others gives an empty paragraph, while a trailing newline adds none, since getline
  // fails at end of input.
  for (std::string p; std::getline(paragraphs, p);) body += "<p>" + escaped(p) + "</p>\n";
  body += "<p><a href=\"index.html\" style=\"color:#80c0ff\">Contents</a></p>\n";
  return document(topic.title, body);
}

std::string helpContentsHtml() {
  std::string body = "<ul>\n";
  for (const THelpTopic& t : helpTopics())
    body += std::string("<li><a href=\"") + t.page + "\" style=\"color:#80c0ff\">" + escaped(t.title) + "</a></li>\n";
  return document("Stumpwick Help", body + "</ul>\n");
}
