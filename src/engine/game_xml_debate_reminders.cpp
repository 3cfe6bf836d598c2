// The daily reminders of the general-election debates in the last week
// before each, to the candidates whose support qualifies them.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/candidates/leader.h"
#include "data/news_polls/debate.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/vote_categories.h"
#include "engine/game_xml.h"

void TGameXml::announceDebates() {
  const TPollData* poll = pollHistory.empty() ? nullptr : pollHistory.back().get();
  if (!poll) return;
  const auto remind = [&](const std::vector<std::unique_ptr<TDebate>>& debates, bool runningMates) {
    const std::string kind = runningMates ? "Vice-Leader Debate" : "Debate";
    for (const auto& debate : debates) {
      // Read the evening after the day is simulated: a debate two days on
      // is "tomorrow" then.
      const int n = static_cast<int>(std::trunc(debate->date - today - 1));
      if (n < 0 || n > 7) continue;
      std::string text;
      if (n == 7)
        text = kind + " in one week!";
      else if (n == 1)
        text = kind + " is tomorrow!";
      else if (n == 0)
        text = kind + " is tonight!";
      else
        text = kind + " in " + std::to_string(n) + " days.";
      if (hasFrenchDebate && debate->french) text += " (French debate.)";
      for (int i = 0; i < getNumPlayers(); ++i) {
        const TPlayer& player = *players[i];
        if (!runningMates && player.outOfRace) continue;
        if (poll->GetPercent(player.leader.get(), nation.get(), VoteCategory::kTotal, -1) >= debate->percentToQualify)
          addPlayerMessage(i, text, true);
      }
    }
  };
  remind(leaderDebates, false);
  remind(viceLeaderDebates, true);
}
