// A picture is turned a quarter right from the thumbnail's context menu: the file on the
// disk decodes to the old picture turned, and its thumbnail in the view turns with it.
#include "tests/journeys/Journey.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace journey;

namespace {

// A decoded picture as it is shown (its Exif orientation applied); owns the pixbuf.
struct Picture {
    GdkPixbuf* pixels = nullptr;
    explicit Picture(GdkPixbuf* p = nullptr) : pixels(p) {}
    Picture(Picture&& o) noexcept : pixels(o.pixels) { o.pixels = nullptr; }
    Picture& operator=(Picture&& o) noexcept {
        std::swap(pixels, o.pixels);
        return *this;
    }
    ~Picture() {
        if (pixels)
            g_object_unref(pixels);
    }
    int Width() const { return pixels ? gdk_pixbuf_get_width(pixels) : 0; }
    int Height() const { return pixels ? gdk_pixbuf_get_height(pixels) : 0; }
    uint32_t At(int x, int y) const {
        const guchar* p = gdk_pixbuf_read_pixels(pixels) + y * gdk_pixbuf_get_rowstride(pixels) +
                          x * gdk_pixbuf_get_n_channels(pixels);
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    Picture Scaled(int w, int h) const { return Picture(gdk_pixbuf_scale_simple(pixels, w, h, GDK_INTERP_BILINEAR)); }
    Picture TurnedRight() const { return Picture(gdk_pixbuf_rotate_simple(pixels, GDK_PIXBUF_ROTATE_CLOCKWISE)); }
};

Picture Decode(const std::string& path) {
    GError* error = nullptr;
    GdkPixbuf* raw = gdk_pixbuf_new_from_file(path.c_str(), &error);
    if (!raw) {
        ADD_FAILURE() << path << ": " << (error ? error->message : "cannot decode");
        if (error)
            g_error_free(error);
        return Picture();
    }
    Picture shown(gdk_pixbuf_apply_embedded_orientation(raw));
    g_object_unref(raw);
    return shown;
}

int Difference(uint32_t a, uint32_t b) {
    return (std::abs(int(a >> 16) - int(b >> 16)) + std::abs(int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF)) +
            std::abs(int(a & 0xFF) - int(b & 0xFF))) /
           3;
}

// The mean difference per channel between two pictures of one size, on a 24 x 24 grid.
double MeanDifference(const Picture& a, const Picture& b) {
    double sum = 0;
    int n = 0;
    for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 24; ++i) {
            const int x = (2 * i + 1) * a.Width() / 48, y = (2 * j + 1) * a.Height() / 48;
            sum += Difference(a.At(x, y), b.At(x, y));
            ++n;
        }
    return sum / n;
}

// The mean difference between the screen in `area` and the picture scaled to it, on a grid
// inside the area (its edges, where the thumbnail's frame and shadow meet, left out).
double ScreenDifference(const Screenshot& shot, const Box& area, const Picture& picture) {
    const Picture scaled = picture.Scaled(area.Width(), area.Height());
    double sum = 0;
    int n = 0;
    for (int j = 1; j < 15; ++j)
        for (int i = 1; i < 15; ++i) {
            const int x = i * area.Width() / 15, y = j * area.Height() / 15;
            sum += Difference(shot.At(area.left + x, area.top + y), scaled.At(x, y));
            ++n;
        }
    return sum / n;
}

// Where the list draws a picture of w x h in a 128 x 128 cell: scaled to fit the square
// 13 pixels in from the cell's left and 4 down from its top, and centred in it.
Box ThumbnailArea(const Box& cell, int w, int h) {
    const int tw = w >= h ? 128 : 128 * w / h, th = w >= h ? 128 * h / w : 128;
    const int left = cell.left + 13 + (128 - tw) / 2, top = cell.top + 4 + (128 - th) / 2;
    return Box{left, top, left + tw, top + th};
}

} // namespace

