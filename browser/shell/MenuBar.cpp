#include "browser/shell/MenuBar.h"

#include "browser/shell/DockAreaPainter.h"
#include "browser/shell/MenuBarHost.h"
#include "browser/shell/MenuBarView.h"
#include "browser/skin/PictureModule.h"
#include "browser/views/ItemStore.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/LayoutTable.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/system/Clipboard.h"

namespace {

constexpr UINT kMenuBarMenu = 130;
constexpr UINT kMenuBarTable = 152;
constexpr UINT kFirstCommand = 1123;

// The folder pane's word.
constexpr uint32_t kTreeFocus = 0x80000000u;
constexpr uint32_t kFileSystem = 0x40000000u;
constexpr uint32_t kReadOnly = 0x40000u;
constexpr uint32_t kCanRename = 0x10, kCanDelete = 0x20, kCanMove = 0x02, kCanCopy = 0x01;

// Command ids of the items.
constexpr UINT kNewFolder = 57600, kRename = 32775, kProperties = 32776, kPrint = 57607, kUndo = 57643,
               kCut = 57635, kCopy = 57634, kDelete = 32778, kPaste = 57637, kSlideShow = 32823,
               kPrintOrder = 32772, kReverse = 32819;

const CMenuBar::Look& BrowserLook() {
    static const CMenuBar::Look look{5,
                                     kFirstCommand,
                                     kMenuBarMenu,
                                     kMenuBarTable,
                                     CSize(334, 24),
                                     {{280, 281, 282, 283, 284},
                                      {285, 286, 287, 288, 289},
                                      {290, 291, 292, 293, 294},
                                      {295, 296, 297, 298, 299}}};
    return look;
}

void Enable(HMENU menu, UINT id, bool enable) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void Check(HMENU menu, UINT id, bool check) {
    CheckMenuItem(menu, id, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

BOOL HasRavendel(HWND hwnd, LPARAM found) {
    if (::GetProp(hwnd, "RAVENDEL")) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

} // namespace

BEGIN_MESSAGE_MAP(CMenuBar, CControlBar)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_NCHITTEST()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_NEXTMENU, OnNextMenu)
END_MESSAGE_MAP()

CMenuBar::CMenuBar() : CMenuBar(BrowserLook()) {}

CMenuBar::CMenuBar(const Look& look) : m_look(look), m_dockedSize(look.docked), m_count(look.buttons) {}

BOOL CMenuBar::Create(CWnd* parent, DWORD style, UINT id) {
    static const char* const kClass = "MqMenuBar";
    WNDCLASS wc;
    if (!::GetClassInfo(nullptr, kClass, &wc)) {
        wc = WNDCLASS{};
        wc.lpszClassName = kClass;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        ::RegisterClass(&wc);
    }
    if (!CreateBar(parent, (style & 0xFFBF0000u) | (style & CBRS_ALL) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, id,
                   CRect(0, 0, 0, 0), kClass))
        return FALSE;
    CLayoutTable table;
    table.Load(GetPictureModule(), m_look.layoutTable);
    for (int i = 0; i < m_count; ++i) {
        m_states[i] = kNormal;
        m_rects[i] = table.GetRect(i);
        m_rects[i].OffsetRect(3, 2);
    }
    return TRUE;
}

CSize CMenuBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    if (!stretch) {
        CRect client;
        if (CFrameWnd* site = GetDockingFrame(); site && m_nDockBarID)
            site->GetClientRect(&client);
        else
            GetClientRect(&client);
        return CSize(client.Width() + 2, m_dockedSize.cy);
    }
    return horizontal ? CSize(32767, m_dockedSize.cy) : CSize(m_dockedSize.cx, 32767);
}

CSize CMenuBar::GetBarSize() const {
    if (!m_hWnd || !IsWindowVisible())
        return CSize(0, 0);
    CRect r;
    GetWindowRect(&r);
    return r.Size();
}

BOOL CMenuBar::IsMenuActive() {
    return m_host ? m_host->IsMenuActive() : TRUE;
}

int CMenuBar::ButtonAt(CPoint point) const {
    for (int i = 0; i < m_count; ++i)
        if (m_rects[i].PtInRect(point))
            return i;
    return -1;
}

void CMenuBar::SetState(int i, int state, bool repaintNow) {
    m_states[i] = state;
    InvalidateRect(&m_rects[i], FALSE);
    if (repaintNow)
        UpdateWindow();
}

void CMenuBar::EnableButtons(BOOL enable) {
    for (int i = 0; i < m_count; ++i) {
        if (enable ? m_states[i] != kNormal : m_states[i] != kDisabled)
            SetState(i, enable ? kNormal : kDisabled, true);
    }
}

void CMenuBar::StartMenu(int index) {
    // Left and Right in a menu move on to its neighbour: the next one opens as soon as this
    // one has closed.
    for (int i = index; i >= 0 && i < m_count && IsMenuActive();) {
        SetCapture();
        m_openIndex = i;
        SetState(i, kPressed, false);
        m_nextMenu = -1;
        OpenMenu(i);
        i = m_nextMenu;
        m_nextMenu = -1;
    }
}

void CMenuBar::OpenMenu(int index) {
    if (index < 0 || index >= m_count)
        return;
    HMENU menu = ::LoadMenu(AfxGetResourceHandle(), m_look.menuId);
    if (menu) {
        UpdateMenuItems(menu);
        CRect r = m_rects[index];
        ClientToScreen(&r);
        if (HMENU sub = ::GetSubMenu(menu, index))
            ::TrackPopupMenu(sub, TPM_LEFTBUTTON, r.left, r.bottom, 0, m_hWnd, nullptr);
    }
    EndTracking(index);
    if (menu)
        ::DestroyMenu(menu);
}

void CMenuBar::EndTracking(int index) {
    ::ReleaseCapture();
    m_openIndex = -1;
    m_states[index] = kNormal;
    InvalidateRect(&m_rects[index], FALSE);
    // The click that closed the menu is not seen again.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
    }
}

