#include "platform/resources/Resources.h"

#include "platform/base/Memory.h"
#include "platform/base/Paths.h"
#include "platform/resources/Bundle.h"
#include "platform/resources/BundleFormat.h"

#include <atomic>
#include <cstring>
#include <dirent.h>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace {

struct OpenBundle {
    std::unique_ptr<Bundle> bundle;
    std::string path;
    int references = 0;
};

// Every open module, by handle. Lookups are rare and short, so one lock serves all.
std::mutex g_mutex;
std::map<const Bundle*, OpenBundle>& Modules() {
    static std::map<const Bundle*, OpenBundle> modules;
    return modules;
}
std::string& FolderOverride() {
    static std::string folder;
    return folder;
}
std::atomic<HINSTANCE> g_default{nullptr};
thread_local std::string t_error;

HINSTANCE HandleOf(const Bundle* b) {
    return reinterpret_cast<HINSTANCE>(const_cast<Bundle*>(b));
}

// The bundle of a handle (the default module for none), while the lock is held.
const Bundle* BundleOfLocked(HINSTANCE module) {
    if (!module)
        module = g_default.load();
    if (!module)
        return nullptr;
    auto it = Modules().find(reinterpret_cast<const Bundle*>(module));
    return it == Modules().end() ? nullptr : it->second.bundle.get();
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The bundle file's name for a library name, or empty when the name is not a plain
// file name (a path or parent reference must not lead the lookup elsewhere).
std::string BundleFileName(const std::string& name) {
    std::string base = name;
    if (base.size() > 4 && EqualNoCase(base.substr(base.size() - 4), ".dll"))
        base.resize(base.size() - 4);
    if (base.empty() || base == "." || base == ".." || base.find('/') != std::string::npos ||
        base.find('\0') != std::string::npos)
        return {};
    return base + kBundleExtension;
}

HINSTANCE OpenLocked(const std::string& path) {
    for (auto& [key, open] : Modules()) {
        if (open.path == path) {
            ++open.references;
            return HandleOf(key);
        }
    }
    std::string error;
    std::unique_ptr<Bundle> bundle = Bundle::Open(path, error);
    if (!bundle) {
        t_error = error;
        return nullptr;
    }
    const Bundle* key = bundle.get();
    Modules()[key] = OpenBundle{std::move(bundle), path, 1};
    return HandleOf(key);
}

template <class T, class Getter> const T* FindOwned(const void* p, Getter get) {
    if (!p)
        return nullptr;
    std::lock_guard lock(g_mutex);
    for (auto& [key, open] : Modules())
        if (const T* found = get(*open.bundle, p))
            return found;
    return nullptr;
}

} // namespace

HINSTANCE LoadResourceLibrary(const char* name) {
    const std::string file = BundleFileName(name ? name : "");
    if (file.empty()) {
        t_error = std::string("not a library name: \"") + (name ? name : "") + "\"";
        return nullptr;
    }
    const std::string folder = ResourceLibraryFolder();
    std::string path = folder + "/" + file;
    if (::access(path.c_str(), F_OK) != 0) {
        path.clear();
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (dirent* d = ::readdir(dir)) {
                if (EqualNoCase(d->d_name, file)) {
                    path = folder + "/" + d->d_name;
                    break;
                }
            }
            ::closedir(dir);
        }
        if (path.empty()) {
            t_error = folder + "/" + file + ": no such file";
            return nullptr;
        }
    }
    std::lock_guard lock(g_mutex);
    return OpenLocked(path);
}

HINSTANCE LoadResourceLibraryFromPath(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        t_error = "not an absolute path: \"" + path + "\"";
        return nullptr;
    }
    std::lock_guard lock(g_mutex);
    return OpenLocked(path);
}

BOOL FreeResourceLibrary(HINSTANCE module) {
    std::lock_guard lock(g_mutex);
    auto it = Modules().find(reinterpret_cast<const Bundle*>(module));
    if (!module || it == Modules().end())
        return FALSE;
    if (--it->second.references == 0) {
        HINSTANCE expected = module;
        g_default.compare_exchange_strong(expected, nullptr);
        Modules().erase(it);
    }
    return TRUE;
}

