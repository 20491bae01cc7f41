#include "platform/ui/classlib/DialogNavigation.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> out;
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        out.push_back(h);
    return out;
}

DWORD StyleOf(HWND h) {
    return DWORD(GetWindowLongPtr(h, GWL_STYLE));
}

bool Usable(HWND h) {
    return IsWindowVisible(h) && IsWindowEnabled(h);
}

// The direct child of the dialog that holds `h`.
HWND ChildOf(HWND dialog, HWND h) {
    while (h && GetParent(h) != dialog)
        h = GetParent(h);
    return h;
}

UINT CodeOf(HWND h, MSG* msg) {
    return h ? UINT(SendMessage(h, WM_GETDLGCODE, msg ? msg->wParam : 0,
                                LPARAM(reinterpret_cast<uintptr_t>(msg))))
             : 0;
}

void FocusControl(HWND control) {
    if (!control)
        return;
    SetFocus(control);
    if (CodeOf(control, nullptr) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, -1);
}

HWND DefaultButton(HWND dialog) {
    LRESULT r = SendMessage(dialog, DM_GETDEFID, 0, 0);
    int id = HIWORD(r) == DC_HASDEFID ? int(LOWORD(r)) : IDOK;
    return GetDlgItem(dialog, id);
}

void Press(HWND dialog, int id, HWND control) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(HandleValue(control)));
}

} // namespace

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

namespace {

// Tabbing into a group of radio buttons lands on the checked one.
HWND CheckedInGroup(HWND dialog, HWND control) {
    if (!control || !(CodeOf(control, nullptr) & DLGC_RADIOBUTTON))
        return control;
    if (SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED)
        return control;
    for (HWND h = GetNextDlgGroupItem(dialog, control, FALSE); h && h != control;
         h = GetNextDlgGroupItem(dialog, h, FALSE))
        if ((CodeOf(h, nullptr) & DLGC_RADIOBUTTON) && SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return h;
    return control;
}

} // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> all = Controls(dialog);
    if (all.empty())
        return nullptr;
    int n = int(all.size());
    int start = -1;
    HWND child = ChildOf(dialog, control);
    for (int i = 0; i < n; ++i)
        if (all[size_t(i)] == child)
            start = i;
    for (int k = 1; k <= n; ++k) {
        int i = start < 0 ? (previous ? n - k : k - 1) : ((start + (previous ? -k : k)) % n + n) % n;
        HWND h = all[size_t(i)];
        if ((StyleOf(h) & WS_TABSTOP) && Usable(h))
            return h;
    }
    return child;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> all = Controls(dialog);
    HWND child = ChildOf(dialog, control);
    int n = int(all.size()), at = -1;
    for (int i = 0; i < n; ++i)
        if (all[size_t(i)] == child)
            at = i;
    if (at < 0)
        return nullptr;
    int first = at;
    while (first > 0 && !(StyleOf(all[size_t(first)]) & WS_GROUP))
        --first;
    int last = at + 1;
    while (last < n && !(StyleOf(all[size_t(last)]) & WS_GROUP))
        ++last;
    int size = last - first;
    for (int k = 1; k < size; ++k) {
        int i = first + ((at - first + (previous ? -k : k)) % size + size) % size;
        if (Usable(all[size_t(i)]))
            return all[size_t(i)];
    }
    return child;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!dialog || !msg || !msg->hwnd || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message == WM_KEYDOWN) {
        HWND focus = GetFocus();
        UINT code = CodeOf(msg->hwnd, msg);
        bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
        switch (msg->wParam) {
        case VK_TAB:
            if (wantsAll || (code & DLGC_WANTTAB))
                break;
            FocusControl(CheckedInGroup(dialog, GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0)));
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (wantsAll || (code & DLGC_WANTARROWS))
                break;
            bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(dialog, focus, back);
            if (next && next != focus) {
                FocusControl(next);
                // Moving onto an automatic radio button chooses it.
                UINT nextCode = CodeOf(next, nullptr);
                if ((nextCode & DLGC_RADIOBUTTON) && (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    SendMessage(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        case VK_RETURN: {
            if (wantsAll)
                break;
            HWND target = nullptr;
            if (focus && (CodeOf(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) &&
                ChildOf(dialog, focus) == focus)
                target = focus;
            else
                target = DefaultButton(dialog);
            if (target && !IsWindowEnabled(target))
                return TRUE;
            Press(dialog, target ? GetDlgCtrlID(target) : IDOK, target);
            return TRUE;
        }
        case VK_ESCAPE: {
            if (wantsAll)
                break;
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            if (cancel && !IsWindowEnabled(cancel))
                return TRUE;
            Press(dialog, IDCANCEL, cancel);
            return TRUE;
        }
        default:
            break;
        }
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    for (int id = first; id <= last; ++id)
        if (HWND h = GetDlgItem(dialog, id))
            SendMessage(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND h = GetDlgItem(dialog, id);
    if (!h)
        return FALSE;
    SendMessage(h, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND h = GetDlgItem(dialog, id);
    return h ? UINT(SendMessage(h, BM_GETCHECK, 0, 0)) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
    HWND h = GetDlgItem(dialog, id);
    return h ? SetWindowText(h, text ? text : "") : FALSE;
}

std::string GetDlgItemTextOf(HWND dialog, int id) {
    HWND h = GetDlgItem(dialog, id);
    return h ? GetWindowTextOf(h) : std::string();
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    std::string s = isSigned ? std::to_string(int(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, s.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated)
        *translated = FALSE;
    HWND h = GetDlgItem(dialog, id);
    if (!h)
        return 0;
    std::string s = GetWindowTextOf(h);
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    if (b == std::string::npos)
        return 0;
    s = s.substr(b, e - b + 1);
    if (s.empty() || (!isSigned && s[0] == '-'))
        return 0;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (!end || *end || errno == ERANGE)
        return 0;
    if (isSigned ? (v < INT_MIN || v > INT_MAX) : (v < 0 || v > UINT_MAX))
        return 0;
    if (translated)
        *translated = TRUE;
    return UINT(v);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND h = GetDlgItem(dialog, id);
    return h ? SendMessage(h, message, wParam, lParam) : 0;
}
