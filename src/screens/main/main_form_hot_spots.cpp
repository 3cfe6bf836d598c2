// The main screen's controls as tables of plain values: the button hot
// spots with their pictures and help texts, the icon hot spots, images,
// shapes and labels in drawing order. The form is built from the tables;
// positions can be read and reviewed here in one place.
#include <string>

#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_form.h"

namespace {

// Cursor index given to controls that respond to a click. The icon hot spots and most images get
// index 1 instead, and the map image is switched to this one after it is made.
constexpr int kClickable = 2;
// Default colour of every kLabels row that names no colour of its own, and of the never-drawn
// member of the change-percentage group.
constexpr TColor kLabelGreen = RGB(128, 255, 128);
// Used by the title label and by moraleLabel, whose caption becomes the first part of the footer
// line that drawScreen writes.
constexpr TColor kTitleBlue = RGB(45, 150, 255);

// One row per picture button. createControls makes a TButton for each row and stores it through
// member. loadButtonPictures reads picture in the same order, and buildControlLists copies the
// buttons into buttonHotSpots in that order, so row i, picture cell i, buttonHotSpots[i] and
// buttonStates[i] all belong to the same button.
struct ButtonSpot {
  // Pointer to the form member that receives the made button; createControls assigns it with
  // this->*member.
  TButton* TmainForm::*member;
  // Bounds in form pixels, passed unchanged to SetBounds. The picture cells are 125 by 32 whatever
  // the button's own size.
  int left, top, width, height;
  // Base name of the picture files: loadButtonPictures appends "-on.bmp" and "-off.bmp". Rows may
  // share a name, as both pairs of arrow buttons do, and the repeats stay in the list so cell
  // positions keep matching the rows.
  const char* picture;
  // Copied into the button's Hint; the done, close and arrow buttons get an empty string.
  const char* hint;
};

// Index = picture cell. The ballot help text on the padlock would make the
// map renderer take a hover over the padlock for a hover over the ballot
// button, so the padlock has a text of its own.
const ButtonSpot kButtons[TmainForm::kButtonCount] = {
    {&TmainForm::adsButton, 532, 416, 125, 32, "ads", "Ads can run in a large number of areas."},
    {&TmainForm::platformButton, 660, 416, 125, 32, "platform",
     "Your platform can give you bonuses/penalties on issues."},
    {&TmainForm::fsButton, 660, 544, 125, 32, "fs",
     "Foot Soldiers go to work in a particular state, and also give a get-out-the-vote bonus."},
    {&TmainForm::optionsButton, 16, 415, 110, 23, "options", "Game options."},
    {&TmainForm::graphsButton, 130, 415, 110, 23, "graphs", "Look at a popularity graph."},
    {&TmainForm::playersButton, 532, 544, 125, 32, "players",
     "Check player information, form coalitions, and plant spies."},
    {&TmainForm::recapButton, 244, 415, 110, 23, "recap", "Summary of what happened last turn."},
    {&TmainForm::fsViewingModeButton, 482, 376, 32, 32, "foot-soldiers-viewing-mode",
     "Click to remain / not remain in Foot Soldier viewing mode once mouse moves off button."},
    {&TmainForm::adViewingModeButton, 451, 376, 32, 32, "ad-viewing-mode",
     "Click to remain / not remain in Ad viewing mode once mouse moves off button."},
    {&TmainForm::doneButton, 16, 554, 110, 23, "done-turn", ""},
    {&TmainForm::regionalMomentumButton, 644, 348, 125, 32, "mo",
     "Positive momentum gains you undecided voters, negative loses your own voters."},
    {&TmainForm::endorsersButton, 660, 448, 125, 32, "endorsers",
     "Endorsers can give your campaign a momentum bonus, footsoldiers, or cash."},
    {&TmainForm::themeButton, 660, 512, 125, 32, "theme",
     "Pick issues for your campaign theme, and you will get bonuses on those issues."},
    {&TmainForm::crusadersButton, 660, 480, 125, 32, "crusaders",
     "Crusaders will travel from region to region, campaigning for you."},
    {&TmainForm::pollingButton, 532, 448, 125, 32, "polling",
     "Private polling can give you a leg up on your competitors."},
    {&TmainForm::spinButton, 532, 480, 125, 32, "spin-news",
     "Spinning news articles is crucial to winning the election."},
    {&TmainForm::researchButton, 532, 512, 125, 32, "research",
     "You can research insights into issues, or try to find scandals on your opponents."},
    {&TmainForm::closeButton, 769, 5, 17, 15, "close-button", ""},
    {&TmainForm::lessTargetingPointsButton, 40, 235, 40, 21, "left-arrow",
     "Decrease targeting points available. To target a seat, click the 'Seats' button."},
    {&TmainForm::moreTargetingPointsButton, 240, 235, 40, 21, "right-arrow",
     "Increase targeting points available. Uses a CP. To target a seat, click the 'Seats' button."},
    {&TmainForm::percentagesUpButton, 535, 162, 24, 14, "up-arrow", ""},
    {&TmainForm::percentagesDownButton, 534, 178, 24, 14, "down-arrow", ""},
    {&TmainForm::helpButton, 18, 32, 32, 32, "help", "Click for Help."},
    {&TmainForm::momentumViewingModeButton, 417, 376, 32, 32, "momentum-viewing-mode",
     "Click to remain / not remain in Momentum viewing mode once mouse moves off button."},
    {&TmainForm::ballotViewingModeButton, 388, 376, 32, 32, "ballot-viewing-mode",
     "Click to remain / not remain in Ballot viewing mode once mouse moves off button."},
    {&TmainForm::previousPartyButton, 535, 112, 24, 14, "up-arrow", ""},
    {&TmainForm::nextPartyButton, 534, 128, 24, 14, "down-arrow", ""},
    {&TmainForm::PredictionToolButton, 394, 544, 125, 32, "prediction-tool",
     "Change percentages to predict election outcomes."},
    {&TmainForm::strategyButton, 266, 544, 125, 32, "strategy",
     "Selecting the optimal strategy for victory is crucial to any campaign."},
    {&TmainForm::PollModeButton, 534, 204, 24, 24, "primaries",
     "Click to toggle between primaries and general election poll data."},
    {&TmainForm::LeaderActivityButton, 450, 447, 44, 32, "activity-leader",
     "Click here to set Leader activities for the turn."},
    {&TmainForm::ViceLeaderActivityButton, 449, 487, 44, 32, "activity-vice-leader",
     "Click here to set Vice-Leader activities for the turn."},
    {&TmainForm::MainViewModeButton, 355, 376, 32, 32, "default-viewing-mode",
     "Click to remain / not remain in Normal viewing mode once mouse moves off button."},
    {&TmainForm::LockedSeatsButton, 543, 366, 17, 20, "lock", "Click to see the delegates each candidate has confirmed."},
};

// One row per icon hot spot. The row's index is also the cell drawIconCell paints for it and the
// cell drawScreen draws at iconHotSpots[i]. A row moved in the table therefore needs its case in
// drawIconCell moved with it.
struct IconSpot {
  TButton* TmainForm::*member;
  // Top-left corner only: createControls gives every icon a 32 by 32 box and then widens evButton
  // to 90 by 154.
  int left, top;
  const char* hint;
};
// Shared by the three money icons, which all stand at 248, 446. drawScreen draws only the icons
// whose ShowHint is false, so that flag decides which of them appears.
constexpr const char* kMoneyHint =
    "How much money you have available, and the change in money available since last turn.";
// Shared by the economy button and the region flag button.
constexpr const char* kEconomyHint = "A good economy helps the candidate from the incumbent party in Barnstorming.";

// Index = cell of buttonIconImageList. The seats button covers the whole
// seats panel, so that the seat bar beside it is centred on the panel.
const IconSpot kIcons[TmainForm::kIconCount] = {
    {&TmainForm::regionalMomentumIconButton, 636, 244, "Momentum in this state, by player."},
    {&TmainForm::regionalFSIconButton, 712, 244, "How many Foot Soldiers are in this state, by player."},
    {&TmainForm::regionalAdsIconButton, 674, 244, "How many Ads being broadcast in this state, by player."},
    {&TmainForm::regionalCrusadersIconButton, 750, 244, "How many Crusaders are currently in this state, by player."},
    {&TmainForm::battlegroundIconButton, 596, 352,
     "Battleground states are where the election is close between the top two candidates."},
    {&TmainForm::fsHUDIconButton, 16, 410, "You are currently creating at least 1 Foot Soldier."},
    // The three work icons stand in the free column between the activity
    // buttons and the command buttons: the row beside Done holds the running
    // mate's name and whereabouts. Research comes last, under the running
    // mate's activity button, its figure in the icon's lower right corner.
    {&TmainForm::crusadersHUDIconButton, 494, 443, "You are currently creating a Crusader."},
    {&TmainForm::adsHUDIconButton, 494, 476, "You are currently creating an ad."},
    {&TmainForm::researchHUDIconButton, 494, 509, "You are currently doing research."},
    {&TmainForm::cpIconButton, 248, 478,
     "How many Command Points you have used / have available this turn. Unused CPs make money."},
    {&TmainForm::moneyIconButton, 248, 446, kMoneyHint},
    {&TmainForm::epIconButton, 248, 510,
     "How many Energy Points you have left. If this goes too low, you might start making gaffes."},
    {&TmainForm::evButton, 537, 235,
     "Electoral votes, by player. Last number is electoral votes in battleground (too close to call) states."},
    {&TmainForm::economyButton, 632, 384, kEconomyHint},
    {&TmainForm::moneyEuroIconButton, 248, 446, kMoneyHint},
    {&TmainForm::moneyPoundIconButton, 248, 446, kMoneyHint},
    {&TmainForm::regionFlagButton, 699, 74, kEconomyHint},
};

// One row per shape. createControls makes the shapes in table order, and buildControlLists copies
// them in the same order into shapes, the list drawScreen hands to composeHotSpots.
struct ShapeSpot {
  TShape* TmainForm::*member;
  int left, top, width, height;
  TShapeType kind;
  // Outline colour, set on the shape's Pen.
  TColor pen;
  // Any value other than clNone becomes the brush colour, and the brush style is left as the new
  // shape has it.
  TColor brush;  // clNone: clear
};
// Frame colour of most shapes. The seat rows use a darker blue, and the undecided poll row a white
// pen.
constexpr TColor kFrame = RGB(0, 0, 160);
// Drawing order.
const ShapeSpot kShapes[] = {
    {&TmainForm::regionalPercentageShape0, 564, 141, 94, 16, stRectangle, kFrame, clNone},
    {&TmainForm::regionalPercentageShape1, 564, 159, 94, 16, stRectangle, kFrame, clNone},
    {&TmainForm::regionalPercentageShape2, 564, 177, 94, 16, stRectangle, kFrame, clNone},
    {&TmainForm::regionalPercentageShape3, 564, 195, 94, 16, stRectangle, kFrame, clNone},
    {&TmainForm::regionalPercentageShape, 564, 213, 94, 16, stRectangle, clWhite, clNone},
    {&TmainForm::upperRightTop_TSh, 530, 29, 256, 3, stRectangle, kFrame, kFrame},
    {&TmainForm::upperRightLeft_TSh, 530, 29, 3, 382, stRectangle, kFrame, kFrame},
    {&TmainForm::upperRightRight_TSh, 783, 29, 3, 382, stRectangle, kFrame, kFrame},
    {&TmainForm::upperRightMiddleLeftShape, 530, 108, 256, 2, stRectangle, kFrame, kFrame},
    {&TmainForm::upperRightLowerLeft_TSh, 530, 231, 256, 2, stRectangle, kFrame, kFrame},
    {&TmainForm::upperRightBottom_TSh, 530, 408, 256, 3, stRectangle, kFrame, kFrame},
    {&TmainForm::electoralVotesShape, 537, 235, 90, 154, stRoundRect, kFrame, clNone},
    {&TmainForm::electoralVotesShape0, 541, 259, 82, 17, stRectangle, RGB(0, 0, 96), clNone},
    {&TmainForm::electoralVotesShape1, 541, 280, 82, 17, stRectangle, RGB(0, 0, 96), clNone},
    {&TmainForm::electoralVotesShape2, 541, 301, 82, 17, stRectangle, RGB(0, 0, 96), clNone},
    {&TmainForm::electoralVotesShape3, 541, 322, 82, 17, stRectangle, RGB(0, 0, 96), clNone},
    {&TmainForm::electoralVotesShape4, 541, 343, 82, 17, stRectangle, RGB(0, 0, 96), clNone},
    {&TmainForm::economy_TSh, 632, 385, 152, 20, stRoundRect, kFrame, RGB(0, 0, 40)},
    {&TmainForm::epOuterShape, 282, 525, 65, 13, stRectangle, clWhite, clBlack},
    {&TmainForm::epInnerShape, 283, 526, 64, 11, stRectangle, clNavy, clNavy},
    {&TmainForm::playerPortrait_TSh, 371, 445, 77, 89, stRectangle, kFrame, clNone},
    {&TmainForm::TSh48, 246, 442, 202, 100, stRoundRect, kFrame, clNone},
    {&TmainForm::flag_TSh, 697, 72, 42, 32, stRectangle, kFrame, clNone},
    {&TmainForm::map_TSh, 16, 28, 503, 383, stRectangle, kFrame, clNone},
    {&TmainForm::PollModeShape, 533, 203, 26, 26, stRectangle, clYellow, clNone},
    {&TmainForm::applicationTitleShape, 16, 2, 768, 24, stRoundRect, kFrame, RGB(0, 0, 40)},
    {&TmainForm::applicationFooterShape, 16, 577, 768, 20, stRoundRect, kFrame, clNone},
};

// One row per drawn label. The three trailing fields have defaults, so a row that gives only a
// position gets an 8-point green regular font. A row that sets colour must also give size, and one
// that sets bold must give both. Each row's top is one or two pixels below the shape it sits in:
// for example, the poll rows are at 142 inside the frames at 141.
struct LabelSpot {
  TLabel* TmainForm::*member;
  int left, top;
  int size = 8;
  TColor colour = kLabelGreen;
  bool bold = false;
};
// Drawing order; rows of the poll panel at 142, 160, 178, 196 (undecided
// 214), of the seats panel at 261 .. 345, campaign rows at 279 .. 327.
const LabelSpot kLabels[] = {
    {&TmainForm::dateLabel, 539, 40},
    {&TmainForm::daysLeftLabel, 539, 56},
    {&TmainForm::regionLabel, 539, 76, 8, clWhite, true},
    {&TmainForm::howMuchAheadLabel, 539, 92},
    {&TmainForm::electoralVotesLabel, 539, 92},
    {&TmainForm::NamePercentage0Label, 568, 142},
    {&TmainForm::NamePercentage1Label, 568, 160},
    {&TmainForm::NamePercentage2Label, 568, 178},
    {&TmainForm::NamePercentage3Label, 568, 196},
    {&TmainForm::NamePercentageUndecidedLabel, 568, 214},
    {&TmainForm::publicPollPercentagesLabel0, 742, 142},
    {&TmainForm::publicPollPercentagesLabel1, 742, 160},
    {&TmainForm::publicPollPercentagesLabel2, 742, 178},
    {&TmainForm::publicPollPercentagesLabel3, 742, 196},
    {&TmainForm::publicPollUndecidedPercentageLabel, 742, 214},
    {&TmainForm::numRegionalPercentage1Label, 665, 142},
    {&TmainForm::numRegionalPercentage2Label, 665, 160},
    {&TmainForm::numRegionalPercentage3Label, 665, 178},
    {&TmainForm::numRegionalPercentage4Label, 665, 196},
    {&TmainForm::PercentageUndecidedLabel, 665, 214},
    {&TmainForm::changeRegionalPercentage1Label, 710, 142},
    {&TmainForm::changeRegionalPercentage2Label, 710, 160},
    {&TmainForm::changeRegionalPercentage3Label, 710, 178},
    {&TmainForm::changeRegionalPercentage4Label, 710, 196},
    {&TmainForm::changeRegionalPercentageUndecidedLabel, 710, 214},
    {&TmainForm::mmtLabel0, 645, 279},
    {&TmainForm::mmtLabel1, 645, 295},
    {&TmainForm::mmtLabel2, 645, 311},
    {&TmainForm::mmtLabel3, 645, 327},
    {&TmainForm::fsLabel0, 725, 279},
    {&TmainForm::fsLabel1, 725, 295},
    {&TmainForm::fsLabel2, 725, 311},
    {&TmainForm::fsLabel3, 725, 327},
    {&TmainForm::adsLabel0, 683, 279},
    {&TmainForm::adsLabel1, 683, 295},
    {&TmainForm::adsLabel2, 683, 311},
    {&TmainForm::adsLabel3, 683, 327},
    {&TmainForm::cLabel0, 759, 279},
    {&TmainForm::cLabel1, 759, 295},
    {&TmainForm::cLabel2, 759, 311},
    {&TmainForm::cLabel3, 759, 327},
    {&TmainForm::electoralVotesTextLabel, 560, 240, 8, clWhite},
    {&TmainForm::numElectVotes1stLabel, 547, 261, 9},
    {&TmainForm::numElectVotes2ndLabel, 547, 282, 9},
    {&TmainForm::numElectVotes3rdLabel, 547, 303, 9},
    {&TmainForm::numElectVotes4thLabel, 547, 324, 9},
    {&TmainForm::numElectVotesTooCloseLabel, 547, 345, 9, clWhite},
    // Below the battleground mark, which stands at the right of its row.
    {&TmainForm::numConstituenciesTotalLabel, 560, 374},
    {&TmainForm::changeElectVotes1stLabel, 595, 261},
    {&TmainForm::changeElectVotes2ndLabel, 595, 282},
    {&TmainForm::changeElectVotes3rdLabel, 595, 303},
    {&TmainForm::changeElectVotes4thLabel, 595, 324},
    {&TmainForm::changeElectVotesTooCloseLabel, 595, 345},
    {&TmainForm::economyLabel, 640, 389, 7},
    {&TmainForm::LeaderNameLabel, 360, 413, 8, clWhite, true},
    {&TmainForm::ViceLeaderNameLabel, 132, 553, 8, clWhite, true},
    // A size smaller, so that it ends before the portrait.
    {&TmainForm::cpTitleLabel, 282, 479, 7},
    {&TmainForm::cpLabel, 282, 493},
    {&TmainForm::moneyLabel, 282, 447},
    {&TmainForm::moneyChangeLabel, 282, 461},
    {&TmainForm::energyLabel, 282, 511},
    {&TmainForm::energyPerTurnLabel, 300, 525, 8, clWhite},
    {&TmainForm::WhereLeaderLabel, 360, 428},
    {&TmainForm::WhereViceLeaderLabel, 132, 566},
    {&TmainForm::targetingPointsLabel, 100, 239},
    {&TmainForm::kelmLabel, 400, 8},
    {&TmainForm::applicationTitleLabel, 26, 6, 10, kTitleBlue, true},
    {&TmainForm::displayHelpLabel, 24, 580},
    {&TmainForm::partyNameLabel, 565, 117},
    {&TmainForm::HighscoreLabel, 380, 520},
    {&TmainForm::TimeRemainingLabel, 600, 8},
};

// Gives a label an Arial font of the given size and colour and makes it transparent, so the shape
// or image under it shows through.
void setFont(TLabel* label, int size, TColor colour, bool bold) {
  label->Font->Name = "Arial";
  label->Font->Size = size;
  label->Font->Color = colour;
  // Only bold is ever set; false leaves whatever style the new label already has.
  if (bold) label->Font->Style = TFontStyles{fsBold};
  label->Transparent = true;
}

// The 17 icon cells: simple marks drawn on the mask colour.
void drawIconCell(TCanvas* c, int index) {
  // Every pixel starts as clFuchsia, the colour loadButtonPictures passes to AddMasked, so
  // whatever a case leaves unpainted comes out transparent in the image list.
  c->Brush->Style = bsSolid;
  c->Brush->Color = clFuchsia;
  c->FillRect(Rect(0, 0, 32, 32));
  c->Pen->Width = 1;
  // Black-outlined ellipse filled with fill, inside the box from l, t to r, b.
  auto disc = [&](TColor fill, int l, int t, int r, int b) {
    c->Pen->Color = clBlack;
    c->Brush->Color = fill;
    c->Ellipse(l, t, r, b);
  };
  // Same as disc, but a rectangle.
  auto box = [&](TColor fill, int l, int t, int r, int b) {
    c->Pen->Color = clBlack;
    c->Brush->Color = fill;
    c->Rectangle(l, t, r, b);
  };
  // Centres text on the 32 by 32 cell: a text 10 wide and 18 high starts at 11, 7. The brush is
  // cleared so the mark under the text stays visible, then set back to solid for any later mark.
  auto letter = [&](const char* text, TColor colour, int size = 12) {
    c->Brush->Style = bsClear;
    c->Font->Name = "Arial";
    c->Font->Size = size;
    c->Font->Style = TFontStyles{fsBold};
    c->Font->Color = colour;
    const int w = c->TextWidth(text), h = c->TextHeight(text);
    c->TextOut(16 - w / 2, 16 - h / 2, text);
    c->Brush->Style = bsSolid;
  };
  // Each case matches the kIcons row with the same index.
  switch (index) {
    case 0: disc(RGB(255, 128, 0), 6, 6, 26, 26); letter("M", clBlack); break;
    case 1: disc(RGB(0, 160, 0), 6, 6, 26, 26); letter("F", clWhite); break;
    case 2: box(RGB(255, 255, 128), 6, 8, 26, 24); letter("A", clBlack); break;
    case 3: disc(RGB(160, 0, 160), 6, 6, 26, 26); letter("C", clWhite); break;
    // The battleground mark ends above the seat total's line.
    case 4: box(RGB(255, 255, 255), 8, 8, 24, 22); letter("!", clRed, 11); break;
    // The four work icons, rows 5 to 8, share one blue square and differ only by their letter,
    // picked with index - 5.
    case 5: case 6: case 7: case 8: {
      const char* marks[] = {"F", "C", "A", "R"};
      box(RGB(0, 96, 160), 3, 3, 29, 29);
      letter(marks[index - 5], clWhite);
      break;
    }
    case 9: disc(RGB(128, 255, 255), 6, 6, 26, 26); letter("CP", clBlack, 8); break;
    case 10: disc(RGB(255, 215, 0), 5, 5, 27, 27); letter("$", clBlack); break;
    // A narrow upright bar, 8 wide and 24 high, with a smaller letter to fit inside it.
    case 11: box(RGB(0, 0, 128), 12, 4, 20, 28); letter("E", clYellow, 9); break;
    // The seats and economy buttons lie over their panels' texts: no mark.
    case 12: case 13: break;
    // Rows 14 and 15 are the other two money icons. They share row 10's gold disc and differ only
    // by their mark.
    case 14: disc(RGB(255, 215, 0), 5, 5, 27, 27); letter("\xE2\x82\xAC", clBlack); break;
    case 15: disc(RGB(255, 215, 0), 5, 5, 27, 27); letter("\xC2\xA3", clBlack); break;
    default: break;  // the region flag: its picture is drawn over it
  }
}

}  // namespace

