#include "platform/ui/classlib/Wnd.h"

#include "platform/ui/classlib/CmdUI.h"
#include "platform/ui/classlib/ScrollBar.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/classlib/AppMessageBox.h"
#include "platform/ui/system/ModalLoop.h"
#include "platform/ui/system/WindowSystem.h"

#include <cairo.h>
#include <cstdio>
#include <exception>
#include <vector>

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

// The message each nested WindowProc call is handling, for Default().
struct CurrentMessage {
    CWnd* wnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<CurrentMessage> g_current;

} // namespace

CWnd* AfxWndFromHandle(HWND hwnd) {
    return CWnd::FromHandle(hwnd);
}

LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_current.push_back({wnd, message, wParam, lParam});
    LRESULT r = 0;
    try {
        r = wnd->WindowProc(message, wParam, lParam);
    } catch (const std::exception& e) {
        // Nothing may unwind through the message loop.
        std::fprintf(stderr, "exception in window procedure (message 0x%04X): %s\n", message, e.what());
    } catch (...) {
        std::fprintf(stderr, "exception in window procedure (message 0x%04X)\n", message);
    }
    g_current.pop_back();
    if (message == WM_NCDESTROY) {
        // The object lets go of its window (and may delete itself) once the window is gone,
        // even when a handler did not call the base class.
        WindowRecord* w = Sys().Find(hwnd);
        if (w && w->object == wnd) {
            w->object = nullptr;
            wnd->m_hWnd = nullptr;
            wnd->PostNcDestroy();
        }
    }
    return r;
}

namespace {

LRESULT CallObject(void* object, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return AfxCallWndProc(static_cast<CWnd*>(object), hwnd, message, wParam, lParam);
}

void AttachCreated(void* object, HWND hwnd) {
    static_cast<CWnd*>(object)->m_hWnd = hwnd;
}

void ReleaseTemporary(void* temporary) {
    auto* wrapper = static_cast<CWnd*>(temporary);
    wrapper->m_hWnd = nullptr; // the wrapper never owned the window
    delete wrapper;
}

bool PreTranslate(MSG& msg) {
    CWinApp* app = AfxGetApp();
    return app && app->PreTranslateMessage(&msg);
}

bool Idle(LONG count) {
    CWinApp* app = AfxGetApp();
    return app && app->OnIdle(count);
}

// The window system reaches our objects through these from the moment this library is
// loaded.
const bool g_hooksInstalled = [] {
    WindowObjectHooks hooks;
    hooks.call = &CallObject;
    hooks.attach = &AttachCreated;
    hooks.releaseTemporary = &ReleaseTemporary;
    hooks.preTranslate = &PreTranslate;
    hooks.idle = &Idle;
    SetWindowObjectHooks(hooks);
    return true;
}();

} // namespace

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd() {
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        WindowRecord* w = Sys().Find(m_hWnd);
        if (w && w->object == this) {
            HWND h = m_hWnd;
            ::DestroyWindow(h);
            if (WindowRecord* still = Sys().Find(h); still && still->object == this)
                still->object = nullptr;
        }
    }
    m_hWnd = nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    return w ? static_cast<CWnd*>(w->object) : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    if (HandleValue(hwnd) == HandleValue(::GetDesktopWindow())) {
        static CWnd* desktop = new CWnd; // never destroyed: outlives the window system
        desktop->m_hWnd = hwnd;
        return desktop;
    }
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return nullptr;
    if (w->object)
        return static_cast<CWnd*>(w->object);
    if (!w->temporary) {
        auto* wrapper = new CWnd;
        wrapper->m_hWnd = hwnd;
        w->temporary = wrapper;
    }
    return static_cast<CWnd*>(w->temporary);
}

