// Dialogs from templates through the headless desktop: the keyboard interface, data
// exchange both ways, refused validation and modal loops inside sent messages.
#include "platform/ui/tests/ControlHost.h"

#include "platform/ui/classlib/Dialog.h"
#include "platform/ui/system/MessageBox.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSeconds = 1003;
constexpr int kSpin = 1004;
constexpr int kApplyAll = 1005;
constexpr int kRadioA = 1006;
constexpr int kRadioB = 1007;
constexpr int kOrder = 1008;
constexpr int kName = 1009;

DialogTemplate PlayTimeTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 200;
    t.cy = 120;
    t.caption = "再生時間設定";
    t.pointSize = 9;
    t.fontName = "ＭＳ Ｐゴシック";
    t.controls.push_back(MakeDialogControl("Static", -1, SS_LEFT, 7, 9, 40, 8, "再生時間："));
    t.controls.push_back(MakeDialogControl("Edit", kSeconds, WS_TABSTOP | WS_BORDER | ES_NUMBER, 50, 7, 40, 12));
    t.controls.push_back(MakeDialogControl("msctls_updown32", kSpin,
                                 UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 90, 7, 10,
                                 12));
    t.controls.push_back(MakeDialogControl("Static", -1, SS_LEFT, 95, 9, 20, 8, "秒"));
    t.controls.push_back(MakeDialogControl("Edit", kName, WS_TABSTOP | WS_BORDER, 120, 7, 70, 12));
    t.controls.push_back(
        MakeDialogControl("Button", kApplyAll, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 26, 80, 10, "全てに適用"));
    t.controls.push_back(
        MakeDialogControl("Button", kRadioA, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 42, 60, 10, "印刷する"));
    t.controls.push_back(MakeDialogControl("Button", kRadioB, BS_AUTORADIOBUTTON, 70, 42, 60, 10, "印刷しない"));
    DialogControl combo =
        MakeDialogControl("ComboBox", kOrder, CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP, 7, 58, 100, 60);
    combo.items = {"名前順", "日付順", "サイズ順"};
    t.controls.push_back(combo);
    t.controls.push_back(
        MakeDialogControl("Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 86, 100, 50, 14, "OK"));
    t.controls.push_back(MakeDialogControl("Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 143, 100, 50, 14, "ｷｬﾝｾﾙ"));
    return t;
}

class CPlayTimeDlg : public CDialog {
  public:
    explicit CPlayTimeDlg(const DialogTemplate* t, CWnd* parent = nullptr) : CDialog(t, parent) {}
    int m_seconds = 5;
    std::string m_name = "slide";
    int m_applyAll = 0;
    int m_print = 1;
    int m_order = 2;
    int initCalls = 0;

  protected:
    BOOL OnInitDialog() override {
        ++initCalls;
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, kSeconds, m_seconds);
        DDV_MinMaxInt(dx, m_seconds, 0, 99);
        DDX_Text(dx, kName, m_name);
        DDV_MaxChars(dx, m_name, 8);
        DDX_Check(dx, kApplyAll, m_applyAll);
        DDX_Radio(dx, kRadioA, m_print);
        DDX_CBIndex(dx, kOrder, m_order);
    }
};

struct DialogFixture : ::testing::Test {
    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    RecordingMessageBoxSink boxes;
    DialogTemplate t = PlayTimeTemplate();
    HWND host = test::MakeHost(100, 100, 600, 400);
    HWND dlg = nullptr;

    // Runs each step when the dialog's own loop next waits; a step's input is queued (the
    // driver runs nothing itself), so the dialog's loop handles it before the next step.
    void Later(std::vector<std::function<void()>> steps) {
        auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
        RunStep(shared, 0);
    }
    void Later(std::function<void()> action) { Later(std::vector<std::function<void()>>{std::move(action)}); }
    void RunStep(std::shared_ptr<std::vector<std::function<void()>>> steps, size_t i) {
        if (i >= steps->size())
            return;
        desktop.WhenIdle([this, steps, i] {
            driver.SetAutoRun(false);
            dlg = GetActiveWindow();
            (*steps)[i]();
            RunStep(steps, i + 1);
        });
    }
    std::string Text(int id) const { return GetDlgItemTextOf(dlg, id); }
};

TEST_F(DialogFixture, DataGoesInAndComesBackOnOk) {
    CPlayTimeDlg d(&t, CWnd::FromHandle(host));
    Later({[&] {
               EXPECT_EQ(1, d.initCalls);
               EXPECT_EQ("5", Text(kSeconds));
               EXPECT_EQ("slide", Text(kName));
               EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlg, kRadioB));
               EXPECT_EQ(2, SendDlgItemMessage(dlg, kOrder, CB_GETCURSEL, 0, 0));
               EXPECT_EQ(GetDlgItem(dlg, kSeconds), GetFocus()) << "the first tab stop";
               EXPECT_FALSE(IsWindowEnabled(host)) << "the owner is disabled while the dialog runs";
               driver.Type("42"); // replaces the selected text
           },
           [&] { driver.PressKey(VK_TAB); }, [&] { driver.Type("abc"); }, [&] { driver.PressKey(VK_TAB); },
           [&] { driver.PressKey(VK_SPACE); }, // the check box
           [&] { driver.PressKey(VK_TAB); },   // onto the checked radio button of the group
           [&] { driver.PressKey(VK_LEFT); },  // the other one, which is chosen
           [&] { driver.PressKey(VK_TAB); }, [&] { driver.PressKey(VK_UP); }, // the combo box
           [&] { driver.PressKey(VK_RETURN); }});
    EXPECT_EQ(IDOK, d.DoModal());
    EXPECT_EQ(42, d.m_seconds);
    EXPECT_EQ("abc", d.m_name);
    EXPECT_EQ(1, d.m_applyAll);
    EXPECT_EQ(0, d.m_print);
    EXPECT_EQ(1, d.m_order);
    EXPECT_EQ(0u, boxes.Count());
    EXPECT_TRUE(IsWindowEnabled(host));
    EXPECT_FALSE(IsWindow(dlg));
}

