#include "browser/views/DateSearchDlg.h"

#include "browser/views/ItemStore.h"
#include "platform/base/FileTime.h"
#include "platform/ui/system/MessageBox.h"

#include <cerrno>
#include <cstdlib>

CDateSearchDlg::CDateSearchDlg(CWnd* parent) : CDialog(kTemplateId, parent) {}

void CDateSearchDlg::Init(const SearchTarget& target, const SearchDate& from, const SearchDate& to) {
    m_target = target;
    m_from = from;
    m_to = to;
    const uint16_t f[3] = {from.year, from.month, from.day};
    const uint16_t t[3] = {to.year, to.month, to.day};
    for (int i = 0; i < 3; ++i) {
        m_strFrom[i] = std::to_string(f[i]);
        m_strTo[i] = std::to_string(t[i]);
    }
}

SearchDate CDateSearchDlg::Today() {
    FILETIME utc = GetSystemTimeAsFileTime(), local{};
    SYSTEMTIME st{};
    SearchDate d;
    if (FileTimeToLocalFileTime(&utc, &local) && FileTimeToSystemTime(&local, &st)) {
        d.year = st.wYear;
        d.month = st.wMonth;
        d.day = st.wDay;
    }
    return d;
}

INT_PTR CDateSearchDlg::SearchByDate(const SearchTarget& target, CWnd* owner) {
    CDateSearchDlg dlg(owner);
    const SearchDate today = Today();
    dlg.Init(target, today, today);
    return dlg.DoModal();
}

int CDateSearchDlg::ValidateDate(int year, int month, int day) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year <= 0)
        return 1;
    if (month < 1 || month > 12)
        return 2;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day < 1 || day > last)
        return 3;
    return 0;
}

int CDateSearchDlg::ParseDatePart(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    if (*begin < '0' || *begin > '9')
        return 0;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(begin, &end, 10);
    if (errno == ERANGE || value > 0xFFFF)
        return 0;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end ? 0 : int(value);
}

void CDateSearchDlg::DoDataExchange(CDataExchange* dx) {
    for (int i = 0; i < 3; ++i)
        DDX_Text(dx, kFromYearId + i, m_strFrom[i]);
    for (int i = 0; i < 3; ++i)
        DDX_Text(dx, kToYearId + i, m_strTo[i]);
    DDX_Radio(dx, kMatchId, m_nMatch);
    DDX_Radio(dx, kScopeId, m_nScope);
}

bool CDateSearchDlg::ReadDate(const std::string (&parts)[3], int firstId, SearchDate& out) {
    const int year = ParseDatePart(parts[0]);
    const int month = ParseDatePart(parts[1]);
    const int day = ParseDatePart(parts[2]);
    const int bad = ValidateDate(year, month, day);
    if (bad != 0) {
        CWnd* box = GetDlgItem(firstId + bad - 1);
        GotoDlgCtrl(box);
        ::MessageBox(m_hWnd, date_search_text::kBadDate, date_search_text::kCaption, MB_OK);
        // The box keeps the focus once the message has gone.
        GotoDlgCtrl(box);
        return false;
    }
    out = SearchDate{uint16_t(year), uint16_t(month), uint16_t(day)};
    return true;
}

void CDateSearchDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (!ReadDate(m_strFrom, kFromYearId, m_from) || !ReadDate(m_strTo, kToYearId, m_to))
        return;
    if (m_target.store) {
        // The dates are not compared: a from date after the to date is searched as given.
        SYSTEMTIME from{}, to{};
        from.wYear = m_from.year;
        from.wMonth = m_from.month;
        from.wDay = m_from.day;
        to.wYear = m_to.year;
        to.wMonth = m_to.month;
        to.wDay = m_to.day;
        m_target.store->SelectByDate(from, to, m_nMatch, m_nScope);
        SortRequest request;
        request.key = m_target.sortKey;
        request.direction = m_target.ascending;
        request.folder = m_target.folder;
        m_target.store->Sort(request);
    }
    if (m_target.frame)
        ::SendMessage(m_target.frame, WM_COMMAND, kCmdShowFound, 0);
    EndDialog(IDOK);
}