const std::string& LastResourceLibraryError() {
    return t_error;
}

std::string ResourceLibraryFolder() {
    {
        std::lock_guard lock(g_mutex);
        if (!FolderOverride().empty())
            return FolderOverride();
    }
    return GetExecutableFolder();
}

void SetResourceLibraryFolder(const std::string& folder) {
    std::lock_guard lock(g_mutex);
    FolderOverride() = folder;
}

void AfxSetResourceHandle(HINSTANCE module) {
    g_default.store(module);
}
HINSTANCE AfxGetResourceHandle() {
    return g_default.load();
}

HRSRC FindResource(HINSTANCE module, UINT id, const char* typeName) {
    if (!typeName || !*typeName)
        return nullptr;
    std::lock_guard lock(g_mutex);
    const Bundle* b = BundleOfLocked(module);
    return b ? reinterpret_cast<HRSRC>(const_cast<BundleEntry*>(b->Find(typeName, id))) : nullptr;
}

HRSRC FindResource(HINSTANCE module, UINT id, UINT type) {
    std::lock_guard lock(g_mutex);
    const Bundle* b = BundleOfLocked(module);
    return b ? reinterpret_cast<HRSRC>(const_cast<BundleEntry*>(b->Find(type, id))) : nullptr;
}

HRSRC FindResource(HINSTANCE module, const char* name, const char* type) {
    if (!name || !IS_INTRESOURCE(name) || !type)
        return nullptr;
    const UINT id = UINT(reinterpret_cast<uintptr_t>(name));
    if (IS_INTRESOURCE(type))
        return FindResource(module, id, UINT(reinterpret_cast<uintptr_t>(type)));
    return FindResource(module, id, type);
}

HGLOBAL LoadResource(HINSTANCE module, HRSRC resource) {
    std::lock_guard lock(g_mutex);
    const Bundle* b = BundleOfLocked(module);
    auto* entry = reinterpret_cast<const BundleEntry*>(resource);
    return b && b->Owns(entry) ? reinterpret_cast<HGLOBAL>(resource) : nullptr;
}

const void* LockResource(HGLOBAL loaded) {
    auto* entry = reinterpret_cast<const BundleEntry*>(loaded);
    const BundleEntry* e = FindOwned<BundleEntry>(entry, [](const Bundle& b, const void* p) {
        return b.Owns(static_cast<const BundleEntry*>(p)) ? static_cast<const BundleEntry*>(p) : nullptr;
    });
    return e ? e->data : nullptr;
}

DWORD SizeofResource(HINSTANCE module, HRSRC resource) {
    std::lock_guard lock(g_mutex);
    const Bundle* b = BundleOfLocked(module);
    auto* entry = reinterpret_cast<const BundleEntry*>(resource);
    return b && b->Owns(entry) ? DWORD(entry->size) : 0;
}

BOOL FreeResource(HGLOBAL) {
    return FALSE;
}

bool LoadString(HINSTANCE module, UINT id, std::string& text) {
    text.clear();
    std::lock_guard lock(g_mutex);
    const Bundle* b = BundleOfLocked(module);
    const BundleEntry* e = b ? b->Find(RT_STRING, id) : nullptr;
    if (!e)
        return false;
    text.assign(reinterpret_cast<const char*>(e->data), e->size);
    return true;
}

bool LoadString(UINT id, std::string& text) {
    return LoadString(nullptr, id, text);
}

int LoadString(HINSTANCE module, UINT id, char* buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0)
        return 0;
    buffer[0] = 0;
    std::string text;
    if (!LoadString(module, id, text))
        return 0;
    size_t n = std::min(text.size(), size_t(bufferMax - 1));
    // Never leave half of a multi-byte character at the end.
    if (n < text.size())
        while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return int(n);
}

