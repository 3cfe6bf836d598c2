/*
 * Works out, per party, which candidates can start a game and with whom, and writes a default
 * set-up into the scenario. TSetUpChoices holds per-candidate fault lists keyed by leader id: the
 * faults refused if the candidate plays (inPlay) and those refused if he is off (off). They come
 * from a TScenarioValidator run or are handed in directly. Without primaries a party plays through
 * one chosen candidate, tested by choiceRefusal; with primaries each candidate is on or off,
 * tested by partyRefusal and partyCanPlay. setUpByDefault turns these answers into statuses,
 * selected running mates and counts in the parties document.
 */
#include "engine/scenario_set_up_choices.h"

#include <algorithm>

#include "engine/scenario_validator.h"
#include "engine/scenario_xml.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace {

// Returned for a candidate with no entry in the map, so every lookup yields a reference to a
// lasting value.
const TCandidateChoices kNone;

TXmlNode* leadersOf(const TXmlNode& party) { return childAt(&party, "leaders"); }

// A node whose default_on reads as any non-zero number counts as switched on.
bool switchedOn(const TXmlNode* node) { return TScenarioValidator::setUpNumber(node, "default_on") != 0; }

// Creates the child when it is absent, so a field can be written without existing beforehand; an
// existing child is overwritten, not duplicated.
void setText(TXmlNode* node, const char* child, const std::string& text) {
  TXmlNode* at = node->getChildByName(child);
  if (!at) {
    auto made = std::make_unique<TXmlNode>(node);
    made->name = child;
    at = node->getChild(node->addChild(std::move(made)));
  }
  at->setText(text);
}

}  // namespace

// Three faults give the first one followed by " (and 2 more faults)"; no faults gives an empty
// text.
std::string firstOf(const std::vector<std::string>& faults) {
  if (faults.empty()) return "";
  std::string text = faults.front();
  if (faults.size() > 1) text += " (and " + std::to_string(faults.size() - 1) + " more faults)";
  return text;
}

TSetUpChoices::TSetUpChoices(const TScenarioData& data, bool primaries_) {
  const TScenarioValidator validator(&data, primaries_, false, TScenarioValidator::TReading::file);
  *this = validator.choices;
  verdict = validator.message();
  if (!validator.errors.empty()) verdictFile = validator.errors.front().file;
}

TSetUpChoices::TSetUpChoices(std::map<std::string, TCandidateChoices> faults, const TXmlNode* politicalUnits,
                             bool primaries_)
    : primaries(primaries_), faults_(std::move(faults)), units_(politicalUnits) {}

const TCandidateChoices& TSetUpChoices::of(const TXmlNode& leader) const {
  // Looked up by the leader's id, so two leaders sharing an id share their faults.
  const auto at = faults_.find(idOf(&leader));
  return at == faults_.end() ? kNone : at->second;
}

TChoiceRefusal TSetUpChoices::choiceRefusal(const TXmlNode& party, const TXmlNode& leader) const {
  // The checks run in a fixed order: the chosen leader's own in-play faults, then whether any
  // whole running mate is left, then each other candidate's off faults, since without primaries
  // all the others are off.
  if (const TCandidateChoices& own = of(leader); !own.inPlay.empty())
    return {&leader, true, false, firstOf(own.inPlay)};
  if (runningMatesOfTheChosen(party, leader, units_).empty())
    return {&leader, true, true,
            "parties.xml: party \"" + idOf(&party) + "\", leader \"" + idOf(&leader) +
                "\": <viceleaders> names no running mate of the party the game can take"};
  const TXmlNode* leaders = leadersOf(party);
  for (int k = 0; leaders && k < leaders->getChildCount(); ++k) {
    const TXmlNode* other = leaders->getChild(k);
    if (other != &leader && !of(*other).off.empty()) return {other, false, false, firstOf(of(*other).off)};
  }
  // An empty refusal means the leader can be chosen; callers test it as a boolean.
  return {};
}

