// A complete virtual desktop for tests and for running without a display: a screen and work
// area, top-level surfaces composited in z-order, a virtual clock, PNG snapshots and a text
// description of the window tree. Creating one installs it; destroying it tears every window
// down. Input goes in through DesktopInput.h (or the DesktopDriver).
#pragma once

#include "platform/base/Clock.h"
#include "platform/ui/system/Backend.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class HeadlessDesktop final : public WindowBackend {
  public:
    // Virtual time for tests; real time for a program that runs without a display.
    enum class Time { Virtual, Real };
    explicit HeadlessDesktop(int width = 1024, int height = 768, int taskbarHeight = 32,
                             Time time = Time::Virtual);
    ~HeadlessDesktop() override;
    HeadlessDesktop(const HeadlessDesktop&) = delete;
    HeadlessDesktop& operator=(const HeadlessDesktop&) = delete;

    RECT ScreenRect() override { return RECT{0, 0, width_, height_}; }
    RECT WorkArea() override {
        return workArea_.right > workArea_.left ? workArea_ : RECT{0, 0, width_, height_ - taskbar_};
    }
    // Places the work area elsewhere (a taskbar on the left, say); an empty rectangle goes
    // back to the screen less the taskbar at the bottom.
    void SetWorkArea(const RECT& area) { workArea_ = area; }
    uint64_t NowMs() override { return realTime_ ? GetClock().NowMs() : clock_.NowMs(); }
    void WaitUntil(uint64_t deadlineMs) override;
    void Wake() override;
    void TopLevelChanged(HWND) override { ++changes_; }
    void SurfaceDamaged(HWND, const RECT& area) override {
        ++damages_;
        damaged_.push_back(area);
    }
    void CursorChanged(HCURSOR cursor) override { cursor_ = cursor; }

    // Virtual time, which is also the clock of GetTickCount and Sleep while the desktop
    // lives: moves only when told (or, with auto-advance, to the next deadline when the loop
    // would otherwise wait).
    void AdvanceClock(uint64_t ms) { clock_.Advance(ms); }
    void SetTime(uint64_t ms) { clock_.Set(ms); }
    void SetAutoAdvance(bool on) { autoAdvance_ = on; }
    // Runs `action` on the user-interface thread the next time a loop waits for work:
    // how a test acts while a modal loop runs.
    void WhenIdle(std::function<void()> action);
    size_t PendingIdleActions() const;
    // A loop that waits this long (real time) with nothing to do is a test that hangs.
    void SetHangLimitMs(uint64_t ms) { hangLimitMs_ = ms; }

    // The screen as it looks now: desktop colour, then every visible top-level window from
    // the bottom up. Caller destroys the surface.
    cairo_surface_t* ComposeScreen();
    bool WriteScreenPng(const std::string& path);
    bool WriteWindowPng(HWND hwnd, const std::string& path);
    COLORREF ScreenPixel(int x, int y);
    // The pixels of a screen area, row by row, composed once (0 outside the screen).
    std::vector<COLORREF> ScreenPixels(const RECT& area);
    // One line per window, indented by depth: handle, class, text, screen rectangle, flags.
    std::string DescribeWindowTree();

    HCURSOR CurrentCursor() const { return cursor_; }
    int SurfaceDamageCount() const { return damages_; }
    // The areas reported as damaged since the last ClearDamage (surface coordinates).
    const std::vector<RECT>& DamagedAreas() const { return damaged_; }
    void ClearDamage() { damaged_.clear(); }

  private:
    int width_;
    int height_;
    int taskbar_;
    RECT workArea_{};
    bool realTime_ = false;
    ManualClock clock_{1000};
    Clock* previousClock_ = nullptr;
    bool autoAdvance_ = false;
    uint64_t hangLimitMs_ = 60000;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool wakePending_ = false;
    std::deque<std::function<void()>> idle_;
    std::chrono::steady_clock::time_point lastActivity_ = std::chrono::steady_clock::now();
    HCURSOR cursor_ = nullptr;
    int changes_ = 0;
    int damages_ = 0;
    std::vector<RECT> damaged_;
};
