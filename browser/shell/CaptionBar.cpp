#include "browser/shell/CaptionBar.h"

#include "browser/shell/DockAreaPainter.h"
#include "browser/skin/HoverButton.h"
#include "browser/skin/PictureModule.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/LayoutTable.h"
#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PaintDC.h"

namespace {

constexpr UINT kCaptionTable = 153;
constexpr UINT kTitle = 311, kStrip = 312, kButtonArea = 313;
constexpr UINT kButtonIds[4] = {CCaptionBar::kMinimise, CCaptionBar::kMaximise, CCaptionBar::kRestore,
                                CCaptionBar::kClose};
constexpr UINT kButtonBitmaps[4][4] = {
    {314, 315, 316, 314}, {317, 318, 319, 317}, {320, 321, 322, 320}, {323, 324, 325, 323}};

CRect LayoutRect(int index) {
    CLayoutTable table;
    table.Load(GetPictureModule(), kCaptionTable);
    return table.GetRect(index);
}

CRect WorkArea() {
    RECT work{};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

void Blit(HDC dc, UINT id, int x, int y) {
    CBitmap picture;
    if (!picture.LoadBitmap(GetPictureModule(), id))
        return;
    SIZE s = picture.GetSize();
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture.GetSafeHandle());
    BitBlt(dc, x, y, s.cx, s.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

} // namespace

BEGIN_MESSAGE_MAP(CCaptionBar, CControlBar)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_CAPTURECHANGED()
ON_WM_SIZE()
END_MESSAGE_MAP()

CCaptionBar::~CCaptionBar() {
    for (CHoverButton*& b : m_buttons) {
        if (b && b->GetSafeHwnd())
            b->DestroyWindow();
        delete b;
        b = nullptr;
    }
}

BOOL CCaptionBar::Create(CWnd* parent, DWORD style, UINT id) {
    static const char* const kClass = "MqCaptionBar";
    WNDCLASS wc;
    if (!::GetClassInfo(nullptr, kClass, &wc)) {
        wc = WNDCLASS{};
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = kClass;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        ::RegisterClass(&wc);
    }
    if (!CreateBar(parent, (style & 0xFFBF0000u) | (style & CBRS_ALL) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, id,
                   CRect(0, 0, 0, 0), kClass))
        return FALSE;
    for (int i = 0; i < 4; ++i) {
        auto* b = new CHoverButton;
        m_buttons[i] = b;
        const DWORD visible = kButtonIds[i] == kRestore ? 0 : WS_VISIBLE;
        if (!b->Create("", WS_CHILD | visible | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, kButtonIds[i]))
            return FALSE;
        b->LoadBitmaps(kButtonBitmaps[i][0], kButtonBitmaps[i][1], kButtonBitmaps[i][2],
                       kButtonBitmaps[i][3]);
    }
    m_created = 1;
    CRect client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    return TRUE;
}

CSize CCaptionBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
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

CWnd* CCaptionBar::MainWindow() const {
    if (CFrameWnd* frame = GetParentFrame())
        return frame;
    return GetTopLevelParent();
}

CRect CCaptionBar::ButtonArea() const {
    CRect client;
    GetClientRect(&client);
    CRect r1 = LayoutRect(1);
    CRect area(client.right - r1.Width(), r1.top, client.right, r1.bottom);
    area.OffsetRect(-1, 2);
    return area;
}

void CCaptionBar::SaveWindowRect() {
    // The rectangle of a maximised window is the work area, not one to go back to.
    if (m_maximised)
        return;
    if (CWnd* main = MainWindow())
        main->GetWindowRect(&m_saved);
}

void CCaptionBar::Maximise() {
    CWnd* main = MainWindow();
    if (!main)
        return;
    SaveWindowRect();
    const CRect work = WorkArea();
    main->MoveWindow(work.left, work.top, work.Width(), work.Height(), TRUE);
    m_maximised = 1;
    if (m_buttons[1])
        m_buttons[1]->ShowWindow(SW_HIDE);
    if (m_buttons[2])
        m_buttons[2]->ShowWindow(SW_SHOW);
}

void CCaptionBar::Restore() {
    CWnd* main = MainWindow();
    // With no rectangle kept there is nowhere to go back to; the window stays where it is.
    if (main && !m_saved.IsRectEmpty())
        main->MoveWindow(m_saved.left, m_saved.top, m_saved.Width(), m_saved.Height(), TRUE);
    m_maximised = 0;
    m_minimised = 0;
    if (m_buttons[1])
        m_buttons[1]->ShowWindow(SW_SHOW);
    if (m_buttons[2])
        m_buttons[2]->ShowWindow(SW_HIDE);
}

void CCaptionBar::OnParentSysCommand() {
    m_minimised = 1;
    SaveWindowRect();
}

CSize CCaptionBar::GetDockSize() const {
    CFrameWnd* site = GetDockingFrame();
    if (!site || !m_nDockBarID)
        return CSize(0, 0);
    CRect client;
    site->GetClientRect(&client);
    int thickness = 0;
    for (CControlBar* bar : site->GetControlBars()) {
        if (bar->m_nDockBarID != m_nDockBarID || !bar->GetSafeHwnd() || !bar->IsWindowVisible())
            continue;
        CRect r;
        bar->GetWindowRect(&r);
        site->ScreenToClient(&r);
        thickness = std::max<int>(thickness, m_nDockBarID == AFX_IDW_DOCKBAR_TOP      ? r.bottom - client.top
                                             : m_nDockBarID == AFX_IDW_DOCKBAR_BOTTOM ? client.bottom - r.top
                                             : m_nDockBarID == AFX_IDW_DOCKBAR_LEFT   ? r.right - client.left
                                                                                    : client.right - r.left);
    }
    const bool horizontal = m_nDockBarID == AFX_IDW_DOCKBAR_TOP || m_nDockBarID == AFX_IDW_DOCKBAR_BOTTOM;
    return horizontal ? CSize(client.Width(), thickness) : CSize(thickness, client.Height());
}

CSize CCaptionBar::GetBarSize() const {
    if (!m_hWnd || !IsWindowVisible())
        return CSize(0, 0);
    CRect r;
    GetWindowRect(&r);
    return r.Size();
}

BOOL CCaptionBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    CWnd* main = MainWindow();
    switch (LOWORD(wParam)) {
    case kMinimise:
        if (HIWORD(wParam) != BN_CLICKED || !main)
            break;
        m_minimised = 1;
        SaveWindowRect();
        main->ShowWindow(SW_SHOWMINIMIZED);
        return TRUE;
    case kMaximise:
        if (HIWORD(wParam) != BN_CLICKED)
            break;
        Maximise();
        return TRUE;
    case kRestore:
        if (HIWORD(wParam) != BN_CLICKED)
            break;
        Restore();
        return TRUE;
    case kClose:
        if (HIWORD(wParam) != BN_CLICKED || !main)
            break;
        // Posted: closing destroys this bar and the button whose click is being handled.
        main->PostMessage(WM_CLOSE);
        return TRUE;
    default:
        break;
    }
    return CControlBar::OnCommand(wParam, lParam);
}

void CCaptionBar::OnPaint() {
    CPaintDC dc(this);
    const CRect title = LayoutRect(0);
    const CRect strip = LayoutRect(2);
    const CRect area = ButtonArea();
    Blit(dc, kTitle, title.left + 3, title.top + 2);
    Blit(dc, kButtonArea, area.left, area.top);
    CBitmap middle;
    if (middle.LoadBitmap(GetPictureModule(), kStrip)) {
        const SIZE s = middle.GetSize();
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, middle.GetSafeHandle());
        const int left = title.right + 1;
        const int right = area.left - 1;
        if (right > left)
            StretchBlt(dc, left, strip.top + 2, right - left, strip.Height(), memory, 0, 0, s.cx, s.cy,
                       SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    if (m_nDockBarID)
        CDockAreaPainter::PaintFree(*this);
}

void CCaptionBar::OnLButtonDown(UINT flags, CPoint point) {
    if (m_maximised)
        return; // a maximised window does not move; nothing else sees the press either
    if (!ButtonArea().PtInRect(point))
        m_drag.Begin(*this, MainWindow(), WorkArea());
    CControlBar::OnLButtonDown(flags, point);
}

void CCaptionBar::OnMouseMove(UINT flags, CPoint point) {
    if (flags & MK_LBUTTON)
        m_drag.Move(MainWindow());
    CControlBar::OnMouseMove(flags, point);
}

void CCaptionBar::OnLButtonUp(UINT flags, CPoint point) {
    m_drag.End();
    CControlBar::OnLButtonUp(flags, point);
}

void CCaptionBar::OnCaptureChanged(CWnd* wnd) {
    // Losing the capture mid-drag ends the drag, and the cursor is free again.
    m_drag.Lost();
    CControlBar::OnCaptureChanged(wnd);
}

void CCaptionBar::OnLButtonDblClk(UINT flags, CPoint point) {
    if (!ButtonArea().PtInRect(point)) {
        if (m_maximised)
            Restore();
        else
            Maximise();
    }
    CControlBar::OnLButtonDblClk(flags, point);
}

void CCaptionBar::OnSize(UINT type, int cx, int cy) {
    CControlBar::OnSize(type, cx, cy);
    if (!m_created)
        return;
    const CRect area = ButtonArea();
    for (int i = 0; i < 4; ++i) {
        if (!m_buttons[i] || !m_buttons[i]->GetSafeHwnd())
            continue;
        CRect r = LayoutRect(3 + i);
        r.OffsetRect(area.left, area.top);
        m_buttons[i]->MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
    }
}
