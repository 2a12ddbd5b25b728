#include "app/script/StateJsonShow.h"

#include <QJsonArray>

#include "app/frame/MainFrame.h"
#include "app/frame/SlideShowControl.h"
#include "res/CommandIds.h"
#include "views/ImageEditView.h"

namespace app {

namespace {

QJsonValue CropState(const CMainFrame* frame) {
    // The cast gives null when the frame's edit entry is missing or of another type; the tests of
    // `edit` below cover both cases.
    const auto* edit =
        frame ? dynamic_cast<const CImageEditView*>(frame->ModeView(res::ID_VIEW_EDIT)) : nullptr;
    QJsonObject crop;
    crop[QStringLiteral("mode")] = edit && edit->CropMode();
    crop[QStringLiteral("blink")] = CImageEditView::BlinkPhase();
    const platform::Rect r = edit ? edit->CropRect() : platform::Rect{};
    // A default rectangle counts as no crop. Otherwise the four numbers are edges, not a width and
    // height.
    crop[QStringLiteral("rect")] =
        r == platform::Rect{} ? QJsonValue() : QJsonArray{r.left, r.top, r.right, r.bottom};
    // The anchor is given only while crop mode is on and a rectangle exists.
    const bool started = edit && edit->CropMode() && r != platform::Rect{};
    crop[QStringLiteral("anchor")] =
        started ? QJsonArray{edit->CropAnchor().x, edit->CropAnchor().y} : QJsonValue();
    return crop;
}

QJsonValue SlideShowState(const CMainFrame* frame) {
    const SlideShowRecord r = frame ? frame->SlideShow().Record() : SlideShowRecord{};
    QJsonObject show;
    show[QStringLiteral("running")] = r.running;
    show[QStringLiteral("paused")] = r.paused;
    show[QStringLiteral("index")] = r.index;
    const bool shown = r.index >= 0;
    show[QStringLiteral("rect")] =
        shown ? QJsonArray{r.rect.x, r.rect.y, r.rect.width, r.rect.height} : QJsonValue();
    show[QStringLiteral("screen")] = shown ? QJsonArray{r.screen.width(), r.screen.height()} : QJsonValue();
    QJsonArray history;
    for (const SlideShowRecord::Shown& s : r.history)
        history.append(QJsonObject{{QStringLiteral("index"), s.index}, {QStringLiteral("ms"), double(s.ms)}});
    show[QStringLiteral("history")] = history;
    show[QStringLiteral("endMs")] = r.endMs >= 0 ? QJsonValue(double(r.endMs)) : QJsonValue();
    return show;
}

}  // namespace

void AddCropAndSlideShowState(QJsonObject& state, const CMainFrame* frame) {
    state[QStringLiteral("crop")] = CropState(frame);
    state[QStringLiteral("slideShow")] = SlideShowState(frame);
}

}  // namespace app
