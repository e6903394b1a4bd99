/*
 * Keeps the application-wide cursor and turns cursor numbers into Qt cursors. RegisterCursor
 * builds monochrome cursors into a map owned by the screen object; QtCursor looks there first for
 * positive numbers and otherwise picks a stock Qt shape; SetCursor pushes the result as Qt's
 * override cursor. A picture has to be registered before SetCursor is given its number, since the
 * override keeps the cursor found at that moment.
 */
#include "platform/cursors.h"

#include <QApplication>
#include <QBitmap>
#include <QGuiApplication>
#include <QScreen>
#include <map>

#include "platform/bitmap.h"
#include "platform/qt_bridge.h"

namespace platform {
struct ScreenImpl {
  std::map<int, QCursor> cursors;
  // True while SetCursor's one entry is on Qt's override stack, so that it pops only what it
  // pushed.
  bool overriding = false;
};

QCursor QtCursor(TCursor cursor) {
  if (cursor > 0 && Screen) {
    auto& m = Screen->Impl()->cursors;
    auto it = m.find(cursor);
    if (it != m.end()) return it->second;
  }
  switch (cursor) {
    case crNone:
      return QCursor(Qt::BlankCursor);
    case crCross:
      return QCursor(Qt::CrossCursor);
    case crIBeam:
      return QCursor(Qt::IBeamCursor);
    case crSizeNESW:
      return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS:
      return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE:
      return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE:
      return QCursor(Qt::SizeHorCursor);
    case crUpArrow:
      return QCursor(Qt::UpArrowCursor);
    case crHourGlass:
      return QCursor(Qt::WaitCursor);
    case crDrag:
    case crMultiDrag:
      return QCursor(Qt::DragCopyCursor);
    case crNoDrop:
    case crNo:
      return QCursor(Qt::ForbiddenCursor);
    case crHSplit:
      return QCursor(Qt::SplitHCursor);
    case crVSplit:
      return QCursor(Qt::SplitVCursor);
    case crAppStart:
      return QCursor(Qt::BusyCursor);
    case crHelp:
      return QCursor(Qt::WhatsThisCursor);
    case crHandPoint:
      return QCursor(Qt::PointingHandCursor);
    case crSizeAll:
      return QCursor(Qt::SizeAllCursor);
    default:
      return QCursor(Qt::ArrowCursor);
  }
}
}  // namespace platform

// Never freed: its cursors must not outlive the application object at exit.
TScreen* Screen = new TScreen();

TScreen::TScreen() : d_(std::make_unique<platform::ScreenImpl>()) {}

TScreen::~TScreen() = default;

void TScreen::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  // Without a GUI application there is no override stack to touch, so only the number is stored.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  // Qt stacks overrides. Without this pop, going from one cursor to another and then to crDefault
  // would uncover the first one again.
  if (d_->overriding) {
    QGuiApplication::restoreOverrideCursor();
    d_->overriding = false;
  }
  if (cursor != crDefault) {
    QGuiApplication::setOverrideCursor(platform::QtCursor(cursor));
    d_->overriding = true;
  }
}

int TScreen::Width() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 800;
}

int TScreen::Height() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 600;
}

void TScreen::RegisterCursor(TCursor index, const TBitmap& image, const TBitmap* mask,
                             TPoint hotSpot) {
  if (index <= 0 || image.Empty()) return;
  QImage img = platform::BitmapRgb32(&image);
  // Qt bitmaps: 1 is black (drawn), and the mask's 1 marks the pixels shown.
  QImage bits(img.size(), QImage::Format_Mono);
  QImage shown(img.size(), QImage::Format_Mono);
  bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  shown.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  QImage m = mask && !mask->Empty() ? platform::BitmapRgb32(mask) : QImage();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      bool black = qGray(img.pixel(x, y)) < 128;
      // Pixels beyond the edge of a mask smaller than the image count as shown. Mask greys from
      // 128 up are transparent, those up to 127 are not.
      bool transparent = !m.isNull() && m.valid(x, y) && qGray(m.pixel(x, y)) >= 128;
      bits.setPixel(x, y, black ? 1 : 0);
      shown.setPixel(x, y, transparent ? 0 : 1);
    }
  d_->cursors[index] =
      QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(shown), hotSpot.x, hotSpot.y);
}

bool TScreen::HasCursor(TCursor index) const {
  return d_->cursors.count(index) != 0;
}
