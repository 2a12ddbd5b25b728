#include "AppFixture.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcessEnvironment>

#include "platform/fs/DevicePaths.h"

namespace apptest {

namespace {
const char* const kVars[] = {"ORVANEL_REGISTRY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR",
                             "XDG_STATE_HOME"};
}

// The user's folders live in a hidden folder of the device root, out of the way of album listings.
Sandbox::Sandbox() : folders_(dir_.path() + "/.user") {
    platform::fs::DeviceConfig config;
    config.deviceRoot = dir_.path();
    config.storageCardsGiven = true;  // no cards: the host's removable media stay out of it
    platform::fs::Configure(config);
}

Sandbox::~Sandbox() {
    platform::fs::Configure(platform::fs::DeviceConfig());
}

QString Sandbox::Host(const QString& relative) const {
    return QString::fromStdString(dir_.path()) + '/' + relative;
}

QStringList Sandbox::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Read from this process at call time; a variable that is unset here reaches the child as an
    // empty string instead of being absent.
    for (const char* var : kVars) env.insert(QLatin1String(var), qEnvironmentVariable(var));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform_);
    env.insert(QStringLiteral("ORVANEL_LANG"), QStringLiteral("en"));
    // A device root inherited from the developer's shell would otherwise reach the child beside
    // the sandbox's own variables.
    env.remove(QStringLiteral("ORVANEL_DEVICE_ROOT"));
    return env.toStringList();
}

void Sandbox::SetScreen(int width, int height, int devicePixelRatio) {
    const QString config = Host(QStringLiteral(".user/screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(QStringLiteral("{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": %1, "
                              "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": %3}]}")
                   .arg(width)
                   .arg(height)
                   .arg(devicePixelRatio)
                   .toUtf8());
    platform_ = QStringLiteral("offscreen:configfile=") + config;
}

void Sandbox::WriteJpeg(const QString& relative, int width, int height) const {
    const QString path = Host(relative);
    QDir().mkpath(QFileInfo(path).path());
    QImage image(width, height, QImage::Format_RGB888);
    // Red grows to the right and green downward. Dividing by the size keeps both below 255: at
    // width 64 the last column gets 63 * 255 / 64 = 251.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    image.save(path, "JPG", 85);
}

}  // namespace apptest
