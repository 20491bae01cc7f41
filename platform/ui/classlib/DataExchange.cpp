#include "platform/ui/classlib/DataExchange.h"

#include "platform/ui/controls/ControlBase.h"
#include "platform/ui/classlib/DialogNavigation.h"
#include "platform/ui/classlib/AppMessageBox.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

HWND CDataExchange::PrepareCtrl(int id) {
    m_idLastControl = id;
    m_bEditLastControl = FALSE;
    return m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND h = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_pDlgWnd) {
        if (HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl)) {
            ::SetFocus(h);
            if (m_bEditLastControl)
                ::SendMessage(h, EM_SETSEL, 0, -1);
        }
    }
    throw DataExchangeFailure{};
}

namespace {

void Tell(const char* text) {
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

bool ParseLong(const std::string& text, long long& out) {
    size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t");
    if (b == std::string::npos)
        return false;
    std::string s = text.substr(b, e - b + 1);
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return end && !*end && errno != ERANGE;
}

template <class T> void TextNumber(CDataExchange* dx, int id, T& value, long long lo, long long hi) {
    HWND h = dx->PrepareEditCtrl(id);
    if (!h)
        return;
    if (!dx->m_bSaveAndValidate) {
        SetWindowText(h, std::to_string(value).c_str());
        return;
    }
    long long v = 0;
    if (!ParseLong(GetWindowTextOf(h), v) || v < lo || v > hi) {
        Tell(ddx_text::kEnterInteger);
        dx->Fail();
    }
    value = T(v);
}

} // namespace

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate)
        value = GetWindowTextOf(h);
    else
        SetWindowText(h, value.c_str());
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    TextNumber(dx, id, value, INT_MIN, INT_MAX);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    TextNumber(dx, id, value, 0, UINT_MAX);
}

void DDX_Text(CDataExchange* dx, int id, long& value) {
    TextNumber(dx, id, value, INT32_MIN, INT32_MAX);
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND h = dx->PrepareCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate)
        value = int(SendMessage(h, BM_GETCHECK, 0, 0));
    else
        SendMessage(h, BM_SETCHECK, WPARAM(value < 0 || value > 2 ? 0 : value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
    HWND first = dx->PrepareCtrl(id);
    if (!first)
        return;
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h != first && (GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP))
            break;
        UINT code = UINT(SendMessage(h, WM_GETDLGCODE, 0, 0));
        if (!(code & DLGC_RADIOBUTTON))
            continue;
        if (dx->m_bSaveAndValidate) {
            if (SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED && value < 0)
                value = index;
        } else {
            SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& value) {
    HWND h = dx->PrepareCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate)
        value = int(SendMessage(h, CB_GETCURSEL, 0, 0));
    else
        SendMessage(h, CB_SETCURSEL, WPARAM(intptr_t(value)), 0);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& value) {
    HWND h = dx->PrepareCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate)
        value = int(SendMessage(h, LB_GETCURSEL, 0, 0));
    else
        SendMessage(h, LB_SETCURSEL, WPARAM(intptr_t(value)), 0);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.m_hWnd)
        return;
    HWND h = dx->PrepareCtrl(id);
    if (h)
        control.SubclassWindow(h);
}

void DDV_MaxChars(CDataExchange* dx, const std::string& value, int maxChars) {
    HWND h = dx->m_pDlgWnd ? ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, dx->m_idLastControl) : nullptr;
    if (!dx->m_bSaveAndValidate) {
        if (h && GetClassNameOf(h) == WC_EDIT)
            SendMessage(h, EM_LIMITTEXT, WPARAM(maxChars), 0);
        return;
    }
    if (int(ui::CountChars(value)) > maxChars) {
        char text[160];
        std::snprintf(text, sizeof(text), ddx_text::kMaxChars, maxChars);
        Tell(text);
        dx->Fail();
    }
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
    if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue))
        return;
    char text[160];
    std::snprintf(text, sizeof(text), ddx_text::kEnterIntegerBetween, minValue, maxValue);
    Tell(text);
    dx->Fail();
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
    if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue))
        return;
    char text[160];
    std::snprintf(text, sizeof(text), ddx_text::kEnterUnsignedBetween, minValue, maxValue);
    Tell(text);
    dx->Fail();
}

void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue) {
    DDV_MinMaxInt(dx, int(std::clamp<long>(value, INT_MIN, INT_MAX)), int(minValue), int(maxValue));
}