// Makes every control from the tables and stores each one through its member pointer.
// buildControlLists, the label groups and drawScreen read those members, so this must run before
// any of them.
void TmainForm::createControls() {
  for (const ButtonSpot& b : kButtons) {
    TButton* button = make<TButton>();
    button->SetBounds(b.left, b.top, b.width, b.height);
    // Picture buttons all take the clickable cursor; icons below take cursor 1.
    button->Cursor = kClickable;
    button->Hint = b.hint;
    // Writes the new button into the form member named by the row.
    this->*b.member = button;
  }
  for (const IconSpot& i : kIcons) {
    TButton* icon = make<TButton>();
    icon->SetBounds(i.left, i.top, 32, 32);
    // Icons take cursor 1; only evButton is switched to kClickable below.
    icon->Cursor = 1;
    icon->Hint = i.hint;
    this->*i.member = icon;
  }
  // Widens the electoral-votes icon to the seats panel's full box, the same as
  // electoralVotesShape. drawSeatBar centres its bar on this box.
  evButton->SetBounds(537, 235, 90, 154);
  evButton->Cursor = kClickable;

  // Makes one image with cursor 1 and the given hint, and returns it for the caller to store.
  auto image = [this](int left, int top, int width, int height, const char* hint) {
    TImage* made = make<TImage>();
    made->SetBounds(left, top, width, height);
    made->Cursor = 1;
    made->Hint = hint;
    return made;
  };
  backgroundImage = image(0, 0, 800, 600, "Press the F1 key at any time for help.");
  capitolImage = image(16, 442, 227, 108, "");
  // The portrait lies one pixel inside playerPortrait_TSh on every side, and the map image
  // likewise inside map_TSh, so their frames stay visible.
  portraitImage = image(372, 446, 75, 87, "Go get 'em, PM-To-Be!");
  mapImage = image(17, 29, 501, 381,
                   "Click on a province/territory to select that province/territory, or on the empty space to select "
                   "the entire country.");
  mapImage->Cursor = kClickable;
  // Sized again in redrawAll to the player's map icon before its picture is drawn.
  pIconImage = image(0, 0, 17, 25, "Your presidential candidate map icon.");

  for (const ShapeSpot& s : kShapes) {
    TShape* shape = make<TShape>();
    shape->SetBounds(s.left, s.top, s.width, s.height);
    shape->Shape = s.kind;
    shape->Pen->Color = s.pen;
    // A clNone brush becomes a clear brush, so only the outline is drawn.
    if (s.brush == clNone)
      shape->Brush->Style = bsClear;
    else
      shape->Brush->Color = s.brush;
    this->*s.member = shape;
  }
  // The curtain between hot-seat players: everything below the title bar.
  nextPlayerShape = make<TShape>();
  // Spans 800 by 577 from y 23 down to the bottom of the 800 by 600 face.
  nextPlayerShape->SetBounds(0, 23, 800, 577);
  nextPlayerShape->Shape = stRectangle;
  nextPlayerShape->Brush->Color = clNavy;
  nextPlayerShape->Pen->Color = clNavy;
  // ShowHint serves as the hidden flag here: drawScreen draws the curtain only while it is false,
  // so the curtain starts hidden.
  nextPlayerShape->ShowHint = true;

  for (const LabelSpot& l : kLabels) {
    TLabel* label = make<TLabel>();
    // Labels get only a position here; the font comes from setFont and the caption later.
    label->Left = l.left;
    label->Top = l.top;
    setFont(label, l.size, l.colour, l.bold);
    this->*l.member = label;
  }
  // Members of a group or sources of another label's font, never drawn.
  changeRegionalPercentageNoneLabel = make<TLabel>();
  // moraleLabel and helpLabel hold the two parts of the footer line that drawScreen writes into
  // displayHelpLabel. refreshHud copies helpLabel's font onto the footer and time labels.
  moraleLabel = make<TLabel>();
  helpLabel = make<TLabel>();
  setFont(changeRegionalPercentageNoneLabel, 8, kLabelGreen, false);
  setFont(moraleLabel, 8, kTitleBlue, false);
  setFont(helpLabel, 8, clYellow, false);
  // The only caption given when the controls are made.
  cpTitleLabel->Caption = "Command Points:";
}

