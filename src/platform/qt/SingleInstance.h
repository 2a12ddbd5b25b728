#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace platform {

// The channel between a second start of the program and the running one: a per-user local socket in
// a private folder, named from the executable's canonical path so that two installations don't meet.
// Only the holder of the lock file beside it may remove a stale socket; peers of another user are
// refused (SO_PEERCRED) and messages are bounded.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Handles one message and returns the reply; runs in the receiving process's event loop.
    using Handler = std::function<QByteArray(const QByteArray& message)>;

    static constexpr int kMaxMessage = 4096;

    // `key` distinguishes channels; empty means the running executable's canonical path.
    explicit SingleInstance(const QString& key = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and listens. False when another live process holds the lock (it is running).
    bool Listen(Handler handler);

    // Sends a message to the running process and waits up to `timeoutMs` for its reply (which arrives
    // after the handler has run). False when nobody answers.
    bool Send(const QByteArray& message, QByteArray* reply = nullptr, int timeoutMs = 10000) const;

    const QString& SocketPath() const { return socketPath_; }

    // The private folder for per-user runtime files: $XDG_RUNTIME_DIR, else a 0700 folder in the
    // user's cache folder. Empty when neither can be made safe.
    static QString RuntimeFolder();

private:
    void OnConnection();
    void Serve(QLocalSocket* socket);

    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    Handler handler_;
};

}  // namespace platform
