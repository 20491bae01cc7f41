#include "browser/views/NameSearchDlg.h"

#include "browser/views/ItemStore.h"
#include "platform/base/Strings.h"

CNameSearchDlg::CNameSearchDlg(CWnd* parent, const SearchTarget& target)
    : CDialog(kTemplateId, parent), m_target(target) {}

INT_PTR CNameSearchDlg::SearchByName(const SearchTarget& target, CWnd* owner) {
    CNameSearchDlg dlg(owner, target);
    return dlg.DoModal();
}

void CNameSearchDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, kTextId, m_strText);
    DDX_Radio(dx, kMatchId, m_nMatch);
    DDX_Radio(dx, kScopeId, m_nScope);
}

void CNameSearchDlg::OnOK() {
    if (GetDlgItemText(kTextId).empty())
        return;
    if (!UpdateData(TRUE))
        return;
    if (Utf8Length(m_strText) > kMaxTextChars) {
        size_t pos = 0;
        for (size_t n = 0; n < kMaxTextChars; ++n)
            pos += Utf8CharLength(m_strText, pos);
        m_strText.resize(pos);
    }
    if (m_target.store) {
        m_target.store->SelectByName(m_strText, m_nMatch, m_nScope);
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