// Loads the on and off picture lists for the buttons from files under the "main/" prefix, then
// paints the icon strip.
void TmainForm::loadButtonPictures() {
  std::vector<std::string> names;
  // names keeps kButtons' order, repeats included, so cell i of both lists belongs to kButtons[i].
  for (const ButtonSpot& b : kButtons) names.emplace_back(b.picture);
  // Both lists use 125 by 32 cells, the size of the largest buttons, for every button.
  buttonOnImages = std::make_unique<TImageList>(125, 32);
  buttonOffImages = std::make_unique<TImageList>(125, 32);
  MainGraphics::loadImageList(buttonOnImages.get(), 125, 32, names, buttonPicturePrefix("main/"), true, "-on.bmp");
  MainGraphics::loadImageList(buttonOffImages.get(), 125, 32, names, buttonPicturePrefix("main/"), true, "-off.bmp");

  // The form's own pictures: the icon strip and the backdrop.
  buttonIconImageList = std::make_unique<TImageList>(32, 32);
  // Cells are appended in index order, so cell i of buttonIconImageList is the one painted for
  // kIcons row i.
  for (int i = 0; i < kIconCount; ++i) {
    // A fresh 32 by 32 bitmap on each pass, handed to AddMasked with clFuchsia as the transparent
    // colour.
    TBitmap cell;
    cell.SetSize(32, 32);
    drawIconCell(cell.Canvas, i);
    buttonIconImageList->AddMasked(&cell, clFuchsia);
  }
}

