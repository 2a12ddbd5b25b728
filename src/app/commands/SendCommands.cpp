// "Send Picture via E-mail..." and "Beam Picture...".
#include "album/OvViewDoc.h"
#include "app/commands/CommandTable.h"
#include "app/commands/CommandTexts.h"
#include "core/Image.h"
#include "platform/shell/SendFile.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace app {

namespace ui = platform::ui;
namespace shell = platform::shell;

namespace {

// The desktop's program does the rest; only what keeps it from starting is reported here.
void Send(CommandContext& c, int command) {
    const Image* picture = c.album.GetCurrentPicture();
    // Without a current picture there is no path to send, so the command ends without a message.
    if (!picture) return;
    // One handler serves both commands: whatever is not ID_SEND_EMAIL counts as a beam. That holds
    // while kSendCommands maps just these two numbers to it; a third way of sending needs its own
    // case here.
    const shell::SendKind kind = command == res::ID_SEND_EMAIL ? shell::SendKind::Mail : shell::SendKind::Beam;
    QString program;
    switch (shell::SendFile(kind, picture->GetPath(), program)) {
        case shell::SendResult::Started:
            break;
        case shell::SendResult::NoProgram:
            Inform(kind == shell::SendKind::Mail ? res::ids::kNoMailProgram : res::ids::kNoBeamProgram,
                   ui::Icon::Warning);
            break;
        case shell::SendResult::CopyFailed:
            Inform(res::ids::kSendCopyFailed, ui::Icon::Warning);
            break;
        // Here alone the message is built with an argument: `program`, handed to SendFile above,
        // takes the placeholder in the text.
        case shell::SendResult::StartFailed:
            Inform(res::LoadString(res::ids::kProgramDidNotStart).arg(program), ui::Icon::Warning);
            break;
    }
}

const CommandEntry kSendCommands[] = {
    {res::ID_SEND_EMAIL, Send},
    {res::ID_BEAM, Send},
};

}  // namespace

void RegisterSendCommands(CommandTable& table) {
    table.Register(kSendCommands);
}

}  // namespace app
