/*
 * Creates the plain, borderless panels that windows place their controls on.
 */
#include "app/form_parts.h"

TPanel* NewPanel(TWinControl* Parent, int l, int t, int w, int h) {
  auto* p = new TPanel(Parent);
  p->SetBevelOuter(bvNone);
  p->SetBevelInner(bvNone);
  p->SetCaption("");
  p->SetBounds(l, t, w, h);
  return p;
}
