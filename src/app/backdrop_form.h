#pragma once
// The black backdrop behind the reader: covers the screen and never takes input.

#include "platform/forms.h"

class TFormBG : public TForm {
 public:
  TFormBG();
  void FormCreate(TObject* Sender);
};

extern TFormBG* FormBG;
