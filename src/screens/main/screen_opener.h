// How the main screen opens a screen modally: created owned by the main
// screen, its global pointer set while it is open, shown modally, the main
// window's pending repaint let through, freed; the caller then runs the
// follow-up. A step that must see the screen before it goes (a refresh
// that reads it) runs in `beforeFree`.
#pragma once

#include <functional>
#include <utility>

#include "platform/forms/form.h"
#include "screens/main/main_screen_host.h"

template <class TScreen, class... TInputs>
int openModalScreen(TMainScreenHost& host, TScreen** global, const std::function<void(TScreen&)>& beforeFree,
                    TInputs&&... inputs) {
  TForm* owner = host.mainForm();
  TScreen screen(owner, std::forward<TInputs>(inputs)...);
  if (global) *global = &screen;
  const int result = screen.ShowModal();
  owner->Update();
  if (beforeFree) beforeFree(screen);
  if (global) *global = nullptr;
  return result;
}