BOOL CMenuBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (lParam == 0 && id >= m_look.firstCommand && id < m_look.firstCommand + UINT(m_count)) {
        if (m_openIndex < 0)
            StartMenu(int(id - m_look.firstCommand));
        return TRUE;
    }
    // The chosen items of the menus are the frame's commands.
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->SendMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return CControlBar::OnCommand(wParam, lParam);
}

LRESULT CMenuBar::OnNextMenu(WPARAM key, LPARAM) {
    if (m_openIndex < 0 || m_count == 0)
        return 0;
    const int step = key == WPARAM(VK_LEFT) ? -1 : 1;
    m_nextMenu = (m_openIndex + step + m_count) % m_count;
    return 1;
}

BOOL CMenuBar::OnEraseBkgnd(HDC dc) {
    return BOOL(Default());
}

void CMenuBar::OnPaint() {
    CPaintDC dc(this);
    HDC memory = CreateCompatibleDC(dc);
    for (int i = 0; i < m_count; ++i) {
        const int state = m_states[i] >= kNormal && m_states[i] <= kDisabled ? m_states[i] : kNormal;
        CBitmap picture;
        if (!picture.LoadBitmap(GetPictureModule(), m_look.bitmaps[state][i]))
            continue;
        HGDIOBJ old = SelectObject(memory, picture.GetSafeHandle());
        const CRect& r = m_rects[i];
        BitBlt(dc, r.left, r.top, r.Width(), r.Height(), memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
    }
    DeleteDC(memory);
    if (m_nDockBarID)
        CDockAreaPainter::PaintFree(*this);
}

void CMenuBar::OnLButtonDown(UINT flags, CPoint point) {
    if (CFrameWnd* frame = GetParentFrame(); frame && ::GetActiveWindow() != frame->GetSafeHwnd())
        ::SetActiveWindow(frame->GetSafeHwnd());
    const int i = ButtonAt(point);
    if (i >= 0 && IsMenuActive()) {
        ::ReleaseCapture();
        if (m_openIndex < 0)
            StartMenu(i);
    }
    Default();
}

void CMenuBar::OnMouseMove(UINT flags, CPoint point) {
    if (!IsMenuActive()) {
        Default();
        return;
    }
    for (int i = 0; i < m_count; ++i) {
        const bool inside = m_rects[i].PtInRect(point) != 0;
        if (inside && m_switchPending) {
            m_switchPending = 0;
            StartMenu(i);
        } else if (inside && m_openIndex < 0 && m_states[i] != kHover) {
            for (int k = 0; k < m_count; ++k)
                if (m_states[k] != kNormal)
                    SetState(k, kNormal, true);
            SetCapture();
            SetState(i, kHover, true);
        } else if (!inside && m_states[i] != kNormal) {
            ::ReleaseCapture();
            SetState(i, kNormal, true);
        }
    }
    Default();
}

LRESULT CMenuBar::OnNcHitTest(CPoint point) {
    if (m_openIndex >= 0) {
        CPoint client = point;
        ScreenToClient(&client);
        const int i = ButtonAt(client);
        if (i >= 0 && i != m_openIndex) {
            m_switchPending = 1;
            SendMessage(WM_CANCELMODE); // the open menu closes; the next move opens the other
        }
    }
    return Default();
}

void CMenuBar::OnSetFocus(CWnd*) {
    Default();
}

int CMenuBar::CountKinds(CItemStore* store, uint32_t mask) {
    if (!store)
        return 0;
    CSingleLock lock(&store->GetLock(), TRUE);
    int n = 0;
    for (int32_t id : store->GetShown()) {
        CItemInfo* item = store->GetItem(id);
        if (item && item->kind >= 0 && item->kind <= 5 && ((1u << item->kind) & mask))
            ++n;
    }
    return n;
}

int CMenuBar::CountSelected(CItemStore* store) {
    if (!store)
        return 0;
    CSingleLock lock(&store->GetLock(), TRUE);
    int n = 0;
    for (int32_t id : store->GetShown()) {
        CItemInfo* item = store->GetItem(id);
        if (item && (item->flags & kItemSelected))
            ++n;
    }
    return n;
}

BOOL CMenuBar::SlideShowRuns() {
    bool found = false;
    ::EnumWindows(HasRavendel, LPARAM(&found));
    return found ? TRUE : FALSE;
}

void CMenuBar::UpdateMenuItems(HMENU menu) {
    if (!m_host || !menu)
        return;
    IMenuBarView* view = m_host->GetMenuBarView();
    CItemStore* store = view ? view->GetItemStore() : nullptr;
    const uint32_t word = m_host->GetFolderPaneWord();
    const bool tree = (word & kTreeFocus) != 0;
    const uint32_t a = word & ~kTreeFocus;
    const bool fileSystem = (a & kFileSystem) != 0;
    const bool writable = fileSystem && !(a & kReadOnly);
    const bool selection = CountSelected(store) > 0;

    if (tree)
        Enable(menu, kNewFolder, writable);
    Enable(menu, kRename, tree ? (a & kCanRename) != 0 : selection);
    Enable(menu, kProperties, !tree && selection);
    Enable(menu, kPrint, CountKinds(store, 0x7F) > 0);

    const int undo = m_host->GetUndoKind();
    const UINT undoString = undo == 1 ? 21014 : undo == 2 ? 21013 : undo == 3 ? 21015 : 0;
    std::string insert;
    if (undoString && LoadString(AfxGetResourceHandle(), undoString, insert)) {
        // The operation's name goes in front of the item's text.
        std::string text = insert + GetMenuStringOf(menu, kUndo, MF_BYCOMMAND);
        ModifyMenu(menu, kUndo, MF_BYCOMMAND | MF_STRING, kUndo, text.c_str());
        Enable(menu, kUndo, true);
    } else {
        Enable(menu, kUndo, false);
    }

    Enable(menu, kCut, tree ? fileSystem && (a & kCanMove) : selection);
    Enable(menu, kCopy, tree ? fileSystem && (a & kCanCopy) : selection);
    Enable(menu, kDelete, tree ? fileSystem && (a & kCanDelete) : selection);
    Enable(menu, kPaste, ::IsClipboardFormatAvailable(CF_HDROP) && (!tree || writable));

    // A picture is a file the slide show takes: .bmp, .jpg or .dvf.
    const bool noItems = !store || [&] {
        CSingleLock lock(&store->GetLock(), TRUE);
        return store->GetShown().empty();
    }();
    Enable(menu, kSlideShow, !(SlideShowRuns() || noItems || CountKinds(store, 0x07) == 0));

    for (UINT id : {32782u, 32826u, 32783u, 32827u, 32785u, 32784u, 59393u, 32771u})
        Check(menu, id, m_host->IsBarVisible(id) != 0);
    const MenuBarSettings s = m_host->GetMenuBarSettings();
    CheckMenuRadioItem(menu, 32788, 32790, UINT(32787 + s.viewType), MF_BYCOMMAND);
    CheckMenuRadioItem(menu, 32791, 32795, UINT(32790 + s.viewSize), MF_BYCOMMAND);
    CheckMenuRadioItem(menu, 32796, 32799, UINT(32795 + s.viewOrder), MF_BYCOMMAND);
    Check(menu, kReverse, s.viewOrderMode != 0);
    CheckMenuRadioItem(menu, 32800, 32807, UINT(32799 + s.viewForm), MF_BYCOMMAND);

    if (HMENU tools = ::GetSubMenu(menu, 3)) {
        if (CountKinds(store, 0x47) == 0)
            EnableMenuItem(tools, 3, MF_BYPOSITION | MF_GRAYED);
        if (CountKinds(store, 0x07) == 0)
            EnableMenuItem(tools, 4, MF_BYPOSITION | MF_GRAYED);
    }
    Enable(menu, kPrintOrder, m_host->IsInDcimFolder() && CountKinds(store, 0x42) > 0);
}
