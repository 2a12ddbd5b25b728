#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QString>

#include "app/startup/CommandLine.h"
#include "app/startup/HandOver.h"
#include "platform/qt/MessageFrame.h"

// The first byte picks the input; the rest is what a peer or a user might send.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
        case 0: {
            QByteArray payload;
            if (platform::UnframeMessage(bytes, payload)) {
                // Whatever a peer framed must come back unchanged through our own framing.
                QByteArray again;
                QByteArray framed = platform::FrameMessage(payload);
                framed.chop(1);
                if (!platform::UnframeMessage(framed, again) || again != payload) std::abort();
            }
            break;
        }
        case 1: {
            const app::StartArgument argument = app::ReadCommandLine(QString::fromUtf8(bytes));
            if (argument.album && argument.path.isEmpty()) std::abort();
            break;
        }
        default: {
            // What a second start sends must come back as it was sent.
            QString text, again;
            if (app::ReadHandOver(bytes, text) == app::HandOverKind::WithText &&
                (app::ReadHandOver(app::MakeHandOver(text), again) != app::HandOverKind::WithText ||
                 again != text))
                std::abort();
            app::HandOverPathBytes(text);
            break;
        }
    }
    return 0;
}
