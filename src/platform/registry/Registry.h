#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

namespace platform::registry {

// The two roots the program uses, spelled as the device spells them.
enum class Root { HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT };

// A value is a 32-bit number (4 bytes, little-endian) or a string (UTF-16, stored with its
// terminating zero: (characters + 1) * 2 bytes).
enum class ValueType { Number, String };

// Values larger than this are refused; the program's largest is a path.
constexpr uint32_t kMaxValueBytes = 1u << 20;

// An open key of the per-user store. Key names compare without regard to letter case; a path is
// backslash-separated ("Software\Belvaresco Digital\Belvaresco View"), the empty path is the root.
// The store file is read once and again only when it changed on disk, and every change is written
// through (store::Batch gathers a run of them into one write), so two processes see each other's
// values. The key is closed when the object goes away.
class Key {
public:
    Key() = default;
    ~Key() { Close(); }
    Key(Key&& other) noexcept;
    Key& operator=(Key&& other) noexcept;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // Opens the key for reading and writing, creating it and its missing parents.
    bool Create(Root root, const QString& path);
    bool Create(const Key& parent, const QString& subPath);
    // Opens an existing key for reading only.
    bool Open(Root root, const QString& path);
    bool Open(const Key& parent, const QString& subPath);
    void Close();
    bool IsOpen() const { return open_; }

    // As the device queries: `*size` is the buffer's size on entry and the value's length on return.
    // A value that does not fit is not copied and the call fails with `*size` set to what it needs;
    // `data` may be null to ask for the length alone. The empty name is the key's default value.
    bool QueryValue(const QString& name, ValueType* type, void* data, uint32_t* size) const;
    // A number takes exactly 4 bytes; a string's bytes are UTF-16 and end at its first zero.
    bool SetValue(const QString& name, ValueType type, const void* data, uint32_t size);
    bool DeleteValue(const QString& name);

    // Conveniences over the byte interface above.
    bool QueryNumber(const QString& name, uint32_t& value) const;
    bool QueryString(const QString& name, QString& value, uint32_t maxBytes = 1024) const;
    bool SetNumber(const QString& name, uint32_t value);
    bool SetString(const QString& name, const QString& value);

private:
    bool OpenPath(Root root, const QStringList& parts, bool create);

    Root root_ = Root::HKEY_LOCAL_MACHINE;
    QStringList parts_;
    bool open_ = false;
    bool writable_ = false;
};

// Removes a key with everything below it. False when it does not exist or cannot be written.
bool DeleteKey(Root root, const QString& path);

// The store file: $ORVANEL_REGISTRY, else $XDG_CONFIG_HOME/orvanel/registry.reg (~/.config by
// default). Empty when neither the variables nor a home folder are known.
std::string StorePath();

}  // namespace platform::registry
