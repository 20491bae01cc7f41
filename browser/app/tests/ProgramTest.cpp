// The browser as `make run` starts it: the real program on real windows (GTK on a private X
// server) on the sample card, whose pictures it shows, and a second start that ends at once
// and shows nothing.
#include "platform/base/Paths.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/ui/backend/gtk/tests/XvfbSession.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

std::string BinDir() {
    return GetExecutableFolder();
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// Waits at most `ms` for the process to end; its exit status, or -1 when it did not end.
int WaitEnd(pid_t pid, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

struct Screen {
    GdkPixbuf* pixels = nullptr;
    ~Screen() {
        if (pixels)
            g_object_unref(pixels);
    }
    uint32_t At(int x, int y) const {
        const guchar* p = gdk_pixbuf_get_pixels(pixels) + y * gdk_pixbuf_get_rowstride(pixels) +
                          x * gdk_pixbuf_get_n_channels(pixels);
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
};

std::unique_ptr<Screen> Shot() {
    auto s = std::make_unique<Screen>();
    GdkWindow* root = gdk_get_default_root_window();
    s->pixels =
        gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    return s;
}

// Pixels of the colour in the screen's middle part.
int Count(const Screen& s, uint32_t colour) {
    int n = 0;
    for (int y = 100; y < 660; y += 4)
        for (int x = 100; x < 920; x += 4)
            n += s.At(x, y) == colour;
    return n;
}

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(test::XvfbSession::Display().empty()) << "no X server";
        ASSERT_NE(gdk_display_open(test::XvfbSession::Display().c_str()), nullptr);
        chmod(runtime_.path().c_str(), 0700);
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
        setenv("HOME", home_.path().c_str(), 1);
        card_ = home_ / "card";
        ASSERT_EQ(WaitEnd(Spawn({BinDir() + "/sample-card", card_}), 20000), 0);
        const std::string table = home_ / "volumes.txt";
        std::ofstream(table) << "system\t/\t\nremovable\t" << card_ << "\tSAMPLE\n";
        setenv("MQ_VOLUME_TABLE", table.c_str(), 1);
    }
    void TearDown() override {
        if (browser_ > 0) {
            kill(browser_, SIGTERM);
            WaitEnd(browser_, 5000);
        }
    }

    TempFolder config_, runtime_, home_;
    std::string card_;
    pid_t browser_ = -1;
};

// The list's background and the bars' colour, as the browser draws them now.
constexpr uint32_t kView = 0x444444, kBar = 0xE8EAEE;

// Where the list's background shows on the screen: its bounding box.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < left || bottom < top; }
};
Box ViewBox(const Screen& s) {
    Box b;
    const int w = gdk_pixbuf_get_width(s.pixels), h = gdk_pixbuf_get_height(s.pixels);
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2)
            if (s.At(x, y) == kView) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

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
    EXPECT_GT(Count(*screen, kBar), 1000) << "the bars are drawn";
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
