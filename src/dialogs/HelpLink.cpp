/*
 * Ties the windows of the program to anchors of the help page and opens a viewer there. One table
 * maps dialog template numbers to anchors, and both the lookup and the full anchor list read it,
 * so a new row reaches both. LaunchHelp takes the anchor as given and adds page, language tag and
 * title from one reading of the current language.
 */
#include "dialogs/HelpLink.h"

#include <QApplication>

#include "platform/qt/HelpViewer.h"
#include "platform/qt/dialog/Dialog.h"
#include "res/HelpPages.h"
#include "res/Strings.h"

namespace dialogs {

namespace {

constexpr int kHelpTitle = 61650;  // "Orvanel Help"

struct DialogAnchor {
    int templateId;
    const char* anchor;
};

constexpr DialogAnchor kDialogAnchors[] = {
    {100, anchors::kAbout},         {131, anchors::kWelcome},   {155, anchors::kEditingImages},
    {157, anchors::kEditingImages}, {160, anchors::kAlbumInfo}, {161, anchors::kPictureInfo},
    {162, anchors::kSettings},
};

}  // namespace

QString HelpAnchorOfDialog(int templateId) {
    for (const DialogAnchor& d : kDialogAnchors)
        if (d.templateId == templateId) return QString::fromLatin1(d.anchor);
    return QString();
}

QString MainWindowHelpAnchor(bool albumOpen) {
    return QString::fromLatin1(albumOpen ? anchors::kMainWindow : anchors::kMainContents);
}

std::vector<QString> AllHelpAnchors() {
    std::vector<QString> all{MainWindowHelpAnchor(true), MainWindowHelpAnchor(false)};
    for (const DialogAnchor& d : kDialogAnchors) {
        const QString a = QString::fromLatin1(d.anchor);
        // Dialogs 155 and 157 share an anchor, so the two main window anchors and seven rows give
        // eight entries.
        if (std::find(all.begin(), all.end(), a) == all.end()) all.push_back(a);
    }
    return all;
}

void LaunchHelp(const QString& anchor) {
    const res::Language language = res::CurrentLanguage();
    platform::HelpRequest request;
    request.pagePath = res::HelpPagePath(language);
    request.pageName = res::HelpFileName();
    request.anchor = anchor;
    request.language = res::LanguageTag(language);
    request.title = res::LoadString(kHelpTitle);
    QWidget* owner = QApplication::activeModalWidget();
    // An open platform dialog takes precedence over Qt's active modal widget, which is null when
    // no modal widget is up.
    if (platform::CDialog* dialog = platform::OpenDialog()) owner = dialog->Window();
    platform::HelpViewer::Open(request, owner);
}

}  // namespace dialogs
