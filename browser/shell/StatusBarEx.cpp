#include "browser/shell/StatusBarEx.h"

#include "browser/shell/MainFrame.h"
#include "browser/skin/PictureModule.h"
#include "browser/shell/ThumbListAccess.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Rects.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/classlib/WinApp.h"

BEGIN_MESSAGE_MAP(CStatusBarEx, CBrowserBar)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// Copies bitmap `id` of the picture module into `r` 1:1; a missing bitmap draws nothing.
void DrawPicture(HDC dc, HDC memory, UINT id, const RECT& r) {
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(GetPictureModule(), id))
        return;
    HGDIOBJ old = SelectObject(memory, bitmap.GetSafeHandle());
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
}

} // namespace

CStatusBarEx::CStatusBarEx() : CBrowserBar(780, 27, true) {
    SetBorders(10, 0, 0, 5);
}

void CStatusBarEx::UpdateStatusBar() {
    if (!AfxGetMainWnd() && !GetMainFrame())
        return;
    if (!GetSafeHwnd())
        return;
    if (IThumbListAccess* list = GetThumbList()) {
        const ThumbListCounts c = list->GetListCounts();
        m_total = c.total;
        m_shown = c.shown;
        m_selectedAll = c.selectedAll;
        m_selectedShown = c.selectedShown;
    }
    for (int record = 0; record < 3; ++record) {
        const RECT r = PictureRect(record);
        InvalidateRect(&r, FALSE);
    }
    UpdateWindow();
}

void CStatusBarEx::OnUpdateCmdUI(CFrameWnd*, BOOL) {
    if (!GetSafeHwnd())
        return;
    if (IThumbListAccess* list = GetThumbList()) {
        const ThumbListCounts c = list->GetListCounts();
        if (c.total != m_total || c.shown != m_shown || c.selectedAll != m_selectedAll ||
            c.selectedShown != m_selectedShown)
            UpdateStatusBar();
    }
}

RECT CStatusBarEx::PictureRect(int record) const {
    RECT inside{};
    CalcInsideRect(inside, TRUE);
    RECT r = CMainFrame::GetLayoutRect(kLayoutTable, record);
    if (record == 5) {
        // The right end keeps its width and sits 12 pixels in from the inside right edge.
        const int width = r.right - r.left;
        r.right = inside.right - 12;
        r.left = r.right - width;
        r.top += 2;
        r.bottom += 2;
        return r;
    }
    OffsetRect(&r, inside.left, 2);
    return r;
}

std::string CStatusBarEx::FieldText(int index) const {
    static constexpr UINT ids[] = {kTotalText, kShownText, kSelectedText};
    if (index < 0 || index > 2)
        return {};
    std::string text;
    LoadString(AfxGetResourceHandle(), ids[index], text);
    switch (index) {
    case 0:
        return text + std::to_string(m_total);
    case 1:
        return text + std::to_string(m_shown);
    default:
        return text + std::to_string(m_selectedShown) + "/ " + std::to_string(m_shown);
    }
}

void CStatusBarEx::OnPaint() {
    CPaintDC dc(this);
    HFONT font =
        CreateFont(12, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0, kFontFace);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    HDC memory = CreateCompatibleDC(dc);
    for (int record = 0; record < 4; ++record) {
        RECT r = PictureRect(record);
        DrawPicture(dc, memory, kFirstBitmap + UINT(record), r);
        if (record < 3) {
            const std::string text = FieldText(record);
            DrawText(dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_VCENTER);
        }
    }
    const RECT end = PictureRect(5);
    DrawPicture(dc, memory, kFirstBitmap + 5, end);
    // The filler is stretched over the band between the end of the fields and the right end.
    const RECT fields = PictureRect(3);
    CBitmap filler;
    if (filler.LoadBitmap(GetPictureModule(), kFirstBitmap + 4) && end.left > fields.right) {
        const SIZE s = filler.GetSize();
        HGDIOBJ old = SelectObject(memory, filler.GetSafeHandle());
        StretchBlt(dc, fields.right, fields.top, end.left - fields.right, fields.bottom - fields.top, memory,
                   0, 0, s.cx, s.cy, SRCCOPY);
        SelectObject(memory, old);
    }
    DeleteDC(memory);
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

void CStatusBarEx::OnLButtonDown(UINT, CPoint) {
    // Default processing only: the status bar is not dragged.
    Default();
}
