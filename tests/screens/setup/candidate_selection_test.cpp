/*
 * Tests the candidate selection that follows scenario set-up. Each test opens vantmark, toggles
 * primaries and points a TCandidateSelection at the setup's scenario data. It then drives start,
 * selectCandidate, nextRunningMate, confirm and back, and reads back the status and selected_veep
 * elements written into each party's leaders. start must follow the setting of scenarioData and
 * scenarioFolder. Each successful confirm moves currentParty on until state leaves open.
 */
#include "screens/setup/candidate_selection.h"

#include <gtest/gtest.h>

#include "screens/setup/scenario_setup.h"
#include "set_up_folder.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace {

std::string text(const TXmlNode* node, const char* child) {
  const TXmlNode* c = node ? node->getChildByName(child) : nullptr;
  return c ? c->getText() : "<none>";
}

// Counts only direct children with that name, which shows a repeated confirm replaces
// selected_veep rather than appending. The node must not be null.
int countOf(const TXmlNode* node, const char* child) {
  int n = 0;
  for (int i = 0; i < node->getChildCount(); ++i) n += node->getChild(i)->name == child;
  return n;
}

// Vantmark in party mode: Blue human, Red and Green computer.
struct CandidateSelection : ::testing::Test {
  // A failed ASSERT here ends SetUp before the selection receives any data, and the test body is
  // then skipped.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(setup.loadCatalogue(error));
    ASSERT_TRUE(setup.openScenario("vantmark", error)) << error;
    setup.togglePrimaries();
    selection.scenarioData = setup.scenarioData.get();
    selection.scenarioFolder = "vantmark";
  }
  TXmlNode* party(int p) { return setup.party(p); }
  // Takes the c-th child of the party's leaders element. getChildByName must find leaders, since
  // the result is dereferenced at once.
  TXmlNode* candidate(int p, int c) { return party(p)->getChildByName("leaders")->getChild(c); }
  // An ASSERT inside a void helper returns only from the helper. The calling test goes on, but a
  // refusal is still reported with its reason.
  void confirm() {
    std::string refusal;
    ASSERT_TRUE(selection.confirm(refusal)) << refusal;
  }

  // Declaration order constructs folder before setup and selection and destroys it after them;
  // selection, destroyed first, points into setup's data.
  TSetUpFolder folder;
  TScenarioSetup setup;
  TCandidateSelection selection;
};

TEST_F(CandidateSelection, WritesEachPartysChoiceAndWalksBackAndForth) {
  selection.start();
  EXPECT_EQ(selection.currentParty, 0);
  EXPECT_EQ(selection.runningMate, 0);
  EXPECT_FALSE(selection.backShown());
  selection.selectCandidate(1);
  // From running mate 0, one step gives Blue's second running mate, so the id written below is
  // BLUV2.
  ASSERT_TRUE(selection.nextRunningMate());
  confirm();
  EXPECT_EQ(text(candidate(0, 0), "status"), "off");
  EXPECT_EQ(text(candidate(0, 1), "status"), "human");
  EXPECT_EQ(text(candidate(0, 2), "status"), "off");
  EXPECT_EQ(text(candidate(0, 1), "selected_veep"), "BLUV2");
  EXPECT_EQ(selection.currentParty, 1);
  EXPECT_TRUE(selection.backShown());

  // Back shows the earlier party's first candidate; confirming again
  // replaces the running mate rather than adding one.
  selection.back();
  EXPECT_EQ(selection.currentParty, 0);
  EXPECT_EQ(selection.currentCandidate, 0);
  // Selecting the candidate again puts the running mate back to the first, so the confirm writes
  // BLUV1 in place of BLUV2.
  selection.selectCandidate(1);
  confirm();
  EXPECT_EQ(text(candidate(0, 1), "selected_veep"), "BLUV1");
  EXPECT_EQ(countOf(candidate(0, 1), "selected_veep"), 1);

  confirm();  // Red: its first candidate, as the computer's
  EXPECT_EQ(text(candidate(1, 0), "status"), "computer");
  EXPECT_EQ(text(candidate(1, 1), "status"), "off");
  // State stays open while parties remain, and only the confirm of the last party sets it to ok.
  EXPECT_EQ(selection.state, TCandidateSelection::TState::open);
  confirm();  // Green, the last party
  EXPECT_EQ(selection.state, TCandidateSelection::TState::ok);
  EXPECT_EQ(text(candidate(2, 0), "selected_veep"), "GRNV1");
}

