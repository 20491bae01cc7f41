#include "platform/base/Library.h"

#include "platform/base/Files.h"
#include "platform/base/Paths.h"
#include "platform/base/Strings.h"

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

struct Loaded {
    std::string key; // lower-case library name, as the ordinal table keys it
    int refs = 0;
};

struct State {
    std::mutex mutex;
    std::string folder;
    std::map<void*, Loaded> loaded;
    std::map<std::pair<std::string, WORD>, std::string> ordinals{{{"ulmeric32", 2}, "dvcdec"}};
};

State& state() {
    static State* s = new State; // never destroyed: libraries may be freed during exit
    return *s;
}

thread_local std::string t_error;

// "TovaJpeg.dll" -> "TovaJpeg"; empty for names that cannot be library names.
std::string base_name(const char* name) {
    if (!name || IS_INTRESOURCE(name))
        return std::string();
    std::string n(name);
    if (EndsWithNoCase(n, ".dll"))
        n.resize(n.size() - 4);
    if (n.empty() || n.find('/') != std::string::npos || n == "." || n == ".." ||
        n.find('\0') != std::string::npos)
        return std::string();
    return n;
}

} // namespace

void SetLibrarySearchFolder(const std::string& folder) {
    std::lock_guard<std::mutex> g(state().mutex);
    state().folder = folder;
}

std::string GetLibrarySearchFolder() {
    {
        std::lock_guard<std::mutex> g(state().mutex);
        if (!state().folder.empty())
            return state().folder;
    }
    return GetExecutableFolder();
}

std::string FindLibraryFile(const char* name) {
    const std::string base = base_name(name);
    if (base.empty())
        return std::string();
    const std::string folder = GetLibrarySearchFolder();
    if (folder.empty())
        return std::string();
    const std::string wanted = "lib" + base + ".so";
    const std::string exact = folder + (folder.back() == '/' ? "" : "/") + wanted;
    // A plain existence test: the name is never read as a pattern.
    struct stat st {};
    if (stat(exact.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return exact;
    std::vector<FindData> all;
    if (ListFolder(folder, all) != FileError::None)
        return std::string();
    for (const auto& f : all)
        if (!f.isFolder && EqualsNoCase(f.name, wanted))
            return folder + (folder.back() == '/' ? "" : "/") + f.name;
    return std::string();
}

HMODULE LoadLibrary(const char* name) {
    t_error.clear();
    const std::string base = base_name(name);
    if (base.empty()) {
        t_error = "not a library name";
        return nullptr;
    }
    const std::string file = FindLibraryFile(name);
    if (file.empty()) {
        t_error = "lib" + base + ".so not found in " + GetLibrarySearchFolder();
        return nullptr;
    }
    void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* e = dlerror();
        t_error = e ? e : "cannot open " + file;
        return nullptr;
    }
    std::lock_guard<std::mutex> g(state().mutex);
    Loaded& l = state().loaded[h];
    l.key = ToLowerAscii(base);
    ++l.refs;
    return reinterpret_cast<HMODULE>(h);
}

void* GetProcAddress(HMODULE module, const char* nameOrOrdinal) {
    t_error.clear();
    if (!module || !nameOrOrdinal) {
        t_error = "missing handle or name";
        return nullptr;
    }
    void* h = reinterpret_cast<void*>(module);
    std::string symbol;
    {
        std::lock_guard<std::mutex> g(state().mutex);
        auto it = state().loaded.find(h);
        if (it == state().loaded.end()) {
            t_error = "not a loaded library";
            return nullptr;
        }
        if (IS_INTRESOURCE(nameOrOrdinal)) {
            const auto ord = WORD(reinterpret_cast<uintptr_t>(nameOrOrdinal));
            auto o = state().ordinals.find({it->second.key, ord});
            if (o == state().ordinals.end()) {
                t_error = "no export with ordinal " + std::to_string(ord);
                return nullptr;
            }
            symbol = o->second;
        } else {
            symbol = nameOrOrdinal;
        }
    }
    dlerror();
    void* p = dlsym(h, symbol.c_str());
    if (!p) {
        const char* e = dlerror();
        t_error = e ? e : "no export " + symbol;
    }
    return p;
}

BOOL FreeLibrary(HMODULE module) {
    if (!module)
        return FALSE;
    void* h = reinterpret_cast<void*>(module);
    {
        std::lock_guard<std::mutex> g(state().mutex);
        auto it = state().loaded.find(h);
        if (it == state().loaded.end())
            return FALSE;
        if (--it->second.refs == 0)
            state().loaded.erase(it);
    }
    return dlclose(h) == 0 ? TRUE : FALSE;
}

void RegisterLibraryOrdinal(const char* libraryName, WORD ordinal, const char* exportName) {
    const std::string base = base_name(libraryName);
    if (base.empty() || !exportName)
        return;
    std::lock_guard<std::mutex> g(state().mutex);
    state().ordinals[{ToLowerAscii(base), ordinal}] = exportName;
}

std::string GetLibraryError() {
    return t_error;
}
