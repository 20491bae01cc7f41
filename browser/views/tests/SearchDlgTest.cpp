// The search dialogs on the headless desktop: what each scope and mode marks and the view
// then shows (the frame's command 32807 applies filter 6), the dates accepted and refused
// with the box focused, and an empty text that neither searches nor closes.
#include "browser/views/DateSearchDlg.h"
#include "browser/views/NameSearchDlg.h"

#include "browser/views/tests/ViewDialogsFixture.h"
#include "platform/base/FileTime.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/tests/Artifacts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace viewdlg_test;
using Names = std::vector<std::string>;

// Sets a file's last-write time to a local time of the test's zone (TZ=Asia/Tokyo).
void SetLocalWriteTime(const std::string& path, int y, int mo, int d, int h, int mi) {
    struct tm t {};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_isdst = -1;
    struct timespec times[2] = {{mktime(&t), 0}, {mktime(&t), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class SearchDlgTest : public ViewDialogTest {
  protected:
    void SetUp() override {
        ViewDialogTest::SetUp();
        // Added in reverse order, so that the search's sort shows in the result.
        struct File {
            const char* name;
            int d, h, mi;
        } files[] = {{"Trip_b.jpg", 8, 0, 0},
                     {"trip_a.JPG", 7, 23, 59},
                     {"IMG_0002.JPG", 6, 12, 0},
                     {"IMG_0001.JPG", 7, 0, 0}};
        for (const File& f : files) {
            SetLocalWriteTime(dir.Write(f.name), 2001, 12, f.d, f.h, f.mi);
            ids.push_back(Add(f.name));
        }
    }
    // Marks exactly these records, shows them all (filter 0) and forgets what the frame did.
    void Start(const Names& marked) {
        store.ClearMarks();
        for (auto& [id, r] : store.GetItems())
            for (const std::string& m : marked)
                if (r->name == m)
                    r->flags |= kItemFound;
        store.ApplyFilter(kFilterAll);
        frame->shown = 0;
        boxes.Clear();
    }
    void Choose(int firstId, int index) { Click(firstId + index); }

    std::vector<int32_t> ids;
};

TEST_F(SearchDlgTest, NameSearchMarksAndShowsForEachModeAndScope) {
    struct Case {
        const char* text;
        int mode;  // contains, lacks, equals
        int scope; // all (replace), search results (replace), shown (add)
        Names before;
        Names shown; // the view afterwards: the marked records, sorted by name
    } cases[] = {
        {"trip", 0, 0, {"IMG_0001.JPG"}, {"trip_a.JPG", "Trip_b.jpg"}},
        {"TRIP", 1, 0, {}, {"IMG_0001.JPG", "IMG_0002.JPG"}},
        {"img_0002.jpg", 2, 0, {"trip_a.JPG"}, {"IMG_0002.JPG"}},
        {"img_000", 2, 0, {"trip_a.JPG"}, {}}, // equals is the whole name
        // Within the results: only marked records are searched, the marks replaced.
        {"_a", 0, 1, {"trip_a.JPG", "Trip_b.jpg", "IMG_0001.JPG"}, {"trip_a.JPG"}},
        {"_a", 1, 1, {"trip_a.JPG", "Trip_b.jpg", "IMG_0001.JPG"}, {"IMG_0001.JPG", "Trip_b.jpg"}},
        {"img_0001.jpg", 2, 1, {"IMG_0002.JPG"}, {}},
        // Added to the results.
        {"0002", 0, 2, {"trip_a.JPG"}, {"IMG_0002.JPG", "trip_a.JPG"}},
        {"zzz", 0, 2, {"trip_a.JPG"}, {"trip_a.JPG"}}, // no hit keeps the marks
        {"trip", 1, 2, {"Trip_b.jpg"}, {"IMG_0001.JPG", "IMG_0002.JPG", "Trip_b.jpg"}},
        {"JPG", 1, 2, {"IMG_0001.JPG"}, {"IMG_0001.JPG"}}, // every name has it: no hit
        {"trip_b.JPG", 2, 2, {"IMG_0001.JPG"}, {"IMG_0001.JPG", "Trip_b.jpg"}},
    };
    bool pictured = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode) + " scope " +
                     std::to_string(c.scope));
        Start(c.before);
        CNameSearchDlg d(frame, Target());
        Later({[&] {
                   EXPECT_EQ(GetWindowTextOf(dlg), "名前で検索");
                   // Both groups start at their first button.
                   EXPECT_EQ(IsDlgButtonChecked(dlg, CNameSearchDlg::kMatchId), UINT(BST_CHECKED));
                   EXPECT_EQ(IsDlgButtonChecked(dlg, CNameSearchDlg::kScopeId), UINT(BST_CHECKED));
                   Click(CNameSearchDlg::kTextId);
                   driver.Type(c.text);
               },
               [&] { Choose(CNameSearchDlg::kMatchId, c.mode); },
               [&] { Choose(CNameSearchDlg::kScopeId, c.scope); },
               [&] {
                   if (!pictured && c.mode == 0 && c.scope == 0)
                       pictured = desktop.WriteWindowPng(dlg, test::ArtifactPath("name-search-dialog.png"));
                   Click(IDOK);
               }});
        EXPECT_EQ(d.DoModal(), IDOK);
        EXPECT_EQ(d.m_nMatch, c.mode);
        EXPECT_EQ(d.m_nScope, c.scope);
        EXPECT_EQ(frame->shown, 1);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(boxes.Count(), 0u);
    }
    // The store was sorted again: ids in name order.
    Names byId;
    for (auto& [id, r] : store.GetItems())
        byId.push_back(r->name);
    EXPECT_EQ(byId, (Names{"IMG_0001.JPG", "IMG_0002.JPG", "trip_a.JPG", "Trip_b.jpg"}));
}

