/*
 * Checks the poll graphs screen on polls taken on the mini game. Polled builds the game, empties
 * every poll history and takes a fixed number of general polls. When primaries are on, it also
 * takes one primary poll per party after each general poll. Each test then shows a TgraphsForm and
 * checks the list box's selection, the entities and poll count it drew, and how many graph pixels
 * carry each line colour. The close test answers a modal show by script.
 */
#include "screens/information/graphs_form.h"

#include <gtest/gtest.h>

#include "data/candidates/colour_words.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/forms/application.h"
#include "platform/forms/image.h"
#include "platform/forms/list_box.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/random.h"

namespace {

class GraphsForm : public InfoScreen {
 protected:
  // n polls of the general election and of every party's primaries.
  TMainScreenView Polled(bool primaries, int polls) {
    TMainScreenView view = BuildView(primaries);
    // The fixed seed makes the polls, and so the line shapes and the top rival, the same on every
    // run.
    TScopedRandom seeded(std::make_unique<TSeededRandom>(11));
    // Cleared first so that the form draws exactly the polls taken here, as drawnPollCount checks.
    game->pollHistory.clear();
    for (const auto& party : game->parties->parties) party->polls.clear();
    for (int i = 0; i < polls; ++i) {
      game->takePoll(nullptr);
      // Each primary poll is taken against the general poll just added, so takePoll must run
      // first.
      if (primaries)
        for (const auto& party : game->parties->parties)
          party->TakePrimaryPoll(game->pollHistory.back().get(), game->nation.get(), 0);
    }
    return view;
  }
  TParty* party(int i) { return game->parties->GetParty(i); }
  std::vector<int> selected(const TgraphsForm& form) {
    std::vector<int> out;
    for (int i = 0; i < form.PlayersListBox->Items->Count(); ++i)
      if (form.PlayersListBox->Selected(i)) out.push_back(i);
    return out;
  }
  // Counts the pixels of one exact colour over the whole bitmap; the tests compare the count with
  // a threshold, not an exact number.
  static int count(const TBitmap* bitmap, TColor colour) {
    int n = 0;
    for (int y = 0; y < bitmap->Height; ++y)
      for (int x = 0; x < bitmap->Width; ++x) n += bitmap->Canvas->Pixels[x][y] == colour;
    return n;
  }
};

TEST_F(GraphsForm, GeneralElectionWithoutPrimaries) {
  TMainScreenView view = Polled(false, 15);
  TgraphsForm form(nullptr, view);
  form.Show();
  EXPECT_FALSE(form.TogglePrimariesImage->Visible);
  EXPECT_FALSE(form.partyImage->Visible);
  EXPECT_EQ(form.drawnPollCount(), 15);
  // Every party but the player's own, all selected on showing; his own
  // party's line comes first.
  ASSERT_EQ(form.PlayersListBox->Items->Count(), 1);
  EXPECT_EQ(form.PlayersListBox->Items->Strings(0), party(1)->name);
  EXPECT_EQ(selected(form), std::vector<int>{0});
  // The player's own party is drawn first, followed by the one selected row.
  EXPECT_EQ(form.drawnEntities(), (std::vector<void*>{party(0), party(1)}));
  const TBitmap* graph = form.graphImage->Picture->Bitmap;
  EXPECT_GT(count(graph, colourFromWord(party(0)->colour, 1)), 50);
  EXPECT_GT(count(graph, colourFromWord(party(1)->colour, 1)), 50);
  EXPECT_GT(count(graph, clWhite), 50);  // the undecided line (and the texts)
  form.Repaint();
  TBitmap face;
  // After Repaint the form's face shows the graph at the image's place, so the face pixel offset
  // by Left and Top matches graph pixel (5, 5).
  face.AssignImage(form.Face());
  EXPECT_EQ(face.Canvas->Pixels[form.graphImage->Left + 5][form.graphImage->Top + 5], graph->Canvas->Pixels[5][5]);
  SavePicture(face, "graphs_form.png");

  // None selected: the player's own line is still drawn.
  Click(form, form.NoneImage);
  EXPECT_TRUE(selected(form).empty());
  EXPECT_EQ(form.drawnEntities(), std::vector<void*>{party(0)});
  // A count of 0 shows that the deselected party's line is gone entirely.
  EXPECT_EQ(count(form.graphImage->Picture->Bitmap, colourFromWord(party(1)->colour, 1)), 0);
  Click(form, form.AllImage);
  EXPECT_EQ(selected(form), std::vector<int>{0});
  form.Hide();
}

TEST_F(GraphsForm, PrimariesTogglePartiesAndTheTopRival) {
  TMainScreenView view = Polled(true, 4);
  view.pollMode = 1;
  view.selectedParty = party(0);
  TgraphsForm form(nullptr, view);
  form.Show();
  EXPECT_TRUE(form.TogglePrimariesImage->Visible);
  EXPECT_TRUE(form.partyImage->Visible);
  // The first party is shown, so only the forward arrow appears.
  EXPECT_FALSE(form.previousPartyImage->Visible);
  EXPECT_TRUE(form.nextPartyImage->Visible);
  // His party's other candidate, selected on showing; his own line first.
  TLeader* own = game->currentPlayer->leader.get();
  // Whichever of the party's first two candidates is not the player.
  TLeader* other = party(0)->leaders[0] == own ? party(0)->leaders[1] : party(0)->leaders[0];
  ASSERT_EQ(form.PlayersListBox->Items->Count(), 1);
  EXPECT_EQ(form.PlayersListBox->Items->Strings(0), other->firstName + " " + other->lastName);
  EXPECT_EQ(form.drawnEntities(), (std::vector<void*>{own, other}));
  EXPECT_EQ(form.drawnPollCount(), 4);
  EXPECT_GT(count(form.graphImage->Picture->Bitmap, own->player->GetColour()), 20);

  // The other party's race: no line of his own; the arrows follow the party.
  form.nextPartyImage->OnMouseUp(form.nextPartyImage, mbLeft, 0, 1, 1);
  // The arrow's release handler is called directly, at (1, 1) inside it.
  EXPECT_EQ(form.party(), party(1));
  EXPECT_TRUE(form.previousPartyImage->Visible);
  EXPECT_FALSE(form.nextPartyImage->Visible);
  EXPECT_EQ(form.PlayersListBox->Items->Count(), 2);
  EXPECT_TRUE(selected(form).empty());  // the top rival is of his own race only
  EXPECT_TRUE(form.drawnEntities().empty());

  // To the general election: only the top rival's party is selected.
  Click(form, form.TogglePrimariesImage);
  EXPECT_EQ(form.pollMode(), 0);
  EXPECT_FALSE(form.partyImage->Visible);
  // The region index is the same one BuildView puts in view.selectedRegion.
  TLeader* rival = game->pollHistory.back()->GetTopRival(game->getRegion(game->getNumRegions()), own);
  ASSERT_NE(rival, nullptr);
  EXPECT_EQ(form.PlayersListBox->Items->Count(), 1);
  // Row 0 is selected only when the rival belongs to the one listed party.
  EXPECT_EQ(selected(form), rival->party == party(1) ? std::vector<int>{0} : std::vector<int>{});
  form.Hide();
}

TEST_F(GraphsForm, AnEmptyHistoryDrawsTheAxesAlone) {
  // No polls at all: both modes must still show, with an empty selection and no poll drawn.
  TMainScreenView view = Polled(true, 0);
  view.pollMode = 1;
  TgraphsForm form(nullptr, view);
  form.Show();
  EXPECT_EQ(form.drawnPollCount(), 0);
  EXPECT_EQ(form.PlayersListBox->Items->Count(), 1);
  Click(form, form.TogglePrimariesImage);
  EXPECT_EQ(form.drawnPollCount(), 0);
  EXPECT_TRUE(selected(form).empty());
  form.Hide();
}

TEST_F(GraphsForm, TheClosePictureAnswersOk) {
  TMainScreenView view = Polled(false, 1);
  TgraphsForm form(nullptr, view);
  Application->ScriptModal([&](TForm&) { Click(form, form.doneImage); });
  EXPECT_EQ(form.ShowModal(), 1);
}

}  // namespace