void TmainForm::setLabelTexts() {
  NamePercentageUndecidedLabel->Caption = "Undecided:";
  // kelmLabel starts empty; redrawAll centres it each time it runs.
  kelmLabel->Caption.clear();
}

void TmainForm::loadCursors() { formKit.loadCursors(); }

// Gathers the per-row label groups from the members createControls set. electVotesLabels holds
// four labels without the too-close one, while changeElectVotesLabels holds five with it.
// changeRegionalPercentageLabels holds six, ending with the undecided label and the never-drawn
// None label. regionalPercentageShapes lists only the four party frames, not the undecided one.
void TmainForm::assignLabelGroups() {
  electVotesLabels = {numElectVotes1stLabel, numElectVotes2ndLabel, numElectVotes3rdLabel, numElectVotes4thLabel};
  changeElectVotesLabels = {changeElectVotes1stLabel, changeElectVotes2ndLabel, changeElectVotes3rdLabel,
                            changeElectVotes4thLabel, changeElectVotesTooCloseLabel};
  namePercentageLabels = {NamePercentage0Label, NamePercentage1Label, NamePercentage2Label, NamePercentage3Label};
  regionalPercentageLabels = {numRegionalPercentage1Label, numRegionalPercentage2Label, numRegionalPercentage3Label,
                              numRegionalPercentage4Label};
  changeRegionalPercentageLabels = {changeRegionalPercentage1Label, changeRegionalPercentage2Label,
                                    changeRegionalPercentage3Label, changeRegionalPercentage4Label,
                                    changeRegionalPercentageUndecidedLabel, changeRegionalPercentageNoneLabel};
  publicPollLabels = {publicPollPercentagesLabel0, publicPollPercentagesLabel1, publicPollPercentagesLabel2,
                      publicPollPercentagesLabel3};
  momentumLabels = {mmtLabel0, mmtLabel1, mmtLabel2, mmtLabel3};
  footSoldierLabels = {fsLabel0, fsLabel1, fsLabel2, fsLabel3};
  crusaderLabels = {cLabel0, cLabel1, cLabel2, cLabel3};
  adsLabels = {adsLabel0, adsLabel1, adsLabel2, adsLabel3};
  regionalPercentageShapes = {regionalPercentageShape0, regionalPercentageShape1, regionalPercentageShape2,
                              regionalPercentageShape3};
}