TEST_F(SearchDlgTest, AnEmptyNameNeitherSearchesNorCloses) {
    Start({"trip_a.JPG"});
    CNameSearchDlg d(frame, Target());
    bool stillOpen = false;
    Later({[&] { Click(IDOK); }, [&] { driver.PressKey(VK_RETURN); },
           [&] {
               stillOpen = IsWindowVisible(dlg) != FALSE;
               Click(IDCANCEL);
           }});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(frame->shown, 0);
    EXPECT_EQ(Marked(), (Names{"trip_a.JPG"}));
}

TEST_F(SearchDlgTest, ALongTextIsReadUpToItsLimit) {
    Start({});
    CNameSearchDlg d(frame, Target());
    const std::string longText = std::string(1000, 'x') + std::string(100, 'y');
    Later({[&] {
        SetDlgItemText(dlg, CNameSearchDlg::kTextId, longText.c_str());
        Click(IDOK);
    }});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.m_strText, longText.substr(0, CNameSearchDlg::kMaxTextChars));
}

struct DateEntry {
    std::string from[3];
    std::string to[3];
};

TEST_F(SearchDlgTest, DateSearchMarksAndShowsForEachModeAndScope) {
    struct Case {
        DateEntry dates;
        int mode; // inside, outside the range
        int scope;
        Names before;
        Names shown;
    } cases[] = {
        // Both ends are whole days: a file written at 23:59 on the last day is inside.
        {{{"2001", "12", "7"}, {"2001", "12", "7"}}, 0, 0, {}, {"IMG_0001.JPG", "trip_a.JPG"}},
        {{{"2001", "12", "7"}, {"2001", "12", "7"}}, 1, 0, {"trip_a.JPG"}, {"IMG_0002.JPG", "Trip_b.jpg"}},
        {{{"2001", "12", "6"}, {"2001", "12", "8"}},
         0,
         0,
         {},
         {"IMG_0001.JPG", "IMG_0002.JPG", "trip_a.JPG", "Trip_b.jpg"}},
        // A from date after the to date is taken as it is: no day lies inside.
        {{{"2001", "12", "8"}, {"2001", "12", "6"}}, 0, 0, {"trip_a.JPG"}, {}},
        {{{"2001", "12", "8"}, {"2001", "12", "6"}},
         1,
         0,
         {},
         {"IMG_0001.JPG", "IMG_0002.JPG", "trip_a.JPG", "Trip_b.jpg"}},
        {{{"2001", "12", "7"}, {"2001", "12", "8"}}, 0, 1, {"IMG_0002.JPG", "Trip_b.jpg"}, {"Trip_b.jpg"}},
        {{{"2001", "12", "7"}, {"2001", "12", "8"}}, 1, 1, {"IMG_0002.JPG", "Trip_b.jpg"}, {"IMG_0002.JPG"}},
        {{{"2001", "12", "6"}, {"2001", "12", "6"}}, 0, 2, {"Trip_b.jpg"}, {"IMG_0002.JPG", "Trip_b.jpg"}},
        {{{"1999", "1", "1"}, {"1999", "1", "1"}}, 0, 2, {"Trip_b.jpg"}, {"Trip_b.jpg"}},
        {{{" 2001 ", "012", "07"}, {"2001", "12", "7"}}, 0, 0, {}, {"IMG_0001.JPG", "trip_a.JPG"}},
    };
    bool pictured = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dates.from[2] + ".." + c.dates.to[2] + " mode " + std::to_string(c.mode) + " scope " +
                     std::to_string(c.scope));
        Start(c.before);
        CDateSearchDlg d(frame);
        d.Init(Target(), SearchDate{2026, 12, 31}, SearchDate{2026, 12, 31});
        Later({[&] {
                   EXPECT_EQ(GetWindowTextOf(dlg), "日付で検索");
                   EXPECT_EQ(Text(CDateSearchDlg::kFromYearId), "2026");
                   EXPECT_EQ(Text(CDateSearchDlg::kToYearId + 2), "31");
                   if (!pictured)
                       pictured = desktop.WriteWindowPng(dlg, test::ArtifactPath("date-search-dialog.png"));
                   for (int i = 0; i < 3; ++i) {
                       SetDlgItemText(dlg, CDateSearchDlg::kFromYearId + i, c.dates.from[i].c_str());
                       SetDlgItemText(dlg, CDateSearchDlg::kToYearId + i, c.dates.to[i].c_str());
                   }
                   Choose(CDateSearchDlg::kMatchId, c.mode);
               },
               [&] { Choose(CDateSearchDlg::kScopeId, c.scope); }, [&] { Click(IDOK); }});
        EXPECT_EQ(d.DoModal(), IDOK);
        EXPECT_EQ(frame->shown, 1);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(boxes.Count(), 0u);
    }
}