std::vector<const TXmlNode*> TSetUpChoices::choosable(const TXmlNode& party) const {
  std::vector<const TXmlNode*> found;
  const TXmlNode* leaders = leadersOf(party);
  for (int k = 0; leaders && k < leaders->getChildCount(); ++k)
    if (!runningMatesOfTheChosen(party, *leaders->getChild(k), units_).empty()) found.push_back(leaders->getChild(k));
  return found;
}

std::vector<const TXmlNode*> TSetUpChoices::playingChoices(const TXmlNode& party) const {
  std::vector<const TXmlNode*> found;
  for (const TXmlNode* leader : choosable(party))
    if (!choiceRefusal(party, *leader)) found.push_back(leader);
  return found;
}

TChoiceRefusal TSetUpChoices::partyRefusal(const TXmlNode& party, const TCandidateInPlay& inPlay) const {
  const TXmlNode* leaders = leadersOf(party);
  bool any = false;
  for (int k = 0; leaders && k < leaders->getChildCount(); ++k) any = any || inPlay(*leaders->getChild(k));
  // A party with no candidate in play is simply out and is refused nothing.
  if (!any) return {};
  // leaders is non-null here, since some candidate was found in play; in-play faults are told
  // before off faults, each in file order.
  for (int k = 0; k < leaders->getChildCount(); ++k) {
    const TXmlNode* leader = leaders->getChild(k);
    if (inPlay(*leader) && !of(*leader).inPlay.empty()) return {leader, true, false, firstOf(of(*leader).inPlay)};
  }
  for (int k = 0; k < leaders->getChildCount(); ++k) {
    const TXmlNode* leader = leaders->getChild(k);
    if (!inPlay(*leader) && !of(*leader).off.empty()) return {leader, false, false, firstOf(of(*leader).off)};
  }
  return {};
}

bool TSetUpChoices::partyCanPlay(const TXmlNode& party) const {
  // Without primaries, one workable choice is enough.
  if (!primaries) return !playingChoices(party).empty();
  // Who must stay in play is in play; the rest may be off.
  const TXmlNode* leaders = leadersOf(party);
  bool someone = false, sound = true;
  for (int k = 0; leaders && k < leaders->getChildCount(); ++k) {
    const TCandidateChoices& c = of(*leaders->getChild(k));
    // A candidate with off faults must stay in play, so he needs no in-play faults, and someone
    // needs at least one candidate fit to play. For example, if A has both kinds of fault, the
    // party cannot play whatever B is.
    if (!c.off.empty()) sound = sound && c.inPlay.empty();
    someone = someone || c.inPlay.empty();
  }
  return sound && someone;
}

std::string TSetUpChoices::whyNot(const TXmlNode& party) const {
  const TXmlNode* leaders = leadersOf(party);
  if (!primaries) {
    const std::vector<const TXmlNode*> can = choosable(party);
    if (can.empty())
      return "parties.xml: party \"" + idOf(&party) + "\": no candidate of the party has a running mate the game can "
             "take";
    return choiceRefusal(party, *can.front()).text;
  }
  // A candidate with both kinds of fault can be neither in play nor off, so his off fault is told
  // first.
  for (int c = 0; leaders && c < leaders->getChildCount(); ++c) {
    const TCandidateChoices& meets = of(*leaders->getChild(c));
    if (!meets.off.empty() && !meets.inPlay.empty()) return firstOf(meets.off);
  }
  for (int c = 0; leaders && c < leaders->getChildCount(); ++c)
    if (const TCandidateChoices& meets = of(*leaders->getChild(c)); !meets.inPlay.empty()) return firstOf(meets.inPlay);
  return "the party has no candidate";
}

