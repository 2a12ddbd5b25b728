/*
 * Offers registry-style keys over a tree that the store loads and saves. A Key holds only a root,
 * the path's parts and two flags, with no pointer into the tree, so each query or change finds the
 * key again by path and fails if it has been removed meanwhile. Reads use store::Current();
 * changes run as a callback in store::Update(), which reports Changed, Unchanged or Failed. Values
 * cross the interface as bytes, and the number and string helpers are built on QueryValue() and
 * SetValue().
 */
#include "platform/registry/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "platform/fs/HostFiles.h"
#include "platform/fs/XdgFolders.h"

#include "platform/fs/DevicePaths.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/StoreFile.h"

namespace platform::registry {

namespace {

// The installer of the device wrote the program's folder here; the store answers for it instead.
const QString kSettingsKey = QStringLiteral("Software\\Belvaresco Digital\\Belvaresco View");
const QString kInstallPath = QStringLiteral("InstallPath");

constexpr uint32_t kMaxValueNameChars = 16383;

using store::Change;

std::string FolderOf(const std::string& path) {
    return fs::host::FolderPart(path);
}

// Joining the parts is unambiguous, since SplitKeyPath() lets no backslash into a part.
bool IsSettingsKey(Root root, const QStringList& parts) {
    return root == Root::HKEY_LOCAL_MACHINE &&
           parts.join(QLatin1Char('\\')).compare(kSettingsKey, Qt::CaseInsensitive) == 0;
}

// The device path of the folder that holds the running program; the root folder is the empty text.
bool InstallFolder(QString& folder) {
    char exe[PATH_MAX];
    // readlink() does not terminate its result, so one byte is held back for the zero.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return false;
    exe[n] = '\0';
    QString device;
    if (!fs::ToDevicePath(FolderOf(exe), device)) return false;
    folder = device == QLatin1String("\\") ? QString() : device;
    return true;
}

// Low byte first whatever the host's order, then a two-byte zero: "Ab" becomes 41 00 62 00 00 00,
// six bytes.
QByteArray Utf16Bytes(const QString& text) {
    QByteArray out;
    out.reserve((text.size() + 1) * 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    out.append(2, '\0');
    return out;
}

// A string's bytes end at its first zero character or at the end of the data.
QString FromUtf16Bytes(const unsigned char* bytes, uint32_t size) {
    QString text;
    // An odd last byte is ignored, so 5 bytes give at most two units. With size 0 nothing is read,
    // which lets SetValue() pass null data.
    for (uint32_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = char16_t(bytes[i] | bytes[i + 1] << 8);
        if (unit == 0) break;
        text += QChar(unit);
    }
    return text;
}

uint32_t FromLittleEndian(const unsigned char* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

QByteArray Encode(const RegValue& value) {
    if (value.type == ValueType::String) return Utf16Bytes(value.text);
    const uint32_t v = value.number;
    const char bytes[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    return QByteArray(bytes, 4);
}

// Compares only the member that the type uses. Names are left out, as the caller has already
// matched them.
bool SameValue(const RegValue& a, const RegValue& b) {
    return a.type == b.type && (a.type == ValueType::Number ? a.number == b.number : a.text == b.text);
}

}  // namespace

std::string StorePath() {
    // A variable that is set but empty counts as unset.
    if (const char* path = std::getenv("ORVANEL_REGISTRY"); path && *path) return path;
    const std::string config = fs::xdg::ConfigHome();
    if (config.empty()) return {};
    return config + "/orvanel/registry.reg";
}

Key::Key(Key&& other) noexcept
    : root_(other.root_), parts_(std::move(other.parts_)), open_(other.open_), writable_(other.writable_) {
    // The source ends up closed, so its later queries and changes return false.
    other.open_ = false;
}

Key& Key::operator=(Key&& other) noexcept {
    if (this != &other) {
        root_ = other.root_;
        parts_ = std::move(other.parts_);
        open_ = other.open_;
        writable_ = other.writable_;
        other.open_ = false;
    }
    return *this;
}

void Key::Close() {
    open_ = false;
    writable_ = false;
    parts_.clear();
}

bool Key::OpenPath(Root root, const QStringList& parts, bool create) {
    // Closing first means a failed open leaves the key closed, not on its former path. It also
    // clears parts_, so `parts` must not refer to this key's own list.
    Close();
    if (create) {
        const bool ok = store::Update([&](RegTree& tree) {
            // Opening an existing key for writing is no change to the store.
            if (tree.Find(root, parts)) return Change::Unchanged;
            tree.Make(root, parts);
            return Change::Changed;
        });
        if (!ok) return false;
    } else {
        const RegTree* tree = store::Current();
        if (!tree || !tree->Find(root, parts)) return false;
    }
    root_ = root;
    parts_ = parts;
    open_ = true;
    // Only keys opened through Create() accept SetValue() and DeleteValue().
    writable_ = create;
    return true;
}

bool Key::Create(Root root, const QString& path) {
    QStringList parts;
    if (!SplitKeyPath(path, parts)) return false;
    return OpenPath(root, parts, true);
}

bool Key::Create(const Key& parent, const QString& subPath) {
    QStringList parts;
    // SplitKeyPath() limits the sub-path alone, so the sum is checked here: 500 parts plus 20
    // would make 520, over the limit of 512 that ParseSection() also applies.
    if (!parent.open_ || !SplitKeyPath(subPath, parts) || parent.parts_.size() + parts.size() > kMaxKeyDepth)
        return false;
    const Root root = parent.root_;
    // A key may be its own parent: the joined list is a new object, made before OpenPath() clears
    // parts_.
    return OpenPath(root, parent.parts_ + parts, true);
}

bool Key::Open(Root root, const QString& path) {
    QStringList parts;
    if (!SplitKeyPath(path, parts)) return false;
    return OpenPath(root, parts, false);
}

bool Key::Open(const Key& parent, const QString& subPath) {
    QStringList parts;
    if (!parent.open_ || !SplitKeyPath(subPath, parts) || parent.parts_.size() + parts.size() > kMaxKeyDepth)
        return false;
    const Root root = parent.root_;
    return OpenPath(root, parent.parts_ + parts, false);
}

bool Key::QueryValue(const QString& name, ValueType* type, void* data, uint32_t* size) const {
    if (!open_ || !size) return false;
    const RegTree* tree = store::Current();
    if (!tree) return false;
    const RegKey* key = tree->Find(root_, parts_);
    if (!key) return false;  // removed since it was opened
    // Declared out here because `value` may point to it until the bytes are encoded.
    RegValue supplied;
    const RegValue* value = key->Value(name);
    // A stored InstallPath wins; the running program's folder is used only when the store has
    // none.
    if (!value && IsSettingsKey(root_, parts_) && name.compare(kInstallPath, Qt::CaseInsensitive) == 0 &&
        InstallFolder(supplied.text)) {
        supplied.type = ValueType::String;
        value = &supplied;
    }
    if (!value) return false;
    const QByteArray bytes = Encode(*value);
    const uint32_t needed = uint32_t(bytes.size());
    // The type is given even when the buffer is missing or too small, so a caller can ask for type
    // and length in one call.
    if (type) *type = value->type;
    if (!data) {
        *size = needed;
        return true;
    }
    // The text "View" needs (4 + 1) * 2 = 10 bytes; with a buffer of 8 the caller gets false and
    // 10.
    if (*size < needed) {
        *size = needed;
        return false;
    }
    std::memcpy(data, bytes.constData(), needed);
    *size = needed;
    return true;
}

bool Key::SetValue(const QString& name, ValueType type, const void* data, uint32_t size) {
    if (!open_ || !writable_ || uint32_t(name.size()) > kMaxValueNameChars || size > kMaxValueBytes)
        return false;
    // Null data is accepted with size 0, which stores an empty string.
    if (size > 0 && !data) return false;
    RegValue value;
    value.name = name;
    value.type = type;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (type == ValueType::Number) {
        // FromLittleEndian() reads four bytes unconditionally, so the size must be checked before
        // it.
        if (size != 4) return false;
        value.number = FromLittleEndian(bytes);
    } else {
        value.text = FromUtf16Bytes(bytes, size);
    }
    return store::Update([&](RegTree& tree) {
        RegKey* key = tree.Find(root_, parts_);
        // A key removed since it was opened is not made again; the change fails.
        if (!key) return Change::Failed;
        if (RegValue* existing = key->Value(name)) {
            if (SameValue(*existing, value)) return Change::Unchanged;
            // The stored spelling of the name stays: setting "rescale type" over "Rescale Type"
            // changes the data only.
            value.name = existing->name;
            *existing = value;
        } else {
            key->AddValue(value);
        }
        return Change::Changed;
    });
}

bool Key::DeleteValue(const QString& name) {
    if (!open_ || !writable_) return false;
    return store::Update([&](RegTree& tree) {
        RegKey* key = tree.Find(root_, parts_);
        const RegValue* value = key ? key->Value(name) : nullptr;
        // Deleting a missing value is a failure, not a silent success. That includes an
        // InstallPath that QueryValue() computes, as it is not in the tree.
        if (!value) return Change::Failed;
        key->RemoveValue(value);
        return Change::Changed;
    });
}

bool Key::QueryNumber(const QString& name, uint32_t& value) const {
    unsigned char bytes[4] = {};
    uint32_t size = sizeof bytes;
    ValueType type;
    // The type check is needed because a short string fits too: "A" with its zero is also four
    // bytes.
    if (!QueryValue(name, &type, bytes, &size) || type != ValueType::Number) return false;
    value = FromLittleEndian(bytes);
    return true;
}

bool Key::QueryString(const QString& name, QString& value, uint32_t maxBytes) const {
    // Never a null buffer: that would ask for the length alone.
    std::vector<unsigned char> bytes(std::max<uint32_t>(maxBytes, 1));
    // The limit stays at maxBytes even when the buffer was enlarged to one byte, so with 0 even
    // the empty string, two bytes long, does not fit. The default of 1024 holds 511 characters and
    // the zero.
    uint32_t size = maxBytes;
    ValueType type;
    if (!QueryValue(name, &type, bytes.data(), &size) || type != ValueType::String) return false;
    value = FromUtf16Bytes(bytes.data(), size);
    return true;
}

bool Key::SetNumber(const QString& name, uint32_t value) {
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(value & 0xff), static_cast<unsigned char>((value >> 8) & 0xff),
        static_cast<unsigned char>((value >> 16) & 0xff), static_cast<unsigned char>(value >> 24)};
    return SetValue(name, ValueType::Number, bytes, 4);
}

bool Key::SetString(const QString& name, const QString& value) {
    const QByteArray bytes = Utf16Bytes(value);
    // Checked before the size is narrowed to 32 bits, where a huge length could wrap to a small
    // one.
    if (uint64_t(bytes.size()) > kMaxValueBytes) return false;
    return SetValue(name, ValueType::String, bytes.constData(), uint32_t(bytes.size()));
}

bool DeleteKey(Root root, const QString& path) {
    QStringList parts;
    // The empty path names a root, which cannot be deleted and has no last part to take.
    if (!SplitKeyPath(path, parts) || parts.isEmpty()) return false;
    const QString last = parts.takeLast();
    return store::Update([&](RegTree& tree) {
        // Removal goes through the parent, which owns the child and its index. Key objects still
        // open on the removed branch then fail their lookups.
        RegKey* parent = tree.Find(root, parts);
        const RegKey* key = parent ? parent->Child(last) : nullptr;
        if (!key) return Change::Failed;
        parent->RemoveChild(key);
        return Change::Changed;
    });
}

}  // namespace platform::registry
