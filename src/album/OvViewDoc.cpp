#include "album/OvViewDoc.h"

#include <limits>

#include "album/PictureDates.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "album/AlbumArchive.h"
#include "album/AlbumTexts.h"
#include "album/FolderListings.h"
#include "album/FolderWalkWatch.h"
#include "album/LoadFailure.h"
#include "album/PictureDates.h"
#include "album/PictureExistence.h"
#include "album/PicturePrefetch.h"
#include "album/ThumbnailPool.h"
#include "core/Image.h"
#include "core/codec/ExtraFormats.h"
#include "platform/CaseFoldedOrder.h"
#include "platform/NaturalOrder.h"
#include "platform/Presentation.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/FileSystem.h"
#include "platform/ui/UiServices.h"

namespace fs = platform::fs;

struct COvViewDoc::TreeWalk {
    FolderListings& listings;
    FolderWalkWatch* watch = nullptr;
    std::set<std::pair<uint64_t, uint64_t>> visited;  // (device, inode) of every folder listed
    Pictures found;
    int folders = 0;
    bool started = false;
    bool namedRead = false;
    bool stopped = false;
};

namespace {

// Folder scans look for these, in this order: all JPEG files of a folder come before its TIFF files.
// The formats read through their own libraries follow, as far as this build has them.
const char* const kScanTypes[] = {"jpg", "jpeg", "tif", "tiff", "gif", "bmp", "png", "webp"};

const std::vector<const char*>& ScanTypes() {
    static const std::vector<const char*> types = [] {
        std::vector<const char*> all(std::begin(kScanTypes), std::end(kScanTypes));
        size_t count = 0;
        const char* const* extra = extraformats::Extensions(count);
        all.insert(all.end(), extra, extra + count);
        return all;
    }();
    return types;
}

// "Downscale pictures to" as the settings start out, for an album that was given no limits.
constexpr int kDefaultMaxWidth = 800;
constexpr int kDefaultMaxHeight = 600;

// From this many pictures a save checks the files' existence on a thread of its own; below, a thread
// costs more than it saves.
constexpr size_t kCheckBesideWritingFrom = 2048;

// Whether `name` matches "*." + ext as the listing matches patterns (letter by letter, case-folded).
bool HasExtension(const QString& name, const char* ext) {
    const qsizetype n = qsizetype(std::strlen(ext));
    if (name.size() <= n || name[name.size() - n - 1] != QLatin1Char('.')) return false;
    for (qsizetype i = 0; i < n; ++i) {
        // ASCII folds by itself; beyond it a few letters fold into ASCII (the Kelvin sign to "k").
        const char16_t c = name[name.size() - n + i].unicode();
        const char16_t folded = c < 0x80 ? (c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c) : QChar::toCaseFolded(c);
        if (folded != char16_t(ext[i])) return false;
    }
    return true;
}

}  // namespace

COvViewDoc::COvViewDoc() = default;
COvViewDoc::~COvViewDoc() = default;

void COvViewDoc::DeleteContents() {
    if (m_thumbnailPool) m_thumbnailPool->Reset();
    m_animation.Stop();  // its record may go
    m_shown.Clear();
    m_pictures.clear();
    m_filter.Clear();
    m_filter.SetMinRating(0);
    m_list->SetItemCount(0);
    ++m_contentsGeneration;
    m_current = 0;
    // A new album starts with no texts of its own.
    m_title.clear();
    m_albumDescription.clear();
    m_albumAuthor.clear();
    CDocumentBase::DeleteContents();
}

bool COvViewDoc::OnNewDocument() {
    if (!CDocumentBase::OnNewDocument()) return false;
    if (m_frame) {
        if (m_frame->HasOrganizerWindow()) {
            m_frame->ShowStripToolbar();
        } else {
            m_frame->CreateExtraViews(*this);
        }
    }
    m_zoomMode = kZoomFitScreen;
    SetCurrent(0, true);
    return true;
}

bool COvViewDoc::OnOpenDocument(const QString& path) {
    if (!CDocumentBase::OnOpenDocument(path)) return false;
    if (m_frame) m_frame->CreateExtraViews(*this);
    m_zoomMode = kZoomFitScreen;
    SetCurrent(0, true);
    return true;
}

