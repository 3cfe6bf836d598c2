/*
 * Shows the high-score table as a skinned modal screen. The constructor builds hidden labels and
 * images for each row and adds them to spots_, which composeScreen paints into the back buffer.
 * The table member owns the file: insertScore and readTable go through it and show any message it
 * returns in a box, and showTable copies its rows into the label captions and portraits. Each
 * showing reads the file afresh, so a score inserted before ShowModal appears, and Clear writes
 * the default table and then repeats the same read, show and compose steps.
 */
#include "screens/results/highscores_form.h"

#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/files.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/form_kit.h"
#include "shared/drawing.h"
#include "shared/messages.h"

ThighscoresForm* highscoresForm = nullptr;

namespace {
// Players' portraits are written as the scenario path + "//party_images//...".
std::string collapsedSlashes(const std::string& path) {
  // Each slash that follows a slash already kept is dropped, so "a//b" and "a///b" both become
  // "a/b"; every other character is copied unchanged.
  std::string out;
  for (char c : path)
    if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
  return out;
}

// One top for each row, about 40 pixels apart; the row's second line sits 16 below it and its
// portrait 8 above it.
constexpr int kRowTops[] = {59, 99, 138, 178, 218, 257, 297, 337, 376, 416};
const TColor kNameColour = RGB(0, 128, 255);
}  // namespace

ThighscoresForm::ThighscoresForm(TComponent* owner, const std::string& fileName) : TForm(owner), table(fileName) {
  spots_.makeCells(85, 23);
  ClientWidth = 583;
  ClientHeight = 510;
  Color = clBlack;
  Cursor = 1;
  HelpContext = 1300;

  // Visible stays false on every label made here; composeScreen paints the back buffer through
  // spots_, to which each label is added.
  auto label = [this](int left, int top, TColor colour) {
    TLabel* l = make<TLabel>();
    l->SetBounds(left, top, 0, 0);
    l->Font->Name = "MS Sans Serif";
    l->Font->Size = 8;
    l->Font->Color = colour;
    l->Visible = false;
    return l;
  };
  auto image = [this](int left, int top, int width, int height) {
    TImage* i = make<TImage>();
    i->SetBounds(left, top, width, height);
    i->Visible = false;
    return i;
  };
  backgroundImage = image(22, 40, 537, 438);
  const std::string background = buttonPicturePrefix("highscores/") + "highscores.bmp";
  if (FileExists(background)) backgroundImage->Picture->LoadFromFile(background);
  doneImage = image(0, 0, 24, 24);
  doneImage->Cursor = 2;
  doneImage->OnClick = [this](TObject* s) { doneImageClick(s); };
  loadClosePicture(doneImage);

  spots_.images = {backgroundImage, doneImage};
  for (int r = 0; r < THighScoreTable::kRows; ++r) {
    const int top = kRowTops[r];
    Row& row = rows[r];
    row.number = label(128, top, clAqua);
    row.number->Caption = std::to_string(r + 1) + ".";
    row.name = label(168, top, kNameColour);
    row.scoreText = label(392, top, kNameColour);
    row.score = label(392, top, kNameColour);
    row.electoralText = label(168, top + 16, clLime);
    row.popularityText = label(280, top + 16, clLime);
    // Portraits alternate sides by row: even rows at left 80 and odd rows at 48, so row 0 is at 80
    // and row 1 at 48.
    row.portrait = image(r % 2 == 0 ? 80 : 48, top - 8, 34, 42);
    spots_.images.push_back(row.portrait);
    for (TLabel* l : {row.number, row.name, row.score, row.scoreText, row.electoralText, row.popularityText})
      spots_.labels.push_back(l);
  }
  noHighscoresYetLabel = label(32, 51, clWhite);
  spots_.labels.push_back(noHighscoresYetLabel);

  auto button = [this](int left, int top) {
    TButton* b = make<TButton>();
    b->SetBounds(left, top, 85, 23);
    b->Cursor = 2;
    b->Visible = false;
    return b;
  };
  clearImage = button(464, 417);
  clearImage->OnClick = [this](TObject* s) { clearImageClick(s); };
  historicalImage = button(464, 446);
  historicalImage->ShowHint = true;  // never shown
  spots_.buttons = {clearImage, historicalImage};

  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_,
      cellButtonMouse(spots_, nullptr, [this] { composeScreen(); }));

  spots_.loadCells({"clear", "historical"}, "highscores/");
  noHighscoresYetLabel->Caption = "No high scores yet.";
  for (Row& row : rows) {
    row.scoreText->Caption = "Score:";
    // Placed 9 pixels right of the "Score:" caption, so this must follow the caption assignment
    // that gives scoreText its measured width.
    row.score->Left = row.scoreText->Left + row.scoreText->Width + 9;
  }
  // The buffer matches the client area set above; composeScreen clears and redraws all of it.
  backBuffer_ = std::make_unique<TBitmap>(ClientWidth, ClientHeight);
  highscoresForm = this;
}

