#include "platform/fs/DevicePaths.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace platform::fs {

namespace {

DeviceConfig& Current() {
    static DeviceConfig config = ConfigFromEnvironment();
    return config;
}

const QString kCardName = QStringLiteral("Storage Card");

// "Storage Card" is card 0, "Storage Card2" card 1, ...; -1 for any other name.
int CardIndex(const QString& name) {
    if (!name.startsWith(kCardName, Qt::CaseInsensitive)) return -1;
    const QString rest = name.mid(kCardName.size());
    if (rest.isEmpty()) return 0;
    bool ok = false;
    const int n = rest.toInt(&ok);
    if (!ok || n < 2 || rest.startsWith(QLatin1Char('0')) || rest.startsWith(QLatin1Char('+'))) return -1;
    return n - 1;
}

std::string Normalized(const std::string& path) {
    std::filesystem::path p = std::filesystem::path(path).lexically_normal();
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// True when `path` is `base` or below it; `rest` gets the part after it without a leading slash.
bool Below(const std::string& path, const std::string& base, std::string& rest) {
    if (base == "/") {
        rest = path.size() > 1 ? path.substr(1) : std::string();
        return !path.empty() && path[0] == '/';
    }
    if (path == base) {
        rest.clear();
        return true;
    }
    if (path.size() > base.size() && path.compare(0, base.size(), base) == 0 && path[base.size()] == '/') {
        rest = path.substr(base.size() + 1);
        return true;
    }
    return false;
}

bool ComponentsToDevice(const std::string& rest, QString& out) {
    if (rest.empty()) return true;
    for (const auto& part : std::filesystem::path(rest)) {
        const std::string s = part.string();
        if (s.empty() || s == ".") continue;
        const QString name = QString::fromUtf8(s.data(), qsizetype(s.size()));
        if (name.contains(QLatin1Char('\\')) || name.contains(QChar::ReplacementCharacter) ||
            name.toUtf8() != QByteArray(s.data(), qsizetype(s.size())))
            return false;
        out += QLatin1Char('\\') + name;
    }
    return true;
}

}  // namespace

DeviceConfig ConfigFromEnvironment() {
    DeviceConfig config;
    if (const char* root = std::getenv("ORVANEL_DEVICE_ROOT"); root && *root) config.deviceRoot = root;
    if (const char* cards = std::getenv("ORVANEL_STORAGE_CARDS"); cards && *cards) {
        for (const QString& c : QString::fromLocal8Bit(cards).split(QLatin1Char(':'), Qt::SkipEmptyParts))
            config.storageCards << c;
        config.storageCardsGiven = true;
    }
    return config;
}

void Configure(const DeviceConfig& config) { Current() = config; }
const DeviceConfig& CurrentConfig() { return Current(); }

QStringList StorageCardHostPaths() {
    const DeviceConfig& config = Current();
    if (config.storageCardsGiven) return config.storageCards;
    QStringList cards;
    const QString user = QString::fromLocal8Bit(qgetenv("USER"));
    if (user.isEmpty()) return cards;
    for (const QString& base : {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user}) {
        const QDir dir(base);
        for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            cards << info.absoluteFilePath();
    }
    return cards;
}

QStringList StorageCardNames() {
    QStringList names;
    const int n = int(StorageCardHostPaths().size());
    for (int i = 0; i < n; ++i) names << (i == 0 ? kCardName : kCardName + QString::number(i + 1));
    return names;
}

bool ToHostPath(const QString& devicePath, std::string& hostPath) {
    if (!devicePath.startsWith(QLatin1Char('\\'))) return false;
    const QStringList parts = devicePath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    std::string base = Normalized(Current().deviceRoot);
    int first = 0;
    if (!parts.isEmpty()) {
        const int card = CardIndex(parts[0]);
        const QStringList cards = StorageCardHostPaths();
        if (card >= 0 && card < cards.size()) {
            base = Normalized(cards[card].toStdString());
            first = 1;
        }
    }
    std::string out = base;
    for (int i = first; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part == QLatin1String("..")) return false;  // never climb above the root
        if (part == QLatin1String(".")) continue;
        if (part.contains(QLatin1Char('/')) || part.contains(QChar(0))) return false;
        if (out.back() != '/') out += '/';
        out += part.toStdString();
    }
    hostPath = out;
    return true;
}

bool ToDevicePath(const std::string& hostPath, QString& devicePath) {
    std::error_code ec;
    const std::string absolute = Normalized(std::filesystem::absolute(hostPath, ec).string());
    if (ec || absolute.empty()) return false;
    const QStringList cards = StorageCardHostPaths();
    const QStringList names = StorageCardNames();
    std::string rest;
    for (int i = 0; i < cards.size(); ++i) {
        if (Below(absolute, Normalized(cards[i].toStdString()), rest)) {
            QString out = QLatin1Char('\\') + names[i];
            if (!ComponentsToDevice(rest, out)) return false;
            devicePath = out;
            return true;
        }
    }
    if (!Below(absolute, Normalized(Current().deviceRoot), rest)) return false;
    QString out;
    if (!ComponentsToDevice(rest, out)) return false;
    devicePath = out.isEmpty() ? QStringLiteral("\\") : out;
    return true;
}

QString CommandLineFromArgument(const QString& hostArgument) {
    if (hostArgument.isEmpty()) return QString();
    QString device;
    if (!ToDevicePath(hostArgument.toStdString(), device)) device.clear();
    return QLatin1Char('"') + device + QLatin1Char('"');
}

QString JoinPath(const QString& folder, const QString& name) { return folder + QLatin1Char('\\') + name; }

QString FolderOf(const QString& devicePath) {
    const qsizetype i = devicePath.lastIndexOf(QLatin1Char('\\'));
    return i < 0 ? QString() : devicePath.left(i);
}

QString NameOf(const QString& devicePath) {
    const qsizetype i = devicePath.lastIndexOf(QLatin1Char('\\'));
    return i < 0 ? devicePath : devicePath.mid(i + 1);
}

}  // namespace platform::fs