void COvViewDoc::OnCloseDocument() {
    if (m_frame) m_frame->HideToolbars();
    CDocumentBase::OnCloseDocument();
}

bool COvViewDoc::Serialize(AlbumArchive& archive) {
    if (archive.IsStoring()) {
        archive.WriteText(m_title);
        archive.WriteText(m_albumDescription);
        archive.WriteText(m_albumAuthor);
        // The set-aside pictures are the album's as much as the shown ones.
        const std::vector<Image*> whole = WholeAlbum();
        archive.WriteCount(uint32_t(whole.size()));
        // A save checks the files' existence again (unless the pictures were all just listed). The
        // check touches nothing the file holds, so a big album does it while its records are written.
        const bool checking = ChecksExistenceOnSave();
        const std::vector<bool> before = checking ? ExistenceFlags() : std::vector<bool>();
        std::thread check;
        if (checking && m_pictures.size() >= kCheckBesideWritingFrom) {
            try {
                check = std::thread([this] { RefreshPictureExistence(m_pictures); });
            } catch (const std::system_error&) {
            }
        }
        // A tag and five texts, each the wide marker, a length byte and UTF-16, with room for the class
        // header and longer lengths: a buffer that grew halfway would copy itself and fault in twice.
        // An archive that hands its bytes on as it goes holds only a piece at a time.
        if (!archive.Spills()) {
            size_t bytes = 64;
            for (const Image* picture : whole) bytes += 2 + 5 * 4 + 2 * picture->TextLength();
            archive.Reserve(bytes);
        }
        bool written = true;
        for (Image* picture : whole) written = archive.WriteObject(*picture) && written;
        if (!checking) return written;
        if (check.joinable())
            check.join();
        else
            RefreshPictureExistence(m_pictures);
        AnnounceExistenceChanges(before);
        return written;
    }
    // Read everything aside first: a file that fails halfway leaves the open album as it was.
    QString title, description, author;
    uint32_t count = 0;
    if (!archive.ReadText(title) || !archive.ReadText(description) || !archive.ReadText(author) ||
        !archive.ReadCount(count))
        return false;
    // Every entry takes at least its two-byte tag.
    if (count > archive.Remaining() / 2)
        return archive.Fail(albumtext::Text(albumtext::kTooManyPictures).arg(count));
    Pictures pictures;
    // A picture with five empty 8-bit texts takes 7 bytes; reserve no more than the bytes can justify.
    pictures.reserve(std::min<size_t>(count, archive.Remaining() / 7));
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<Image> picture;
        if (!archive.ReadObject(picture)) return false;
        // A null entry would break every operation that walks the album; it holds nothing to keep.
        if (picture) pictures.push_back(std::move(picture));
    }
    // Whatever follows the last picture is ignored: other writers' files open as they always did.
    DeleteContents();
    m_title = title;
    m_albumDescription = description;
    m_albumAuthor = author;
    m_animation.Stop();  // its record may go
    m_pictures = std::move(pictures);
    RefreshExists();
    return true;
}

void COvViewDoc::RefreshExists() {
    const std::vector<bool> before = ExistenceFlags();
    RefreshPictureExistence(m_pictures);
    AnnounceExistenceChanges(before);
}

std::vector<bool> COvViewDoc::ExistenceFlags() const {
    std::vector<bool> flags;
    flags.reserve(m_pictures.size());
    for (const auto& picture : m_pictures) flags.push_back(picture->m_exists);
    return flags;
}

void COvViewDoc::AnnounceExistenceChanges(const std::vector<bool>& before) {
    // A flag that flipped changes that picture's cell; the views hear of it at once, not at the next
    // full update. Many at once are announced together, so the views rebuild once.
    constexpr int kSingleHints = 16;
    std::vector<int> changed;
    for (size_t i = 0; i < m_pictures.size() && int(changed.size()) <= kSingleHints; ++i)
        if (m_pictures[i]->m_exists != before[i]) changed.push_back(int(i));
    if (int(changed.size()) > kSingleHints) {
        UpdateAllViews(nullptr, kUpdatePictures);
        return;
    }
    for (int index : changed) UpdateAllViews(nullptr, index);
}

