#pragma once
// The result window of the full-text search.

#include "platform/forms.h"

class TSearchForm : public TForm {
 public:
  explicit TSearchForm(TForm* Owner);
};

extern TSearchForm* SearchForm;
