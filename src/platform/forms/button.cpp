#include "platform/forms/button.h"

#include "platform/forms/form.h"

void TButton::Click() {
  if (OnClick) OnClick(this);
  if (ModalResult != 0)
    if (auto* form = dynamic_cast<TForm*>(Parent()); form) form->ModalResult = ModalResult;
}
