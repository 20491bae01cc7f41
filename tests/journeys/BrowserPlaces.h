// Where journeys 4 to 6 click in the browser: the windows come from the programs' window
// maps, the places inside a window that draws its parts itself (the menu bar's buttons)
// from the programs' fixed layouts (layout table 152).
#pragma once

#include "tests/journeys/Journey.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace journey {

// Each channel within `tolerance`.
inline bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The mean colour of the (2r+1)^2 pixels around (x, y).
template <class At> inline uint32_t Mean(At at, int x, int y, int r) {
    long sum[3] = {0, 0, 0}, n = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const uint32_t c = at(x + dx, y + dy);
            sum[0] += (c >> 16) & 0xFF;
            sum[1] += (c >> 8) & 0xFF;
            sum[2] += c & 0xFF;
            ++n;
        }
    return uint32_t(sum[0] / n) << 16 | uint32_t(sum[1] / n) << 8 | uint32_t(sum[2] / n);
}

// Waits until the folder pane has looked for the card (shortly after start-up) and shows
// its picture folder selected in the tree, in the highlight colour: until then the pane
// may still select the folder again, which reopens the view and drops its selection.
inline bool WaitCardFolderInTree(Session& s, pid_t pid, int ms = 20000) {
    constexpr uint32_t kHighlight = 0x000080;
    return s.WaitUntil(
        [&] {
            const std::optional<Win> tree =
                s.FindWindow([&](const Win& w) { return w.pid == pid && w.cls == "SysTreeView32" && w.id == 3000; });
            return tree && s.Shot().Count(tree->rect, kHighlight) > 40;
        },
        ms);
}

// The thumbnail list of the browser `pid` (control 1001 of its view).
inline std::optional<Win> WaitThumbList(Session& s, pid_t pid, int ms = 20000) {
    return s.WaitWindow([&](const Win& w) { return w.pid == pid && w.cls == "SysListView32" && w.id == 1001; },
                        ms);
}

// Waits until the first `count` cells of the list (128-pixel thumbnails) show pictures.
inline bool WaitThumbnails(Session& s, const Win& list, int count, int ms = 30000) {
    const ThumbGrid grid{list.rect, 128};
    return s.WaitUntil([&] { return grid.Pictures(s.Shot(), count) == count; }, ms);
}

// The child window `id` of the top-level window `top`'s tree (its direct children first).
inline std::optional<Win> ChildOf(Session& s, const Win& top, int id) {
    const std::vector<Win> all = s.Windows();
    std::vector<uint64_t> tree{top.handle};
    for (size_t i = 0; i < tree.size(); ++i)
        for (const Win& w : all)
            if (w.pid == top.pid && w.parent == tree[i]) {
                if (w.id == id)
                    return w;
                tree.push_back(w.handle);
            }
    return std::nullopt;
}

// The top-level windows shown now, for a failing test's message.
inline std::string TopLevels(Session& s) {
    std::string out;
    for (const Win& w : s.Windows())
        if (w.parent == 0)
            out += std::to_string(w.pid) + " " + w.cls + " '" + w.text + "' " + std::to_string(w.rect.left) + "," +
                   std::to_string(w.rect.top) + " " + std::to_string(w.rect.right) + "," +
                   std::to_string(w.rect.bottom) + "\n";
    return out;
}

// A top-level window of the program `pid` whose text is `text`.
inline std::optional<Win> WaitTopLevel(Session& s, pid_t pid, const std::string& text, int ms = 15000) {
    return s.WaitWindow([&](const Win& w) { return w.pid == pid && w.parent == 0 && w.text == text; }, ms);
}

// Opens menu `index` of the browser's menu bar (bar 133): the buttons are 60 x 20, 62
// apart, 3 and 2 pixels in from the bar's corner.
inline void OpenBrowserMenu(Session& s, pid_t pid, int index) {
    const std::optional<Win> bar =
        s.WaitWindow([&](const Win& w) { return w.pid == pid && w.cls == "MqMenuBar" && w.id == 133; });
    if (bar)
        s.Click(bar->rect.left + 3 + 62 * index + 30, bar->rect.top + 2 + 10);
}

// The upper or lower half of a spin control.
inline void ClickSpin(Session& s, const Win& spin, bool upper) {
    s.Click(spin.rect.CenterX(), upper ? spin.rect.top + 3 : spin.rect.bottom - 4);
}

} // namespace journey