Image* COvViewDoc::GetCurrentPicture() const {
    if (m_current < 0 || m_current >= GetPictureCount()) return nullptr;
    return m_pictures[size_t(m_current)].get();
}

// The list gets its rows at once, so that making a new picture current selects its row.
void COvViewDoc::AddPicture(const QString& name, const QString& folder, const QString& extension) {
    m_pictures.push_back(Image::CreateForFile(name, folder, extension));
    SyncRowCount();
}

void COvViewDoc::AddFilesOfType(const QString& folder, const QString& extension) {
    std::vector<fs::FindEntry> entries;
    if (!fs::FindFiles(fs::JoinPath(folder, QStringLiteral("*.") + extension), entries)) return;
    for (const fs::FindEntry& entry : entries) {
        if (!(entry.attributes & fs::kAttrDirectory))
            m_pictures.push_back(Image::CreateForFile(entry.name, folder, extension));
    }
    SyncRowCount();
}

namespace {

std::vector<const QString*> TextsOf(const COvViewDoc::Pictures& pictures, QString Image::*field, size_t from = 0) {
    std::vector<const QString*> texts;
    texts.reserve(pictures.size() - from);
    for (size_t i = from; i < pictures.size(); ++i) texts.push_back(&(pictures[i].get()->*field));
    return texts;
}

bool NaturalNames() {
    return platform::Presentation::Current().Rules().naturalNameOrder;
}

}  // namespace

bool COvViewDoc::AddFolder(const QString& folder, bool recursive, FolderWalkWatch* watch) {
    bool read = false;
    if (recursive) {
        FolderListings listings;
        TreeWalk walk{listings, watch};
        AddFolderTree(folder, listings.Request(folder), walk);
        read = walk.namedRead;
        // The album takes the walk's pictures at its end: a watch that lets windows repaint meanwhile
        // finds it as it was.
        if (m_pictures.empty()) {
            m_pictures.swap(walk.found);
        } else {
            m_pictures.reserve(m_pictures.size() + walk.found.size());
            for (auto& picture : walk.found) m_pictures.push_back(std::move(picture));
        }
    } else {
        const FolderListings::Listing listing = FolderListings::List(folder, FolderListings::Entry::Single);
        if (listing.listed) {
            AddListedPictures(folder, listing.entries, m_pictures);
            read = true;
        } else if (watch && !listing.skipped) {
            watch->Unreadable(folder, listing.cause, true);
        }
    }
    SyncRowCount();
    return read;
}

// One listing of the folder serves all types: filtering it by extension gives the same entries in the
// same order as listing each pattern on its own.
void COvViewDoc::AddListedPictures(const QString& folder, const std::vector<fs::FindEntry>& entries,
                                   Pictures& into) {
    const std::vector<const char*>& types = ScanTypes();
    std::vector<std::vector<const fs::FindEntry*>> byType(types.size());
    for (const fs::FindEntry& entry : entries) {
        if (entry.attributes & fs::kAttrDirectory) continue;
        for (size_t t = 0; t < types.size(); ++t) {
            if (HasExtension(entry.name, types[t])) {
                byType[t].push_back(&entry);
                break;
            }
        }
    }
    const size_t first = into.size();
    for (size_t t = 0; t < types.size(); ++t) {
        const QString type = QLatin1String(types[t]);
        for (const fs::FindEntry* entry : byType[t])
            into.push_back(Image::CreateForFile(entry->name, folder, type));
    }
    // The device lists a folder type by type; a desktop by name, as its file managers do.
    if (!NaturalNames() || into.size() - first < 2) return;
    const std::vector<uint32_t> order = platform::NaturalOrder(TextsOf(into, &Image::m_name, first));
    Pictures listed(order.size());
    for (size_t k = 0; k < order.size(); ++k) listed[k] = std::move(into[first + order[k]]);
    for (size_t k = 0; k < order.size(); ++k) into[first + k] = std::move(listed[k]);
}

