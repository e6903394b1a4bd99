#include "platform/media_player.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFile>
#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

#include "platform/control.h"
#include "platform/control_impl.h"
#include "platform/files.h"
#include "platform/handler_guard.h"
#include "platform/qt_bridge.h"

namespace platform {

namespace {

// A local file opens in milliseconds; this only bounds a decoder that never answers.
constexpr int kOpenTimeoutMs = 10000;

// "Файл не найден: ", "Не удаётся воспроизвести файл ", "Нет открытого файла".
const char kFileNotFound[] = "\xD4\xE0\xE9\xEB \xED\xE5 \xED\xE0\xE9\xE4\xE5\xED: ";
const char kCannotPlay[] =
    "\xCD\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF \xE2\xEE\xF1\xEF\xF0\xEE\xE8\xE7\xE2\xE5\xF1\xF2\xE8"
    " \xF4\xE0\xE9\xEB ";
const char kNothingOpen[] =
    "\xCD\xE5\xF2 \xEE\xF2\xEA\xF0\xFB\xF2\xEE\xE3\xEE \xF4\xE0\xE9\xEB\xE0";

// The pictures of a video, drawn over the display control where the display rectangle lies.
class VideoSurface : public QWidget {
 public:
  explicit VideoSurface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void SetFrame(QImage frame) {
    frame_ = std::move(frame);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (frame_.isNull()) {
      p.fillRect(rect(), Qt::black);
      return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), frame_);
  }

 private:
  QImage frame_;
};

}  // namespace

struct MediaPlayerImpl {
  explicit MediaPlayerImpl(TMediaPlayer* control) : owner(control) {
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &context,
                     [this](const QVideoFrame& frame) { FrameArrived(frame); });
    MakePlayer();
  }

  // A player that reported an error can report more of it a while later: the next file gets
  // a fresh one, so that no late error of the last file is taken for its own.
  void MakePlayer() {
    if (player != nullptr) {
      QObject::disconnect(player, nullptr, &context, nullptr);
      player->setAudioOutput(nullptr);
      player->setVideoSink(nullptr);
      player->deleteLater();
    }
    player = new QMediaPlayer();
    spent = false;
    // Without an audio output the decoder has nowhere to send a sound track and fails; with
    // one but no device, the sound goes nowhere and the file still plays to its end.
    player->setAudioOutput(&audio);
    player->setVideoSink(&sink);
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, &context,
                     [this](QMediaPlayer::MediaStatus status) { StatusChanged(status); });
    QObject::connect(player, &QMediaPlayer::errorOccurred, &context,
                     [this](QMediaPlayer::Error, const QString& text) { Failed(text); });
  }

  void FrameArrived(const QVideoFrame& frame) {
    if (!open || !frame.isValid()) return;
    QImage image = frame.toImage();
    if (image.isNull()) return;
    ++framesShown;
    VideoSurface* s = Surface();
    if (s == nullptr) return;
    s->SetFrame(std::move(image));
    if (s->isHidden()) {
      s->raise();
      s->show();
    }
  }

  void StatusChanged(QMediaPlayer::MediaStatus status) {
    if (status == QMediaPlayer::EndOfMedia && playPending) EndPlay(nvSuccessful);
  }

  void Failed(const QString& text) {
    spent = true;
    lastError = FromQString(text);
    if (opening) {
      loadFailed = true;  // Open reports it
      return;
    }
    if (playPending) EndPlay(nvFailure);
  }

  void EndPlay(TMPNotifyValues value) {
    playPending = false;
    notifyValue = value;
    if (value == nvFailure) errorMessage = kCannotPlay + fileName + "\n" + lastError;
    // After the event that ended the playback, so that a handler may show a message box or
    // free the player.
    QMetaObject::invokeMethod(
        &context, [this] { CallGuarded([this] { CallEvent(owner->OnNotify, owner); }); },
        Qt::QueuedConnection);
  }

  // The surface over the display control; made when a display is set.
  VideoSurface* Surface() {
    if (display.isNull()) return nullptr;
    if (surface.isNull()) {
      surface = new VideoSurface(display);
      surface->hide();
    }
    surface->setGeometry(SurfaceRect());
    return surface.data();
  }

  QRect SurfaceRect() const {
    TControl* control = DisplayControl();
    const int border = control ? control->BorderWidth() : 0;
    QRect r = displayRect.isEmpty()
                  ? QRect(0, 0, display->width() - 2 * border, display->height() - 2 * border)
                  : displayRect;
    return r.translated(border, border);
  }

  TControl* DisplayControl() const {
    return display.isNull() || displayImpl == nullptr ? nullptr : displayImpl->owner;
  }

  void HideSurface() {
    if (surface.isNull()) return;
    surface->SetFrame(QImage());
    surface->hide();
  }

  TMediaPlayer* owner;
  QObject context;  // receives the player's signals; queued notifications die with it
  QAudioOutput audio;
  QVideoSink sink;
  QMediaPlayer* player = nullptr;  // freed before its outputs
  bool spent = false;              // it reported an error
  QPointer<QWidget> display;
  // The display's state outlives the control while its widget does; its owner says whether
  // the control is still there.
  ControlImpl* displayImpl = nullptr;
  QRect displayRect;
  QPointer<VideoSurface> surface;
  std::string fileName;
  bool open = false;
  bool opening = false;
  bool loadFailed = false;  // an error arrived while opening
  bool playPending = false;
  int framesShown = 0;
  TMPNotifyValues notifyValue = nvSuccessful;
  std::string errorMessage;
  std::string lastError;
};

}  // namespace platform

