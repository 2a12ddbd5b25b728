#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "album/AlbumFrame.h"
#include "album/AlbumSelection.h"
#include "album/AnimationPlayer.h"
#include "album/DocumentBase.h"
#include "album/RatingFilter.h"
#include "album/ShownPictures.h"
#include "album/ThumbnailBudget.h"

class Image;
class ThumbnailPool;
class PicturePrefetch;
class FolderListings;
class FolderWalkWatch;
namespace platform::fs {
struct FindEntry;
}

// The album: its pictures in order, the current one and the scale it is shown at, and three texts.
// Only the texts and the pictures' identities are stored in the album file. The selection is not held
// here but in the organizer's list (AlbumSelection), whose row i is picture i.
class COvViewDoc : public CDocumentBase {
public:
    // Zoom modes are the numbers of their commands.
    static constexpr int kZoom50 = 32780;
    static constexpr int kZoom75 = 32781;
    static constexpr int kZoom100 = 32782;
    static constexpr int kZoom125 = 32783;
    static constexpr int kZoom150 = 32784;
    static constexpr int kZoomFitScreen = 32785;
    static constexpr int kZoomFitHeight = 32786;

    using Pictures = std::vector<std::unique_ptr<Image>>;

    COvViewDoc();
    ~COvViewDoc() override;

    // The collaborators; none of them is owned. Without a frame the album works alone; without a
    // selection list it keeps its own plain one; without limits it decodes to 800 x 600.
    void SetFrame(AlbumFrame* frame) { m_frame = frame; }
    void SetSelectionList(AlbumSelection* list) { m_list = list ? list : &m_plainList; }
    AlbumSelection& GetSelectionList() { return *m_list; }
    void SetPictureLimits(const PictureLimits* limits) { m_limits = limits; }
    // Where the thumbnails are made when not one by one in the idle rounds; null: in the idle rounds.
    void SetThumbnailPool(ThumbnailPool* pool) { m_thumbnailPool = pool; }
    ThumbnailPool* GetThumbnailPool() const { return m_thumbnailPool; }
    // The square the thumbnails are made for: the device's 50 pixels unless a view shows them larger.
    // A larger box makes again the thumbnails that are smaller than it and than their picture; a
    // smaller one keeps them (drawn reduced).
    void SetThumbnailBox(int box);
    int ThumbnailBox() const { return m_thumbnailBox; }
    // The pictures a view has on screen now (a grid's cells), whose thumbnails are made first; a
    // count of 0: none, the current picture's neighbourhood goes first.
    // Cells shown again whose thumbnails were let go take them back from the cache before they are
    // drawn.
    void SetShownPictures(int first, int count);
    // Whether picture `index` is among the cells shown; any picture is while no view tells its cells.
    bool IsPictureShown(int index) const {
        return m_shownCount <= 0 || (index >= m_shownFirst && index - m_shownFirst < m_shownCount);
    }
    // The strip's cells of the picture at `index` and its neighbours take what the cache holds for them
    // before they are first drawn, rather than showing "Loading" for a frame.
    void TakeThumbnailsNear(int index);
    // Where the thumbnails are made outwards from: the middle of the pictures shown, else the current one.
    int ThumbnailCentre() const;
    // The memory the thumbnails may hold, and the pictures that may hold one now: the whole album when
    // it fits, else a window around ThumbnailCentre.
    ThumbnailBudget& GetThumbnailBudget() { return m_thumbnailBudget; }
    const ThumbnailBudget& GetThumbnailBudget() const { return m_thumbnailBudget; }
    ThumbnailBudget::Window ThumbnailWindow() const;
    // Lets go the thumbnails outside the window: once it moved, those of the pictures it left; once
    // the pictures changed (sorted, added, filtered), those of all outside it and of the set-aside
    // ones. Thumbnails only come in inside it, so nothing else need be looked at. The idle rounds and
    // every move of the cells shown call it.
    void KeepThumbnailsInBudget();
    // A picture decoded ahead on another thread, taken by EnsurePictureLoaded when it is that file's.
    void SetPicturePrefetch(PicturePrefetch* prefetch) { m_prefetch = prefetch; }
    // Edited pictures stay decoded when left, while together they hold at most `bytes`; past that,
    // leaving one asks `guard` (none: its changes go).
    void SetEditedPictureGuard(EditedPictureGuard* guard) { m_editGuard = guard; }
    void SetEditMemoryBound(size_t bytes) { m_editBound = bytes; }
    size_t EditMemoryBound() const { return m_editBound; }
    // A quarter of the machine's memory, at most 4 GiB; ORVANEL_EDIT_MEMORY (bytes) overrides.
    static size_t DefaultEditMemoryBound();