// Depth first, each folder's pictures before its sub-folders'. The sub-folders are asked for as soon
// as their parent is listed, so they are being listed while this folder's records are made. Links to
// folders are not entered and no folder is walked twice: host links and bind mounts can make a folder
// its own descendant, or reach one folder by many ways.
void COvViewDoc::AddFolderTree(const QString& folder, size_t ticket, TreeWalk& walk) {
    if (walk.stopped) return;
    const FolderListings::Listing listing = walk.listings.Take(ticket);
    const bool named = walk.folders == 0 && !walk.started;
    walk.started = true;
    if (!listing.listed) {
        // A sub-folder gone since its parent was listed is no folder that cannot be read.
        const bool gone = listing.cause == platform::ErrorCode::FileNotFound ||
                          listing.cause == platform::ErrorCode::PathNotFound;
        if (walk.watch && !listing.skipped && (named || !gone)) walk.watch->Unreadable(folder, listing.cause, named);
        return;
    }
    if (listing.known && !walk.visited.insert({listing.device, listing.inode}).second) return;
    if (named) walk.namedRead = true;
    std::vector<std::pair<QString, FolderListings::Entry>> subfolders;
    for (const fs::FindEntry& entry : listing.entries) {
        if (!(entry.attributes & fs::kAttrDirectory)) continue;
        // A storage card in the root stands for its own folder, wherever that is.
        const bool card = (entry.attributes & fs::kAttrTemporary) && fs::IsRoot(folder);
        subfolders.emplace_back(fs::JoinPath(folder, entry.name),
                                card ? FolderListings::Entry::Named : FolderListings::Entry::Found);
    }
    const size_t firstTicket = walk.listings.Request(subfolders);
    AddListedPictures(folder, listing.entries, walk.found);
    ++walk.folders;
    if (walk.watch && !walk.watch->Continue(walk.folders, walk.found.size())) {
        walk.stopped = true;
        return;
    }
    for (size_t k = 0; k < subfolders.size(); ++k) AddFolderTree(subfolders[k].first, firstTicket + k, walk);
}

void COvViewDoc::AddStorageCards() {
    std::vector<fs::FindEntry> entries;
    if (!fs::FindFiles(QStringLiteral("\\Storage Card*"), entries)) return;
    for (const fs::FindEntry& entry : entries) {
        if ((entry.attributes & fs::kAttrDirectory) && (entry.attributes & fs::kAttrTemporary))
            AddFolder(QLatin1Char('\\') + entry.name, true);
    }
}

void COvViewDoc::RemoveSelected() {
    SyncRowCount();
    const int n = m_list->GetItemCount();
    std::vector<const Image*> leaving;
    for (int j = 0; j < n; ++j)
        if (m_list->IsSelected(j)) leaving.push_back(m_pictures[size_t(j)].get());
    m_filter.Forget(m_pictures, leaving);
    Pictures kept;
    kept.reserve(m_pictures.size());
    int removed = 0;
    for (int j = 0; j < n; ++j) {
        if (m_list->IsSelected(j)) {
            m_list->SetSelected(j, false);
            ++removed;
        } else {
            kept.push_back(std::move(m_pictures[size_t(j)]));
        }
    }
    m_animation.Stop();  // its record may go
    m_pictures = std::move(kept);  // the removed records go with the old array
    m_list->SetItemCount(n - removed);
    const int last = n - removed - 1;
    SetCurrent(m_current <= last ? m_current : last, true);
    SetModifiedFlag(true);
    UpdateAllViews();
}

void COvViewDoc::RemoveAll() {
    std::vector<const Image*> leaving;
    for (const auto& picture : m_pictures) leaving.push_back(picture.get());
    m_filter.Forget(m_pictures, leaving);
    m_animation.Stop();  // its record may go
    m_shown.Clear();
    m_pictures.clear();
    m_list->SetItemCount(0);
    SetModifiedFlag(true);
    UpdateAllViews();
    SetCurrent(0, true);
}

namespace {

std::vector<uint32_t> OrderByText(const COvViewDoc::Pictures& pictures, QString Image::*field) {
    return platform::CaseFoldedOrder(TextsOf(pictures, field), platform::FoldedTies::ByIndex);
}

}  // namespace

