#include "platform/shell/SendFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/fs/DevicePaths.h"
#include "platform/fs/FileSystem.h"

namespace platform::shell {

namespace {

struct SentCopies {
    std::vector<std::string> folders;
    ~SentCopies() { RemoveAll(); }
    void RemoveAll() {
        for (const std::string& folder : folders) {
            std::error_code ec;
            // The error_code overload reports a failed removal without throwing; an exception
            // leaving the destructor would end the process.
            std::filesystem::remove_all(folder, ec);
        }
        folders.clear();
    }
};

SentCopies& Copies() {
    static SentCopies copies;
    return copies;
}

// A folder only this user can enter, in the runtime folder where there is one.
std::string PrivateFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && *runtime == '/' ? runtime : "";
    struct stat st;
    if (base.empty() || ::stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp && *tmp == '/' ? tmp : "/tmp";
    }
    std::string folder = base + "/orvanel-send-XXXXXX";
    // mkdtemp replaces the X's in place, so afterwards the string holds the real folder name.
    if (!::mkdtemp(folder.data())) return {};  // made with mode 0700
    // Recorded before anything is copied, so the folder is also removed when a later step fails.
    Copies().folders.push_back(folder);
    return folder;
}

// The copy's name: programs such as xdg-email paste the path into a mail address line, where quotes
// and commas in a picture's own name would become fields of their own. Only the extension is kept, and
// only when it is letters and digits.
std::string SafeCopyName(const std::string& original) {
    static int counter = 0;
    std::string name = "picture-" + std::to_string(++counter);
    const size_t dot = original.rfind('.');
    if (dot == std::string::npos || dot == 0) return name;
    const std::string extension = original.substr(dot + 1);
    const bool plain = !extension.empty() && extension.size() <= 8 &&
                       std::all_of(extension.begin(), extension.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                       });
    return plain ? name + "." + extension : name;
}

}  // namespace

namespace {
std::string ProgramOf(SendKind kind) {
    return kind == SendKind::Mail ? "xdg-email" : "bluetooth-sendto";
}
}  // namespace

bool CanSend(SendKind kind) {
    return !FindInPath(ProgramOf(kind)).empty();
}

std::string FindInPath(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return {};
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "";
    size_t start = 0;
    // For "/usr/bin::bin:/bin" the entries are "/usr/bin", "", "bin" and "/bin"; the middle two
    // are skipped. The last end is the size, 18, so start becomes 19 and the loop stops.
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        start = end + 1;
        // An empty or relative entry would run whatever lies in the working folder.
        if (dir.empty() || dir[0] != '/') continue;
        const std::string candidate = dir + "/" + name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

QStringList SendArguments(SendKind kind, const std::string& hostCopy) {
    const QString file = QString::fromStdString(hostCopy);
    if (kind == SendKind::Mail) return {QStringLiteral("--attach"), file};
    return {file};
}

SendResult SendFile(SendKind kind, const QString& devicePath, QString& program) {
    const std::string name = ProgramOf(kind);
    program = QString::fromStdString(name);
    const std::string executable = FindInPath(name);
    if (executable.empty()) return SendResult::NoProgram;
    const std::string folder = PrivateFolder();
    if (folder.empty()) return SendResult::CopyFailed;
    std::string file;
    if (!fs::ToHostPath(devicePath, file)) return SendResult::CopyFailed;
    const std::string copy = folder + "/" + SafeCopyName(std::filesystem::path(file).filename().string());
    if (!fs::CopyFileToHost(devicePath, copy)) return SendResult::CopyFailed;
    if (!QProcess::startDetached(QString::fromStdString(executable), SendArguments(kind, copy)))
        return SendResult::StartFailed;
    return SendResult::Started;
}

bool OpenWithDesktop(const QString& uri) {
    const std::string executable = FindInPath("xdg-open");
    return !executable.empty() && QProcess::startDetached(QString::fromStdString(executable), {uri});
}

void RemoveSentCopies() {
    Copies().RemoveAll();
}

}  // namespace platform::shell