TEST_F(DialogFixture, ARefusedValueKeepsTheDialogOpenWithTheFieldSelected) {
    struct Case {
        const char* name;
        int id;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"out of range", kSeconds, "150", "0 から 99 までの整数を入力してください。"},
        {"not a number", kSeconds, "", "整数を入力してください。"},
        {"too long", kName, "123456789", "8 文字以内で入力してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        CPlayTimeDlg d(&t, CWnd::FromHandle(host));
        Later([&] {
            SetDlgItemText(dlg, c.id, c.text);
            SetFocus(GetDlgItem(dlg, IDOK));
            SendDlgItemMessage(dlg, IDOK, BM_CLICK, 0, 0);
            EXPECT_EQ(1u, boxes.Count());
            ASSERT_EQ(1u, boxes.Shown().size());
            EXPECT_EQ(c.message, boxes.Shown()[0].text);
            EXPECT_TRUE(IsWindow(dlg)) << "still open";
            EXPECT_EQ(GetDlgItem(dlg, c.id), GetFocus());
            DWORD s = 1, e = 0;
            SendDlgItemMessage(dlg, c.id, EM_GETSEL, WPARAM(reinterpret_cast<uintptr_t>(&s)),
                               LPARAM(reinterpret_cast<uintptr_t>(&e)));
            EXPECT_EQ(0u, s);
            EXPECT_EQ(std::string(c.text).size(), e);
            driver.PressKey(VK_ESCAPE);
        });
        EXPECT_EQ(IDCANCEL, d.DoModal());
        EXPECT_EQ(0, d.m_applyAll) << "the exchange stopped at the refused value";
    }
}

TEST_F(DialogFixture, TheEditLimitComesFromMaxCharsAndTheSpinStepsTheBuddy) {
    CPlayTimeDlg d(&t, CWnd::FromHandle(host));
    Later({[&] {
               EXPECT_EQ(8, SendDlgItemMessage(dlg, kName, EM_GETLIMITTEXT, 0, 0));
               HWND spin = GetDlgItem(dlg, kSpin);
               EXPECT_EQ(GetDlgItem(dlg, kSeconds),
                         HandleFromValue(uintptr_t(SendMessage(spin, UDM_GETBUDDY, 0, 0))));
               SendMessage(spin, UDM_SETRANGE32, 0, 99);
               SendMessage(spin, UDM_SETPOS32, 0, 98);
               RECT r;
               GetClientRect(spin, &r);
               driver.ClickIn(spin, r.right / 2, 2);
               driver.ClickIn(spin, r.right / 2, 2);
           },
           [&] { driver.PressKey(VK_RETURN); }});
    EXPECT_EQ(IDOK, d.DoModal());
    EXPECT_EQ(99, d.m_seconds);
}

