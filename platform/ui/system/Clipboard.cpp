#include "platform/ui/system/Clipboard.h"

#include "platform/base/Memory.h"
#include "platform/ui/system/Backend.h"
#include "platform/ui/system/ClipboardStore.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

struct ClipboardState {
    std::mutex mutex;                    // formats may be registered from any thread
    std::vector<std::string> registered; // id 0xC000 + index
    bool open = false;
    HWND openedBy = nullptr;
    HWND owner = nullptr;
    bool changed = false;
    std::vector<std::pair<UINT, HGLOBAL>> set; // given to SetClipboardData while open
    std::vector<HGLOBAL> handedOut;            // made for GetClipboardData while open
};

ClipboardState& State() {
    static ClipboardState s;
    return s;
}

constexpr UINT kFirstRegistered = 0xC000;

bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto low = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return low(x) == low(y);
           });
}

} // namespace

std::string ClipboardFormatKey(UINT format) {
    ClipboardState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (format >= kFirstRegistered && format - kFirstRegistered < s.registered.size())
        return s.registered[format - kFirstRegistered];
    if (format == 0 || format >= kFirstRegistered)
        return {};
    return "#" + std::to_string(format);
}

UINT ClipboardFormatOfKey(const std::string& key) {
    if (key.size() > 1 && key[0] == '#') {
        char* end = nullptr;
        const unsigned long v = strtoul(key.c_str() + 1, &end, 10);
        return *end || v == 0 || v >= kFirstRegistered ? 0 : UINT(v);
    }
    return RegisterClipboardFormat(key.c_str());
}

namespace {

ClipboardStore* Store() {
    if (WindowBackend* b = GetWindowBackend())
        if (ClipboardStore* c = b->Clipboard())
            return c;
    return GetSessionClipboardStore();
}

} // namespace

std::string BytesOfGlobal(HGLOBAL block) {
    const size_t n = GlobalSize(block);
    const void* p = GlobalLock(block);
    std::string out;
    if (p && n)
        out.assign(static_cast<const char*>(p), n);
    if (p)
        GlobalUnlock(block);
    return out;
}

HGLOBAL GlobalOfBytes(const std::string& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size());
    if (!h)
        return nullptr;
    if (void* p = GlobalLock(h)) {
        if (!bytes.empty())
            memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(h);
    }
    return h;
}

namespace {

void FreeSet(ClipboardState& s) {
    for (auto& [f, h] : s.set)
        GlobalFree(h);
    s.set.clear();
}

std::string Utf8OfUtf16(const unsigned char* p, size_t units) {
    std::string out;
    for (size_t i = 0; i < units; ++i) {
        uint32_t c = uint32_t(p[2 * i]) | (uint32_t(p[2 * i + 1]) << 8);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
            const uint32_t d = uint32_t(p[2 * i + 2]) | (uint32_t(p[2 * i + 3]) << 8);
            if (d >= 0xDC00 && d < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
                ++i;
            }
        }
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
            out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
        else if (c < 0x10000)
            out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)),
                out += char(0x80 | (c & 0x3F));
        else
            out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)),
                out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

UINT RegisterClipboardFormat(const char* name) {
    if (!name || !*name)
        return 0;
    ClipboardState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (size_t i = 0; i < s.registered.size(); ++i)
        if (SameNoCase(s.registered[i], name))
            return UINT(kFirstRegistered + i);
    if (s.registered.size() >= 0x3FFF)
        return 0;
    s.registered.emplace_back(name);
    return UINT(kFirstRegistered + s.registered.size() - 1);
}

int GetClipboardFormatName(UINT format, char* buffer, int size) {
    if (format < kFirstRegistered || !buffer || size <= 0)
        return 0;
    const std::string name = ClipboardFormatKey(format);
    if (name.empty())
        return 0;
    const size_t n = std::min(name.size(), size_t(size - 1));
    memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return int(n);
}

BOOL OpenClipboard(HWND owner) {
    ClipboardState& s = State();
    if (s.open)
        return FALSE;
    s.open = true;
    s.openedBy = owner;
    s.changed = false;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& s = State();
    if (!s.open)
        return FALSE;
    if (s.changed) {
        std::vector<ClipboardItem> items;
        for (auto& [f, h] : s.set)
            items.push_back({ClipboardFormatKey(f), BytesOfGlobal(h)});
        if (items.empty())
            Store()->Empty();
        else
            Store()->Offer(items);
    }
    FreeSet(s);
    for (HGLOBAL h : s.handedOut)
        GlobalFree(h);
    s.handedOut.clear();
    s.open = false;
    s.changed = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& s = State();
    if (!s.open)
        return FALSE;
    FreeSet(s);
    s.changed = true;
    s.owner = s.openedBy;
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
    ClipboardState& s = State();
    // Delayed rendering (no block) is not offered.
    if (!s.open || !data || ClipboardFormatKey(format).empty() || !GlobalSize(data))
        return nullptr;
    if (!s.changed) {
        // Without EmptyClipboard first the data joins what the clipboard holds.
        for (const std::string& key : Store()->Formats()) {
            std::string bytes;
            const UINT f = ClipboardFormatOfKey(key);
            if (f && Store()->Read(key, &bytes))
                if (HGLOBAL h = GlobalOfBytes(bytes))
                    s.set.emplace_back(f, h);
        }
        s.changed = true;
    }
    for (auto it = s.set.begin(); it != s.set.end(); ++it)
        if (it->first == format) {
            GlobalFree(it->second);
            s.set.erase(it);
            break;
        }
    s.set.emplace_back(format, data);
    return data;
}

