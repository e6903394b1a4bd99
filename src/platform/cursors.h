#pragma once
// The screen object: its size, the application-wide cursor and the table of cursors.

#include <memory>

#include "platform/types.h"

class TBitmap;

namespace platform {
struct ScreenImpl;
}

class TScreen : public TObject {
 public:
  TScreen();
  ~TScreen() override;

  // crDefault lets each control show its own cursor; any other value (crHourGlass while
  // loading) shows everywhere in the application until set back to crDefault.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);
  int Width() const;
  int Height() const;
  // Installs a cursor at a positive index from monochrome pictures: image bits black or white,
  // mask white where the screen shows through (null: no transparency). Replaces an earlier one.
  void RegisterCursor(TCursor index, const TBitmap& image, const TBitmap* mask, TPoint hotSpot);
  bool HasCursor(TCursor index) const;

  platform::ScreenImpl* Impl() const { return d_.get(); }

 private:
  TCursor cursor_ = crDefault;
  std::unique_ptr<platform::ScreenImpl> d_;
};

// The one screen object.
extern TScreen* Screen;
