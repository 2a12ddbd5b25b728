#pragma once

#include <QString>

namespace platform {

// The device keeps a per-thread "last error" that failing calls set and message boxes show as text.
enum class ErrorCode {
    None,
    InvalidParameter,
    NotEnoughMemory,
    FileNotFound,
    PathNotFound,
    AccessDenied,
    FileExists,
    WriteFault,
    NotSupported,
};

void SetLastError(ErrorCode code);
ErrorCode LastError();
// The system's text for the last error ("Not enough storage is available to process this command.").
QString LastErrorText();
// The same for errno values from host calls.
void SetLastErrorFromErrno(int err);

}  // namespace platform
