// Saved state comes from files and from peers: a text a reader refuses must
// leave everything as it was, and what it does accept must not break the
// game's arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "player/reader_targets.h"
#include "support/test_support.h"

namespace player_test {
namespace {

TStringList firstLines(const TStrings& all, int count) {
  TStringList lines;
  for (int i = 0; i < count && i < all.Count(); ++i) lines.Add(all[i]);
  return lines;
}

TStringList seedOf(const TModelTarget& target) {
  TStringList lines;
  target.seed(*builtModel(), lines);
  return lines;
}

// The model's texts run to thousands of lines: only the first difference
// is shown.
void expectSameText(const std::string& actual, const std::string& expected) {
  if (actual == expected) return;
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const auto lineNumber = std::count(expected.begin(), expected.begin() + static_cast<long>(at), '\n') + 1;
  const auto around = [at](const std::string& text) { return text.substr(at < 40 ? 0 : at - 40, 80); };
  ADD_FAILURE() << "the text differs from line " << lineNumber << ": was ..." << around(expected) << "... now ..."
                << around(actual) << "...";
}

// Reads the lines with the target, which must refuse them and leave the
// model's whole text as it was.
void expectRefusedAndUnchanged(const std::string& name, const TStrings& lines) {
  SCOPED_TRACE(name + " reading " + std::to_string(lines.Count()) + " lines");
  const TModelTarget& target = modelTargets().at(name);
  auto m = modelFor(target);
  const std::string before = textOf(target, *m);
  EXPECT_THROW(target.read(*m, lines), ESavedStateError);
  expectSameText(textOf(target, *m), before);
}

class RefusedTextsTest : public ::testing::Test {
 protected:
  ~RefusedTextsTest() override { kzt_test::TakeReports(); }
};

// Every reader, given its own writer's text cut short: halfway and one line
// before the end.
TEST_F(RefusedTextsTest, EveryReaderRefusesACutTextAndChangesNothing) {
  for (const auto& [name, target] : modelTargets()) {
    const TStringList whole = seedOf(target);
    ASSERT_GT(whole.Count(), 1) << name;
    for (int keep : {whole.Count() / 2, whole.Count() - 1}) expectRefusedAndUnchanged(name, firstLines(whole, keep));
  }
}

// The smallest texts that once left a reader half applied.
TEST_F(RefusedTextsTest, SmallestTextsThatOnceLeftAReaderHalfApplied) {
  struct Case {
    const char* target;
    TStringList lines;
  };
  const Case cases[] = {
      // A contest marked held before the next line was refused.
      {"regions_turn", {"1"}},
      // The endorser's offers dropped.
      {"endorsers_turn", {"0"}},
      // The party's id emptied.
      {"party", {""}},
      // A player's text cut after three lines took his candidate from his
      // party and freed him with the refused player.
      {"player", firstLines(seedOf(modelTargets().at("player")), 3)},
  };
  for (const Case& c : cases) expectRefusedAndUnchanged(c.target, c.lines);
}

// A refused per-turn text whose first party had already taken its lines:
// funds, running mates, this turn's poll and the candidates' state go back.
TEST_F(RefusedTextsTest, APartiesTurnRefusedAtItsLastLinePutsBackTheFirstParty) {
  auto host = builtModel();
  auto poll = std::make_unique<TPollData>(nullptr, &host->game);
  poll->SetNewPoll(generalSeats(*host));
  host->party(0)->AddPoll(std::move(poll));
  host->party(0)->funds = 999;
  host->leader(0)->funds = 12345;
  host->party(0)->conventionHeld = true;
  TStringList turn;
  host->parties->SaveTurnData(turn);
  turn.Delete(turn.Count() - 1);

  auto m = builtModel();
  const std::string before = wholeModelText(*m);
  TViceLeader* freeMate = m->party(0)->GetViceLeader(0);
  const int polls = m->party(0)->GetPollCount();
  EXPECT_THROW(m->parties->LoadTurnData(turn, 0), ESavedStateError);
  expectSameText(wholeModelText(*m), before);
  EXPECT_EQ(m->party(0)->funds, 0);
  EXPECT_EQ(m->leader(0)->funds, 0);
  EXPECT_FALSE(m->party(0)->conventionHeld);
  EXPECT_EQ(m->party(0)->GetPollCount(), polls);
  // The running mate the party held is the same one, not a copy.
  EXPECT_EQ(m->party(0)->GetViceLeader(0), freeMate);

  // The whole text still reads, and then takes effect.
  turn.Clear();
  host->parties->SaveTurnData(turn);
  m->parties->LoadTurnData(turn, 0);
  EXPECT_EQ(m->party(0)->funds, 999);
  EXPECT_EQ(m->leader(0)->funds, 12345);
  EXPECT_EQ(m->party(0)->GetPollCount(), polls + 1);
}

// A candidate waits in his party until the whole of his player's text has
// been read; then the player claims him, and nobody can claim him twice.
TEST_F(RefusedTextsTest, APlayerClaimsHisCandidateOnlyWhenHisWholeTextReads) {
  const TStringList text = seedOf(modelTargets().at("player"));
  auto m = halfLoadedModel();
  TLeader* waiting = m->parties->GetLeaderByName("b2");
  ASSERT_NE(waiting, nullptr);
  ASSERT_TRUE(waiting->party->IsLoadedLeader(waiting));

  auto player = TPlayer::TPlayerForLoading(&m->game);
  EXPECT_EQ(player->Load(text, 0, m->parties.get(), m->nation.get()), text.Count());
  EXPECT_EQ(player->leader.get(), waiting);
  EXPECT_EQ(waiting->player, player.get());
  EXPECT_FALSE(waiting->party->IsLoadedLeader(waiting));

  auto second = TPlayer::TPlayerForLoading(&m->game);
  EXPECT_THROW(second->Load(text, 0, m->parties.get(), m->nation.get()), ESavedStateError);
  EXPECT_EQ(second->leader, nullptr);

  // A player in play is not loaded again: his candidate, whom his party
  // lists, would be freed.
  const std::string before = halfLoadedText(*m);
  EXPECT_THROW(player->Load(text, 0, m->parties.get(), m->nation.get()), ESavedStateError);
  EXPECT_EQ(player->leader.get(), waiting);
  expectSameText(halfLoadedText(*m), before);
}

}  // namespace
}  // namespace player_test
