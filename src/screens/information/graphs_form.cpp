/*
 * Shows the poll history as a line graph. FormShow takes the mode, party and region from the main
 * view, prepares a clean background, fills the list and draws. Every later click changes the
 * selection, the mode or the party, and ends in RedrawGraphButtonClick. In general mode the lines
 * are parties over the game's poll history. In primary mode (pollMode_ 1) they are one party's
 * leaders over that party's own polls. The list box holds TLeader or TParty pointers to match the
 * mode, so the list must be refilled before any redraw that follows a mode or party change.
 */
#include "screens/information/graphs_form.h"

#include <exception>

#include "data/candidates/colour_words.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/vote_categories.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/list_box.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "screens/information/poll_graph.h"
#include "screens/kit/form_kit.h"
#include "shared/drawing.h"

namespace {

constexpr TColor kWindowColour = 4194304;
constexpr TColor kGraphBackground = RGB(0, 0, 64);

// A load failure is reported in a message box and swallowed, leaving the image as it was. Fuchsia
// pixels become see-through.
void loadPicture(TImage* image, const std::string& path) {
  try {
    image->Picture->Bitmap->LoadFromFile(path);
    image->Picture->Bitmap->Transparent = true;
    image->Picture->Bitmap->TransparentColor = clFuchsia;
  } catch (const std::exception& e) {
    SystemMessageBox("Cannot load the picture \"" + path + "\": " + e.what(), "File Error");
  }
}

}  // namespace

TgraphsForm::TgraphsForm(TComponent* owner, const TMainScreenView& view)
    : TForm(owner), view_(view), cleanBackground_(std::make_unique<TBitmap>()) {
  ClientWidth = 511;
  ClientHeight = 506;
  Color = kWindowColour;
  Cursor = 1;
  HelpContext = 1200;
  // The program folder is entered before the button pictures below are loaded.
  formKit.enterProgramFolder();

  graphImage = make<TImage>();
  graphImage->SetBounds(30, 45, 451, 330);
  graphImage->Parent = this;

  PlayersListBox = make<TListBox>();
  PlayersListBox->SetBounds(30, 385, 250, 85);
  PlayersListBox->MultiSelect = true;
  PlayersListBox->ExtendedSelect = false;
  PlayersListBox->Color = 5963776;
  PlayersListBox->Font->Color = 16750125;
  PlayersListBox->OnClick = [this](TObject* s) { PlayersListBoxClick(s); };
  PlayersListBox->Parent = this;

  auto picture = [this](int left, int top, const std::string& name) {
    TImage* image = make<TImage>();
    image->SetBounds(left, top, 85, 23);
    image->Transparent = true;
    image->Cursor = 2;
    image->Parent = this;
    loadPicture(image, buttonPicturePath("graphs/", name, false));
    return image;
  };
  AllImage = picture(290, 385, "all");
  NoneImage = picture(290, 414, "none");
  TogglePrimariesImage = picture(290, 443, "toggle-primaries");
  AllImage->OnClick = [this](TObject* s) { AddAllButtonClick(s); };
  NoneImage->OnClick = [this](TObject* s) { AddNoneButtonClick(s); };
  TogglePrimariesImage->OnClick = [this](TObject* s) { TogglePrimariesButtonClick(s); };

  partyImage = make<TImage>();
  partyImage->SetBounds(395, 385, 60, 60);
  partyImage->Stretch = true;
  partyImage->Parent = this;
  previousPartyImage = picture(385, 448, "left-arrow");
  nextPartyImage = picture(431, 448, "right-arrow");
  // The arrows are made at the shared 85 by 23 size and then cut down to 40 by 21.
  previousPartyImage->SetBounds(385, 448, 40, 21);
  nextPartyImage->SetBounds(431, 448, 40, 21);
  previousPartyImage->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
    previousPartyImageMouseUp(s, b, shift, x, y);
  };
  nextPartyImage->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
    nextPartyImageMouseUp(s, b, shift, x, y);
  };

  doneImage = make<TImage>();
  doneImage->SetBounds(0, 0, 17, 15);
  doneImage->Transparent = true;
  doneImage->Cursor = 2;
  doneImage->Parent = this;
  loadPicture(doneImage, buttonPicturePath("main/", "close-button", true));
  doneImage->OnClick = [this](TObject* s) { continueImageClick(s); };

  // With an empty mouse handler there are no hot spots. FormPaint paints straight onto the form
  // canvas.
  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, [this](TObject* s) { FormPaint(s); }, TFormMouse{});
}

TgraphsForm::~TgraphsForm() = default;

TLeader* TgraphsForm::ownLeader() const {
  TPlayer* player = view_.game ? view_.game->currentPlayer : nullptr;
  return player ? player->leader.get() : nullptr;
}

