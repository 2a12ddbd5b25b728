#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace platform::fs {

// Device paths are backslash-separated; "\" is the root and a folder has no trailing backslash (the
// root folder is the empty text). They map to host paths below a device root; storage cards appear in
// the root as "Storage Card", "Storage Card2", ...
struct DeviceConfig {
    std::string deviceRoot = "/";    // host folder that "\" stands for
    QStringList storageCards;        // host folders; empty = the removable-media mounts of the user
    bool storageCardsGiven = false;  // true when --storage-card / ORVANEL_STORAGE_CARDS named them
    // Where the desktop mounts removable media, each holding one folder per user.
    QStringList removableMediaBases = {QStringLiteral("/media"), QStringLiteral("/run/media")};
};

// Reads ORVANEL_DEVICE_ROOT and ORVANEL_STORAGE_CARDS (colon-separated); command-line options given
// afterwards through Configure() take precedence.
DeviceConfig ConfigFromEnvironment();
// Takes the leading "--device-root DIR" and "--storage-card DIR" (repeatable; the first replaces cards
// named by the environment) off `args` into `config`. False with a message when a folder is missing.
bool TakeDeviceOptions(QStringList& args, DeviceConfig& config, QString& error);
void Configure(const DeviceConfig& config);
const DeviceConfig& CurrentConfig();

// Host folders of the storage cards in device order ("Storage Card" first). Without configured cards:
// the folders below <base>/$USER for each removable-media base, each base sorted by name.
QStringList StorageCardHostPaths();
// True while one of those folders is there (a card is in).
bool StorageCardPresent();
// Device names of the storage-card folders in the root: "Storage Card", "Storage Card2", ...
QStringList StorageCardNames();
// The card index of a root entry name ("Storage Card" 0, "storage card2" 1, ...), -1 for other names.
int StorageCardIndex(const QString& name);

// Device path -> host path. The empty text and "\" are the root. Fails for a path that is not absolute,
// holds a "." or ".." component (".." could climb above the root; neither is a file's name) or a name
// the device cannot hold ("/" or NUL inside, not UTF-8). Symlinks on
// the host are not looked at: where one leads is where the user pointed it.
bool ToHostPath(const QString& devicePath, std::string& hostPath);
// Host path (absolute or relative to the working folder) -> device path. Fails when the host path is
// not below the device root or a storage card, or a component holds a backslash or is not UTF-8.
bool ToDevicePath(const std::string& hostPath, QString& devicePath);

// A folder's or file's path as the user reads it: the device path, or in a presentation that shows host
// paths the host path with "/" (the device path where it has none).
QString ShownPath(const QString& devicePath);
// A file's whole path as the user reads it, in the same way; the name alone where device paths show.
QString ShownFile(const QString& deviceFolder, const QString& name);

// The command-line argument as the device hands it to start-up: the device path in double quotes.
// Empty when no path was given; a path that cannot be represented is returned as "" in quotes, which
// start-up treats as no argument.
QString CommandLineFromArgument(const QString& hostArgument);

// True for "", "\" and "\\": the root folder.
bool IsRoot(const QString& devicePath);

// Helpers on device paths.
QString JoinPath(const QString& folder, const QString& name);  // folder + "\" + name
QString FolderOf(const QString& devicePath);                   // text before the last backslash
QString NameOf(const QString& devicePath);                     // text after the last backslash

// A host file name as a device name: false when it holds a backslash or is not valid UTF-8.
bool DeviceNameFromHost(const char* hostName, QString& name);

}  // namespace platform::fs
