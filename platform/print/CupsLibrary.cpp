#include "platform/print/CupsLibrary.h"

#include <cstdlib>
#include <dlfcn.h>

namespace cupslib {

namespace {

// The library's soname of the ABI the headers describe.
constexpr const char* kLibrary = "libcups.so.2";

bool Load(EntryPoints& points) {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    bool all = true;
#define MQ_CUPS_LOOK_UP(name)                                                                                \
    points.name = reinterpret_cast<decltype(points.name)>(dlsym(library, #name));                            \
    all = all && points.name != nullptr;
    MQ_CUPS_ENTRY_POINTS(MQ_CUPS_LOOK_UP)
#undef MQ_CUPS_LOOK_UP
    if (!all) {
        points = EntryPoints{};
        dlclose(library);
    }
    return all;
}

struct Loaded {
    EntryPoints points;
    bool ok = Load(points);
};

const Loaded& Library() {
    static const Loaded loaded;
    return loaded;
}

} // namespace

const EntryPoints* Open() {
    const Loaded& l = Library();
    return l.ok ? &l.points : nullptr;
}

const EntryPoints& Get() {
    const EntryPoints* points = Open();
    if (!points)
        std::abort(); // a call into the library without a connection first
    return *points;
}

} // namespace cupslib
