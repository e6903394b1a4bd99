#include "platform/single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <map>

#include "platform/files.h"
#include "platform/handler_guard.h"

namespace platform {

namespace {

// A message line is short; a longer one is not ours and ends the connection.
constexpr qsizetype kMaxMessageBytes = 256;
// How long a probe waits for a first instance to take its connection.
constexpr int kConnectMs = 500;

QString Sanitized(const std::string& name) {
  QString stem = QString::fromLatin1(name.c_str());
  for (QChar& c : stem) {
    if (!c.isLetterOrNumber()) c = QLatin1Char('_');
  }
  return stem;
}

QString FileStem(const std::string& name, const std::string& scope) {
  QString stem = QStringLiteral("reader-") + Sanitized(name);
  if (!scope.empty()) stem += QLatin1Char('-') + Sanitized(scope);
  return stem;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

struct TInstanceChannel::TImpl {
  QString LockPath;
  QString SocketPath;
  std::unique_ptr<QLockFile> Lock;
  std::unique_ptr<QLocalServer> Server;
  // The socket file this instance listens on, to tell it from one that replaced it.
  struct stat Listening {};
  std::map<int64_t, QPointer<QLocalSocket>> Peers;
  int64_t NextPeer = 1;
  QEventLoop* Waiting = nullptr;
  int Delivered = 0;
};

TInstanceChannel::TInstanceChannel(const std::string& Name, const std::string& Folder,
                                   const std::string& Scope)
    : Name_(Name), Folder_(Folder), Impl_(std::make_unique<TImpl>()) {
  QString dir = Folder.empty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                               : QString::fromStdString(NameToDisk(Folder));
  if (dir.isEmpty()) dir = QDir::homePath();
  Folder_ = NameFromDisk(dir.toStdString());
  const QString stem = FileStem(Name, Scope);
  Impl_->LockPath = QDir(dir).filePath(stem + QStringLiteral(".lock"));
  Impl_->SocketPath = QDir(dir).filePath(stem + QStringLiteral(".socket"));
}

TInstanceChannel::~TInstanceChannel() {
  Close();
}

bool TInstanceChannel::MutexExists() {
  if (Impl_->Lock || Impl_->Server) return false;
  QLockFile probe(Impl_->LockPath);
  probe.setStaleLockTime(0);
  if (!probe.tryLock(0)) return probe.error() == QLockFile::LockFailedError;
  probe.unlock();
  // No lock, but an instance that took over from a first one that hung may still listen.
  QLocalSocket socket;
  socket.connectToServer(Impl_->SocketPath);
  const bool listening = socket.waitForConnected(kConnectMs);
  socket.abort();
  return listening;
}

bool TInstanceChannel::CreateMutex() {
  if (Impl_->Lock) return true;
  auto lock = std::make_unique<QLockFile>(Impl_->LockPath);
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return false;
  QFile::setPermissions(Impl_->LockPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  Impl_->Lock = std::move(lock);
  Listen();  // Without the socket the lock alone still marks us first.
  return true;
}

bool TInstanceChannel::TakeOver() {
  DropPeers();
  return Listen();
}

bool TInstanceChannel::Listen() {
  if (Impl_->Server) return true;
  // The socket is made under a name of its own and then renamed over the shared one in one
  // step: there is always a socket to reach, and a first instance that wakes up later and
  // ends removes only its own.
  const QString own = Impl_->SocketPath + QLatin1Char('.') + QString::number(getpid());
  QLocalServer::removeServer(own);
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(own)) return false;
  struct stat made {};
  if (stat(QFile::encodeName(own).constData(), &made) != 0 ||
      rename(QFile::encodeName(own).constData(),
             QFile::encodeName(Impl_->SocketPath).constData()) != 0) {
    server->close();
    return false;
  }
  Impl_->Listening = made;
  QLocalServer* raw = server.get();
  QObject::connect(raw, &QLocalServer::newConnection, raw, [this, raw] {
    while (QLocalSocket* socket = raw->nextPendingConnection()) {
      Attach(socket);
    }
  });
  Impl_->Server = std::move(server);
  return true;
}

int64_t TInstanceChannel::Attach(QLocalSocket* socket) {
  const int64_t id = Impl_->NextPeer++;
  Impl_->Peers[id] = socket;
  auto read = [this, socket, id] {
    const QByteArray prefix = QByteArray::fromStdString(Name_) + ' ';
    while (socket->canReadLine()) {
      const QByteArray line = socket->readLine(kMaxMessageBytes + 1).trimmed();
      if (!line.startsWith(prefix)) continue;
      const QList<QByteArray> parts = line.mid(prefix.size()).split(' ');
      bool ok1 = false, ok2 = false;
      const int code = parts.value(0).toInt(&ok1);
      const qint64 param = parts.value(1).toLongLong(&ok2);
      if (!ok1 || !ok2 || parts.size() != 2) continue;
      ++Impl_->Delivered;
      if (Impl_->Waiting != nullptr) Impl_->Waiting->quit();
      if (OnMessage) CallGuarded([&] { OnMessage(code, param, id); });
      // The handler may have closed the channel and dropped this socket.
      if (Impl_->Peers.count(id) == 0) return;
    }
    if (socket->bytesAvailable() > kMaxMessageBytes) socket->abort();
  };
  QObject::connect(socket, &QLocalSocket::readyRead, socket, read);
  QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  read();
  return id;
}

bool TInstanceChannel::Broadcast(int Code, int64_t Param) {
  auto* socket = new QLocalSocket();
  socket->connectToServer(Impl_->SocketPath);
  if (!socket->waitForConnected(kConnectMs)) {
    delete socket;
    return false;
  }
  return Post(Attach(socket), Code, Param);
}

bool TInstanceChannel::WaitForMessage(int Milliseconds) {
  const int before = Impl_->Delivered;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  Impl_->Waiting = &loop;
  timer.start(Milliseconds);
  if (Impl_->Delivered == before) loop.exec();
  Impl_->Waiting = nullptr;
  return Impl_->Delivered != before;
}

bool TInstanceChannel::Post(int64_t From, int Code, int64_t Param) {
  auto it = Impl_->Peers.find(From);
  if (it == Impl_->Peers.end() || it->second.isNull()) return false;
  QLocalSocket* socket = it->second.data();
  const QByteArray line = QByteArray::fromStdString(Name_) + ' ' + QByteArray::number(Code) + ' ' +
                          QByteArray::number(static_cast<qlonglong>(Param)) + '\n';
  if (socket->write(line) != line.size()) return false;
  socket->flush();
  return true;
}

void TInstanceChannel::DropPeers() {
  for (auto& [id, socket] : Impl_->Peers) {
    if (!socket.isNull()) {
      // A socket may be in its own handler now: let the loop delete it.
      socket->disconnect();
      socket->abort();
      socket->deleteLater();
    }
  }
  Impl_->Peers.clear();
}

void TInstanceChannel::Close() {
  DropPeers();
  if (Impl_->Server) {
    // The shared name is removed only while it is still our socket.
    const QByteArray shared = QFile::encodeName(Impl_->SocketPath);
    struct stat now {};
    if (stat(shared.constData(), &now) == 0 && SameFile(now, Impl_->Listening)) {
      unlink(shared.constData());
    }
    Impl_->Server->close();
    Impl_->Server.reset();
  }
  if (Impl_->Lock) {
    Impl_->Lock->unlock();
    Impl_->Lock.reset();
  }
}

std::string DisplayNameOf(const std::string& Platform, const std::string& XDisplay,
                          const std::string& WaylandDisplay) {
  if (Platform.rfind("xcb", 0) == 0) {
    // ":0", ":0.0" and "unix:0" name one display; the screen number is no part of it.
    std::string display = XDisplay.rfind("unix:", 0) == 0 ? XDisplay.substr(4) : XDisplay;
    const size_t colon = display.rfind(':');
    const size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
    if (colon != std::string::npos && dot != std::string::npos) display.resize(dot);
    return "x11 " + (display.empty() ? std::string(":0") : display);
  }
  if (Platform.rfind("wayland", 0) == 0) {
    return "wayland " + (WaylandDisplay.empty() ? std::string("wayland-0") : WaylandDisplay);
  }
  return Platform;
}

std::string DisplayName() {
  const QString platform = QGuiApplication::platformName();
  return DisplayNameOf(platform.toStdString(), qEnvironmentVariable("DISPLAY").toStdString(),
                       qEnvironmentVariable("WAYLAND_DISPLAY").toStdString());
}

}  // namespace platform
