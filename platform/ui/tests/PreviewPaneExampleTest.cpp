// The example of docs/ui.md, kept compiling and passing.
#include "platform/ui/classlib/CmdUI.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/classlib/Wnd.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class CPreviewPane : public CWnd {
  public:
    static constexpr UINT kFolderDone = 0x8101; // posted by the scanning worker
    static constexpr UINT kCmdRefresh = 32900;
    int m_nDone = 0;
    int m_nTicks = 0;
    int m_nClicks = 0;
    std::string m_typed;

  protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnTimer(UINT_PTR id);
    LRESULT OnFolderDone(WPARAM count, LPARAM);
    void OnRefresh() {}
    void OnUpdateRefresh(CCmdUI* ui) { ui->Enable(m_nDone > 0); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPreviewPane, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_CHAR()
ON_WM_TIMER()
ON_MESSAGE(kFolderDone, OnFolderDone)
ON_COMMAND(kCmdRefresh, OnRefresh)
ON_UPDATE_COMMAND_UI(kCmdRefresh, OnUpdateRefresh)
END_MESSAGE_MAP()

int CPreviewPane::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    SetTimer(1, 500);
    return 0;
}

void CPreviewPane::OnPaint() {
    CPaintDC dc(this); // clipped to what needs painting
}

void CPreviewPane::OnLButtonDown(UINT flags, CPoint point) {
    ++m_nClicks;
    SetCapture(); // mouse messages keep coming while the button is held outside
    CWnd::OnLButtonDown(flags, point);
}

void CPreviewPane::OnLButtonUp(UINT flags, CPoint point) {
    ReleaseCapture();
    CWnd::OnLButtonUp(flags, point);
}

void CPreviewPane::OnChar(UINT ch, UINT, UINT) {
    m_typed += char(ch);
}

void CPreviewPane::OnTimer(UINT_PTR) {
    ++m_nTicks;
}

LRESULT CPreviewPane::OnFolderDone(WPARAM count, LPARAM) {
    m_nDone = int(count);
    return 0;
}

} // namespace

TEST(PreviewPane, ClicksTimersAndWorkerMessages) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    CPreviewPane pane;
    ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr));

    driver.ClickAt(50, 40);
    driver.ClickIn(pane, 5, 5);
    EXPECT_EQ(pane.m_nClicks, 2);
    driver.Type("abc");
    EXPECT_EQ(pane.m_typed, "abc");
    driver.Advance(1000);
    EXPECT_EQ(pane.m_nTicks, 2);

    std::thread worker([&] { PostMessage(pane, CPreviewPane::kFolderDone, 12, 0); });
    worker.join();
    driver.RunUntilIdle();
    EXPECT_EQ(pane.m_nDone, 12);

    CCmdUIState refresh;
    refresh.m_nID = CPreviewPane::kCmdRefresh;
    refresh.DoUpdate(&pane, TRUE);
    EXPECT_TRUE(refresh.enabled);
    EXPECT_EQ(desktop.ScreenPixel(20, 20), RGB(255, 255, 255));
}
