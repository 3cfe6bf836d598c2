/*
 * Runs the spin-meisters newspaper screen. The form lays out three story rows under a banner and
 * shows one day's page at a time from a TSpinPage, which holds the texts, the day and the
 * command-point changes. preparePage rebuilds a page in order (default directions, texts, headline
 * fitting, window outline) on show and on each day change, while the point arrows only rerun
 * updateTexts and drawScreen. A one-second timer pulls the form to the front while it is shown,
 * and it pauses during the page's messages. The main screen opens the form either on day 0 or,
 * through showTurnNews, on the first day whose news box holds anything.
 */
#include "screens/campaign/spin_meisters_form.h"

#include "data/news_polls/news_box.h"
#include "engine/game_xml.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/region.h"
#include "platform/rtl/errors.h"
#include "screens/kit/close_picture.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_screen_host.h"
#include "shared/drawing.h"
#include "shared/messages.h"

namespace {

constexpr int kRowTops[3] = {175, 263, 352};
constexpr int kTextTops[3] = {184, 272, 361};
constexpr TColor kInk = clBlack;

// The eleven button pictures the form carries: three command-point coins,
// three take-back arrows, three add arrows, next day, previous day.
std::unique_ptr<TImageList> drawButtonIcons() {
  auto list = std::make_unique<TImageList>(32, 32);
  auto cell = [&list](const std::function<void(TCanvas*)>& draw) {
    TBitmap b(32, 32);
    // Each cell is painted on a fuchsia field that AddMasked takes as the mask colour, so only the
    // drawn shape shows.
    b.Canvas->Brush->Color = clFuchsia;
    b.Canvas->FillRect(Rect(0, 0, 32, 32));
    draw(b.Canvas);
    list->AddMasked(&b, clFuchsia);
  };
  // Triangles fill a size-by-size corner of the 32-pixel cell; with size 20, the up arrow's apex
  // is at (10, 1) and its base runs along y 17.
  auto arrow = [](TCanvas* c, TColor colour, bool up, int size) {
    c->Brush->Color = colour;
    c->Pen->Color = kInk;
    const int m = size / 2;
    if (up)
      c->Polygon({{m, 1}, {size - 2, size - 3}, {1, size - 3}});
    else
      c->Polygon({{1, 2}, {size - 2, 2}, {m, size - 2}});
  };
  // The order of additions fixes each picture's index: 0 to 2 coins, 3 to 5 take-back arrows, 6 to
  // 8 add arrows, 9 next day, 10 previous day. That is the same order in which buildControls
  // registers spots_.buttons.
  for (int i = 0; i < 3; ++i)
    cell([](TCanvas* c) {
      c->Brush->Color = RGB(230, 190, 40);
      c->Pen->Color = RGB(120, 90, 0);
      c->Ellipse(2, 2, 30, 30);
      c->Brush->Style = bsClear;
      c->Font->Color = kInk;
      c->Font->Size = 8;
      c->TextOut(16 - c->TextWidth("CP") / 2, 16 - c->TextHeight("CP") / 2, "CP");
    });
  for (int i = 0; i < 3; ++i) cell([&](TCanvas* c) { arrow(c, RGB(200, 40, 40), false, 20); });
  for (int i = 0; i < 3; ++i) cell([&](TCanvas* c) { arrow(c, RGB(40, 160, 40), true, 20); });
  cell([](TCanvas* c) {
    c->Brush->Color = clSilver;
    c->Pen->Color = kInk;
    c->Polygon({{2, 4}, {20, 4}, {20, 0}, {29, 12}, {20, 24}, {20, 20}, {2, 20}});
  });
  cell([](TCanvas* c) {
    c->Brush->Color = clSilver;
    c->Pen->Color = kInk;
    c->Polygon({{28, 4}, {10, 4}, {10, 0}, {1, 12}, {10, 24}, {10, 20}, {28, 20}});
  });
  return list;
}

}  // namespace

