// Steps of the browser that several journeys take: waiting for its start to be over, where
// the thumbnail list draws its cells, and choosing an item of the menu bar's menus.
#pragma once

#include "tests/journeys/Journey.h"

#include <set>
#include <string>

namespace steps {

// The start is over once the main frame's title names the DV bar's capture folder (the DV
// bar's start is done), the splash is gone and no box is up. The boxes the start shows
// (the DV bar's word that no camcorder answers, the folder pane's that there is no card)
// are answered OK, as a user does; `noCardBox` says the start must show the latter.
// The main frame, or nothing after `ms`.
inline std::optional<journey::Win> WaitForStart(journey::Session& s, pid_t browser, bool noCardBox = false,
                                               int ms = 30000) {
    using journey::Win;
    bool cardAnswered = false;
    std::optional<Win> frame;
    s.WaitUntil(
        [&] {
            frame.reset();
            const std::vector<Win> all = s.Windows();
            bool others = false;
            for (const Win& w : all) {
                if (w.pid != browser)
                    continue;
                const bool noCamera = w.cls == "Static" && w.text.find("DVカメラ") != std::string::npos;
                const bool noCard = w.cls == "Static" && w.text.find("メモリーカードが見つかりません") != std::string::npos;
                if (noCamera || noCard) {
                    for (const Win& b : all)
                        if (b.pid == browser && b.parent == w.parent && b.cls == "Button" && b.id == 1) {
                            s.Click(b);
                            // Once: a second click would land on what lies under the box.
                            s.WaitUntil([&] { return !s.FindWindow([&](const Win& x) { return x.handle == b.handle; }); });
                        }
                    cardAnswered = cardAnswered || noCard;
                    return false;
                }
                if (w.parent != 0)
                    continue;
                if (w.cls == "AfxFrameOrView" && w.text.find("[DV]") != std::string::npos)
                    frame = w;
                else
                    others = true;
            }
            return frame && !others && (cardAnswered || !noCardBox);
        },
        ms);
    if (frame && noCardBox && !cardAnswered)
        frame.reset();
    return frame;
}

// The thumbnail list's cells (the harness's ThumbGrid), with a denser look at a cell's
// picture that also takes pictures of few colours (a DV still's colour bars).
struct Cells : journey::ThumbGrid {
    // A picture in the middle of the cell: at least `colours` colours and hardly any of the
    // list's background.
    bool ShowsPicture(const journey::Screenshot& shot, int index, size_t colours = 12) const {
        std::set<uint32_t> seen;
        int samples = 0, plain = 0;
        const int x = PictureX(index), y = PictureY(index), w = side * 3 / 10, h = side * 3 / 20;
        for (int py = y - h; py <= y + h; py += 2)
            for (int px = x - w; px <= x + w; px += 2) {
                const uint32_t c = shot.At(px, py);
                seen.insert(c);
                plain += c == kBackground;
                ++samples;
            }
        return seen.size() >= colours && plain * 10 < samples;
    }
    int Pictures(const journey::Screenshot& shot, int count) const {
        int n = 0;
        for (int i = 0; i < count; ++i)
            n += ShowsPicture(shot, i);
        return n;
    }
};

// Waits until the folder pane has looked for the card (a moment after the start) and opened
// its tree (the SysTreeView32 of id 3000) down to the card's picture folder: the tree has a
// sixth row (desktop, computer, a disk, the card, DCIM, the picture folder). Until then the
// pane may still select the card's folder, which opens it in the view again.
inline bool WaitForCardInTree(journey::Session& s, int ms = 15000) {
    using journey::Win;
    const auto tree = s.WaitWindow([](const Win& w) { return w.cls == "SysTreeView32" && w.id == 3000; });
    if (!tree)
        return false;
    // Rows 18 pixels apart from 8 below the tree's top.
    const int y = tree->rect.top + 8 + 5 * 18;
    const journey::Box row{tree->rect.left + 8, y - 6, tree->rect.left + 200, y + 6};
    return s.WaitUntil(
        [&] {
            const journey::Screenshot shot = s.Shot();
            const int samples = (row.Width() / 2) * (row.Height() / 2);
            return samples - shot.Count(row, 0xFFFFFF, 2) > 20;
        },
        ms);
}

// The menu bar's menus: button `menu` (0 File, 1 Edit, 2 View, 3 Tools, 4 Help) opens its
// menu; the item is `item` rows of 22 pixels and `separators` separators of 8 pixels down.
// False when the menu did not open.
inline bool ChooseMenuItem(journey::Session& s, int menu, int item, int separators) {
    using journey::Win;
    const auto bar = s.FindWindow([](const Win& w) { return w.cls == "MqMenuBar"; });
    if (!bar)
        return false;
    s.Click(bar->rect.left + 32 + 62 * menu, bar->rect.CenterY());
    const auto popup = s.WaitWindow([](const Win& w) { return w.parent == 0 && w.cls == "MqMenuPopup"; }, 5000);
    if (!popup)
        return false;
    s.ClickIn(*popup, popup->rect.left + 40, popup->rect.top + 12 + 22 * item + 8 * separators);
    return true;
}

} // namespace steps
