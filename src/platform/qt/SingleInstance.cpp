#include "platform/qt/SingleInstance.h"

#include "platform/fs/XdgFolders.h"
#include "platform/qt/MessageFrame.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QVariant>

namespace platform {

namespace {

// True when the process at the other end of the socket runs as our user.
bool PeerIsSameUser(qintptr fd) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == ::getuid();
}

bool IsPrivateFolder(const QString& path) {
    struct stat st;
    const QByteArray p = QFile::encodeName(path);
    return ::lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// Reads one framed line within the deadline; false on timeout, oversize or a closed socket. Only the
// sending side waits like this.
bool ReadLine(QLocalSocket& socket, QByteArray& payload, QDeadlineTimer deadline) {
    QByteArray line;
    for (;;) {
        while (socket.bytesAvailable() > 0) {
            char c;
            if (!socket.getChar(&c)) return false;
            if (c == '\n') return UnframeMessage(line, payload);
            line += c;
            if (line.size() > 2 * SingleInstance::kMaxMessage) return false;
        }
        if (deadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState) return false;
        if (!socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) return false;
    }
}

}  // namespace

QString SingleInstance::RuntimeFolder() {
    const QString runtime = QFile::decodeName(fs::xdg::RuntimeDir().c_str());
    if (!runtime.isEmpty() && IsPrivateFolder(runtime)) return runtime;
    // No safe runtime folder (a plain root shell, CI): a private folder of our own in the cache.
    const QString cache = QFile::decodeName(fs::xdg::CacheHome().c_str());
    if (cache.isEmpty()) return QString();
    const QString folder = cache + QStringLiteral("/orvanel-run");
    QDir().mkpath(cache);
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return IsPrivateFolder(folder) ? folder : QString();
}

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent) {
    QString id = key;
    if (id.isEmpty()) {
        id = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
        if (id.isEmpty()) id = QCoreApplication::applicationFilePath();
    }
    const QByteArray hash =
        QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString folder = RuntimeFolder();
    if (!folder.isEmpty()) socketPath_ = folder + QStringLiteral("/orvanel-") + QString::fromLatin1(hash);
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

bool SingleInstance::Listen(Handler handler) {
    if (socketPath_.isEmpty()) return false;
    lock_ = std::make_unique<QLockFile>(socketPath_ + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0);  // only a dead owner makes the lock stale, never its age
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    // We hold the lock, so any socket file left there belongs to a process that died.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath_)) {
        delete server_;
        server_ = nullptr;
        lock_.reset();
        return false;
    }
    handler_ = std::move(handler);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
    return true;
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!PeerIsSameUser(socket->socketDescriptor())) {
            Drop(socket);
            continue;
        }
        // A peer gets a bounded time to say what it wants; nothing here waits for it.
        QTimer::singleShot(kPeerTimeoutMs, socket, [socket] {
            if (!socket->property("orvanelComplete").toBool()) Drop(socket);
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0) OnReadable(socket);
    }
}

void SingleInstance::Drop(QLocalSocket* socket) {
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

void SingleInstance::OnReadable(QLocalSocket* socket) {
    if (socket->property("orvanelComplete").toBool()) {
        socket->readAll();  // one message a connection; anything after it is ignored
        return;
    }
    QByteArray line = socket->property("orvanelLine").toByteArray();
    const QByteArray more = socket->readAll();
    const qsizetype end = more.indexOf('\n');
    line += end < 0 ? more : more.left(end);
    // Framing at most doubles a message.
    if (line.size() > 2 * kMaxMessage) {
        Drop(socket);
        return;
    }
    if (end < 0) {
        socket->setProperty("orvanelLine", line);
        return;
    }
    QByteArray message;
    if (!UnframeMessage(line, message) || message.size() > kMaxMessage) {
        Drop(socket);
        return;
    }
    socket->setProperty("orvanelComplete", true);
    socket->setProperty("orvanelLine", QVariant());
    pending_.push_back(Pending{socket, message});
    HandlePending();
}

void SingleInstance::HandlePending() {
    // One at a time, in arrival order: a handler that asks the user something runs a nested loop, and
    // what arrives meanwhile is queued behind it rather than handled inside it.
    if (handling_) return;
    handling_ = true;
    while (!pending_.empty()) {
        if (ready_ && !ready_()) {
            if (!retry_) {
                retry_ = new QTimer(this);
                retry_->setSingleShot(true);
                retry_->setInterval(50);
                connect(retry_, &QTimer::timeout, this, &SingleInstance::HandlePending);
            }
            retry_->start();
            break;
        }
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        const QByteArray reply = handler_ ? handler_(next.message) : QByteArray();
        if (QLocalSocket* socket = next.socket.data()) {
            socket->write(FrameMessage(reply.left(kMaxMessage)));
            socket->disconnectFromServer();  // after what was written has gone
        }
    }
    handling_ = false;
}

bool SingleInstance::Send(const QByteArray& message, QByteArray* reply, int timeoutMs,
                          bool* delivered) const {
    if (delivered) *delivered = false;
    if (socketPath_.isEmpty() || message.size() > kMaxMessage) return false;
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running process may be between taking the lock and listening: retry for a bounded time.
    for (;;) {
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(
                int(std::min<qint64>(1000, std::max<qint64>(1, deadline.remainingTime())))))
            break;
        if (deadline.hasExpired()) return false;
        QLockFile probe(socketPath_ + QStringLiteral(".lock"));
        if (probe.tryLock(0)) return false;  // nobody holds the lock: nobody is running
        ::usleep(50 * 1000);
    }
    if (!PeerIsSameUser(socket.socketDescriptor())) return false;
    socket.write(FrameMessage(message));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())))) return false;
    if (delivered) *delivered = true;
    QByteArray answer;
    if (!ReadLine(socket, answer, deadline)) {
        // A receiver that hung up without answering never handled the message (it was ending); one
        // that is still connected has it and only answers late.
        if (delivered && socket.state() != QLocalSocket::ConnectedState) *delivered = false;
        return false;
    }
    if (reply) *reply = answer;
    return true;
}

}  // namespace platform
