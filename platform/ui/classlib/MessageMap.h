// Message maps: per-class tables that bind window messages, command ids, id ranges,
// notification codes, reflected notifications and update handlers to member functions.
// A class declares DECLARE_MESSAGE_MAP() and lists its entries between
// BEGIN_MESSAGE_MAP(Class, Base) and END_MESSAGE_MAP(); lookups walk from the most derived
// class to its bases. Each entry holds a small function that unpacks the message's
// parameters and calls the handler with the handler's own signature.
#pragma once

#include "platform/ui/system/Messages.h"
#include "platform/ui/system/Rect.h"

class CCmdTarget;
class CWnd;
class CCmdUI;

// What an entry's function receives.
struct AfxMessageCall {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT id = 0;               // command id for command and update entries
    void* extra = nullptr;     // CCmdUI* for update entries, NMHDR* for notifications
    LRESULT* result = nullptr; // notification result
    BOOL handled = TRUE;       // a handler of the _EX kind may pass the message on
};

using AfxEntryFunction = LRESULT (*)(CCmdTarget* target, AfxMessageCall& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    AfxEntryFunction pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// CWnd* for a handle in a message, defined with CWnd.
CWnd* AfxWndFromHandle(HWND hwnd);

#define DECLARE_MESSAGE_MAP()                                                                                \
  protected:                                                                                                 \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                                      \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                        \
        using ThisClass = theClass;                                                                          \
        using TheBaseClass = baseClass;                                                                      \
        static_assert(sizeof(ThisClass) > 0);                                                                \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    { 0, 0, 0, 0, nullptr }                                                                                  \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }

#define MQ_ENTRY(msg, code, nID_, lastId, body)                                                              \
    {UINT(msg), UINT(code), UINT(nID_), UINT(lastId), [](CCmdTarget* _t, AfxMessageCall& _c) -> LRESULT {    \
         auto* self = static_cast<ThisClass*>(_t);                                                           \
         (void)self;                                                                                         \
         (void)_c;                                                                                           \
         body                                                                                                \
     }},

#define MQ_PT(l) CPoint(LPARAM(l))
#define MQ_WND(w) AfxWndFromHandle(HandleFromValueForMaps(uintptr_t(w)))
inline HWND HandleFromValueForMaps(uintptr_t v) {
    return reinterpret_cast<HWND>(v);
}

// Generic entries
#define ON_MESSAGE(message, memberFxn)                                                                       \
    MQ_ENTRY(message, 0, 0, 0, return self->memberFxn(_c.wParam, _c.lParam);)
#define ON_REGISTERED_MESSAGE(messageVariable, memberFxn) ON_MESSAGE(messageVariable, memberFxn)
#define ON_COMMAND(nID_, memberFxn) MQ_ENTRY(WM_COMMAND, CN_COMMAND, nID_, nID_, self->memberFxn(); return 0;)
#define ON_COMMAND_EX(nID_, memberFxn)                                                                       \
    MQ_ENTRY(WM_COMMAND, CN_COMMAND, nID_, nID_, _c.handled = self->memberFxn(_c.id); return 0;)
#define ON_COMMAND_RANGE(nID_, nLastID_, memberFxn)                                                          \
    MQ_ENTRY(WM_COMMAND, CN_COMMAND, nID_, nLastID_, self->memberFxn(_c.id); return 0;)
#define ON_UPDATE_COMMAND_UI(nID_, memberFxn)                                                                \
    MQ_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, nID_, nID_, self->memberFxn(static_cast<CCmdUI*>(_c.extra));  \
             return 0;)
#define ON_UPDATE_COMMAND_UI_RANGE(nID_, nLastID_, memberFxn)                                                \
    MQ_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, nID_, nLastID_,                                               \
             self->memberFxn(static_cast<CCmdUI*>(_c.extra));                                                \
             return 0;)
#define ON_CONTROL(code, nID_, memberFxn) MQ_ENTRY(WM_COMMAND, code, nID_, nID_, self->memberFxn(); return 0;)
#define ON_CONTROL_RANGE(code, nID_, nLastID_, memberFxn)                                                    \
    MQ_ENTRY(WM_COMMAND, code, nID_, nLastID_, self->memberFxn(_c.id); return 0;)
#define ON_BN_CLICKED(nID_, memberFxn) ON_CONTROL(BN_CLICKED, nID_, memberFxn)
#define ON_BN_DOUBLECLICKED(nID_, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, nID_, memberFxn)
#define ON_NOTIFY(code, nID_, memberFxn)                                                                     \
    MQ_ENTRY(WM_NOTIFY, code, nID_, nID_, self->memberFxn(static_cast<NMHDR*>(_c.extra), _c.result);         \
             return 0;)
#define ON_NOTIFY_RANGE(code, nID_, nLastID_, memberFxn)                                                     \
    MQ_ENTRY(WM_NOTIFY, code, nID_, nLastID_,                                                                \
             self->memberFxn(_c.id, static_cast<NMHDR*>(_c.extra), _c.result);                               \
             return 0;)
