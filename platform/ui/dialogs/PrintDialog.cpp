#include "platform/ui/dialogs/PrintDialog.h"

namespace {

constexpr int kPrinter = 1139;
constexpr int kCopies = 1154;
constexpr int kCopiesSpin = 1155;
constexpr int kAll = 1056;
constexpr int kSelection = 1057;

} // namespace

CPrintDialog::CPrintDialog(BOOL printSetupOnly, CWnd* parent)
    : CDialog(&m_frame, parent), m_bSetupOnly(printSetupOnly) {}

INT_PTR CPrintDialog::DoModal() {
    m_frame = DialogTemplate{};
    m_frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    m_frame.cx = 230;
    m_frame.cy = m_bSetupOnly ? 60 : 120;
    m_frame.caption = m_bSetupOnly ? "プリンタの設定" : "印刷";
    m_frame.controls = {
        MakeDialogControl("Button", -1, BS_GROUPBOX, 7, 4, 216, 34, "プリンタ"),
        MakeDialogControl("Static", -1, SS_LEFT, 14, 19, 30, 10, "名前:"),
        MakeDialogControl("ComboBox", kPrinter, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL | WS_GROUP, 46, 17, 170, 80),
    };
    int y = 44;
    if (!m_bSetupOnly) {
        m_frame.controls.push_back(MakeDialogControl("Button", -1, BS_GROUPBOX, 7, y, 105, 48, "印刷範囲"));
        m_frame.controls.push_back(MakeDialogControl("Button", kAll, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14,
                                        y + 14, 90, 10, "すべて(&A)"));
        m_frame.controls.push_back(
            MakeDialogControl("Button", kSelection, BS_AUTORADIOBUTTON, 14, y + 30, 90, 10, "選択した部分(&S)"));
        m_frame.controls.push_back(MakeDialogControl("Button", -1, BS_GROUPBOX, 118, y, 105, 48, "印刷部数"));
        m_frame.controls.push_back(MakeDialogControl("Static", -1, SS_LEFT, 125, y + 18, 30, 10, "部数:"));
        m_frame.controls.push_back(
            MakeDialogControl("Edit", kCopies, WS_BORDER | WS_TABSTOP | ES_NUMBER | WS_GROUP, 160, y + 16, 40, 12));
        m_frame.controls.push_back(MakeDialogControl("msctls_updown32", kCopiesSpin,
                                        UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 200,
                                        y + 16, 10, 12));
        y += 56;
    }
    m_frame.controls.push_back(
        MakeDialogControl("Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 116, y, 50, 14, "OK"));
    m_frame.controls.push_back(
        MakeDialogControl("Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 173, y, 50, 14, "キャンセル"));
    m_frame.cy = int16_t(y + 20);
    return CDialog::DoModal();
}

BOOL CPrintDialog::OnInitDialog() {
    for (const std::string& p : m_printers)
        SendDlgItemMessage(kPrinter, CB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(p.c_str())));
    if (HWND spin = ::GetDlgItem(m_hWnd, kCopiesSpin))
        ::SendMessage(spin, UDM_SETRANGE32, 1, 999);
    if (HWND sel = ::GetDlgItem(m_hWnd, kSelection))
        ::EnableWindow(sel, m_bSelectionEnabled);
    // With no printer to choose the dialog cannot print.
    if (HWND ok = ::GetDlgItem(m_hWnd, IDOK))
        ::EnableWindow(ok, !m_printers.empty());
    return CDialog::OnInitDialog();
}

void CPrintDialog::DoDataExchange(CDataExchange* dx) {
    DDX_CBIndex(dx, kPrinter, m_nPrinter);
    if (m_bSetupOnly)
        return;
    DDX_Radio(dx, kAll, m_nRange);
    DDX_Text(dx, kCopies, m_nCopies);
    DDV_MinMaxInt(dx, m_nCopies, 1, 999);
}