void setUpByDefault(TScenarioData& data, bool primaries, const TSetUpChoices& choices) {
  TXmlNode* parties = data.getParties();
  // The primaries switch is written first, even when the document has no parties.
  if (TXmlNode* s = data.getScenario()) setText(s, "primaries_on", primaries ? "1" : "0");
  if (!parties) return;
  if (!primaries) {
    bool humanGiven = false;
    for (int p = 0; p < parties->getChildCount(); ++p) {
      TXmlNode* party = parties->getChild(p);
      const std::vector<const TXmlNode*> playing = choices.playingChoices(*party);
      // A playable party whose default_on is zero is "off" unless it becomes the person's below.
      std::string status = !playing.empty() && switchedOn(party) ? "computer" : "off";
      // The person plays the first party that can take part.
      if (!playing.empty() && !humanGiven) {
        status = "human";
        humanGiven = true;
      }
      setText(party, "status", status);
      setText(party, "leaders_selected", status == "off" ? "0" : "1");
      TXmlNode* leaders = leadersOf(*party);
      for (int c = 0; leaders && c < leaders->getChildCount(); ++c) {
        TXmlNode* leader = leaders->getChild(c);
        // Only the first playable candidate is chosen; every other one gets "off".
        const bool chosen = !playing.empty() && leader == playing.front();
        setText(leader, "status", chosen ? status : "off");
        if (chosen && status != "off")
          setText(leader, "selected_veep", runningMatesOfTheChosen(*party, *leader, data.getPoliticalUnits()).front());
      }
    }
    return;
  }
  // Each party's players by their switches, then made to play: one who
  // cannot play is off, one whose entry would be read stays in play.
  std::map<const TXmlNode*, bool> on;
  // Forces candidates with in-play faults off before testing whether anyone is on, so a party
  // whose only switched-on candidates fail in play stays wholly off. Otherwise every candidate
  // with off faults is switched on, and if partyRefusal still objects, the whole party goes off.
  // For example, with A on and sound and B off with off faults, B is turned on; if B also has
  // in-play faults, both go off.
  const auto settle = [&](const TXmlNode& party) {
    const TXmlNode* leaders = leadersOf(party);
    bool any = false;
    for (int c = 0; leaders && c < leaders->getChildCount(); ++c) {
      const TXmlNode* leader = leaders->getChild(c);
      if (!choices.of(*leader).inPlay.empty()) on[leader] = false;
      // operator[] inserts false for a leader not yet in the map.
      any = any || on[leader];
    }
    if (!any) return;
    for (int c = 0; c < leaders->getChildCount(); ++c)
      if (!choices.of(*leaders->getChild(c)).off.empty()) on[leaders->getChild(c)] = true;
    if (choices.partyRefusal(party, [&](const TXmlNode& l) { return on[&l]; }))
      for (int c = 0; c < leaders->getChildCount(); ++c) on[leaders->getChild(c)] = false;
  };
  for (int p = 0; p < parties->getChildCount(); ++p) {
    const TXmlNode* leaders = leadersOf(*parties->getChild(p));
    for (int c = 0; leaders && c < leaders->getChildCount(); ++c)
      on[leaders->getChild(c)] = switchedOn(parties->getChild(p)) && switchedOn(leaders->getChild(c));
    settle(*parties->getChild(p));
  }
  // The person plays the first candidate who can play.
  const TXmlNode* human = nullptr;
  for (int p = 0; p < parties->getChildCount() && !human; ++p) {
    const TXmlNode* party = parties->getChild(p);
    const TXmlNode* leaders = leadersOf(*party);
    for (int c = 0; leaders && c < leaders->getChildCount() && !human; ++c) {
      const TXmlNode* leader = leaders->getChild(c);
      // The whole map is saved, so a failed trial, after which settle may have switched the party
      // off, is undone in full.
      std::map<const TXmlNode*, bool> before = on;
      // Trying candidates in file order, the first who stays on after settle becomes the person's;
      // other candidates of his party that settle switched on stay on.
      on[leader] = true;
      settle(*party);
      if (on[leader])
        human = leader;
      else
        on = before;
    }
  }
  for (int p = 0; p < parties->getChildCount(); ++p) {
    TXmlNode* leaders = leadersOf(*parties->getChild(p));
    int selected = 0;
    for (int c = 0; leaders && c < leaders->getChildCount(); ++c) {
      TXmlNode* leader = leaders->getChild(c);
      // The human candidate is on, so he is counted in leaders_selected as well.
      setText(leader, "status", leader == human ? "human" : on[leader] ? "computer" : "off");
      selected += on[leader] ? 1 : 0;
    }
    setText(parties->getChild(p), "leaders_selected", IntToStr(selected));
  }
}