// Reflected notifications: handled by the control that sent them.
#define ON_CONTROL_REFLECT(code, memberFxn)                                                                  \
    MQ_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, self->memberFxn(); return 0;)
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                               \
    MQ_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, _c.handled = self->memberFxn(); return 0;)
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                                   \
    MQ_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0,                                                        \
             self->memberFxn(static_cast<NMHDR*>(_c.extra), _c.result);                                      \
             return 0;)
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                                \
    MQ_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0,                                                        \
             _c.handled = self->memberFxn(static_cast<NMHDR*>(_c.extra), _c.result);                         \
             return 0;)

// Window messages, with the handler signatures of the class library.
#define ON_WM_CREATE()                                                                                       \
    MQ_ENTRY(WM_CREATE, 0, 0, 0, return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(_c.lParam));)
#define ON_WM_DESTROY() MQ_ENTRY(WM_DESTROY, 0, 0, 0, self->OnDestroy(); return 0;)
#define ON_WM_NCDESTROY() MQ_ENTRY(WM_NCDESTROY, 0, 0, 0, self->OnNcDestroy(); return 0;)
#define ON_WM_CLOSE() MQ_ENTRY(WM_CLOSE, 0, 0, 0, self->OnClose(); return 0;)
#define ON_WM_SIZE()                                                                                         \
    MQ_ENTRY(WM_SIZE, 0, 0, 0,                                                                               \
             self->OnSize(UINT(_c.wParam), short(LOWORD(_c.lParam)), short(HIWORD(_c.lParam)));              \
             return 0;)
#define ON_WM_MOVE()                                                                                         \
    MQ_ENTRY(WM_MOVE, 0, 0, 0, self->OnMove(short(LOWORD(_c.lParam)), short(HIWORD(_c.lParam))); return 0;)
#define ON_WM_PAINT() MQ_ENTRY(WM_PAINT, 0, 0, 0, self->OnPaint(); return 0;)
#define ON_WM_NCPAINT() MQ_ENTRY(WM_NCPAINT, 0, 0, 0, self->OnNcPaint(); return 0;)
#define ON_WM_ERASEBKGND()                                                                                   \
    MQ_ENTRY(WM_ERASEBKGND, 0, 0, 0, return self->OnEraseBkgnd(reinterpret_cast<HDC>(uintptr_t(_c.wParam)));)
#define ON_WM_TIMER() MQ_ENTRY(WM_TIMER, 0, 0, 0, self->OnTimer(UINT_PTR(_c.wParam)); return 0;)
#define ON_WM_SHOWWINDOW()                                                                                   \
    MQ_ENTRY(WM_SHOWWINDOW, 0, 0, 0, self->OnShowWindow(BOOL(_c.wParam), UINT(_c.lParam)); return 0;)
#define ON_WM_ENABLE() MQ_ENTRY(WM_ENABLE, 0, 0, 0, self->OnEnable(BOOL(_c.wParam)); return 0;)
#define MQ_MOUSE_ENTRY(msg, fn) MQ_ENTRY(msg, 0, 0, 0, self->fn(UINT(_c.wParam), MQ_PT(_c.lParam)); return 0;)
#define ON_WM_MOUSEMOVE() MQ_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() MQ_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() MQ_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() MQ_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() MQ_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() MQ_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() MQ_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() MQ_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() MQ_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() MQ_MOUSE_ENTRY(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_VSCROLL()                                                                                      \
    MQ_ENTRY(WM_VSCROLL, 0, 0, 0,                                                                            \
             self->OnVScroll(UINT(LOWORD(_c.wParam)), UINT(HIWORD(_c.wParam)),                               \
                             AfxScrollBarFromHandle(HandleFromValueForMaps(uintptr_t(_c.lParam))));          \
             return 0;)
#define ON_WM_HSCROLL()                                                                                      \
    MQ_ENTRY(WM_HSCROLL, 0, 0, 0,                                                                            \
             self->OnHScroll(UINT(LOWORD(_c.wParam)), UINT(HIWORD(_c.wParam)),                               \
                             AfxScrollBarFromHandle(HandleFromValueForMaps(uintptr_t(_c.lParam))));          \
             return 0;)
#define ON_WM_MOUSEWHEEL()                                                                                   \
    MQ_ENTRY(                                                                                                \
        WM_MOUSEWHEEL, 0, 0, 0,                                                                              \
        return self->OnMouseWheel(UINT(LOWORD(_c.wParam)), short(HIWORD(_c.wParam)), MQ_PT(_c.lParam));)
#define MQ_NCMOUSE_ENTRY(msg, fn)                                                                            \
    MQ_ENTRY(msg, 0, 0, 0, self->fn(UINT(_c.wParam), MQ_PT(_c.lParam)); return 0;)
