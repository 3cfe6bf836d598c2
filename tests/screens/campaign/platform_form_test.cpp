/*
 * Drives the campaign platform form on the InfoScreen fixture's game. Each test opens a view, sets
 * positions, region centres or party state, shows a TplatformForm, then clicks, hovers, or reads
 * captions, hints and back-buffer pixels. Row r of the form is issue r + 4, so row 0 is issue 4
 * and row 17 is issue 21, and positions run from 1 to 7. Modal screens opened by a click are
 * answered by a callback registered with Application->ScriptModal before that click. These tests
 * read a set ShowHint as a control being out of use.
 */
#include "screens/campaign/platform_form.h"

#include <gtest/gtest.h>

#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "fake_main_screen.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "shared/chance.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "screens/information/political_spectrum.h"

namespace {

class Platform : public InfoScreen {
 protected:
  // Rebuilds the view on every call, so a test that opens inside a loop starts each round from a
  // fresh view; me is the current player's leader, whose positions the form may step.
  void Open(bool primaries, int region) {
    view = BuildView(primaries);
    view.selectedRegion = region;
    me = game->currentPlayer->leader.get();
  }
  // Form rows are offset from issue indices by four: row 0 reads issue 4.
  TIssue* stand(TLeader* l, int row) { return l->GetIssuePosition(row + 4); }
  std::string regionName(int r) { return game->getRegion(r)->description->name; }

  TMainScreenView view;
  TLeader* me = nullptr;
};

TEST_F(Platform, StepsMoveOnlyTheOwnPositionsWithinTheScale) {
  Open(true, 0);
  struct Case {
    int row, from, delta, to;
  };
  // Each case is row, start, click direction and expected end. Row 2 (1 - 1 stays 1) and row 3 (7
  // + 1 stays 7) show the ends holding; row 17 is the last row.
  const Case cases[] = {{0, 4, +1, 5}, {1, 4, -1, 3}, {2, 1, -1, 1}, {3, 7, +1, 7}, {17, 6, +1, 7}};
  // All starting positions are set before the form is built, so it starts from them.
  for (const Case& c : cases) stand(me, c.row)->position = c.from;
  TplatformForm form(nullptr, view);
  form.Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Click(form, c.delta > 0 ? form.increasePPButton[c.row] : form.decreasePPButton[c.row]);
    EXPECT_EQ(stand(me, c.row)->position, c.to);
    // The label must follow the stored position, even where the clamp left it unchanged.
    EXPECT_EQ(form.positionLabel[c.row]->Caption, ideologyName(c.to));
  }
  // No step, clamped or not, may raise a message.
  EXPECT_TRUE(messages.empty());

  // Another candidate's platform: no step buttons, and a click where one
  // would be changes nothing.
  TLeader* shown = nullptr;
  Click(form, form.nextPlayerImage);
  shown = form.presenter.candidate();
  ASSERT_NE(shown, me);
  // The step buttons are out of use on another candidate's page.
  EXPECT_TRUE(form.increasePPButton[0]->ShowHint);
  // Both positions are recorded so the clicks can be shown to touch neither the shown candidate
  // nor the player.
  const int before = stand(shown, 0)->position, mine = stand(me, 0)->position;
  Click(form, form.increasePPButton[0]);
  Click(form, form.decreasePPButton[0]);
  EXPECT_EQ(stand(shown, 0)->position, before);
  EXPECT_EQ(stand(me, 0)->position, mine);
  form.Hide();
}

