#include "browser/camera/DvChoiceDlg.h"

#include "platform/ui/classlib/DataExchange.h"

int CDvChoiceDlg::PresetFor(bool connected, unsigned baud) {
    if (!connected)
        return 0;
    if (baud == 56000)
        return 4;
    for (int i = 0; i < 5; ++i)
        if (kRates[i] == baud)
            return i + 1;
    return 0;
}

unsigned CDvChoiceDlg::RateOf(int index) {
    return index >= 1 && index <= 5 ? kRates[index - 1] : 0;
}

BOOL CDvChoiceDlg::OnInitDialog() {
    static const char* const kEntries[] = {"再接続", "9600", "19200", "38400", "57600", "115200"};
    for (const char* e : kEntries)
        SendDlgItemMessage(kCombo, CB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(e)));
    // Unconnected, only reconnecting is offered.
    if (m_index == 0)
        for (int i = 5; i >= 1; --i)
            SendDlgItemMessage(kCombo, CB_DELETESTRING, WPARAM(i));
    return CDialog::OnInitDialog();
}

void CDvChoiceDlg::DoDataExchange(CDataExchange* dx) {
    DDX_CBIndex(dx, kCombo, m_index);
}
