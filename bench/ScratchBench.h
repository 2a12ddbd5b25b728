#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

// main() of a benchmark whose pictures are made at start: `--make-files DIR` only writes them there
// (for a side-by-side comparison); otherwise they go to a scratch folder of the run's own, removed at
// the end.
inline int RunWithScratchFiles(int argc, char** argv, const char* name, bool (*make)(const std::string& folder)) {
    if (argc == 3 && std::strcmp(argv[1], "--make-files") == 0) return make(argv[2]) ? 0 : 1;
    std::string folder = (std::filesystem::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
    if (!::mkdtemp(folder.data())) return 1;
    int status = make(folder) ? 0 : 1;
    if (status == 0) {
        benchmark::Initialize(&argc, argv);
        status = benchmark::ReportUnrecognizedArguments(argc, argv) ? 1 : 0;
        if (status == 0) benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