TspinMeistersForm::TspinMeistersForm(TComponent* owner, const TMainScreenView& view)
    : TForm(owner),
      view_(view),
      page_(std::make_unique<TSpinPage>(
          view.game, TScreenPrompts{[this](const std::string& text) { tell(text); },
                                    [this](const std::string& text) { return askYesNo(text, this); }})),
      backBuffer_(std::make_unique<TBitmap>()) {
  // One set of icons, in both states.
  spots_.onCells = drawButtonIcons();
  ClientWidth = 736;
  ClientHeight = 473;
  Color = clWhite;
  Cursor = 1;
  HelpContext = 2400;
  // KeyPreview hands keys to the form before any control, which lets FormKeyPress turn the space
  // key into Done.
  KeyPreview = true;
  buildControls();

  // The screen stays where it is, and clicks without the click sound.
  TFormMouse mouse = hotSpotMouse(spots_, nullptr, [this] { drawScreen(); });
  mouse.click = [this](TMouseButton, int x, int y) {
    clickHotSpotLists(&spots_.buttons, &spots_.images, x, y, false, nullptr, nullptr, mbLeft);
  };
  mouse.draggable = [] { return false; };
  wireSkinnedForm(
      this, [this](TObject* s) { FormShow(s); }, backBuffer_, std::move(mouse));
  OnKeyPress = [this](TObject* s, char& key) { FormKeyPress(s, key); };
  // Hiding the form stops the timer, so a hidden form is not brought to the front again.
  OnHide = [this](TObject*) { bringToFrontTimer->Enabled = false; };

  bringToFrontTimer = make<TTimer>();
  bringToFrontTimer->Enabled = false;
  bringToFrontTimer->Interval = 1000;
  // While the timer is enabled, the form brings itself to the front every second; FormShow
  // switches it on, and doneImageClick and OnHide switch it off.
  bringToFrontTimer->OnTimer = [this](TObject*) { BringToFront(); };

  formKit.enterProgramFolder();
  const std::string banner = "graphics/general/english/spin-meisters/daily-political-times.bmp";
  // A banner that fails to load is only reported, and the screen still opens without it.
  try {
    bannerImage->Picture->Bitmap->LoadFromFile(banner);
  } catch (const std::exception& e) {
    SystemMessageBox("Cannot load the picture \"" + banner + "\": " + e.what(), "File Error");
  }
  loadClosePicture(doneImage);
  // Each headline's design size and top are stored before any page changes them, with a band 73
  // pixels high for the lead headline and 36 for the others; fitHeadlines always starts from these
  // values.
  for (int r = 0; r < 3; ++r)
    layout_[r] = {headlineLabel[r]->Font->Size, headlineLabel[r]->Top, r == 0 ? 73 : 36};
  // The column captions are set and centred once here, because they do not change with the page.
  setCaptionTexts();
  backBuffer_->SetSize(ClientWidth, ClientHeight);
}

TspinMeistersForm::~TspinMeistersForm() = default;