    // Framework steps.
    void DeleteContents() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    void OnCloseDocument() override;
    bool Serialize(AlbumArchive& archive) override;

    Pictures& GetPictures() { return m_pictures; }
    const Pictures& GetPictures() const { return m_pictures; }
    int GetPictureCount() const { return int(m_pictures.size()); }
    Image* GetCurrentPicture() const;
    // Changes every time the album is emptied (a new or another album), so that a holder of its
    // pictures' identities can tell a new picture from an old one at the same address.
    uint32_t ContentsGeneration() const { return m_contentsGeneration; }
    // The indexes of the pictures with unsaved changes, ascending, and the memory they hold.
    std::vector<int> EditedPictures() const;
    size_t EditedBytes() const;

    // Filling. None of these marks the album modified or redraws; the commands do.
    void AddPicture(const QString& name, const QString& folder, const QString& extension);
    void AddFilesOfType(const QString& folder, const QString& extension);
    // False when `folder` itself could not be read; `watch` hears of every folder that could not be,
    // and may end a long walk.
    bool AddFolder(const QString& folder, bool recursive, FolderWalkWatch* watch = nullptr);
    void AddStorageCards();

    // Removing; both mark the album modified and redraw.
    void RemoveSelected();
    void RemoveAll();

    // Ascending and stable; the selection and the current picture follow the pictures.
    void SortByName();
    void SortByPath();
    void SortBySize();
    void SortByType();
    void SortBySelection();
    // By when each picture was taken (PictureDate).
    void SortByDate();
    // Most stars first (the rating read with each thumbnail); unrated pictures last, in their order.
    void SortByRating();

    // View > Show Only Rated: 0 shows every picture, 1 ... 5 only those with at least that many stars.
    // The pictures and indexes above are then the shown ones; the album file still holds them all.
    // A new or another album shows every picture again.
    int MinRating() const { return m_filter.MinRating(); }
    void ShowOnlyRated(int stars);
    // Sets aside what no longer passes and brings back what does again (after a rating changed or
    // pictures came in); the current picture goes to the next one shown when it is set aside.
    void ApplyRatingFilter();
    // Every picture in the album's order, the set-aside ones included.
    std::vector<Image*> WholeAlbum() const { return m_filter.Whole(m_pictures); }
    std::vector<Image*> SetAsidePictures() const { return m_filter.SetAside(); }
    int AlbumPictureCount() const { return GetPictureCount() + int(m_filter.SetAsideCount()); }
    // For commands that take shown pictures out of GetPictures() or put another record in one's place
    // themselves: told first, so that the set-aside pictures keep their places.
    void PicturesLeaving(const std::vector<const Image*>& leaving) { m_filter.Forget(m_pictures, leaving); }
    void PictureReplaced(const Image* old, const Image* now) { m_filter.Replaced(old, now); }

