// Real windows on GTK 3: each visible top-level window of the window system is a GtkWindow
// with one drawing area that shows the window's backing surface. Input goes back in
// through DesktopInput.h; the message loop waits in GLib's main context, so GTK's events,
// our queue and posts from other threads wake the same loop. GDK's X11 backend is
// preferred (absolute positions, popups and pointer confinement need it).
#pragma once

#include "platform/ui/system/Backend.h"
#include "platform/ui/backend/gtk/GtkClipboardStore.h"
#include "platform/ui/system/WindowMap.h"

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>

class GtkDesktop final : public WindowBackend {
  public:
    // Opens the display and installs the desktop; null when there is no display.
    static std::unique_ptr<GtkDesktop> Open();
    ~GtkDesktop() override;
    GtkDesktop(const GtkDesktop&) = delete;
    GtkDesktop& operator=(const GtkDesktop&) = delete;

    RECT ScreenRect() override;
    RECT WorkArea() override;
    uint64_t NowMs() override;
    void WaitUntil(uint64_t deadlineMs) override;
    void Wake() override;
    void TopLevelChanged(HWND topLevel) override;
    void SurfaceDamaged(HWND topLevel, const RECT& area) override;
    void CursorChanged(HCURSOR cursor) override;
    void CursorClipChanged(const RECT* rect) override;
    ClipboardStore* Clipboard() override { return clipboard_.get(); }

    void Beep() override;
    void InputMethodOpenChanged(bool open) override;
    bool BeginDesktopDrag(const std::vector<ClipboardItem>& items, DWORD allowedEffects) override;
    bool DesktopDragEnded(DWORD* effect) override;
    void CancelDesktopDrag() override;
    // Runs GTK's pending events without waiting (the window system's queue is not run).
    void FlushEvents();
    // Starts a move of the window by the window manager, following the pointer from the
    // button press that began it (falls back to our own moves where there is none).
    bool BeginMoveDrag(HWND topLevel, int button, POINT screen, uint32_t time);

    struct Native;
    struct OutgoingDrag;

  private:
    GtkDesktop();
    void SyncCapture();
    void CancelPendingLeave();
    void EndDesktopDrag();
    void DesktopDragSourceGone(struct _GtkWidget* window);
    void SyncInputMethod();
    Native* Find(HWND hwnd);

    std::unordered_map<HWND, std::unique_ptr<Native>> windows_;
    std::atomic<bool> wakePending_{false};
    HCURSOR cursor_ = nullptr;
    bool clipped_ = false;
    RECT clip_{};
    HWND grabbed_ = nullptr;
    struct _GdkWindow* grabWindow_ = nullptr; // holds the pointer grab
    struct _GdkWindow* confine_ = nullptr;    // the ClipCursor rectangle
    bool grabConfined_ = false;
    bool imOpen_ = true;
    unsigned focusIdle_ = 0; // the pending look at who has the focus
    std::unique_ptr<GtkClipboardStore> clipboard_;
    std::unique_ptr<OutgoingDrag> drag_; // our drag, while GTK carries it
    unsigned leaveIdle_ = 0;             // the pending leave of another program's drag
    std::unique_ptr<ui::WindowMapWriter> map_; // the window map for tests (MQ_WINDOW_MAP)
    unsigned mapTimer_ = 0;

    friend struct GtkDesktopEvents;
    friend struct GtkInputEvents;
    friend struct GtkDragEvents;
    friend void ConnectInputSignals(Native* n);
};
