#include "platform/shell/DesktopIntegration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/Logging.h"
#include "platform/fs/HostFiles.h"
#include "platform/fs/XdgFolders.h"

namespace platform::shell {

namespace {

// Reading stops with a failure once more than 4194304 bytes have arrived; a file of exactly that
// size still passes.
constexpr qsizetype kMaxReadBytes = 4 << 20;
constexpr int kToolTimeoutMs = 60000;

// Resolves symlinks and dot parts, so the path must exist. On failure `real` keeps its former
// value.
bool RealPath(const std::string& path, std::string& real) {
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer)) return false;
    real = buffer;
    return true;
}

// A comparison of text only, so both paths must already be resolved. The character after the
// prefix has to be a slash: with base /home/u/share, /home/u/share/x is inside but /home/u/share2
// is not.
bool Inside(const std::string& path, const std::string& base) {
    // The root already ends in the slash that the test below looks for after the base, so /usr
    // would fail it.
    if (base == "/") return true;
    return path == base ||
           (path.size() > base.size() && path.compare(0, base.size(), base) == 0 && path[base.size()] == '/');
}

// Works up to the nearest existing ancestor by recursion, then creates the folders on the way back
// down, all with the same mode.
bool MakeFolder(const std::string& path, mode_t mode) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolder(path.substr(0, slash), mode)) return false;
    // EEXIST counts as success because another process may have created the folder since the stat
    // above.
    return ::mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

// Walks `relative` below `base` one folder at a time, creating what is missing, and fails as soon as
// a symlink leads out of the base: nothing is ever created outside it.
bool FolderInside(const std::string& base, const std::string& relative, std::string& folder) {
    std::string baseReal;
    // The base itself may be missing on a new account. It has to exist before it can be resolved,
    // and every later check compares with this resolved form.
    if (base.empty() || !MakeFolder(base, 0700) || !RealPath(base, baseReal)) return false;
    std::string current = baseReal;
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        // A parent step is refused outright, even where it would end up inside the base again.
        if (part == "..") return false;
        const std::string next = current + "/" + part;
        // EEXIST also covers a symlink or a plain file with this name; the checks below tell these
        // apart from a real folder.
        if (::mkdir(next.c_str(), 0755) != 0 && errno != EEXIST) return false;
        // `current` becomes the resolved path, so the next part is created below the real folder.
        // A dangling link fails here because it cannot be resolved.
        if (!RealPath(next, current) || !Inside(current, baseReal)) return false;
        struct stat st;
        if (::stat(current.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
    folder = current;
    return true;
}

// On false `bytes` may hold part of the file, so callers must look at the result before using it.
bool ReadSmallFile(const std::string& path, QByteArray& bytes) {
    const int fd = fs::host::OpenPlainFile(path);
    if (fd < 0) return false;
    bytes.clear();
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero is the end of the file and the only good way out of the loop; a negative count
            // is a read error.
            ok = n == 0;
            break;
        }
        bytes.append(chunk, n);
        if (bytes.size() > kMaxReadBytes) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    return fs::host::WriteAll(fd, bytes.constData(), size_t(bytes.size()));
}

// The file `name` in a folder already checked to lie inside its base. A symlink there is followed only
// while its target stays inside `base` (a dotfile manager's link into the same tree keeps working).
bool TargetInside(const std::string& base, const std::string& folder, const std::string& name,
                  std::string& target, struct stat& st, bool& exists) {
    // True with `exists` false means the name is free, and `st` then describes nothing. True with
    // `exists` true means a regular file, with `st` holding its details.
    target = folder + "/" + name;
    exists = false;
    // lstat looks at the link itself; with stat a dangling link would pass for a free name.
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISLNK(st.st_mode)) {
        std::string baseReal, resolved;
        if (!RealPath(base, baseReal) || !RealPath(target, resolved) || !Inside(resolved, baseReal))
            return false;
        // From here on the caller works on the linked file, so its rename replaces that file and
        // the link survives. `st` is read again because it still describes the link, whose mode
        // must not be copied.
        target = resolved;
        if (::stat(target.c_str(), &st) != 0) return false;
    }
    if (!S_ISREG(st.st_mode)) return false;
    exists = true;
    return true;
}

