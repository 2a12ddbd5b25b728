#include "platform/qt/SingleInstance.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "platform/qt/MessageFrame.h"
#include "support/TestSupport.h"

using platform::SingleInstance;

namespace {

// The running instance lives in a thread with its own event loop, as it would in another process.
class RunningInstance {
public:
    // The object is moved before the thread starts, and Listen is then called inside that thread,
    // so its sockets belong to that event loop. The blocking call returns only after Listen has
    // finished, which makes listening_ ready to read once the constructor is done.
    explicit RunningInstance(const QString& key) {
        instance_ = new SingleInstance(key);
        instance_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            instance_,
            [this] {
                listening_ = instance_->Listen([this](const QByteArray& m) {
                    ++handled_;
                    return "got " + m;
                });
            },
            Qt::BlockingQueuedConnection);
    }
    // The instance has to be deleted in the thread it lives in while that loop still runs, so the
    // loop is stopped only afterwards. The blocking call would deadlock if it were made from that
    // same thread.
    ~RunningInstance() {
        QMetaObject::invokeMethod(
            instance_, [this] { delete instance_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    bool listening() const { return listening_; }
    int handled() const { return handled_; }

private:
    QThread thread_;
    SingleInstance* instance_;
    bool listening_ = false;
    // Counted in the instance's thread and read from the test's, hence atomic.
    std::atomic<int> handled_{0};
};

class SingleInstanceTest : public ::testing::Test {
protected:
    // Must run before the first SingleInstance asks for its path. Mode 0700 is what the XDG rules
    // demand of a runtime folder: access for its owner only.
    void SetUp() override {
        ::chmod(dir_.path().c_str(), 0700);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir_.path()));
    }
    testsupport::TempDir dir_;
};

}  // namespace

TEST_F(SingleInstanceTest, SecondStartReachesTheRunningOneAndWaitsForItsAnswer) {
    RunningInstance running(QStringLiteral("handover"));
    ASSERT_TRUE(running.listening());

    SingleInstance second(QStringLiteral("handover"));
    EXPECT_FALSE(second.Listen(nullptr)) << "the lock is held by the running instance";
    QByteArray reply;
    // A line break ends a message on the socket, so one inside the text must not cut it short. The
    // quotes and backslashes have to come through unchanged as well.
    ASSERT_TRUE(second.Send("a \"path\"\nwith\\escapes", &reply));
    EXPECT_EQ(reply, QByteArray("got a \"path\"\nwith\\escapes"));
    EXPECT_EQ(running.handled(), 1);
}

TEST_F(SingleInstanceTest, NobodyRunningMeansNoAnswerAndOversizeMessagesAreRefused) {
    SingleInstance lonely(QStringLiteral("nobody"));
    EXPECT_FALSE(lonely.Send("hello", nullptr, 500));

    RunningInstance running(QStringLiteral("bounded"));
    SingleInstance second(QStringLiteral("bounded"));
    // One byte over the limit is enough to be refused, and the count below shows that the handler
    // was not called.
    EXPECT_FALSE(second.Send(QByteArray(SingleInstance::kMaxMessage + 1, 'x')));
    EXPECT_EQ(running.handled(), 0);
}

TEST_F(SingleInstanceTest, StaleSocketOfADeadProcessDoesNotBlockTheNextStart) {
    SingleInstance probe(QStringLiteral("stale"));
    // An ordinary file at the socket path takes the place of the socket; Listen has to succeed in
    // spite of it.
    QFile stale(probe.SocketPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));  // what a crash leaves behind
    stale.close();
    RunningInstance running(QStringLiteral("stale"));
    EXPECT_TRUE(running.listening());
    SingleInstance second(QStringLiteral("stale"));
    EXPECT_TRUE(second.Send("x"));
}

TEST_F(SingleInstanceTest, DifferentKeysAreDifferentChannels) {
    SingleInstance a(QStringLiteral("/opt/a/orvanel")), b(QStringLiteral("/opt/b/orvanel"));
    EXPECT_NE(a.SocketPath(), b.SocketPath());
    EXPECT_TRUE(a.SocketPath().startsWith(QString::fromStdString(dir_.path())));
}

