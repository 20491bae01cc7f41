#include "platform/ui/system/Imm.h"
#include "platform/ui/system/Window.h"
#include "platform/ui/backend/headless/HeadlessDesktop.h"

#include <gtest/gtest.h>

namespace {

// The switch the full-screen show makes: close the input method when it is open, keep the
// context, open it again at the end.
TEST(Imm, OpenStatusIsOneSwitchForTheProgram) {
    HeadlessDesktop desktop;
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ImmWindow";
    RegisterClass(&wc);
    HWND a = CreateWindowEx(0, "ImmWindow", "a", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND b = CreateWindowEx(0, "ImmWindow", "b", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HIMC ca = ImmGetContext(a);
    ASSERT_TRUE(ca);
    EXPECT_EQ(ImmGetContext(b), ca);
    EXPECT_EQ(ImmGetContext(reinterpret_cast<HWND>(uintptr_t(0x7FFFFFF0))), nullptr)
        << "no window, no context";
    EXPECT_TRUE(ImmGetOpenStatus(ca)) << "starts open";
    struct Step {
        BOOL set;
        BOOL expected;
    } steps[] = {{FALSE, FALSE}, {FALSE, FALSE}, {TRUE, TRUE}};
    for (const Step& s : steps) {
        EXPECT_TRUE(ImmSetOpenStatus(ca, s.set));
        EXPECT_EQ(ImmGetOpenStatus(ImmGetContext(b)), s.expected);
    }
    EXPECT_FALSE(ImmSetOpenStatus(nullptr, FALSE));
    EXPECT_FALSE(ImmGetOpenStatus(nullptr));
    EXPECT_TRUE(ImmReleaseContext(a, ca));
    EXPECT_FALSE(ImmReleaseContext(a, nullptr));
}

} // namespace
