// Start-up of the browser on real windows: from the start of the process to its main window
// drawn and to the first thumbnail drawn, beside a bare GTK program that opens a window and
// draws one decoded picture (the toolkit's floor), as ratios in one run. Runs on a private X
// server; the screen is read back as a user would see it. The thumbnail engine pauses after
// each thumbnail it makes, before it stores it, to leave the user-interface thread room: that
// wait is the engine's design, not start-up cost, and is reported apart.
#include "browser/images/ThumbnailEngine.h"

#include <gdk/gdk.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Steady = std::chrono::steady_clock;

std::string BinDir() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    path[n > 0 ? n : 0] = 0;
    return std::filesystem::path(path).parent_path().string();
}

// Starts a program; with `quiet` its standard error goes nowhere.
pid_t Spawn(std::vector<std::string> args, bool quiet = false) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

void End(pid_t pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// A private X server; its display number, or empty.
std::string StartX(pid_t& server) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const std::string fd = std::to_string(fds[1]);
    // Quiet: it reports every display number it finds taken before it settles on one.
    server = Spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
                   true);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    return number.empty() ? std::string() : ":" + number;
}

// Pixels of the window's middle area that are neither black (no window) nor `except`.
int Drawn(uint32_t except) {
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 140, 240, 740, 360);
    if (!shot)
        return 0;
    int n = 0;
    const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
    const guchar* px = gdk_pixbuf_get_pixels(shot);
    for (int y = 0; y < 360; y += 3)
        for (int x = 0; x < 740; x += 3) {
            const guchar* p = px + y * stride + x * channels;
            const uint32_t c = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            n += c != 0 && c != except;
        }
    g_object_unref(shot);
    return n;
}

// Pixels of a picture in the view's first row of cells: colours that are not grey (the
// view, the bars and the frame are). The band lies above where the splash stands.
int Coloured() {
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 386, 232, 510, 40);
    if (!shot)
        return 0;
    int n = 0;
    const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
    const guchar* px = gdk_pixbuf_get_pixels(shot);
    for (int y = 0; y < 40; y += 2)
        for (int x = 0; x < 510; x += 2) {
            const guchar* p = px + y * stride + x * channels;
            const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
            n += hi - lo > 40;
        }
    g_object_unref(shot);
    return n;
}

// Milliseconds from `start` until `done` holds, polled; -1 after `limitMs`.
template <typename Done> double Until(Steady::time_point start, Done done, int limitMs) {
    while (!done()) {
        if (Steady::now() - start > std::chrono::milliseconds(limitMs))
            return -1;
        usleep(2000);
    }
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

double Median(std::vector<double> v) {
    v.erase(std::remove(v.begin(), v.end(), -1.0), v.end());
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    pid_t server = -1;
    const std::string display = StartX(server);
    if (display.empty()) {
        std::fprintf(stderr, "bench_startup: no X server (Xvfb) could be started\n");
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    if (!gdk_init_check(&argc, &argv)) {
        End(server);
        return 1;
    }
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("mq-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(work / "config");
    std::filesystem::create_directories(work / "runtime");
    std::filesystem::permissions(work / "runtime", std::filesystem::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (work / "runtime").c_str(), 1);
    const std::string card = (work / "card").string();
    pid_t maker = Spawn({BinDir() + "/sample-card", card});
    int status = 0;
    waitpid(maker, &status, 0);
    std::ofstream(work / "volumes.txt") << "system\t/\t\nremovable\t" << card << "\tSAMPLE\n";
    setenv("MQ_VOLUME_TABLE", (work / "volumes.txt").c_str(), 1);
    const std::string picture = card + "/DCIM/100MARLQ/IM000001.JPG";

    // The browser turns GDK's OpenGL set-up off (it draws with cairo only); the floor is
    // measured as GTK starts by default and with that set-up off too, for a like-for-like
    // ratio.
    std::vector<double> bare, bareNoGl, window, thumb;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Steady::now();
        pid_t b = Spawn({BinDir() + "/startup_floor_window", picture});
        bare.push_back(Until(
            t0, [] { return Coloured() > 20; }, 10000));
        End(b);
        usleep(100000);
        setenv("GDK_GL", "disable", 1);
        t0 = Steady::now();
        b = Spawn({BinDir() + "/startup_floor_window", picture});
        unsetenv("GDK_GL");
        bareNoGl.push_back(Until(
            t0, [] { return Coloured() > 20; }, 10000));
        End(b);
        usleep(100000);
        t0 = Steady::now();
        pid_t m = Spawn({BinDir() + "/Marlquin"});
        window.push_back(Until(
            t0, [] { return Drawn(0) > 5000; }, 15000));
        thumb.push_back(Until(
            t0, [] { return Coloured() > 20; }, 6000));
        End(m);
        usleep(200000);
    }
    const double floorMs = Median(bare), floorNoGlMs = Median(bareNoGl), windowMs = Median(window),
                 thumbMs = Median(thumb);
    auto ratio = [&](double ms) { return floorMs > 0 ? ms / floorMs : 0.0; };
    auto ratioNoGl = [&](double ms) { return floorNoGlMs > 0 ? ms / floorNoGlMs : 0.0; };
    // The card's first file (in name order) is a picture: the first cell waits for one
    // pause after its thumbnail is made, and no other pause comes before it.
    const double pacingMs = double(CThumbnailEngine::kPauseAfterThumbnailMs);
    std::printf("start-up on real windows, medians of %d runs\n", runs);
    std::printf("  bare GTK window with one decoded picture   %8.1f ms   1.00x (the floor)\n", floorMs);
    std::printf("    the same with GDK's GL set-up off        %8.1f ms\n", floorNoGlMs);
    std::printf("  browser: main window drawn                 %8.1f ms   %5.2fx   (goal 2x; %.2fx of the "
                "floor without GL)\n",
                windowMs, ratio(windowMs), ratioNoGl(windowMs));
    if (thumbMs > 0) {
        std::printf("  browser: first thumbnail drawn             %8.1f ms   %5.2fx\n", thumbMs,
                    ratio(thumbMs));
        std::printf("    of which the engine's pacing             %8.1f ms            (its pause after a "
                    "thumbnail)\n",
                    pacingMs);
        std::printf("    first thumbnail without the pacing       %8.1f ms   %5.2fx   (goal 2x; %.2fx of the "
                    "floor without GL)\n",
                    thumbMs - pacingMs, ratio(thumbMs - pacingMs), ratioNoGl(thumbMs - pacingMs));
    } else {
        std::printf("  browser: first thumbnail drawn             not drawn within 6 s\n");
    }
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    End(server);
    return 0;
}
