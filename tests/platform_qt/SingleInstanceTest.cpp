#include "platform/qt/SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QThread>
#include <atomic>

#include "support/TestSupport.h"

using platform::SingleInstance;

namespace {

// The running instance lives in a thread with its own event loop, as it would in another process.
class RunningInstance {
public:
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
    std::atomic<int> handled_{0};
};

class SingleInstanceTest : public ::testing::Test {
protected:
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
    ASSERT_TRUE(second.Send("a \"path\"\nwith\\escapes", &reply));
    EXPECT_EQ(reply, QByteArray("got a \"path\"\nwith\\escapes"));
    EXPECT_EQ(running.handled(), 1);
}

TEST_F(SingleInstanceTest, NobodyRunningMeansNoAnswerAndOversizeMessagesAreRefused) {
    SingleInstance lonely(QStringLiteral("nobody"));
    EXPECT_FALSE(lonely.Send("hello", nullptr, 500));

    RunningInstance running(QStringLiteral("bounded"));
    SingleInstance second(QStringLiteral("bounded"));
    EXPECT_FALSE(second.Send(QByteArray(SingleInstance::kMaxMessage + 1, 'x')));
    EXPECT_EQ(running.handled(), 0);
}

TEST_F(SingleInstanceTest, StaleSocketOfADeadProcessDoesNotBlockTheNextStart) {
    SingleInstance probe(QStringLiteral("stale"));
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
