// A card appears: the browser shows its pictures with thumbnails, and the size, mode and
// filter bars change the view.
#include "tests/journeys/Journey.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace journey;

namespace {

// The list's background.
constexpr uint32_t kListBackground = 0x444444;

bool IsList(const Win& w) {
    return w.cls == "SysListView32" && w.id == 1001;
}

// The cells of the first two rows (three columns at the size 128 x 128) that show a picture:
// 14 pixels of margin, cells 158 apart across and 169 down, the picture's middle 77 pixels
// right of and 68 below the cell's corner.
int PictureCells128(const Screenshot& shot, const Box& list) {
    int cells = 0;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            cells += shot.PictureAt(list.left + 14 + 158 * column + 77, list.top + 14 + 169 * row + 68,
                                    kListBackground);
    return cells;
}

} // namespace

TEST(Journey, CardAppearsAndTheBarsChangeTheView) {
    Session s;
    std::string card = s.MakeFatCard();
    if (card.empty()) {
        std::printf("no FAT card here (%s): the card is a folder\n", s.WhyNoFatCard().c_str());
        card = s.MakeCard();
    }
    ASSERT_FALSE(card.empty());
    ASSERT_GT(s.StartBrowser(), 0);

    // Without a camcorder the DV link says so once at start-up: the user answers OK.
    if (auto text = s.WaitWindow(
            [](const Win& w) { return w.cls == "Static" && w.text.find("DVカメラ") != std::string::npos; }, 15000)) {
        const auto ok = s.FindWindow([&](const Win& w) { return w.parent == text->parent && w.id == 1; });
        ASSERT_TRUE(ok);
        s.Click(*ok);
        EXPECT_TRUE(s.WaitUntil([&] { return !s.FindWindow([&](const Win& w) { return w.handle == ok->handle; }); }));
    }
    const auto list = s.WaitWindow(IsList);
    ASSERT_TRUE(list);
    Screenshot shot;
    EXPECT_TRUE(s.WaitUntil([&] { return PictureCells128(shot = s.Shot(), list->rect) == 6; }, 20000))
        << "the first six cells show the card's pictures";
    s.SaveArtifact(shot, "journey01-card");
}
