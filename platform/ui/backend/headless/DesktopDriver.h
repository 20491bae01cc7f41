// What a test says to the headless desktop: "click at", "type", "advance 500 ms", "run
// until idle". Every call that injects input runs the queue until it is idle afterwards,
// unless the driver is told not to (to inspect the queue itself).
#pragma once

#include "platform/ui/system/DesktopInput.h"
#include "platform/ui/backend/headless/HeadlessDesktop.h"

#include <string>

class DesktopDriver {
  public:
    explicit DesktopDriver(HeadlessDesktop& desktop) : desktop_(desktop) {}

    // Injected input runs the queue afterwards unless this is off.
    void SetAutoRun(bool on) { autoRun_ = on; }

    void MoveTo(int x, int y);
    void Press(int x, int y, MouseButton button = MouseButton::Left);
    void Release(int x, int y, MouseButton button = MouseButton::Left);
    void ClickAt(int x, int y, MouseButton button = MouseButton::Left);
    void DoubleClickAt(int x, int y, MouseButton button = MouseButton::Left);
    // Press at the start, move in `steps` steps, release at the end.
    void Drag(POINT from, POINT to, int steps = 4, MouseButton button = MouseButton::Left);
    void Wheel(int x, int y, int notches);
    // A point given in a window's client coordinates, on the screen.
    static POINT ScreenPointOf(HWND hwnd, int clientX, int clientY);
    void ClickIn(HWND hwnd, int clientX, int clientY, MouseButton button = MouseButton::Left);

    void KeyDown(int vk);
    void KeyUp(int vk);
    void PressKey(int vk);
    // Letters, digits and spaces are typed as keys (so TranslateMessage makes the
    // characters); other characters arrive as committed text.
    void Type(const std::string& utf8);

    // Processes every message, paint and due timer; false when the loop did not settle
    // (a window that never validates, a timer storm) within `maxMessages`.
    bool RunUntilIdle(int maxMessages = 100000);
    // Moves virtual time forward, firing each timer at its due time on the way.
    void Advance(uint64_t ms);
    uint64_t Now() const { return desktop_.NowMs(); }

    HeadlessDesktop& Desktop() { return desktop_; }

  private:
    void Settle();
    HeadlessDesktop& desktop_;
    bool autoRun_ = true;
};
