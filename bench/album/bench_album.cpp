// Album file, folder scan and sort costs on desktop-sized albums. The device root is a temporary
// folder; ORVANEL_BENCH_TREE names an existing picture tree for the folder scan instead (compare.sh
// uses it to time the same tree with find).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "core/JPGImage.h"
#include "core/RecordPool.h"
#include "platform/fs/DevicePaths.h"

namespace {

// Times album work on fixtures kept in function statics: a temporary device root, an album of 100
// 000 records saved to \bench.alb, and a picture tree. The first benchmark that needs a fixture
// builds it before its timed loop starts, and later ones reuse it. Opening reads the saved file
// into a fresh document, while saving and sorting work on the shared album itself. The folder scan
// and the bare walk read the same tree, so their results can be set side by side. Both setups ask
// for the root first, because it configures the device paths they depend on.
constexpr int kAlbumPictures = 100000;
constexpr int kFolders = 100;

// A temporary device root, removed at exit.
struct Root {
    std::string path;
    Root() {
        path = (std::filesystem::temp_directory_path() / "orvanel-bench-album-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the string itself, so path holds the real
        // folder name afterwards.
        if (!mkdtemp(path.data())) std::abort();
        platform::fs::DeviceConfig config;
        config.deviceRoot = path;
        config.storageCardsGiven = true;
        platform::fs::Configure(config);
    }
    ~Root() {
        // The error_code overload reports failure without a filesystem exception, which must not
        // leave a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The root is complete before the setup that asks for it, so static destruction in reverse order
// removes the folder only after the albums are gone.
Root& TheRoot() {
    static Root root;
    return root;
}

struct AlbumSetup {
    COvViewDoc album;
    QString albumPath;

    AlbumSetup() {
        const std::string& root = TheRoot().path;

        // 100 folders of 1000 pictures each, every file present so that the existence test does real work.
        std::mt19937 random(7);
        const char* types[] = {"jpg", "JPG", "jpeg", "tif", "gif", "bmp"};
        for (int f = 0; f < kFolders; ++f) {
            const std::string folder = "Photos/Roll " + std::to_string(f);
            std::filesystem::create_directories(root + "/" + folder);
            for (int i = 0; i < kAlbumPictures / kFolders; ++i) {
                const char* type = types[random() % 6];
                // The index i keeps names unique within a folder even when the random number
                // repeats, as in IMG_512_3.jpg and IMG_512_4.jpg. Mixed case in prefix and type
                // gives the sorts differing spellings to compare.
                const std::string name = (random() % 2 ? "IMG_" : "img_") +
                                         std::to_string(random() % 100000) + "_" + std::to_string(i) + "." +
                                         type;
                const int fd = ::open((root + "/" + folder + "/" + name).c_str(), O_CREAT | O_WRONLY, 0644);
                if (fd >= 0) ::close(fd);
                // The record uses the device spelling of the folder just created on the host:
                // Photos/Roll 7 under the root is \Photos\Roll 7 here. The two must stay in step,
                // or the files would not be found.
                album.AddPicture(QString::fromStdString(name), QStringLiteral("\\Photos\\Roll %1").arg(f),
                                 QString::fromLatin1(type));
                // The cast keeps all 32 random bits, so about half of the sizes are negative and
                // the size sort sees the full int32_t range.
                album.GetPictures().back()->m_fileSize = int32_t(random());
                album.GetPictures().back()->m_description = QStringLiteral("picture %1").arg(i);
            }
        }
        albumPath = QStringLiteral("\\bench.alb");
        // Writes the file that BM_OpenAlbum reads, so opening does not depend on BM_SaveAlbum
        // having run.
        if (!album.OnSaveDocument(albumPath)) std::abort();
    }
};

struct TreeSetup {
    std::string tree;  // host folder of the scan tree

    TreeSetup() {
        // Asked for even when a tree is given, since this call also configures the device paths
        // that BM_AddFolder uses.
        const std::string& root = TheRoot().path;
        if (const char* given = std::getenv("ORVANEL_BENCH_TREE"); given && *given) {
            tree = given;
        } else {
            // 10 000 empty pictures: 10 folders of 10 sub-folders of 100 files.
            tree = root + "/Tree";
            for (int a = 0; a < 10; ++a) {
                for (int b = 0; b < 10; ++b) {
                    const std::string folder = tree + "/A" + std::to_string(a) + "/B" + std::to_string(b);
                    std::filesystem::create_directories(folder);
                    for (int i = 0; i < 100; ++i) {
                        const int fd = ::open((folder + "/P" + std::to_string(i) + ".jpg").c_str(),
                                              O_CREAT | O_WRONLY, 0644);
                        if (fd >= 0) ::close(fd);
                    }
                }
            }
        }
    }
};

// The library may call a benchmark function several times while it settles on an iteration count;
// the static keeps the 100 000 files from being made again each time.
AlbumSetup& Album() {
    static AlbumSetup setup;
    return setup;
}

TreeSetup& Tree() {
    static TreeSetup setup;
    return setup;
}

void BM_OpenAlbum(benchmark::State& state) {
    AlbumSetup& s = Album();
    for (auto _ : state) {
        // The document lives inside the loop body, so its destruction is part of the measured
        // time.
        COvViewDoc album;
        if (!album.OnOpenDocument(s.albumPath)) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(album.GetPictureCount());
    }
    state.SetItemsProcessed(state.iterations() * kAlbumPictures);
}
BENCHMARK(BM_OpenAlbum)->Unit(benchmark::kMillisecond);

void BM_SaveAlbum(benchmark::State& state) {
    AlbumSetup& s = Album();
    for (auto _ : state) {
        if (!s.album.OnSaveDocument(s.albumPath)) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * kAlbumPictures);
}
BENCHMARK(BM_SaveAlbum)->Unit(benchmark::kMillisecond);

// The sort is a template argument, so one body serves all five orders and each instance calls its
// method directly.
template <void (COvViewDoc::*Sort)()>
void BM_Sort(benchmark::State& state) {
    AlbumSetup& s = Album();
    std::mt19937 random(11);
    AlbumSelection& list = s.album.GetSelectionList();
    for (auto _ : state) {
        state.PauseTiming();
        // Without a new shuffle, each round after the first would sort a list that is already in
        // order.
        std::shuffle(s.album.GetPictures().begin(), s.album.GetPictures().end(), random);
        list.SetItemCount(kAlbumPictures);
        // Every index is set, to true or false, so no mark from the round before survives. About
        // one picture in ten ends up selected.
        for (int i = 0; i < kAlbumPictures; ++i) list.SetSelected(i, random() % 10 == 0);
        state.ResumeTiming();
        (s.album.*Sort)();
    }
    state.SetItemsProcessed(state.iterations() * kAlbumPictures);
}
// Name() replaces the default name, which would be built from the template expression.
BENCHMARK_TEMPLATE(BM_Sort, &COvViewDoc::SortByName)->Name("BM_SortByName")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Sort, &COvViewDoc::SortByPath)->Name("BM_SortByPath")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Sort, &COvViewDoc::SortBySize)->Name("BM_SortBySize")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Sort, &COvViewDoc::SortByType)->Name("BM_SortByType")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Sort, &COvViewDoc::SortBySelection)
    ->Name("BM_SortBySelection")
    ->Unit(benchmark::kMillisecond);

