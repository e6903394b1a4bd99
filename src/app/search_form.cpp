#include "app/search_form.h"

TSearchForm* SearchForm = nullptr;

TSearchForm::TSearchForm(TForm* Owner) : TForm(Owner) {
  // The window itself; its lists and boxes come with the search's own work.
  SetBorderStyle(bsNone);
  SetClientWidth(600);
  SetClientHeight(243);
  SetColor(RGB(255, 229, 153));
  DoCreate();
}
