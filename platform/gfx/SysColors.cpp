#include "platform/gfx/SysColors.h"

#include "platform/gfx/Brush.h"

#include <array>

namespace {

constexpr int kColorCount = 31;

// The classic desktop scheme.
constexpr std::array<COLORREF, kColorCount> kColors = {
    RGB(192, 192, 192), // scroll bar
    RGB(0, 128, 128),   // desktop
    RGB(0, 0, 128),     // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(192, 192, 192), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(192, 192, 192), // active border
    RGB(192, 192, 192), // inactive border
    RGB(128, 128, 128), // application workspace
    RGB(0, 0, 128),     // highlight
    RGB(255, 255, 255), // highlight text
    RGB(192, 192, 192), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(192, 192, 192), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(0, 0, 0),       // 3-D dark shadow
    RGB(223, 223, 223), // 3-D light
    RGB(0, 0, 0),       // tool-tip text
    RGB(255, 255, 225), // tool-tip background
    RGB(192, 192, 192), // (unused)
    RGB(0, 0, 255),     // hot-tracked item
    RGB(16, 132, 208),  // active caption gradient
    RGB(181, 181, 181), // inactive caption gradient
    RGB(0, 0, 128),     // menu highlight
    RGB(192, 192, 192), // menu bar
};

} // namespace

COLORREF GetSysColor(int index) {
    if (index < 0 || index >= kColorCount)
        return 0;
    return kColors[size_t(index)];
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kColorCount)
        return nullptr;
    static const std::array<gfx::Brush*, kColorCount> brushes = [] {
        std::array<gfx::Brush*, kColorCount> b{};
        for (int i = 0; i < kColorCount; ++i) {
            b[size_t(i)] = new gfx::Brush;
            b[size_t(i)]->color = kColors[size_t(i)];
            b[size_t(i)]->markStock();
            gfx::HandleTable::instance().add(b[size_t(i)]);
        }
        return b;
    }();
    return brushes[size_t(index)]->handleAs<HBRUSH>();
}
