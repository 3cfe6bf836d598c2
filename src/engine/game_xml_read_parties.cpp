// Scenario readers of the parties, their candidates and running mates, and
// the steps that finish the candidates in play.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "data/elections/convention.h"
#include "data/campaign/hq.h"
#include "data/world/issue.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/relations.h"
#include "data/activities/theme.h"
#include "data/candidates/vice_leader.h"
#include "engine/game_xml.h"
#include "engine/scenario_running_mates.h"
#include "engine/scenario_xml.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "shared/chance.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

// Defined with the world readers; readPartyPlatform uses it to copy the positions of an issue
// definition into a party's platform issue.
void addDefinitionPositions(TIssue& issue, const TXmlNode* definition);

namespace {

// The region number of the nation's direct child with that id; 0 for none.
int regionNumberOf(const TPoliticalUnit* nation, std::string_view id) {
  const TPoliticalUnit* region = nation->GetChildById(id);
  // A home id that names no direct child of the nation gives 0 rather than an error, so such a
  // person starts in the region numbered 0.
  return region ? region->regionNumber : 0;
}

// Shared by TLeader and TViceLeader: any type with these seven int fields works. The attributes
// element is required through need, while each figure is read by intAt.
template <typename Person>
void readAttributes(Person& person, const TXmlNode* element) {
  const TXmlNode* a = need(element, "attributes");
  person.charisma = intAt(a, "charisma");
  person.stamina = intAt(a, "stamina");
  person.leadership = intAt(a, "leadership");
  person.integrity = intAt(a, "integrity");
  person.experience = intAt(a, "experience");
  person.issueFamiliarity = intAt(a, "issue_familiarity");
  person.debating = intAt(a, "debating");
}

template <typename Person>
void readPercentageBonuses(Person& person, const TXmlNode* element, const TPoliticalUnit* nation) {
  // The bonus list is optional. Each item's id is looked up among the nation's direct children,
  // and an id with no match hands a null unit to AddPercentageBonus.
  const TXmlNode* list = childAt(element, "percentage_bonuses");
  if (!list) return;
  for (int i = 0; i < list->getChildCount(); ++i) {
    const TXmlNode* item = list->getChild(i);
    person.AddPercentageBonus(intAt(item, "bonus"), nation->GetChildById(idOf(item)));
  }
}

// The home region sets where the person starts; absent, the defaults stay.
template <typename Person>
void readHome(Person& person, const TXmlNode* element, const TPoliticalUnit* nation) {
  const TXmlNode* home = childAt(element, "home_political_unit");
  if (!home) return;
  // Home, current location and destination all get the same region number, so the person begins at
  // home and headed there.
  person.homeRegion = person.location = person.destination = regionNumberOf(nation, idOf(home));
}

}  // namespace

std::string TGameXml::scenarioPicture(std::string_view folder, std::string_view file) const {
  std::string base = scenariopath;
  for (char& c : base)
    if (c == '\\') c = '/';
  while (!base.empty() && base.back() == '/') base.pop_back();
  // A scenario is third-party data: its picture names stay in their folder.
  return SafeJoin(base + "/" + std::string(folder), file);
}

void TGameXml::readParties() {
  const TXmlNode* root = scenarioData->getParties();
  for (int i = 0; i < root->getChildCount(); ++i) {
    const TXmlNode* e = root->getChild(i);
    // Parties with leaders_selected of zero or less are never created, so later lookups of their
    // id by GetPartyByName find nothing and their percentage and contest entries are skipped.
    if (intAt(e, "leaders_selected") <= 0) continue;
    auto party = std::make_unique<TParty>(this);
    party->id = idOf(e);
    party->name = textAt(e, "name");
    party->abbreviation = textAt(e, "abbreviation");
    // Funds are read as a real and truncated toward zero: 1250.9 becomes 1250 and -3.7 becomes -3.
    party->funds = static_cast<int>(std::trunc(realAt(e, "funds")));
    party->established = intAt(e, "established");
    party->fundraisingCoefficient = realAt(e, "fundraising_coefficient");
    party->blockGrant = realAt(e, "generalelection_block_grant");
    party->logo->LoadFromFile(scenarioPicture("party_images", textAt(e, "picture")));
    party->colour = textAt(e, "color");
    party->incumbent = intAt(e, "incumbent") != 0;
    // The id -1 marks the party as nationwide. Other ids are kept as text and turned into units
    // later by bindPartyRegions.
    const TXmlNode* units = need(e, "regional_party_political_units");
    for (int k = 0; k < units->getChildCount(); ++k) {
      const std::string id = idOf(units->getChild(k));
      if (id == "-1")
        party->nationwide = true;
      else
        party->savedRegionIds.Add(id);
    }
    // The convention is optional. Its region is kept as an id here, and linkPartyIssues resolves
    // it to a unit.
    if (const TXmlNode* c = childAt(e, "convention")) {
      auto convention = std::make_unique<TConvention>(party.get());
      convention->startDate = dateAt(c, "start_date");
      convention->endDate = dateAt(c, "end_date");
      convention->nominationDate = dateAt(c, "nomination_date");
      convention->regionId = idOf(need(c, "political_unit"));
      convention->location = textAt(c, "location");
      party->SetConvention(std::move(convention));
    }
    if (TXmlNode* platform = childAt(e, "platform")) readPartyPlatform(party.get(), platform);
    // The raw pointer is taken before the move, because party is empty afterwards. The index
    // AddParty returns is stored on the party itself.
    TParty* added = party.get();
    added->index = parties->AddParty(std::move(party));
  }
}

