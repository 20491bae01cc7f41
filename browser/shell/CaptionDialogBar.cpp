#include "browser/shell/CaptionDialogBar.h"

#include "browser/shell/CaptionBar.h"
#include "browser/skin/HoverButton.h"
#include "browser/skin/PictureModule.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/LayoutTable.h"
#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/classlib/View.h"
#include "platform/ui/classlib/WinApp.h"

namespace {

constexpr UINT kCaptionTable = 153;
constexpr UINT kTitle = 311, kStrip = 312, kButtonArea = 313;
constexpr UINT kButtonIds[4] = {CCaptionDialogBar::kMinimise, CCaptionDialogBar::kMaximise,
                                CCaptionDialogBar::kRestore, CCaptionDialogBar::kClose};
constexpr UINT kButtonBitmaps[4][4] = {
    {314, 315, 316, 314}, {317, 318, 319, 317}, {320, 321, 322, 320}, {323, 324, 325, 323}};

CRect LayoutRect(int index) {
    CLayoutTable table;
    table.Load(GetPictureModule(), kCaptionTable);
    return table.GetRect(index);
}

// Draws bitmap `id` at (x, y), or stretched into `width` x `height` when they are given.
void Blit(HDC dc, UINT id, int x, int y, int width = 0, int height = 0) {
    CBitmap picture;
    if (!picture.LoadBitmap(GetPictureModule(), id))
        return;
    SIZE s = picture.GetSize();
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture.GetSafeHandle());
    if (width > 0 && height > 0)
        StretchBlt(dc, x, y, width, height, memory, 0, 0, s.cx, s.cy, SRCCOPY);
    else if (width == 0 && height == 0)
        BitBlt(dc, x, y, s.cx, s.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

} // namespace

BEGIN_MESSAGE_MAP(CCaptionDialogBar, CDialogBar)
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_SIZE()
ON_COMMAND(CCaptionDialogBar::kMinimise, OnMinimise)
ON_COMMAND(CCaptionDialogBar::kMaximise, OnMaximise)
ON_COMMAND(CCaptionDialogBar::kRestore, OnNothing)
ON_COMMAND(CCaptionDialogBar::kClose, OnNothing)
END_MESSAGE_MAP()

CCaptionDialogBar::~CCaptionDialogBar() {
    for (CHoverButton*& b : m_buttons) {
        delete b;
        b = nullptr;
    }
}

BOOL CCaptionDialogBar::Create(CWnd* parent, CView* preview, UINT style, UINT id) {
    m_pPreview = preview;
    if (!CDialogBar::Create(parent, kTemplateId, style, id))
        return FALSE;
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    if (CWnd* main = MainWindow())
        main->ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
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
    LayOutButtons();
    return TRUE;
}

void CCaptionDialogBar::OnDestroy() {
    if (CWnd* main = MainWindow(); main && main->GetSafeHwnd())
        main->ModifyStyle(WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0);
    for (CHoverButton*& b : m_buttons) {
        if (b && b->GetSafeHwnd())
            b->DestroyWindow();
        delete b;
        b = nullptr;
    }
    m_created = 0;
    CDialogBar::OnDestroy();
}

CWnd* CCaptionDialogBar::MainWindow() const {
    if (CWnd* main = AfxGetMainWnd())
        return main;
    return GetParentFrame();
}

BOOL CCaptionDialogBar::MainIsMaximised() const {
    return m_pCaptionBar && m_pCaptionBar->IsMaximised();
}

CRect CCaptionDialogBar::ButtonArea() const {
    CRect client;
    GetClientRect(&client);
    CRect r1 = LayoutRect(1);
    CRect area(client.right - r1.Width(), r1.top, client.right, r1.bottom);
    area.OffsetRect(-1, 2);
    return area;
}

void CCaptionDialogBar::LayOutButtons() {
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
    // The strip shows the state of the main bar's maximise and restore.
    const BOOL maximised = MainIsMaximised();
    if (m_buttons[1] && m_buttons[1]->GetSafeHwnd())
        m_buttons[1]->ShowWindow(maximised ? SW_HIDE : SW_SHOW);
    if (m_buttons[2] && m_buttons[2]->GetSafeHwnd())
        m_buttons[2]->ShowWindow(maximised ? SW_SHOW : SW_HIDE);
}

void CCaptionDialogBar::OnMinimise() {
    if (m_pCaptionBar)
        m_pCaptionBar->OnParentSysCommand(); // keeps the rectangle to come back to
    if (CWnd* main = MainWindow())
        main->ShowWindow(SW_SHOWMINIMIZED);
}

void CCaptionDialogBar::OnMaximise() {
    if (m_pCaptionBar)
        m_pCaptionBar->Maximise();
    LayOutButtons();
}

void CCaptionDialogBar::OnNothing() {
    // Restore and close do nothing while the preview shows.
}

void CCaptionDialogBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {
    // The buttons are the strip's own, not commands of the frame: nothing to bring up to date.
}

BOOL CCaptionDialogBar::OnEraseBkgnd(HDC dc) {
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc, &client, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    HBRUSH shadow = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
    RECT line{client.left, client.top, client.right, client.top + 1};
    ::FillRect(dc, &line, shadow);
    ::DeleteObject(shadow);
    return TRUE;
}

void CCaptionDialogBar::OnPaint() {
    CPaintDC dc(this);
    const CRect r0 = LayoutRect(0);
    const CRect r2 = LayoutRect(2);
    const CRect area = ButtonArea();
    Blit(dc, kTitle, r0.left + 3, r0.top + 2);
    Blit(dc, kButtonArea, area.left, area.top);
    const int left = r0.right + 1, right = area.left - 1;
    if (right > left)
        Blit(dc, kStrip, left, r2.top + 2, right - left, r2.Height());
}

void CCaptionDialogBar::OnLButtonDown(UINT, CPoint point) {
    if (ButtonArea().PtInRect(point) || MainIsMaximised())
        return;
    CWnd* main = MainWindow();
    if (!main)
        return;
    POINT screen = point;
    ClientToScreen(&screen);
    CRect window;
    main->GetWindowRect(&window);
    m_pressX = screen.x;
    m_pressY = screen.y;
    m_grabOffset = CPoint(screen.x - window.left, screen.y - window.top);
    SetCapture();
}

void CCaptionDialogBar::OnMouseMove(UINT flags, CPoint point) {
    if (!(flags & MK_LBUTTON) || m_pressX == -1)
        return;
    CWnd* main = MainWindow();
    if (!main)
        return;
    POINT screen = point;
    ClientToScreen(&screen);
    CRect window;
    main->GetWindowRect(&window);
    main->MoveWindow(screen.x - m_grabOffset.x, screen.y - m_grabOffset.y, window.Width(), window.Height(),
                     TRUE);
}

void CCaptionDialogBar::OnLButtonUp(UINT, CPoint) {
    if (m_pressX == -1)
        return;
    m_pressX = m_pressY = -1;
    ReleaseCapture();
}

void CCaptionDialogBar::OnSize(UINT type, int cx, int cy) {
    CDialogBar::OnSize(type, cx, cy);
    LayOutButtons();
}