#define ON_WM_NCMOUSEMOVE() MQ_NCMOUSE_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() MQ_NCMOUSE_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() MQ_NCMOUSE_ENTRY(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() MQ_NCMOUSE_ENTRY(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() MQ_NCMOUSE_ENTRY(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCMBUTTONDOWN() MQ_NCMOUSE_ENTRY(WM_NCMBUTTONDOWN, OnNcMButtonDown)
#define ON_WM_NCHITTEST() MQ_ENTRY(WM_NCHITTEST, 0, 0, 0, return self->OnNcHitTest(MQ_PT(_c.lParam));)
#define ON_WM_SETCURSOR()                                                                                    \
    MQ_ENTRY(WM_SETCURSOR, 0, 0, 0,                                                                          \
             return self->OnSetCursor(MQ_WND(_c.wParam), UINT(short(LOWORD(_c.lParam))),                     \
                                      UINT(HIWORD(_c.lParam)));)
#define ON_WM_MOUSEACTIVATE()                                                                                \
    MQ_ENTRY(WM_MOUSEACTIVATE, 0, 0, 0,                                                                      \
             return self->OnMouseActivate(MQ_WND(_c.wParam), UINT(short(LOWORD(_c.lParam))),                 \
                                          UINT(HIWORD(_c.lParam)));)
#define MQ_KEY_ENTRY(msg, fn)                                                                                \
    MQ_ENTRY(msg, 0, 0, 0, self->fn(UINT(_c.wParam), UINT(LOWORD(_c.lParam)), UINT(HIWORD(_c.lParam)));      \
             return 0;)
#define ON_WM_KEYDOWN() MQ_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() MQ_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() MQ_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() MQ_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() MQ_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() MQ_KEY_ENTRY(WM_SYSCHAR, OnSysChar)
#define ON_WM_SETFOCUS() MQ_ENTRY(WM_SETFOCUS, 0, 0, 0, self->OnSetFocus(MQ_WND(_c.wParam)); return 0;)
#define ON_WM_KILLFOCUS() MQ_ENTRY(WM_KILLFOCUS, 0, 0, 0, self->OnKillFocus(MQ_WND(_c.wParam)); return 0;)
#define ON_WM_CAPTURECHANGED()                                                                               \
    MQ_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, self->OnCaptureChanged(MQ_WND(_c.lParam)); return 0;)
#define ON_WM_ACTIVATE()                                                                                     \
    MQ_ENTRY(WM_ACTIVATE, 0, 0, 0,                                                                           \
             self->OnActivate(UINT(LOWORD(_c.wParam)), MQ_WND(_c.lParam), BOOL(HIWORD(_c.wParam)));          \
             return 0;)
#define ON_WM_ACTIVATEAPP()                                                                                  \
    MQ_ENTRY(WM_ACTIVATEAPP, 0, 0, 0, self->OnActivateApp(BOOL(_c.wParam), DWORD(_c.lParam)); return 0;)
#define ON_WM_NCACTIVATE() MQ_ENTRY(WM_NCACTIVATE, 0, 0, 0, return self->OnNcActivate(BOOL(_c.wParam));)
#define ON_WM_PARENTNOTIFY()                                                                                 \
    MQ_ENTRY(WM_PARENTNOTIFY, 0, 0, 0, self->OnParentNotify(UINT(_c.wParam), _c.lParam); return 0;)
#define ON_WM_GETMINMAXINFO()                                                                                \
    MQ_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(_c.lParam));     \
             return 0;)
#define ON_WM_WINDOWPOSCHANGING()                                                                            \
    MQ_ENTRY(WM_WINDOWPOSCHANGING, 0, 0, 0,                                                                  \
             self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(_c.lParam));                             \
             return 0;)
#define ON_WM_WINDOWPOSCHANGED()                                                                             \
    MQ_ENTRY(WM_WINDOWPOSCHANGED, 0, 0, 0,                                                                   \
             self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(_c.lParam));                              \
             return 0;)
#define ON_WM_NCCALCSIZE()                                                                                   \
    MQ_ENTRY(WM_NCCALCSIZE, 0, 0, 0,                                                                         \
             self->OnNcCalcSize(BOOL(_c.wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(_c.lParam));           \
             return 0;)
#define ON_WM_CONTEXTMENU()                                                                                  \
    MQ_ENTRY(WM_CONTEXTMENU, 0, 0, 0, self->OnContextMenu(MQ_WND(_c.wParam), MQ_PT(_c.lParam)); return 0;)
#define ON_WM_SYSCOMMAND()                                                                                   \
    MQ_ENTRY(WM_SYSCOMMAND, 0, 0, 0, self->OnSysCommand(UINT(_c.wParam), _c.lParam); return 0;)
#define ON_WM_CANCELMODE() MQ_ENTRY(WM_CANCELMODE, 0, 0, 0, self->OnCancelMode(); return 0;)
#define ON_WM_GETDLGCODE() MQ_ENTRY(WM_GETDLGCODE, 0, 0, 0, return self->OnGetDlgCode();)
