#include "app/media_form.h"

TMediaForm* MediaForm = nullptr;

TMediaForm::TMediaForm(TForm* Owner) : TForm(Owner) {
  // The window itself; its player and lists come with the media list's own work.
  SetBorderStyle(bsNone);
  SetClientWidth(772);
  SetClientHeight(335);
  SetColor(RGB(255, 229, 153));
  DoCreate();
}
