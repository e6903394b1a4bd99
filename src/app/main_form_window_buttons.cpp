// The top bar's minimise and close buttons. The window is borderless, so these are the
// user's way to put it away; closing writes the bookmarks like any other close.
#include "app/main_form.h"
#include "platform/forms.h"

void TMainForm::ButtonLayer8Click(TObject*) {
  MouseSound("Click");
  if (Application != nullptr) Application->Minimize();
}

void TMainForm::ButtonLayer9Click(TObject*) {
  MouseSound("Click");
  Close();
}

void TMainForm::WireWindowButtons() {
  ButtonLayer8->OnClick = [this](TObject* Sender) { ButtonLayer8Click(Sender); };
  ButtonLayer9->OnClick = [this](TObject* Sender) { ButtonLayer9Click(Sender); };
}
