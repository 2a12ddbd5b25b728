#include "app/startup/EditRecovery.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstring>
#include <vector>

#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "core/EditHistory.h"
#include "core/Image.h"
#include "core/RecoveryFile.h"
#include "platform/Logging.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/XdgFolders.h"
#include "platform/ui/UiServices.h"
#include "res/Strings.h"

namespace app {

namespace {

constexpr const char* kSuffix = ".ovr";

QStringList RecoveryFiles() {
    const QDir folder(QString::fromStdString(RecoveryFolder()));
    QStringList files;
    for (const QString& name : folder.entryList({QStringLiteral("*.ovr")}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

void RemoveAll(const QStringList& files) {
    for (const QString& file : files) QFile::remove(file);
}

// The recovered picture in its record: replayed on its decoded file where that gives the same pixels
// (so its steps can be undone), else the pixels as they were written.
void PutBack(COvViewDoc& album, const RecoveredPicture& recovered) {
    int index = -1;
    for (int i = 0; i < album.GetPictureCount() && index < 0; ++i)
        if (album.GetPictures()[size_t(i)]->GetPath() == recovered.picture) index = i;
    if (index < 0) {
        const QString name = platform::fs::NameOf(recovered.picture);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        album.AddPicture(name, platform::fs::FolderOf(recovered.picture),
                         dot < 0 ? QString() : name.mid(dot + 1));
        index = album.GetPictureCount() - 1;
    }
    Image& picture = *album.GetPictures()[size_t(index)];
    if (!recovered.steps.empty() && album.EnsurePictureLoaded(index) && picture.m_loaded) {
        bool replayed = true;
        for (const EditHistory::Step& step : recovered.steps)
            replayed = replayed && EditHistory::Apply(picture, step.label, step.ops);
        const PixelBuffer& px = *picture.m_pixels;
        bool same = replayed && px.width == recovered.width && px.height == recovered.height;
        for (int y = 0; same && y < px.height; ++y)
            same = std::memcmp(px.bits + size_t(y) * px.stride,
                               recovered.pixels.constData() + qsizetype(y) * recovered.width * 3,
                               size_t(recovered.width) * 3) == 0;
        if (same) return;
    }
    auto bitmap = platform::Bitmap::Create(recovered.width, recovered.height);
    if (!bitmap) {
        qCWarning(lcApp, "no memory to restore the edited picture %s", qUtf8Printable(recovered.picture));
        return;
    }
    for (int y = 0; y < recovered.height; ++y)
        std::memcpy(bitmap->Row(y), recovered.pixels.constData() + qsizetype(y) * recovered.width * 3,
                    size_t(recovered.width) * 3);
    picture.m_history.reset();
    picture.m_pixels->SetPicture(std::move(bitmap));
    picture.m_exists = true;
    picture.m_loaded = true;
    picture.m_modified = true;
}

}  // namespace

std::string RecoveryFolder() {
    const std::string state = platform::fs::xdg::StateHome();
    return state.empty() ? std::string() : state + "/orvanel/recovery";
}

bool WriteRecovery(const COvViewDoc& album) {
    const std::vector<int> edited = album.EditedPictures();
    const std::string folder = RecoveryFolder();
    if (edited.empty() || folder.empty()) return edited.empty();
    // The pictures are the user's own: the folder is theirs alone.
    QDir().mkpath(QString::fromStdString(folder));
    ::chmod(folder.c_str(), 0700);
    RemoveAll(RecoveryFiles());
    bool all = true;
    for (int index : edited) {
        QSaveFile file(QString::fromStdString(folder) +
                       QStringLiteral("/%1").arg(index, 6, 10, QLatin1Char('0')) + QLatin1String(kSuffix));
        const QByteArray bytes =
            recoveryfile::Write(*album.GetPictures()[size_t(index)], album.GetPathName());
        const bool written = !bytes.isEmpty() && file.open(QIODevice::WriteOnly) &&
                             file.write(bytes) == bytes.size() && file.commit();
        if (!written)
            qCWarning(lcApp, "cannot write the edited picture %d aside in %s", index, folder.c_str());
        all = all && written;
    }
    return all;
}

void DiscardRecovery() {
    RemoveAll(RecoveryFiles());
}

bool OfferRecovery(CViewerApp& app) {
    const QStringList files = RecoveryFiles();
    if (files.isEmpty()) return false;
    std::vector<RecoveredPicture> pictures;
    for (const QString& path : files) {
        QFile file(path);
        RecoveredPicture recovered;
        if (file.open(QIODevice::ReadOnly) && recoveryfile::Read(file.readAll(), recovered))
            pictures.push_back(std::move(recovered));
        else
            qCWarning(lcApp, "%s is no edited picture written aside; it is left out", qUtf8Printable(path));
    }
    if (pictures.empty()) {
        RemoveAll(files);
        return false;
    }
    const QString text =
        pictures.size() == 1
            ? res::LoadString(res::ids::kRestoreOneEdited).arg(platform::fs::NameOf(pictures.front().picture))
            : res::LoadString(res::ids::kRestoreEdited).arg(pictures.size());
    namespace ui = platform::ui;
    const bool restore =
        ui::Ui().MessageBox(text, QString(), ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes;
    if (!restore) {
        RemoveAll(files);
        return false;
    }
    const QString albumPath = pictures.front().album;
    const bool opened = albumPath.isEmpty()
                            ? app.OpenPicturePath(pictures.front().picture, false) && app.HasAlbum()
                            : app.OpenDocument(albumPath);
    // An album that went away still takes its pictures back: into a new one.
    if ((!opened || !app.Album()) && !app.NewDocument()) return false;  // kept for the next start
    COvViewDoc& album = *app.Album();
    for (const RecoveredPicture& recovered : pictures) PutBack(album, recovered);
    RemoveAll(files);
    album.UpdateZoom();
    album.UpdateAllViews();
    return true;
}

}  // namespace app
