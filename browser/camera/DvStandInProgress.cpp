#include "browser/camera/DvStandInProgress.h"

#include "platform/resources/Resources.h"

#include <string>

void CDvStandInProgress::Show(HWND owner) {
    if (!GetSafeHwnd() && !Create(kTemplate, owner ? CWnd::FromHandle(owner) : nullptr))
        return;
    CenterWindow(owner ? CWnd::FromHandle(owner) : nullptr);
    SetProgress(0, 100);
    ShowWindow(SW_SHOW);
    UpdateWindow();
}

void CDvStandInProgress::Hide() {
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
}

bool CDvStandInProgress::IsShown() {
    return GetSafeHwnd() && IsWindowVisible();
}

void CDvStandInProgress::SetMessage(UINT stringId) {
    std::string text;
    LoadString(stringId, text);
    if (GetSafeHwnd())
        SetDlgItemText(kMessage, text.c_str());
}

void CDvStandInProgress::SetProgress(int done, int total) {
    m_done = done;
    m_total = total;
    if (!GetSafeHwnd())
        return;
    const int percent = total > 0 ? done * 100 / total : 0;
    SetDlgItemText(kPercent, (std::to_string(percent) + "%").c_str());
    UpdateWindow();
}

HWND CDvStandInProgress::CancelWindow() {
    return GetSafeHwnd() ? ::GetDlgItem(GetSafeHwnd(), kCancel) : nullptr;
}