void TspinMeistersForm::buildControls() {
  auto label = [this](int left, int top, int size = 8, const std::string& font = "Arial") {
    TLabel* l = make<TLabel>();
    l->SetBounds(left, top, 0, 0);
    l->Font->Name = font;
    l->Font->Size = size;
    l->Font->Color = kInk;
    l->Transparent = true;
    l->Visible = false;
    return l;
  };
  auto picture = [this](int left, int top, int width, int height) {
    TImage* image = make<TImage>();
    image->SetBounds(left, top, width, height);
    image->Visible = false;
    return image;
  };
  // A button's Tag holds its row, and the point handlers pass it to the page; clickable buttons
  // get cursor 2, while the others keep the form's cursor 1.
  auto button = [this, &picture](int left, int top, int width, int height, int tag, bool clickable,
                                  TNotifyEvent click) {
    TImage* b = picture(left, top, width, height);
    b->Tag = tag;
    b->Cursor = clickable ? 2 : 1;
    b->OnClick = std::move(click);
    return b;
  };

  doneImage = button(706, 11, 24, 24, 0, true, [this](TObject* s) { doneImageClick(s); });
  bannerImage = picture(33, 7, 673, 75);
  spots_.images = {doneImage, bannerImage};
  dateLabel = label(58, 78);
  volumeNumberLabel = label(0, 78);
  headlineLabel[0] = label(22, 92, 48, "Times New Roman");
  headlineLabel[1] = label(29, 217, 24, "Letter Gothic MT");
  headlineLabel[2] = label(29, 306, 24, "Letter Gothic MT");
  const int hudTops[3] = {168, 256, 345};
  for (int r = 0; r < 3; ++r) {
    HUDShape[r] = make<TShape>();
    HUDShape[r]->SetBounds(r == 0 ? 8 : 7, hudTops[r], 721, 45);
    HUDShape[r]->Brush->Color = clSilver;
    HUDShape[r]->Pen->Color = clSilver;
    HUDShape[r]->Visible = false;
    spots_.shapes.push_back(HUDShape[r]);
    playerImage[r] = picture(17, kRowTops[r], 32, 32);
    issueButton[r] = picture(323, kRowTops[r] - 1, 32, 32);
    whoAboutLabel[r] = label(57, kTextTops[r]);
    profileTextLabel[r] = label(147, kTextTops[r] - 10, 7);
    profileLabel[r] = label(157, kTextTops[r] + 2);
    spinTextLabel[r] = label(207, kTextTops[r] - 10, 7);
    spinLabel[r] = label(211, kTextTops[r] + 2);
    powerTextLabel[r] = label(259, kTextTops[r] - 10, 7);
    powerLabel[r] = label(269, kTextTops[r] + 2);
    issueFocusLabel[r] = label(365, kTextTops[r]);
    CPLabel[r] = label(620, kTextTops[r] + 1);
  }
  // The coins get no click handler and are not clickable.
  for (int r = 0; r < 3; ++r)
    CPIconButton[r] = button(527, kRowTops[r], 32, 32, r, false, nullptr);
  for (int r = 0; r < 3; ++r)
    decreaseCPButton[r] =
        button(567, kRowTops[r] + 7, 20, 20, r, true, [this](TObject* s) { decreaseCPLabel0Click(s); });
  for (int r = 0; r < 3; ++r)
    increaseCPButton[r] =
        button(591, kRowTops[r] + 7, 20, 20, r, true, [this](TObject* s) { increaseCPLabel0Click(s); });
  NextNewsBoxButton = button(91, 32, 30, 25, 0, true, [this](TObject* s) { NextNewsBoxButtonClick(s); });
  PreviousNewsBoxButton = button(56, 33, 30, 25, 0, true, [this](TObject* s) { PreviousNewsBoxButtonClick(s); });
  for (int r = 0; r < 3; ++r) spots_.buttons.push_back(CPIconButton[r]);
  for (int r = 0; r < 3; ++r) spots_.buttons.push_back(decreaseCPButton[r]);
  for (int r = 0; r < 3; ++r) spots_.buttons.push_back(increaseCPButton[r]);
  spots_.buttons.push_back(NextNewsBoxButton);
  spots_.buttons.push_back(PreviousNewsBoxButton);
  // Row by row, the values first, then the captions; the date and number last.
  for (int r = 0; r < 3; ++r)
    for (TLabel* l : {profileLabel[r], issueFocusLabel[r], spinLabel[r], whoAboutLabel[r], headlineLabel[r],
                      powerLabel[r], CPLabel[r]})
      spots_.labels.push_back(l);
  for (int r = 0; r < 3; ++r)
    for (TLabel* l : {profileTextLabel[r], spinTextLabel[r], powerTextLabel[r]}) spots_.labels.push_back(l);
  spots_.labels.push_back(dateLabel);
  spots_.labels.push_back(volumeNumberLabel);
}

void TspinMeistersForm::setCaptionTexts() {
  for (int r = 0; r < 3; ++r) {
    profileTextLabel[r]->Caption = "Profile:";
    spinTextLabel[r]->Caption = "Spin:";
    powerTextLabel[r]->Caption = "Power:";
  }
  // Each caption's centre over its column's row-0 value ("00" stands for
  // the value, which changes with the page).
  const std::pair<TLabel* (*)[3], TLabel* (*)[3]> columns[] = {
      {&profileTextLabel, &profileLabel}, {&spinTextLabel, &spinLabel}, {&powerTextLabel, &powerLabel}};
  for (auto [captions, values] : columns) {
    TLabel* value = (*values)[0];
    // For example, a value label at left 157 whose "00" measures 12 pixels gives a centre of 163,
    // and a caption 30 wide is then placed at 148.
    const int centre = value->Left + value->Canvas->TextWidth("00") / 2;
    for (int r = 0; r < 3; ++r) (*captions)[r]->Left = centre - (*captions)[r]->Width / 2;
  }
}

