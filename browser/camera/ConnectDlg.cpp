#include "browser/camera/ConnectDlg.h"

#include "platform/resources/Resources.h"
#include "platform/ui/classlib/WinApp.h"

#include <string>

std::string CConnectDlg::PortName(int index) {
    if (index == 0 || index == 1)
        return "USB" + std::to_string(index + 1);
    if (index >= 2 && index <= 21)
        return "COM" + std::to_string(index - 1);
    return {};
}

BOOL CConnectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CWinApp* app = AfxGetApp();
    CenterWindow(app ? app->m_pMainWnd : nullptr);
    return TRUE;
}

void CConnectDlg::Open() {
    if (!GetSafeHwnd())
        Create(kTemplate, nullptr);
    if (GetSafeHwnd()) {
        ShowWindow(SW_SHOW);
        UpdateWindow();
    }
}

void CConnectDlg::ShowPortName(int index) {
    if (!GetSafeHwnd())
        return;
    std::string text;
    LoadString(20300, text);
    SetDlgItemText(kDoing, text.c_str());
    SetDlgItemText(kPort, PortName(index).c_str());
    UpdateWindow();
}

void CConnectDlg::ShowCardSearch() {
    std::string text;
    LoadString(20401, text);
    if (GetSafeHwnd())
        SetDlgItemText(kCard, text.c_str());
}

void CConnectDlg::Close() {
    if (GetSafeHwnd())
        DestroyWindow();
}