// Red is turned off and is passed over going forward and going back. Back from the first party
// cancels, and start with every party off finishes at once.
TEST_F(CandidateSelection, SkipsPartiesOutOfPlayAndCancelsBeforeTheFirst) {
  party(1)->getChildByName("status")->setText("off");
  selection.start();
  confirm();
  EXPECT_EQ(selection.currentParty, 2);
  EXPECT_EQ(text(candidate(1, 0), "status"), "computer");  // untouched
  selection.back();
  EXPECT_EQ(selection.currentParty, 0);
  selection.back();
  EXPECT_EQ(selection.state, TCandidateSelection::TState::cancelled);

  // With no party in play, start finds nobody to ask and reaches ok without any confirm.
  for (int p = 0; p < 3; ++p) party(p)->getChildByName("status")->setText("off");
  selection.start();
  EXPECT_EQ(selection.state, TCandidateSelection::TState::ok);
}

TEST_F(CandidateSelection, RunningMatesCycleOverThoseThePartyHas) {
  selection.start();
  // Blue's first candidate may take three; an id the party lacks is skipped.
  TXmlNode* own = candidate(0, 0)->getChildByName("viceleaders");
  // Index 1 is skipped, so presses from 0 go to 2, 0, 2 and 0. The first and third names match,
  // and so do the second and fourth.
  own->getChild(1)->setAttribute("id", "NOBODY");
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    selection.nextRunningMate();
    seen.push_back(text(selection.runningMateElement, "lastname"));
  }
  EXPECT_EQ(seen[0], seen[2]);
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_EQ(seen[1], seen[3]);
  EXPECT_EQ(selection.runningMateElement->index, selection.runningMate == 2 ? 2 : 0);

  // Green has one: Change keeps it and reports no change.
  confirm();
  confirm();
  // Green's candidate has a single running mate, so a press reports no change and keeps index 0.
  EXPECT_FALSE(selection.nextRunningMate());
  EXPECT_EQ(selection.runningMate, 0);

  // No running mate to be had: OK is refused and nothing is written.
  candidate(2, 0)->removeChild(candidate(2, 0)->getChildByName("viceleaders"));
  selection.selectCandidate(0);
  EXPECT_EQ(selection.runningMate, -1);
  std::string refusal;
  const std::string before = text(candidate(2, 0), "status");
  // The refusal names the candidate, leaves status as it was and keeps the state open.
  EXPECT_FALSE(selection.confirm(refusal));
  EXPECT_NE(refusal.find("Mira Marrow"), std::string::npos) << refusal;
  EXPECT_EQ(text(candidate(2, 0), "status"), before);
  EXPECT_EQ(selection.state, TCandidateSelection::TState::open);
}

// Once chosen, a candidate is his party's one candidate in play: a party's
// entry under a rival's id is a running mate he may take, one under his own
// id is not.
TEST_F(CandidateSelection, ARivalsEntryIsOfferedAndTheCandidatesOwnIsNot) {
  // Party-level entries under BLU1 and BLU2 are added, copied from the first entry so lastname
  // exists to be renamed. The candidate's own list is cut to its first entry plus bare id
  // references. Presses give Zennor, Entry BLU2, Zennor, so runningMate ends at 2.
  TXmlNode* mates = party(0)->getChildByName("viceleaders");
  for (const char* id : {"BLU1", "BLU2"}) {
    auto entry = std::make_unique<TXmlNode>(mates);
    entry->copyFrom(*mates->getChild(0));
    entry->setAttribute("id", id);
    entry->getChildByName("lastname")->setText(std::string("Entry ") + id);
    mates->addChild(std::move(entry));
  }
  TXmlNode* own = candidate(0, 0)->getChildByName("viceleaders");
  while (own->getChildCount() > 1) own->removeChild(own->getChild(1));
  for (const char* id : {"BLU1", "BLU2"}) {
    // These entries carry only an id, so the shown name must come from the party's entry with that
    // id.
    auto entry = std::make_unique<TXmlNode>(own);
    entry->name = "viceleader";
    entry->setAttribute("id", id);
    own->addChild(std::move(entry));
  }
  selection.start();
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    seen.push_back(text(selection.runningMateElement, "lastname"));
    selection.nextRunningMate();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Zennor", "Entry BLU2", "Zennor"}));
  EXPECT_EQ(selection.runningMate, 2);
  confirm();
  EXPECT_EQ(text(candidate(0, 0), "selected_veep"), "BLU2");
  // Confirming turns Blue's other candidates off as well as writing the running mate.
  EXPECT_EQ(text(candidate(0, 1), "status"), "off");
}

