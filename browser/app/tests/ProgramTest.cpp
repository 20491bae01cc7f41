// The browser as `make run` starts it: the real program on real windows (GTK on a private X
// server) on the sample card, whose pictures it shows, and a second start that ends at once
// and shows nothing.
#include "browser/app/tests/ProgramFixture.h"

#include <set>

namespace {

using namespace programtest;

// The thumbnail cells of the first two rows (three columns at the frame's start size) that
// hold a picture: around the middle of the cell's picture many colours and little of the
// background. A cell left blank, or an icon, does not count.
int PictureCells(const Screen& s, const Box& view) {
    // The list's layout: 14 pixels of margin, cells 154 wide with 4 between them, rows
    // 169 apart, the picture's middle 68 pixels below the cell's top.
    int cells = 0;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            const int cx = view.left + 14 + 158 * column + 77, cy = view.top + 14 + 169 * row + 68;
            std::set<uint32_t> colours;
            int background = 0, samples = 0;
            for (int y = cy - 20; y <= cy + 20; y += 4)
                for (int x = cx - 40; x <= cx + 40; x += 4) {
                    const uint32_t c = s.At(x, y);
                    colours.insert(c);
                    background += c == kView;
                    ++samples;
                }
            cells += colours.size() >= 12 && background * 10 < samples;
        }
    return cells;
}

TEST_F(Program, StartsOnRealWindowsAndASecondStartEndsShowingNothing) {
    browser_ = Spawn({BinDir() + "/Marlquin"});
    ASSERT_GT(browser_, 0);
    // The view opens the card's picture folder; the thumbnails come in as they are made.
    std::unique_ptr<Screen> screen;
    int pictures = 0;
    for (int i = 0; i < 400; ++i) {
        screen = Shot();
        const Box view = ViewBox(*screen);
        pictures = view.Empty() ? 0 : PictureCells(*screen, view);
        if (pictures == 6 && Count(*screen, kBar) > 1000)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    mkdir("test-artifacts", 0755);
    gdk_pixbuf_save(screen->pixels, "test-artifacts/marlquin-start.png", "png", nullptr, nullptr);
    EXPECT_GT(Count(*screen, kView), 1000) << "the view is drawn";
    EXPECT_GT(Count(*screen, kBar), 1000) << "the folder tree and the bars are drawn";
    EXPECT_EQ(pictures, 6) << "the first six cells show the card's pictures";

    // A second start finds the first and ends at once, without a window of its own.
    const int viewBefore = Count(*Shot(), kView);
    const pid_t second = Spawn({BinDir() + "/Marlquin"});
    ASSERT_GT(second, 0);
    EXPECT_EQ(WaitEnd(second, 10000), 0) << "the second instance ended by itself";
    EXPECT_EQ(Count(*Shot(), kView), viewBefore) << "and showed nothing";
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
