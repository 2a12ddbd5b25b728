#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace platform {

// The channel between a second start of the program and the running one: a per-user local socket in
// a private folder, named from the executable's canonical path so that two installations don't meet.
// Only the holder of the lock file beside it may remove a stale socket; peers of another user are
// refused (SO_PEERCRED) and messages are bounded.
//
// The receiving side never waits on a peer: connections are read as their bytes arrive, a peer that
// says nothing for a while is dropped, and complete messages are handled one at a time in the order
// they arrived, each only when the program is ready for it (see SetReady).
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Handles one message and returns the reply; runs in the receiving process's event loop and may
    // itself run a nested one (a question to the user) - messages arriving meanwhile wait their turn.
    using Handler = std::function<QByteArray(const QByteArray& message)>;

    // The largest message, unframed.
    static constexpr int kMaxMessage = 8192;
    // How long a connected peer may take to send its message.
    static constexpr int kPeerTimeoutMs = 2000;

    // `key` distinguishes channels; empty means the running executable's canonical path.
    explicit SingleInstance(const QString& key = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and listens. False when another live process holds the lock (it is running).
    bool Listen(Handler handler);
    // Whether a message may be handled now (false while starting up or while a modal question is up);
    // asked before each one, and again a little later while false.
    void SetReady(std::function<bool()> ready) { ready_ = std::move(ready); }
    // Handles what waits, if the program is ready; for when it just became so.
    void HandlePending();
    int PendingCount() const { return int(pending_.size()); }

    // Sends a message to the running process and waits up to `timeoutMs` for its reply (which arrives
    // after the handler has run). False when nobody answers; `delivered` then says whether the message
    // got there all the same (it will be handled, only its answer did not come in time), which it did
    // not when the receiver hung up without answering.
    bool Send(const QByteArray& message, QByteArray* reply = nullptr, int timeoutMs = 10000,
              bool* delivered = nullptr) const;

    const QString& SocketPath() const { return socketPath_; }

    // The private folder for per-user runtime files: $XDG_RUNTIME_DIR, else a 0700 folder in the
    // user's cache folder. Empty when neither can be made safe.
    static QString RuntimeFolder();

private:
    struct Pending {
        QPointer<QLocalSocket> socket;
        QByteArray message;
    };

    void OnConnection();
    void OnReadable(QLocalSocket* socket);
    static void Drop(QLocalSocket* socket);

    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    Handler handler_;
    std::function<bool()> ready_;
    std::deque<Pending> pending_;
    bool handling_ = false;
    QTimer* retry_ = nullptr;
};

}  // namespace platform
