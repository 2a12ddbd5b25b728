#pragma once

#include <QString>
#include <array>
#include <optional>

// The user's choices that outlive a run, read once at start-up and written back at the end.
class Settings {
public:
    // The program's key below HKEY_LOCAL_MACHINE; it also holds the hand-over value.
    static const QString kKeyPath;
    static const QString kOpenAlbumParam;

    virtual ~Settings();

    // True while the album type key or the settings key is missing: the first run has not happened.
    bool IsFirstRun() const;
    // The defaults below, saved, and the album type registered.
    void SetDefaults();
    // Missing or unreadable values leave their fields as they were.
    void LoadSettings();
    // Writes only the values that differ from what was last read or written, each into the store as
    // it is now: another instance's changes to the others stay. False when one of them could not be
    // written (the store logs why; the last error holds it).
    bool SaveSettings();
    // Whether a value differs from what the last LoadSettings left (true before any): what the user
    // changed, as against defaults that could not be stored.
    bool ChangedSinceLoad() const;

    // The decode size limit chosen by rescaleType.
    int MaxPictureWidth() const;
    int MaxPictureHeight() const;
    // thumbnailSize as one of the steps; anything else stored is Medium.
    int ThumbnailSize() const;

    // File-type associations (FileTypes.cpp); every failure is silent.
    void RegisterAlbumType();
    // Asks with string 65206 and registers the picture types on OK.
    void AskToAssociatePictures();
    void AskToAssociatePictures(const QString& question);
    void RegisterPictureTypes();

    // Booleans hold 0 or 1 and are tested for non-zero. All 0 until the first load.
    int showWelcome = 0;
    int prebufferImages = 0;
    int showOnScreenInfo = 0;
    int showToolbar = 0;
    int rescaleType = 0;
    int slideShowDelay = 0;
    int jpegQuality = 0;
    int lzwCompression = 0;
    int slideShowAutoRotate = 0;
    int slideShowPanScan = 0;
    // Embedded colour profiles are applied for the screen; on unless turned off.
    int colourManagement = 1;
    // The longer side of the desktop grid's thumbnails in pixels (50, 128, 192 or 256); see ThumbnailSize().
    int thumbnailSize = 0;
    // The slide show's order: 0 the album's, 1 random.
    int slideShowRandom = 0;
    // What a JPEG turn that cannot keep its edge pixels does: 0 asks, 1 trims them, 2 encodes the
    // picture again ("Do this every time" of the question).
    int losslessTrim = 0;
    QString installPath;  // device path of the program's folder, no trailing backslash

private:
    // The numbers as the store last held them, in read order; empty where none was read or written.
    std::array<std::optional<int>, 14> m_stored;
    std::optional<std::array<int, std::tuple_size_v<decltype(m_stored)>>> m_asLoaded;
};
