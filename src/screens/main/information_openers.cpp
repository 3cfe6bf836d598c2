/*
 * Opens the theme, graphs and prediction screens modally over the main screen's view, doing
 * nothing without a loaded game.
 */
#include "screens/main/information_openers.h"

#include "screens/campaign/theme_form.h"
#include "screens/information/graphs_form.h"
#include "screens/information/prediction_form.h"
#include "screens/main/screen_opener.h"

TthemeForm* themeForm = nullptr;
TgraphsForm* graphsForm = nullptr;

void themeButtonClick(TMainScreenHost& host) {
  if (!host.game()) return;
  openModalScreen<TthemeForm>(host, &themeForm, {}, host.screenView());
  host.refreshHud();
}

void graphsButtonClick(TMainScreenHost& host) {
  if (!host.game()) return;
  openModalScreen<TgraphsForm>(host, &graphsForm, {}, host.screenView());
  host.refreshHud();
}

void PredictionToolButtonClick(TMainScreenHost& host) {
  if (!host.game()) return;
  // The typed null slot stands where the others pass their global pointer, and no HUD refresh
  // follows.
  openModalScreen<TPredictionForm>(host, static_cast<TPredictionForm**>(nullptr), {}, host.screenView());
}
