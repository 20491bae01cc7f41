// Three pictures selected in the browser go to the slide-show program through the action
// bar's slide-show button: the program starts, its list shows the three in order, its play
// button plays them over the whole screen, stepping on its timer; Escape ends the show, and
// closing the browser closes the slide-show program too.
#include "tests/journeys/BrowserPlaces.h"
#include "tests/journeys/Journey.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

using namespace journey;

namespace {


// A picture file decoded at a given size, read as 0xRRGGBB.
class Decoded {
  public:
    Decoded(const std::string& path, int width, int height)
        : p_(gdk_pixbuf_new_from_file_at_scale(path.c_str(), width, height, FALSE, nullptr)) {}
    ~Decoded() {
        if (p_)
            g_object_unref(p_);
    }
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    bool Valid() const { return p_ != nullptr; }
    uint32_t At(int x, int y) const {
        x = std::clamp(x, 0, gdk_pixbuf_get_width(p_) - 1);
        y = std::clamp(y, 0, gdk_pixbuf_get_height(p_) - 1);
        const guchar* q =
            gdk_pixbuf_read_pixels(p_) + y * gdk_pixbuf_get_rowstride(p_) + x * gdk_pixbuf_get_n_channels(p_);
        return uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
    }

  private:
    GdkPixbuf* p_;
};

// Whether the screen shows the picture over `box` (fitted to it exactly): nine points, each
// the mean of a small square, against the picture decoded at the box's size.
bool Shows(const Screenshot& shot, const Box& box, const Decoded& picture, int reach) {
    int matching = 0;
    for (double fy : {0.25, 0.5, 0.75})
        for (double fx : {0.25, 0.5, 0.75}) {
            const int x = int(box.Width() * fx), y = int(box.Height() * fy);
            const uint32_t got = Mean([&](int px, int py) { return shot.At(box.left + px, box.top + py); }, x, y, reach);
            const uint32_t want = Mean([&](int px, int py) { return picture.At(px, py); }, x, y, reach);
            matching += Near(got, want, 40);
        }
    return matching == 9;
}

// Whether the process has ended: gone, or a zombie its parent did not reap yet.
bool Ended(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return true;
    const size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() &&
           (stat[paren + 2] == 'Z' || stat[paren + 2] == 'X');
}

// The slide-show program is started by the browser, not by the session: a failing journey
// must not leave it running.
struct EndsWithTheTest {
    pid_t pid = 0;
    ~EndsWithTheTest() {
        if (pid > 0 && !Ended(pid))
            kill(pid, SIGTERM);
    }
};

} // namespace