// Puts the pictures in `order` (old indexes by new position); the selected states and the current
// picture move with them, so the highlight and the picture shown stay one.
void COvViewDoc::Reorder(const std::vector<uint32_t>& order) {
    const size_t n = m_pictures.size();
    std::vector<uint8_t> selected(n);
    for (size_t i = 0; i < n; ++i) selected[i] = m_list->IsSelected(int(i));
    Pictures sorted(n);
    int current = m_current;
    for (size_t k = 0; k < n; ++k) {
        sorted[k] = std::move(m_pictures[order[k]]);
        if (int(order[k]) == m_current) current = int(k);
    }
    m_pictures = std::move(sorted);
    m_current = current;
    for (size_t k = 0; k < n; ++k) {
        if (selected[order[k]] != selected[k]) m_list->SetSelected(int(k), selected[order[k]]);
    }
}

// Every order is ascending and keeps equal pictures in their earlier order, as the neighbour-swapping
// sort the device used did, but in n log n.
void COvViewDoc::SortByName() {
    if (m_pictures.size() < 2) return;
    SyncRowCount();
    Reorder(NaturalNames() ? platform::NaturalOrder(TextsOf(m_pictures, &Image::m_name))
                           : OrderByText(m_pictures, &Image::m_name));
}

void COvViewDoc::SortByPath() {
    if (m_pictures.size() < 2) return;
    SyncRowCount();
    Reorder(OrderByText(m_pictures, &Image::m_folder));
}

// By the lower-case extension.
void COvViewDoc::SortByType() {
    if (m_pictures.size() < 2) return;
    SyncRowCount();
    Reorder(OrderByText(m_pictures, &Image::m_type));
}

template <typename Key>
void COvViewDoc::ReorderByKeys(std::vector<std::pair<Key, uint32_t>>& keys) {
    std::sort(keys.begin(), keys.end());
    std::vector<uint32_t> order(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) order[k] = keys[k].second;
    Reorder(order);
}

void COvViewDoc::SortBySize() {
    if (m_pictures.size() < 2) return;
    SyncRowCount();
    std::vector<std::pair<int32_t, uint32_t>> keys(m_pictures.size());
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = {m_pictures[i]->m_fileSize, uint32_t(i)};
    ReorderByKeys(keys);
}

void COvViewDoc::SortByRating() {
    if (m_pictures.size() < 2) return;
    SyncRowCount();
    std::vector<std::pair<int, uint32_t>> keys(m_pictures.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto& camera = m_pictures[i]->m_pixels->camera;
        keys[i] = {camera && camera->rating >= 0 ? -camera->rating : 1, uint32_t(i)};
    }
    ReorderByKeys(keys);
}

// Oldest first; pictures without a date (files gone) last, in their order.
void COvViewDoc::SortByDate() {
    if (m_pictures.size() < 2) return;
    SyncRowCount();
    std::vector<std::pair<qint64, uint32_t>> keys(m_pictures.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const QDateTime date = PictureDate(*m_pictures[i]);
        keys[i] = {date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max(), uint32_t(i)};
    }
    ReorderByKeys(keys);
}

void COvViewDoc::SortBySelection() {
    if (m_pictures.size() < 2) return;
    SyncRowCount();
    std::vector<uint32_t> order;
    order.reserve(m_pictures.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < m_pictures.size(); ++i) {
            if (m_list->IsSelected(int(i)) == (pass == 0)) order.push_back(uint32_t(i));
        }
    }
    Reorder(order);
    m_list->EnsureVisible(0);
}

void COvViewDoc::ShowOnlyRated(int stars) {
    m_filter.SetMinRating(stars);
    ApplyRatingFilter();
}

void COvViewDoc::ApplyRatingFilter() {
    if (m_filter.MinRating() == 0 && m_filter.SetAsideCount() == 0) return;
    SyncRowCount();
    std::vector<uint8_t> selected(m_pictures.size());
    for (size_t i = 0; i < selected.size(); ++i) selected[i] = m_list->IsSelected(int(i));
    const Image* before = GetCurrentPicture();
    // Pictures whose thumbnails are not made yet have their ratings read now, a big album's a moment.
    platform::ui::Ui().BeginWaitCursor();
    RatingFilter::Shown shown = m_filter.Apply(std::move(m_pictures), selected, m_current);
    platform::ui::Ui().EndWaitCursor();
    m_pictures = std::move(shown.pictures);
    m_list->ClearSelection();
    m_list->SetItemCount(GetPictureCount());
    for (size_t i = 0; i < shown.selected.size(); ++i)
        if (shown.selected[i]) m_list->SetSelected(int(i), true);
    m_current = shown.current;
    if (GetCurrentPicture() != before) {
        // Another picture shows: it is the selection, as after a step.
        m_animation.Stop();
        SetCurrent(m_current, true);
        return;
    }
    if (m_current < GetPictureCount()) m_list->EnsureVisible(m_current);
    UpdateAllViews();
}

