#include "platform/base/ShellInfo.h"

#include <gio/gio.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <sys/stat.h>

namespace {

std::mutex& ProviderLock() {
    static std::mutex m;
    return m;
}

ShellIconProvider& Provider() {
    static ShellIconProvider p;
    return p;
}

std::string BaseName(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string TakeString(gchar* s) {
    std::string out = s ? s : "";
    g_free(s);
    return out;
}

struct Style {
    const char* prefix; // generic icon name prefix
    uint32_t fill;      // body colour
    uint32_t band;      // a stripe that tells the kinds apart at a glance
};

constexpr uint32_t kOutline = 0xFF505050;
constexpr Style kStyles[] = {
    {"image", 0xFFFFFFFF, 0xFF3C9A3C},   {"video", 0xFFFFFFFF, 0xFF7A3C9A},
    {"audio", 0xFFFFFFFF, 0xFFD07A20},   {"text", 0xFFFFFFFF, 0xFF3C6AB0},
    {"package", 0xFFFFFFFF, 0xFF8A6A3C}, {"application", 0xFFFFFFFF, 0xFF9A3C3C},
};

void Put(ShellIconImage& img, int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < img.width && y < img.height)
        img.argb[size_t(y) * img.width + x] = c;
}

// A page with a folded corner and a coloured stripe.
void DrawPage(ShellIconImage& img, uint32_t fill, uint32_t band) {
    const int s = img.width;
    const int left = s * 3 / 16, right = s * 13 / 16, top = s / 16, bottom = s * 15 / 16;
    const int fold = s / 4;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            if (x - (right - fold) > y - top)
                continue; // cut corner
            const bool edge =
                x == left || x == right - 1 || y == top || y == bottom - 1 || x - (right - fold) == y - top;
            uint32_t c = edge ? kOutline : fill;
            if (!edge && band && y >= s / 2 && y < s / 2 + s / 6)
                c = band;
            Put(img, x, y, c);
        }
    for (int d = 0; d < fold; ++d) // the fold itself
        for (int x = right - fold; x <= right - fold + d; ++x)
            Put(img, x, top + d, d == fold - 1 || x == right - fold ? kOutline : 0xFFD8D8D8);
}

void DrawFolder(ShellIconImage& img) {
    const int s = img.width;
    const int left = s / 16, right = s * 15 / 16, top = s / 4, bottom = s * 13 / 16;
    const uint32_t body = 0xFFE8B83C, dark = 0xFFA07818;
    for (int y = top - s / 8; y < top; ++y) // tab
        for (int x = left; x < left + s * 3 / 8; ++x)
            Put(img, x, y, dark);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            Put(img, x, y, (x == left || x == right - 1 || y == top || y == bottom - 1) ? dark : body);
}

// A drive: a flat box with a light in the kind's colour; optical media a disc.
void DrawDrive(ShellIconImage& img, uint32_t light, bool disc) {
    const int s = img.width;
    if (disc) {
        const double c = (s - 1) / 2.0, outer = s * 7 / 16.0, inner = s / 8.0;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                const double d = std::hypot(x - c, y - c);
                if (d <= outer && d >= inner)
                    Put(img, x, y, d > outer - 1 ? kOutline : (x < c && y < c ? 0xFFF0F0F8 : 0xFFC8C8D8));
            }
        return;
    }
    const int left = s / 16, right = s * 15 / 16, top = s * 5 / 16, bottom = s * 11 / 16;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            Put(img, x, y,
                (x == left || x == right - 1 || y == top || y == bottom - 1) ? kOutline : 0xFFC0C0C0);
    for (int y = bottom - s / 4; y < bottom - s / 8; ++y)
        for (int x = right - s / 4; x < right - s / 8; ++x)
            Put(img, x, y, light);
}

// A computer or the desktop: a screen on a foot.
void DrawMonitor(ShellIconImage& img, uint32_t screen) {
    const int s = img.width;
    const int left = s / 16, right = s * 15 / 16, top = s / 8, bottom = s * 11 / 16;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            Put(img, x, y, (x == left || x == right - 1 || y == top || y == bottom - 1) ? kOutline : screen);
    for (int y = bottom; y < s * 7 / 8; ++y)
        for (int x = s * 7 / 16; x < s * 9 / 16; ++x)
            Put(img, x, y, kOutline);
    for (int x = s / 4; x < s * 3 / 4; ++x)
        Put(img, x, s * 7 / 8, kOutline);
}

} // namespace

ShellIconImage BuiltInShellIcon(const std::string& iconName, int size) {
    ShellIconImage img;
    size = std::clamp(size, 8, 256);
    img.width = img.height = size;
    img.bitsPerPixel = 32;
    img.argb.assign(size_t(size) * size, 0);
    if (iconName.rfind("folder", 0) == 0 || iconName == "user-home") {
        DrawFolder(img);
        return img;
    }
    if (iconName.rfind("drive-", 0) == 0 || iconName == "media-optical") {
        DrawDrive(img, iconName == "drive-removable-media" ? 0xFF3C9A3C : 0xFF3C6AB0,
                  iconName == "media-optical");
        return img;
    }
    if (iconName == "computer" || iconName == "user-desktop") {
        DrawMonitor(img, iconName == "computer" ? 0xFF6A9AD0 : 0xFF3C8A8A);
        return img;
    }
    for (const Style& st : kStyles)
        if (iconName.rfind(st.prefix, 0) == 0) {
            DrawPage(img, st.fill, st.band);
            return img;
        }
    DrawPage(img, 0xFFFFFFFF, 0);
    return img;
}

ShellIconImage LoadShellIcon(const std::string& iconName, int size) {
    ShellIconProvider provider;
    {
        std::lock_guard<std::mutex> lock(ProviderLock());
        provider = Provider();
    }
    ShellIconImage img;
    if (provider && provider(iconName, size, img) && img.width == size && img.height == size &&
        img.argb.size() == size_t(size) * size_t(size))
        return img;
    return BuiltInShellIcon(iconName, size);
}

ShellIconProvider SetShellIconProvider(ShellIconProvider provider) {
    std::lock_guard<std::mutex> lock(ProviderLock());
    std::swap(Provider(), provider);
    return provider;
}

bool GetShellFileInfo(const std::string& path, ShellFileInfo& out) {
    out = ShellFileInfo{};
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return false;
    out.displayName = BaseName(path);
    if (S_ISDIR(st.st_mode)) {
        out.contentType = "inode/directory";
    } else {
        gboolean uncertain = FALSE;
        out.contentType = TakeString(g_content_type_guess(out.displayName.c_str(), nullptr, 0, &uncertain));
        if (out.contentType.empty())
            out.contentType = "application/octet-stream";
    }
    out.typeName = TakeString(g_content_type_get_description(out.contentType.c_str()));
    out.iconName = TakeString(g_content_type_get_generic_icon_name(out.contentType.c_str()));
    if (S_ISDIR(st.st_mode))
        out.iconName = "folder";
    if (out.iconName.empty())
        out.iconName = "text-x-generic";

    ShellIconProvider provider;
    {
        std::lock_guard<std::mutex> lock(ProviderLock());
        provider = Provider();
    }
    ShellIconImage themed;
    if (provider && provider(out.iconName, kShellIconSize, themed) && themed.width > 0 && themed.height > 0 &&
        themed.argb.size() == size_t(themed.width) * size_t(themed.height)) {
        themed.bitsPerPixel = 32;
        out.icon = std::move(themed);
    } else {
        out.icon = BuiltInShellIcon(out.iconName);
    }
    return true;
}
