#include "album/LoadFailure.h"

#include "album/AlbumTexts.h"
#include "core/Image.h"
#include "platform/LastError.h"
#include "platform/fs/FileSystem.h"
#include "platform/ui/UiServices.h"

using platform::ErrorCode;

namespace {

// The cause's place in the two runs of texts (sentences and short forms), which share one order:
// missing, denied, too large, not a plain file, damaged, unreadable. -1 for no failure known.
int CauseIndex(const Image& picture) {
    switch (picture.m_loadError) {
        case ErrorCode::None:
            // Marked missing by a look at its folder rather than by a decode.
            return picture.m_exists ? -1 : 0;
        case ErrorCode::FileNotFound:
        case ErrorCode::PathNotFound:
            return 0;
        case ErrorCode::AccessDenied:
            return 1;
        case ErrorCode::NotEnoughMemory:
            return 2;
        case ErrorCode::NotPlainFile:
            return 3;
        case ErrorCode::InvalidParameter:
        case ErrorCode::NotSupported:
            return 4;
        default:
            return 5;
    }
}

QString CauseText(const Image& picture, int first) {
    const int index = CauseIndex(picture);
    return index < 0 ? QString() : albumtext::Text(first + index);
}

}  // namespace

QString LoadFailureText(const Image& picture) {
    return CauseText(picture, albumtext::kPictureMissing);
}

QString LoadFailureShortText(const Image& picture) {
    return CauseText(picture, albumtext::kPictureMissingShort);
}

void ShowLoadFailure(const Image& picture) {
    if (picture.m_loadError != ErrorCode::NotEnoughMemory) return;
    platform::SetLastError(ErrorCode::NotEnoughMemory);
    platform::ui::Ui().MessageBox(platform::LastErrorText(), QStringLiteral("Error"), platform::ui::Buttons::Ok,
                                  platform::ui::Icon::Information);
}

void NoteWhyMissing(Image& picture) {
    if (picture.m_exists || picture.m_loadError != ErrorCode::None) return;
    if (platform::fs::GetAttributes(picture.GetPath()) != platform::fs::kInvalidAttributes) return;
    const ErrorCode cause = platform::LastError();
    picture.m_loadError = cause == ErrorCode::AccessDenied ? cause : ErrorCode::FileNotFound;
}
