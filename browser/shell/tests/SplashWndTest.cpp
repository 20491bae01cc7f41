// The start-up picture on the headless desktop: shown only when enabled and only once,
// centred, gone after two seconds or at the first press, which still reaches its window.
#include "browser/skin/PictureModule.h"
#include "browser/shell/SplashWnd.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/WinApp.h"

#include <gtest/gtest.h>

namespace {

// The browser's application hands every message to the splash first.
class CSplashApp : public CWinApp {
  public:
    CSplashApp() : CWinApp("SplashTest") {}
    BOOL PreTranslateMessage(MSG* msg) override {
        CSplashWnd::PreTranslateAppMessage(msg);
        return CWinApp::PreTranslateMessage(msg);
    }
};

// A main window that counts the keys it is given and its paints.
class CMain : public CFrameWnd {
  public:
    int keys = 0;
    int paints = 0;

  protected:
    void OnKeyDown(UINT, UINT, UINT) { ++keys; }
    void OnPaint() {
        ++paints;
        CFrameWnd::OnPaint();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMain, CFrameWnd)
ON_WM_KEYDOWN()
ON_WM_PAINT()
END_MESSAGE_MAP()

class SplashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mossgrave_ = LoadResourceLibrary("Mossgrave.dll");
        ASSERT_NE(mossgrave_, nullptr);
        SetPictureModule(mossgrave_);
        main_ = new CMain;
        ASSERT_TRUE(main_->Create(nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(100, 100, 880, 650)));
        app_.m_pMainWnd = main_;
        main_->SetFocus();
        driver_.RunUntilIdle();
    }
    void TearDown() override {
        CSplashWnd::CloseSplash();
        CSplashWnd::EnableSplashScreen(FALSE);
        SetPictureModule(nullptr);
        app_.m_pMainWnd = nullptr;
        if (::IsWindow(main_->GetSafeHwnd()))
            main_->DestroyWindow();
    }

    CSplashApp app_;
    HeadlessDesktop desktop_{1024, 768, 32};
    DesktopDriver driver_{desktop_};
    HINSTANCE mossgrave_ = nullptr;
    CMain* main_ = nullptr;
};

TEST_F(SplashTest, ShownOnlyWhenEnabledCentredAndGoneAfterTwoSeconds) {
    CSplashWnd::ShowSplashScreen(main_);
    EXPECT_EQ(CSplashWnd::Current(), nullptr) << "not enabled: no splash";

    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(main_);
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    CSplashWnd::ShowSplashScreen(main_);
    EXPECT_EQ(CSplashWnd::Current(), splash) << "one splash at a time";
    RECT r{}, owner{};
    splash->GetWindowRect(&r);
    main_->GetWindowRect(&owner);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 220);
    EXPECT_EQ((r.left + r.right) / 2, (owner.left + owner.right) / 2);
    EXPECT_EQ((r.top + r.bottom) / 2, (owner.top + owner.bottom) / 2);
    // It shows its picture, copied 1:1.
    CBitmap picture;
    ASSERT_TRUE(picture.LoadBitmap(mossgrave_, CSplashWnd::kBitmapId));
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, picture.GetSafeHandle());
    for (POINT p : {POINT{5, 5}, POINT{200, 110}, POINT{390, 210}})
        EXPECT_EQ(desktop_.ScreenPixel(r.left + p.x, r.top + p.y) & 0xFFFFFF, GetPixel(memory, p.x, p.y) & 0xFFFFFF);
    SelectObject(memory, old);
    DeleteDC(memory);

    driver_.Advance(CSplashWnd::kShowMs - 10);
    EXPECT_NE(CSplashWnd::Current(), nullptr);
    driver_.Advance(10);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_TRUE(CSplashWnd::IsSplashEnabled()) << "hiding leaves the flag as it was";
}

TEST_F(SplashTest, APressClosesItAndStillReachesItsWindow) {
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(main_);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    // As at start-up: the frame shows the splash while it is made, and the main window is
    // shown and activated after it; the splash, owned by it, stays in front.
    ::SetActiveWindow(main_->GetSafeHwnd());
    main_->SetFocus();
    driver_.RunUntilIdle();
    driver_.PressKey(0x41);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(main_->keys, 1);

    // A mouse press on the splash itself closes it at once.
    CSplashWnd::ShowSplashScreen(main_);
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    RECT r{};
    splash->GetWindowRect(&r);
    driver_.ClickAt(r.left + 20, r.top + 20);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(SplashTest, AMissingPictureShowsNothingAndSaysNothing) {
    SetPictureModule(LoadResourceLibrary("Fenwright.dll")); // a bundle without the picture
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(main_);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    CSplashWnd::CloseSplash(); // nothing to close: nothing happens
    driver_.RunUntilIdle();
    EXPECT_TRUE(::IsWindow(main_->GetSafeHwnd()));
}

} // namespace
