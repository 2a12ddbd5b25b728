#pragma once

#include <QSize>
#include <QString>

namespace platform {

// The two ways the one program is shown: as on the 240 x 320 pocket device, or as a desktop program.
// The documents, views and commands are the same; what differs is read from the rules below, so the
// places that differ ask this one object instead of testing the kind themselves.
enum class PresentationKind { Device, Desktop };

struct PresentationRules {
    const char* name;          // "device" or "desktop", as the command line and `state` spell it
    QSize scriptedClient;      // the main window's client in scripted runs unless --window is given
    bool noticesInStatusLine;  // "Picture Saved." and the like as status messages, not boxes
    bool hostPaths;            // folders a user reads are host paths with "/", chosen in a folder window
    bool naturalSizeDialogs;   // dialogs centred at their own size, not filling the main window
    bool desktopWords;         // "Quit", "Preferences...", "Move to Trash"
    bool paletteColours;       // lists and dialogs take the palette's colours (a dark theme darkens them)
    bool cardItemsWithCards;   // storage-card items show only while a card is present
    bool naturalNameOrder;     // folders list and Sort By Name sorts "IMG_9" before "IMG_10", any type
    bool cameraInfo;           // Image Info shows the camera's data under the file's
    bool dropsJoinAlbum;       // files and folders dropped on the window join the album (else they open)
    bool viewScaleDecode;      // pictures decode at the scale their view shows them until their pixels
                               // are needed; the neighbours are held so
    bool sharedThumbnails;     // thumbnails come from and go to the desktop's shared thumbnail cache
};

class Presentation {
public:
    // The process's presentation; the device's until the program chooses.
    static const Presentation& Current();
    static void Select(PresentationKind kind);

    PresentationKind Kind() const { return kind_; }
    bool IsDesktop() const { return kind_ == PresentationKind::Desktop; }
    const PresentationRules& Rules() const;
    const char* Name() const { return Rules().name; }

    // "device" or "desktop" (any case); false for anything else.
    static bool Parse(const QString& text, PresentationKind& kind);

private:
    PresentationKind kind_ = PresentationKind::Device;
};

// "WxH" with both sides in [1, 16384]; false for anything else.
bool ParseWindowSize(const QString& text, QSize& size);

}  // namespace platform