// Writes `content` only when the file holds something else, through a temporary file and a rename.
WriteResult WriteIfChanged(const std::string& base, const std::string& relative, const QByteArray& content) {
    // The last slash parts folder from name: "applications/a.desktop" gives "applications" and
    // "a.desktop". Without a slash the folder part is empty and the file goes directly into the
    // base.
    const size_t slash = relative.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : relative.substr(0, slash);
    const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
    std::string folder, target;
    struct stat st;
    bool exists = false;
    if (!FolderInside(base, dir, folder) || !TargetInside(base, folder, name, target, st, exists))
        return WriteResult::Failed;
    if (exists) {
        QByteArray old;
        // A failed read counts as different content, so the code goes on to replace the file.
        if (ReadSmallFile(target, old) && old == content) return WriteResult::Unchanged;
    }
    const std::string targetFolder = target.substr(0, target.rfind('/'));
    // The temporary file sits beside the resolved target because rename cannot cross file systems.
    // The leading dot keeps it hidden, and mkostemp fills in the X characters in place.
    std::string temp = targetFolder + "/." + target.substr(target.rfind('/') + 1) + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return WriteResult::Failed;
    // mkostemp creates the file as 0600. A replaced file passes on its own permission bits, a new
    // one becomes readable to all; fchmod sets them regardless of the umask.
    const mode_t mode = exists ? (st.st_mode & 07777) : 0644;
    // The data is synced before the rename, so that after a crash the final name does not lead to
    // content that never reached the disk.
    bool ok = WriteAll(fd, content) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // close can report a late write error, so it too decides whether the rename may happen.
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

// Failure outweighs everything, then Written: Written with Unchanged gives Written, Written with
// Failed gives Failed.
WriteResult Combine(WriteResult a, WriteResult b) {
    if (a == WriteResult::Failed || b == WriteResult::Failed) return WriteResult::Failed;
    return a == WriteResult::Written || b == WriteResult::Written ? WriteResult::Written
                                                                  : WriteResult::Unchanged;
}

// Started with an argument vector, never through a shell, and never waited on without end.
void RunTool(const QString& name, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty()) return;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted()) return;
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        // Waits for the killed process to be collected before the QProcess object is destroyed.
        process.waitForFinished();
    }
}

bool IsPlainText(const QString& text) {
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// A desktop entry's string value: backslashes are escapes there.
QString EntryValue(const QString& text) {
    QString out = text;
    // Backslashes go first; later they would also double the ones that the other replacements add.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    out.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    out.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return out;
}

// Escapes angle brackets, ampersands and double quotes, which serves element text as well as the
// double-quoted attributes built here.
QString XmlText(const QString& text) {
    return text.toHtmlEscaped();
}

// Exactly one slash is accepted, and neither a semicolon nor an equals sign, because types become
// list items and keys in the files written here.
bool IsMimeType(const QString& type) {
    static const QRegularExpression form(
        QStringLiteral("^[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*/[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*$"));
    return form.match(type).hasMatch();
}

// Also applied to package names and language tags. With no slash and no leading dot, the value
// stays a single, visible file name when a path is built from it.
bool IsDesktopId(const QString& id) {
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    return form.match(id).hasMatch();
}

// Icon names cannot hold a slash, so "text/x-a" becomes "text-x-a".
QString IconNameOf(const QString& mimeType) {
    QString name = mimeType;
    return name.replace(QLatin1Char('/'), QLatin1Char('-'));
}

// Unlinks base/relative when its folder lies inside base; a symlink is removed, never followed.
// Counts what it removed; false when the file is there and stays.
bool RemoveInside(const std::string& base, const std::string& relative, int& removed) {
    const std::string path = base + "/" + relative;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    std::string baseReal, folderReal;
    if (S_ISDIR(st.st_mode) || !RealPath(base, baseReal) ||
        !RealPath(path.substr(0, path.rfind('/')), folderReal) || !Inside(folderReal, baseReal) ||
        ::unlink((folderReal + path.substr(path.rfind('/'))).c_str()) != 0)
        return false;
    ++removed;
    return true;
}

// A desktop entry's string escapes undone.
QString UnescapeEntryValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        out += next == u's'   ? QChar(u' ')
               : next == u'n' ? QChar(u'\n')
               : next == u't' ? QChar(u'\t')
               : next == u'r' ? QChar(u'\r')
                              : next;
    }
    return out;
}

}  // namespace

