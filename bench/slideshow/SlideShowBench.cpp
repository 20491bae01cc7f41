// The slide show on a 1920 x 1080 screen (the headless desktop) with 12-megapixel camera-like
// JPEGs: the time from one slide to the next drawn, as the show's step timer takes it (the
// next picture loaded, fitted to the screen and painted), beside djpeg decoding the same
// file, alternated in one run so that both see the same machine load. The show's own
// decode (the loader it calls) is timed apart, so that the rest, the drawing, shows.
#include "show/MainFrame.h"
#include "show/RavendelApp.h"
#include "show/RavendelView.h"
#include "show/SlideWindow.h"

#include "browser/images/Dib.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/backend/headless/HeadlessDesktop.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Steady = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
constexpr int kPictureWidth = 4000, kPictureHeight = 3000;
constexpr int kSlides = 4;
constexpr int kDurationSeconds = 5;

double Ms(Steady::time_point a, Steady::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

bool RunDjpeg(const std::string& djpeg, const std::string& file) {
    const char* argv[] = {djpeg.c_str(), "-outfile", "/dev/null", file.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, djpeg.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The picture the show holds, by its width (each slide is a few pixels wider than the last).
int ShownWidth(CSlideWindow* show) {
    CDib d;
    if (!show || !d.Attach(show->GetPicture()))
        return -1;
    const int w = d.GetWidth();
    d.Detach();
    return w;
}

} // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(3, std::atoi(argv[1])) : 12;
    const std::string djpeg = "/usr/bin/djpeg";
    if (!fs::exists(djpeg)) {
        std::fprintf(stderr, "bench_slideshow: %s is missing (package libjpeg-turbo-progs)\n", djpeg.c_str());
        return 1;
    }
    const fs::path work = fs::temp_directory_path() / ("mq-slideshow-" + std::to_string(getpid()));
    fs::create_directories(work / "config");
    fs::create_directories(work / "runtime");
    fs::permissions(work / "runtime", fs::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (work / "runtime").c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");

    // Camera-like pictures: Exif with a thumbnail, grain, the quality of a camera's "fine".
    std::vector<std::string> files;
    for (int i = 0; i < kSlides; ++i) {
        fixtures::JpegOptions o;
        o.jfifVersion = 0;
        o.exifVersion = 2;
        o.exifThumbnail = true;
        o.quality = 92;
        o.noise = 12;
        const std::string file = (work / ("IMG" + std::to_string(i) + ".jpg")).string();
        if (!fixtures::WriteFile(file, fixtures::MakeJpeg(kPictureWidth + 4 * i, kPictureHeight, o))) {
            std::fprintf(stderr, "bench_slideshow: cannot write %s\n", file.c_str());
            return 1;
        }
        files.push_back(file);
    }

    int failed = 0;
    std::vector<double> step, decode, reference;
    {
        HeadlessDesktop desktop(kScreenWidth, kScreenHeight, 0);
        DesktopDriver driver(desktop);
        CRavendelApp app;
        std::string name = "Ravendel";
        char* args[] = {name.data()};
        app.SetCommandLine(1, args);
        if (!app.InitInstance()) {
            std::fprintf(stderr, "bench_slideshow: the slide-show program did not start\n");
            return 1;
        }
        driver.RunUntilIdle();
        driver.Advance(CRavendelView::kImportDelayMs);
        auto* frame = dynamic_cast<ravendel::CMainFrame*>(app.m_pMainWnd);
        CRavendelView* view = frame ? frame->GetSlideView() : nullptr;
        for (const std::string& f : files)
            if (!view || !view->AddSlide(f, kDurationSeconds)) {
                std::fprintf(stderr, "bench_slideshow: %s was not added\n", f.c_str());
                return 1;
            }
        view->ShowSettingsBlock().repeat = 1;
        view->Play();
        CSlideWindow* show = view->GetShowWindow();
        RECT r{};
        if (show)
            show->GetWindowRect(&r);
        if (!show || r.right - r.left != kScreenWidth || r.bottom - r.top != kScreenHeight) {
            std::fprintf(stderr, "bench_slideshow: the show did not cover the screen\n");
            return 1;
        }
        int index = 0;
        for (int i = 0; i < steps; ++i) {
            const int next = (index + 1) % kSlides;
            const std::string& file = files[size_t(next)];
            // The step: the show's timer runs out, the next slide is loaded, fitted and drawn.
            const auto t0 = Steady::now();
            driver.Advance(uint64_t(kDurationSeconds) * 1000);
            const auto t1 = Steady::now();
            failed += ShownWidth(show) != kPictureWidth + 4 * next;
            index = next;
            // The show's decode of the same file alone, then djpeg's.
            const auto t2 = Steady::now();
            HGLOBAL alone = CRavendelView::LoadPicture(file);
            const auto t3 = Steady::now();
            DibFree(alone);
            const auto t4 = Steady::now();
            failed += !RunDjpeg(djpeg, file);
            const auto t5 = Steady::now();
            step.push_back(Ms(t0, t1));
            decode.push_back(Ms(t2, t3));
            reference.push_back(Ms(t4, t5));
        }
        desktop.WriteScreenPng((work / "slide.png").string());
        if (const char* keep = std::getenv("MQ_BENCH_SCREENSHOT"))
            fs::copy_file(work / "slide.png", keep, fs::copy_options::overwrite_existing);
        show->SendMessage(WM_CLOSE);
        driver.RunUntilIdle();
        app.m_pMainWnd->DestroyWindow();
        driver.RunUntilIdle();
        app.ExitInstance();
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    if (failed) {
        std::fprintf(stderr, "bench_slideshow: %d step(s) did not show the next slide\n", failed);
        return 1;
    }
    const double s = Median(step), d = Median(decode), j = Median(reference);
    std::printf("slide show %dx%d, %dx%d JPEGs, medians of %d steps\n", kScreenWidth, kScreenHeight,
                kPictureWidth, kPictureHeight, steps);
    std::printf("  djpeg, the next picture alone              %8.1f ms   1.00x\n", j);
    std::printf("  show: one slide to the next drawn          %8.1f ms   %5.2fx   (goal about 1.5x)\n", s,
                s / j);
    std::printf("    of which its decode of the picture       %8.1f ms   %5.2fx\n", d, d / j);
    std::printf("    the rest: fitting and drawing            %8.1f ms   %5.2fx\n", s - d, (s - d) / j);
    return 0;
}
