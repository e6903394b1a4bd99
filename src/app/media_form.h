#pragma once
// The media window: plays the sound and video items of a media-list entry.

#include "platform/forms.h"

class TMediaForm : public TForm {
 public:
  explicit TMediaForm(TForm* Owner);
};

extern TMediaForm* MediaForm;
