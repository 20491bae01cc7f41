#include "browser/images/ImageLoader.h"

#include "browser/images/Dib.h"

#include <atomic>

bool HasExtension(const std::string& name, const char* extension) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string tail = name.substr(dot);
    const std::string want = extension;
    if (tail.size() != want.size())
        return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        char a = tail[i], b = want[i];
        if (a >= 'A' && a <= 'Z')
            a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = char(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

bool ReportPicture(HGLOBAL picture, int32_t kind, ThumbItemInfo& info) {
    if (!DibValidateHandle(picture))
        return false;
    CDib dib;
    if (!dib.Attach(picture))
        return false;
    info.width = dib.GetWidth() < 0 ? -dib.GetWidth() : dib.GetWidth();
    info.height = dib.GetHeight() < 0 ? -dib.GetHeight() : dib.GetHeight();
    info.bitDepth = dib.GetBitCount();
    info.kind = kind;
    dib.Detach();
    return true;
}

int MakeThumbFromPicture(HGLOBAL thumbnail, HGLOBAL picture, int cellWidth, int cellHeight, int32_t kind,
                         ThumbItemInfo& info) {
    if (!thumbnail || !picture)
        return 1;
    CDib thumb;
    CDib source;
    if (!thumb.Attach(thumbnail) || !source.Attach(picture))
        return 1;
    const int32_t width = source.GetWidth();
    const int32_t height = source.GetHeight();
    RECT fit{};
    int result = 1;
    if (CalcFitRect(&fit, cellWidth, cellHeight, width, height, FALSE) == 0 &&
        DibStretch(thumb, 0, 0, fit.right - fit.left, fit.bottom - fit.top, source, 0, 0, width, height,
                   TRUE) == 0) {
        info.width = width;
        info.height = height;
        info.bitDepth = source.GetBitCount();
        info.kind = kind;
        result = 0;
    }
    thumb.Detach();
    source.Detach();
    return result;
}

namespace {
constexpr int kHalftone = 4;
std::atomic<int> g_stretchMode{kHalftone};
} // namespace

int GetLoaderStretchMode() {
    return g_stretchMode.load();
}
void SetLoaderStretchMode(int mode) {
    g_stretchMode.store(mode);
}