BOOL CWnd::Attach(HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    if (!w || m_hWnd)
        return FALSE;
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (WindowRecord* w = Sys().Find(h); w && w->object == this) {
        w->object = nullptr;
        w->proc = m_pfnSuper;
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    if (!w || m_hWnd || w->object)
        return FALSE;
    m_pfnSuper = w->proc;
    m_hWnd = hwnd;
    w->object = this;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    HWND child = parent ? ::GetDlgItem(parent->m_hWnd, int(id)) : nullptr;
    return child ? SubclassWindow(child) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) {
        // A plain window of the library's own class.
        static const char* const kClass = "AfxWnd";
        WNDCLASS wc;
        if (!::GetClassInfo(nullptr, kClass, &wc)) {
            wc = WNDCLASS{};
            wc.style = CS_DBLCLKS;
            wc.lpszClassName = kClass;
            wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
            ::RegisterClass(&wc);
        }
        cs.lpszClass = kClass;
    }
    return TRUE;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void* context) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, void* param) {
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(uintptr_t(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, void* param) {
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT cs;
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = LONG(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = menuOrId;
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    auto cls = Sys().FindClass(cs.lpszClass);
    m_pfnSuper = cls ? cls->proc : nullptr;
    Sys().creating = this;
    HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, DWORD(cs.style), cs.x, cs.y, cs.cx,
                              cs.cy, cs.hwndParent, cs.hMenu, nullptr, cs.lpCreateParams);
    Sys().creating = nullptr;
    if (!h) {
        // The window never came to be, or was destroyed during creation (and the object
        // may have been deleted by PostNcDestroy): nothing of this object is touched then.
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

namespace {

bool IsReflectedToControl(UINT message) {
    constexpr UINT WM_DRAWITEM = 0x002B, WM_MEASUREITEM = 0x002C, WM_DELETEITEM = 0x002D,
                   WM_COMPAREITEM = 0x0039;
    switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return true;
    }
    return false;
}

// The control a reflected message is about.
HWND ControlOf(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
    constexpr UINT WM_DRAWITEM = 0x002B, WM_MEASUREITEM = 0x002C, WM_DELETEITEM = 0x002D,
                   WM_COMPAREITEM = 0x0039;
    switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
        // The records of these messages start with the control type and its id.
        return ::GetDlgItem(parent, int(wParam ? wParam : 0));
    default:
        return HandleFromValue(uintptr_t(lParam));
    }
}

} // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT r = 0;
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            if (pResult)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        LRESULT nr = 0;
        if (OnNotify(wParam, lParam, &nr)) {
            if (pResult)
                *pResult = nr;
            return TRUE;
        }
        return FALSE;
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), message, 0, 0);
    if (!e) {
        if (IsReflectedToControl(message)) {
            HWND control = ControlOf(m_hWnd, message, wParam, lParam);
            if (control && control != m_hWnd) {
                if (CWnd* c = FromHandlePermanent(control);
                    c && c->OnChildNotify(message, wParam, lParam, pResult))
                    return TRUE;
            }
        }
        return FALSE;
    }
    AfxMessageCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    r = e->pfn(this, call);
    if (pResult)
        *pResult = r;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    if (g_current.empty())
        return 0;
    CurrentMessage m = g_current.back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* w = FromHandlePermanent(h); w && w->PreTranslateMessage(msg))
            return TRUE;
        if (h == stop)
            break;
        if (!(::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    int code = HIWORD(wParam);
    HWND control = HandleFromValue(uintptr_t(lParam));
    if (control) {
        // The control may take its own notification first.
        if (CWnd* c = FromHandlePermanent(control);
            c && c != this && c->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
        if (code == CN_COMMAND) // a button click routes like a command
            return OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        return OnCmdMsg(id, code, nullptr, nullptr);
    }
    // Menus and accelerators: a command whose item is disabled is not carried out.
    CCmdUIState state;
    state.m_nID = id;
    if (OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr) && state.m_bEnableChanged && !state.enabled)
        return TRUE;
    return OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (!nm)
        return FALSE;
    if (CWnd* c = FromHandlePermanent(nm->hwndFrom);
        c && c != this && c->OnChildNotify(WM_NOTIFY, 0, lParam, pResult))
        return TRUE;
    AFX_NOTIFY info{pResult, nm};
    return OnCmdMsg(UINT(nm->idFrom), int(MAKELONG(WORD(nm->code), WM_NOTIFY)), &info, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    AfxMessageCall call;
    call.wParam = wParam;
    call.lParam = lParam;
    if (message == WM_COMMAND) {
        const AFX_MSGMAP_ENTRY* e =
            FindEntry(GetMessageMap(), WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
        if (!e)
            return FALSE;
        call.message = WM_REFLECT_BASE + WM_COMMAND;
        e->pfn(this, call);
        return call.handled;
    }
    if (message == WM_NOTIFY) {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        if (!nm)
            return FALSE;
        const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), WM_REFLECT_BASE + WM_NOTIFY, nm->code, 0);
        if (!e)
            return FALSE;
        call.message = WM_REFLECT_BASE + WM_NOTIFY;
        call.extra = nm;
        call.result = pResult;
        e->pfn(this, call);
        return call.handled;
    }
    LRESULT r = 0;
    if (OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, &r)) {
        if (pResult)
            *pResult = r;
        return TRUE;
    }
    return FALSE;
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* pResult) {
    CWnd* c = FromHandlePermanent(child);
    if (!c || g_current.empty())
        return FALSE;
    CurrentMessage m = g_current.back();
    return c->OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
    std::vector<HWND> kids;
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        kids.push_back(c);
    for (HWND c : kids) {
        if (!::IsWindow(c))
            continue;
        ::SendMessage(c, message, wParam, lParam);
        if (deep && ::IsWindow(c))
            if (CWnd* w = FromHandle(c))
                w->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

int CWnd::RunModalLoop(DWORD flags) {
    m_bInModalLoop = true;
    m_nModalResult = -1;
    HWND self = m_hWnd;
    bool shown = !(flags & MLF_SHOWONIDLE);
    ModalLoop loop;
    loop.SetEndCondition([&] { return !::IsWindow(self) || !ContinueModal(); })
        .SetIdle([&](LONG) {
            if (!shown) {
                ::ShowWindow(self, SW_SHOWNORMAL);
                shown = true;
            }
            if (!(flags & MLF_NOIDLEMSG))
                if (HWND owner = ::GetWindow(self, GW_OWNER))
                    ::SendMessage(owner, WM_ENTERIDLE, 0, LPARAM(HandleValue(self)));
            return false;
        });
    ModalLoopEnd how = loop.Run();
    if (!::IsWindow(self))
        return -1;
    m_bInModalLoop = false;
    return how == ModalLoopEnd::Quit ? -1 : m_nModalResult;
}

BOOL CWnd::ContinueModal() {
    return m_bInModalLoop ? TRUE : FALSE;
}

void CWnd::EndModalLoop(int result) {
    m_nModalResult = result;
    if (m_bInModalLoop) {
        m_bInModalLoop = false;
        if (Sys().backend)
            Sys().backend->Wake();
    }
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* newParent) {
    return FromHandle(::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const {
    HWND o = ::GetWindow(m_hWnd, GW_OWNER);
    return FromHandle(o ? o : ::GetParent(m_hWnd));
}

void CWnd::SetOwner(CWnd* owner) {
    ::SetWindowLongPtr(m_hWnd, GWL_HWNDPARENT, LONG_PTR(HandleValue(owner ? owner->m_hWnd : nullptr)));
}

CWnd* CWnd::GetTopLevelParent() const {
    HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
    return FromHandle(top);
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const {
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(c) == id) {
            CWnd* w = onlyPermanent ? FromHandlePermanent(c) : FromHandle(c);
            if (w)
                return w;
        }
        if (CWnd* inner = FromHandle(c)->GetDescendantWindow(id, onlyPermanent))
            return inner;
    }
    return nullptr;
}

int CWnd::SetDlgCtrlID(int id) {
    return int(::SetWindowLongPtr(m_hWnd, GWL_ID, id));
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = GetStyle();
    DWORD next = (style & ~remove) | add;
    if (next == style)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, LONG_PTR(next));
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = GetExStyle();
    DWORD next = (style & ~remove) | add;
    if (next == style)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, LONG_PTR(next));
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

void CWnd::ClientToScreen(RECT* r) const {
    POINT a{r->left, r->top}, b{r->right, r->bottom};
    ::ClientToScreen(m_hWnd, &a);
    ::ClientToScreen(m_hWnd, &b);
    *r = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(RECT* r) const {
    POINT a{r->left, r->top}, b{r->right, r->bottom};
    ::ScreenToClient(m_hWnd, &a);
    ::ScreenToClient(m_hWnd, &b);
    *r = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::MapWindowPoints(CWnd* to, RECT* rect) const {
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<POINT*>(rect), 2);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    HWND after = insertAfter ? insertAfter->m_hWnd : nullptr;
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}

// The special positions HWND_TOP, HWND_BOTTOM ... as CWnd pointers are not offered: callers
// pass null for the top and use ::SetWindowPos for the others.

void CWnd::CenterWindow(CWnd* alternateOwner) {
    RECT area{};
    HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (GetStyle() & WS_CHILD)
        ::GetClientRect(::GetParent(m_hWnd), &area);
    else if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner))
        ::GetWindowRect(owner, &area);
    else
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    RECT me{};
    ::GetWindowRect(m_hWnd, &me);
    int w = me.right - me.left, h = me.bottom - me.top;
    int x = area.left + (area.right - area.left - w) / 2;
    int y = area.top + (area.bottom - area.top - h) / 2;
    if (!(GetStyle() & WS_CHILD)) {
        RECT work{};
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        x = std::max<int>(work.left, std::min<int>(x, work.right - w));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT DefaultClientInsets(DWORD style, DWORD exStyle);

void CWnd::CalcWindowRect(RECT* clientRect, UINT) {
    RECT in = DefaultClientInsets(GetStyle(), GetExStyle());
    clientRect->left -= in.left;
    clientRect->top -= in.top;
    clientRect->right += in.right;
    clientRect->bottom += in.bottom;
}

const char* AfxRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%x:%llx:%llx:%llx", style,
                  (unsigned long long)reinterpret_cast<uintptr_t>(cursor),
                  (unsigned long long)reinterpret_cast<uintptr_t>(background),
                  (unsigned long long)reinterpret_cast<uintptr_t>(icon));
    // Each distinct set of attributes is registered once.
    WNDCLASS wc;
    if (::GetClassInfo(nullptr, name, &wc))
        return wc.lpszClassName;
    wc = WNDCLASS{};
    wc.style = style;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    if (!::RegisterClass(&wc))
        return nullptr;
    ::GetClassInfo(nullptr, name, &wc);
    return wc.lpszClassName;
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    return ::MessageBox(m_hWnd, text, caption ? caption : GetAppTitleForMessages().c_str(), type);
}

// Default handlers.
int CWnd::OnCreate(LPCREATESTRUCT) {
    return int(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnNcDestroy() {
    Default();
    HWND h = m_hWnd;
    if (WindowRecord* w = Sys().Find(h); w && w->object == this) {
        w->object = nullptr;
        m_hWnd = nullptr;
        PostNcDestroy();
    }
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
void CWnd::OnNcPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(HDC) {
    return BOOL(Default());
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnEnable(BOOL) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDblClk(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    return BOOL(Default());
}
void CWnd::OnNcMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnNcRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnNcMButtonDown(UINT, CPoint) {
    Default();
}
LRESULT CWnd::OnNcHitTest(CPoint) {
    return Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return BOOL(Default());
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return int(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnActivateApp(BOOL, DWORD) {
    Default();
}
BOOL CWnd::OnNcActivate(BOOL) {
    return BOOL(Default());
}
void CWnd::OnParentNotify(UINT, LPARAM) {
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*) {
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*) {
    Default();
}
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {
    Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
void CWnd::OnCancelMode() {
    Default();
}
UINT CWnd::OnGetDlgCode() {
    return UINT(Default());
}

CScrollBar* AfxScrollBarFromHandle(HWND hwnd) {
    // A window that sends the same messages without being a scroll bar control (a drawn
    // scroll bar) is not passed as one.
    return hwnd ? dynamic_cast<CScrollBar*>(CWnd::FromHandle(hwnd)) : nullptr;
}