void TspinMeistersForm::tell(const std::string& text) {
  // The timer is switched off while the box is up, so the form does not come to the front over it,
  // and it is then restored to its earlier state rather than simply switched on.
  const bool running = bringToFrontTimer->Enabled;
  bringToFrontTimer->Enabled = false;
  showMessageBox(text, this);
  bringToFrontTimer->Enabled = running;
}

void TspinMeistersForm::FormShow(TObject*) {
  centreFormOnScreen(this);
  preparePage();
  updateDayButtons();
  spots_.buttonStates.setAllValues(0);
  drawScreen();
  playSound("sounds/paper.wav", 1, formKit.soundOn);
  // The timer starts only after the page has been prepared and drawn.
  bringToFrontTimer->Enabled = true;
}

void TspinMeistersForm::preparePage() {
  // Without a game nothing is prepared, and the window keeps the outline it had.
  if (!view_.game) return;
  page_->setDefaultDirections();
  updateTexts();
  // The outline follows the headlines as this page lays them out.
  fitHeadlines();
  shapeWindow();
}

void TspinMeistersForm::fitHeadlines() {
  const int maxWidth = ClientWidth - 50;
  for (int r = 0; r < 3; ++r) {
    TLabel* l = headlineLabel[r];
    // fitHeadlineSize starts from the stored design size and calls a probe that sets a trial point
    // size on the label and returns its width; the next line then sets the size it chose.
    const int size = fitHeadlineSize(l->Caption, layout_[r].size, maxWidth, [l](const std::string&, int points) {
      l->Font->Size = points;
      return static_cast<int>(l->Width);
    });
    l->Font->Size = size;
    // Each headline is centred across the 736-pixel form (a 500-pixel headline goes to left 118)
    // and vertically within its stored band.
    l->Left = ClientWidth / 2 - l->Width / 2;
    l->Top = layout_[r].top + (layout_[r].height - l->Height) / 2;
  }
}

void TspinMeistersForm::shapeWindow() {
  // The page's bottom edge depends on how many stories it has, on the second and third headlines'
  // tops, on the bottom of the last row's shape and on whether an election begins. Because the
  // headline tops feed into it, fitHeadlines has to run first; the window is then cut to that
  // outline.
  const int y = spinPageBottom(page_->storyCount(), headlineLabel[1]->Top, headlineLabel[2]->Top,
                               HUDShape[2]->Top + HUDShape[2]->Height, page_->anyElectionBegins());
  outline_ = spinPageOutline(ClientWidth, y);
  SetWindowRegion(TRegion::Polygon(outline_, ALTERNATE));
}

void TspinMeistersForm::updateTexts() {
  if (!view_.game) return;
  dateLabel->Caption = page_->dateText();
  volumeNumberLabel->Caption = page_->volumeText();
  // The volume text is right-aligned to x 679, whatever its length.
  volumeNumberLabel->Left = 679 - volumeNumberLabel->Width;
  for (int r = 0; r < 3; ++r) {
    const TSpinRowTexts row = page_->rowTexts(r);
    headlineLabel[r]->Caption = row.headline;
    profileLabel[r]->Caption = row.profile;
    whoAboutLabel[r]->Caption = row.subject;
    // The name ends before the profile's column.
    fitCaption(whoAboutLabel[r], profileTextLabel[r]->Left - 4 - whoAboutLabel[r]->Left);
    spinLabel[r]->Caption = row.spin;
    issueFocusLabel[r]->Caption = row.issue;
    powerLabel[r]->Caption = row.power;
    CPLabel[r]->Caption = row.cp;
    // The row's point buttons and coin take their ShowHint from the row's spinControls, and the
    // shape, captions and values below take theirs from whether the row is absent or an election
    // begins.
    for (TImage* b : {increaseCPButton[r], decreaseCPButton[r], CPIconButton[r]}) b->ShowHint = !row.spinControls;
    const bool bare = !row.present || row.electionBegins;
    for (TControl* c : {static_cast<TControl*>(HUDShape[r]), static_cast<TControl*>(profileTextLabel[r]),
                        static_cast<TControl*>(spinTextLabel[r]), static_cast<TControl*>(powerTextLabel[r]),
                        static_cast<TControl*>(profileLabel[r]), static_cast<TControl*>(spinLabel[r]),
                        static_cast<TControl*>(powerLabel[r])})
      c->ShowHint = bare;
  }
}

