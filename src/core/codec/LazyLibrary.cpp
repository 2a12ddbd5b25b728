#include "core/codec/LazyLibrary.h"

#include <dlfcn.h>

#include "platform/Logging.h"

void* LazyLibrary::Symbol(const char* name) {
    std::call_once(m_once, [this] {
        m_handle = ::dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) qCWarning(lcCore, "cannot load %s: %s", m_soname, ::dlerror());
    });
    if (!m_handle) return nullptr;
    void* symbol = ::dlsym(m_handle, name);
    if (!symbol) qCWarning(lcCore, "%s has no %s", m_soname, name);
    return symbol;
}
