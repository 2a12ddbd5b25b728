#include "platform/LastError.h"

#include <cerrno>

namespace platform {

namespace {
thread_local ErrorCode t_lastError = ErrorCode::None;
}

void SetLastError(ErrorCode code) {
    t_lastError = code;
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
        case EROFS:
            SetLastError(ErrorCode::AccessDenied);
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
        default:
            SetLastError(ErrorCode::WriteFault);
            break;
    }
}

QString LastErrorText() {
    switch (t_lastError) {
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
    }
    return QString();
}

}  // namespace platform
