#pragma once

#include <QString>
#include <vector>

namespace res {

enum class Language { English, French };

// The string of that number in the current language; empty when the table has none.
QString LoadString(int id);
QString LoadString(int id, Language language);
bool HasString(int id, Language language);
// Every number of a table, ascending (both tables hold the same numbers; the build checks it).
std::vector<int> StringNumbers(Language language);

// The language is chosen once from ORVANEL_LANG ("en" or "fr") or else the locale; tests may set it.
Language CurrentLanguage();
void SetLanguage(Language language);
// The choice itself, read afresh: ORVANEL_LANG "en" or "fr" (any letter case) wins; otherwise the first
// of LC_ALL, LC_MESSAGES, LANG that is set and not empty decides, French when it begins with "fr".
Language LanguageFromEnvironment();

// The seven fields of the document strings (string 128), in their order there.
enum class DocumentString {
    WindowTitle,
    DocumentName,
    NewFileName,
    FilterName,
    FilterExtension,
    FileTypeId,
    FileTypeName
};
QString LoadDocumentString(DocumentString field);
// The caption of message boxes that have none of their own.
QString ProgramName();

// Numbers of texts that the device had no number for (see the head of strings/en.tsv).
namespace ids {
constexpr int kError = 61200;               // "Error", the caption of error boxes
constexpr int kNotEnoughMemory = 61201;     // "Not Enough Memory For This Operation"
constexpr int kErrorDeleting = 61202;       // "Error deleting " + folder + "\" + name
constexpr int kErrorMoving = 61203;         // "Error moving " + ...
constexpr int kErrorCopying = 61204;        // "Error copying " + ...
constexpr int kPictureCount = 61205;        // "%d pictures"
constexpr int kSizeLineBytes = 61206;       // "%dx%d  %db  %dBPP"
constexpr int kSizeLineKilobytes = 61207;   // "%dx%d  %dK  %dBPP"
constexpr int kSelectionKilobytes = 61208;  // "%dK in %d selected files"
constexpr int kSelectionMegabytes = 61209;  // "%.2fM in %d selected files"
constexpr int kAddPictureFilter = 61210;    // open-file filter of "Add Picture..."
constexpr int kSaveImageAsFilter = 61211;   // save-file filter of "Save Image As..."
constexpr int kAlbumChooserFilter = 61212;  // "Album Files|*.alb||"
constexpr int kAllFolders = 61213;          // the album chooser's first folder choice
constexpr int kSendPictureFilter = 61214;   // "Picture Files|*.jpg||" of send and beam
constexpr int kReplaceQuestion = 61551;     // "%1 already exists.\nDo you want to replace it?"
constexpr int kNoMailProgram = 61552;       // e-mail without xdg-email
constexpr int kNoBeamProgram = 61553;       // beam without bluetooth-sendto
constexpr int kSendCopyFailed = 61554;      // the private copy for sending could not be made
constexpr int kProgramDidNotStart = 61555;  // "Could not start %1."
constexpr int kOptionsNotKept = 62200;      // "The options you changed could not be saved: %1"
constexpr int kDeletePermanentlyQuestion = 62201;  // Delete where no trash can be had
constexpr int kSortCaption = 61058;         // "Sort", popup button and menu 156
constexpr int kUndoStep = 62403;            // "Undo %1"
constexpr int kRedoStep = 62404;            // "Redo %1"
constexpr int kSavePictureChanges = 61497;  // "Save changes to %1?"
// "Turn without loss by trimming ...?" for one edge and for two, the edges' names (top, bottom, left,
// right), the buttons, the check box and the step name of the trim.
constexpr int kTrimOneEdge = 63200;
constexpr int kTrimTwoEdges = 63201;
constexpr int kEdgeTop = 63202;
constexpr int kTrimButton = 63206;
constexpr int kReencodeButton = 63207;
constexpr int kDoThisEveryTime = 63208;
constexpr int kStepTrim = 63209;
constexpr int kRatingNotKept = 63220;  // "The rating could not be written."
constexpr int kSaveEditedPictures = 62406;  // "Save changes to %1 edited pictures?"
constexpr int kRestoreEdited = 62407;       // "Orvanel was closed with %1 edited pictures. Restore them?"
constexpr int kRestoreOneEdited = 62408;    // "... with an edited picture, %1. Restore it?"
// The names of the edit steps, as "Undo %1" shows them.
constexpr int kStepRotate = 62410;
constexpr int kStepFlip = 62411;
constexpr int kStepCrop = 62412;
constexpr int kStepResize = 62413;
constexpr int kStepBrighten = 62414;
constexpr int kStepDarken = 62415;
constexpr int kStepTone = 62416;
constexpr int kStepSharpen = 62417;
constexpr int kStepBlur = 62418;
constexpr int kStepSmooth = 62419;
}  // namespace ids

}  // namespace res
