// Image > Rate: 0 to 5 stars, written where other programs read them.
#include "album/OvViewDoc.h"
#include "app/commands/CommandTable.h"
#include "app/commands/CommandTexts.h"
#include "app/commands/RatePicture.h"
#include "core/Image.h"
#include "core/meta/Rating.h"
#include "platform/LastError.h"
#include "platform/fs/DevicePaths.h"
#include "platform/ui/UiServices.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace app {

namespace {

void Rate(CommandContext& c, int command) {
    if (Image* picture = c.album.GetCurrentPicture())
        RatePicture(c.album, *picture, command - res::ID_RATE_0);
}

const CommandEntry kRatingCommands[] = {
    {res::ID_RATE_0, Rate},     {res::ID_RATE_0 + 1, Rate}, {res::ID_RATE_0 + 2, Rate},
    {res::ID_RATE_0 + 3, Rate}, {res::ID_RATE_0 + 4, Rate}, {res::ID_RATE_5, Rate},
};

}  // namespace

void RatePicture(COvViewDoc& album, Image& picture, int stars, bool duringShow) {
    std::string host;
    if (!picture.m_exists || !platform::fs::ToHostPath(picture.GetPath(), host)) return;
    platform::SetLastError(platform::ErrorCode::None);
    if (rating::Write(host, stars) == rating::Stored::Failed) {
        Inform(res::LoadString(res::ids::kRatingNotKept) + QLatin1Char('\n') + platform::LastErrorText(),
               platform::ui::Icon::Warning);
        return;
    }
    // The record shows it at once; the file's other data are as they were read.
    auto camera =
        std::make_shared<CameraData>(picture.m_pixels->camera ? *picture.m_pixels->camera : CameraData());
    camera->rating = stars;
    picture.m_pixels->camera = camera;
    // A save of the picture as held writes the XMP packet read with it: that packet takes the rating
    // too, or saving an edit would give the old one back.
    PictureMetadata& held = picture.m_pixels->metadata;
    if (const QByteArray rated = rating::WithRating(held.xmp, stars); !rated.isEmpty()) held.xmp = rated;
    picture.UpdateFileSize();
    // Under View > Show Only Rated a picture rated below it leaves the views; the next one shows.
    if (album.MinRating() > stars && !duringShow)
        album.ApplyRatingFilter();
    else
        album.UpdateAllViews();
}

void RegisterRatingCommands(CommandTable& table) {
    table.Register(kRatingCommands);
}

}  // namespace app
