// The search by name (template 3600 of the browser's bundle): marks the records of the
// view's store whose names contain, lack or equal a text, in the scope chosen, and has the
// main frame show them.
#pragma once

#include "browser/views/SearchTarget.h"
#include "platform/ui/classlib/Dialog.h"

#include <string>

class CNameSearchDlg : public CDialog {
  public:
    static constexpr UINT kTemplateId = 3600;
    static constexpr int kTextId = 3601;
    static constexpr int kMatchId = 3603; // first of: contains, does not contain, equals
    static constexpr int kScopeId = 3606; // first of: all, search results, shown (added)
    static constexpr size_t kMaxTextChars = 1023;

    CNameSearchDlg(CWnd* parent, const SearchTarget& target);

    // What the view's search-by-name command runs: the dialog over `owner`.
    static INT_PTR SearchByName(const SearchTarget& target, CWnd* owner);

    std::string m_strText;
    int m_nMatch = 0;
    int m_nScope = 0;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

  private:
    SearchTarget m_target;
};
