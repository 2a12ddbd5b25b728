#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <QByteArray>
#include <QString>

#include "app/script/ScriptCommand.h"

// An automation script as a user might write it: it parses, or it fails with a message.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<app::ScriptCommand> commands;
    QString error;
    const QString text = QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!app::ParseScript(text, commands, error) && error.isEmpty()) std::abort();
    return 0;
}