TEST_F(Platform, IssueNamesCarryTheRegionAndPartyBonuses) {
  Open(true, 0);
  TPoliticalUnit* region = game->getRegion(0);
  // Row 0: position on the region's centre (+2 for a match), row 1 three
  // steps off it.
  region->issues->GetIssue(4)->centre = 4;
  region->issues->GetIssue(5)->centre = 4;
  stand(me, 0)->position = 4;
  stand(me, 1)->position = 7;
  const int n = game->currentPlayer->playerIndex;
  // Builds the expected caption from the game's own match functions, so the test pins the format
  // (name, signed regional match, and with brackets the signed party match) rather than the
  // numbers.
  auto expected = [&](int row, bool brackets) {
    std::string text = game->getIssueNameOrGeneral(row + 4) + ", " +
                       signedNumberText(game->getIssueMatchInRegion(region, n, row + 4, n), false, "");
    if (brackets)
      text += " (" + signedNumberText(game->getIssueMatchWithParty(region, n, row + 4, n), false, "") + ")";
    return text;
  };
  {
    // Scoped so this form is gone before the second one is built on the changed party.
    TplatformForm form(nullptr, view);
    form.Show();
    EXPECT_EQ(form.issueNameLabel[0]->Caption, expected(0, true));
    EXPECT_EQ(form.issueNameLabel[1]->Caption, expected(1, true));
    // Distance 0 against distance 3 must give different captions, which shows that the position
    // feeds the bonus.
    EXPECT_NE(form.issueNameLabel[0]->Caption, form.issueNameLabel[1]->Caption);
    EXPECT_EQ(form.bonusesAreForLabel->Caption, "Platform bonuses/centres are for:");
    EXPECT_EQ(form.regionViewingLabel->Caption, regionName(0));
    EXPECT_NE(form.helpLabel->Caption.find("Party center position bonuses are in brackets."), std::string::npos);
    EXPECT_NE(form.increasePPButton[0]->Hint.find("The white bar represents " + regionName(0) + "'s center."),
              std::string::npos);
    // The row's colour comes from issue 4's importance.
    EXPECT_EQ(form.issueNameLabel[0]->Font->Color, game->getIssueImportanceColour(4));
    // Writes the painted back buffer to an image file.
    SavePicture(*form.backBuffer(), "platform_form.png");
    form.Hide();
  }
  // After the convention: no brackets, no grey marker, the plain hint.
  me->party->conventionHeld = true;
  // With the convention held, the party-centre parts are switched off.
  TplatformForm form(nullptr, view);
  form.Show();
  EXPECT_EQ(form.issueNameLabel[0]->Caption, expected(0, false));
  EXPECT_EQ(form.increasePPButton[0]->Hint, TplatformForm::kStepHint);
  EXPECT_EQ(form.helpLabel->Caption.find("brackets"), std::string::npos);
  form.Hide();
}

TEST_F(Platform, ZeroBonusReadsPlusMinus) {
  Open(false, 0);
  TPoliticalUnit* region = game->getRegion(0);
  // Two steps off the centre: no bonus either way.
  const int n = game->currentPlayer->playerIndex;
  // Searches rows and positions for the first pair with zero regional match. Rows passed over are
  // left at position 7, which does not affect the row checked.
  int row = -1;
  for (int r = 0; r < 18 && row < 0; ++r)
    for (int p = 1; p <= 7 && row < 0; ++p) {
      stand(me, r)->position = p;
      if (game->getIssueMatchInRegion(region, n, r + 4, n) == 0) row = r;
    }
  // Stops here rather than check a wrong row if no position gives zero.
  ASSERT_GE(row, 0);
  TplatformForm form(nullptr, view);
  form.Show();
  // Zero is written as "+-". The expected caption has no bracketed party part.
  EXPECT_EQ(form.issueNameLabel[row]->Caption, game->getIssueNameOrGeneral(row + 4) + ", +-");
  form.Hide();
}

