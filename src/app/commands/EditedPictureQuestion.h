#pragma once

#include <functional>

#include "album/AlbumFrame.h"

namespace app {

struct CommandContext;

// "Save changes to NAME?" with Save, Discard and Cancel, before an edited picture is left while the
// edited pictures hold all the memory they may. Saving follows "Save Image"'s rules.
class EditedPictureQuestion : public EditedPictureGuard {
public:
    explicit EditedPictureQuestion(std::function<CommandContext()> context) : m_context(std::move(context)) {}
    bool ConfirmLeave(int index) override;

private:
    std::function<CommandContext()> m_context;
};

}  // namespace app