TParty* TgraphsForm::ownParty() const {
  TLeader* leader = ownLeader();
  return leader ? leader->party : nullptr;
}

void TgraphsForm::FormShow(TObject*) {
  TGameXml* game = view_.game;
  pollMode_ = view_.pollMode;
  // A party chosen in the view wins. Otherwise the current player's party is used, which may be
  // null.
  party_ = view_.selectedParty ? view_.selectedParty : ownParty();
  region_ = game ? game->getRegion(view_.selectedRegion) : nullptr;
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);

  const std::string path = view_.graphicsFolder + "graph.bmp";
  // A fresh bitmap on each show drops the previous scenario's picture.
  cleanBackground_ = std::make_unique<TBitmap>();
  if (!view_.graphicsFolder.empty() && FileExists(path)) {
    try {
      cleanBackground_->LoadFromFile(path);
    } catch (const std::exception& e) {
      SystemMessageBox("Cannot load the picture \"" + path + "\": " + e.what(), "File Error");
    }
  }
  // Without the scenario's picture the graph stands on a plain panel.
  if (cleanBackground_->Empty()) {
    // The plain panel takes graphImage's 451 by 330 size.
    cleanBackground_->SetSize(graphImage->Width, graphImage->Height);
    cleanBackground_->Canvas->Brush->Color = kGraphBackground;
    cleanBackground_->Canvas->FillRect(Rect(0, 0, graphImage->Width, graphImage->Height));
  }
  graphImage->Picture->Assign(cleanBackground_.get());
  TogglePrimariesImage->Visible = game && game->primaries_on;
  // Without primaries the toggle is hidden and the general mode is forced, whatever the view asked
  // for.
  if (!(game && game->primaries_on)) pollMode_ = 0;
  showPartyPicture();
  fillList();
  // SelectAll overrides fillList's single rival selection, so every row starts plotted when the
  // window opens.
  PlayersListBox->SelectAll();
  RedrawGraphButtonClick(this);
}

void TgraphsForm::showPartyPicture() {
  TParties* parties = view_.game ? view_.game->parties.get() : nullptr;
  // The party picture and arrows appear only in primary mode with a party.
  const bool primary = pollMode_ == 1 && party_ && parties;
  partyImage->Visible = primary;
  // The first party hides the previous arrow and the last party hides the next arrow.
  previousPartyImage->Visible = primary && party_ != parties->GetParty(0);
  nextPartyImage->Visible = primary && party_ != parties->GetParty(parties->GetCount() - 1);
  if (primary && party_->logo) partyImage->Picture->Assign(party_->logo.get());
}

void TgraphsForm::fillList() {
  PlayersListBox->Items->Clear();
  polls_.clear();
  TGameXml* game = view_.game;
  if (!game) return;
  TLeader* own = ownLeader();
  if (pollMode_ == 1 && party_) {
    // Primary mode plots the party's own polls, and general mode the game's poll history.
    for (const auto& poll : party_->polls) polls_.push_back(poll.get());
    TLeader* rival = graphTopRival(polls_, region_, own);
    for (TLeader* candidate : party_->leaders) {
      // The current player's leader is never a list row; RedrawGraphButtonClick adds it on its
      // own.
      if (candidate == own) continue;
      const int index = PlayersListBox->Items->AddObject(candidate->firstName + " " + candidate->lastName, candidate);
      // The top rival is preselected only when the party shown is the player's own.
      if (party_ == ownParty() && candidate == rival) PlayersListBox->SetSelected(index, true);
    }
    return;
  }
  for (const auto& poll : game->pollHistory) polls_.push_back(poll.get());
  TLeader* rival = graphTopRival(polls_, region_, own);
  for (int i = 0; i < game->parties->GetCount(); ++i) {
    TParty* p = game->parties->GetParty(i);
    // The player's own party is likewise left off the list and added by the redraw.
    if (!p || p == ownParty()) continue;
    const int index = PlayersListBox->Items->AddObject(p->name, p);
    if (rival && rival->party == p) PlayersListBox->SetSelected(index, true);
  }
}

