// A card appears: the browser shows its pictures with thumbnails, and the size, mode and
// filter bars change the view.
#include "tests/journeys/Journey.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace journey;

namespace {

bool IsList(const Win& w) {
    return w.cls == "SysListView32" && w.id == 1001;
}

std::function<bool(const Win&)> Control(int id) {
    return [id](const Win& w) { return w.parent != 0 && w.id == id; };
}

// The thumbnail-size bar's box (1145) and display buttons (1146-1148, thumbnails,
// thumbnails with details, details), the mode bar's filter buttons (1132 all ... 1139).
constexpr int kSizeBox = 1145, kThumbnails = 1146, kWithDetails = 1147, kDetails = 1148;
constexpr int kFilterAll = 1132, kFilterBmp = 1134, kFilterSelected = 1138;

} // namespace

TEST(Journey, CardAppearsAndTheBarsChangeTheView) {
    Session s;
    const std::string card = s.MakeAnyCard();
    ASSERT_FALSE(card.empty());
    const pid_t browser = s.StartBrowser();
    ASSERT_GT(browser, 0);
    ASSERT_TRUE(s.WaitBrowserReady(browser));
    const auto list = s.WaitWindow(IsList);
    ASSERT_TRUE(list);

    // The card's picture folder (16 pictures) is shown, its thumbnails at 128 x 128: three
    // columns, the first two rows on the screen.
    ThumbGrid at128{list->rect, 128}, at64{list->rect, 64};
    ASSERT_EQ(at128.Columns(), 3);
    ASSERT_EQ(at64.Columns(), 5);
    Screenshot shot;
    EXPECT_TRUE(s.WaitUntil([&] { return at128.Pictures(shot = s.Shot(), 6) == 6; }, 20000))
        << "the first six cells show the card's pictures";
    s.SaveArtifact(shot, "journey01-card-128");
    EXPECT_LT(at64.Pictures(shot, 15), 10) << "not yet in the small cells";

    // The size box: its button opens the list of sizes, which rolls down below it; the
    // third, 64 x 64, is chosen.
    const auto box = s.FindWindow(Control(kSizeBox));
    ASSERT_TRUE(box);
    s.Click(box->rect.right - 8, box->rect.CenterY());
    const auto sizes = s.WaitWindow([&](const Win& w) {
        return w.parent == 0 && w.pid == browser && w.rect.left == box->rect.left && w.rect.top == box->rect.bottom;
    });
    ASSERT_TRUE(sizes) << "the list of sizes opened below the box";
    const int row = sizes->rect.Height() / 5;
    s.ClickIn(*sizes, sizes->rect.left + 20, sizes->rect.top + 2 * row + row / 2);
    EXPECT_TRUE(s.WaitUntil([&] { return !s.FindWindow([&](const Win& w) { return w.handle == sizes->handle; }); }))
        << "the list closed";
    EXPECT_TRUE(s.WaitUntil([&] { return at64.Pictures(shot = s.Shot(), 15) == 15; }))
        << "five columns of 64 x 64 thumbnails, the first three rows full";
    s.SaveArtifact(shot, "journey01-card-64");

    // The display buttons: details (a list with a header, no thumbnails), thumbnails with
    // details (one picture a row), and back to thumbnails.
    s.Click(*s.FindWindow(Control(kDetails)));
    EXPECT_TRUE(s.WaitWindow([](const Win& w) { return w.cls == "SysHeader32"; }, 5000)) << "the details' header";
    EXPECT_TRUE(s.WaitUntil([&] { return at64.Pictures(shot = s.Shot(), 15) == 0; })) << "no thumbnails";
    s.SaveArtifact(shot, "journey01-card-details");

    s.Click(*s.FindWindow(Control(kWithDetails)));
    EXPECT_TRUE(s.WaitUntil([&] { return !s.FindWindow([](const Win& w) { return w.cls == "SysHeader32"; }); }));
    // One cell a row, as wide as the list, 154 high, the picture 128 x 128 at its left.
    auto withDetails = [&](int index) {
        return shot.PictureAt(list->rect.left + 14 + 77, list->rect.top + 14 + index * 169 + 77, ThumbGrid::kBackground,
                              38, 19);
    };
    EXPECT_TRUE(s.WaitUntil([&] {
        shot = s.Shot();
        // Where the second thumbnail of a row was, the first one's details are written:
        // text has far fewer colours than a picture.
        const Box details{at128.PictureX(1) - 40, at128.PictureY(1) - 20, at128.PictureX(1) + 40,
                          at128.PictureY(1) + 20};
        return withDetails(0) && withDetails(1) && shot.Colours(details, 1) < 300;
    })) << "the pictures one under the other";
    s.SaveArtifact(shot, "journey01-card-with-details");

    s.Click(*s.FindWindow(Control(kThumbnails)));
    EXPECT_TRUE(s.WaitUntil([&] { return at64.Pictures(shot = s.Shot(), 15) == 15; }))
        << "the thumbnails again, at the size chosen";

    // The filters: BMP leaves nothing of the card's JPEG pictures; "selected" leaves the
    // two pictures selected; all brings every picture back.
    s.Click(*s.FindWindow(Control(kFilterBmp)));
    EXPECT_TRUE(s.WaitUntil([&] {
        shot = s.Shot();
        return at64.Pictures(shot, 15) == 0 && shot.Count(list->rect, ThumbGrid::kBackground, 4) * 10 >
                                                   (list->rect.Width() / 4) * (list->rect.Height() / 4) * 8;
    })) << "an empty list";
    s.SaveArtifact(shot, "journey01-card-bmp");
    s.Click(*s.FindWindow(Control(kFilterAll)));
    EXPECT_TRUE(s.WaitUntil([&] { return at64.Pictures(shot = s.Shot(), 15) == 15; }));

    s.Click(at64.PictureX(1), at64.PictureY(1));
    s.ClickWith("ctrl", at64.PictureX(3), at64.PictureY(3));
    s.Click(*s.FindWindow(Control(kFilterSelected)));
    EXPECT_TRUE(s.WaitUntil([&] {
        shot = s.Shot();
        return at64.ShowsPicture(shot, 0) && at64.ShowsPicture(shot, 1) && at64.Pictures(shot, 15) == 2;
    })) << "the two selected pictures only";
    s.SaveArtifact(shot, "journey01-card");
    EXPECT_EQ(s.WaitExit(browser, 0), -1) << "the browser still runs";
}
