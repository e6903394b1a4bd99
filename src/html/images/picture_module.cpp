/*
 * Holds one shared set of standard pictures, a display palette and a stream, built at first use.
 * The accessors go through Started, so callers need not start the module themselves. What they
 * return stays owned by the module and dangles after PictureModuleEnd.
 */
#include "html/images/picture_module.h"

#include <memory>

#include "html/images/display_palette.h"
#include "html/images/standard_pictures.h"
#include "platform/bitmap.h"
#include "platform/display_depth.h"
#include "platform/memory_stream.h"

namespace {

struct PictureModule {
  uint8_t displayBitsPerPixel = 24;
  std::unique_ptr<TLogPalette> displayPalette;
  std::unique_ptr<TBitmap> placeholder;
  std::unique_ptr<TBitmap> broken;
  std::unique_ptr<TBitmap> brokenMask;
  std::unique_ptr<TMemoryStream> pending;
};

// Returned by reference so that start and end can replace the pointer; as a local static it exists
// before its first use, whatever the order of static initialisation.
std::unique_ptr<PictureModule>& Module() {
  static std::unique_ptr<PictureModule> module;
  return module;
}

PictureModule& Started() {
  PictureModuleStart();
  return *Module();
}

}  // namespace

void PictureModuleStart() {
  if (Module()) {
    return;
  }
  auto module = std::make_unique<PictureModule>();
  module->displayBitsPerPixel = DisplayClassOf(platform::ScreenBitsPerPixel());
  if (module->displayBitsPerPixel == 8) {
    module->displayPalette = BuildDisplayPalette();
  }
  module->placeholder = MakePlaceholderBitmap();
  module->broken = MakeBrokenImageBitmap();
  module->brokenMask = MakeBrokenImageMask();
  module->pending = std::make_unique<TMemoryStream>();
  // Stored only when complete: if a maker above throws, the module still counts as not started and
  // the next use tries again.
  Module() = std::move(module);
  InstallPictureCursors();
}

void PictureModuleEnd() {
  Module().reset();
}

uint8_t DisplayBitsPerPixel() {
  return Started().displayBitsPerPixel;
}
TLogPalette* DisplayPalette() {
  return Started().displayPalette.get();
}
TBitmap* PlaceholderBitmap() {
  return Started().placeholder.get();
}
TBitmap* BrokenImageBitmap() {
  return Started().broken.get();
}
TBitmap* BrokenImageMask() {
  return Started().brokenMask.get();
}
TMemoryStream* PendingImageStream() {
  return Started().pending.get();
}
