#include "platform/ui/backend/headless/HeadlessDesktop.h"

#include "platform/ui/system/Window.h"

#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

HeadlessDesktop::HeadlessDesktop(int width, int height, int taskbarHeight, Time time)
    : width_(width), height_(height), taskbar_(taskbarHeight), realTime_(time == Time::Real) {
    if (realTime_)
        hangLimitMs_ = UINT64_MAX; // nobody waits for a program that idles
    else
        previousClock_ = ::SetClock(&clock_);
    InstallWindowBackend(this);
}

HeadlessDesktop::~HeadlessDesktop() {
    if (GetWindowBackend() == this)
        InstallWindowBackend(nullptr);
    if (!realTime_)
        ::SetClock(previousClock_);
}

void HeadlessDesktop::WhenIdle(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(action));
}

size_t HeadlessDesktop::PendingIdleActions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return idle_.size();
}

void HeadlessDesktop::Wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wakePending_ = true;
    }
    wake_.notify_all();
}

void HeadlessDesktop::WaitUntil(uint64_t deadlineMs) {
    std::function<void()> action;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wakePending_) {
            wakePending_ = false;
            lastActivity_ = std::chrono::steady_clock::now();
            return;
        }
        if (!idle_.empty()) {
            action = std::move(idle_.front());
            idle_.pop_front();
        }
    }
    if (action) {
        lastActivity_ = std::chrono::steady_clock::now();
        action();
        return;
    }
    if (deadlineMs <= NowMs())
        return;
    if (realTime_) {
        std::unique_lock<std::mutex> lock(mutex_);
        auto until = std::chrono::milliseconds(deadlineMs == kNoDeadline ? 3600000 : deadlineMs - NowMs());
        wake_.wait_for(lock, until, [&] { return wakePending_; });
        wakePending_ = false;
        return;
    }
    if (autoAdvance_ && deadlineMs != kNoDeadline) {
        clock_.Set(deadlineMs);
        return;
    }
    // Nothing to do on virtual time: wait for another thread to wake us, in real time.
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wakePending_) {
        if (wake_.wait_for(lock, std::chrono::milliseconds(10)) == std::cv_status::timeout) {
            // Counted across waits, so a loop that keeps waiting for a deadline that
            // virtual time never reaches is caught too.
            auto idle = std::chrono::steady_clock::now() - lastActivity_;
            if (uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(idle).count()) >=
                hangLimitMs_) {
                std::fprintf(stderr, "headless desktop: the message loop waits for nothing\n");
                std::abort();
            }
            if (deadlineMs != kNoDeadline)
                return; // let the caller look at its own deadline and time-outs again
        }
    }
    wakePending_ = false;
    lastActivity_ = std::chrono::steady_clock::now();
}

cairo_surface_t* HeadlessDesktop::ComposeScreen() {
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
    cairo_t* cr = cairo_create(screen);
    cairo_set_source_rgb(cr, 0x3A / 255.0, 0x6E / 255.0, 0xA5 / 255.0);
    cairo_paint(cr);
    std::vector<HWND> tops(size_t(GetTopLevelsBottomUp(nullptr, 0)));
    GetTopLevelsBottomUp(tops.data(), int(tops.size()));
    for (HWND t : tops) {
        cairo_surface_t* s = GetTopLevelSurface(t);
        RECT r{};
        if (!s || !GetWindowRect(t, &r))
            continue;
        cairo_save(cr);
        std::vector<RECT> region(64);
        int count = 0;
        if (GetWindowRegionRects(t, region.data(), int(region.size()), &count)) {
            if (count > int(region.size())) {
                region.resize(size_t(count));
                GetWindowRegionRects(t, region.data(), count, &count);
            }
            for (int i = 0; i < count; ++i)
                cairo_rectangle(cr, r.left + region[size_t(i)].left, r.top + region[size_t(i)].top,
                                region[size_t(i)].right - region[size_t(i)].left,
                                region[size_t(i)].bottom - region[size_t(i)].top);
            cairo_clip(cr);
        }
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_clip(cr);
        cairo_set_source_surface(cr, s, r.left, r.top);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(screen);
    return screen;
}

bool HeadlessDesktop::WriteScreenPng(const std::string& path) {
    cairo_surface_t* s = ComposeScreen();
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

bool HeadlessDesktop::WriteWindowPng(HWND hwnd, const std::string& path) {
    RECT r{};
    if (!GetWindowRect(hwnd, &r))
        return false;
    cairo_surface_t* screen = ComposeScreen();
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) {
        cairo_surface_destroy(screen);
        return false;
    }
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, screen, -r.left, -r.top);
    cairo_paint(cr);
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    cairo_surface_destroy(screen);
    return ok;
}

COLORREF HeadlessDesktop::ScreenPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    cairo_surface_t* s = ComposeScreen();
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    uint32_t px = *reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride) + size_t(x) * 4);
    cairo_surface_destroy(s);
    return RGB(BYTE((px >> 16) & 0xFF), BYTE((px >> 8) & 0xFF), BYTE(px & 0xFF));
}

std::vector<COLORREF> HeadlessDesktop::ScreenPixels(const RECT& area) {
    std::vector<COLORREF> out;
    if (area.right <= area.left || area.bottom <= area.top)
        return out;
    out.reserve(size_t(area.right - area.left) * size_t(area.bottom - area.top));
    cairo_surface_t* s = ComposeScreen();
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (x < 0 || y < 0 || x >= width_ || y >= height_) {
                out.push_back(0);
                continue;
            }
            uint32_t px = *reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride) + size_t(x) * 4);
            out.push_back(RGB(BYTE((px >> 16) & 0xFF), BYTE((px >> 8) & 0xFF), BYTE(px & 0xFF)));
        }
    cairo_surface_destroy(s);
    return out;
}

std::string HeadlessDesktop::DescribeWindowTree() {
    std::ostringstream out;
    std::function<void(HWND, int)> walk = [&](HWND h, int depth) {
        RECT r{};
        GetWindowRect(h, &r);
        out << std::string(size_t(depth) * 2, ' ') << "0x" << std::hex << HandleValue(h) << std::dec << " "
            << GetClassNameOf(h) << " \"" << GetWindowTextOf(h) << "\" (" << r.left << "," << r.top << ")-("
            << r.right << "," << r.bottom << ")";
        if (IsWindowVisible(h))
            out << " visible";
        if (!IsWindowEnabled(h))
            out << " disabled";
        if (IsIconic(h))
            out << " minimized";
        if (GetFocus() == h)
            out << " focus";
        if (GetActiveWindow() == h)
            out << " active";
        out << "\n";
        for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            walk(c, depth + 1);
    };
    for (HWND t = GetTopWindow(nullptr); t; t = GetWindow(t, GW_HWNDNEXT))
        walk(t, 0);
    return out.str();
}
