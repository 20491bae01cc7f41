#include "browser/shell/SlideCaptionBar.h"

#include "browser/skin/HoverButton.h"
#include "browser/skin/PictureModule.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/LayoutTable.h"
#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PaintDC.h"

#include <string>

namespace {

constexpr UINT kCaptionTable = 1000;
constexpr UINT kTitle = 1000;
constexpr UINT kButtonIds[2] = {CSlideCaptionBar::kMinimise, CSlideCaptionBar::kClose};
constexpr UINT kButtonBitmaps[2][4] = {{1001, 1002, 1003, 1001}, {1004, 1005, 1006, 1004}};
constexpr COLORREF kBackground = 0xFFFFEB;

CRect LayoutRect(int index) {
    CLayoutTable table;
    table.Load(GetPictureModule(), kCaptionTable);
    return table.GetRect(index);
}

} // namespace

BEGIN_MESSAGE_MAP(CSlideCaptionBar, CControlBar)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CSlideCaptionBar::~CSlideCaptionBar() {
    for (CHoverButton*& b : m_buttons) {
        if (b && b->GetSafeHwnd())
            b->DestroyWindow();
        delete b;
        b = nullptr;
    }
}

BOOL CSlideCaptionBar::Create(CWnd* parent, DWORD style, UINT id) {
    static const char* const kClass = "MqSlideCaptionBar";
    static HBRUSH background = CreateSolidBrush(kBackground); // lives as long as the class
    WNDCLASS wc;
    if (!::GetClassInfo(nullptr, kClass, &wc)) {
        wc = WNDCLASS{};
        wc.lpszClassName = kClass;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = background;
        ::RegisterClass(&wc);
    }
    if (!CreateBar(parent, (style & 0xFFBF0000u) | (style & CBRS_ALL) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, id,
                   CRect(0, 0, 0, 0), kClass))
        return FALSE;
    for (int i = 0; i < 2; ++i) {
        CRect r = LayoutRect(1 + i);
        r.OffsetRect(0, 2);
        auto* b = new CHoverButton;
        m_buttons[i] = b;
        if (!b->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, this, kButtonIds[i]))
            return FALSE;
        b->LoadBitmaps(kButtonBitmaps[i][0], kButtonBitmaps[i][1], kButtonBitmaps[i][2],
                       kButtonBitmaps[i][3]);
    }
    return TRUE;
}

CSize CSlideCaptionBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    if (!stretch) {
        CRect client;
        if (CFrameWnd* site = GetDockingFrame(); site && m_nDockBarID)
            site->GetClientRect(&client);
        else
            GetClientRect(&client);
        return CSize(client.Width() + 2, m_height);
    }
    return horizontal ? CSize(32767, m_height) : CSize(m_width, 32767);
}

CSize CSlideCaptionBar::GetBarSize() const {
    if (!m_hWnd || !IsWindowVisible())
        return CSize(0, 0);
    CRect r;
    GetWindowRect(&r);
    return r.Size();
}

CWnd* CSlideCaptionBar::MainWindow() const {
    if (CFrameWnd* frame = GetParentFrame())
        return frame;
    return GetTopLevelParent();
}

CRect CSlideCaptionBar::DragArea() const {
    CRect client;
    GetClientRect(&client);
    CRect r0 = LayoutRect(0);
    CRect area(client.right - r0.Width(), r0.top, client.right, r0.bottom);
    area.OffsetRect(-1, 2);
    return area;
}

BOOL CSlideCaptionBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    CWnd* main = MainWindow();
    if (HIWORD(wParam) == BN_CLICKED && main) {
        if (LOWORD(wParam) == kMinimise) {
            main->ShowWindow(SW_SHOWMINIMIZED);
            return TRUE;
        }
        if (LOWORD(wParam) == kClose) {
            // Posted: closing destroys this bar and the button whose click is being handled.
            main->PostMessage(WM_CLOSE);
            return TRUE;
        }
    }
    return CControlBar::OnCommand(wParam, lParam);
}

void CSlideCaptionBar::OnPaint() {
    CPaintDC dc(this);
    CRect title = LayoutRect(0);
    CBitmap picture;
    if (picture.LoadBitmap(GetPictureModule(), kTitle)) {
        const SIZE s = picture.GetSize();
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, picture.GetSafeHandle());
        BitBlt(dc, title.left + 5, title.top + 2, s.cx, s.cy, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    std::string text;
    if (CWnd* main = MainWindow()) {
        text = GetWindowTextOf(main->GetSafeHwnd());
        if (text.size() > 260)
            text.resize(260); // as much as the title has room for
    }
    CRect r = title;
    r.OffsetRect(10, 5);
    r.right -= 10;
    r.bottom -= 10;
    HFONT font = CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳＰゴシック");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_VCENTER);
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

void CSlideCaptionBar::OnLButtonDown(UINT flags, CPoint point) {
    if (DragArea().PtInRect(point)) {
        RECT work{};
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        m_drag.Begin(*this, MainWindow(), work);
    }
    CControlBar::OnLButtonDown(flags, point);
}

void CSlideCaptionBar::OnMouseMove(UINT flags, CPoint point) {
    if (flags & MK_LBUTTON)
        m_drag.Move(MainWindow());
    CControlBar::OnMouseMove(flags, point);
}

void CSlideCaptionBar::OnLButtonUp(UINT flags, CPoint point) {
    m_drag.End();
    CControlBar::OnLButtonUp(flags, point);
}

void CSlideCaptionBar::OnCaptureChanged(CWnd* wnd) {
    m_drag.Lost();
    CControlBar::OnCaptureChanged(wnd);
}
