#include "platform/ui/classlib/PrintingDialog.h"

#include "platform/resources/Resources.h"
#include "platform/ui/classlib/AppMessageBox.h"
#include "platform/ui/classlib/WinApp.h"

#include <optional>

bool CPrintingDialog::s_bUserAbort = false;

namespace {

std::optional<int> g_quitCode; // a quit message the abort procedure took from the queue

// Pumps one message; false when it was the quit message.
bool PumpOne() {
    if (CWinApp* app = AfxGetApp()) {
        if (app->PumpMessage())
            return true;
        g_quitCode = int(app->m_msgCur.wParam);
        return false;
    }
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
        g_quitCode = int(msg.wParam);
        return false;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
    return true;
}

struct BuiltInText {
    UINT id;
    const char* text;
};
// The texts the class library shows when the resource module lacks them.
constexpr BuiltInText kTexts[] = {
    {AFX_IDS_PRINTONPORT, "%1 へ出力中"},
    {AFX_IDS_ONEPAGE, "1 ﾍﾟｰｼﾞ(&O)"},
    {AFX_IDS_TWOPAGE, "2 ﾍﾟｰｼﾞ(&T)"},
    {AFX_IDS_PRINTPAGENUM, "ﾍﾟｰｼﾞ %u"},
    {AFX_IDS_PREVIEWPAGEDESC, "ﾍﾟｰｼﾞ %u\nﾍﾟｰｼﾞ %u-%u\n"},
    {AFX_IDP_FAILED_TO_START_PRINT, "印刷ｼﾞｮﾌﾞを開始できませんでした。"},
};

} // namespace

std::string AfxLoadClassLibraryString(UINT id) {
    std::string s;
    if (LoadString(AfxGetResourceHandle(), id, s))
        return s;
    for (const BuiltInText& t : kTexts)
        if (t.id == id)
            return t.text;
    return std::string();
}

std::string AfxFormatString1(const std::string& format, const std::string& arg) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '1') {
            out += arg;
            ++i;
        } else
            out += format[i];
    }
    return out;
}

CPrintingDialog::CPrintingDialog(CWnd* parent) {
    Create(AFX_IDD_PRINTDLG, parent);
    s_bUserAbort = false;
}

CPrintingDialog::~CPrintingDialog() {
    if (m_hWnd)
        DestroyWindow();
}

BOOL CPrintingDialog::OnInitDialog() {
    SetWindowText(GetAppTitleForMessages());
    CenterWindow();
    return CDialog::OnInitDialog();
}

void CPrintingDialog::OnCancel() {
    s_bUserAbort = true;
    CDialog::OnCancel();
}

BOOL AfxPrintAbortProc(HDC, int) {
    MSG msg;
    while (!CPrintingDialog::s_bUserAbort && !g_quitCode && ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        if (!PumpOne())
            return FALSE;
    return !CPrintingDialog::s_bUserAbort && !g_quitCode;
}

void AfxRepostPrintQuit() {
    if (g_quitCode) {
        ::PostQuitMessage(*g_quitCode);
        g_quitCode.reset();
    }
}
