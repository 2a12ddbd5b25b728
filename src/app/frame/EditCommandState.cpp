#include "app/frame/EditCommandState.h"

#include <QAction>

#include "album/OvViewDoc.h"
#include "app/frame/CommandActions.h"
#include "core/EditHistory.h"
#include "core/Image.h"
#include "res/CommandIds.h"
#include "res/Menus.h"
#include "res/Strings.h"

namespace app {

namespace {

void Show(QAction& action, int command, int stepText, int label) {
    const QString text = label ? res::LoadString(stepText).arg(res::LoadString(label))
                               : res::LoadString(res::CommandTextId(command));
    action.setText(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
    action.setEnabled(label != 0);
}

}  // namespace

EditCommandState::EditCommandState(COvViewDoc& album, CommandActions& actions)
    : m_album(album), m_actions(actions) {
    m_album.AddView(this);
    OnUpdate(nullptr);
}

EditCommandState::~EditCommandState() {
    m_album.RemoveView(this);
}

void EditCommandState::OnUpdate(CDocumentView*) {
    const Image* picture = m_album.GetCurrentPicture();
    const EditHistory* history = picture && picture->m_loaded ? picture->m_history.get() : nullptr;
    Show(*m_actions.Get(res::ID_EDIT_UNDO), res::ID_EDIT_UNDO, res::ids::kUndoStep,
         history ? history->UndoLabel() : 0);
    Show(*m_actions.Get(res::ID_EDIT_REDO), res::ID_EDIT_REDO, res::ids::kRedoStep,
         history ? history->RedoLabel() : 0);
    // View > Show Only Rated follows the album: another album shows every picture again.
    m_actions.SetChecked(res::ID_SHOW_ALL_RATINGS + m_album.MinRating(), true);
}

}  // namespace app
