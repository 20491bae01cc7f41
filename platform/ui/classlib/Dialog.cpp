#include "platform/ui/classlib/Dialog.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/controls/ControlLook.h"
#include "platform/ui/system/ModalLoop.h"
#include "platform/ui/system/ModalOwnerScope.h"

#include <cstdio>

#include <algorithm>
#include <cstdlib>

namespace {

LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Dialog units of a font: the average width of the Latin letters and the line height.
void BaseUnits(HFONT font, int& baseX, int& baseY) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE ext{};
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetTextExtentPoint32(dc, kLetters, 52, &ext);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    baseX = std::max(1, int((ext.cx / 26 + 1) / 2));
    baseY = std::max(1, int(tm.tmHeight));
}

} // namespace

void CreateTemplateControls(HWND parent, const DialogTemplate& t, HFONT font, int baseX, int baseY,
                            int* defId) {
    for (const DialogControl& c : t.controls) {
        RECT r{c.x * baseX / 4, c.y * baseY / 8, (c.x + c.cx) * baseX / 4, (c.y + c.cy) * baseY / 8};
        DWORD cstyle = (c.style | WS_CHILD) & ~WS_POPUP;
        HWND h = ::CreateWindowEx(c.exStyle, c.className.c_str(), c.text.c_str(), cstyle, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, parent,
                                  reinterpret_cast<HMENU>(uintptr_t(uint16_t(c.id))), nullptr, nullptr);
        if (!h) {
            std::fprintf(stderr, "dialog control of class \"%s\" (id %d) could not be made\n",
                         c.className.c_str(), int(c.id));
            continue;
        }
        ::SendMessage(h, WM_SETFONT, WPARAM(reinterpret_cast<uintptr_t>(font)), FALSE);
        UINT add = GetClassNameOf(h) == WC_COMBOBOX ? CB_ADDSTRING : LB_ADDSTRING;
        for (const std::string& item : c.items)
            ::SendMessage(h, add, 0, LPARAM(reinterpret_cast<uintptr_t>(item.c_str())));
        if (defId && (cstyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON && GetClassNameOf(h) == WC_BUTTON)
            *defId = c.id;
    }
}

void DialogBaseUnits(HFONT font, int& baseX, int& baseY) {
    BaseUnits(font, baseX, baseY);
}

const char* DialogClassName() {
    static const char* const kName = "MqDialog";
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, kName, &wc)) {
        wc = WNDCLASS{};
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = DialogClassProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = kName;
        RegisterClass(&wc);
    }
    return kName;
}

const DialogTemplate* CDialog::ResolveTemplate() const {
    if (m_pTemplate)
        return m_pTemplate;
    if (!m_nIDHelp)
        return nullptr;
    return FindDialogTemplate(AfxGetResourceHandle(), m_nIDHelp);
}

void CDialog::MapDialogRect(RECT* r) const {
    if (!r)
        return;
    r->left = r->left * m_baseX / 4;
    r->right = r->right * m_baseX / 4;
    r->top = r->top * m_baseY / 8;
    r->bottom = r->bottom * m_baseY / 8;
}

