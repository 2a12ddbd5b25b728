/*
 * Holds a device error code and, beside it, the errno that caused it, and turns the pair into
 * message text. Host failures enter through SetLastErrorFromErrno, which maps the errno to the
 * nearest device code and keeps the number; other failures set a code alone. LastErrorText then
 * appends the host's cause only when an errno is stored.
 */
#include "platform/LastError.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
// Per thread: an error set in a worker is not visible to the thread that started it.
thread_local ErrorCode t_lastError = ErrorCode::None;
thread_local int t_lastErrno = 0;

QString DeviceText(ErrorCode code);
}  // namespace

void SetLastError(ErrorCode code) {
    t_lastError = code;
    // Drops an earlier errno, which would otherwise be shown as the cause of this unrelated code.
    t_lastErrno = 0;
}
int LastErrno() {
    return t_lastErrno;
}
ErrorCode LastError() {
    return t_lastError;
}

void SetLastErrorFromErrno(int err) {
    switch (err) {
        case 0:
            SetLastError(ErrorCode::None);
            break;
        case ENOENT:
            SetLastError(ErrorCode::FileNotFound);
            break;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            SetLastError(ErrorCode::PathNotFound);
            break;
        case EACCES:
        case EISDIR:
        case EPERM:
            SetLastError(ErrorCode::AccessDenied);
            break;
        case EROFS:
            SetLastError(ErrorCode::WriteProtect);
            break;
        // An exhausted quota or a file size limit is reported as a full disk; the stored errno
        // still tells them apart.
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            SetLastError(ErrorCode::DiskFull);
            break;
        case EEXIST:
            SetLastError(ErrorCode::FileExists);
            break;
        case ENOMEM:
            SetLastError(ErrorCode::NotEnoughMemory);
            break;
        case EINVAL:
            SetLastError(ErrorCode::InvalidParameter);
            break;
        // Any other errno, EIO for example, becomes a write fault, whatever the call was doing.
        default:
            SetLastError(ErrorCode::WriteFault);
            break;
    }
    // Must follow the switch, because SetLastError resets the stored errno to 0.
    t_lastErrno = err;
}

QString LastErrorText() {
    QString text = DeviceText(t_lastError);
    if (t_lastErrno) {
        // A glibc extension that returns null for a number it does not know; the text then says
        // "errno" in place of the name.
        const char* name = ::strerrorname_np(t_lastErrno);
        text += QStringLiteral(" (%1: %2)")
                    .arg(QString::fromLatin1(name ? name : "errno"),
                         QString::fromLocal8Bit(std::strerror(t_lastErrno)));
    }
    return text;
}

namespace {

QString DeviceText(ErrorCode code) {
    // No default label, so a compiler can warn when a new enumerator has no text; a value outside
    // the enum gives an empty string.
    switch (code) {
        case ErrorCode::None:
            return QStringLiteral("The operation completed successfully.");
        case ErrorCode::InvalidParameter:
            return QStringLiteral("The parameter is incorrect.");
        case ErrorCode::NotEnoughMemory:
            return QStringLiteral("Not enough storage is available to process this command.");
        case ErrorCode::FileNotFound:
            return QStringLiteral("The system cannot find the file specified.");
        case ErrorCode::PathNotFound:
            return QStringLiteral("The system cannot find the path specified.");
        case ErrorCode::AccessDenied:
            return QStringLiteral("Access is denied.");
        case ErrorCode::FileExists:
            return QStringLiteral("The file exists.");
        case ErrorCode::WriteFault:
            return QStringLiteral("The system cannot write to the specified device.");
        case ErrorCode::NotSupported:
            return QStringLiteral("The request is not supported.");
        case ErrorCode::DiskFull:
            return QStringLiteral("There is not enough space on the disk.");
        case ErrorCode::WriteProtect:
            return QStringLiteral("The media is write protected.");
        case ErrorCode::NotPlainFile:
            return QStringLiteral("The file is not a regular file (a pipe, device or socket).");
    }
    return QString();
}

}  // namespace

}  // namespace platform
