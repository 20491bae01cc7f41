// The browser as `make run` starts it: the real program on real windows (GTK on a private X
// server) on the sample card, whose pictures it shows, and a second start that ends at once
// and shows nothing. The journeys' harness (tests/journeys/Journey.h) gives the session.
#include "tests/journeys/Journey.h"

#include <gtest/gtest.h>

namespace {

using journey::Box;
using journey::Screenshot;

// The list's background, and the white of the folder tree and the bars' rows.
constexpr uint32_t kView = 0x444444, kBar = 0xFFFFFF;

// Pixels of the colour in the screen's middle part.
int Count(const Screenshot& s, uint32_t colour) {
    return s.Count(Box{100, 100, 920, 660}, colour, 4);
}

// The thumbnail cells of the first two rows (three columns at the frame's start size) that
// hold a picture.
int PictureCells(const Screenshot& s, const Box& view) {
    // The list's layout: 14 pixels of margin, cells 154 wide with 4 between them, rows
    // 169 apart, the picture's middle 68 pixels below the cell's top.
    int cells = 0;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            cells += s.PictureAt(view.left + 14 + 158 * column + 77, view.top + 14 + 169 * row + 68, kView);
    return cells;
}

TEST(Program, StartsOnRealWindowsAndASecondStartEndsShowingNothing) {
    journey::Session session;
    ASSERT_FALSE(session.MakeCard().empty());
    const pid_t browser = session.StartBrowser();
    ASSERT_GT(browser, 0);
    // Its start ends with the DV bar's, whose message (no camcorder here) would cover the
    // view; then the view shows the card's picture folder, the thumbnails coming in as
    // they are made.
    ASSERT_TRUE(session.WaitBrowserReady(browser));
    Screenshot screen;
    int pictures = 0;
    session.WaitUntil(
        [&] {
            screen = session.Shot();
            const Box view = screen.Bounds(kView);
            pictures = view.Empty() ? 0 : PictureCells(screen, view);
            return pictures == 6 && Count(screen, kBar) > 1000;
        },
        20000);
    session.SaveArtifact(screen, "marlquin-start");
    EXPECT_GT(Count(screen, kView), 1000) << "the view is drawn";
    EXPECT_GT(Count(screen, kBar), 1000) << "the folder tree and the bars are drawn";
    EXPECT_EQ(pictures, 6) << "the first six cells show the card's pictures";

    // A second start finds the first and ends at once, without a window of its own.
    const int viewBefore = Count(session.Shot(), kView);
    const size_t windowsBefore = session.Windows().size();
    const pid_t second = session.StartBrowser();
    ASSERT_GT(second, 0);
    EXPECT_EQ(session.WaitExit(second, 10000), 0) << "the second instance ended by itself";
    EXPECT_EQ(Count(session.Shot(), kView), viewBefore) << "and showed nothing";
    EXPECT_EQ(session.Windows().size(), windowsBefore);
}

} // namespace
