#include "platform/fs/DevicePaths.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <mutex>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Presentation.h"

namespace platform::fs {

namespace {

const QString kCardName = QStringLiteral("Storage Card");

// Absolute, lexically normal, without a trailing slash (but "/" stays "/").
std::string Normalized(const std::string& path) {
    std::error_code ec;
    // An empty path means the working folder. Normalizing is textual: "a/../b" becomes "b" even
    // where "a" is a link.
    std::filesystem::path p = std::filesystem::absolute(path.empty() ? "." : path, ec);
    if (ec) return std::string();
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Stores folders in the form Below compares, and guarantees a root that is not empty, which
// ToHostPath relies on. The order of the cards is kept, since it decides their numbers.
DeviceConfig Prepared(DeviceConfig config) {
    const std::string root = Normalized(config.deviceRoot);
    config.deviceRoot = root.empty() ? "/" : root;
    // Relative card folders are taken from the working folder of the moment they are named.
    QStringList cards;
    for (const QString& c : config.storageCards) {
        const std::string card = Normalized(c.toStdString());
        if (!card.empty()) cards << QString::fromStdString(card);
    }
    config.storageCards = cards;
    return config;
}

DeviceConfig& Current() {
    static DeviceConfig config = Prepared(ConfigFromEnvironment());
    return config;
}

// Called under CardsMutex. Without USER the account's name comes from the password database, read
// once per user id: each look-up reads the whole file, and a scan converts paths for every folder.
QString UserName() {
    QString user = QString::fromLocal8Bit(qgetenv("USER"));
    if (!user.isEmpty()) return user;
    static uid_t knownUid = uid_t(-1);
    static QString knownName;
    const uid_t uid = ::getuid();
    if (uid != knownUid) {
        const passwd* pw = ::getpwuid(uid);
        knownName = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
        knownUid = uid;
    }
    return knownName;
}

// True when `path` is `base` or below it; `rest` gets the part after it without a leading slash.
bool Below(const std::string& path, const std::string& base, std::string& rest) {
    // An empty base is a folder that could not be normalized; it contains nothing.
    if (base.empty() || path.empty() || path[0] != '/') return false;
    if (base == "/") {
        rest = path.substr(1);
        return true;
    }
    if (path == base) {
        rest.clear();
        return true;
    }
    // The slash after the base is required, so "/mnt/cards" does not count as below "/mnt/card".
    if (path.size() > base.size() && path.compare(0, base.size(), base) == 0 && path[base.size()] == '/') {
        rest = path.substr(base.size() + 1);
        return true;
    }
    return false;
}

// Appends to `out` even when a later component fails, so callers pass a local string and copy it
// only on success.
bool ComponentsToDevice(const std::string& rest, QString& out) {
    for (const auto& part : std::filesystem::path(rest)) {
        const std::string s = part.string();
        if (s.empty() || s == ".") continue;
        QString name;
        if (s == ".." || !DeviceNameFromHost(s.c_str(), name)) return false;
        out += QLatin1Char('\\') + name;
    }
    return true;
}

// Maps an absolute normal host path onto the cards first (they may lie below the root too).
bool MapHost(const std::string& absolute, QString& devicePath, bool canonical) {
    // A path with its links resolved can only be compared with bases resolved the same way.
    auto prepare = [canonical](const std::string& p) {
        if (!canonical) return Normalized(p);
        std::error_code ec;
        const std::string c = std::filesystem::weakly_canonical(p, ec).string();
        return ec ? std::string() : Normalized(c);
    };
    const QStringList cards = StorageCardHostPaths();
    const QStringList names = StorageCardNames();
    std::string rest;
    for (int i = 0; i < cards.size(); ++i) {
        if (Below(absolute, prepare(cards[i].toStdString()), rest)) {
            QString out = QLatin1Char('\\') + names[i];
            // A matching card settles the result: a component without a device name fails the
            // mapping instead of trying the root.
            if (!ComponentsToDevice(rest, out)) return false;
            devicePath = out;
            return true;
        }
    }
    if (!Below(absolute, prepare(Current().deviceRoot), rest)) return false;
    QString out;
    if (!ComponentsToDevice(rest, out)) return false;
    devicePath = out.isEmpty() ? QStringLiteral("\\") : out;
    return true;
}

}  // namespace

DeviceConfig ConfigFromEnvironment() {
    DeviceConfig config;
    if (const char* root = std::getenv("ORVANEL_DEVICE_ROOT"); root && *root) config.deviceRoot = root;
    if (const char* cards = std::getenv("ORVANEL_STORAGE_CARDS"); cards && *cards) {
        config.storageCards = QString::fromLocal8Bit(cards).split(QLatin1Char(':'), Qt::SkipEmptyParts);
        // Marks the list as explicit, which turns off the search for removable media even if the
        // list is empty.
        config.storageCardsGiven = true;
    }
    return config;
}

// Takes options only from the front of `args` and stops at the first other argument. On failure
// the incomplete option stays in `args`, and options before it have already changed `config`.
bool TakeDeviceOptions(QStringList& args, DeviceConfig& config, QString& error) {
    bool cardsGiven = false;
    while (!args.isEmpty()) {
        const QString option = args.front();
        if (option != QLatin1String("--device-root") && option != QLatin1String("--storage-card")) break;
        if (args.size() < 2 || args[1].isEmpty()) {
            error = option + QStringLiteral(" needs a folder");
            return false;
        }
        const QString folder = args[1];
        args.erase(args.begin(), args.begin() + 2);
        if (option == QLatin1String("--device-root")) {
            config.deviceRoot = folder.toStdString();
            continue;
        }
        // The first card option discards the cards `config` came with, and later ones add to the
        // list: with A and B from the environment, options for C and D leave C and D.
        if (!cardsGiven) config.storageCards.clear();
        cardsGiven = true;
        config.storageCards << folder;
        config.storageCardsGiven = true;
    }
    return true;
}

namespace {
// The removable-media mounts are listed at most once a second: every path mapping asks for them,
// and a card inserted a moment ago may wait that long to appear.
struct CardCache {
    QString user;
    QStringList cards;
    std::chrono::steady_clock::time_point listed;
    bool valid = false;
};
CardCache& Cards() {
    static CardCache cache;
    return cache;
}
// Thumbnail workers map paths too.
std::mutex& CardsMutex() {
    static std::mutex mutex;
    return mutex;
}
}  // namespace

// The mutex guards the card cache, not the configuration, so call this before other threads map
// paths. The cache is dropped because its list came from the previous media folders.
void Configure(const DeviceConfig& config) {
    Current() = Prepared(config);
    std::lock_guard<std::mutex> lock(CardsMutex());
    Cards().valid = false;
}
const DeviceConfig& CurrentConfig() {
    return Current();
}

QStringList StorageCardHostPaths() {
    const DeviceConfig& config = Current();
    if (config.storageCardsGiven) return config.storageCards;
    std::lock_guard<std::mutex> lock(CardsMutex());
    CardCache& cache = Cards();
    const auto now = std::chrono::steady_clock::now();
    const QString user = UserName();
    // The user is part of the key because the mounts are looked up in a folder of that name.
    if (cache.valid && cache.user == user && now - cache.listed < std::chrono::seconds(1)) return cache.cards;
    QStringList cards;
    if (!user.isEmpty()) {
        for (const QString& base : config.removableMediaBases) {
            const QDir dir(base + QLatin1Char('/') + user);
            // Sorted by name within each base, so numbering does not depend on directory order; a
            // new card that sorts earlier still shifts the numbers after it.
            for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                cards << info.absoluteFilePath();
        }
    }
    cache = {user, cards, now, true};
    return cards;
}

bool StorageCardPresent() {
    for (const QString& card : StorageCardHostPaths())
        if (QFileInfo(card).isDir()) return true;
    return false;
}

QStringList StorageCardNames() {
    QStringList names;
    const int n = int(StorageCardHostPaths().size());
    for (int i = 0; i < n; ++i) names << (i == 0 ? kCardName : kCardName + QString::number(i + 1));
    return names;
}

// The zero-based position a card name stands for, or -1: "Storage Card" is 0 and "Storage Card2"
// is 1. Whether such a card exists is left to the caller.
int StorageCardIndex(const QString& name) {
    if (!name.startsWith(kCardName, Qt::CaseInsensitive)) return -1;
    const QString rest = name.mid(kCardName.size());
    if (rest.isEmpty()) return 0;
    for (const QChar c : rest)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    bool ok = false;
    const int n = rest.toInt(&ok);
    // Rejects "Storage Card1" and "Storage Card02", so each card has one number spelling, the one
    // StorageCardNames produces, and also numbers too large for an int.
    if (!ok || n < 2 || rest.startsWith(QLatin1Char('0'))) return -1;
    return n - 1;
}

bool ToHostPath(const QString& devicePath, std::string& hostPath) {
    if (!devicePath.isEmpty() && !devicePath.startsWith(QLatin1Char('\\'))) return false;
    const QStringList parts = devicePath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    std::string out = Current().deviceRoot;
    int first = 0;
    if (!parts.isEmpty()) {
        // Only a path through a card asks which cards there are: that takes a lock the listing threads
        // of a scan would otherwise share for every folder.
        const int card = StorageCardIndex(parts[0]);
        const QStringList cards = card >= 0 ? StorageCardHostPaths() : QStringList();
        if (card >= 0 && card < cards.size()) {
            out = cards[card].toStdString();
            first = 1;
        }
    }
    for (int i = first; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // Album files come from anywhere: a name that means another folder on the host is no name.
        if (part == QLatin1String("..") || part == QLatin1String(".")) return false;
        if (part.contains(QLatin1Char('/')) || part.contains(QChar(0))) return false;
        const QByteArray bytes = part.toUtf8();
        if (QString::fromUtf8(bytes) != part) return false;  // an unpaired surrogate has no host name
        if (out.back() != '/') out += '/';
        out.append(bytes.constData(), size_t(bytes.size()));
    }
    hostPath = out;
    return true;
}

bool ToDevicePath(const std::string& hostPath, QString& devicePath) {
    if (hostPath.empty() || hostPath.find('\0') != std::string::npos) return false;
    const std::string absolute = Normalized(hostPath);
    if (absolute.empty()) return false;
    // Tried before links are resolved, so a path keeps the link names it was given with where
    // possible.
    if (MapHost(absolute, devicePath, false)) return true;
    // A path reached through a link to the root (or the root given through one) still lies below it.
    std::error_code ec;
    // Also accepts a path whose last parts do not exist yet.
    const std::string canonical = std::filesystem::weakly_canonical(absolute, ec).string();
    return !ec && MapHost(Normalized(canonical), devicePath, true);
}

QString ShownPath(const QString& devicePath) {
    if (!Presentation::Current().Rules().hostPaths) return devicePath;
    std::string host;
    if (!ToHostPath(devicePath, host)) return devicePath;
    return QString::fromStdString(host);
}

QString ShownFile(const QString& deviceFolder, const QString& name) {
    if (!Presentation::Current().Rules().hostPaths) return name;
    std::string host;
    if (!ToHostPath(JoinPath(deviceFolder, name), host)) return name;
    return QString::fromStdString(host);
}

QString CommandLineFromArgument(const QString& hostArgument) {
    if (hostArgument.isEmpty()) return QString();
    QString device;
    // A replacement character means the argument's bytes were not UTF-8: no device name matches them.
    if (hostArgument.contains(QChar::ReplacementCharacter) ||
        !ToDevicePath(hostArgument.toStdString(), device))
        device.clear();
    // An argument that cannot be mapped gives a pair of empty quotes, distinct from the empty
    // string for no argument.
    return QLatin1Char('"') + device + QLatin1Char('"');
}

bool IsRoot(const QString& devicePath) {
    if (!devicePath.isEmpty() && !devicePath.startsWith(QLatin1Char('\\'))) return false;
    return devicePath.split(QLatin1Char('\\'), Qt::SkipEmptyParts).isEmpty();
}

// Pairs with FolderOf, which returns an empty string for "\a", so joining restores "\a". A folder
// of "\" gives a doubled separator, which ToHostPath skips.
QString JoinPath(const QString& folder, const QString& name) {
    return folder + QLatin1Char('\\') + name;
}

QString FolderOf(const QString& devicePath) {
    const qsizetype i = devicePath.lastIndexOf(QLatin1Char('\\'));
    return i < 0 ? QString() : devicePath.left(i);
}

QString NameOf(const QString& devicePath) {
    const qsizetype i = devicePath.lastIndexOf(QLatin1Char('\\'));
    return i < 0 ? devicePath : devicePath.mid(i + 1);
}

bool DeviceNameFromHost(const char* hostName, QString& name) {
    const qsizetype n = qsizetype(std::strlen(hostName));
    // Most names are plain ASCII, which maps one to one; only the rest needs the round trip that
    // refuses bytes that are not UTF-8.
    qsizetype k = 0;
    while (k < n && uint8_t(hostName[k]) < 0x80 && hostName[k] != '\\') ++k;
    if (k == n) {
        name = QString::fromLatin1(hostName, n);
        return true;
    }
    const QString s = QString::fromUtf8(hostName, n);
    if (s.contains(QLatin1Char('\\')) || s.toUtf8() != QByteArray(hostName, n)) return false;
    name = s;
    return true;
}

}  // namespace platform::fs