bool COvViewDoc::IsPictureSelected(int index) const {
    return m_list->IsSelected(index);
}

// The list follows the album at every redraw; operations that use the selection before the next redraw
// bring it in step first, so that row i is picture i.
void COvViewDoc::SyncRowCount() {
    if (m_list->GetItemCount() != GetPictureCount()) m_list->SetItemCount(GetPictureCount());
}

std::vector<int> COvViewDoc::EditedPictures() const {
    std::vector<int> edited;
    for (size_t i = 0; i < m_pictures.size(); ++i)
        if (m_pictures[i]->HasUnsavedChanges()) edited.push_back(int(i));
    return edited;
}

size_t COvViewDoc::EditedBytes() const {
    size_t bytes = 0;
    for (const auto& picture : m_pictures)
        if (picture->HasUnsavedChanges()) bytes += picture->HeldBytes();
    return bytes;
}

size_t COvViewDoc::DefaultEditMemoryBound() {
    if (const char* text = std::getenv("ORVANEL_EDIT_MEMORY"); text && *text) {
        char* end = nullptr;
        const unsigned long long bytes = std::strtoull(text, &end, 10);
        if (end && *end == '\0') return size_t(bytes);
    }
    constexpr size_t kCeiling = size_t(4) << 30;
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return kCeiling;
    return std::min(size_t(pages) / 4 * size_t(pageSize), kCeiling);
}

void COvViewDoc::SetCurrent(int index, bool resetSelection) {
    const int n = GetPictureCount();
    if (index != m_current) m_animation.Stop();
    if (index < 0 || index >= n) {
        m_current = 0;
    } else {
        // An edited picture stays as it is when left, unless together the edited ones would hold more
        // than they may: then the user decides, and may stay.
        if (Image* current = GetCurrentPicture();
            current && current->HasUnsavedChanges() && index != m_current && EditedBytes() > m_editBound) {
            if (m_editGuard && !m_editGuard->ConfirmLeave(m_current)) {
                UpdateAllViews();
                return;
            }
            if (!m_editGuard) current->ReleasePicture();
        }
        // Where neighbours are held for the view only, no neighbour stays whole but one whose steps
        // can still be undone.
        const bool copies = ShowsAtViewScale();
        for (int i = 0; i < n; ++i) {
            Image& picture = *m_pictures[size_t(i)];
            const bool near = i >= index - 1 && i <= index + 1 && (!copies || i == index || picture.m_history);
            if (!near && picture.m_loaded && !picture.HasUnsavedChanges()) picture.ReleasePicture();
        }
        std::vector<const Image*> around;
        for (int i = std::max(index - 1, 0); i <= std::min(index + 1, n - 1); ++i)
            around.push_back(m_pictures[size_t(i)].get());
        m_shown.KeepOnly(around);
        m_current = index;
    }
    if (resetSelection && m_current < n) {
        SyncRowCount();
        m_list->ClearSelection();
        m_list->SetSelected(m_current, true);
        m_list->EnsureVisible(m_current);
    }
    UpdateZoom();
    UpdateAllViews();
}

void COvViewDoc::NextPicture() {
    SetCurrent(m_current + 1 == GetPictureCount() ? 0 : m_current + 1, true);
}

void COvViewDoc::PreviousPicture() {
    SetCurrent(m_current > 0 ? m_current - 1 : GetPictureCount() - 1, true);
}

bool COvViewDoc::EnsurePictureLoaded(int index) {
    return EnsurePicture(index, nullptr);
}

