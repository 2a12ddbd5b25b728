#include "album/LoadFailure.h"

#include "album/AlbumTexts.h"
#include "core/Image.h"
#include "platform/LastError.h"
#include "platform/fs/FileSystem.h"
#include "platform/ui/UiServices.h"

using platform::ErrorCode;

QString LoadFailureText(const Image& picture) {
    switch (picture.m_loadError) {
        case ErrorCode::None:
            // Marked missing by a look at its folder rather than by a decode.
            return picture.m_exists ? QString() : albumtext::Text(albumtext::kPictureMissing);
        case ErrorCode::FileNotFound:
        case ErrorCode::PathNotFound:
            return albumtext::Text(albumtext::kPictureMissing);
        case ErrorCode::AccessDenied:
            return albumtext::Text(albumtext::kPictureDenied);
        case ErrorCode::NotEnoughMemory:
            return albumtext::Text(albumtext::kPictureTooLarge);
        case ErrorCode::NotPlainFile:
            return albumtext::Text(albumtext::kPictureNotPlain);
        case ErrorCode::InvalidParameter:
        case ErrorCode::NotSupported:
            return albumtext::Text(albumtext::kPictureDamaged);
        default:
            return albumtext::Text(albumtext::kPictureUnreadable);
    }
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
