#include "platform/ui/backend/headless/DesktopDriver.h"

#include "platform/ui/system/ModalLoop.h"
#include "platform/ui/system/WindowObjects.h"
#include "platform/ui/system/Window.h"

#include <algorithm>

void DesktopDriver::Settle() {
    if (autoRun_)
        RunUntilIdle();
}

void DesktopDriver::MoveTo(int x, int y) {
    DesktopMouseMove(POINT{x, y});
    Settle();
}

void DesktopDriver::Press(int x, int y, MouseButton button) {
    DesktopMouseMove(POINT{x, y});
    DesktopMouseButton(POINT{x, y}, button, true);
    Settle();
}

void DesktopDriver::Release(int x, int y, MouseButton button) {
    DesktopMouseMove(POINT{x, y});
    DesktopMouseButton(POINT{x, y}, button, false);
    Settle();
}

void DesktopDriver::ClickAt(int x, int y, MouseButton button) {
    DesktopMouseMove(POINT{x, y});
    DesktopMouseButton(POINT{x, y}, button, true);
    DesktopMouseButton(POINT{x, y}, button, false);
    Settle();
}

void DesktopDriver::DoubleClickAt(int x, int y, MouseButton button) {
    DesktopMouseMove(POINT{x, y});
    for (int i = 0; i < 2; ++i) {
        DesktopMouseButton(POINT{x, y}, button, true);
        DesktopMouseButton(POINT{x, y}, button, false);
    }
    Settle();
}

void DesktopDriver::Drag(POINT from, POINT to, int steps, MouseButton button) {
    Press(from.x, from.y, button);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        DesktopMouseMove(POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        Settle();
    }
    Release(to.x, to.y, button);
}

void DesktopDriver::Wheel(int x, int y, int notches) {
    DesktopMouseMove(POINT{x, y});
    DesktopMouseWheel(POINT{x, y}, notches);
    Settle();
}

POINT DesktopDriver::ScreenPointOf(HWND hwnd, int clientX, int clientY) {
    POINT p{clientX, clientY};
    ClientToScreen(hwnd, &p);
    return p;
}

void DesktopDriver::ClickIn(HWND hwnd, int clientX, int clientY, MouseButton button) {
    POINT p = ScreenPointOf(hwnd, clientX, clientY);
    ClickAt(p.x, p.y, button);
}

void DesktopDriver::KeyDown(int vk) {
    DesktopKey(vk, true);
    Settle();
}

void DesktopDriver::KeyUp(int vk) {
    DesktopKey(vk, false);
    Settle();
}

void DesktopDriver::PressKey(int vk) {
    DesktopKey(vk, true);
    DesktopKey(vk, false);
    Settle();
}

void DesktopDriver::Type(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int vk = 0;
        bool shift = false;
        if (c >= 'a' && c <= 'z')
            vk = c - 'a' + 'A';
        else if (c >= 'A' && c <= 'Z')
            vk = c, shift = true;
        else if (c >= '0' && c <= '9')
            vk = c;
        else if (c == ' ')
            vk = 0x20;
        if (vk) {
            if (shift)
                DesktopKey(0x10, true);
            DesktopKey(vk, true);
            DesktopKey(vk, false);
            if (shift)
                DesktopKey(0x10, false);
            continue;
        }
        // One whole UTF-8 character as committed text.
        size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        DesktopText(utf8.substr(i, len).c_str());
        i += len - 1;
    }
    Settle();
}

bool DesktopDriver::RunUntilIdle(int maxMessages) {
    if (maxMessages <= 0)
        return false;
    int handled = 0;
    int idleRounds = 0;
    bool idledSinceMessage = false;
    bool settled = true;
    // A loop of its own, so the quit message ends it and is left for the loop that owns it.
    ModalLoop loop;
    loop.SetFilter([&](MSG&) {
            idledSinceMessage = false;
            if (++handled >= maxMessages) {
                settled = false;
                loop.End();
            }
            return false;
        })
        .SetIdle([&](LONG) {
            // The application's idle work (command-state updates) runs when the queue is
            // empty, as in its own loop; what it posts is processed before settling.
            if (idledSinceMessage || !GetWindowObjectHooks().idle || idleRounds++ >= 3) {
                loop.End();
                return false;
            }
            for (LONG count = 0; RunIdleWork(count); ++count) {
            }
            idledSinceMessage = true;
            return true;
        });
    loop.Run();
    return settled;
}

void DesktopDriver::Advance(uint64_t ms) {
    uint64_t target = desktop_.NowMs() + ms;
    RunUntilIdle();
    for (;;) {
        uint64_t next = NextTimerDueMs();
        if (next > target)
            break;
        desktop_.SetTime(next);
        RunUntilIdle();
    }
    desktop_.SetTime(target);
    RunUntilIdle();
}
