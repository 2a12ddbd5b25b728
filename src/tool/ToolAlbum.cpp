#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "album/FolderWalkWatch.h"
#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/HostFiles.h"
#include "tool/Json.h"
#include "tool/PictureListing.h"
#include "tool/ToolCommands.h"
#include "tool/ToolCommon.h"

namespace {

namespace fs = platform::fs;

const char kAlbumUsage[] =
    "usage: orvanel-tool album show ALBUM\n"
    "       orvanel-tool album new ALBUM [--title T] [--author T] [--description T]\n"
    "                  [--add-folder DIR [--recursive]]... [--add-picture FILE]... [--add-cards]\n"
    "                  [--picture-texts TSV] [--sort name|path|size|type]\n"
    "\n"
    "show prints the album's texts and pictures as JSON. new makes the album from its options, run in\n"
    "the order given, saves it and prints it as show does. TSV: a header line, then\n"
    "FILE<TAB>DESCRIPTION<TAB>AUTHOR; applied to the pictures added before it.\n"
    "Exit status: 0 success; 1 the album could not be saved; 2 bad usage or an input that cannot be\n"
    "opened.\n";

// Command-line bytes are in the locale's encoding, unlike the picture texts file, which is read as
// UTF-8.
QString Arg(const std::string& s) {
    return QString::fromLocal8Bit(s.data(), qsizetype(s.size()));
}

// An album of many pictures prints in pieces of about this many bytes.
constexpr size_t kPrintPiece = 1 << 16;

// The album commands end the process as soon as the listing is out: freeing a big album's records
// one by one (13 ms for 100 000) would only delay the exit, which takes the memory back at once.
[[noreturn]] void EndWithoutFreeing(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

// The listing `album show` prints is an object whose "pictures" array holds one entry a picture.
void WriteListingHead(const COvViewDoc& album, tool::JsonWriter& json) {
    json.BeginObject();
    json.Key("version").Value(tool::kVersion);
    json.Key("title").Value(album.m_title);
    json.Key("description").Value(album.m_albumDescription);
    json.Key("author").Value(album.m_albumAuthor);
    json.Key("pictures").BeginArray();
}

// About what a PictureListing writes for pictures [first, last): the keys and marks, and each text
// as if every character took two bytes (escapes, and UTF-8 beyond Latin), so it is rarely short.
size_t ListingBytes(const COvViewDoc::Pictures& pictures, size_t first, size_t last) {
    size_t bytes = 0;
    for (size_t k = first; k < last; ++k) bytes += 128 + 2 * pictures[k]->TextLength();
    return bytes;
}

void PrintAlbum(const COvViewDoc& album) {
    tool::JsonWriter json;
    WriteListingHead(album, json);
    tool::PictureListing listing;
    for (const auto& picture : album.GetPictures()) {
        listing.Write(*picture, json);
        if (json.Text().size() >= kPrintPiece) json.FlushTo(stdout);
    }
    json.EndArray().EndObject();
    json.FlushTo(stdout);
    std::fputc('\n', stdout);
}

// The album `album new` builds. Its listing is made in parts on a few threads while the saved file
// is written and flushed to disk, and printed once the save succeeded; a very large one is printed
// afterwards, in pieces, instead of being held whole.
class NewAlbum : public COvViewDoc {
public:
    void Print() {
        if (m_parts.empty()) {
            PrintAlbum(*this);
            return;
        }
        m_head.FlushTo(stdout);
        for (tool::JsonWriter& part : m_parts) part.FlushTo(stdout);
        m_head.EndArray().EndObject();
        m_head.FlushTo(stdout);
        std::fputc('\n', stdout);
    }

protected:
    // Every picture comes from a folder listing or a stat made moments before by this command.
    bool ChecksExistenceOnSave() const override { return false; }

    bool WriteStored(const std::function<bool()>& writeFile) override {
        constexpr size_t kHeldUpTo = 250000;  // pictures: about 35 MB of listing
        constexpr size_t kPicturesAPart = 8192;
        const auto& pictures = GetPictures();
        m_parts.clear();
        std::vector<std::thread> listers;
        if (pictures.size() <= kHeldUpTo) {
            // Eight parts even on two cores: they share the cores with the save's own writing, and
            // smaller parts end closer together (7-11 % faster there than a part a core).
            const size_t parts = std::clamp<size_t>(pictures.size() / kPicturesAPart, 1, 8);
            m_parts.resize(parts);
            m_head = tool::JsonWriter();
            WriteListingHead(*this, m_head);
            try {
                for (size_t i = 0; i < parts; ++i) {
                    listers.emplace_back([this, &pictures, i, parts] {
                        const size_t first = pictures.size() * i / parts,
                                     last = pictures.size() * (i + 1) / parts;
                        tool::JsonWriter& json = m_parts[i].ResumeArray(first > 0);
                        json.Reserve(ListingBytes(pictures, first, last));
                        tool::PictureListing listing;
                        for (size_t k = first; k < last; ++k) listing.Write(*pictures[k], json);
                    });
                }
            } catch (const std::system_error&) {
                for (std::thread& lister : listers) lister.join();
                listers.clear();
                m_parts.clear();  // printed afterwards instead
            }
        }
        const bool ok = writeFile();
        for (std::thread& lister : listers) lister.join();
        return ok;
    }

private:
    tool::JsonWriter m_head;
    std::vector<tool::JsonWriter> m_parts;
};

// The device path of a host path that must exist: a folder when `folder`, a file otherwise.
bool ExistingDevicePath(const std::string& host, bool folder, QString& device, std::string& error) {
    // stat follows symbolic links, so a link to a folder counts as a folder.
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) {
        error = host + ": no such " + (folder ? "folder" : "file");
        return false;
    }
    // One comparison catches both mismatches: a file where a folder is wanted, and a folder where
    // a file is wanted.
    if (folder != S_ISDIR(st.st_mode)) {
        error = host + (folder ? ": not a folder" : ": not a file");
        return false;
    }
    if (!fs::ToDevicePath(host, device)) {
        error = host + ": outside the device root and the storage cards";
        return false;
    }
    return true;
}

int RunShow(const tool::Args& args) {
    if (args.size() != 1) return tool::Fail(2, "usage: album show ALBUM");
    QString path;
    if (!fs::ToDevicePath(args[0], path)) return tool::Fail(2, args[0] + ": outside the device root");
    COvViewDoc album;
    if (!album.OnOpenDocument(path))
        return tool::Fail(2, "cannot open " + args[0] + ": " + album.LastErrorReason().toStdString());
    PrintAlbum(album);
    EndWithoutFreeing(0);
}

// Warns on standard error of every folder that cannot be read, sub-folders included; a folder named on
// the command line that cannot be read makes the command fail once the album is written.
class UnreadableFolders : public FolderWalkWatch {
public:
    void Unreadable(const QString& folder, platform::ErrorCode cause, bool named) override {
        std::string host;
        if (!fs::ToHostPath(folder.isEmpty() ? QStringLiteral("\\") : folder, host)) host = folder.toStdString();
        const char* why = cause == platform::ErrorCode::AccessDenied ? "permission denied"
                          : cause == platform::ErrorCode::FileNotFound || cause == platform::ErrorCode::PathNotFound
                              ? "it does not exist"
                              : "it cannot be listed";
        std::fprintf(stderr, "orvanel-tool: warning: cannot read the folder %s: %s\n", host.c_str(), why);
        if (named) m_namedFailed = true;
    }
    bool Continue(int, size_t) override { return true; }
    bool NamedFailed() const { return m_namedFailed; }

private:
    bool m_namedFailed = false;
};

// One album operation of the command line, run in the order given.
struct Step {
    // AddCards uses neither value nor texts, and PictureTexts uses texts in place of value.
    enum Kind { Title, Author, Description, AddFolder, AddPicture, AddCards, PictureTexts };
    Step(Kind k, QString v) : kind(k), value(std::move(v)) {}
    Kind kind;
    QString value;  // the text, or the device path
    // Read for AddFolder steps only, and set by a --recursive that comes after the step was
    // stored.
    bool recursive = false;
    std::map<QString, std::pair<QString, QString>> texts;  // file name -> description, author
};

// "file<TAB>description<TAB>author" lines after a header line; "\n" in a text is a line break.
bool ReadPictureTexts(const std::string& host, std::map<QString, std::pair<QString, QString>>& texts,
                      std::string& error) {
    const int fd = platform::fs::host::OpenPlainFile(host);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) ||
        file.size() > (16 << 20)) {
        // AutoCloseHandle hands the descriptor to file once open succeeds, so it is closed by hand
        // only when open failed. For a file above the limit of 16 << 20 bytes, 16 MiB, file is
        // open and its destructor does the closing.
        if (fd >= 0 && !file.isOpen()) ::close(fd);
        error = host + ": cannot read the picture texts";
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Starts at 1 to pass over the header, whose wording is not checked. An empty file splits into
    // one empty line and yields no texts and no error.
    for (int i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        // Lines are split at the line feed alone, so files with CR LF endings leave a carriage
        // return that would end up in the author.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.isEmpty()) continue;
        QStringList fields = line.split(QLatin1Char('\t'));
        // Both tabs are required even when a text is empty: a.jpg followed by two tabs gives three
        // fields and passes, while a.jpg, a tab and one text gives two and is refused.
        if (fields.size() != 3 || fields[0].isEmpty()) {
            error = host + ":" + std::to_string(i + 1) + ": expected file, description and author";
            return false;
        }
        // Done after the splitting, so that a line break inside a text is not taken for the end of
        // its line.
        for (QString& f : fields) f.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        // A file name listed twice keeps the texts of its last line.
        texts[fields[0]] = {fields[1], fields[2]};
    }
    return true;
}

