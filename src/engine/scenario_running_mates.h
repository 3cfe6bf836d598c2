// Which running mates a candidate of a scenario may take, read from the
// parties document: the one rule the game's reader, the validator, the
// candidate selection and the editor share, so that a mate one of them
// offers is one the game gives.
//
// A party's running mates are the entries of its <viceleaders>, except an
// entry whose id is that of one of its candidates in play: he is no
// separate running mate, but at the convention a beaten candidate joins the
// party's running mates with his own id. So a candidate's own <viceleaders>
// may name his rivals: he is offered the beaten ones once nominated. An
// entry with no fields under a candidate's id is his stand-in, whether he
// plays or not: never a running mate of its own. One with any field is a
// running mate once a set-up puts its candidate off, and must then be whole:
// it is checked as one, and only a whole one is offered.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TXmlNode;

// Whether a candidate element is in play.
using TCandidateInPlay = std::function<bool(const TXmlNode& leader)>;
// As the game reads a candidate: one whose <status> is not "off".
bool statusInPlay(const TXmlNode& leader);

// An entry of the party's <viceleaders> with no fields under the id of one
// of its candidates.
bool isStandIn(const TXmlNode& party, const TXmlNode& entry);

// The party's running mates in file order, given who of its candidates is
// in play.
std::vector<const TXmlNode*> partyRunningMateElements(const TXmlNode& party,
                                                      const TCandidateInPlay& inPlay = statusInPlay);
// Their ids.
std::vector<std::string> partyRunningMateIds(const TXmlNode& party, const TCandidateInPlay& inPlay = statusInPlay);

// The ids of a candidate's own <viceleaders> as the game keeps them: every
// one, in order, without an empty or a repeated id.
std::vector<std::string> runningMateList(const TXmlNode& leader);

// With the primaries: the entries of the candidate's list that can reach
// his party's pool, the party's running mates and his rivals in play (each
// beaten one joins the pool at the convention), in his list's order. An
// entry that is not among them is never offered.
std::vector<std::string> reachableRunningMates(const TXmlNode& party, const TXmlNode& leader,
                                               const TCandidateInPlay& inPlay = statusInPlay);

// What the game's reader refuses in an entry it reads as a running mate: a
// required element missing, a number outside its range, a home bonus for a
// region the nation lacks (looked up in the political_units document when
// one is given). Each worded as the validator records it, "where" naming
// the entry: "parties.xml: <where>: missing element <sex>".
std::vector<std::string> runningMateFaults(const TXmlNode& entry, const TXmlNode* politicalUnits,
                                           const std::string& where = {});
// The number elements the reader takes of a running mate, with the role
// that finds each one's range.
struct TRunningMateNumber {
  const char* path;
  const char* role;
};
extern const TRunningMateNumber kRunningMateNumbers[8];

// Without the primaries, the candidate chosen for his party is its one
// candidate in play (the others are "off"): the running mates of his list
// he may then take, in his list's order; only those the game takes whole.
std::vector<std::string> runningMatesOfTheChosen(const TXmlNode& party, const TXmlNode& leader,
                                                 const TXmlNode* politicalUnits = nullptr);

// The words for a candidate or running mate as the game reads his <sex>
// ("male" a man, anything else a woman), for messages about him.
struct TPronouns {
  const char* he;
  const char* his;
  const char* him;
  const char* himself;
};
TPronouns pronounsOf(const TXmlNode* person);
