// Interviews: candidates with momentum are invited to a show; at the start
// of the next turn the interview is held and makes a good or a bad story.
#include <algorithm>
#include <cmath>
#include <string>

#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/news_polls/interviewer.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"

// Only one offer can be pending at a time; the offer made here is held or dropped on the first day
// of the next turn by runInterviews. interviewChance is the success percent shown for it, the
// complement of runInterviews' bad chance without the luck bonus. Example: familiarity 3,
// contentiousness 2 and a distance of 1.5 from the show's stance give 2 × 3.5 × 5 = 35, so 65.
void TGameXml::offerInterview(int playerNumber) {
  TPlayer* player = getPlayer(playerNumber);
  if (!player || player->interviewOffered || interviewers.empty()) return;
  player->interviewOffered = true;
  TInterviewer* interviewer = interviewers[Random(static_cast<int>(interviewers.size()))].get();
  player->interviewer = interviewer;
  // The player must accept before the next turn's run; a candidate with control 1 is interviewed
  // without accepting.
  player->interviewAccepted = false;
  const TLeader& leader = *player->leader;
  const double d = std::fabs(leader.GetAveragePosition() - interviewer->stance);
  const double odds = std::trunc(100 - (5 - leader.issueFamiliarity) * (interviewer->contentiousness + d) * 5);
  // Clamped to 0..100, so a very contentious show reads 0 and not a negative chance.
  player->interviewChance = static_cast<int>(std::clamp(odds, 0.0, 100.0));
}

void TGameXml::runInterviews() {
  // Runs once a turn; on the other days no offer is held or made.
  if (!isFirstDayOfTurn()) return;
  for (int i = 0; i < getNumPlayers(); ++i) {
    TPlayer& player = *players[i];
    if (player.outOfRace) continue;
    const TLeader& leader = *player.leader;
    if (player.interviewOffered) {
      // The offer is used up whether or not it was accepted, which lets the offer check below make
      // a new one.
      player.interviewOffered = false;
      const TInterviewer* interviewer = player.interviewer;
      if ((player.interviewAccepted || player.control == 1) && interviewer) {
        // Drawn first, though only a bad interview uses it; it never reaches
        // the last four issues, as it always has.
        const int badSlot = Random(18);
        // A lucky draw, at half the progress as a percent, counts as one more point of
        // familiarity. Example: familiarity 3 and lucky gives 5 − 3 − 1 = 1.
        const bool lucky = chance(leader.issueFamiliarityProgress / 2);
        const double d = std::fabs(leader.GetAveragePosition() - interviewer->stance);
        // Example: factor 2 (not lucky), contentiousness 2, distance 1.5 gives 2 × 3.5 × 5 = 35
        // percent bad; lucky, 17.5.
        const double badChance =
            (5 - leader.issueFamiliarity - (lucky ? 1 : 0)) * (interviewer->contentiousness + d) * 5;
        const bool bad = chance(badChance);
        // A good story's slot is drawn only after the bad check, from all 22 slots.
        const int slot = bad ? badSlot : Random(22);
        const std::string& name = leader.lastName;
        const std::string& show = interviewer->name;
        std::string headline;
        if (bad) {
          const std::string texts[] = {name + " Looks Uncomfortable On " + show,
                                       name + " Unable To Answer Question On " + show, name + " Stumbles On " + show,
                                       name + " Lackluster On " + show, name + " Makes Mistake On " + show};
          headline = texts[Random(5)];
        } else {
          const std::string texts[] = {name + " Makes Good Impression On " + show,
                                       name + " Shines In " + show + " Appearance",
                                       name + " Tackles Questions On " + show};
          headline = texts[Random(3)];
        }
        // The story's sign is −1 for a bad interview and +1 for a good one; the show's visibility
        // is its weight.
        todaysNews->AddStory(i, slot, interviewer->visibility, bad ? -1 : 1, headline, TNewsStory::kOrdinary);
        addPlayerMessage(i,
                         std::string("You had a ") + (bad ? "negative" : "positive") + " interview with " + show +
                             ". (News story)",
                         true);
        player.interviewer = nullptr;
      }
    }
    // Checked each turn after any interview, as a percent: national momentum 1.5 and establishment
    // 5 give trunc(15 + 5) = 20.
    const int established = leader.party ? leader.party->established : 0;
    if (chance(std::trunc(10 * getNationalMomentum(i) + established))) offerInterview(i);
  }
}
