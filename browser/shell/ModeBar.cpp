#include "browser/shell/ModeBar.h"

#include "browser/skin/HoverButton.h"
#include "browser/shell/MainFrame.h"
#include "platform/gfx/Rects.h"
#include "platform/ui/classlib/PaintDC.h"

BEGIN_MESSAGE_MAP(CModeBar, CBrowserBar)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_COMMAND_RANGE(kFirstButtonId, kFirstButtonId + kButtonCount - 1, OnModeButton)
END_MESSAGE_MAP()

CModeBar::CModeBar() : CBrowserBar(780, 27, true) {
    SetBorders(10, 0, 0, 5);
}

CModeBar::~CModeBar() {
    for (CHoverButton*& b : m_buttons) {
        delete b;
        b = nullptr;
    }
}

BOOL CModeBar::CreateContents() {
    RECT inside{};
    CalcInsideRect(inside, TRUE);
    for (int i = 0; i < kButtonCount; ++i) {
        RECT r = CMainFrame::GetLayoutRect(kLayoutTable, i);
        ::OffsetRect(&r, inside.left, 2);
        m_buttonRects[size_t(i)] = r;
        auto* button = new CHoverButton;
        m_buttons[size_t(i)] = button;
        if (!button->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, this, kFirstButtonId + UINT(i)))
            return FALSE;
        const UINT first = kFirstBitmap + 4 * UINT(i);
        button->LoadBitmaps(first, first + 1, first + 2, first + 3);
    }
    return TRUE;
}

void CModeBar::UpdateModeButtons() {
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    const int f = frame->GetConfig().viewForm;
    // A filter outside the buttons' range (a damaged setting) is not shown.
    if (f < 1 || f > kButtonCount || f == m_current)
        return;
    if (m_current != 0 && m_buttons[size_t(m_current - 1)])
        m_buttons[size_t(m_current - 1)]->ReplaceBitmap(kFirstBitmap + 4 * UINT(m_current - 1));
    m_current = f;
    if (m_buttons[size_t(f - 1)])
        m_buttons[size_t(f - 1)]->ReplaceBitmap(kFirstBitmap + 1 + 4 * UINT(f - 1));
}

void CModeBar::OnModeButton(UINT id) {
    if (CWnd* frame = GetCommandTarget())
        frame->SendMessage(WM_COMMAND, kFirstCommand + (id - kFirstButtonId), 0);
    UpdateModeButtons();
}

void CModeBar::OnPaint() {
    // The buttons paint themselves; the bar's surface keeps its class background.
    CPaintDC dc(this);
}

void CModeBar::OnLButtonDown(UINT, CPoint) {
    Default(); // not dragged
}
