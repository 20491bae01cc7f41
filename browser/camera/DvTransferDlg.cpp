#include "browser/camera/DvTransferDlg.h"

#include "browser/camera/DvSettings.h"

#include "platform/resources/Resources.h"
#include "platform/ui/classlib/DataExchange.h"

#include <iterator>
#include <string>

BEGIN_MESSAGE_MAP(CDvTransferDlg, CDialog)
ON_BN_CLICKED(1204, OnOnce)
ON_BN_CLICKED(1205, OnAtIntervals)
END_MESSAGE_MAP()

namespace {
const char* const kJpegStill = "ＪＰＥＧ画像";
} // namespace

void CDvTransferDlg::SetInterval(int ms) {
    const int* table = m_mode == 2 ? DV_CAMERA_INTERVALS : DV_TAPE_INTERVALS;
    const int count = m_mode == 2 ? int(std::size(DV_CAMERA_INTERVALS)) : int(std::size(DV_TAPE_INTERVALS));
    m_interval = 0;
    for (int i = 0; i < count; ++i)
        if (table[i] == ms)
            m_interval = i;
}

int CDvTransferDlg::IntervalMs() const {
    const int* table = m_mode == 2 ? DV_CAMERA_INTERVALS : DV_TAPE_INTERVALS;
    const int count = m_mode == 2 ? int(std::size(DV_CAMERA_INTERVALS)) : int(std::size(DV_TAPE_INTERVALS));
    // No choice in the list keeps the interval as it was.
    if (m_interval < 0 || m_interval >= count)
        return 0;
    return table[m_interval];
}

void CDvTransferDlg::DoDataExchange(CDataExchange* dx) {
    // The radios give the index in their group; the members hold the bits they stand for.
    int once = m_atIntervals ? 1 : 0;
    int where = m_fromStart ? 0 : 1;
    DDX_Radio(dx, 1204, once);
    DDX_Radio(dx, 1202, where);
    DDX_CBIndex(dx, 1206, m_interval);
    DDX_Radio(dx, 1200, m_stillKind);
    m_atIntervals = once == 1 ? 1 : 0;
    m_fromStart = where == 0 ? 1 : 0;
}

BOOL CDvTransferDlg::OnInitDialog() {
    auto item = [&](int id) { return ::GetDlgItem(GetSafeHwnd(), id); };
    auto title = [&](UINT id) {
        std::string text;
        if (LoadString(id, text))
            SetWindowText(text.c_str());
    };
    int firstString = 11000, lastString = 11006;
    if (m_mode == 2) {
        firstString = 11003, lastString = 11007;
        m_stillKind = 0;
        m_fromStart = 1;
        m_atIntervals = 1;
    } else if (m_mode == 1 && m_deck) {
        m_atIntervals = 1;
    }
    CDialog::OnInitDialog();
    if (m_mode == 1) {
        title(1600);
        if (m_deck) {
            SetDlgItemText(1200, kJpegStill);
            ::EnableWindow(item(1201), FALSE);
            ::EnableWindow(item(1204), FALSE);
        }
    } else if (m_mode == 2) {
        title(1601);
        if (m_deck)
            SetDlgItemText(1200, kJpegStill);
        ::EnableWindow(item(1201), FALSE);
        ::EnableWindow(item(1203), FALSE);
        ::EnableWindow(item(1204), FALSE);
    } else {
        title(1602);
        SetDlgItemText(1203, "カードの最初から");
        ::EnableWindow(item(1204), FALSE);
        ::EnableWindow(item(1205), FALSE);
        ::EnableWindow(item(1206), FALSE);
    }
    if (m_mode != 4) {
        for (int id = firstString; id <= lastString; ++id) {
            std::string text;
            LoadString(UINT(id), text);
            SendDlgItemMessage(1206, CB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(text.c_str())));
        }
        SendDlgItemMessage(1206, CB_SETCURSEL, WPARAM(m_interval));
        if (!m_atIntervals)
            ::EnableWindow(item(1206), FALSE);
    }
    return TRUE;
}

void CDvTransferDlg::OnOnce() {
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), 1206), FALSE);
}

void CDvTransferDlg::OnAtIntervals() {
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), 1206), TRUE);
}
