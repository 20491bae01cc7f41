// The FFmpeg half of a stand-in, in a library of its own beside it. FFmpeg and what it
// stands on take longer to load than the whole rest of the program, and a program binds the
// stand-ins at its start: the half that needs FFmpeg is loaded on the first decode instead.
#pragma once

#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace avsupport {

// `file` in the folder of `library`'s path.
inline std::string Beside(const std::string& library, const char* file) {
    const size_t slash = library.rfind('/');
    return (slash == std::string::npos ? std::string() : library.substr(0, slash + 1)) + file;
}

// The function `symbol` of the library `file` in the folder of the library that holds
// `anchor` (one of its own functions), or of the file that a link to it names; loaded and
// kept loaded; null when either is missing.
inline void* CodecModuleFunction(const void* anchor, const char* file, const char* symbol) {
    Dl_info self{};
    if (!dladdr(anchor, &self) || !self.dli_fname)
        return nullptr;
    // FFmpeg is not made to be unloaded: the library stays once opened.
    void* module = dlopen(Beside(self.dli_fname, file).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module)
        if (char* real = realpath(self.dli_fname, nullptr)) {
            module = dlopen(Beside(real, file).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
            free(real);
        }
    return module ? dlsym(module, symbol) : nullptr;
}

} // namespace avsupport
