// "Save Image", "Save Image As..." and "Save All Edited".
#include <functional>
#include <vector>

#include "album/OvViewDoc.h"
#include "app/commands/CommandTable.h"
#include "app/commands/CommandTexts.h"
#include "app/commands/PictureSaving.h"
#include "app/frame/MainFrame.h"
#include "app/frame/StatusLine.h"
#include "core/Image.h"
#include "platform/LastError.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/FileSystem.h"
#include "platform/ui/FileFilter.h"
#include "platform/ui/UiServices.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace app {

namespace ui = platform::ui;
namespace fs = platform::fs;

namespace {

// The writers by filter of the save dialog: JPEG, TIFF, and BMP for any other.
const char* TypeOfFilter(int filterIndex) {
    return filterIndex == 1 ? "jpg" : filterIndex == 2 ? "tif" : "bmp";
}

// `wrote`: a writer ran, and left why it failed (a full disk, a read-only one, no permission) as the
// last error, which the user then hears too.
void Report(CMainFrame& frame, bool saved, bool wrote) {
    if (saved) {
        Notify(frame, kPictureSaved);
        return;
    }
    QString text = res::LoadString(kCouldNotSave);
    if (wrote && platform::LastError() != platform::ErrorCode::None)
        text += QLatin1Char('\n') + platform::LastErrorText();
    Inform(text, ui::Icon::Warning);
}

bool Written(const std::function<bool()>& write) {
    platform::SetLastError(platform::ErrorCode::None);
    return write();
}

// The extensions each writer's files carry.
bool WriterTakes(int filterIndex, const QString& extension) {
    const QString e = extension.toLower();
    if (filterIndex == 1) return e == QLatin1String("jpg") || e == QLatin1String("jpeg");
    if (filterIndex == 2) return e == QLatin1String("tif") || e == QLatin1String("tiff");
    return e == QLatin1String("bmp");
}

// The name as saved: the filter's own extension is added when none was typed, and a typed one must
// be one of the chosen writer's, so the file's name never lies about what it holds. False for a name
// that does not fit.
bool NameForFilter(const std::vector<ui::FileFilter>& filters, int filterIndex, QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        const QString pattern =
            filterIndex >= 1 && filterIndex <= int(filters.size()) ? filters[size_t(filterIndex - 1)].patterns.value(0)
                                                                   : QString();
        name += pattern.startsWith(QLatin1String("*.")) ? pattern.mid(1)
                                                         : QLatin1Char('.') + QLatin1String(TypeOfFilter(filterIndex));
        return true;
    }
    return WriterTakes(filterIndex, name.mid(dot + 1));
}

// True when the user lets an existing file be replaced (or there is none).
bool MayReplace(const QString& path) {
    const uint32_t attributes = fs::GetAttributes(path);
    if (attributes == fs::kInvalidAttributes) return true;
    if (attributes & fs::kAttrDirectory) return false;
    const QString question = res::LoadString(res::ids::kReplaceQuestion).arg(fs::NameOf(path));
    return ui::Ui().MessageBox(question, QString(), ui::Buttons::YesNo, ui::Icon::Warning) == ui::Answer::Yes;
}

// "Save Image As..." for picture `index`: false when it was not saved (cancelled, refused or failed;
// failures are told). `announce`: a saved picture is told too.
bool SaveAsAt(CommandContext& c, int index, bool announce) {
    Image* old = c.album.GetPictures()[size_t(index)].get();
    ui::FileDialogOptions options;
    options.filter = res::LoadString(res::ids::kSaveImageAsFilter);
    options.defaultExtension = QStringLiteral("JPG");
    options.initialName = old->GetName();
    options.initialFolder = old->GetFolder().isEmpty() ? QStringLiteral("\\") : old->GetFolder();
    options.filterIndex = 1;
    options.mustExist = false;
    options.promptOverwrite = false;  // asked below, where a script sees the question too
    QString path;
    int filterIndex = 1;
    if (!ui::Ui().SaveFileDialog(options, path, filterIndex)) return false;
    std::vector<ui::FileFilter> filters;
    ui::ParseFileFilter(options.filter, filters);
    QString name = fs::NameOf(path);
    const QString folder = path.left(path.size() - name.size() - 1);
    if (!NameForFilter(filters, filterIndex, name)) {
        Report(c.frame, false, false);
        return false;
    }
    if (!MayReplace(fs::JoinPath(folder, name))) return false;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    std::unique_ptr<Image> saved = Image::CreateImageForType(QLatin1String(TypeOfFilter(filterIndex)));
    saved->SetLocation(name, folder);
    saved->SetType(dot < 0 ? name : name.mid(dot + 1));
    const bool ok = Written([&] { return Image::SaveAs(*old, *saved); });
    // The album now names the new file; the old record goes, the old file stays where it was. That is
    // the record the dialog was opened for, wherever it stands now.
    if (ok) {
        c.album.PictureReplaced(old, saved.get());
        for (std::unique_ptr<Image>& entry : c.album.GetPictures())
            if (entry.get() == old) entry = std::move(saved);
    }
    if (!ok || announce) Report(c.frame, ok, true);
    return ok;
}

void SaveImageAs(CommandContext& c, int) {
    // Saved is the whole picture, never the copy it may be shown from.
    if (c.album.CurrentWholePicture()) SaveAsAt(c, c.album.m_current, true);
    c.album.UpdateAllViews();
}

// Writing a picture over its own file is only for a file that holds no more than the picture shown
// and has a writer here; anything else is saved under a name the user picks.
void SaveImage(CommandContext& c, int) {
    if (!c.album.CurrentWholePicture()) return;
    SavePictureAt(c, c.album.m_current, true);
    c.album.UpdateAllViews();  // the thumbnail was read again
}

void SaveAllEditedCommand(CommandContext& c, int) {
    SaveAllEdited(c);
    c.album.UpdateAllViews();
}

const CommandEntry kSaveCommands[] = {
    {res::ID_SAVE_IMAGE, SaveImage},
    {res::ID_SAVE_IMAGE_AS, SaveImageAs},
    {res::ID_SAVE_ALL_EDITED, SaveAllEditedCommand},
};

}  // namespace

bool SavePictureAt(CommandContext& c, int index, bool announce) {
    Image* picture = c.album.GetPictures()[size_t(index)].get();
    if (!picture->CanSaveInPlace()) return SaveAsAt(c, index, announce);
    bool ok = false;
    switch (SaveWithoutLoss(c, index)) {
        case LosslessSaving::Cancelled:
            return false;
        case LosslessSaving::NotTried:
            ok = Written([&] { return picture->SavePicture(); });
            break;
        case LosslessSaving::Saved:
            ok = true;
            break;
        case LosslessSaving::Failed:
            break;
    }
    if (!ok || announce) Report(c.frame, ok, true);
    return ok;
}

bool SaveAllEdited(CommandContext& c) {
    int saved = 0;
    for (int index : c.album.EditedPictures()) {
        if (!SavePictureAt(c, index, false)) return false;
        ++saved;
    }
    // Where a status line is, it tells what was saved; the device said nothing.
    if (StatusLine* status = c.frame.Status(); status && saved > 0)
        status->ShowMessage(saved == 1 ? res::LoadString(kPictureSaved)
                                       : res::LoadString(kPicturesSaved).arg(saved));
    return true;
}

void RegisterSaveCommands(CommandTable& table) {
    table.Register(kSaveCommands);
}

}  // namespace app