void TGameXml::bindPartyRegions() {
  // Saved ids that match no direct child of the nation are dropped without a message.
  for (const auto& party : parties->parties)
    for (int i = 0; i < party->savedRegionIds.Count(); ++i)
      if (TPoliticalUnit* region = nation->GetChildById(party->savedRegionIds[i])) party->AddRegionalUnit(region);
}

void TGameXml::readPartyPlatform(TParty* party, TXmlNode* platform) {
  TXmlNode* definitions = scenarioData->getIssues();
  // Platform items whose id has no issue definition are skipped. Definitions that are attributes
  // rather than issues get neither a centre nor positions, and the centre of an issue is parsed
  // from the item's own text.
  for (int i = 0; i < platform->getChildCount(); ++i) {
    const TXmlNode* item = platform->getChild(i);
    const TXmlNode* definition = definitions->findNodeByAttribute("issue", "id", idOf(item));
    if (!definition) continue;
    auto issue = std::make_unique<TIssue>();
    issue->id = idOf(item);
    issue->name = textAt(definition, "name");
    issue->isIssue = isIssueNotAttribute(textAt(definition, "type")) ? 1 : 0;
    if (issue->isIssue) {
      issue->centre = parseIdeology(item->getText());
      addDefinitionPositions(*issue, definition);
    }
    party->AddIssue(std::move(issue));
  }
}

void TGameXml::readLeaders() {
  TXmlNode* root = scenarioData->getParties();
  for (const auto& partyOwned : parties->parties) {
    TParty* party = partyOwned.get();
    // Running mates are read before the players are built, because the loop below finds the
    // selected mate with GetViceLeaderByName. Inside that loop, element is the leader's own node,
    // which holds his goals and running mate list.
    TXmlNode* element = partyElement(root, party->id);
    std::vector<std::pair<std::unique_ptr<TLeader>, TXmlNode*>> made;
    readLeader(party, need(element, "leaders"), made);
    readViceLeaders(party, need(element, "viceleaders"));
    for (auto& [leader, element] : made) {
      // One player is made per candidate in play. The player takes the control, colour and network
      // flags from the leader before the leader is moved into it.
      auto player = std::make_unique<TPlayer>(this, regionalism_on ? 1 : 0, nullptr, base_cp);
      player->control = leader->control;
      player->networkHuman = leader->networkHuman ? 1 : 0;
      player->colourWord = leader->colourWord;
      player->incumbentParty = party->incumbent ? 1 : 0;
      // His list as written: it may name his rivals, whom he is offered
      // once they have lost the convention to him.
      if (primaries_on)
        for (const std::string& id : runningMateList(*element)) leader->AddViceLeaderId(id);
      // The selected mate's id is copied first, because after SetLeader the local leader pointer
      // is empty.
      const std::string selected = leader->selectedViceLeaderId;
      player->SetLeader(std::move(leader));
      // Without primaries, the chosen mate is taken out of the party's pool and the party's ad
      // credits are given now. With primaries, this method gives neither.
      if (!primaries_on) {
        if (TViceLeader* mate = party->GetViceLeaderByName(selected))
          player->SetViceLeader(party->TakeViceLeader(mate));
        readPartyAdCredits(player.get());
      }
      readPlayerGoals(player.get(), need(element, "goals"));
      // The index is taken from getNumPlayers before the push, so it numbers players in the order
      // they are read.
      player->playerIndex = getNumPlayers();
      players.push_back(std::move(player));
    }
  }
}

