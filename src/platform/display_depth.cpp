/*
 * Settles the colour depth by precedence: the value set in code, then the environment variable,
 * then the primary screen, then 32.
 */
#include "platform/display_depth.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>

namespace platform {

namespace {
int depthOverride = 0;
}

int ScreenBitsPerPixel() {
  if (depthOverride > 0) {
    return depthOverride;
  }
  if (const char* env = std::getenv("READER_DISPLAY_DEPTH")) {
    // Text that is no number gives 0 here and so falls through to the screen.
    const int value = std::atoi(env);
    if (value > 0 && value <= 32) {
      return value;
    }
  }
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      if (screen->depth() > 0) {
        return screen->depth();
      }
    }
  }
  return 32;
}

void SetScreenBitsPerPixel(int bitsPerPixel) {
  depthOverride = bitsPerPixel > 0 && bitsPerPixel <= 32 ? bitsPerPixel : 0;
}

}  // namespace platform