// The scan tree's device folder.
QString TreeFolder() {
    TreeSetup& s = Tree();
    QString folder;
    if (!platform::fs::ToDevicePath(s.tree, folder)) {
        // A tree outside the temporary root: make its parent the device root.
        platform::fs::DeviceConfig config = platform::fs::CurrentConfig();
        config.deviceRoot = std::filesystem::path(s.tree).parent_path().string();
        platform::fs::Configure(config);
        platform::fs::ToDevicePath(s.tree, folder);
    }
    return folder;
}

void BM_AddFolder(benchmark::State& state) {
    const QString folder = TreeFolder();
    size_t added = 0;
    for (auto _ : state) {
        auto album = std::make_unique<COvViewDoc>();
        album->AddFolder(folder, true);
        added = size_t(album->GetPictureCount());
        state.PauseTiming();  // the album's end is not part of the scan
        album.reset();
        state.ResumeTiming();
    }
    state.counters["pictures"] = double(added);
    state.SetItemsProcessed(int64_t(state.iterations() * added));
}
BENCHMARK(BM_AddFolder)->Unit(benchmark::kMillisecond);

// The bytes malloc has handed out, the blocks it mapped on their own (the pool's slabs) included.
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// What an album entry costs before its thumbnail is made: the record (its block of the record pool),
// its place in the album and the texts it holds alone (a folder's pictures share the folder's and the
// type's text), as the heap grew for the pictures of a scan; the record's own size beside it.
void BM_AlbumEntryBytes(benchmark::State& state) {
    const QString folder = TreeFolder();
    double perEntry = 0;
    for (auto _ : state) {
        // Heap held before and after, the walk's own listings long gone by then; the records by what
        // the pool handed out, whether from new slabs or from records freed by an earlier run.
        const size_t before = HeapInUse();
        const recordpool::Usage poolBefore = recordpool::CurrentUsage();
        auto album = std::make_unique<COvViewDoc>();
        album->AddFolder(folder, true);
        const size_t after = HeapInUse();
        const recordpool::Usage poolAfter = recordpool::CurrentUsage();
        const double bytes = double(after - before) - double(poolAfter.heapSlabs - poolBefore.heapSlabs) +
                             double(poolAfter.held - poolBefore.held);
        const size_t n = size_t(album->GetPictureCount());
        perEntry = n ? bytes / double(n) : 0;
        state.PauseTiming();
        album.reset();
        state.ResumeTiming();
    }
    state.counters["entry_bytes"] = perEntry;
    state.counters["sizeof_record"] = double(sizeof(JPGImage));
    if (const char* targets = std::getenv("ORVANEL_BENCH_TARGETS"); targets && *targets) {
        if (FILE* f = std::fopen(targets, "a")) {
            std::fprintf(f, "album entry before thumbnails: bytes (record %zu)\t%.0f\t<\t120\n", sizeof(JPGImage),
                         perEntry);
            std::fclose(f);
        }
    }
}
// One run: the figure is a size, not a time.
BENCHMARK(BM_AlbumEntryBytes)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor for a folder scan: a bare walk of the same tree with readdir (getdents underneath), the
// entry type telling folders from files, counting the names that end in ".jpg".
size_t WalkTree(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return 0;
    size_t found = 0;
    std::vector<std::string> folders;
    while (dirent* d = ::readdir(dir)) {
        // Skips exactly "." and "..", which would make the recursion endless; other names that
        // start with a dot are kept.
        if (d->d_name[0] == '.' && (d->d_name[1] == 0 || (d->d_name[1] == '.' && d->d_name[2] == 0))) continue;
        if (d->d_type == DT_DIR) {
            folders.push_back(path + "/" + d->d_name);
            continue;
        }
        const size_t n = std::strlen(d->d_name);
        // The length test keeps the pointer inside the name, and a file called just ".jpg" is not
        // counted. P1.JPG is, since case is ignored.
        if (n > 4 && ::strcasecmp(d->d_name + n - 4, ".jpg") == 0) ++found;
    }
    ::closedir(dir);
    // Recursion waits until the folder is closed, so only one directory handle is open at a time,
    // however deep the tree.
    for (const std::string& f : folders) found += WalkTree(f);
    return found;
}

// Works on the host path and so is unaffected by the device root that BM_AddFolder may have set.
void BM_BareWalk(benchmark::State& state) {
    TreeSetup& s = Tree();
    size_t found = 0;
    for (auto _ : state) found = WalkTree(s.tree);
    state.counters["pictures"] = double(found);
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