void TgraphsForm::RedrawGraphButtonClick(TObject*) {
  const bool primary = pollMode_ == 1 && party_;
  entities_.clear();
  if (primary) {
    // The player's own line comes first. In primary mode that is his leader, and only when the
    // party shown is his own; in general mode it is his party.
    if (party_ == ownParty() && ownLeader()) entities_.push_back(ownLeader());
  } else if (ownParty()) {
    entities_.push_back(ownParty());
  }
  for (int i = 0; i < PlayersListBox->Items->Count(); ++i)
    if (PlayersListBox->Selected(i)) entities_.push_back(PlayersListBox->Items->Objects(i));

  std::vector<TPollSeries> series;
  const TPoliticalUnit* region = region_;
  for (void* entity : entities_) {
    if (primary) {
      auto* leader = static_cast<TLeader*>(entity);
      // A leader without a player is drawn in gray.
      series.push_back({leader->player ? leader->player->GetColour() : clGray, [this, leader, region](int i) {
                          // The lambda reads polls_ by index when the graph asks for point i, so
                          // polls_ must stay unchanged while the graph is built.
                          return polls_[static_cast<size_t>(i)]->GetPercent(leader, region, VoteCategory::kTotal, -1);
                        }});
    } else {
      auto* p = static_cast<TParty*>(entity);
      series.push_back({colourFromWord(p->colour, 1), [this, p, region](int i) {
                          return polls_[static_cast<size_t>(i)]->GetPartyPercent(p, region, VoteCategory::kTotal, -1);
                        }});
    }
  }
  TParty* shownParty = party_;
  TParties* parties = view_.game ? view_.game->parties.get() : nullptr;
  // For each poll, the undecided share goes to the graph for every candidate of the shown party,
  // or for every party.
  auto undecided = [this, primary, shownParty, parties, region](int i) {
    std::vector<double> shares;
    const TPollData* poll = polls_[static_cast<size_t>(i)];
    if (primary) {
      for (TLeader* candidate : shownParty->leaders)
        shares.push_back(poll->GetPercent(candidate, region, VoteCategory::kUndecided, -1));
    } else if (parties) {
      for (int k = 0; k < parties->GetCount(); ++k)
        shares.push_back(poll->GetPartyPercent(parties->GetParty(k), region, VoteCategory::kUndecided, -1));
    }
    return shares;
  };
  const std::string regionName = region && region->description ? region->description->name : std::string();
  TBitmap working;
  // Drawing onto a copy keeps cleanBackground_ bare, so repeated redraws never pile up lines.
  working.Assign(cleanBackground_.get());
  auto graph =
      buildPollGraph(static_cast<int>(polls_.size()), series, undecided, regionName, working.Width, working.Height);
  TBitmap drawn;
  // The graph draws into its own bitmap, which is laid over the copy at the top left.
  graph->drawGraph(&drawn);
  working.Canvas->Draw(0, 0, &drawn);
  graphImage->Picture->Assign(&working);
  // Invalidate lets FormPaint redraw the frame and title over the new graph.
  Invalidate();
}

void TgraphsForm::FormPaint(TObject*) {
  formKit.skin().paintFrame(Canvas, true, false, this);
  drawOctagonBorder(this, Canvas);
  drawScreenTitle(Canvas, "Regional Popularity (Private Polls)", ClientWidth);
}

void TgraphsForm::PlayersListBoxClick(TObject* sender) { RedrawGraphButtonClick(sender); }

void TgraphsForm::AddAllButtonClick(TObject* sender) {
  PlayersListBox->SelectAll();
  RedrawGraphButtonClick(sender);
}

void TgraphsForm::AddNoneButtonClick(TObject* sender) {
  PlayersListBox->ClearSelection();
  RedrawGraphButtonClick(sender);
}

void TgraphsForm::TogglePrimariesButtonClick(TObject* sender) {
  // Flips between 0 and 1; any value other than 1 becomes 1.
  pollMode_ = pollMode_ == 1 ? 0 : 1;
  if (!party_) party_ = ownParty();
  // The list is refilled before the redraw because its objects change type with the mode. After a
  // toggle, only the rival row starts selected.
  fillList();
  showPartyPicture();
  RedrawGraphButtonClick(sender);
}

void TgraphsForm::stepParty(int by) {
  TParties* parties = view_.game ? view_.game->parties.get() : nullptr;
  if (!parties || !party_) return;
  int index = -1;
  // A linear search; index stays -1 when party_ is not among the parties.
  for (int i = 0; i < parties->GetCount(); ++i)
    if (parties->GetParty(i) == party_) index = i;
  TParty* next = parties->GetParty(index + by);
  // Nothing changes when the party is not found or no party lies in that direction.
  if (index < 0 || !next) return;
  party_ = next;
  fillList();
  showPartyPicture();
  RedrawGraphButtonClick(this);
}

void TgraphsForm::previousPartyImageMouseUp(TObject*, TMouseButton, TShiftState, int, int) { stepParty(-1); }

void TgraphsForm::nextPartyImageMouseUp(TObject*, TMouseButton, TShiftState, int, int) { stepParty(1); }

void TgraphsForm::continueImageClick(TObject*) {
  // Plays the same close sound as the theme screen, then closes with OK.
  playFormClose();
  ModalResult = mrOk;
}
