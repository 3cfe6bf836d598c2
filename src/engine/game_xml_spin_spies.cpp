// Spinning today's stories, scandals released from opposition research,
// and spies paid, caught and getting in.
#include <algorithm>
#include <string>

#include "data/activities/research.h"
#include "data/campaign/spies_box.h"
#include "data/candidates/leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "shared/chance.h"

namespace {

constexpr int kIntegritySlot = 1;

// One successful spin of a story: its own subject pushes it his way, a
// rival plays good news down and bad news up.
void spinStory(TNewsStory& story, bool ownStory) {
  // Own story: the spin always rises by 1, and the profile shrinks when the story was negative or
  // is a scandal, else it grows. For example, spin -2 on a scandal becomes -1 with the profile
  // down by 1. Rival: the spin falls by 1; a story that was good loses profile, and any other
  // gains profile.
  if (ownStory) {
    const bool shrink = story.GetSpin() < 0 || story.GetKind() == TNewsStory::kScandal;
    story.AddSpin(1);
    story.AddProfile(shrink ? -1 : 1);
  } else {
    const bool wasGood = story.GetSpin() > 0;
    story.AddSpin(-1);
    story.AddProfile(wasGood ? -1 : 1);
  }
}

}  // namespace

int TGameXml::getSpinSuccessChance(int playerNumber, int story) const {
  const TPlayer* player = getPlayer(playerNumber);
  if (!player || !todaysNews) return 0;
  int p = player->GetSpinPoints(todaysNews->GetStory(story));
  // Established level 3 is neutral, and the level only shifts a chance that already has points
  // behind it. For example, 2 points at level 5 make 4, giving 100; 1 point at level 1 makes -1,
  // giving 0.
  if (p > 0) p += player->leader->establishedLevel - 3;
  return p <= 0 ? 0 : std::min(100, 25 * p);
}

void TGameXml::spinNewsStories() {
  bool successSent = false;
  // The first success of the day puts a blank broadcast line before it. successSent also stops the
  // per-player blank line before a failure message, and decides the closing blank after the loop.
  const auto success = [&](const TPlayer& spinner, const TNewsStory& story) {
    if (!successSent) addPlayerMessage(-1, "", false);
    successSent = true;
    addPlayerMessage(-1, spinner.leader->lastName + " successfully spun story \"" + story.GetHeadline() + "\"", false);
  };
  for (int s = 0; s < todaysNews->GetCount(); ++s) {
    TNewsStory& story = *todaysNews->GetStory(s);
    if (!story.IsSpinnable()) continue;
    const int subject = story.GetWhoAbout();
    // How often the story has been spun against its subject today.
    int r = 0;
    for (int j = 0; j < getNumPlayers(); ++j) {
      TPlayer& player = *players[j];
      const int q = player.GetSpinPoints(&story);
      if (player.outOfRace || q <= 0) continue;
      const bool own = subject == j;
      const int c = getSpinSuccessChance(j, s);
      // This roll is separate from the spin roll, so the relation between subject and spinner can
      // fall even when the spin fails. A story about nobody is exempt.
      if (chance(q * 20) && !own && subject != TNewsStory::kNobody) changeRelation(-1, subject, j);
      if (chance(c)) {
        if (own) {
          spinStory(story, true);
        } else if (r < 1 || chance(20)) {
          ++r;
          spinStory(story, false);
        }
        success(player, story);
      } else {
        bool helped = false;
        SpiesBox& spies = *player.spies;
        for (int k = 0; k < spies.GetCount(); ++k) {
          // A spy still infiltrating never helps. On a rival's story, only spies aimed at the
          // story's subject count. Each remaining spy rolls on its own, so several can help and
          // each spins again.
          if (spies.IsTrying(k) || (!own && spies.GetSpyTarget(k) != subject) || !chance(10)) continue;
          helped = true;
          addPlayerMessage(j, "Our spy has helped us successfully spin!", true);
          if (own) {
            spinStory(story, true);
          } else if (r < 2 || chance(20)) {
            ++r;
            spinStory(story, false);
          }
          success(player, story);
        }
        if (!helped) {
          if (!successSent) addPlayerMessage(j, "", true);
          addPlayerMessage(j, "Our spin attempts for story \"" + story.GetHeadline() + "\" were unsuccessful.", true);
        }
      }
      // The points are spent whatever the outcome, so each player gets one attempt per story.
      player.SetSpinPoints(&story, 0);
    }
    todaysNews->ClampSpin(s);
    // An ordinary story can be spun for one day only. A scandal stays open until a 10 roll ends
    // it.
    if (story.GetKind() != TNewsStory::kScandal) {
      story.SetSpinnable(0);
    } else if (chance(10)) {
      story.SetSpinnable(0);
      if (const TPlayer* about = getPlayer(subject))
        addPlayerMessage(-1,
                         "The " + about->leader->lastName +
                             " scandal has exhausted itself - no more spinning on this story.",
                         false);
    }
  }
  if (successSent) addPlayerMessage(-1, "", false);
  // Stories are aged only after every spin of the day has been applied.
  todaysNews->AgeStories();
}

