// The search by file date (template 3602 of the browser's bundle): marks the records of the
// view's store whose files were last written inside, or outside, a range of days, in the
// scope chosen, and has the main frame show them.
#pragma once

#include "browser/views/SearchTarget.h"
#include "platform/ui/classlib/Dialog.h"

#include <cstdint>
#include <string>

struct SearchDate {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
};

class CDateSearchDlg : public CDialog {
  public:
    static constexpr UINT kTemplateId = 3602;
    // Year, month and day of the from date, then of the to date.
    static constexpr int kFromYearId = 3621;
    static constexpr int kToYearId = 3624;
    static constexpr int kMatchId = 3603; // first of: inside, outside the range
    static constexpr int kScopeId = 3606; // first of: all, search results, shown (added)

    explicit CDateSearchDlg(CWnd* parent = nullptr);
    void Init(const SearchTarget& target, const SearchDate& from, const SearchDate& to);

    // What the view's search-by-date command runs: the dialog over `owner`, both dates
    // today's local date.
    static INT_PTR SearchByDate(const SearchTarget& target, CWnd* owner);

    // 0 valid, 1 bad year, 2 bad month, 3 bad day.
    static int ValidateDate(int year, int month, int day);
    // A box's number: decimal digits (blanks around them allowed) of a value that fits the
    // date's 16-bit fields; 0, which no part of a date may be, for anything else.
    static int ParseDatePart(const std::string& text);
    static SearchDate Today();

    std::string m_strFrom[3]; // year, month, day
    std::string m_strTo[3];
    int m_nMatch = 0;
    int m_nScope = 0;
    SearchDate m_from;
    SearchDate m_to;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

  private:
    // Reads one date from its boxes; false (the failing box focused, the user told) when
    // it is no date.
    bool ReadDate(const std::string (&parts)[3], int firstId, SearchDate& out);

    SearchTarget m_target;
};

namespace date_search_text {
inline const char* const kBadDate = "不正な日付が設定されています。";
inline const char* const kCaption = "入力エラー";
} // namespace date_search_text