    bool IsPictureSelected(int index) const;
    void SetCurrent(int index, bool resetSelection);
    void NextPicture();
    void PreviousPicture();
    // The whole picture: what every edit, save, dialog and zoom past the window works on.
    bool EnsurePictureLoaded(int index);
    // What a view calls before it draws the picture at `index` in `viewPixels` device pixels
    // (`bufferScale` of them a point): where the presentation decodes for the view and the zoom fits,
    // a copy decoded for the view (ShownPictures), else the whole picture as EnsurePictureLoaded.
    void EnsurePictureShown(int index, QSize viewPixels, float bufferScale);
    // The picture as its views show it: the whole picture once decoded, else its copy for the view,
    // else the record's empty buffer. Width and height are always those of the whole picture.
    const PixelBuffer& ShownPixels(const Image& picture) const;
    bool HasViewCopy(const Image& picture) const;
    // The current picture for a command that works on its pixels: decoded whole first when it is
    // shown from its copy; null when there is none or it is not held.
    Image* CurrentWholePicture();
    // After the record decoded its picture by itself (Reload): its copy goes.
    void DropViewCopy(const Image& picture) { m_shown.Drop(picture); }
    // The idle rounds' decode of a neighbour: a copy for the view last drawn where the presentation
    // holds neighbours so; false when it does not (the caller decodes the whole picture).
    bool DecodeAhead(int index);
    void ReleaseAllPictures();
    void UpdateZoom();
    // After the current picture changed its size (a turn, a crop, a reload): a fitted zoom fits it
    // again; a fixed one stays as it was set.
    void RefitZoom();
    void SetZoomMode(int mode);

    void SetPan(int x, int y) {
        m_panX = x;
        m_panY = y;
    }
    // A zoom the current picture's copy for the view cannot show decodes the whole picture at once.
    void SetZoomFactor(float factor);

    Pictures m_pictures;
    int32_t m_current = 0;
    float m_zoomFactor = 1.0f;
    int32_t m_panX = 0;
    int32_t m_panY = 0;
    int32_t m_zoomMode = kZoomFitScreen;
    QString m_title;
    QString m_albumDescription;
    QString m_albumAuthor;

protected:
    // Whether a save checks every picture's file again. A document whose pictures were all listed a
    // moment before (the tool's new album) may say no: the check would only read every folder twice.
    virtual bool ChecksExistenceOnSave() const { return true; }

private:
    struct TreeWalk;
    void AddFolderTree(const QString& folder, size_t ticket, TreeWalk& walk);
    void AddListedPictures(const QString& folder, const std::vector<platform::fs::FindEntry>& entries,
                           Pictures& into);
    void RefreshExists();
    std::vector<bool> ExistenceFlags() const;
    // Tells the views of the pictures whose flag differs from `before`.
    void AnnounceExistenceChanges(const std::vector<bool>& before);
    void SyncRowCount();
    // EnsurePictureLoaded, or with `viewBox` its decode for a view (a copy, or the whole picture when
    // the view needs it); either way a failure is told once.
    bool EnsurePicture(int index, const QSize* viewBox);
    bool ShowsAtViewScale() const;
    void KeepZoomCovered();
    int LimitWidth() const;
    int LimitHeight() const;
    void Reorder(const std::vector<uint32_t>& order);
    // Sorts (key, index) pairs, then reorders by the indexes: equal keys keep their order.
    template <typename Key>
    void ReorderByKeys(std::vector<std::pair<Key, uint32_t>>& keys);

    AlbumFrame* m_frame = nullptr;
    PlainSelectionList m_plainList;
    AlbumSelection* m_list = &m_plainList;
    const PictureLimits* m_limits = nullptr;
    uint32_t m_contentsGeneration = 0;
    ThumbnailPool* m_thumbnailPool = nullptr;
    int m_thumbnailBox = 50;  // Image::kThumbnailBox
    int m_shownFirst = 0, m_shownCount = 0;
    ThumbnailBudget m_thumbnailBudget;
    // What KeepThumbnailsInBudget last looked at.
    ThumbnailBudget::Window m_trimmedWindow;
    const void* m_trimmedPictures = nullptr;
    size_t m_trimmedCount = 0;
    PicturePrefetch* m_prefetch = nullptr;
    ShownPictures m_shown;
    // The device pixels of the view last drawn, which the neighbours are decoded for.
    QSize m_viewBox;
    float m_bufferScale = 1.0f;
    // The current picture's animation, while it has one and is not edited.
    AnimationPlayer m_animation;
    EditedPictureGuard* m_editGuard = nullptr;
    RatingFilter m_filter;
    size_t m_editBound = DefaultEditMemoryBound();
};
