#pragma once
// libvips in the benchmark's own process, for side-by-side figures: one worker, its operation cache
// off so every run does the work, and each run's result written out to memory, as ours makes a new
// picture.
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <functional>

namespace benchvips {

inline bool Start(const char* argv0) {
    if (VIPS_INIT(argv0)) return false;
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    return true;
}

// Each iteration: `make` builds the output image (0 on success, as vips calls return), which is then
// computed into a fresh buffer and dropped.
inline void Run(benchmark::State& state, const std::function<int(VipsImage**)>& make) {
    for (auto _ : state) {
        VipsImage* out = nullptr;
        if (make(&out)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        size_t size = 0;
        void* memory = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(memory);
        g_free(memory);
        g_object_unref(out);
    }
}

}  // namespace benchvips
