#include "platform/sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "platform/files.h"

namespace platform {

namespace {

// A player still reading a file is let go this long at most after it was replaced.
constexpr int kRetireMs = 5000;

TSoundStandIn*& StandIn() {
  static TSoundStandIn* standIn = nullptr;
  return standIn;
}

// The player of the sound that plays now. A media player rather than Qt's sound effect, whose
// sample cache can deadlock when a file that failed to load is replaced. Players go with the
// application object, which Qt Multimedia needs to outlive them.
QPointer<QMediaPlayer>& Current() {
  static QPointer<QMediaPlayer> player;
  return player;
}

QMediaPlayer* NewPlayer() {
  auto* player = new QMediaPlayer(QCoreApplication::instance());
  // Without an output the decoder has nowhere to send the sound and fails; with one but no
  // device the sound goes nowhere.
  player->setAudioOutput(new QAudioOutput(player));
  return player;
}

// A player asked to change while it still reads a file waits for that reading to end, a second
// for a file it then finds unplayable: one still reading is left to finish on its own and
// freed then, so that a new sound never waits.
void Retire(QMediaPlayer* player) {
  if (player->mediaStatus() != QMediaPlayer::LoadingMedia) {
    player->stop();
    player->deleteLater();
    return;
  }
  player->setAudioOutput(nullptr);
  QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                   [player](QMediaPlayer::MediaStatus status) {
                     if (status != QMediaPlayer::LoadingMedia) player->deleteLater();
                   });
  QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                   [player] { player->deleteLater(); });
  QTimer::singleShot(kRetireMs, player, [player] { player->deleteLater(); });
}

}  // namespace

int WaveOutDeviceCount() {
  if (StandIn() != nullptr) return StandIn()->Devices;
  return int(QMediaDevices::audioOutputs().size());
}

void PlaySoundFile(const std::string& Path) {
  if (StandIn() != nullptr) {
    StandIn()->Played.push_back(Path);
    return;
  }
  if (QCoreApplication::instance() == nullptr) return;
  QPointer<QMediaPlayer>& player = Current();
  // The sound that still plays is cut off.
  if (!player.isNull() && player->mediaStatus() == QMediaPlayer::LoadingMedia) {
    Retire(player.data());
    player = nullptr;
  } else if (!player.isNull()) {
    player->stop();
  }
  // Only a regular file: a pipe or a device would keep the decoder waiting.
  if (!::IsRegularFile(Path)) return;
  if (player.isNull()) player = NewPlayer();
  const QString disk = QFile::decodeName(QByteArray::fromStdString(ResolveToDisk(Path)));
  player->setSource(QUrl::fromLocalFile(disk));
  // Starts once the file is read; a file that cannot be played stops there, silently.
  player->play();
}

void SetSoundStandIn(TSoundStandIn* S) {
  StandIn() = S;
}

}  // namespace platform
