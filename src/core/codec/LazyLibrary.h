#pragma once

#include <mutex>

// A format library opened the first time a picture of its format is decoded, not when the program
// starts: loading and initialising the HEIF and JPEG XL libraries (and theirs) costs every run of the
// program and the tool about 9 ms, and most runs decode no such picture.
class LazyLibrary {
public:
    // `soname`: the library's run-time name (libjxl.so.0.7), the one the build was made against.
    explicit LazyLibrary(const char* soname) : m_soname(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The address of the function `name`; null when the library cannot be loaded or lacks it (said
    // once in the log).
    void* Symbol(const char* name);

    // Sets `function` to the library's function of that name; false when there is none.
    template <typename Function>
    bool Bind(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(Symbol(name));
        return function != nullptr;
    }

private:
    const char* const m_soname;
    std::once_flag m_once;
    void* m_handle = nullptr;
};

// A table of a library's functions, each a member named and typed as the function it holds:
//   #define FUNCTIONS(X) X(first) X(second)
//   struct Api { FUNCTIONS(ORVANEL_LAZY_MEMBER) };
//   bool ok = true;  FUNCTIONS(ORVANEL_LAZY_BIND)  // with `library` and `api` in scope
#define ORVANEL_LAZY_MEMBER(f) decltype(&::f) f = nullptr;
#define ORVANEL_LAZY_BIND(f) ok = library.Bind(api.f, #f) && ok;

// The usual table of one library: `Api` with FUNCTIONS' members, `Loaded()` (null when the library
// or one of them is missing) and `Lib()` for use once Loaded() gave them.
#define ORVANEL_LAZY_TABLE(FUNCTIONS, SONAME)                 \
    struct Api {                                              \
        FUNCTIONS(ORVANEL_LAZY_MEMBER)                        \
    };                                                        \
    const Api* Loaded() {                                     \
        static const Api* const loaded = [] {                 \
            static LazyLibrary library(SONAME);               \
            static Api api;                                   \
            bool ok = true;                                   \
            FUNCTIONS(ORVANEL_LAZY_BIND)                      \
            return ok ? &api : nullptr;                       \
        }();                                                  \
        return loaded;                                        \
    }                                                         \
    const Api& Lib() { return *Loaded(); }