BOOL CDialog::CreateFromTemplate(const DialogTemplate& t, HWND owner, bool asChild) {
    InitCommonControls();
    m_hFont = look::UiFont();
    if (!t.fontName.empty() && t.pointSize > 0) {
        // The template's own font (its face through the font aliases), else ours.
        HFONT f = CreatePointFont(int(t.pointSize) * 10, t.fontName.c_str());
        if (f)
            m_hFont = f;
    }
    BaseUnits(m_hFont, m_baseX, m_baseY);
    RECT box{t.x, t.y, t.x + t.cx, t.y + t.cy};
    MapDialogRect(&box);
    DWORD style = t.style & ~(WS_VISIBLE | DS_SETFONT | DS_MODALFRAME | DS_CENTER | DS_CONTROL);
    if (asChild)
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME)) | WS_CHILD;
    else if (!(style & WS_CHILD))
        style |= WS_POPUP;
    DWORD exStyle = t.exStyle | (asChild ? WS_EX_CONTROLPARENT : 0);
    if (!asChild && (t.style & DS_MODALFRAME))
        exStyle |= WS_EX_DLGMODALFRAME;
    RECT owned{};
    if (owner && !asChild)
        ::GetWindowRect(owner, &owned);
    int x = asChild ? box.left : owned.left + box.left;
    int y = asChild ? box.top : owned.top + box.top;
    if (!CWnd::CreateEx(exStyle, DialogClassName(), t.caption.c_str(), style, x, y, box.right - box.left,
                        box.bottom - box.top, owner,
                        asChild ? reinterpret_cast<HMENU>(uintptr_t(m_nIDHelp)) : nullptr))
        return FALSE;
    // The template gives the client area; the frame comes around it.
    RECT wr, cr;
    ::GetWindowRect(m_hWnd, &wr);
    ::GetClientRect(m_hWnd, &cr);
    int extraW = (wr.right - wr.left) - cr.right, extraH = (wr.bottom - wr.top) - cr.bottom;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, box.right - box.left + extraW, box.bottom - box.top + extraH,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CreateTemplateControls(m_hWnd, t, m_hFont, m_baseX, m_baseY, &m_nDefId);
    if (!IsWindow(m_hWnd))
        return FALSE;
    HWND first = GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    if (::SendMessage(m_hWnd, WM_INITDIALOG, WPARAM(HandleValue(first)), 0) && IsWindow(m_hWnd)) {
        HWND f = GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
        if (f && !asChild) {
            ::SetFocus(f);
            if (::SendMessage(f, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                ::SendMessage(f, EM_SETSEL, 0, -1);
        }
    }
    if (!IsWindow(m_hWnd))
        return FALSE;
    if (t.style & DS_CENTER)
        CenterWindow(m_pParentWnd);
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    const DialogTemplate* t = ResolveTemplate();
    if (!t)
        return -1;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    if (owner)
        owner = ::GetAncestor(owner, GA_ROOT);
    CModalOwnerScope disabled(owner);
    m_bModal = true;
    m_nModalResult = -1;
    if (!CreateFromTemplate(*t, owner, false)) {
        m_bModal = false;
        if (m_hWnd)
            DestroyWindow();
        return -1;
    }
    if (!(t->style & DS_CENTER) && !(t->x || t->y))
        CenterWindow(m_pParentWnd);
    HWND self = m_hWnd;
    ::ShowWindow(self, SW_SHOW);
    ::SetActiveWindow(self);
    if (!::GetFocus() || !::IsChild(self, ::GetFocus())) {
        if (HWND f = GetNextDlgTabItem(self, nullptr, FALSE)) {
            ::SetFocus(f);
            if (::SendMessage(f, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                ::SendMessage(f, EM_SETSEL, 0, -1);
        }
    }
    // The dialog's keyboard interface sees every message for the dialog first.
    m_bInModalLoop = true;
    ModalLoop loop;
    loop.SetEndCondition([&] { return !m_bInModalLoop || !::IsWindow(self); })
        .SetFilter([&](MSG& msg) {
            return (msg.hwnd == self || ::IsChild(self, msg.hwnd)) && CWnd::WalkPreTranslateTree(self, &msg);
        });
    loop.Run(); // on the quit message the outer loop ends too
    m_bInModalLoop = false;
    int result = ::IsWindow(self) ? m_nModalResult : (m_nModalResult != -1 ? m_nModalResult : -1);
    if (::IsWindow(self)) {
        ::ShowWindow(self, SW_HIDE);
        DestroyWindow();
    }
    m_bModal = false;
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDHelp = templateId;
    m_pParentWnd = parent;
    const DialogTemplate* t = ResolveTemplate();
    return t ? CreateIndirect(t, parent) : FALSE;
}

BOOL CDialog::CreateIndirect(const DialogTemplate* dialogTemplate, CWnd* parent) {
    if (!dialogTemplate)
        return FALSE;
    m_pTemplate = dialogTemplate;
    m_pParentWnd = parent;
    HWND owner = parent ? parent->m_hWnd : nullptr;
    if (!CreateFromTemplate(*dialogTemplate, owner, (dialogTemplate->style & WS_CHILD) != 0))
        return FALSE;
    if (dialogTemplate->style & WS_VISIBLE)
        ::ShowWindow(m_hWnd, SW_SHOW);
    return TRUE;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    if (m_bModal) {
        m_bInModalLoop = false;
        ::PostMessage(m_hWnd, WM_NULL, 0, 0); // wakes the dialog's loop to see it
    } else if (m_hWnd)
        ::ShowWindow(m_hWnd, SW_HIDE);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const DataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::SetDefID(UINT id) {
    // The old default button looks like a plain push button again.
    if (HWND old = ::GetDlgItem(m_hWnd, m_nDefId);
        old && GetClassNameOf(old) == WC_BUTTON &&
        (::GetWindowLongPtr(old, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        ::SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    m_nDefId = int(id);
    if (HWND now = ::GetDlgItem(m_hWnd, int(id));
        now && GetClassNameOf(now) == WC_BUTTON &&
        (::GetWindowLongPtr(now, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON)
        ::SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

DWORD CDialog::GetDefID() const {
    return MAKELONG(WORD(m_nDefId), DC_HASDEFID);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (!control || !control->m_hWnd)
        return;
    ::SetFocus(control->m_hWnd);
    if (::SendMessage(control->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessage(control->m_hWnd, EM_SETSEL, 0, -1);
}

void CDialog::NextDlgCtrl() const {
    if (HWND h = GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE))
        ::SetFocus(h);
}

void CDialog::PrevDlgCtrl() const {
    if (HWND h = GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE))
        ::SetFocus(h);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return ::IsDialogMessage(m_hWnd, msg);
    return FALSE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code != BN_CLICKED)
        return FALSE;
    if (id == IDOK) {
        OnOK();
        return TRUE;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

RECT DefaultClientInsets(DWORD style, DWORD exStyle);

// The title in the caption band the frame draws.
void CDialog::PaintCaptionText() {
    DWORD style = GetStyle();
    if ((style & WS_CAPTION) != WS_CAPTION || !m_hWnd)
        return;
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc)
        return;
    RECT wr;
    ::GetWindowRect(m_hWnd, &wr);
    RECT in = DefaultClientInsets(style & ~(WS_VSCROLL | WS_HSCROLL), GetExStyle());
    RECT cap{in.left + 6, in.top - GetSystemMetrics(SM_CYCAPTION), (wr.right - wr.left) - in.right - 4,
             in.top};
    bool active = ::GetActiveWindow() == m_hWnd;
    look::Text(dc, GetWindowText().c_str(), cap,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
               GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT), look::UiBoldFont());
    ::ReleaseDC(m_hWnd, dc);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        LRESULT r = 0;
        if (OnWndMsg(message, wParam, lParam, &r))
            return r;
        return OnInitDialog();
    }
    case DM_GETDEFID:
        return GetDefID();
    case DM_SETDEFID:
        SetDefID(UINT(wParam));
        return TRUE;
    case WM_CLOSE: {
        LRESULT r = 0;
        if (OnWndMsg(message, wParam, lParam, &r))
            return r;
        HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
        if (!cancel || ::IsWindowEnabled(cancel))
            ::PostMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(HandleValue(cancel)));
        return 0;
    }
    case WM_CTLCOLORDLG:
        return LRESULT(reinterpret_cast<uintptr_t>(GetSysColorBrush(COLOR_BTNFACE)));
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_SETTEXT: {
        LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        PaintCaptionText();
        return r;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

DialogControl MakeDialogControl(const char* cls, int id, DWORD style, int x, int y, int cx, int cy,
                                const char* text) {
    DialogControl c;
    c.className = cls;
    c.id = id;
    c.style = style | WS_CHILD | WS_VISIBLE;
    c.x = int16_t(x);
    c.y = int16_t(y);
    c.cx = int16_t(cx);
    c.cy = int16_t(cy);
    c.text = text ? text : "";
    return c;
}