TEST_F(Platform, HeaderFlagAndBarsFollowRegionalismAndTheViewedRegion) {
  // Row 0's bar: the middle of its box is white fading toward the ends.
  auto barPixel = [](TplatformForm& form, int dx) {
    // Samples a point dx pixels from the middle of row 0's bar box, seven pixels below the top of
    // its decrease button.
    const int x = form.barLeft(0) + form.barWidth() / 2 + dx, y = form.decreasePPButton[0]->Top + 7;
    return form.backBuffer()->Canvas->GetPixel(x, y);
  };
  struct Case {
    const char* name;
    bool regionalism;
    bool nation;
    const char* header;
    bool flagShown, barsDrawn, bonuses;
  };
  // Each case gives a name, regionalism, whether the whole country is selected and the expected
  // header, then whether the flag, the bars and the bonus text appear.
  const Case cases[] = {
      {"regional view", true, false, "Platform bonuses/centres are for:", true, true, true},
      {"whole country, regionalism", true, true, "To view regional bonuses and issue centers,", false, true, false},
      {"no regionalism", false, false, "Platform bonuses are for:", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(false, 0);
    game->regionalism_on = c.regionalism;
    // Index getNumRegions(), one past the last region, selects the whole country.
    view.selectedRegion = c.nation ? game->getNumRegions() : 0;
    TplatformForm form(nullptr, view);
    form.Show();
    EXPECT_EQ(form.bonusesAreForLabel->Caption, c.header);
    // The header sits at 350 with regionalism and at 376 without it.
    EXPECT_EQ(form.bonusesAreForLabel->Left, c.regionalism ? 350 : 376);
    if (!c.regionalism) {
      EXPECT_EQ(form.regionViewingLabel->Caption, game->nation->description->name);
    }
    if (c.nation) {
      EXPECT_EQ(form.regionViewingLabel->Caption, "click a region on the main map first.");
    }
    EXPECT_EQ(form.regionFlagImage->ShowHint, !c.flagShown);
    // A bonus shows as ", " after the issue name.
    const bool hasBonus = form.issueNameLabel[0]->Caption.find(", ") != std::string::npos;
    EXPECT_EQ(hasBonus, c.bonuses);
    // The stripe's own colour where the bar's box would stand.
    const TColor stripe = form.issueShape[0]->Brush->Color;
    // Thirty pixels left of the bar's middle, a drawn bar differs from the stripe colour; without
    // bars the stripe shows through.
    EXPECT_EQ(barPixel(form, -30) != stripe, c.barsDrawn);
    form.Hide();
  }
}

TEST_F(Platform, PagingWithoutPrimariesShowsEachPartysCandidateInPlay) {
  Open(false, 0);
  // He is his party's second candidate; the next party has only one, so
  // keeping his index there would find nobody.
  TParty* first = game->parties->GetParty(0);
  TParty* second = game->parties->GetParty(1);
  ASSERT_GE(first->GetLeaderCount(), 2);
  ASSERT_NE(first->GetLeader(1)->player, nullptr);
  // The player becomes the first party's second leader, so his own candidate index is 1.
  game->currentPlayer = first->GetLeader(1)->player;
  std::vector<TLeader*> dropped(second->leaders.begin() + 1, second->leaders.end());
  second->leaders.resize(1);
  ASSERT_NE(second->GetLeader(0)->player, nullptr);
  TplatformForm form(nullptr, view);
  form.Show();
  // Without primaries the party arrows and label are out of use, and the candidate arrows step
  // across parties.
  EXPECT_TRUE(form.prevPartyImage->ShowHint);
  EXPECT_TRUE(form.nextPartyImage->ShowHint);
  EXPECT_TRUE(form.partyLabel->ShowHint);
  const int start = form.presenter.partyIndex();
  // Walk to the last party and back: every candidate shown is in play and
  // is his party's, whatever his index in the party of the page before.
  std::vector<int> seen = {start};
  // Steps forward until the next arrow is out of use. Each page must show a player's candidate of
  // that page's party, and the party index must only rise.
  while (!form.nextPlayerImage->ShowHint) {
    Click(form, form.nextPlayerImage);
    TLeader* l = form.presenter.candidate();
    ASSERT_NE(l, nullptr);
    EXPECT_NE(l->player, nullptr);
    EXPECT_EQ(l->party, game->parties->GetParty(form.presenter.partyIndex()));
    ASSERT_GT(form.presenter.partyIndex(), seen.back());
    seen.push_back(form.presenter.partyIndex());
  }
  while (!form.previousPlayerImage->ShowHint) Click(form, form.previousPlayerImage);
  EXPECT_EQ(form.presenter.candidate()->party, game->parties->GetParty(form.presenter.partyIndex()));
  EXPECT_GE(seen.size(), 2u);
  // With seen[1] > seen[0], the start was party 0, and the first step lands on party 1, the
  // trimmed party, where index 1 would find no leader.
  EXPECT_EQ(seen[1], 1);
  form.Hide();
  // Puts the trimmed leaders back on the fixture's game.
  second->leaders.insert(second->leaders.end(), dropped.begin(), dropped.end());
}

TEST_F(Platform, PagingWithPrimariesWalksThePartysCandidatesThenParties) {
  Open(true, 0);
  TplatformForm form(nullptr, view);
  form.Show();
  TParty* own = me->party;
  // With primaries the party label is in use and names the player's party.
  EXPECT_FALSE(form.partyLabel->ShowHint);
  EXPECT_EQ(form.partyLabel->Caption, own->name);
  // To the first candidate of the party, then across to the next party.
  while (!form.previousPlayerImage->ShowHint) Click(form, form.previousPlayerImage);
  EXPECT_EQ(form.presenter.candidate(), own->GetLeader(0));
  // Uses whichever party arrow is in use, so the test also holds when the player's party is the
  // last.
  const bool hasNext = !form.nextPartyImage->ShowHint;
  Click(form, hasNext ? form.nextPartyImage : form.prevPartyImage);
  TParty* other = form.presenter.party();
  EXPECT_NE(other, own);
  EXPECT_EQ(form.presenter.candidate(), other->GetLeader(0));
  // A change of party resets the candidate index to 0.
  EXPECT_EQ(form.presenter.candidateIndex(), 0);
  EXPECT_EQ(form.partyLabel->Caption, other->name);
  // The pointer on each arrow shows its help: the party arrows say what
  // the candidate arrows say.
  form.prevPartyImage->ShowHint = form.nextPartyImage->ShowHint = false;
  form.previousPlayerImage->ShowHint = form.nextPlayerImage->ShowHint = false;
  for (const TImage* arrow : {form.previousPlayerImage, form.prevPartyImage, form.nextPlayerImage, form.nextPartyImage}) {
    // Hovers ten pixels inside each arrow's top-left corner.
    form.MouseMove(0, arrow->Left + 10, arrow->Top + 10);
    const bool previous = arrow == form.previousPlayerImage || arrow == form.prevPartyImage;
    EXPECT_EQ(form.helpLabel->Caption,
              previous ? "View the previous candidate's platform." : "View the next candidate's platform.");
  }
  form.Hide();
}

TEST_F(Platform, DescriptionIsTheNearestPositionTheScenarioDescribes) {
  Open(false, 0);
  TIssue* s = stand(me, 0);
  ASSERT_GE(s->GetPositionCount(), 2);
  TplatformForm form(nullptr, view);
  form.Show();
  for (int p = 1; p <= 7; ++p) {
    s->position = p;
    const TIssuePosition* best = nullptr;
    // Finds the described position nearest to p; the strict < keeps the earlier one on a tie.
    for (int i = 0; i < s->GetPositionCount(); ++i) {
      const TIssuePosition* q = s->GetPosition(i);
      if (!best || std::abs(static_cast<int>(q->position) - p) < std::abs(static_cast<int>(best->position) - p))
        best = q;
    }
    EXPECT_EQ(form.presenter.positionDescription(0), best->description) << p;
  }
  // After an explicit updateDisplay, row 0's description label must hold text.
  form.updateDisplay();
  EXPECT_FALSE(form.positionDescriptionLabel[0]->Caption.empty());
  form.Hide();
}

TEST_F(Platform, IssueIconOpensTheSpectrumOfThatIssue) {
  Open(false, 0);
  TplatformForm form(nullptr, view);
  form.Show();
  int row = -1;
  // Runs when the modal spectrum form is shown: it records the row the form opened on and closes
  // it with ModalResult 1. If no such form opens, row stays -1.
  Application->ScriptModal([&](TForm& shown) {
    row = dynamic_cast<TPolSpectrumForm&>(shown).issueRow;
    shown.ModalResult = 1;
  });
  Click(form, form.issueButton[5]);
  EXPECT_EQ(row, 5);
  form.Hide();
}

TEST_F(Platform, OpenerShowsTheSelectedRegionThenRefreshesTheHud) {
  TGameXml& g = Build(false);
  g.currentPlayer = g.getPlayer(0);
  FakeMainScreen host;
  host.running = &g;
  // The host selects region 1 while the opener gets a default-built view, so the region shown must
  // come from the host.
  host.state.selectedRegion = 1;
  std::string shownRegion;
  Application->ScriptModal([&](TForm& shown) {
    auto& form = dynamic_cast<TplatformForm&>(shown);
    shownRegion = form.regionViewingLabel->Caption;
    // Clicking the done image closes the modal form.
    Click(form, form.doneImage);
  });
  platformButtonClick(host, TMainScreenView{});
  EXPECT_EQ(shownRegion, g.getRegion(1)->description->name);
  // Closing must leave exactly one host call, the HUD refresh.
  EXPECT_EQ(host.takeLog(), std::vector<std::string>{"refreshHud"});
}

}  // namespace
