// Candidates ("leader") and running mates ("viceleader") as the editor makes,
// copies and moves them. A candidate lives in two documents: its element in
// its party's "leaders" in parties.xml, and one primaries entry per region
// in percentages.xml; these functions keep the two in step.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TScenarioData;
class TXmlNode;

// The region a new person calls home: "alabama" when the scenario has it,
// else the first region of percentages.xml, else the first region of
// political_units.xml. Empty when the scenario has no region at all.
std::string defaultHomeRegion(const TScenarioData& data);
// A new id that no element of parties.xml or percentages.xml carries.
std::string newPersonId(const TScenarioData& data);

// A new candidate with its default children; its platform holds one
// "center" entry per position issue of issues.xml.
std::unique_ptr<TXmlNode> makeLeader(const TScenarioData& data, const std::string& id);
std::unique_ptr<TXmlNode> makeViceLeader(const TScenarioData& data, const std::string& id);

// Appends a zeroed primaries entry for the candidate under the party in
// every region that holds the party's primaries.
void addPrimariesEntries(const TScenarioData& data, const std::string& partyId, const std::string& leaderId);
// Repeats, in every region, the first entry of `fromId` as a copy with `toId`
// beside it.
void copyPrimariesEntries(const TScenarioData& data, const std::string& fromId, const std::string& toId);
// Moves the candidate's entry in every region from the old party's primaries
// to the new party's; where the new party has none the entry goes.
void movePrimariesEntries(const TScenarioData& data, const std::string& leaderId, const std::string& oldPartyId,
                          const std::string& newPartyId);

// What deleting a person changed beyond his own element, for the status
// line: each count is of elements removed.
struct TForgotten {
  // A candidate's primaries entries (percentages.xml), relations from and
  // to him (relations.xml) and endorsers' stances on him (endorsers.xml).
  int primariesEntries = 0;
  int relations = 0;
  int stances = 0;
  // His bare entry among the party's running mates.
  bool standIn = false;
  // The candidates whose Vice Leaders lists named him, and those who had
  // chosen him as running mate (each then takes a free one, or none).
  std::vector<const TXmlNode*> lists;
  std::vector<TXmlNode*> choosers;
};
// Removes what names a candidate about to be deleted: its entries in
// percentages.xml, its relations and the endorsers' stances on it, which
// the game refuses once the candidate is gone.
void forgetCandidate(const TScenarioData& data, const std::string& leaderId, TForgotten& forgotten);
// A candidate leaving the party (deleted, or moved to another) takes with
// him a bare entry under his id among its running mates, which stood for
// him; an entry with a running mate's fields stays, a mate of its own.
// True when there was one.
bool forgetStandIn(TXmlNode& party, const std::string& leaderId);
// A person about to be deleted leaves the lists of mates the party's
// candidates may choose (but for an id that still names someone of the
// party: a candidate's, or a running mate's entry with fields); the
// candidates who had chosen him are told in `choosers`, for
// chooseFreeMates once he is gone. Nothing else changes.
void forgetOnLists(TXmlNode& party, const TXmlNode& person, TForgotten& forgotten);
// Each candidate takes the first running mate of his list that no other
// candidate in play has chosen; none when every one is taken.
void chooseFreeMates(const TXmlNode& party, const std::vector<TXmlNode*>& choosers);
// A candidate moved into the party keeps on his list only what the party
// can give (its running mates' entries and its candidates, his rivals), and
// gets every entry of the party when none is left; his chosen mate follows.
void adoptCandidate(TXmlNode& party, TXmlNode& leader);
// Whether the game, started with the primaries, puts the candidate in play:
// he and his party are on by default, or he is the first candidate of the
// file, whom the player plays.
bool candidateInPlay(const TXmlNode& leader);
// The running mates the party's candidates may take: its own, without those
// sharing the id of a candidate in play (candidateInPlay).
std::vector<std::string> partyRunningMates(const TXmlNode& party);
// The running mate a candidate in play has chosen ("selected_veep", which
// the game reads without the primaries) is one his own list offers and no
// other candidate in play has chosen. A candidate whose mate is missing, of
// another party or already taken is given the first free one of his list;
// no list changes. Returns how many were left without.
int giveRunningMates(TXmlNode& party);
// Candidates who have just come into play (a copy, a flag ticked), in file
// order. Each keeps his chosen running mate unless a candidate in play
// before them, or one of them earlier in the file, holds him: then he alone
// takes the first free one of his own list, or none. Returns who gave up
// whose mate.
struct TGivenUpMate {
  TXmlNode* leader;
  const TXmlNode* holder;
  std::string mateId;
};
std::vector<TGivenUpMate> settleComersMates(TXmlNode& party, const std::vector<TXmlNode*>& comers);
// The party's candidates in play, in file order.
std::vector<TXmlNode*> candidatesInPlay(const TXmlNode& party);
// What the status line says of one who gave up a running mate; `who`
// starts the sentence ("The copy of ...").
std::string givenUpMateStatus(const std::string& who, const TGivenUpMate& given);
// What it says of a candidate given a new running mate, or none, after the
// one he had chosen went (`him`: the word for that one):
// "X, who had chosen him, was given Y as chosen running mate".
std::string newMateStatus(const TXmlNode& leader, const char* him);
// The party's count of candidates in play ("leaders_selected", when the
// file keeps one) after a candidate came or went: the count before, and
// after; equal when it did not change or the file keeps none.
std::pair<int, int> recountCandidatesInPlay(TXmlNode& party);

// The seven attributes of a person, in the order the panels show them, and
// their captions.
extern const char* const kPersonAttributes[7];
extern const char* const kPersonAttributeCaptions[7];

// firstname + " " + lastname, as the tree shows a person.
std::string personCaption(const TXmlNode& person);
// What the tree and the lists show for a person or a party: the caption,
// or where the names are blank a placeholder naming the id, so that no row
// is empty and the author can find it.
std::string shownCaption(const TXmlNode& person);
std::string shownPartyName(const TXmlNode& party);
// The placeholder for a blank name: "(no name, id X)", or "(no name)".
std::string unnamed(const std::string& id);
// The "id" attribute, empty without one.
std::string idOf(const TXmlNode* element);
// An id in quotes.
std::string quotedId(const std::string& id);
// A party or a person as the author knows it: its name, else its id.
std::string partyName(const TXmlNode* party);
std::string personName(const TXmlNode& person);
// A running mate by his name, whichever party he is in now (the parties
// of `party`'s document); his quoted id when none has him.
std::string runningMateName(const TXmlNode& party, const std::string& mateId);