TEST(Journey, RotatePictureFromItsContextMenu) {
    Session s;
    const std::string card = s.MakeAnyCard();
    ASSERT_FALSE(card.empty());
    const std::string path = card + "/DCIM/100MARLQ/IM000001.JPG";
    const Picture before = Decode(path);
    ASSERT_GT(before.Width(), before.Height()) << "the first picture lies on its side";
    const auto cardBefore = TreeSums(card);

    const pid_t browser = s.StartBrowser();
    ASSERT_GT(browser, 0);
    ASSERT_TRUE(s.WaitBrowserReady(browser));
    const auto list = s.FindWindow([](const Win& w) { return w.cls == "SysListView32" && w.id == 1001; });
    ASSERT_TRUE(list);
    const ThumbGrid grid{list->rect, 128};
    Screenshot shot;
    ASSERT_TRUE(s.WaitUntil([&] { return grid.Pictures(shot = s.Shot(), 6) == 6; }, 20000));
    const Box wide = ThumbnailArea(grid.Cell(0), before.Width(), before.Height());
    EXPECT_LT(ScreenDifference(shot, wide, before), 20) << "the thumbnail shows the picture";

    // The right button selects the cell and opens the list's context menu; "回転" (its
    // twelfth line, after three separators) opens the turns beside it; "右へ 90 度".
    s.Click(grid.PictureX(0), grid.PictureY(0), 3);
    const auto menu = s.WaitWindow([](const Win& w) { return w.parent == 0 && w.cls == "MqMenuPopup"; }, 5000);
    ASSERT_TRUE(menu) << "the context menu opened";
    const int rotateY = menu->rect.top + 212;
    s.MoveTo(menu->rect.left + 40, rotateY);
    const auto turns = s.WaitWindow(
        [&](const Win& w) {
            return w.parent == 0 && w.cls == "MqMenuPopup" && w.handle != menu->handle &&
                   w.rect.top == rotateY - 12;
        },
        5000);
    ASSERT_TRUE(turns) << "the turns opened beside 回転";
    s.MoveTo(turns->rect.left + 30, turns->rect.top + 12);
    s.SaveArtifact(s.Shot(), "journey03-menu");
    s.ClickIn(*turns, turns->rect.left + 30, turns->rect.top + 12);

    // The file is rewritten with the picture turned a quarter right.
    Picture after;
    EXPECT_TRUE(s.WaitUntil([&] {
        if (FileSum(path) == cardBefore.at("DCIM/100MARLQ/IM000001.JPG"))
            return false;
        after = Decode(path);
        return after.Width() == before.Height() && after.Height() == before.Width();
    })) << "the file holds a picture standing upright";
    ASSERT_EQ(after.Width(), before.Height());
    const Picture expected = before.TurnedRight();
    const double right = MeanDifference(after, expected);
    const double left = MeanDifference(after, Picture(gdk_pixbuf_rotate_simple(before.pixels,
                                                                               GDK_PIXBUF_ROTATE_COUNTERCLOCKWISE)));
    EXPECT_LT(right, 6) << "the old picture turned right, within the loss of compression";
    EXPECT_GT(left, right * 3) << "and not turned left";
    // Nothing else on the card changed.
    auto cardAfter = TreeSums(card);
    cardAfter.erase("DCIM/100MARLQ/IM000001.JPG");
    auto cardExpected = cardBefore;
    cardExpected.erase("DCIM/100MARLQ/IM000001.JPG");
    EXPECT_EQ(cardAfter, cardExpected);

    // The thumbnail follows: upright in its cell, showing the turned picture.
    const Box tall = ThumbnailArea(grid.Cell(0), after.Width(), after.Height());
    EXPECT_TRUE(s.WaitUntil([&] { return ScreenDifference(shot = s.Shot(), tall, after) < 20; }))
        << "the thumbnail shows the turned picture";
    EXPECT_GT(ScreenDifference(shot, wide, before), 30) << "the old thumbnail is gone";
    EXPECT_TRUE(grid.ShowsPicture(shot, 1)) << "its neighbour is still drawn";
    s.SaveArtifact(shot, "journey03-rotate");
    EXPECT_EQ(s.WaitExit(browser, 0), -1) << "the browser still runs";
}
