// The questions that keep edited pictures from going unsaved: once before the album goes, and for one
// picture when the edited pictures hold all the memory they may.
#include "album/OvViewDoc.h"
#include "app/commands/CommandTable.h"
#include "app/commands/EditedPictureQuestion.h"
#include "app/commands/PictureSaving.h"
#include "core/Image.h"
#include "platform/ui/UiServices.h"
#include "res/Strings.h"

namespace app {

namespace ui = platform::ui;

bool AskAboutEditedPictures(CommandContext& c) {
    const std::vector<int> edited = c.album.EditedPictures();
    if (edited.empty()) return true;
    const QString text = edited.size() == 1
                             ? res::LoadString(res::ids::kSavePictureChanges)
                                   .arg(c.album.GetPictures()[size_t(edited[0])]->GetName())
                             : res::LoadString(res::ids::kSaveEditedPictures).arg(edited.size());
    switch (ui::Ui().MessageBox(text, QString(), ui::Buttons::SaveAllDiscardCancel, ui::Icon::Warning)) {
        case ui::Answer::Yes: {
            const bool saved = SaveAllEdited(c);
            c.album.UpdateAllViews();
            return saved;
        }
        case ui::Answer::No:
            return true;
        default:
            return false;
    }
}

bool EditedPictureQuestion::ConfirmLeave(int index) {
    CommandContext c = m_context();
    Image& picture = *c.album.GetPictures()[size_t(index)];
    const QString text = res::LoadString(res::ids::kSavePictureChanges).arg(picture.GetName());
    switch (ui::Ui().MessageBox(text, QString(), ui::Buttons::SaveDiscardCancel, ui::Icon::Warning)) {
        case ui::Answer::Yes:
            return SavePictureAt(c, index, false);
        case ui::Answer::No:
            picture.ReleasePicture();
            return true;
        default:
            return false;
    }
}

}  // namespace app
