// The commands that change the current picture's pixels, and its information.
#include "album/LoadFailure.h"
#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/commands/CommandDialogs.h"
#include "app/commands/CommandTable.h"
#include "core/Image.h"
#include "core/EditHistory.h"
#include "platform/fs/FileSystem.h"
#include "platform/ui/UiServices.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace app {

namespace {

Image* LoadedPicture(COvViewDoc& album) {
    return album.CurrentWholePicture();
}

// The operation each turn or flip records, as orvanel-tool names it, and the step's name.
struct GeometryStep {
    const char* op;
    int label;
};

GeometryStep GeometryOf(int command) {
    switch (command) {
        case res::ID_ROTATE_CW:
        case res::ID_ROTATE_PLUS:
            return {"rotate-cw", res::ids::kStepRotate};
        case res::ID_ROTATE_CCW:
        case res::ID_ROTATE_MINUS:
            return {"rotate-ccw", res::ids::kStepRotate};
        case res::ID_ROTATE_180:
            return {"rotate-180", res::ids::kStepRotate};
        case res::ID_FLIP_HORIZONTAL:
            return {"flip-h", res::ids::kStepFlip};
        default:
            return {"flip-v", res::ids::kStepFlip};
    }
}

// Turns and flips redraw whether or not there was a picture to change.
void Geometry(CommandContext& c, int command) {
    if (Image* picture = LoadedPicture(c.album)) {
        const GeometryStep step = GeometryOf(command);
        const int width = picture->m_pixels->width;
        EditHistory::Apply(*picture, step.label, {step.op});
        // A quarter turn of a picture that is not square: a fitted zoom fits it again.
        if (picture->m_pixels->width != width) c.album.RefitZoom();
    }
    c.album.UpdateAllViews();
}

void Tone(CommandContext& c, int command) {
    if (Image* picture = LoadedPicture(c.album)) {
        const bool brighten = command == res::ID_BRIGHTEN;
        EditHistory::Apply(*picture, brighten ? res::ids::kStepBrighten : res::ids::kStepDarken,
                           {brighten ? "brightness=30" : "brightness=-30"});
    }
    c.album.UpdateAllViews();
}

// The filters take long on big pictures: the busy cursor covers the whole command, and only a picture
// that changed is drawn again.
void Filter(CommandContext& c, int command) {
    platform::ui::WaitCursor wait;
    Image* picture = LoadedPicture(c.album);
    if (!picture) return;
    const bool sharpen = command == res::ID_FILTER_SHARPEN, blur = command == res::ID_FILTER_BLUR;
    const int label = sharpen ? res::ids::kStepSharpen : blur ? res::ids::kStepBlur : res::ids::kStepSmooth;
    if (EditHistory::Apply(*picture, label, {sharpen ? "sharpen" : blur ? "blur" : "smooth"}))
        c.album.UpdateAllViews();
}

// Decodes the file again, dropping every change. A file that went away marks the picture missing; one
// that came back after it was missing is read again, since reading it again is what was asked.
void Reload(CommandContext& c, int) {
    platform::ui::WaitCursor wait;
    Image* picture = c.album.GetCurrentPicture();
    if (!picture) return;
    if (!picture->m_exists) picture->m_exists = platform::fs::IsFile(picture->GetPath());
    if (picture->m_exists && !picture->LoadPicture(c.app.MaxPictureWidth(), c.app.MaxPictureHeight()))
        ShowLoadFailure(*picture);
    c.album.DropViewCopy(*picture);
    c.album.RefitZoom();  // the edits undone may have changed the size
    c.album.UpdateAllViews();
}

void PictureInfo(CommandContext& c, int) {
    Image* picture = c.album.GetCurrentPicture();
    if (!picture) return;
    // The dialog tells the picture's own size and data, never a copy's.
    c.album.CurrentWholePicture();
    QString author = picture->GetAuthor(), description = picture->GetDescription();
    if (!Dialogs().EditPictureInfo(*picture, author, description)) return;
    // The album file keeps the picture's texts: one that changed leaves the album to be saved.
    if (author == picture->GetAuthor() && description == picture->GetDescription()) return;
    picture->SetAuthor(author);
    picture->SetDescription(description);
    c.album.SetModifiedFlag(true);
}

const CommandEntry kPictureCommands[] = {
    {res::ID_ROTATE_CW, Geometry},       {res::ID_ROTATE_PLUS, Geometry},      {res::ID_ROTATE_CCW, Geometry},
    {res::ID_ROTATE_MINUS, Geometry},    {res::ID_ROTATE_180, Geometry},       {res::ID_FLIP_HORIZONTAL, Geometry},
    {res::ID_FLIP_VERTICAL, Geometry},   {res::ID_BRIGHTEN, Tone},             {res::ID_DARKEN, Tone},
    {res::ID_FILTER_SHARPEN, Filter},    {res::ID_FILTER_BLUR, Filter},        {res::ID_FILTER_SMOOTH, Filter},
    {res::ID_RELOAD, Reload},            {res::ID_IMAGE_INFO, PictureInfo},
};

}  // namespace

void RegisterPictureCommands(CommandTable& table) {
    table.Register(kPictureCommands);
}

}  // namespace app