namespace {

// A running instance in this thread, for tests that drive its event loop themselves.
struct LocalInstance {
    // The handler captures `this`, so the object must stay where it was made.
    explicit LocalInstance(const QString& key) : instance(key) {
        listening = instance.Listen([this](const QByteArray& m) {
            EXPECT_FALSE(inside) << "a message was handled inside another";
            inside = true;
            // Stored before onMessage runs, so a handler that is still busy already sees its own
            // message in the list.
            handled.push_back(m);
            if (onMessage) onMessage(m);
            inside = false;
            return QByteArray("ok");
        });
    }
    // Runs the loop until `done` holds or the time passes.
    static bool Spin(const std::function<bool()>& done, int ms = 2000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired()) {
            // Handles events for up to 10 ms a round; the short sleep after it gives the sender
            // threads time to run.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        // Asked once more, so that a condition met in the last round still counts after the
        // deadline.
        return done();
    }
    SingleInstance instance;
    bool listening = false;
    bool inside = false;
    std::vector<QByteArray> handled;
    std::function<void(const QByteArray&)> onMessage;
};

// Sends from a thread of its own, as another process would; the result is read after Wait().
class Sender {
public:
    Sender(const QString& key, QByteArray message) {
        // Key and message are captured by value, because the thread may still use them after the
        // constructor has returned.
        thread_ = QThread::create([this, key, message] {
            SingleInstance peer(key);
            // Send wants a plain bool to write to, so the result goes through a local into the
            // atomic member.
            bool delivered = false;
            ok_ = peer.Send(message, &reply_, 5000, &delivered);
            delivered_ = delivered;
        });
        thread_->start();
    }
    // Blocks until Send returns. With a LocalInstance in the same thread, the loop should be
    // turned until Done() first, because the receiver cannot answer during this wait.
    ~Sender() {
        thread_->wait();
        delete thread_;
    }
    bool Done() const { return thread_->isFinished(); }
    bool ok() const { return ok_; }
    bool delivered() const { return delivered_; }

private:
    QThread* thread_;
    std::atomic<bool> ok_{false};
    std::atomic<bool> delivered_{false};
    QByteArray reply_;
};

}  // namespace

TEST_F(SingleInstanceTest, SilentPeersDoNotHoldUpTheReceiverOrOthers) {
    LocalInstance running(QStringLiteral("silent"));
    ASSERT_TRUE(running.listening);
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 10; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(running.instance.SocketPath());
        ASSERT_TRUE(silent.back()->waitForConnected(1000));
        silent.back()->write("never ends");  // a message without its line break
    }
    Sender sender(QStringLiteral("silent"), "talks");
    ASSERT_TRUE(LocalInstance::Spin([&] { return sender.Done(); }));
    EXPECT_TRUE(sender.ok());
    // A receiver that waited on the silent ones would have dropped them, one timeout each, before it
    // got to the one that talks: they are all still connected when its answer has come.
    for (const auto& s : silent) {
        EXPECT_FALSE(s->waitForDisconnected(0));
        EXPECT_EQ(s->state(), QLocalSocket::ConnectedState);
    }
    EXPECT_EQ(running.handled, std::vector<QByteArray>{"talks"});
    // They are dropped once their time is up.
    EXPECT_TRUE(LocalInstance::Spin(
        [&] {
            return std::all_of(silent.begin(), silent.end(), [](const auto& s) {
                s->waitForDisconnected(0);
                return s->state() == QLocalSocket::UnconnectedState;
            });
        },
        2 * SingleInstance::kPeerTimeoutMs));
}

TEST_F(SingleInstanceTest, MessagesWaitUntilTheProgramIsReadyAndAreHandledOnceInOrder) {
    LocalInstance running(QStringLiteral("order"));
    ASSERT_TRUE(running.listening);
    bool ready = false;
    // The predicate reads the local flag by reference, so setting it to true later is enough to
    // release the messages.
    running.instance.SetReady([&] { return ready; });
    std::vector<std::unique_ptr<Sender>> senders;
    for (const char* m : {"one", "two", "three"}) {
        senders.push_back(std::make_unique<Sender>(QStringLiteral("order"), m));
        const size_t waiting = senders.size();
        // The next sender starts only when this one is counted as waiting. That fixes the order of
        // arrival as one, two, three, which separate threads alone would not.
        ASSERT_TRUE(LocalInstance::Spin([&] { return size_t(running.instance.PendingCount()) == waiting; }));
    }
    EXPECT_TRUE(running.handled.empty());
    ready = true;
    ASSERT_TRUE(LocalInstance::Spin([&] { return running.handled.size() == 3; }));
    EXPECT_EQ(running.handled, (std::vector<QByteArray>{"one", "two", "three"}));
    ASSERT_TRUE(LocalInstance::Spin([&] {
        return std::all_of(senders.begin(), senders.end(), [](const auto& s) { return s->Done(); });
    }));
    for (const auto& s : senders) EXPECT_TRUE(s->ok());
}

TEST_F(SingleInstanceTest, AMessageArrivingDuringAQuestionWaitsForItsEnd) {
    LocalInstance running(QStringLiteral("modal"));
    ASSERT_TRUE(running.listening);
    // Declared outside the handler, because the sender must live on after the handler has
    // returned.
    std::unique_ptr<Sender> second;
    running.onMessage = [&](const QByteArray& m) {
        // Only the first message opens the question; the second would otherwise start another
        // sender and another loop.
        if (m != "first") return;
        // The handler asks the user something: a nested loop, during which the next start arrives.
        second = std::make_unique<Sender>(QStringLiteral("modal"), "second");
        QEventLoop question;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (running.instance.PendingCount() == 1) question.quit();
        });
        poll.start(5);
        // Ends the question after two seconds even if the second message never arrives, so a
        // failure cannot hang the test.
        QTimer::singleShot(2000, &question, &QEventLoop::quit);
        question.exec();
        // The second message is waiting by now, but only the first is in the list, as its handler
        // has not returned.
        EXPECT_EQ(running.handled.size(), 1u);
    };
    Sender first(QStringLiteral("modal"), "first");
    ASSERT_TRUE(LocalInstance::Spin([&] { return running.handled.size() == 2; }));
    EXPECT_EQ(running.handled, (std::vector<QByteArray>{"first", "second"}));
    ASSERT_TRUE(LocalInstance::Spin([&] { return first.Done() && second->Done(); }));
    EXPECT_TRUE(first.ok() && second->ok());
}

