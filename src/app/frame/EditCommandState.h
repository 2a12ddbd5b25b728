#pragma once

#include "album/DocumentBase.h"

class COvViewDoc;

namespace app {

class CommandActions;

// Keeps Undo and Redo in step with the current picture, as one of the album's views: "Undo ROTATE"
// with the name of the step it takes back, plain "Undo" and disabled when there is none; and the mark of
// View > Show Only Rated with the album's filter.
class EditCommandState : public CDocumentView {
public:
    EditCommandState(COvViewDoc& album, CommandActions& actions);
    ~EditCommandState() override;
    void OnUpdate(CDocumentView* sender) override;

private:
    COvViewDoc& m_album;
    CommandActions& m_actions;
};

}  // namespace app
