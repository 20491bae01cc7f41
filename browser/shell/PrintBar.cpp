#include "browser/shell/PrintBar.h"

#include "browser/shell/DockAreaPainter.h"
#include "browser/skin/HoverButton.h"
#include "browser/skin/PictureModule.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/LayoutTable.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/controls/ToolTipControl.h"

namespace {

constexpr UINT kPrintBarTable = 156;
constexpr UINT kButtonIds[3] = {CPrintBar::kProperties, CPrintBar::kPrint, CPrintBar::kPrintIndex};
constexpr UINT kCommands[3] = {CPrintBar::kPropertiesCommand, CPrintBar::kPrintCommand,
                               CPrintBar::kPrintIndexCommand};
constexpr UINT kButtonBitmaps[3][4] = {{365, 366, 367, 368}, {369, 370, 371, 372}, {373, 374, 375, 376}};

} // namespace

BEGIN_MESSAGE_MAP(CPrintBar, CControlBar)
ON_WM_PAINT()
END_MESSAGE_MAP()

CPrintBar::~CPrintBar() {
    for (CHoverButton*& b : m_buttons) {
        if (b && b->GetSafeHwnd())
            b->DestroyWindow();
        delete b;
        b = nullptr;
    }
    if (m_toolTip && ::IsWindow(m_toolTip))
        ::DestroyWindow(m_toolTip);
    m_toolTip = nullptr;
}

BOOL CPrintBar::Create(CWnd* parent, DWORD style, UINT id) {
    static const char* const kClass = "MqPrintBar";
    WNDCLASS wc;
    if (!::GetClassInfo(nullptr, kClass, &wc)) {
        wc = WNDCLASS{};
        wc.lpszClassName = kClass;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        ::RegisterClass(&wc);
    }
    if (!CControlBar::CreateBar(
            parent, (style & 0xFFBF0000u) | (style & CBRS_ALL) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, id,
            CRect(0, 0, m_width, m_height), kClass))
        return FALSE;
    InitCommonControls();
    m_toolTip = ::CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m_hWnd,
                                 nullptr, nullptr, nullptr);
    if (m_toolTip)
        ::SendMessage(m_toolTip, TTM_ACTIVATE, TRUE, 0);
    CLayoutTable table;
    table.Load(GetPictureModule(), kPrintBarTable);
    for (int i = 0; i < 3; ++i) {
        CRect r = table.GetRect(i);
        r.OffsetRect(3, 2);
        auto* b = new CHoverButton;
        m_buttons[i] = b;
        if (!b->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, this, kButtonIds[i]))
            return FALSE;
        b->LoadBitmaps(kButtonBitmaps[i][0], kButtonBitmaps[i][1], kButtonBitmaps[i][2],
                       kButtonBitmaps[i][3]);
        if (m_toolTip) {
            std::string tip;
            LoadString(AfxGetResourceHandle(), kButtonIds[i], tip);
            TOOLINFO ti;
            ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            ti.hwnd = m_hWnd;
            ti.uId = UINT_PTR(HandleValue(b->m_hWnd));
            ti.lpszText = tip.data();
            ::SendMessage(m_toolTip, TTM_ADDTOOL, 0, LPARAM(reinterpret_cast<uintptr_t>(&ti)));
        }
    }
    m_created = 1;
    return TRUE;
}

CSize CPrintBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    if (!stretch)
        return CSize(m_width, m_height);
    return horizontal ? CSize(32767, m_height) : CSize(m_width, 32767);
}

BOOL CPrintBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    for (int i = 0; i < 3; ++i) {
        if (LOWORD(wParam) == kButtonIds[i] && HIWORD(wParam) == BN_CLICKED) {
            if (CWnd* main = AfxGetMainWnd())
                main->SendMessage(WM_COMMAND, kCommands[i], 0);
            return TRUE;
        }
    }
    return CControlBar::OnCommand(wParam, lParam);
}

void CPrintBar::OnPaint() {
    { CPaintDC dc(this); }
    if (!IsFloating())
        CDockAreaPainter::PaintFree(*this);
}