TEST_F(SearchDlgTest, BadDatesFocusTheirBoxAndKeepTheDialogOpen) {
    struct Case {
        DateEntry dates;
        int focus; // the box that gets the focus
    } cases[] = {
        {{{"0", "1", "1"}, {"2001", "1", "1"}}, 3621},
        {{{"", "1", "1"}, {"2001", "1", "1"}}, 3621},
        {{{"2001", "0", "1"}, {"2001", "1", "1"}}, 3622},
        {{{"2001", "13", "1"}, {"2001", "1", "1"}}, 3622},
        {{{"2001", "1", "32"}, {"2001", "1", "1"}}, 3623},
        {{{"1900", "2", "29"}, {"2001", "1", "1"}}, 3623},
        {{{"2001", "2", "29"}, {"2001", "1", "1"}}, 3623},
        {{{"2001", "1", "1"}, {"0", "1", "1"}}, 3624},
        {{{"2001", "1", "1"}, {"2001", "13", "1"}}, 3625},
        {{{"2001", "1", "1"}, {"2001", "4", "31"}}, 3626},
        // Numbers are read with their range: these would overflow or wrap as 16-bit values.
        {{{"99999999999999999999", "1", "1"}, {"2001", "1", "1"}}, 3621},
        {{{"65537", "1", "1"}, {"2001", "1", "1"}}, 3621},
        {{{"2001", "4294967297", "1"}, {"2001", "1", "1"}}, 3622},
        {{{"2001", "1", "-1"}, {"2001", "1", "1"}}, 3623},
        {{{"2001", "1", "1x"}, {"2001", "1", "1"}}, 3623},
        // The from date is checked first.
        {{{"2001", "13", "1"}, {"2001", "1", "40"}}, 3622},
    };
    Start({"trip_a.JPG"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dates.from[0] + "-" + c.dates.from[1] + "-" + c.dates.from[2] + " .. " +
                     c.dates.to[0] + "-" + c.dates.to[1] + "-" + c.dates.to[2]);
        boxes.Clear();
        CDateSearchDlg d(frame);
        d.Init(Target(), SearchDate{2001, 12, 7}, SearchDate{2001, 12, 7});
        int focused = 0;
        bool stillOpen = false;
        Later({[&] {
                   for (int i = 0; i < 3; ++i) {
                       SetDlgItemText(dlg, CDateSearchDlg::kFromYearId + i, c.dates.from[i].c_str());
                       SetDlgItemText(dlg, CDateSearchDlg::kToYearId + i, c.dates.to[i].c_str());
                   }
                   Click(IDOK);
               },
               [&] {
                   focused = GetDlgCtrlID(GetFocus());
                   stillOpen = IsWindowVisible(dlg) != FALSE;
                   driver.PressKey(VK_ESCAPE);
               }});
        EXPECT_EQ(d.DoModal(), IDCANCEL);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(focused, c.focus);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, date_search_text::kBadDate);
        EXPECT_EQ(boxes.Shown()[0].caption, date_search_text::kCaption);
        EXPECT_EQ(boxes.Shown()[0].type, UINT(MB_OK));
        EXPECT_EQ(frame->shown, 0);
        EXPECT_EQ(Marked(), (Names{"trip_a.JPG"}));
    }
}

