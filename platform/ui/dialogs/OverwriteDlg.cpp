#include "platform/ui/dialogs/OverwriteDlg.h"

#include "platform/base/FileOperation.h"
#include "platform/base/FileTime.h"
#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlLook.h"
#include "platform/ui/system/MessageBox.h"

#include <algorithm>
#include <cstdio>

namespace {

// 1234567 → "1,234,567".
std::string Grouped(uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string LocalTimeText(const FILETIME& utc) {
    if (FileTimeIsZero(utc))
        return "(不明)";
    FILETIME local{};
    SYSTEMTIME st{};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st))
        return "(不明)";
    char text[64];
    std::snprintf(text, sizeof text, "%04u/%02u/%02u %02u:%02u:%02u", st.wYear, st.wMonth, st.wDay, st.wHour,
                  st.wMinute, st.wSecond);
    return text;
}

struct Answer {
    int id;
    const char* text;
    OverwriteAnswer answer;
};
const Answer kAnswers[] = {
    {COverwriteDlg::kYesId, "はい(&Y)", OverwriteAnswer::Yes},
    {COverwriteDlg::kYesToAllId, "すべてはい(&A)", OverwriteAnswer::YesToAll},
    {COverwriteDlg::kNoId, "いいえ(&N)", OverwriteAnswer::No},
    {COverwriteDlg::kNoToAllId, "すべていいえ(&L)", OverwriteAnswer::NoToAll},
    {IDCANCEL, "キャンセル", OverwriteAnswer::Cancel},
};

} // namespace

COverwriteDlg::COverwriteDlg(const OverwriteQuestion& question, CWnd* owner)
    : CDialog(&m_frame, owner), m_question(question) {
    m_frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    m_frame.cx = 60; // sized to its text when it starts
    m_frame.cy = 30;
    m_frame.caption = question.folder ? "フォルダの上書きの確認" : "ファイルの上書きの確認";
}

std::string COverwriteDlg::TextOf(const OverwriteQuestion& q) {
    if (q.folder)
        return "[ " + q.target + " ]\nこの場所には同じ名前のフォルダがすでにあります。\n\n" +
               (q.function == FO_MOVE ? "移動する" : "コピーする") +
               "フォルダの中身を、このフォルダにまとめますか？";
    return "[ " + q.target + " ]\nこの場所には同じ名前のファイルがすでにあります。\n\n" +
           "今あるファイル：　" + Grouped(q.targetSize) + " バイト　" + LocalTimeText(q.targetTime) + "\n" +
           "新しいファイル：　" + Grouped(q.sourceSize) + " バイト　" + LocalTimeText(q.sourceTime) + "\n\n" +
           "今あるファイルを新しいファイルで置き換えますか？";
}

OverwriteAnswer COverwriteDlg::Ask() {
    const INT_PTR r = DoModal();
    for (const Answer& a : kAnswers)
        if (r == a.id)
            return a.answer;
    return OverwriteAnswer::Cancel;
}

BOOL COverwriteDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const int margin = 12, buttonH = 24, buttonGap = 6;
    HFONT font = look::UiFont();
    const std::string text = TextOf(m_question);
    RECT work{};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const int maxText = std::max(300, int(work.right - work.left) / 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT tr{0, 0, maxText, 0};
    DrawText(dc, text.c_str(), -1, &tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    int buttonW = 70;
    for (const Answer& a : kAnswers) {
        SIZE ext{};
        GetTextExtentPoint32(dc, a.text, -1, &ext);
        buttonW = std::max(buttonW, int(ext.cx) + 20);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    const int count = int(std::size(kAnswers));
    const int rowW = count * buttonW + (count - 1) * buttonGap;
    const int clientW = std::max<int>(int(tr.right) + 2 * margin, rowW + 2 * margin);
    const int buttonsY = margin + int(tr.bottom) + 16;
    const int clientH = buttonsY + buttonH + margin;
    HWND label = ::CreateWindowEx(0, WC_STATIC, text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                  margin, margin, clientW - 2 * margin, tr.bottom, m_hWnd,
                                  reinterpret_cast<HMENU>(uintptr_t(kTextId)), nullptr, nullptr);
    ::SendMessage(label, WM_SETFONT, WPARAM(reinterpret_cast<uintptr_t>(font)), FALSE);
    int x = (clientW - rowW) / 2;
    HWND first = nullptr;
    for (int i = 0; i < count; ++i) {
        DWORD style =
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON);
        HWND b =
            ::CreateWindowEx(0, WC_BUTTON, kAnswers[i].text, style, x, buttonsY, buttonW, buttonH, m_hWnd,
                             reinterpret_cast<HMENU>(uintptr_t(kAnswers[i].id)), nullptr, nullptr);
        ::SendMessage(b, WM_SETFONT, WPARAM(reinterpret_cast<uintptr_t>(font)), FALSE);
        if (i == 0)
            first = b;
        x += buttonW + buttonGap;
    }
    m_nDefId = kYesId;
    RECT wr{}, cr{};
    ::GetWindowRect(m_hWnd, &wr);
    ::GetClientRect(m_hWnd, &cr);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, clientW + (wr.right - wr.left) - cr.right,
                   clientH + (wr.bottom - wr.top) - cr.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow(m_pParentWnd);
    if (first)
        ::SetFocus(first);
    return FALSE; // the focus is set
}

BOOL COverwriteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED)
        for (const Answer& a : kAnswers)
            if (a.id == id) {
                EndDialog(id);
                return TRUE;
            }
    return CDialog::OnCommand(wParam, lParam);
}