bool COvViewDoc::EnsurePicture(int index, const QSize* viewBox) {
    if (index < 0 || index >= GetPictureCount()) return false;
    Image& picture = *m_pictures[size_t(index)];
    bool keepZoom = false;
    if (!picture.m_loaded) {
        const PixelBuffer* before = m_shown.Find(picture);
        const QSize shownSize = before ? QSize(before->width, before->height) : QSize();
        const int maxWidth = LimitWidth(), maxHeight = LimitHeight();
        const bool tried = picture.m_exists;
        if (!tried) NoteWhyMissing(picture);
        platform::ui::Ui().BeginWaitCursor();
        if (viewBox) {
            PixelBuffer taken;
            if (m_prefetch && m_prefetch->TakeInto(picture, maxWidth, maxHeight, &taken)) {
                if (taken.bitmap) m_shown.Put(picture, std::move(taken));
            } else {
                m_shown.Make(picture, maxWidth, maxHeight, viewBox->width(), viewBox->height());
            }
        } else if (!m_prefetch || !m_prefetch->TakeInto(picture, maxWidth, maxHeight)) {
            picture.LoadPicture(maxWidth, maxHeight);
        }
        platform::ui::Ui().EndWaitCursor();
        if (picture.m_loaded || !picture.m_exists) m_shown.Drop(picture);
        // The whole picture in place of its copy: the same size, so the zoom and pan shown stay.
        const QSize shownNow(ShownPixels(picture).width, ShownPixels(picture).height);
        keepZoom = shownSize.isValid() && shownSize == shownNow;
        // A file that no longer decodes turns its cell into "Can't load"; told once, here, whichever
        // thread decoded it.
        if (!picture.m_exists) {
            if (tried) ShowLoadFailure(picture);
            UpdateAllViews(nullptr, index);
        }
    }
    if (index == m_current && picture.m_loaded)
        m_animation.Play(picture, [this] { UpdateAllViews(nullptr, kUpdateFrame); });
    if (!keepZoom) UpdateZoom();
    return true;
}

int COvViewDoc::LimitWidth() const {
    return m_limits ? m_limits->MaxPictureWidth() : kDefaultMaxWidth;
}

int COvViewDoc::LimitHeight() const {
    return m_limits ? m_limits->MaxPictureHeight() : kDefaultMaxHeight;
}

void COvViewDoc::ReleaseAllPictures() {
    m_shown.Clear();
    for (const auto& picture : m_pictures) {
        if (picture->m_loaded && !picture->HasUnsavedChanges()) picture->ReleasePicture();
    }
}

void COvViewDoc::UpdateZoom() {
    switch (m_zoomMode) {
        case kZoom50:
            m_zoomFactor = 0.5f;
            break;
        case kZoom75:
            m_zoomFactor = 0.75f;
            break;
        case kZoom100:
            m_zoomFactor = 1.0f;
            break;
        case kZoom125:
            m_zoomFactor = 1.25f;
            break;
        case kZoom150:
            m_zoomFactor = 1.5f;
            break;
        case kZoomFitScreen:
        case kZoomFitHeight: {
            const Image* picture = GetCurrentPicture();
            int viewWidth = 0, viewHeight = 0;
            const PixelBuffer* px = picture ? &ShownPixels(*picture) : nullptr;
            if (!picture || !(picture->m_loaded || HasViewCopy(*picture)) || px->width == 0 || px->height == 0 ||
                !m_frame || !m_frame->GetActiveViewClientSize(viewWidth, viewHeight))
                break;
            const float a = float(viewWidth) / float(px->width);
            const float b = float(viewHeight) / float(px->height);
            if (m_zoomMode == kZoomFitScreen) {
                const float fit = a < b ? a : b;
                m_zoomFactor = fit < 1.0f ? fit : 1.0f;
            } else {
                m_zoomFactor = b < 1.0f ? b : 1.0f;
            }
            break;
        }
        default:
            m_zoomFactor = 1.0f;
            break;
    }
    m_panX = 0;
    m_panY = 0;
}

void COvViewDoc::RefitZoom() {
    if (m_zoomMode == kZoomFitScreen || m_zoomMode == kZoomFitHeight) UpdateZoom();
}

void COvViewDoc::SetZoomMode(int mode) {
    m_zoomMode = mode;
    UpdateZoom();
    KeepZoomCovered();
    UpdateAllViews();
}
