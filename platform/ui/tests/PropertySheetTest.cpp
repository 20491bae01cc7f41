// Property sheets: pages made when first shown, checked when left, applied on OK.
#include "platform/ui/tests/Artifacts.h"
#include "platform/ui/tests/ControlHost.h"

#include "platform/ui/classlib/PropertySheet.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <gtest/gtest.h>

namespace {

DialogTemplate Page(const char* caption, std::vector<DialogControl> controls) {
    DialogTemplate t;
    t.style = WS_CHILD | DS_CONTROL;
    t.cx = 180;
    t.cy = 80;
    t.caption = caption;
    t.controls = std::move(controls);
    return t;
}

class CGeneralPage : public CPropertyPage {
  public:
    using CPropertyPage::CPropertyPage;
    int m_quantity = 1;
    int applied = 0;

  protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, 1074, m_quantity);
        DDV_MinMaxInt(dx, m_quantity, 1, 999);
    }
    void OnOK() override { ++applied; }
};

class CDetailPage : public CPropertyPage {
  public:
    using CPropertyPage::CPropertyPage;
    int m_print = 0;
    int activations = 0;

  protected:
    BOOL OnSetActive() override {
        ++activations;
        return TRUE;
    }
    void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, 1080, m_print); }
};

TEST(PropertySheet, PagesAreMadeWhenShownCheckedWhenLeftAndAppliedOnOk) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    RecordingMessageBoxSink boxes;
    HWND host = test::MakeHost(20, 20, 700, 500);
    DialogTemplate general =
        Page("全般", {MakeDialogControl("Static", -1, SS_LEFT, 7, 9, 40, 8, "枚数："),
                      MakeDialogControl("Edit", 1074, WS_TABSTOP | WS_BORDER | ES_NUMBER, 50, 7, 40, 12)});
    DialogTemplate detail =
        Page("詳細", {MakeDialogControl("Button", 1080, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 7, 120, 10, "印刷する")});
    CGeneralPage p1(&general);
    CDetailPage p2(&detail);
    CPropertySheet sheet("ファイルのプロパティ", CWnd::FromHandle(host));
    sheet.AddPage(&p1);
    sheet.AddPage(&p2);

    std::vector<std::function<void()>> steps = {
        [&] {
            EXPECT_TRUE(p1.m_hWnd);
            EXPECT_FALSE(p2.m_hWnd) << "made when first shown";
            EXPECT_EQ("1", p1.GetDlgItemText(1074));
            RECT t = sheet.TabRect(1);
            driver.ClickIn(sheet, (t.left + t.right) / 2, (t.top + t.bottom) / 2);
        },
        [&] {
            EXPECT_EQ(1, sheet.GetActiveIndex());
            EXPECT_EQ(1, p2.activations);
            p2.CheckDlgButton(1080, BST_CHECKED);
            p2.SetModified();
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));
            EXPECT_TRUE(desktop.WriteScreenPng(test::ArtifactPath("property-sheet.png")));
            sheet.SetActivePage(0);
            p1.SetDlgItemText(1074, "1500");
            SendMessage(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
            EXPECT_EQ(1u, boxes.Count()) << "the refused value is reported";
            EXPECT_TRUE(IsWindow(sheet));
            EXPECT_FALSE(sheet.SetActivePage(1)) << "a page with a refused value is not left";
            p1.SetDlgItemText(1074, "12");
            SendMessage(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
        },
    };
    auto shared = std::make_shared<std::vector<std::function<void()>>>(steps);
    std::function<void(size_t)> next = [&](size_t i) {
        if (i >= shared->size())
            return;
        desktop.WhenIdle([&, i] {
            driver.SetAutoRun(false);
            (*shared)[i]();
            next(i + 1);
        });
    };
    next(0);
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(12, p1.m_quantity);
    EXPECT_EQ(1, p2.m_print);
    EXPECT_EQ(1, p1.applied);
    EXPECT_TRUE(IsWindowEnabled(host));
}

} // namespace