TEST_F(CandidateSelection, DetailsOfCandidateAndRunningMate) {
  selection.start();
  TCandidateDetails d = selection.details();
  EXPECT_EQ(d.name, "Senator Ada Dunmere");
  EXPECT_EQ(d.partyName, "Blue Alliance");
  EXPECT_EQ(d.control, "Human");
  // Party funds added to her own, at least the block grant.
  EXPECT_EQ(d.funds, "Funds: $ 850,000");
  EXPECT_EQ(d.established, "How Established Party: 4");
  EXPECT_EQ(d.attributes.size(), 7u);
  EXPECT_EQ(d.attributes[0].rfind("Leadership: ", 0), 0u);
  EXPECT_NE(d.homeRegion, "Home Region: ");
  EXPECT_FALSE(d.euro);
  EXPECT_FALSE(d.runningMateName.empty());

  // A title of "none" and an empty title both leave the leading blank. With the party's funds at
  // 0, the figure falls to 300,000.
  candidate(0, 0)->getChildByName("title")->setText("none");
  party(0)->getChildByName("funds")->setText("0");
  // Changing the scenario's currency_symbol changes both the funds prefix and the euro flag.
  setup.scenarioData->getScenario()->getChildByName("currency_symbol")->setText("\xE2\x82\xAC");
  d = selection.details();
  EXPECT_EQ(d.name, " Ada Dunmere") << "no title leaves its blank";
  EXPECT_EQ(d.funds, "Funds: \xE2\x82\xAC 300,000");
  EXPECT_TRUE(d.euro);
  candidate(0, 0)->getChildByName("title")->setText("");
  EXPECT_EQ(selection.details().name, " Ada Dunmere");

  // In running-mate view, the name carries the vice-presidential prefix, funds and portrait are
  // dropped, and control is still the candidate's.
  selection.toggleRunningMateView();
  d = selection.details();
  EXPECT_EQ(d.name.rfind("Vice-Presidential candidate ", 0), 0u);
  EXPECT_FALSE(d.fundsShown);
  EXPECT_TRUE(d.portraitFile.empty());
  EXPECT_EQ(d.control, "Human");
}

// With viewMode and viewedCandidate set, start goes straight to that candidate and shows its
// primaries_description. confirm ends at ok without writing status or a second selected_veep.
TEST_F(CandidateSelection, ViewModeShowsOneCandidateAndWritesNothing) {
  selection.viewMode = true;
  selection.viewedCandidate = candidate(1, 2);
  const std::string status = text(candidate(1, 2), "status");
  const std::string veep = text(candidate(1, 2), "selected_veep");
  selection.start();
  EXPECT_EQ(selection.currentParty, 1);
  EXPECT_EQ(selection.currentCandidate, 2);
  EXPECT_EQ(selection.details().description, text(candidate(1, 2), "primaries_description"));
  confirm();
  EXPECT_EQ(selection.state, TCandidateSelection::TState::ok);
  EXPECT_EQ(text(candidate(1, 2), "status"), status);
  EXPECT_EQ(text(candidate(1, 2), "selected_veep"), veep);
  EXPECT_EQ(countOf(candidate(1, 2), "selected_veep"), 1);
}

}  // namespace