const MenuTemplate* LoadMenuTemplate(HINSTANCE module, UINT id) {
    std::lock_guard lock(g_mutex);
    const Bundle* b = BundleOfLocked(module);
    return b ? b->Menu(id) : nullptr;
}

const DialogTemplate* FindDialogTemplate(HINSTANCE module, UINT id) {
    std::lock_guard lock(g_mutex);
    const Bundle* b = BundleOfLocked(module);
    return b ? b->Dialog(id) : nullptr;
}

HACCEL LoadAccelerators(HINSTANCE module, UINT id) {
    std::lock_guard lock(g_mutex);
    const Bundle* b = BundleOfLocked(module);
    return b ? reinterpret_cast<HACCEL>(const_cast<AcceleratorTable*>(b->Accelerators(id))) : nullptr;
}

const AcceleratorTable* GetAcceleratorTable(HACCEL accelerators) {
    return FindOwned<AcceleratorTable>(accelerators,
                                       [](const Bundle& b, const void* p) -> const AcceleratorTable* {
                                           for (const BundleEntry& e : b.Entries())
                                               if (e.type == RT_ACCELERATOR && b.Accelerators(e.id) == p)
                                                   return b.Accelerators(e.id);
                                           return nullptr;
                                       });
}

int CopyAcceleratorTable(HACCEL accelerators, ACCEL* entries, int count) {
    const AcceleratorTable* t = GetAcceleratorTable(accelerators);
    if (!t)
        return 0;
    if (!entries)
        return int(t->entries.size());
    int n = std::min(count, int(t->entries.size()));
    for (int i = 0; i < n; ++i)
        entries[i] = t->entries[size_t(i)];
    return std::max(n, 0);
}

HGLOBAL LoadPackedBitmap(HINSTANCE module, UINT id) {
    std::lock_guard lock(g_mutex);
    const Bundle* b = BundleOfLocked(module);
    const BundleEntry* e = b ? b->Find(RT_BITMAP, id) : nullptr;
    if (!e)
        return nullptr;
    // The bundle was checked when it opened; the copy takes only the bitmap's own bytes.
    size_t bytes = 0;
    std::string why;
    if (!bundle_format::CheckPackedBitmap(e->data, e->size, bytes, why))
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block)
        return nullptr;
    void* p = GlobalLock(block);
    std::memcpy(p, e->data, bytes);
    GlobalUnlock(block);
    return block;
}

const IconResource* LoadIconResource(HINSTANCE module, UINT id) {
    std::lock_guard lock(g_mutex);
    const Bundle* b = BundleOfLocked(module);
    return b ? b->Icon(id) : nullptr;
}

const IconResource* LoadCursorResource(HINSTANCE module, UINT id) {
    std::lock_guard lock(g_mutex);
    const Bundle* b = BundleOfLocked(module);
    return b ? b->Cursor(id) : nullptr;
}

std::vector<uint32_t> IconPixelsArgb(const IconImage& image) {
    // The picture was checked as a whole 32-bit bottom-up bitmap when the bundle opened.
    const size_t w = size_t(image.width), h = size_t(image.height);
    std::vector<uint32_t> out(w * h);
    if (image.packedBitmap.size() < sizeof(BITMAPINFOHEADER))
        return {};
    // The rows follow the colour table, which a 32-bit bitmap may carry too.
    BITMAPINFOHEADER header;
    std::memcpy(&header, image.packedBitmap.data(), sizeof header);
    const size_t rowsAt = sizeof header + size_t(header.biClrUsed) * 4;
    if (header.biClrUsed > 256 || image.packedBitmap.size() < rowsAt + w * h * 4)
        return {};
    const uint8_t* rows = image.packedBitmap.data() + rowsAt;
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* src = rows + (h - 1 - y) * w * 4;
        for (size_t x = 0; x < w; ++x)
            out[y * w + x] = uint32_t(src[4 * x]) | (uint32_t(src[4 * x + 1]) << 8) |
                             (uint32_t(src[4 * x + 2]) << 16) | (uint32_t(src[4 * x + 3]) << 24);
    }
    return out;
}