TEST_F(DialogFixture, TabOrderFollowsTheTemplateAndWraps) {
    CPlayTimeDlg d(&t, CWnd::FromHandle(host));
    std::vector<int> order;
    std::vector<std::function<void()>> steps;
    for (int i = 0; i < 7; ++i) {
        steps.push_back([&] { driver.PressKey(VK_TAB); });
        steps.push_back([&] { order.push_back(GetDlgCtrlID(GetFocus())); });
    }
    steps.push_back([&] {
        driver.KeyDown(VK_SHIFT);
        driver.PressKey(VK_TAB);
        driver.KeyUp(VK_SHIFT);
    });
    steps.push_back([&] {
        order.push_back(GetDlgCtrlID(GetFocus()));
        driver.PressKey(VK_ESCAPE);
    });
    Later(steps);
    EXPECT_EQ(IDCANCEL, d.DoModal());
    // From the seconds field: name, check box, the checked radio of the group, combo, OK, Cancel,
    // back to seconds; then Shift+Tab to Cancel.
    EXPECT_EQ((std::vector<int>{kName, kApplyAll, kRadioB, kOrder, IDOK, IDCANCEL, kSeconds, IDCANCEL}),
              order);
}

// A window that runs a modal dialog while it handles a sent message.
struct ModalHost {
    static inline const DialogTemplate* tmpl = nullptr;
    static inline INT_PTR result = 0;
    static LRESULT Proc(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_APP + 5) {
            CPlayTimeDlg d(tmpl, CWnd::FromHandle(hwnd));
            result = d.DoModal();
            return result == IDOK ? d.m_seconds : -1;
        }
        return DefWindowProc(hwnd, m, w, l);
    }
};

TEST_F(DialogFixture, AModalDialogRunsInsideASentMessage) {
    WNDCLASS wc;
    wc.lpfnWndProc = ModalHost::Proc;
    wc.lpszClassName = "ModalHost";
    RegisterClass(&wc);
    HWND w = CreateWindowEx(0, "ModalHost", "m", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                            nullptr, nullptr);
    ModalHost::tmpl = &t;
    Later({[&] { driver.Type("7"); },
           [&] {
               POINT p = DesktopDriver::ScreenPointOf(GetDlgItem(dlg, IDOK), 5, 5);
               driver.ClickAt(p.x, p.y);
           }});
    EXPECT_EQ(7, SendMessage(w, WM_APP + 5, 0, 0));
    EXPECT_EQ(IDOK, ModalHost::result);
}

TEST_F(DialogFixture, TheCloseBoxAndAMissingTemplateAreHandled) {
    CPlayTimeDlg d(&t, CWnd::FromHandle(host));
    Later([&] { PostMessage(dlg, WM_CLOSE, 0, 0); });
    EXPECT_EQ(IDCANCEL, d.DoModal());

    CDialog missing(54321, CWnd::FromHandle(host));
    EXPECT_EQ(-1, missing.DoModal());
    EXPECT_TRUE(IsWindowEnabled(host));
}

TEST_F(DialogFixture, ModelessDialogsLiveUntilDestroyed) {
    DialogTemplate m = PlayTimeTemplate();
    m.style |= WS_VISIBLE;
    CPlayTimeDlg d(&m, CWnd::FromHandle(host));
    ASSERT_TRUE(d.CreateIndirect(&m, CWnd::FromHandle(host)));
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_EQ("5", d.GetDlgItemText(kSeconds));
    EXPECT_TRUE(IsWindowEnabled(host)) << "a modeless dialog leaves its owner enabled";
    d.SetDlgItemText(kSeconds, "12");
    EXPECT_TRUE(d.UpdateData(TRUE));
    EXPECT_EQ(12, d.m_seconds);
    d.DestroyWindow();
}

} // namespace

#include "platform/ui/classlib/DialogBar.h"

namespace {

TEST(DialogBar, ControlsFromTheTemplateAndCommandsToTheFrame) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = test::MakeHost(10, 10, 600, 400);
    DialogTemplate t;
    t.style = WS_CHILD;
    t.cx = 200;
    t.cy = 20;
    t.controls.push_back(MakeDialogControl("Button", 1500, BS_PUSHBUTTON, 4, 3, 50, 14, "接続"));
    t.controls.push_back(MakeDialogControl("Static", -1, SS_LEFT, 60, 5, 80, 10, "DV"));
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(CWnd::FromHandle(host), &t, CBRS_TOP, 0xE805));
    CSize s = bar.CalcFixedLayout(FALSE, TRUE);
    EXPECT_GT(s.cx, 200);
    CSize stretched = bar.CalcFixedLayout(TRUE, TRUE);
    EXPECT_EQ(32767, stretched.cx);
    HWND b = GetDlgItem(bar, 1500);
    ASSERT_TRUE(b);
    test::Host().log.clear();
    driver.ClickIn(b, 5, 5);
    EXPECT_EQ((std::vector<std::string>{"1500:0"}), test::Host().log);
    bar.DestroyWindow();
}

} // namespace