// The tables hold the English texts; the designer's texts of the other
// controls are the same here, so only the done button's width is left.
void TmainForm::setHoverTexts() { doneButton->Width = 110; }

// Fills the lists that drawScreen and the mouse handlers walk, from the members createControls set
// and in table order, so it must run after createControls.
void TmainForm::buildControlLists() {
  buttonHotSpots.clear();
  // In kButtons order, which keeps buttonHotSpots[i] matched with picture cell i.
  for (const ButtonSpot& b : kButtons) buttonHotSpots.push_back(this->*b.member);
  iconHotSpots.clear();
  // In kIcons order, which drawScreen relies on when it draws cell i at iconHotSpots[i].
  for (const IconSpot& i : kIcons) iconHotSpots.push_back(this->*i.member);
  // The five images in creation order, the order drawScreen hands to composeHotSpots.
  images = {backgroundImage, capitolImage, portraitImage, mapImage, pIconImage};
  shapes.clear();
  for (const ShapeSpot& s : kShapes) shapes.push_back(this->*s.member);
  labels.clear();
  for (const LabelSpot& l : kLabels) labels.push_back(this->*l.member);
  // pictureButtons is emptied and left empty here.
  pictureButtons.clear();
  // One state per button, the same count that sizes kButtons.
  buttonStates = QUIBintArray(kButtonCount);
  // ShowHint true marks a control hidden: fsButton and pIconImage start hidden and
  // MainViewModeButton shown, and drawScreen shows fsButton again whenever there is a current
  // player.
  fsButton->ShowHint = true;
  MainViewModeButton->ShowHint = false;
  pIconImage->ShowHint = true;
}
