#pragma once

#include <QString>
#include <vector>

namespace dialogs {

// The anchors of the help page, one for each help-aware window.
namespace anchors {
inline constexpr char kAbout[] = "About_Belvaresco_Digital_Orvanel";
inline constexpr char kWelcome[] = "The_Welcome_Screen";
inline constexpr char kEditingImages[] = "Editing_Images";
inline constexpr char kAlbumInfo[] = "Add_a_Text_Note_to_an_Album";
inline constexpr char kPictureInfo[] = "Add_a_Text_Note_to_an_Image";
inline constexpr char kSettings[] = "Settings";
inline constexpr char kMainWindow[] = "User_interface";
inline constexpr char kMainContents[] = "Main_Contents";
}  // namespace anchors

// The anchor a dialog opens the help at, by its template number (100 About, 131 welcome, 155
// brightness/contrast, 157 resize, 160 and 161 the information dialogs, 162 options); empty for a
// dialog that does not react to a help request (the histogram, the browse-folder dialog).
QString HelpAnchorOfDialog(int templateId);
// The main window's anchor: the user interface while an album is open, the contents otherwise.
QString MainWindowHelpAnchor(bool albumOpen);
// Every anchor the program opens the help at, each once.
std::vector<QString> AllHelpAnchors();

// Opens a help viewer on the page of the current language at `anchor`. Every request opens one more
// viewer, as asking twice on the device started its viewer twice. When a modal dialog is up, the
// viewer belongs to it, so that the dialog's modality leaves the viewer usable.
void LaunchHelp(const QString& anchor);

}  // namespace dialogs