int RunNew(const tool::Args& args) {
    if (args.empty() || args[0].rfind("--", 0) == 0) return tool::Fail(2, "usage: album new ALBUM [options]");
    QString albumPath;
    if (!fs::ToDevicePath(args[0], albumPath)) return tool::Fail(2, args[0] + ": outside the device root");

    // Everything is checked before anything runs, so that bad input writes nothing.
    std::vector<Step> steps;
    std::string sort;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& opt = args[i];
        const bool hasValue = i + 1 < args.size();
        std::string error;
        if (opt == "--title" || opt == "--author" || opt == "--description") {
            if (!hasValue) return tool::Fail(2, opt + " needs a text");
            const Step::Kind kind = opt == "--title"    ? Step::Title
                                    : opt == "--author" ? Step::Author
                                                        : Step::Description;
            steps.push_back({kind, Arg(args[++i])});
        } else if (opt == "--add-folder" || opt == "--add-picture") {
            if (!hasValue)
                return tool::Fail(2, opt + (opt == "--add-folder" ? " needs a folder" : " needs a file"));
            const bool folder = opt == "--add-folder";
            QString device;
            if (!ExistingDevicePath(args[++i], folder, device, error)) return tool::Fail(2, error);
            if (folder && device == QLatin1String("\\")) device.clear();  // the root folder is the empty text
            steps.push_back({folder ? Step::AddFolder : Step::AddPicture, device});
        } else if (opt == "--recursive") {
            if (steps.empty() || steps.back().kind != Step::AddFolder || steps.back().recursive)
                return tool::Fail(2, "--recursive belongs right after --add-folder DIR");
            steps.back().recursive = true;
        } else if (opt == "--picture-texts") {
            if (!hasValue) return tool::Fail(2, opt + " needs a file");
            Step step{Step::PictureTexts, QString()};
            if (!ReadPictureTexts(args[++i], step.texts, error)) return tool::Fail(2, error);
            steps.push_back(std::move(step));
        } else if (opt == "--add-cards") {
            steps.push_back({Step::AddCards, QString()});
        } else if (opt == "--sort") {
            if (!hasValue) return tool::Fail(2, "--sort needs name, path, size or type");
            sort = args[++i];
            if (sort != "name" && sort != "path" && sort != "size" && sort != "type")
                return tool::Fail(2, "--sort needs name, path, size or type, not " + sort);
        } else {
            return tool::Fail(2, "unknown option " + opt + " for album new");
        }
    }

    NewAlbum album;
    album.OnNewDocument();
    UnreadableFolders unreadable;
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::Title:
                album.m_title = step.value;
                break;
            case Step::Author:
                album.m_albumAuthor = step.value;
                break;
            case Step::Description:
                album.m_albumDescription = step.value;
                break;
            case Step::AddFolder:
                album.AddFolder(step.value, step.recursive, &unreadable);
                break;
            case Step::AddCards:
                album.AddStorageCards();
                break;
            case Step::PictureTexts:
                for (const auto& picture : album.GetPictures()) {
                    const auto it = step.texts.find(picture->m_name);
                    if (it == step.texts.end()) continue;
                    picture->SetDescription(it->second.first);
                    picture->SetAuthor(it->second.second);
                }
                break;
            case Step::AddPicture: {
                const QString name = fs::NameOf(step.value);
                const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
                album.AddPicture(name, fs::FolderOf(step.value), dot < 0 ? QString() : name.mid(dot + 1));
                break;
            }
        }
    }
    if (sort == "name") album.SortByName();
    if (sort == "path") album.SortByPath();
    if (sort == "type") album.SortByType();
    if (sort == "size") {
        // Sizes are known only once measured; the tool has no thumbnails to measure them for it.
        for (const auto& picture : album.GetPictures()) picture->UpdateFileSize();
        album.SortBySize();
    }
    if (!album.OnSaveDocument(albumPath))
        return tool::Fail(1, "cannot save " + args[0] + ": " + album.LastErrorReason().toStdString());
    album.Print();
    EndWithoutFreeing(unreadable.NamedFailed() ? 1 : 0);
}

}  // namespace

int tool::RunAlbum(const Args& args) {
    const auto asksHelp = [&](size_t at) {
        return args.size() > at && (args[at] == "--help" || args[at] == "-h");
    };
    if (asksHelp(0) || (args.size() > 1 && (args[0] == "show" || args[0] == "new") && asksHelp(1))) {
        std::fputs(kAlbumUsage, stdout);
        return 0;
    }
    if (!args.empty() && args[0] == "show") return RunShow(Args(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "new") return RunNew(Args(args.begin() + 1, args.end()));
    return Fail(2, "usage: album show ALBUM | album new ALBUM [options] (see album --help)");
}