bool IsInstalledProgram(const std::string& executable, const QString& desktopId) {
    // `self` is the resolved path, so an executable started through a symlink is compared by its
    // real location.
    std::string self;
    if (executable.empty() || !IsDesktopId(desktopId) || !RealPath(executable, self)) return false;
    const std::string name = self.substr(self.rfind('/') + 1);
    // A user's own install (cmake --install --prefix ~/.local) counts as much as the system's.
    std::vector<std::string> dataDirs = fs::xdg::DataDirs();
    dataDirs.insert(dataDirs.begin(), fs::xdg::DataHome());
    for (const std::string& data : dataDirs) {
        if (data.empty()) continue;
        struct stat st;
        const std::string entry = data + "/applications/" + desktopId.toStdString() + ".desktop";
        if (::stat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        std::string installed;
        // For data folder /usr/share and program /usr/bin/app, /usr/share/../bin/app resolves to
        // /usr/bin/app and matches. A desktop entry alone is not enough, since a build folder's
        // copy may share its name with an installed one.
        if (RealPath(data + "/../bin/" + name, installed) && installed == self) return true;
    }
    return false;
}

std::string RunningExecutable() {
    char exe[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    return std::string(exe, size_t(n));
}

QString ExecLine(const std::string& executable) {
    const QString path = QString::fromStdString(executable);
    // Bytes that are not UTF-8 are replaced during conversion, so converting back gives a
    // different string and the path is refused.
    if (path.isEmpty() || path.toStdString() != executable || !IsPlainText(path) || !path.startsWith('/'))
        return {};
    // Quoted argument rules first, then %-expansion, then the string escapes of the file itself.
    QString quoted = QStringLiteral("\"");
    for (QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // Doubling comes before " %f" is appended; otherwise the field code would turn into a literal
    // percent sign.
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    // The layers add up: a dollar sign ends with two backslashes before it, and one backslash in
    // the path becomes four.
    return EntryValue(quoted) + QLatin1String(" %f");
}

std::string ExecProgram(const QString& execValue) {
    const QString line = UnescapeEntryValue(execValue).trimmed();
    QString word;
    if (line.startsWith(u'"')) {
        qsizetype i = 1;
        for (; i < line.size() && line[i] != u'"'; ++i) {
            if (line[i] == u'\\' && i + 1 < line.size()) ++i;
            word += line[i];
        }
        if (i == line.size()) return {};  // no closing quote
    } else {
        word = line.section(u' ', 0, 0);
    }
    word.replace(QLatin1String("%%"), QLatin1String("%"));
    if (!word.startsWith(u'/')) return {};
    return word.toStdString();
}

std::string UserEntryProgram(const QString& desktopId) {
    if (!IsDesktopId(desktopId)) return {};
    QByteArray bytes;
    if (!ReadSmallFile(fs::xdg::DataHome() + "/applications/" + desktopId.toStdString() + ".desktop", bytes))
        return {};
    bool inEntry = false;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) inEntry = line == "[Desktop Entry]";
        if (inEntry && line.startsWith("Exec=")) return ExecProgram(QString::fromUtf8(line.mid(5)));
    }
    return {};
}

bool RemoveUserDesktopFiles(const QString& desktopId, const QStringList& mimeTypes) {
    if (!IsDesktopId(desktopId)) return false;
    const std::string data = fs::xdg::DataHome();
    const std::string id = desktopId.toStdString();
    int entries = 0, types = 0;
    bool ok = RemoveInside(data, "applications/" + id + ".desktop", entries);
    ok = RemoveInside(data, "icons/hicolor/scalable/apps/" + id + ".svg", entries) && ok;
    ok = RemoveInside(data, "mime/packages/" + id + ".xml", types) && ok;
    for (const QString& type : mimeTypes) {
        if (!IsMimeType(type)) continue;
        ok = RemoveInside(data, "icons/hicolor/scalable/mimetypes/" + IconNameOf(type).toStdString() + ".svg",
                          types) &&
             ok;
    }
    if (entries > 0)
        RunTool(QStringLiteral("update-desktop-database"), {QString::fromStdString(data + "/applications")});
    if (types > 0) RunTool(QStringLiteral("update-mime-database"), {QString::fromStdString(data + "/mime")});
    return ok;
}

// All checks that can refuse the input come before the first write, so a refused application
// leaves the disk untouched.
WriteResult InstallDesktopEntry(const DesktopApp& app) {
    const QString exec = ExecLine(app.executable);
    if (exec.isEmpty() || !IsDesktopId(app.id)) return WriteResult::Failed;
    for (const QString& t : app.mimeTypes)
        if (!IsMimeType(t)) return WriteResult::Failed;
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\n");
    entry += QLatin1String("Name=") + EntryValue(app.name) + QLatin1Char('\n');
    if (!app.genericName.isEmpty())
        entry += QLatin1String("GenericName=") + EntryValue(app.genericName) + '\n';
    if (!app.comment.isEmpty())
        entry += QLatin1String("Comment=") + EntryValue(app.comment) + QLatin1Char('\n');
    for (const DesktopApp::Translation& t : app.translations) {
        if (!IsDesktopId(t.language)) return WriteResult::Failed;
        if (!t.genericName.isEmpty())
            entry += QStringLiteral("GenericName[%1]=").arg(t.language) + EntryValue(t.genericName) + '\n';
        if (!t.comment.isEmpty())
            entry += QStringLiteral("Comment[%1]=").arg(t.language) + EntryValue(t.comment) + '\n';
    }
    entry += QLatin1String("Exec=") + exec + QLatin1Char('\n');
    entry += QLatin1String("Icon=") + app.id + QLatin1Char('\n');
    entry += QLatin1String("Terminal=false\n");
    if (!app.categories.isEmpty()) entry += QLatin1String("Categories=") + app.categories.join(';') + ";\n";
    if (!app.mimeTypes.isEmpty()) entry += QLatin1String("MimeType=") + app.mimeTypes.join(';') + ";\n";

    const std::string data = fs::xdg::DataHome();
    const std::string id = app.id.toStdString();
    WriteResult icon = WriteResult::Unchanged;
    // An icon that cannot be written does not stop the entry, but Combine still makes the whole
    // result Failed.
    if (!app.iconSvg.isEmpty())
        icon = WriteIfChanged(data, "icons/hicolor/scalable/apps/" + id + ".svg", app.iconSvg);
    const WriteResult file = WriteIfChanged(data, "applications/" + id + ".desktop", entry.toUtf8());
    if (file == WriteResult::Failed)
        qCWarning(lcShell, "cannot write the desktop entry %s/applications/%s.desktop", data.c_str(),
                  id.c_str());
    if (file == WriteResult::Written)
        RunTool(QStringLiteral("update-desktop-database"), {QString::fromStdString(data + "/applications")});
    return Combine(icon, file);
}

WriteResult InstallMimePackage(const QString& package, const std::vector<MimeTypeDecl>& types) {
    if (!IsDesktopId(package)) return WriteResult::Failed;
    const std::string data = fs::xdg::DataHome();
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    WriteResult icons = WriteResult::Unchanged;
    for (const MimeTypeDecl& t : types) {
        if (!IsMimeType(t.type)) return WriteResult::Failed;
        xml += QLatin1String("  <mime-type type=\"") + t.type + QLatin1String("\">\n");
        xml += QLatin1String("    <comment>") + XmlText(t.comment) + QLatin1String("</comment>\n");
        if (!t.iconSvg.isEmpty()) {
            const QString icon = IconNameOf(t.type);
            xml += QLatin1String("    <icon name=\"") + icon + QLatin1String("\"/>\n");
            // Icons are stored while the XML is still being built, so the package that names them
            // is written after them.
            icons = Combine(
                icons, WriteIfChanged(data, "icons/hicolor/scalable/mimetypes/" + icon.toStdString() + ".svg",
                                      t.iconSvg));
        }
        for (const QString& glob : t.globs)
            xml += QLatin1String("    <glob pattern=\"") + XmlText(glob) + QLatin1String("\"/>\n");
        xml += QLatin1String("  </mime-type>\n");
    }
    xml += QLatin1String("</mime-info>\n");
    const WriteResult file =
        WriteIfChanged(data, "mime/packages/" + package.toStdString() + ".xml", xml.toUtf8());
    if (file == WriteResult::Failed)
        qCWarning(lcShell, "cannot write the file type package %s/mime/packages/%s.xml", data.c_str(),
                  qPrintable(package));
    if (file == WriteResult::Written)
        RunTool(QStringLiteral("update-mime-database"), {QString::fromStdString(data + "/mime")});
    return Combine(icons, file);
}

bool MergeDefaults(const QByteArray& mimeapps, const QString& desktopFile, const QStringList& mimeTypes,
                   QByteArray& merged) {
    const QString text = QString::fromUtf8(mimeapps);
    // The round trip detects bytes that are not UTF-8; writing the text back would otherwise alter
    // other programs' lines.
    if (text.toUtf8() != mimeapps || mimeapps.contains('\0')) return false;
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final newline leaves an empty last piece. Dropping it here and adding one newline at the
    // end keeps the file from growing on each run.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    static const QString kGroup = QStringLiteral("[Default Applications]");
    qsizetype start = -1;
    // `end` is exclusive: the next group's header, or the number of lines when the group is the
    // last.
    qsizetype end = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (start < 0 && line == kGroup) {
            start = i;
        } else if (start >= 0 && line.startsWith(QLatin1Char('['))) {
            end = i;
            break;
        }
    }
    if (start < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
        lines << kGroup;
        start = lines.size() - 1;
        end = lines.size();
    }
    for (const QString& type : mimeTypes) {
        bool found = false;
        for (qsizetype i = start + 1; i < end && !found; ++i) {
            const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
            if (eq <= 0 || lines[i].left(eq).trimmed() != type) continue;
            QStringList apps;
            for (const QString& app : lines[i].mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QString a = app.trimmed();
                // The chosen entry is left out here and put in front below, and repeats are
                // dropped: "b;a;b" with a chosen becomes "a;b;".
                if (!a.isEmpty() && a != desktopFile && !apps.contains(a)) apps << a;
            }
            apps.prepend(desktopFile);
            lines[i] = type + QLatin1Char('=') + apps.join(QLatin1Char(';')) + QLatin1Char(';');
            found = true;
        }
        if (found) continue;
        qsizetype at = end;
        while (at - 1 > start && lines[at - 1].trimmed().isEmpty()) --at;
        lines.insert(at, type + QLatin1Char('=') + desktopFile + QLatin1Char(';'));
        // The group has grown by one line, so a type listed twice finds the line just added
        // instead of inserting another.
        ++end;
    }
    merged = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    return true;
}

WriteResult SetDefaultApplication(const QString& desktopId, const QStringList& mimeTypes) {
    if (!IsDesktopId(desktopId)) return WriteResult::Failed;
    for (const QString& t : mimeTypes)
        if (!IsMimeType(t)) return WriteResult::Failed;
    const std::string config = fs::xdg::ConfigHome();
    std::string folder, target;
    struct stat st;
    bool exists = false;
    if (!FolderInside(config, std::string(), folder) ||
        !TargetInside(config, folder, "mimeapps.list", target, st, exists))
        return WriteResult::Failed;
    QByteArray current, merged;
    // An existing file that cannot be read ends the call: merging into empty text would discard
    // every other program's defaults. A missing file does start from empty text.
    if (exists && !ReadSmallFile(target, current)) return WriteResult::Failed;
    if (!MergeDefaults(current, desktopId + QLatin1String(".desktop"), mimeTypes, merged))
        return WriteResult::Failed;
    const WriteResult result = WriteIfChanged(config, "mimeapps.list", merged);
    if (result == WriteResult::Failed)
        qCWarning(lcShell, "cannot record the default applications in %s/mimeapps.list", config.c_str());
    return result;
}

}  // namespace platform::shell