HGLOBAL GetClipboardData(UINT format) {
    ClipboardState& s = State();
    if (!s.open)
        return nullptr;
    if (s.changed) {
        for (auto& [f, h] : s.set)
            if (f == format)
                return h;
        return nullptr;
    }
    const std::string key = ClipboardFormatKey(format);
    std::string bytes;
    if (key.empty() || !Store()->Read(key, &bytes))
        return nullptr;
    HGLOBAL h = GlobalOfBytes(bytes);
    if (h)
        s.handedOut.push_back(h);
    return h;
}

namespace {
std::vector<UINT> AvailableFormats() {
    ClipboardState& s = State();
    std::vector<UINT> out;
    if (s.open && s.changed) {
        for (auto& [f, h] : s.set)
            out.push_back(f);
        return out;
    }
    for (const std::string& key : Store()->Formats())
        if (UINT f = ClipboardFormatOfKey(key))
            out.push_back(f);
    return out;
}
} // namespace

BOOL IsClipboardFormatAvailable(UINT format) {
    const auto all = AvailableFormats();
    return std::find(all.begin(), all.end(), format) != all.end();
}

int CountClipboardFormats() {
    return int(AvailableFormats().size());
}

UINT EnumClipboardFormats(UINT format) {
    const auto all = AvailableFormats();
    if (format == 0)
        return all.empty() ? 0 : all.front();
    auto it = std::find(all.begin(), all.end(), format);
    return it == all.end() || ++it == all.end() ? 0 : *it;
}

HWND GetClipboardOwner() {
    return State().owner;
}

BOOL FlushClipboard() {
    Store()->Flush();
    return TRUE;
}

HGLOBAL MakeDropFilesBlock(const std::vector<std::string>& paths) {
    std::string bytes(20, '\0');
    const uint32_t offset = 20;
    memcpy(bytes.data(), &offset, 4);
    for (const std::string& p : paths) {
        if (p.empty())
            continue; // an empty name would end the list
        bytes += p;
        bytes += '\0';
    }
    bytes += '\0';
    if (paths.empty())
        bytes += '\0';
    return GlobalOfBytes(bytes);
}

std::vector<std::string> ReadDropFilesBlock(const void* block, size_t size) {
    std::vector<std::string> out;
    if (!block || size < 20)
        return out;
    const auto* b = static_cast<const unsigned char*>(block);
    uint32_t offset = 0;
    int32_t wide = 0;
    memcpy(&offset, b, 4);
    memcpy(&wide, b + 16, 4);
    if (offset < 20 || offset >= size)
        return out;
    size_t i = offset;
    if (!wide) {
        while (i < size && b[i]) {
            const void* nul = memchr(b + i, 0, size - i);
            if (!nul)
                break; // a name that runs off the block is not a name
            const size_t n = size_t(static_cast<const unsigned char*>(nul) - (b + i));
            out.emplace_back(reinterpret_cast<const char*>(b + i), n);
            i += n + 1;
        }
        return out;
    }
    while (i + 1 < size && (b[i] || b[i + 1])) {
        size_t j = i;
        while (j + 1 < size && (b[j] || b[j + 1]))
            j += 2;
        if (j + 1 >= size)
            break;
        out.push_back(Utf8OfUtf16(b + i, (j - i) / 2));
        i = j + 2;
    }
    return out;
}

UINT DragQueryFile(HGLOBAL drop, UINT index, char* buffer, UINT size) {
    const void* p = drop ? GlobalLock(drop) : nullptr;
    if (!p)
        return 0;
    const auto names = ReadDropFilesBlock(p, GlobalSize(drop));
    GlobalUnlock(drop);
    if (index == 0xFFFFFFFF)
        return UINT(names.size());
    if (index >= names.size())
        return 0;
    const std::string& n = names[index];
    if (!buffer || size == 0)
        return UINT(n.size());
    const size_t copied = std::min(n.size(), size_t(size - 1));
    memcpy(buffer, n.data(), copied);
    buffer[copied] = '\0';
    return UINT(copied);
}