void TspinMeistersForm::updateDayButtons() {
  NextNewsBoxButton->ShowHint = page_->nextHidden();
  PreviousNewsBoxButton->ShowHint = page_->previousHidden();
}

void TspinMeistersForm::drawScreen() {
  TBitmap* bitmap = backBuffer_.get();
  clearFace(bitmap, Color);
  TCanvas* c = bitmap->Canvas;
  spots_.compose(c);
  TGameXml* game = view_.game;
  if (!game) return;
  for (int r = 0; r < page_->storyCount(); ++r) {
    const TSpinRowTexts row = page_->rowTexts(r);
    // A focus of -1 skips the row entirely, so it gets neither an issue icon nor a portrait.
    if (row.focus == -1) continue;
    const int x = issueButton[r]->Left, y = issueButton[r]->Top;
    // Focus values above 3 get a black square behind the icon, and the icon itself is drawn only
    // when the image list holds that index.
    if (row.focus > 3) {
      c->Brush->Color = clBlack;
      c->FillRect(Bounds(x, y, 32, 32));
    }
    if (view_.issueImages && row.focus < view_.issueImages->Count()) view_.issueImages->Draw(c, x, y, row.focus);
    if (row.whoAbout != -1)
      game->drawPlayerGraphicPlain(2, row.whoAbout, bitmap, playerImage[r]->Left, playerImage[r]->Top, false);
  }
}

void TspinMeistersForm::refresh() {
  updateTexts();
  drawScreen();
  Repaint();
}

void TspinMeistersForm::increaseCPLabel0Click(TObject* sender) {
  // The Tag is the row set in buildControls; the page decides whether a point moves, and the
  // screen is refreshed only when it does.
  if (page_->addPoint(static_cast<TControl*>(sender)->Tag)) refresh();
}

void TspinMeistersForm::decreaseCPLabel0Click(TObject* sender) {
  if (page_->takeBackPoint(static_cast<TControl*>(sender)->Tag)) refresh();
}

void TspinMeistersForm::NextNewsBoxButtonClick(TObject*) {
  // A hidden arrow ignores clicks; after the day changes, preparePage rebuilds the texts,
  // headlines and outline before the new page is drawn.
  if (page_->nextHidden()) return;
  ++page_->day;
  updateDayButtons();
  preparePage();
  drawScreen();
  Repaint();
}

void TspinMeistersForm::PreviousNewsBoxButtonClick(TObject*) {
  if (page_->previousHidden()) return;
  --page_->day;
  updateDayButtons();
  preparePage();
  drawScreen();
  Repaint();
}

void TspinMeistersForm::doneImageClick(TObject*) {
  bringToFrontTimer->Enabled = false;
  ModalResult = mrOk;
}

void TspinMeistersForm::FormKeyPress(TObject* sender, char& key) {
  // Only the space key closes the form, and it is cleared so that no control receives it.
  if (key != ' ') return;
  key = 0;
  doneImageClick(sender);
}

namespace {

void showSpin(TMainScreenHost& host, const TMainScreenView& view, int day) {
  {
    TspinMeistersForm form(host.mainForm(), view);
    // The day is set before ShowModal, so FormShow prepares that day's page; the form is destroyed
    // at the end of the block, before the HUD is refreshed.
    form.setDay(day);
    form.ShowModal();
    host.mainForm()->Update();
  }
  host.refreshHud();
}

}  // namespace

void spinButtonClick(TMainScreenHost& host, const TMainScreenView& view) {
  if (!host.game() || !host.game()->currentPlayer) return;
  showSpin(host, view, 0);
}

bool showTurnNews(TMainScreenHost& host, const TMainScreenView& view) {
  TGameXml* game = host.game();
  if (!game || !game->currentPlayer) return false;
  // Days are tried in order, and the first one whose news box has entries opens; the result tells
  // whether any page was shown.
  for (int day = 0; day < game->getNumNewsBoxes(); ++day)
    if (game->getNewsBox(day)->GetCount() > 0) {
      showSpin(host, view, day);
      return true;
    }
  return false;
}
