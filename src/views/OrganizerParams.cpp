#include "views/OrganizerParams.h"

#include "platform/Presentation.h"

namespace {

OrganizerParams MakeDesktop() {
    OrganizerParams p;
    p.desktopSelection = true;
    p.dragOut = true;
    p.dateColumn = true;
    p.pathPercent = 35;
    p.selWidth = 40;
    p.dateWidth = 140;
    p.ratingColumn = true;
    p.ratingWidth = 80;
    return p;
}

}  // namespace

const OrganizerParams& DeviceOrganizerParams() {
    static const OrganizerParams p;
    return p;
}

const OrganizerParams& DesktopOrganizerParams() {
    static const OrganizerParams p = MakeDesktop();
    return p;
}

const OrganizerParams& CurrentOrganizerParams() {
    return platform::Presentation::Current().IsDesktop() ? DesktopOrganizerParams() : DeviceOrganizerParams();
}
