// One candidate's standing toward the others: relation levels and coalition
// state per player slot, the PIPs he holds from each candidate, the offers he
// has made and his non-aggression pacts.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/world/offer.h"
#include "platform/rtl/strings.h"
#include "shared/number_list.h"

class TLeader;
class TLineReader;
class TParties;
class TPlayer;

// "Very Bad" (12 or less), "Bad", "Normal", "Good", "Very Good" (88 or more).
std::string relationLevelText(int level);
// A uniform random level of the keyword's band ("VERY BAD" 0..12 ..
// "VERY GOOD" 88..100, compared upper-cased). Any other word gives the
// neutral level 50 and draws nothing.
int parseRelationLevel(std::string_view keyword);

struct PactEntry {
  TLeader* leader = nullptr;
  int turnsLeft = 20;
};

class TRelations {
 public:
  static constexpr int kSlots = 32;
  static constexpr int kPactTurns = 20;
  static constexpr int kNeutralLevel = 50;

  TRelations(TLeader* owner, int ownSlot);
  // The object TLeader::Load makes before Load fills it: numbers 0, lists empty.
  static std::unique_ptr<TRelations> TRelationsForLoading(TLeader* owner);
  TRelations(const TRelations&) = delete;
  TRelations& operator=(const TRelations&) = delete;

  // Slots outside 0..31 are ignored by the setters and read as neutral
  // (level 50, no partner, status 0): a slot may come from a peer.
  static bool IsValidSlot(int slot) { return slot >= 0 && slot < kSlots; }

  void SetRelationLevel(int slot, int value);
  void ChangeRelationLevel(int slot, int delta);
  // The stored value held within 1..100.
  int GetRelationLevel(int slot) const;

  void SetCoalitionPartner(int slot, bool flag);
  bool IsCoalitionPartner(int slot) const;
  // Some slot below n, other than the own, is a partner / has status 1.
  bool HasCoalitionPartner(int n) const;
  bool HasCoalitionOffer(int n) const;
  void SetCoalitionChange(int slot, int status);
  int GetCoalitionChange(int slot) const;
  std::string getChangeInCoalition_AS(int slot) const;
  void SetCoalitionResponse(int slot, int reply);
  int GetCoalitionResponse(int slot) const;

  // Adds to (or creates) the candidate's entry; returns its index.
  int AddPIPs(TLeader* candidate, int amount);
  // The entry's value, -1 without one; the total for no candidate; 0 when
  // no PIPs were ever added.
  int GetPIPs(const TLeader* candidate = nullptr) const;

  int AddPact(TLeader* candidate);
  int FindPact(const TLeader* candidate) const;
  PactEntry* GetPact(const TLeader* candidate);
  bool HasPact(const TLeader* candidate) const { return FindPact(candidate) >= 0; }
  void RemovePact(const TLeader* candidate);
  void DeletePactAt(int index);
  std::string GetPactText(const TLeader* candidate) const;
  // Once a turn: every pact loses a turn; an expired one is removed and the
  // owner's player told through the owner's party's game.
  void CountDownPacts();

  // A withdrawal: the leaving player's slot (his number before the others
  // were renumbered) and his candidate go; later slots move down.
  void RemovePlayer(int slot, const TLeader* leaving);
  void RemovePlayer(const TPlayer* leaving);

  // Save and SaveTurnData write the same lines. Both readers read the whole
  // text apart and change the relations only when it reads.
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index, TParties* parties);
  void Load(TLineReader& reader, TParties* parties);
  void SaveTurnData(TStrings& list) const { Save(list); }
  // Finds candidates through the owner's party's parties.
  int LoadTurnData(const TStrings& list, int index);
  void LoadTurnData(TLineReader& reader);

  TLeader* owner = nullptr;
  // PIPs held from each source candidate (TLeader as data); absent until
  // the first PIPs are added.
  std::unique_ptr<TNumberList<int>> influencePoints;
  std::array<int, kSlots> relationLevel{};
  std::array<int, kSlots> coalitionMember{};
  std::array<int, kSlots> coalitionChange{};
  std::array<int, kSlots> coalitionResponse{};
  std::vector<std::unique_ptr<TOffer>> offers;
  std::vector<PactEntry> pacts;
  int ownSlot = 0;

 private:
  explicit TRelations(TLeader* owner) : owner(owner) {}
  void readAll(TLineReader& r, TParties* parties);
};
