// The game's parties, in scenario order, with an image list of their logos
// for the screens. Every saved reference to a party, a candidate or a running
// mate is its id, found again here.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rtl/strings.h"

class TGameServices;
class TImageList;
class TLeader;
class TLineReader;
class TParty;
class TPoliticalUnit;
class TViceLeader;

class TParties {
 public:
  static constexpr int kMaxLoadedParties = 1000;

  TParties(TGameServices* game, int logoWidth, int logoHeight);
  // The parties a saved game is read into: only the owning game is known;
  // Load fills the rest, the logo size included.
  static std::unique_ptr<TParties> TPartiesForLoading(TGameServices* game);
  ~TParties();
  TParties(const TParties&) = delete;
  TParties& operator=(const TParties&) = delete;

  // Adds the party's logo to the image list and appends the party; returns
  // its index, which is also its logo's index.
  int AddParty(std::unique_ptr<TParty> party);
  int GetCount() const { return static_cast<int>(parties.size()); }
  TParty* GetParty(int index) const;

  // By id, exactly; the earlier party wins when ids repeat. Null when none.
  TParty* GetPartyByName(std::string_view id) const;
  TLeader* GetLeaderByName(std::string_view id) const;
  TViceLeader* GetViceLeaderByName(std::string_view id) const;

  // While it lives, candidates are found by id through a table built once,
  // not by walking every party: a saved game names them some hundred
  // thousand times. The parties' candidates must not change meanwhile.
  class TIdIndex {
   public:
    explicit TIdIndex(TParties& parties);
    ~TIdIndex();
    TIdIndex(const TIdIndex&) = delete;
    TIdIndex& operator=(const TIdIndex&) = delete;

   private:
    TParties& parties_;
    bool built_ = false;
  };

  // For readers of saved state whose reference must resolve: reads an id
  // line and returns what it names, or raises the reader's typed error.
  TParty* ReadParty(TLineReader& reader) const;
  TLeader* ReadLeader(TLineReader& reader) const;
  // As ReadLeader, taking `likely` when he has the id read. He must have
  // been found by his id in these parties: then they would give him again.
  TLeader* ReadLeader(TLineReader& reader, TLeader* likely) const;
  TViceLeader* ReadViceLeader(TLineReader& reader) const;

  // A refused text leaves the parties as they were: Load reads into a list
  // of its own and swaps it in; LoadTurnData puts back what the parties
  // before the refused line had taken.
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index);
  void ResolveRegions(TPoliticalUnit* nation);
  void SaveTurnData(TStrings& list) const;
  int LoadTurnData(const TStrings& list, int index);

  TImageList* GetLogos() const { return logos.get(); }
  int GetLogoWidth() const { return logoWidth; }
  int GetLogoHeight() const { return logoHeight; }

  TGameServices* game = nullptr;
  std::vector<std::unique_ptr<TParty>> parties;

 private:
  int readFull(const TStrings& list, int index);

  struct TIdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  // Filled only while a TIdIndex lives.
  std::unordered_map<std::string, TLeader*, TIdHash, std::equal_to<>> leaderIds;
  bool leaderIdsBuilt = false;

  std::unique_ptr<TImageList> logos;
  int logoWidth = 101;
  int logoHeight = 101;
};
