// The screen of a test's private X server as a user sees it, taken with ImageMagick's
// `import` (another program, as a screenshot tool would be): the picture is kept as a PNG
// to look at and read back as a binary portable pixmap.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace test {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    bool Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int maxval = 0;
        if (!(in >> magic >> width >> height >> maxval) || magic != "P6" || maxval != 255 || width <= 0 ||
            height <= 0 || width > 8192 || height > 8192)
            return false;
        in.get();
        rgb.resize(size_t(width) * size_t(height) * 3);
        return bool(in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size())));
    }
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return COLORREF(0xFFFFFFFF);
        const unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return RGB(p[0], p[1], p[2]);
    }
};

// Runs a fixed command of the test (no outside input reaches it), its output dropped.
inline bool RunQuiet(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace test
