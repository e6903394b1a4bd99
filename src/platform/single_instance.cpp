#include "platform/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QStandardPaths>
#include <map>

#include "platform/files.h"

namespace platform {

namespace {

// A message line is short; a longer one is not ours and ends the connection.
constexpr qsizetype kMaxMessageBytes = 256;

QString FileStem(const std::string& name) {
  QString stem = QString::fromLatin1(name.c_str());
  for (QChar& c : stem) {
    if (!c.isLetterOrNumber()) c = QLatin1Char('_');
  }
  return QStringLiteral("reader-") + stem;
}

}  // namespace

struct TInstanceChannel::TImpl {
  QString LockPath;
  QString SocketPath;
  std::unique_ptr<QLockFile> Lock;
  std::unique_ptr<QLocalServer> Server;
  std::map<int64_t, QPointer<QLocalSocket>> Peers;
  int64_t NextPeer = 1;
};

TInstanceChannel::TInstanceChannel(const std::string& Name, const std::string& Folder)
    : Name_(Name), Folder_(Folder), Impl_(std::make_unique<TImpl>()) {
  QString dir = Folder.empty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                               : QString::fromStdString(NameToDisk(Folder));
  if (dir.isEmpty()) dir = QDir::homePath();
  Folder_ = NameFromDisk(dir.toStdString());
  Impl_->LockPath = QDir(dir).filePath(FileStem(Name) + QStringLiteral(".lock"));
  Impl_->SocketPath = QDir(dir).filePath(FileStem(Name) + QStringLiteral(".socket"));
}

TInstanceChannel::~TInstanceChannel() {
  Close();
}

bool TInstanceChannel::MutexExists() {
  if (Impl_->Lock) return false;
  QLockFile probe(Impl_->LockPath);
  probe.setStaleLockTime(0);
  if (probe.tryLock(0)) {
    probe.unlock();
    return false;
  }
  return probe.error() == QLockFile::LockFailedError;
}

bool TInstanceChannel::CreateMutex() {
  if (Impl_->Lock) return true;
  auto lock = std::make_unique<QLockFile>(Impl_->LockPath);
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return false;
  Impl_->Lock = std::move(lock);

  // The socket of an instance that died is stale; we hold the lock, so it is ours to clear.
  QLocalServer::removeServer(Impl_->SocketPath);
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(Impl_->SocketPath)) return true;  // The lock alone still marks us first.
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
      if (ok1 && ok2 && parts.size() == 2 && OnMessage) OnMessage(code, param, id);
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
  if (!socket->waitForConnected(500)) {
    delete socket;
    return false;
  }
  return Post(Attach(socket), Code, Param);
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

void TInstanceChannel::Close() {
  for (auto& [id, socket] : Impl_->Peers) {
    if (!socket.isNull()) {
      // A socket may be in its own handler now: let the loop delete it.
      socket->disconnect();
      socket->abort();
      socket->deleteLater();
    }
  }
  Impl_->Peers.clear();
  if (Impl_->Server) {
    Impl_->Server->close();
    Impl_->Server.reset();
  }
  if (Impl_->Lock) {
    Impl_->Lock->unlock();
    Impl_->Lock.reset();
  }
}

}  // namespace platform
