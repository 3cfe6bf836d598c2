// The main screen's openers of the information screens it shows modally:
// the campaign theme, the poll graphs and the prediction tool. Each reads
// the main screen's view and pictures when it opens.
#pragma once

class TMainScreenHost;
class TgraphsForm;
class TthemeForm;

// Set while the screen is open.
extern TthemeForm* themeForm;
extern TgraphsForm* graphsForm;

// The theme changes the player's campaign: the panels follow.
void themeButtonClick(TMainScreenHost& host);
void graphsButtonClick(TMainScreenHost& host);
// Changes nothing of the game (no global pointer, no follow-up).
void PredictionToolButtonClick(TMainScreenHost& host);
