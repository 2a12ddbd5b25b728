// "Save Image" of a JPEG that was only turned, flipped or cut on its grid.
#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/commands/CommandTable.h"
#include "app/commands/PictureSaving.h"
#include "app/startup/KeepSettings.h"
#include "core/JPGImage.h"
#include "platform/ui/UiServices.h"
#include "res/Strings.h"

namespace app {

namespace ui = platform::ui;

namespace {

enum TrimChoice { kAsk = 0, kTrim = 1, kReencode = 2 };

QString EdgeName(Edge edge) {
    return res::LoadString(res::ids::kEdgeTop + int(edge));
}

// The question names the edges as the picture was shown before this turn.
QString TrimQuestion(const JPGImage::LosslessSave& plan) {
    const Edge right = TurnEdge(plan.orientation, Edge::Right);
    const Edge bottom = TurnEdge(plan.orientation, Edge::Bottom);
    if (plan.trim.right > 0 && plan.trim.bottom > 0)
        return res::LoadString(res::ids::kTrimTwoEdges)
            .arg(plan.trim.bottom)
            .arg(EdgeName(bottom))
            .arg(plan.trim.right)
            .arg(EdgeName(right));
    return plan.trim.right > 0 ? res::LoadString(res::ids::kTrimOneEdge).arg(plan.trim.right).arg(EdgeName(right))
                               : res::LoadString(res::ids::kTrimOneEdge).arg(plan.trim.bottom).arg(EdgeName(bottom));
}

// Trim, re-encode, or nothing (cancelled), asked unless the settings hold the answer.
int AskAboutTrim(CommandContext& c, const JPGImage::LosslessSave& plan) {
    Settings& settings = c.app.m_settings;
    if (settings.losslessTrim == kTrim || settings.losslessTrim == kReencode) return settings.losslessTrim;
    bool always = false;
    const ui::Answer answer =
        ui::Ui().AskWithChoice(TrimQuestion(plan), res::LoadString(res::ids::kTrimButton),
                               res::LoadString(res::ids::kReencodeButton), res::LoadString(res::ids::kDoThisEveryTime), always);
    if (answer != ui::Answer::Yes && answer != ui::Answer::No) return kAsk;
    const int choice = answer == ui::Answer::Yes ? kTrim : kReencode;
    if (always) {
        settings.losslessTrim = choice;
        KeepSettings(settings, c.app.m_settingsFailureTold);
    }
    return choice;
}

}  // namespace

LosslessSaving SaveWithoutLoss(CommandContext& c, int index) {
    auto* jpeg = dynamic_cast<JPGImage*>(c.album.GetPictures()[size_t(index)].get());
    if (!jpeg) return LosslessSaving::NotTried;
    const JPGImage::LosslessSave plan = jpeg->PlanLosslessSave();
    if (plan.kind == JPGImage::LosslessSave::Kind::None) return LosslessSaving::NotTried;
    bool trim = false;
    if (plan.kind == JPGImage::LosslessSave::Kind::NeedsTrim) {
        const int choice = AskAboutTrim(c, plan);
        if (choice == kAsk) return LosslessSaving::Cancelled;
        if (choice == kReencode) return LosslessSaving::NotTried;
        trim = true;
    }
    platform::SetLastError(platform::ErrorCode::None);
    return jpeg->SaveLossless(plan, trim, res::ids::kStepTrim) ? LosslessSaving::Saved : LosslessSaving::Failed;
}

}  // namespace app