TEST(Journey, TheSelectionPlaysInTheSlideShowWhichClosesWithTheBrowser) {
    Session s;
    const std::string card = s.MakeCard();
    ASSERT_FALSE(card.empty());
    const std::string folder = card + "/DCIM/100MARLQ";
    const pid_t browser = s.StartBrowser();
    ASSERT_GT(browser, 0);
    ASSERT_TRUE(s.WaitBrowserReady(browser)) << "the browser did not come up";
    ASSERT_TRUE(WaitCardFolderInTree(s, browser)) << "the folder pane did not select the card's folder";
    const std::optional<Win> list = WaitThumbList(s, browser);
    ASSERT_TRUE(list) << "the browser shows no thumbnail list";
    const ThumbGrid grid{list->rect, 128};
    ASSERT_TRUE(WaitThumbnails(s, *list, 6)) << "the card's first pictures have no thumbnails";

    // IM000002, IM000004 and IM000006: a click and two Ctrl-clicks.
    s.Click(grid.PictureX(1), grid.PictureY(1));
    s.ClickWith("ctrl", grid.PictureX(3), grid.PictureY(3));
    s.ClickWith("ctrl", grid.PictureX(5), grid.PictureY(5));
    s.WaitSettled();
    const std::vector<std::string> chosen{"IM000002.JPG", "IM000004.JPG", "IM000006.JPG"};

    // The action bar's slide-show button (1149).
    const std::optional<Win> button =
        s.WaitWindow([&](const Win& w) { return w.pid == browser && w.id == 1149 && w.parent != 0; });
    ASSERT_TRUE(button) << "no slide-show button on the action bar";
    s.Click(*button);
    // The slide show's list view: the parent of its play button (1213).
    const std::optional<Win> play =
        s.WaitWindow([&](const Win& w) { return w.pid != browser && w.id == 1213 && w.parent != 0; }, 20000);
    ASSERT_TRUE(play) << "the slide-show program did not come up";
    EndsWithTheTest guard{play->pid};
    const pid_t show = play->pid;

    // The list: the three pictures in the slots 1-3 in the browser's order, 4 and 5 empty.
    // A slot's 64 x 64 thumbnail stands at its corner (layout 1300: slots 78 apart from
    // (8, 16)), the picture fitted and centred in it; the play button sits at (8, 114).
    const int viewLeft = play->rect.left - 8, viewTop = play->rect.top - 114;
    auto slot = [&](int i) {
        const int left = viewLeft + 8 + 78 * i, top = viewTop + 16;
        return Box{left, top + 8, left + 64, top + 56}; // a 4:3 picture in the 64 x 64 square
    };
    std::vector<std::unique_ptr<Decoded>> thumbs;
    for (const std::string& name : chosen) {
        thumbs.push_back(std::make_unique<Decoded>(folder + "/" + name, 64, 48));
        ASSERT_TRUE(thumbs.back()->Valid()) << name;
    }
    Screenshot listShot;
    const bool listed = s.WaitUntil(
        [&] {
            listShot = s.Shot();
            for (int i = 0; i < 3; ++i)
                if (!Shows(listShot, slot(i), *thumbs[size_t(i)], 1))
                    return false;
            return true;
        },
        15000);
    s.SaveArtifact(listShot, "slideshow-list");
    EXPECT_TRUE(listed) << "the list does not show the three pictures in order";
    for (int i = 3; i < 5; ++i)
        for (size_t t = 0; t < thumbs.size(); ++t)
            EXPECT_FALSE(Shows(listShot, slot(i), *thumbs[t], 1)) << "slot " << i + 1 << " is empty";

    // Play: a window of the slide show covers the whole screen, the first picture on it.
    s.Click(*play);
    const Screenshot screen = s.Shot();
    const Box whole{0, 0, screen.Width(), screen.Height()};
    const std::optional<Win> full = s.WaitWindow(
        [&](const Win& w) {
            return w.pid == show && w.parent == 0 && w.rect.left == 0 && w.rect.top == 0 &&
                   w.rect.right == whole.right && w.rect.bottom == whole.bottom;
        },
        15000);
    ASSERT_TRUE(full) << "no window covers the screen";
    // The card's pictures are 4:3 like the screen: fitted, each covers all of it.
    std::vector<std::unique_ptr<Decoded>> slides;
    for (const std::string& name : chosen)
        slides.push_back(std::make_unique<Decoded>(folder + "/" + name, whole.right, whole.bottom));
    Screenshot slideShot;
    const bool first = s.WaitUntil(
        [&] {
            slideShot = s.Shot();
            return Shows(slideShot, whole, *slides[0], 4);
        },
        10000);
    s.SaveArtifact(slideShot, "slideshow-slide");
    EXPECT_TRUE(first) << "the first slide is not IM000002.JPG over the whole screen";
    // The show steps on its timer (five seconds a slide): the second picture follows.
    EXPECT_TRUE(s.WaitUntil([&] { return Shows(s.Shot(), whole, *slides[1], 4); }, 15000))
        << "the show did not go on to IM000004.JPG";

    // Escape ends the show; the slide-show program's frame stays.
    s.Key("Escape");
    EXPECT_TRUE(s.WaitUntil(
        [&] {
            for (const Win& w : s.Windows())
                if (w.pid == show && w.parent == 0 && w.rect.left == 0 && w.rect.top == 0 &&
                    w.rect.right == whole.right && w.rect.bottom == whole.bottom)
                    return false;
            return true;
        },
        10000))
        << "Escape did not end the show";
    ASSERT_FALSE(Ended(show));

    // The browser's close button (1131, on its caption bar): both programs end.
    const std::optional<Win> close =
        s.WaitWindow([&](const Win& w) { return w.pid == browser && w.id == 1131 && w.parent != 0; });
    ASSERT_TRUE(close);
    s.Click(*close);
    EXPECT_EQ(s.WaitExit(browser, 20000), 0) << "the browser did not end";
    EXPECT_TRUE(s.WaitUntil([&] { return Ended(show); }, 15000)) << "the slide-show program still runs";
    s.SaveArtifact(s.Shot(), "journey06-closed");
}
