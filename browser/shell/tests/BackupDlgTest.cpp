// The card backup on the headless desktop: which card files are taken from which folders,
// the target names beside files already in the backup folder and beside each other, the
// copy with its progress window, a cancel halfway, and the dialog's messages.
#include "browser/shell/BackupDlg.h"
#include "browser/shell/BackupProgress.h"
#include "browser/shell/ProgressDlg.h"
#include "browser/skin/PictureModule.h"

#include "platform/base/Volumes.h"
#include "platform/base/tests/RecordingFileOperationUi.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/system/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

Strings FilesIn(const std::string& folder) {
    Strings out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class BackupDlgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AfxSetResourceHandle(LoadResourceLibrary("Fenwright.dll"));
        SetPictureModule(LoadResourceLibrary("Mossgrave.dll"));
        std::ofstream(t_ / "table") << "fixed\t" << t_.path() << "\tDATA\n";
        SetVolumeTableFile(t_ / "table");
        frame_ = new CFrameWnd;
        ASSERT_TRUE(frame_->Create(nullptr, "backup", WS_POPUP | WS_VISIBLE, CRect(0, 0, 780, 550)));
        t_.Mkdir("backup");
    }
    void TearDown() override {
        if (frame_ && ::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow();
        SetVolumeTableFile("");
        AfxSetResourceHandle(nullptr);
    }
    // Two DCIM folders (one with two pictures of the same number), folders and files that
    // are not a camera's, and an old-style folder.
    void MakeCard() {
        t_.Write("card/DCIM/100ABCDE/IMGA0001.JPG", "100-imga1");
        t_.Write("card/DCIM/100ABCDE/ABCD0001.JPG", "100-abcd1");
        t_.Write("card/DCIM/100ABCDE/IMGA0002.jpg", "100-imga2");
        t_.Write("card/DCIM/100ABCDE/IMGA0003.Jpg", "not this case");
        t_.Write("card/DCIM/100ABCDE/IMGA0004.THM", "not a picture");
        t_.Write("card/DCIM/100ABCDE/IMGA0000.JPG", "number 0");
        t_.Write("card/DCIM/100ABCDE/IMG-0006.JPG", "not a name of the camera's");
        t_.Mkdir("card/DCIM/100ABCDE/IMGA0005.JPG");
        t_.Write("card/DCIM/101_TEST/DSC_0007.JPG", "101-dsc7");
        t_.Write("card/DCIM/102ABC/IMGA0001.JPG", "short folder name");
        t_.Write("card/DCIM/103AB-CD/IMGA0001.JPG", "bad folder name");
        t_.Write("card/IM01ABCD/IMGA0009.JPG", "old-style");
        t_.Mkdir("card/MISC");
    }
    std::string B(const std::string& n) const { return t_ / ("backup/" + n); }
    std::string C(const std::string& n) const { return t_ / ("card/" + n); }

    TempFolder t_;
    HeadlessDesktop desktop_;
    DesktopDriver driver_{desktop_};
    RecordingMessageBoxSink boxes_;
    RecordingFileOperationUi fileUi_;
    CFrameWnd* frame_ = nullptr;
};

TEST_F(BackupDlgTest, TheCardsPicturesGetDistinctNamesAfterThoseInTheFolder) {
    MakeCard();
    t_.Write("backup/IM000001.jpg", "old 1");
    t_.Write("backup/IM000002.JPG", "old 2");
    t_.Write("backup/IM000004.txt", "any extension takes the number");
    CBackupDlg dlg(frame_);
    dlg.SetCardRoot(C("DCIM/100ABCDE")); // the drive monitor names the picture folder
    EXPECT_EQ(dlg.GetCardRoot(), t_ / "card");
    ASSERT_TRUE(dlg.CollectFiles(t_ / "backup"));
    EXPECT_EQ(dlg.Sources(), (Strings{C("DCIM/100ABCDE/ABCD0001.JPG"), C("DCIM/100ABCDE/IMGA0001.JPG"),
                                      C("DCIM/100ABCDE/IMGA0002.jpg"), C("DCIM/101_TEST/DSC_0007.JPG"),
                                      C("IM01ABCD/IMGA0009.JPG")}));
    EXPECT_EQ(dlg.Targets(), (Strings{B("IM000003.jpg"), B("IM000005.jpg"), B("IM000006.jpg"),
                                      B("IM000007.jpg"), B("IM000008.jpg")}));

    // Collecting again starts from 1 again: the same list.
    const Strings first = dlg.Targets();
    ASSERT_TRUE(dlg.CollectFiles(t_ / "backup"));
    EXPECT_EQ(dlg.Targets(), first);

    dlg.SetQuestionUi(&fileUi_);
    EXPECT_EQ(dlg.CopyFiles(), BackupCopyResult::Done);
    EXPECT_EQ(ReadAll(B("IM000003.jpg")), "100-abcd1");
    EXPECT_EQ(ReadAll(B("IM000005.jpg")), "100-imga1");
    EXPECT_EQ(ReadAll(B("IM000008.jpg")), "old-style");
    EXPECT_EQ(ReadAll(B("IM000001.jpg")), "old 1") << "nothing in the folder is replaced";
    EXPECT_EQ(FilesIn(t_ / "backup").size(), 8u);
    EXPECT_EQ(ReadAll(C("DCIM/100ABCDE/IMGA0001.JPG")), "100-imga1") << "the card is left as it was";
    EXPECT_TRUE(fileUi_.errors.empty());
}

