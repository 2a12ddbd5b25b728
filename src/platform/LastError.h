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
    DiskFull,
    WriteProtect,
    NotPlainFile,
};

void SetLastError(ErrorCode code);
ErrorCode LastError();
// The system's text for the last error ("Not enough storage is available to process this command.");
// when a host call set it, the host's own cause follows: "... (ENOSPC: No space left on device)".
QString LastErrorText();
// The same for errno values from host calls; the errno is kept for the text.
void SetLastErrorFromErrno(int err);
// The errno behind the last error, 0 when none is.
int LastErrno();

}  // namespace platform
