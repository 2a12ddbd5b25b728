#include "album/DocumentBase.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "album/AlbumArchive.h"
#include "platform/LastError.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DevicePaths.h"
#include "platform/ui/UiServices.h"

namespace {

// The file's bytes, mapped rather than read so that a huge file that is no album costs nothing but
// the pages the reader looks at before it gives up.
class MappedFile {
public:
    ~MappedFile() {
        if (m_map) ::munmap(m_map, m_size);
    }
    // False with a reason when the file cannot be read.
    bool Open(const QString& devicePath, QString& reason) {
        std::string host;
        if (!platform::fs::ToHostPath(devicePath, host)) {
            reason = QStringLiteral("the path cannot be used");
            return false;
        }
        const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            reason = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        struct stat st;
        bool ok = ::fstat(fd, &st) == 0;
        if (!ok) {
            reason = QString::fromLocal8Bit(std::strerror(errno));
        } else if (!S_ISREG(st.st_mode)) {
            reason = QStringLiteral("it is not a file");
            ok = false;
        } else if (st.st_size > 0) {
            m_size = size_t(st.st_size);
            void* map = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (map == MAP_FAILED) {
                reason = QString::fromLocal8Bit(std::strerror(errno));
                m_size = 0;
                ok = false;
            } else {
                m_map = map;
            }
        }
        ::close(fd);
        return ok;
    }
    const uint8_t* Data() const { return static_cast<const uint8_t*>(m_map); }
    size_t Size() const { return m_size; }

private:
    void* m_map = nullptr;
    size_t m_size = 0;
};

}  // namespace

void CDocumentBase::AddView(CDocumentView* view) {
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CDocumentBase::RemoveView(CDocumentView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocumentBase::UpdateAllViews(CDocumentView* sender) {
    // A view may detach itself while it updates; walk a copy.
    const std::vector<CDocumentView*> views = m_views;
    for (CDocumentView* view : views) {
        if (view != sender) view->OnUpdate(sender);
    }
}

bool CDocumentBase::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    m_modifiedFlag = false;
    return true;
}

bool CDocumentBase::OnOpenDocument(const QString& path) {
    MappedFile file;
    QString reason;
    if (!file.Open(path, reason)) {
        ReportError(QStringLiteral("Cannot open \"%1\": %2.").arg(path, reason));
        return false;
    }
    AlbumArchive archive(file.Data(), file.Size());
    if (!Serialize(archive)) {
        if (archive.Error().isEmpty()) archive.Fail(QStringLiteral("its contents are not understood"));
        ReportError(QStringLiteral("Cannot open \"%1\": it is not a valid album file (%2 at byte %3).")
                        .arg(path, archive.Error())
                        .arg(archive.Position()));
        return false;
    }
    m_pathName = path;
    m_modifiedFlag = false;
    return true;
}

bool CDocumentBase::OnSaveDocument(const QString& path) {
    std::string bytes;
    AlbumArchive archive(bytes);
    platform::fs::AtomicSave save;
    bool ok = Serialize(archive);
    if (!ok) platform::SetLastError(platform::ErrorCode::InvalidParameter);
    ok = ok && save.Begin(path);
    if (ok && std::fwrite(bytes.data(), 1, bytes.size(), save.File()) != bytes.size()) {
        platform::SetLastErrorFromErrno(errno);
        ok = false;
    }
    ok = ok && save.Commit();  // the previous file stays as it was unless this succeeds
    if (!ok) {
        ReportError(QStringLiteral("Cannot save \"%1\": %2").arg(path, platform::LastErrorText()));
        return false;
    }
    m_pathName = path;
    m_modifiedFlag = false;
    return true;
}

void CDocumentBase::OnCloseDocument() {
    DeleteContents();
    m_pathName.clear();
    m_modifiedFlag = false;
}

bool CDocumentBase::SaveModified() {
    if (!m_modifiedFlag) return true;
    const QString name = m_pathName.isEmpty() ? QStringLiteral("Untitled") : platform::fs::NameOf(m_pathName);
    switch (platform::ui::Ui().MessageBox(QStringLiteral("Save changes to %1?").arg(name), QString(),
                                          platform::ui::Buttons::YesNoCancel, platform::ui::Icon::Warning)) {
        case platform::ui::Answer::Yes:
            return DoSave(false);
        case platform::ui::Answer::No:
            return true;
        default:
            return false;
    }
}

bool CDocumentBase::DoSave(bool askPath) {
    QString path = m_pathName;
    if (askPath || path.isEmpty()) {
        int filterIndex = 1;
        if (!platform::ui::Ui().GetSaveFileName(QStringLiteral("Albums (*.alb)|*.alb||"),
                                                QStringLiteral("alb"), m_pathName, path, filterIndex))
            return false;
    }
    return OnSaveDocument(path);
}

void CDocumentBase::ReportError(const QString& message) {
    m_lastError = message;
    platform::ui::Ui().MessageBox(message, QString(), platform::ui::Buttons::Ok, platform::ui::Icon::Warning);
}