TMediaPlayer::TMediaPlayer() : d_(std::make_unique<platform::MediaPlayerImpl>(this)) {}

TMediaPlayer::~TMediaPlayer() {
  QObject::disconnect(d_->player, nullptr, nullptr, nullptr);
  QObject::disconnect(&d_->sink, nullptr, nullptr, nullptr);
  d_->player->stop();
  delete d_->player;
  if (!d_->surface.isNull()) delete d_->surface.data();
}

void TMediaPlayer::Open() {
  Close();
  platform::MediaPlayerImpl& d = *d_;
  d.fileName = FileName;
  d.lastError.clear();
  if (!IsRegularFile(FileName)) throw EMCIDeviceError(platform::kFileNotFound + FileName);

  const QString disk =
      QFile::decodeName(QByteArray::fromStdString(platform::ResolveToDisk(FileName)));
  if (d.spent) d.MakePlayer();
  d.opening = true;
  d.loadFailed = false;
  d.player->setSource(QUrl::fromLocalFile(disk));
  auto settled = [&d] {
    const QMediaPlayer::MediaStatus s = d.player->mediaStatus();
    return d.loadFailed || s == QMediaPlayer::InvalidMedia || s == QMediaPlayer::LoadedMedia ||
           s == QMediaPlayer::BufferedMedia || s == QMediaPlayer::BufferingMedia ||
           s == QMediaPlayer::EndOfMedia;
  };
  if (!settled()) {
    QEventLoop loop;
    QObject::connect(d.player, &QMediaPlayer::mediaStatusChanged, &loop, [&] {
      if (settled()) loop.quit();
    });
    QObject::connect(d.player, &QMediaPlayer::errorOccurred, &loop, [&] { loop.quit(); });
    QTimer::singleShot(platform::kOpenTimeoutMs, &loop, [&] { loop.quit(); });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  d.opening = false;
  const bool ready =
      !d.loadFailed && d.player->mediaStatus() != QMediaPlayer::InvalidMedia && settled();
  if (!ready) {
    std::string why =
        d.lastError.empty() ? platform::FromQString(d.player->errorString()) : d.lastError;
    d.player->setSource(QUrl());
    d.spent = true;
    throw EMCIDeviceError(platform::kCannotPlay + FileName + (why.empty() ? "" : "\n" + why));
  }
  d.open = true;
  d.framesShown = 0;
}

void TMediaPlayer::Play() {
  if (!d_->open) throw EMCIDeviceError(platform::kNothingOpen);
  d_->playPending = true;
  d_->player->play();
}

void TMediaPlayer::Stop() {
  if (!d_->open) throw EMCIDeviceError(platform::kNothingOpen);
  d_->player->pause();
  if (d_->playPending) d_->EndPlay(nvAborted);
}

void TMediaPlayer::Close() {
  platform::MediaPlayerImpl& d = *d_;
  if (!d.open) return;
  d.open = false;
  d.player->stop();
  d.player->setSource(QUrl());
  d.HideSurface();
  if (d.playPending) d.EndPlay(nvAborted);
}

TMPModes TMediaPlayer::Mode() const {
  if (d_->opening) return mpOpen;
  if (!d_->open) return mpNotReady;
  switch (d_->player->playbackState()) {
    case QMediaPlayer::PlayingState:
      return mpPlaying;
    default:
      // Stop holds the position (Qt calls that paused): the device is stopped there.
      return mpStopped;
  }
}

int TMediaPlayer::Length() const {
  return d_->open ? int(d_->player->duration()) : 0;
}

int TMediaPlayer::Position() const {
  return d_->open ? int(d_->player->position()) : 0;
}

TControl* TMediaPlayer::Display() const {
  return d_->DisplayControl();
}

void TMediaPlayer::SetDisplay(TControl* Control) {
  platform::MediaPlayerImpl& d = *d_;
  if (!d.surface.isNull()) delete d.surface.data();
  d.display = Control ? Control->Widget() : nullptr;
  d.displayImpl = Control ? Control->Impl() : nullptr;
}

TRect TMediaPlayer::DisplayRect() const {
  return platform::FromQRect(d_->displayRect);
}

void TMediaPlayer::SetDisplayRect(const TRect& Rect) {
  d_->displayRect = platform::ToQRect(Rect);
  if (!d_->surface.isNull() && !d_->display.isNull()) d_->surface->setGeometry(d_->SurfaceRect());
}

TMPNotifyValues TMediaPlayer::NotifyValue() const {
  return d_->notifyValue;
}

const std::string& TMediaPlayer::ErrorMessage() const {
  return d_->errorMessage;
}

int TMediaPlayer::FramesShown() const {
  return d_->framesShown;
}