ThighscoresForm::~ThighscoresForm() {
  // Clears the global only while it still points at this form, so destroying an older instance
  // leaves a newer one registered.
  if (highscoresForm == this) highscoresForm = nullptr;
}

void ThighscoresForm::report(const std::optional<TFileMessage>& message) {
  // An empty caption gives an OK box and any other caption OK and Cancel; which button is pressed
  // is not used.
  if (message) Application->MessageBox(message->text, message->caption, message->caption.empty() ? MB_OK : MB_OKCANCEL);
}

int ThighscoresForm::insertScore(int score, const std::string& name, int totalEV, bool female, int popular, int won,
                                 const std::string& portrait) {
  std::optional<TFileMessage> message;
  // The table fills message only when it has something to report, and the place is passed back
  // exactly as the table returns it.
  const int place = table.insertScore(score, name, totalEV, female, popular, won, portrait, &message);
  report(message);
  return place;
}

void ThighscoresForm::readTable() { report(table.read()); }

// The labels hold what the table holds; a row not in use reads "empty".
void ThighscoresForm::showTable() {
  for (int r = 0; r < THighScoreTable::kRows; ++r) {
    const THighScoreRow& t = table.rows[r];
    Row& row = rows[r];
    row.name->Caption = t.present ? t.name : "empty";
    // The name may run up to 4 pixels short of "Score:"; with lefts of 168 and 392 that leaves 220
    // pixels.
    fitCaption(row.name, row.scoreText->Left - 4 - row.name->Left);
    row.score->Caption = t.present ? t.score : "";
    const std::string won = t.present ? t.won : "", total = t.present ? t.total : "",
                      popular = t.present ? t.popular : "";
    row.electoralText->Caption = "Seats: " + won + "/" + total;
    row.popularityText->Caption = "Popularity: " + popular + "%";
    // Emptied first so that a row without a readable portrait does not keep the picture shown
    // there before.
    row.portrait->Picture->Bitmap->SetSize(0, 0);
    // Only pictures of the game folder: the file may have been edited.
    const std::string portrait = collapsedSlashes(t.portrait);
    if (t.present && IsSafeRelativePath(portrait) && FileExists(portrait)) {
      try {
        row.portrait->Picture->LoadFromFile(portrait);
      } catch (const std::exception&) {
        // A portrait that cannot be read leaves the row without one.
      }
    }
  }
}

void ThighscoresForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  setOctagonWindowRegion(this);
  MainGraphics::placeDoneImage(doneImage, this);
  readTable();
  showTable();
  // All button states go back to 0 before the first compose of this showing.
  spots_.buttonStates.setAllValues(0);
  composeScreen();
}

void ThighscoresForm::composeScreen() {
  // The message label's flag is the opposite of row 0's, so it is set whenever the top score is
  // not "0". Each row's seven controls get the flag exactly when that row's score caption is "0".
  noHighscoresYetLabel->ShowHint = rows[0].score->Caption != "0";
  for (Row& row : rows) {
    const bool hide = row.score->Caption == "0";
    for (TControl* c : std::initializer_list<TControl*>{row.number, row.name, row.scoreText, row.score,
                                                        row.electoralText, row.popularityText, row.portrait})
      c->ShowHint = hide;
  }
  clearFace(backBuffer_.get(), Color);
  TCanvas* c = backBuffer_->Canvas;
  formKit.skin().paintFrame(c, true, false, this);
  drawOctagonBorder(this, c);
  drawScreenTitle(c, "High Scores", ClientWidth);
  spots_.compose(c);
}

void ThighscoresForm::doneImageClick(TObject*) {
  playSound("sounds/form_close.wav", 1, formKit.soundOn);
  ModalResult = mrOk;
}

void ThighscoresForm::clearImageClick(TObject*) {
  // A top score of "0" means there is nothing to clear, so the question is not asked.
  if (rows[0].score->Caption == "0") return;
  if (!askYesNo("Are you sure you want to reset the High Scores?", this)) return;
  // After the defaults are written the file is read back, so the screen shows what was actually
  // stored, and Repaint asks for the form to be redrawn from the new buffer.
  report(table.writeDefaultTable(true));
  readTable();
  showTable();
  composeScreen();
  Repaint();
}
