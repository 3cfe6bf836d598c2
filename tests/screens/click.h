// A player's click on a control: a press and a release inside its face,
// through the form's own mouse handling.
#pragma once

#include "platform/forms/control.h"
#include "platform/forms/form.h"

namespace screen_test {

inline void click(TForm& form, const TControl* c) {
  form.MouseDown(mbLeft, 0, c->Left + 5, c->Top + 5);
  form.MouseUp(mbLeft, 0, c->Left + 5, c->Top + 5);
}

}  // namespace screen_test