TEST_F(SingleInstanceTest, AReceiverThatEndsWithMessagesWaitingLetsTheirSendersKnow) {
    // Held by pointer so that the receiver can be destroyed in the middle of the test, with the
    // message still unhandled.
    auto running = std::make_unique<LocalInstance>(QStringLiteral("ending"));
    ASSERT_TRUE(running->listening);
    running->instance.SetReady([] { return false; });  // still starting when it ends
    Sender sender(QStringLiteral("ending"), "late");
    ASSERT_TRUE(LocalInstance::Spin([&] { return running->instance.PendingCount() == 1; }));
    running.reset();
    ASSERT_TRUE(LocalInstance::Spin([&] { return sender.Done(); }));
    EXPECT_FALSE(sender.ok());
    // Not handled, so the sender may take over instead of believing it was.
    EXPECT_FALSE(sender.delivered());
}

namespace {

// Connects to `path` from a child process running as `uid` and sends one message. The child's exit
// status: 0 when an answer came, 1 when the receiver hung up without one, 2 when it could not connect.
pid_t SendAs(uid_t uid, const QString& path, const QByteArray& message) {
    const QByteArray socketPath = QFile::encodeName(path);
    const QByteArray framed = platform::FrameMessage(message);
    const pid_t child = ::fork();
    if (child != 0) return child;
    if (uid != ::getuid() && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0))
        ::_exit(3);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(2);
    if (::write(fd, framed.constData(), size_t(framed.size())) != ssize_t(framed.size())) ::_exit(1);
    char c = 0;
    while (::read(fd, &c, 1) == 1)
        if (c == '\n') ::_exit(0);
    ::_exit(1);
}

}  // namespace

// The socket is made reachable for everyone, as a mistaken mode would leave it: only the peer check
// stands between another user and the running program.
TEST_F(SingleInstanceTest, PeersOfAnotherUserAreRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
    LocalInstance running(QStringLiteral("peers"));
    ASSERT_TRUE(running.listening);
    const QString socket = running.instance.SocketPath();
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(socket).constData(), 0777), 0);
    const struct {
        uid_t uid;
        int status;
        std::vector<QByteArray> handled;
    } cases[] = {{65534, 1, {}}, {0, 0, {"mine"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uid);
        running.handled.clear();
        const pid_t child = SendAs(c.uid, socket, c.uid == 0 ? "mine" : "intruder");
        ASSERT_GT(child, 0);
        int status = -1;
        bool ended = false;
        ASSERT_TRUE(LocalInstance::Spin([&] { return ended || (ended = ::waitpid(child, &status, WNOHANG) == child); }, 5000));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_EQ(running.handled, c.handled);
    }
}

// A runtime folder that others may look into, or that is not ours, is not used: the socket goes to a
// private folder in the cache instead.
TEST_F(SingleInstanceTest, OnlyAPrivateRuntimeFolderOfOurOwnHoldsTheSocket) {
    const QString cache = QString::fromStdString(dir_.file("cache"));
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    const bool hadCache = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", cache.toUtf8());
    const std::string runtime = dir_.file("run");
    const bool root = ::geteuid() == 0;
    const struct {
        mode_t mode;
        uid_t owner;  // -1: ours
        bool used;
    } cases[] = {{0700, uid_t(-1), true}, {0755, uid_t(-1), false}, {0710, uid_t(-1), false},
                 {0700, 65534, false}};
    for (const auto& c : cases) {
        if (c.owner != uid_t(-1) && !root) continue;  // only root can give a folder away
        SCOPED_TRACE(testing::Message() << std::oct << c.mode << " owner " << std::dec << int(c.owner));
        ::mkdir(runtime.c_str(), 0700);
        ASSERT_EQ(::chmod(runtime.c_str(), c.mode), 0);
        ASSERT_EQ(::chown(runtime.c_str(), c.owner, gid_t(-1)), 0);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
        const QString expected = c.used ? QString::fromStdString(runtime) : cache + QStringLiteral("/orvanel-run");
        EXPECT_EQ(SingleInstance::RuntimeFolder(), expected);
        EXPECT_TRUE(SingleInstance(QStringLiteral("where")).SocketPath().startsWith(expected + QLatin1Char('/')));
        ::rmdir(runtime.c_str());
    }
    if (hadCache)
        qputenv("XDG_CACHE_HOME", oldCache);
    else
        qunsetenv("XDG_CACHE_HOME");
}
