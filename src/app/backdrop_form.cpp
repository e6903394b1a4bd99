#include "app/backdrop_form.h"

TFormBG* FormBG = nullptr;

TFormBG::TFormBG() {
  SetBorderStyle(bsNone);
  SetColor(clBlack);
  // Created with the disabled style, so that it never takes input.
  SetDisabledStyle(true);
  SetWindowState(wsMaximized);
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  DoCreate();
}

void TFormBG::FormCreate(TObject* Sender) {
  SetLeft(0);
  SetTop(0);
  SetClientWidth(3000);
  SetClientHeight(3000);
}
