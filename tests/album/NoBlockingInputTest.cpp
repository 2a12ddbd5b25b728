// Nothing the program reads may wait forever: a pipe, a device or a socket named like a picture, an
// album or the settings store gives a clear failure at once.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "AlbumTestSupport.h"
#include "platform/LastError.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ScriptedUi.h"

namespace {

// Runs `body` in a child that an alarm ends after a few seconds: a reader that blocks fails the test
// instead of hanging it. The child's exit status is whether `body` held.
bool InChild(const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(5);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class NoBlockingInput : public albumtest::DeviceRootTest {
protected:
    // The odd files, each under the given name: a FIFO, a listening socket, and a device.
    std::vector<std::string> MakeOddFiles(const std::string& extension) {
        const std::string fifo = "fifo." + extension, socket = "socket." + extension,
                          device = "device." + extension;
        EXPECT_EQ(::mkfifo(Host(fifo).c_str(), 0644), 0);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = Host(socket);
        if (path.size() < sizeof address.sun_path) {
            std::copy(path.begin(), path.end(), address.sun_path);
            EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::listen(fd, 1);
        }
        sockets_.push_back(fd);
        std::vector<std::string> names = {fifo, socket};
        // A character device needs root to make; /dev/zero would read forever, so it is the one.
        if (::mknod(Host(device).c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0) names.push_back(device);
        return names;
    }
    void TearDown() override {
        for (int fd : sockets_) ::close(fd);
        albumtest::DeviceRootTest::TearDown();
    }
    std::vector<int> sockets_;
};

}  // namespace

TEST_F(NoBlockingInput, PicturesOfEveryKindFailAtOnce) {
    for (const char* extension : {"jpg", "tif", "bmp", "gif"}) {
        for (const std::string& name : MakeOddFiles(extension)) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(InChild([&] {
                auto picture = Image::CreateForFile(QString::fromStdString(name), QString(),
                                                    QString::fromLatin1(extension));
                picture->UpdateFileSize();
                const bool thumbnail = picture->LoadThumbnail();
                picture->m_exists = true;
                return !thumbnail && !picture->LoadPicture(800, 600);
            }));
        }
    }
}

TEST_F(NoBlockingInput, AlbumsFailWithAReason) {
    for (const std::string& name : MakeOddFiles("alb")) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(InChild([&] {
            platform::ui::ScriptedUi ui;
            platform::ui::SetUi(&ui);
            COvViewDoc album;
            const bool opened = album.OnOpenDocument(Device(name));
            const QString said = album.LastErrorMessage();
            std::fprintf(stderr, "%s\n", said.toUtf8().constData());
            return !opened && said.contains(QStringLiteral("not a regular file"));
        }));
    }
}

TEST_F(NoBlockingInput, ASettingsStoreThatIsNoFileReadsAsUnreadable) {
    testsupport::PrivateUserFolders folders(m_root.path());
    for (const std::string& name : MakeOddFiles("reg")) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(InChild([&] {
            ::setenv("ORVANEL_REGISTRY", Host(name).c_str(), 1);
            platform::registry::Key key;
            uint32_t n = 0;
            return !key.Open(platform::registry::Root::HKEY_LOCAL_MACHINE, QStringLiteral("Software")) &&
                   !key.Create(platform::registry::Root::HKEY_LOCAL_MACHINE, QStringLiteral("Software")) &&
                   !key.QueryNumber(QStringLiteral("x"), n);
        }));
    }
}
