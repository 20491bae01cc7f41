// The browser as `make run` starts it, from a test: the real program on real windows (GTK on
// the test program's private X server) with private settings, runtime folder and home, on
// the sample card presented as a removable volume; screenshots through GDK.
#pragma once

#include "platform/base/Paths.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/ui/backend/gtk/tests/XvfbSession.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace programtest {

inline std::string BinDir() {
    return GetExecutableFolder();
}

inline pid_t Spawn(const std::vector<std::string>& args) {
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
inline int WaitEnd(pid_t pid, int ms) {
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

inline std::unique_ptr<Screen> Shot() {
    auto s = std::make_unique<Screen>();
    GdkWindow* root = gdk_get_default_root_window();
    s->pixels =
        gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    return s;
}

// Pixels of the colour in the screen's middle part.
inline int Count(const Screen& s, uint32_t colour) {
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

// The list's background, and the white of the folder tree and the bars' rows.
inline constexpr uint32_t kView = 0x444444, kBar = 0xFFFFFF;

// Where the list's background shows on the screen: its bounding box.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < left || bottom < top; }
};
inline Box ViewBox(const Screen& s) {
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

} // namespace programtest
