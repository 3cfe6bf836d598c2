// A small game for the world-model tests: one party holding three
// candidates ("ann", "bob", "cy" as players 0, 1, 2) that saved state can
// name, and the round-trip check every saved-state test uses.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/fake_game.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "platform/rtl/strings.h"
#include "support/test_support.h"

namespace world_test {

class WorldFixture : public ::testing::Test {
 protected:
  WorldFixture() : parties(&game, 101, 101) {
    game.parties = &parties;
    auto owned = std::make_unique<TParty>(&game);
    party = owned.get();
    party->id = "blue";
    party->parties = &parties;
    parties.AddParty(std::move(owned));
    for (const char* id : {"ann", "bob", "cy"}) {
      auto leader = std::make_unique<TLeader>(3, static_cast<int>(leaders.size()));
      leader->id = id;
      leader->lastName = std::string("Mr ") + id;
      leader->party = party;
      party->AddLeader(leader.get());
      game.players.push_back(leader.get());
      leaders.push_back(std::move(leader));
    }
  }

  TLeader* L(int i) { return leaders[i].get(); }

  TFakeGame game;
  TParties parties;
  TParty* party = nullptr;
  std::vector<std::unique_ptr<TLeader>> leaders;
};

// Writes, reads back into a fresh object and writes that: the two texts are
// equal, and the reader, started after a leading line, ends on the line
// after its last. save(list) writes; load(list, index) reads into a fresh
// object, writes it to `again` and returns the reader's end.
inline void ExpectRoundTrip(const std::function<void(TStrings&)>& save,
                            const std::function<int(const TStrings&, int, TStrings&)>& load) {
  TStringList first;
  first.Add("lead");
  save(first);
  first.Add("tail");
  TStringList again;
  EXPECT_EQ(load(first, 1, again), first.Count() - 1);
  std::vector<std::string> written = kzt_test::LinesOf(first);
  written.erase(written.begin());
  written.pop_back();
  EXPECT_EQ(kzt_test::LinesOf(again), written);
}

}  // namespace world_test