TEST(DateSearchRules, LeapYearsAndTheLengthsOfMonths) {
    struct Case {
        int y, m, d, result;
    } cases[] = {{2000, 2, 29, 0}, {1900, 2, 29, 3}, {2004, 2, 29, 0},  {2001, 2, 28, 0},  {2001, 2, 29, 3},
                 {2001, 4, 30, 0}, {2001, 4, 31, 3}, {2001, 12, 31, 0}, {2001, 1, 0, 3},   {2001, 0, 1, 2},
                 {2001, 13, 1, 2}, {0, 1, 1, 1},     {-5, 1, 1, 1},     {65535, 12, 31, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CDateSearchDlg::ValidateDate(c.y, c.m, c.d), c.result) << c.y << "-" << c.m << "-" << c.d;
    struct Parse {
        const char* text;
        int value;
    } parses[] = {{"2001", 2001},
                  {" 7 ", 7},
                  {"007", 7},
                  {"65535", 65535},
                  {"65536", 0},
                  {"", 0},
                  {"-1", 0},
                  {"+5", 0},
                  {"5a", 0},
                  {"a5", 0},
                  {"99999999999999999999999", 0}};
    for (const Parse& p : parses)
        EXPECT_EQ(CDateSearchDlg::ParseDatePart(p.text), p.value) << '"' << p.text << '"';
}

TEST_F(SearchDlgTest, TheViewsDateSearchStartsAtToday) {
    const SearchDate today = CDateSearchDlg::Today();
    ASSERT_GT(today.year, 2000);
    Later({[&] {
        EXPECT_EQ(Text(CDateSearchDlg::kFromYearId), std::to_string(today.year));
        EXPECT_EQ(Text(CDateSearchDlg::kFromYearId + 1), std::to_string(today.month));
        EXPECT_EQ(Text(CDateSearchDlg::kFromYearId + 2), std::to_string(today.day));
        EXPECT_EQ(Text(CDateSearchDlg::kToYearId), std::to_string(today.year));
        EXPECT_EQ(Text(CDateSearchDlg::kToYearId + 1), std::to_string(today.month));
        EXPECT_EQ(Text(CDateSearchDlg::kToYearId + 2), std::to_string(today.day));
        driver.PressKey(VK_ESCAPE);
    }});
    EXPECT_EQ(CDateSearchDlg::SearchByDate(Target(), frame), IDCANCEL);
    EXPECT_EQ(frame->shown, 0);
}

} // namespace
