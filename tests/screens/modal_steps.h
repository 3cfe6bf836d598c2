// Answers queued for modal screens that none took (a test that answers
// every screen leaves its next answer queued): each is taken by a
// throwaway window, so the next test starts with none.
#pragma once

#include "platform/forms/application.h"
#include "platform/forms/form.h"

inline void DropQueuedModalSteps() {
  while (Application->PendingModalSteps() > 0) {
    TForm spare(nullptr);
    spare.ShowModal();
  }
}