void TGameXml::readLeader(TParty* party, TXmlNode* leaders,
                          std::vector<std::pair<std::unique_ptr<TLeader>, TXmlNode*>>& made) {
  for (int i = 0; i < leaders->getChildCount(); ++i) {
    TXmlNode* e = leaders->getChild(i);
    const std::string status = Trim(textAt(e, "status"));
    if (!statusInPlay(*e)) continue;
    auto leader = std::make_unique<TLeader>(getNumRegions(), -1);
    leader->networkHuman = false;
    // In a networked game, both human and remote get control 0 and the network flag. In a local
    // game, only human gets 0 and every other status, remote included, gets 1.
    if (networked && (status == "human" || status == "remote")) {
      leader->control = 0;
      leader->networkHuman = true;
    } else {
      leader->control = !networked && status == "human" ? 0 : 1;
    }
    leader->id = idOf(e);
    leader->firstName = textAt(e, "firstname");
    leader->lastName = textAt(e, "lastname");
    leader->title = textAt(e, "title");
    leader->largeImage = textAt(e, "image_large");
    leader->smallImage = textAt(e, "image_small");
    leader->party = party;

    // Without primaries, a computer leader gets the party funds if they reach the block grant or
    // if the grant is 0. With funds 900 and a grant of 800 he gets 900 and raises his own. With
    // funds 500 he gets the truncated grant, 800, and raises nothing.
    if (primaries_on) {
      leader->startingFunds = intAt(e, "starting_funds");
    } else if (leader->control == 0) {
      // A human chooses between party funds and the grant in play.
      leader->startingFunds = 0;
      leader->raisesOwnFunds = true;
    } else if (party->funds >= party->blockGrant || party->blockGrant == 0) {
      leader->startingFunds = party->funds;
      leader->raisesOwnFunds = true;
    } else {
      leader->startingFunds = static_cast<int>(std::trunc(party->blockGrant));
      leader->raisesOwnFunds = false;
    }
    readHome(*leader, e, nation.get());
    leader->SetFunds(leader->startingFunds);

    leader->wellKnownLevel = parseLevelWord(textAt(e, "how_well_known"));
    // The level is raised to the integer mean with the party's established value, and the progress
    // records the remaining half step. With established 3 and level 2, the level stays (3+2)/2 = 2
    // and the progress is trunc((2.5-2)*100) = 50.
    if (!primaries_on && leader->wellKnownLevel < party->established) {
      const int level = (party->established + leader->wellKnownLevel) / 2;
      leader->wellKnownLevel = level;
      leader->wellKnownProgress = static_cast<int>(std::trunc(((party->established + level) * 0.5 - level) * 100));
    }
    leader->establishedLevel = intAt(e, "established_primaries");
    if (primaries_on) {
      leader->colourWord = textAt(e, "leader_color");
      leader->relations->AddPIPs(leader.get(), intAt(e, "political_influence_points"));
    } else {
      leader->selectedViceLeaderId = textAt(e, "selected_veep");
      // The level is never below the party's. The party's established value also sets the PIPs: 4
      // gives 20.
      if (leader->establishedLevel < party->established) leader->establishedLevel = party->established;
      leader->colourWord = party->colour;
      leader->relations->AddPIPs(leader.get(), party->established * 5);
    }
    leader->age = intAt(e, "age");
    leader->sex = parseSexWord(textAt(e, "sex"));
    leader->languageBonus = intAt(e, "language_bonus");
    readAttributes(*leader, e);

    const TXmlNode* crusaders = need(e, "crusaders");
    // Each crusader is stored as a template under the name first name, a space, then last name,
    // with its cost, duration and base power.
    for (int k = 0; k < crusaders->getChildCount(); ++k) {
      const TXmlNode* c = crusaders->getChild(k);
      const std::string crusaderName = textAt(c, "first_name") + " " + textAt(c, "last_name");
      leader->AddCrusaderTemplate(crusaderName, intAt(c, "political_points_cost", "crusader"), intAt(c, "last_for_days"),
                                  intAt(c, "base_power"));
      returnCrusaderName(crusaderName);
    }
    readLeaderPlatform(leader.get(), need(e, "platform"));
    leader->party = party;
    readPercentageBonuses(*leader, e, nation.get());
    // The party keeps a raw pointer while ownership moves into made. Moving the unique_ptr does
    // not move the TLeader, so that pointer stays valid.
    party->AddLeader(leader.get());
    made.emplace_back(std::move(leader), e);
  }
}

void TGameXml::readLeaderPlatform(TLeader* candidate, TXmlNode* platform) {
  // Every candidate starts with a copy of each nation issue slot, in slot order. The slot index is
  // the count before the add, so the copies are numbered 0, 1, 2 and so on.
  for (const auto& slot : nation->issues->issueSlots) {
    auto copy = std::make_unique<TIssue>();
    copy->Assign(*slot);
    copy->isIssue = slot->isIssue;
    copy->slotIndex = candidate->GetIssueCount();
    candidate->AddIssuePosition(std::move(copy));
  }
  // Items whose id is not a nation slot are ignored. A slot the platform does not name keeps the
  // values copied from the nation.
  for (int i = 0; i < platform->getChildCount(); ++i) {
    const TXmlNode* item = platform->getChild(i);
    if (TIssue* issue = candidate->FindIssuePosition(idOf(item)))
      issue->position = issue->previousPosition = parseIdeology(item->getText());
  }
}

