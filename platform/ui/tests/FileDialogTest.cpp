// The open-file dialog: filters, folders, and only existing files accepted.
#include "platform/ui/tests/ControlHost.h"

#include "platform/ui/dialogs/FileDialog.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(FileDialog, FilterTextsAreParsed) {
    auto f = CFileDialog::ParseFilter(
        "Bitmap File(*.bmp)|*.bmp|JPEG File(*.jpg)|*.jpg;*.jpeg|DV File(*.dvf)|*.dvf||");
    ASSERT_EQ(3u, f.size());
    EXPECT_EQ("JPEG File(*.jpg)", f[1].first);
    EXPECT_EQ("*.jpg;*.jpeg", f[1].second);
    EXPECT_TRUE(CFileDialog::ParseFilter(nullptr).empty());
    EXPECT_TRUE(CFileDialog::ParseFilter("broken").empty());
}

TEST(FileDialog, ListsTheFilterAndAcceptsOnlyExistingFiles) {
    char dir[] = "/tmp/mq-filedialog-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string root = dir;
    for (const char* n : {"a.jpg", "b.bmp", "c.txt", "D.BMP"})
        std::ofstream(root + "/" + n) << "x";
    std::filesystem::create_directory(root + "/sub");

    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    RecordingMessageBoxSink boxes;
    HWND host = test::MakeHost(0, 0, 800, 600);
    CFileDialog d(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                  "Bitmap File(*.bmp)|*.bmp|JPEG File(*.jpg)|*.jpg|DV File(*.dvf)|*.dvf||",
                  CWnd::FromHandle(host));
    d.m_initialDir = root;
    std::vector<std::string> first, second;
    auto items = [](HWND dlg) {
        std::vector<std::string> out;
        HWND lb = GetDlgItem(dlg, 1102);
        int n = int(SendMessage(lb, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buf[256] = {};
            SendMessage(lb, LB_GETTEXT, WPARAM(i), LPARAM(reinterpret_cast<uintptr_t>(buf)));
            out.push_back(buf);
        }
        return out;
    };
    desktop.WhenIdle([&] {
        driver.SetAutoRun(false);
        HWND dlg = d.m_hWnd;
        first = items(dlg);
        SendDlgItemMessage(dlg, 1104, CB_SETCURSEL, 1, 0);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(1104, CBN_SELCHANGE),
                    LPARAM(HandleValue(GetDlgItem(dlg, 1104))));
        second = items(dlg);
        SetDlgItemText(dlg, 1103, "missing.jpg");
        SendMessage(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
        EXPECT_EQ(1u, boxes.Count());
        EXPECT_TRUE(IsWindow(dlg));
        SetDlgItemText(dlg, 1103, "a.jpg");
        SendMessage(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(IDOK, d.DoModal());
    EXPECT_EQ((std::vector<std::string>{"[..]", "[sub]", "b.bmp", "D.BMP"}), first);
    EXPECT_EQ((std::vector<std::string>{"[..]", "[sub]", "a.jpg"}), second);
    EXPECT_EQ(std::filesystem::path(root + "/a.jpg").lexically_normal(),
              std::filesystem::path(d.GetPathName()).lexically_normal());
    EXPECT_EQ("a.jpg", d.GetFileName());
    std::filesystem::remove_all(root);
}

} // namespace

namespace {

TEST(FileDialog, ChoosingAFolder) {
    char dir[] = "/tmp/mq-folderdialog-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string root = dir;
    std::filesystem::create_directory(root + "/Backup");
    std::ofstream(root + "/file.jpg") << "x";
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = test::MakeHost(0, 0, 800, 600);
    std::vector<std::string> listed;
    desktop.WhenIdle([&] {
        driver.SetAutoRun(false);
        HWND dlg = GetActiveWindow();
        HWND lb = GetDlgItem(dlg, 1102);
        int n = int(SendMessage(lb, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buf[256] = {};
            SendMessage(lb, LB_GETTEXT, WPARAM(i), LPARAM(reinterpret_cast<uintptr_t>(buf)));
            listed.push_back(buf);
        }
        SendMessage(lb, LB_SETCURSEL, 1, 0);
        SendMessage(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
    });
    std::string chosen;
    EXPECT_TRUE(ChooseFolder(CWnd::FromHandle(host), "バックアップ先", root, chosen));
    EXPECT_EQ((std::vector<std::string>{"[..]", "[Backup]"}), listed) << "folders only";
    EXPECT_EQ(std::filesystem::path(root + "/Backup").lexically_normal(),
              std::filesystem::path(chosen).lexically_normal());
    std::filesystem::remove_all(root);
}

} // namespace