void TGameXml::runScandals() {
  for (int i = 0; i < getNumPlayers(); ++i) {
    if (players[i]->outOfRace) continue;
    Research& research = *players[i]->research;
    // k moves forward only on a skip; after a deletion, the same k is looked at again.
    for (int k = 0; k < research.GetCount();) {
      const int target = research.GetTarget(k);
      // Place 0 is the press; place 1 an ad, which uses the scandal itself.
      if (!research.IsScandal(k) || !research.IsInUse(k) || research.GetUsedWhere(k) != 0 ||
          !isValidPlayerIndex(target)) {
        ++k;
        continue;
      }
      TLeader& victim = *players[target]->leader;
      const int slot = research.GetSubject(k);
      int damage = research.GetDamage(k);
      if (damage > 2) damage = 1;
      // A damage of 1 gives strength 6 and a damage of 2 gives 9. The same strength sets the
      // relation loss and the story's weight.
      const int strength = 3 * damage + 3;
      changeRelation(-strength, i, target);
      addPlayerMessage(-1, "", false);
      addPlayerMessage(-1, "Scandal on " + victim.lastName + "!", false);
      if (chance(40 * damage)) {
        const int modifier = victim.GetFocusModifier(slot);
        // The modifier is lowered only while it is above 1, so a scandal never takes it below 1.
        if (modifier > 1) {
          victim.focusModifiers.setValue(slot, modifier - 1);
          addPlayerMessage(-1,
                           "Scandal on " + victim.lastName + " sticks! (-1 to " + getIssueNameOrRandom(slot) + ".)",
                           false);
        }
      }
      addPlayerMessage(-1, "", false);
      todaysNews->AddStory(target, slot, strength, -1, victim.lastName + " Scandal!!!", TNewsStory::kScandal);
      aiSwapThemeIssue(slot);
      // The next breakthrough moves into this place and is looked at next.
      research.DeleteBreakthrough(k);
      replenishPolicySpeeches(slot);
    }
  }
}

void TGameXml::runSpies() {
  // Spies act once per turn, on its last day.
  if (!isLastDayOfTurn()) return;
  for (int i = 0; i < getNumPlayers(); ++i) {
    TPlayer& player = *players[i];
    if (player.outOfRace) continue;
    SpiesBox& spies = *player.spies;
    for (int k = 0; k < spies.GetCount();) {
      // Upkeep is paid before the target check and before the catch roll, so a spy with no valid
      // target, or one caught now, still costs its upkeep.
      player.leader->AddFunds(-spies.GetSpyUpkeep(k));
      const int target = spies.GetSpyTarget(k);
      if (!isValidPlayerIndex(target)) {
        ++k;
        continue;
      }
      if (chance(0.25)) {
        addPlayerMessage(i, "One of our spies has been caught!", true);
        addPlayerMessage(target, "We have caught a spy!", true);
        changeRelation(-3, i, target);
        if (chance(50)) {
          addPlayerMessage(i, "Our spy has caused a scandal!", true);
          todaysNews->AddStory(i, kIntegritySlot, 3, -1,
                               "Spy Working For " + player.leader->lastName + "'s Campaign Caught By " +
                                   players[target]->leader->lastName + "!",
                               TNewsStory::kScandal);
          // A caught spy who causes a scandal costs the relation 3 more, for 6 in all.
          changeRelation(-3, i, target);
        }
        // The next spy moves into this place, pays and rolls as usual.
        spies.RemoveSpy(k);
        continue;
      }
      Research& research = *player.research;
      // Only a subject below kFirstIssue counts, and only research aimed at another player. A spy
      // still infiltrating cannot help. Each spy rolls 2 on its own; the research is the owner's,
      // whatever the spy's own target.
      if (research.IsResearching() && research.GetCurrentSubject() < Breakthrough::kFirstIssue &&
          research.GetCurrentTarget() != i && !spies.IsTrying(k) && chance(2)) {
        research.CompleteCurrent();
        addPlayerMessage(i, "Our spy has helped us complete our scandal research!", true);
        addPlayerMessage(i, "Scandal research completed.", true);
      }
      ++k;
    }
  }
}

void TGameXml::reportSpies() {
  for (int i = 0; i < getNumPlayers(); ++i) {
    TPlayer& player = *players[i];
    if (player.outOfRace) continue;
    for (int k = 0; k < player.spies->GetCount(); ++k) {
      // Only spies still infiltrating try again. An empty result means there is nothing to report.
      if (!player.spies->IsTrying(k)) continue;
      const std::string news = player.spies->TryInfiltrate(k);
      if (!news.empty()) addPlayerMessage(i, news, true);
    }
  }
}