TEST_F(BackupDlgTest, ACardWithoutPictureFoldersGivesNothing) {
    t_.Mkdir("card/MISC");
    CBackupDlg dlg(frame_);
    dlg.SetCardRoot(C(""));
    EXPECT_FALSE(dlg.CollectFiles(t_ / "backup"));
    EXPECT_EQ(dlg.CopyFiles(), BackupCopyResult::Failed) << "an empty list copies nothing";
    t_.Mkdir("card/dcim/100ABCDE"); // found without regard to case, but holds nothing
    EXPECT_TRUE(dlg.CollectFiles(t_ / "backup"));
    EXPECT_TRUE(dlg.Sources().empty());
}

struct Cancel {
    int steps = 0;
    int percentSeen = -1;
};

void CancelOnFirstStep(CBackupProgress& progress, void* context) {
    auto* c = static_cast<Cancel*>(context);
    CProgressDlg* dlg = progress.Window();
    if (!dlg)
        return;
    if (c->steps++ == 0) {
        c->percentSeen = dlg->GetPosition();
        ::PostMessage(dlg->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CProgressDlg::kCancelId, BN_CLICKED), 0);
    }
}

TEST_F(BackupDlgTest, ACancelHalfwayIsNotASuccessAndLeavesOnlyWholeFiles) {
    MakeCard();
    t_.Write("card/DCIM/101_TEST/DSC_0008.JPG", std::string(3 << 20, 'x'));
    CBackupDlg dlg(frame_);
    dlg.SetCardRoot(C(""));
    dlg.SetQuestionUi(&fileUi_);
    Cancel cancel;
    dlg.SetStepHook(CancelOnFirstStep, &cancel);
    ASSERT_TRUE(dlg.CollectFiles(t_ / "backup"));
    EXPECT_EQ(dlg.CopyFiles(), BackupCopyResult::Cancelled);
    EXPECT_GE(cancel.steps, 1);
    EXPECT_LT(FilesIn(t_ / "backup").size(), dlg.Sources().size());
    for (size_t i = 0; i < dlg.Sources().size(); ++i)
        if (fs::exists(dlg.Targets()[i]))
            EXPECT_EQ(ReadAll(dlg.Targets()[i]), ReadAll(dlg.Sources()[i])) << "only whole files stay";
    for (const auto& n : FilesIn(t_ / "backup"))
        EXPECT_NE(n[0], '.') << "no half-written file is left: " << n;
}

TEST_F(BackupDlgTest, TheDialogRefusesBadFoldersAndTellsHowItEnded) {
    MakeCard();
    CBackupDlg dlg(frame_);
    dlg.SetCardRoot(C(""));
    dlg.SetQuestionUi(&fileUi_);
    dlg.m_folder = "";
    ASSERT_TRUE(dlg.Create(CBackupDlg::kTemplateId, frame_));
    driver_.RunUntilIdle();
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDOK))) << "no folder, no OK";
    auto ok = [&](const std::string& folder) {
        boxes_.Clear();
        ::SetDlgItemText(dlg.GetSafeHwnd(), CBackupDlg::kFolderEdit, folder.c_str());
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
        driver_.RunUntilIdle();
        return boxes_.Count() ? boxes_.Shown().back().text : std::string();
    };
    EXPECT_EQ(ok("///"), "バックアップ先フォルダが指定されていません");
    EXPECT_EQ(ok("backup"), "バックアップ先フォルダの指定が正しくありません") << "a relative folder";
    SetVolumeTableFile(t_ / "no-table");
    EXPECT_EQ(ok(t_ / "backup"), "デバイスの準備ができていません");
    SetVolumeTableFile(t_ / "table");
    EXPECT_TRUE(FilesIn(t_ / "backup").empty());

    EXPECT_EQ(ok(t_ / "backup/new/"), "バックアップが完了しました") << "a folder not made yet";
    EXPECT_EQ(FilesIn(t_ / "backup/new").size(), 5u);
    EXPECT_EQ(ok(t_ / "backup/"), "バックアップが完了しました");
    EXPECT_EQ(boxes_.Shown().back().caption, "完了");
    EXPECT_EQ(dlg.m_folder, t_ / "backup") << "the trailing '/' goes";
    EXPECT_EQ(FilesIn(t_ / "backup").size(), 6u); // the five pictures and the folder "new"

    // An empty card: the message, and nothing copied.
    fs::remove_all(t_ / "card");
    t_.Mkdir("card/DCIM/100ABCDE");
    t_.Mkdir("other");
    EXPECT_EQ(ok(t_ / "other"), "バックアップするファイルが見つかりませんでした");
    EXPECT_EQ(boxes_.Shown().back().caption, "報告");
    EXPECT_TRUE(FilesIn(t_ / "other").empty());
    EXPECT_EQ(::GetDlgItemTextOf(dlg.GetSafeHwnd(), CBackupDlg::kStatusText), "");
    if (::IsWindow(dlg.GetSafeHwnd()))
        dlg.DestroyWindow();
}

} // namespace
