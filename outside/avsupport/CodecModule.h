// The FFmpeg half of a stand-in, in a library of its own beside it. FFmpeg and what it
// stands on take longer to load than the whole rest of the program, and a program binds the
// stand-ins at its start: the half that needs FFmpeg is loaded on the first decode instead.
#pragma once

#include <dlfcn.h>
#include <string>

namespace avsupport {

// The function `symbol` of the library `file` in the folder of the library that holds
// `anchor` (one of its own functions), loaded and kept loaded; null when either is missing.
inline void* CodecModuleFunction(const void* anchor, const char* file, const char* symbol) {
    Dl_info self{};
    if (!dladdr(anchor, &self) || !self.dli_fname)
        return nullptr;
    std::string path = self.dli_fname;
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + file;
    // FFmpeg is not made to be unloaded: the library stays once opened.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    return module ? dlsym(module, symbol) : nullptr;
}

} // namespace avsupport
