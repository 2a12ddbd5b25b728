// Move Files and Copy Files as the commands do them, file by file through the device paths: the
// check that each is a plain file, then the move that never replaces or the copy that never
// overwrites. ORVANEL_BENCH_TREE names a folder holding src/ with the files (compare.sh makes it and
// times mv and cp on the same files); without it a tree of 1000 files of 200 KB is made here.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/fs/DevicePaths.h"
#include "platform/fs/FileSystem.h"

namespace fs = platform::fs;

namespace {

constexpr int kFiles = 1000;
constexpr size_t kPhotoBytes = 200 * 1024;

struct Tree {
    std::string root;
    bool own = false;
    std::vector<QString> names;

    Tree() {
        if (const char* given = std::getenv("ORVANEL_BENCH_TREE"); given && *given) {
            root = given;
        } else {
            root = (std::filesystem::temp_directory_path() / "orvanel-bench-files-XXXXXX").string();
            if (!mkdtemp(root.data())) std::abort();
            own = true;
            std::filesystem::create_directories(root + "/src");
            std::mt19937 random(3);
            std::string bytes(kPhotoBytes, '\0');
            for (int i = 0; i < kFiles; ++i) {
                for (char& b : bytes) b = char(random());
                std::ofstream(root + "/src/IMG_" + std::to_string(1000 + i) + ".jpg", std::ios::binary) << bytes;
            }
        }
        fs::DeviceConfig config;
        config.deviceRoot = root;
        config.storageCardsGiven = true;
        fs::Configure(config);
        for (const auto& e : std::filesystem::directory_iterator(root + "/src"))
            names.push_back(QString::fromStdString(e.path().filename().string()));
        std::filesystem::create_directories(root + "/dst");
    }
    ~Tree() {
        std::error_code ec;
        if (own) std::filesystem::remove_all(root, ec);
    }
};

Tree& TheTree() {
    static Tree tree;
    return tree;
}

// Each round moves every file to the other folder: src to dst, then back.
void BM_MoveFiles(benchmark::State& state) {
    Tree& tree = TheTree();
    bool there = false;
    for (auto _ : state) {
        const QString from = there ? QStringLiteral("\\dst") : QStringLiteral("\\src");
        const QString to = there ? QStringLiteral("\\src") : QStringLiteral("\\dst");
        for (const QString& name : tree.names) {
            const QString path = fs::JoinPath(from, name);
            if (!fs::IsFile(path) || !fs::MoveFile(path, fs::JoinPath(to, name))) state.SkipWithError("move failed");
        }
        there = !there;
    }
    if (there) {
        for (const QString& name : tree.names)
            fs::MoveFile(fs::JoinPath(QStringLiteral("\\dst"), name), fs::JoinPath(QStringLiteral("\\src"), name));
    }
    state.counters["files"] = double(tree.names.size());
}
BENCHMARK(BM_MoveFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyFiles(benchmark::State& state) {
    Tree& tree = TheTree();
    for (auto _ : state) {
        for (const QString& name : tree.names) {
            const QString path = fs::JoinPath(QStringLiteral("\\src"), name);
            if (!fs::IsFile(path) || !fs::CopyFile(path, fs::JoinPath(QStringLiteral("\\dst"), name), true))
                state.SkipWithError("copy failed");
        }
        state.PauseTiming();
        for (const QString& name : tree.names)
            std::filesystem::remove(tree.root + "/dst/" + name.toStdString());
        state.ResumeTiming();
    }
    state.counters["files"] = double(tree.names.size());
}
BENCHMARK(BM_CopyFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
