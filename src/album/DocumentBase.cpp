#include "album/DocumentBase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "album/AlbumArchive.h"
#include "album/AlbumTexts.h"
#include "platform/LastError.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/HostFiles.h"
#include "platform/ui/UiServices.h"

namespace {

// Albums are small; reading them whole (rather than mapping them) means a file that shrinks under us or a
// storage card pulled out mid-read is an error to report, never a fault that ends the program.
constexpr size_t kMaxAlbumBytes = size_t(1) << 30;

// On failure returns false with `reason` set to a text ready for ReportError.
bool ReadAlbumFile(const QString& devicePath, std::string& bytes, QString& reason) {
    std::string host;
    if (!platform::fs::ToHostPath(devicePath, host)) {
        reason = albumtext::Text(albumtext::kPathUnusable);
        return false;
    }
    const int fd = platform::fs::host::OpenPlainFile(host);
    if (fd < 0) {
        reason = platform::LastErrorText();
        return false;
    }
    const bool ok = platform::fs::host::ReadAll(fd, kMaxAlbumBytes, bytes);
    // errno still describes the failed read here; closing the descriptor first could overwrite it.
    if (!ok)
        reason = errno == EFBIG ? albumtext::Text(albumtext::kTooLarge)
                                : QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return ok;
}

// A big album's bytes go to the file in pieces of this size while it is stored.
constexpr size_t kSpillBytes = size_t(1) << 20;

// Writes `bytes` to the new file and starts their way to the disk; false with errno set when the
// write fails.
bool WriteOut(platform::fs::AtomicSave& save, const std::string& bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), save.File()) != bytes.size() ||
        std::fflush(save.File()) != 0) {
        if (errno == 0) errno = EIO;
        return false;
    }
    // Only a hint: where the file system cannot take it, the fsync at the end does all the work.
    ::sync_file_range(save.Descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
    return true;
}

}  // namespace

void CDocumentBase::AddView(CDocumentView* view) {
    // Null is ignored, and a view added twice is kept once, so it gets one call per update.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CDocumentBase::RemoveView(CDocumentView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocumentBase::UpdateAllViews(CDocumentView* sender, int hint) {
    // A view may detach itself while it updates; walk a copy.
    const std::vector<CDocumentView*> views = m_views;
    // A view removed during this round is still in the copy and still gets its call, so it must
    // stay alive until the round ends.
    for (CDocumentView* view : views) {
        if (view == sender) continue;
        if (hint == kUpdateAll)
            view->OnUpdate(sender);
        else
            view->OnPictureUpdate(sender, hint);
    }
}

bool CDocumentBase::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    m_modifiedFlag = false;
    return true;
}

// DeleteContents is not called here: Serialize replaces the old contents itself, once the new ones
// have been read.
bool CDocumentBase::OnOpenDocument(const QString& path) {
    std::string bytes;
    QString reason;
    if (!ReadAlbumFile(path, bytes, reason)) {
        ReportError(albumtext::Text(albumtext::kCannotOpen), path, reason);
        return false;
    }
    AlbumArchive archive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!Serialize(archive)) {
        if (archive.Error().isEmpty()) archive.Fail(albumtext::Text(albumtext::kNotUnderstood));
        // Error() fills %1 and Position() fills %2, giving for example "it is not a valid album
        // file (the file ends early at byte 12)".
        ReportError(albumtext::Text(albumtext::kCannotOpen), path,
                    albumtext::Text(albumtext::kNotAnAlbum).arg(archive.Error()).arg(archive.Position()));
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
    // The new file is begun first and written as the records are stored, its disk writes started at
    // once: a big album's fsync then waits for little. Where it cannot be begun, everything is stored
    // first and the writing below fails with the cause.
    const bool begun = save.Begin(path);
    int spillError = 0;
    if (begun) {
        archive.SpillEvery(kSpillBytes, [&](const std::string& stored) {
            if (WriteOut(save, stored)) return true;
            spillError = errno;
            return false;
        });
    }
    bool ok = Serialize(archive);
    if (!ok) {
        if (spillError)
            platform::SetLastErrorFromErrno(spillError);
        else
            platform::SetLastError(platform::ErrorCode::InvalidParameter);
    }
    ok = ok && WriteStored([&] {
             if (!begun && !save.Begin(path)) return false;
             if (!WriteOut(save, bytes)) {
                 platform::SetLastErrorFromErrno(errno);
                 return false;
             }
             return save.Commit();  // the previous file stays as it was unless this succeeds
         });
    if (!ok) {
        ReportError(albumtext::Text(albumtext::kCannotSave), path, platform::LastErrorText());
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
    const QString name =
        m_pathName.isEmpty() ? albumtext::Text(albumtext::kUntitled) : platform::fs::NameOf(m_pathName);
    switch (platform::ui::Ui().MessageBox(albumtext::Text(albumtext::kSaveChanges).arg(name), QString(),
                                          platform::ui::Buttons::YesNoCancel, platform::ui::Icon::Warning)) {
        case platform::ui::Answer::Yes:
            // An untitled document asks for a path here; cancelling that dialog also returns
            // false, so the caller must not discard the document.
            return DoSave(false);
        case platform::ui::Answer::No:
            return true;
        // Any answer other than Yes or No counts as cancel.
        default:
            return false;
    }
}

bool CDocumentBase::DoSave(bool askPath) {
    // The user's choice goes into a copy, so m_pathName keeps its value if the dialog is cancelled
    // or the save fails.
    QString path = m_pathName;
    if (askPath || path.isEmpty()) {
        int filterIndex = 1;
        if (!platform::ui::Ui().GetSaveFileName(albumtext::Text(albumtext::kAlbumFilter),
                                                QStringLiteral("alb"), m_pathName, path, filterIndex))
            return false;
    }
    return OnSaveDocument(path);
}

void CDocumentBase::ReportError(const QString& action, const QString& path, const QString& reason) {
    // The system's error texts end in a full stop of their own.
    m_lastReason = reason.endsWith(QLatin1Char('.')) ? reason.chopped(1) : reason;
    const QString message =
        albumtext::Text(albumtext::kErrorLine).arg(action, platform::fs::ShownPath(path), m_lastReason);
    m_lastError = message;
    platform::ui::Ui().MessageBox(message, QString(), platform::ui::Buttons::Ok, platform::ui::Icon::Warning);
}
