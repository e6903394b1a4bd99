#pragma once
// Placeholder until forms and their controls are built: the document needs
// only the list of a form's controls and their sizing before each layout.

#include "html/core/free_list.h"
#include "platform/types.h"

class TCanvas;
class TFormControlObj;
class TSectionList;

class ThtmlForm : public TObject {
 public:
  explicit ThtmlForm(TSectionList* ADocument) : Document(ADocument) {}
  ~ThtmlForm() override;

  TSectionList* Document;
  TFreeList<TFormControlObj> ControlList;

  // Fits every control to the canvas before a layout.
  void AdjustControls(TCanvas* Canvas) {}
};
