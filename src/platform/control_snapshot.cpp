/*
 * Has Qt render a control's widget offscreen, flattens the picture to 32-bit RGB and hands it to
 * the bitmap.
 */
#include "platform/control_snapshot.h"

#include <QPixmap>
#include <QWidget>

#include "platform/control.h"
#include "platform/qt_bridge.h"

namespace platform {

void SnapshotControl(TControl* Control, TBitmap* Into) {
  QWidget* w = Control->Widget();
  const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  SetBitmapImage(Into, image);
}

}  // namespace platform