void TGameXml::readViceLeaders(TParty* party, TXmlNode* list) {
  // An entry with the id of a candidate in play stands for him and is not
  // read: he joins the running mates himself if he loses the convention.
  for (const TXmlNode* entry : partyRunningMateElements(*list->parent)) {
    // The const is cast away because readViceLeader takes a mutable node. The running mate is
    // owned by the party's pool until a player takes it.
    TXmlNode* e = const_cast<TXmlNode*>(entry);
    auto mate = std::make_unique<TViceLeader>(getNumRegions());
    readViceLeader(mate.get(), party, e);
    readPercentageBonuses(*mate, e, nation.get());
    mate->party = party;
    party->AddViceLeader(std::move(mate));
  }
}

void TGameXml::readViceLeader(TViceLeader* mate, TParty* party, TXmlNode* e) {
  mate->id = idOf(e);
  mate->firstName = textAt(e, "firstname");
  mate->lastName = textAt(e, "lastname");
  readHome(*mate, e, nation.get());
  mate->wellKnownLevel = parseLevelWord(textAt(e, "how_well_known"));
  // Like a candidate, a running mate below the party's level is raised toward it. Here, though,
  // the mean goes through roundTo and then truncation, and no progress is kept.
  if (!primaries_on && mate->wellKnownLevel < party->established)
    mate->wellKnownLevel = static_cast<int>(std::trunc(roundTo((party->established + mate->wellKnownLevel) * 0.5, 1)));
  mate->sex = parseSexWord(textAt(e, "sex"));
  mate->pipCost = intAt(e, "political_points_cost", "running mate");
  readAttributes(*mate, e);
}

void TGameXml::readPlayerGoals(TPlayer* player, TXmlNode* goals) {
  for (int i = 0; i < goals->getChildCount(); ++i) {
    const TXmlNode* goal = goals->getChild(i);
    // A goal the game knows is refused outside its range; each is kept as
    // its text, which the goal line shows as written, without the blanks of
    // an indented file around it.
    if (std::find(std::begin(kNumberGoals), std::end(kNumberGoals), goal->name) != std::end(kNumberGoals))
      intOf(goal, "goals");
    player->AddGoal(goal->name, Trim(goal->getText()));
  }
}

void TGameXml::readPartyAdCredits(TPlayer* player) {
  const TParty* party = player->leader ? player->leader->party : nullptr;
  // The scenario's party element is found again through the leader's party id.
  TXmlNode* element = party ? partyElement(scenarioData->getParties(), party->id) : nullptr;
  const TXmlNode* credits = childAt(element, "advertising/ad_credits");
  if (!credits) return;
  for (int i = 0; i < credits->getChildCount(); ++i) {
    const TXmlNode* item = credits->getChild(i);
    // Credits are added one at a time. A count of 3 makes three calls of +1, and a count of 0 or
    // less adds nothing.
    for (int n = intAt(item, "credits"); n > 0; --n) player->AdjustAdCredits(idOf(item), 1);
  }
}

void TGameXml::clearRegionIssueValues() {
  // The bound is inclusive, so getNumRegions()+1 units are visited. Each must have a leader on
  // every player, since the momenta are keyed by leader.
  for (int r = 0; r <= getNumRegions(); ++r) {
    TPoliticalUnitIssues& issues = *getRegion(r)->issues;
    for (const auto& player : players) {
      TLeader* leader = player->leader.get();
      for (const auto& slot : issues.issueSlots) {
        slot->SetMomentumByLeader(leader, 0);
        slot->SetWeightedMomentumByLeader(leader, 0);
      }
      issues.SetWeightedMomentum(leader, 0);
    }
  }
}

void TGameXml::linkPartyIssues() {
  for (const auto& party : parties->parties) {
    // An unknown convention region id leaves region null. Party issues with no nation issue of the
    // same id keep the importance they were read with.
    if (party->convention) party->convention->region = nation->GetChildById(party->convention->regionId);
    for (const auto& issue : party->issues)
      if (const TIssue* national = nationIssue(issue->id)) issue->importance = national->importance;
  }
}

void TGameXml::setUpPlayers() {
  // HQ region counts and issue distances are set before the theme slots, and leader appeal is
  // computed last, once every player's slots are filled.
  setRegionCountInHqs();
  computeIssueDistances();
  for (const auto& player : players) {
    player->leader->relations->ownSlot = player->playerIndex;
    for (int slot = 0; slot < Theme::kSlots; ++slot) {
      // Each theme slot gets an issue chosen by indexOfNthLargest over the leader's focus
      // modifiers, and the player itself as the slot's owner.
      player->theme->SetSlotIssue(indexOfNthLargest(player->leader->focusModifiers, slot), slot);
      player->theme->SetSlotWho(player->playerIndex, slot);
    }
  }
  computeLeaderAppeal();
}
