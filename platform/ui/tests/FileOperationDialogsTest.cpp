// The file-operation engine's dialogs on the headless desktop, driving real copies and
// deletions in folders made here: the questions answered by clicking their buttons, a
// cancel clicked in the progress window halfway through a copy, and the error message of
// a destination that cannot be written.
#include "platform/ui/dialogs/FileOperationDialogs.h"
#include "platform/ui/dialogs/FileOperationProgressDlg.h"
#include "platform/ui/dialogs/OverwriteDlg.h"

#include "platform/base/FileOperation.h"
#include "platform/base/tests/FileOperationSupport.h"
#include "platform/base/tests/ScratchVolume.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/system/MessageBox.h"
#include "platform/ui/tests/Artifacts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kBoxTextId = 21; // the text of a drawn message box

// Every step but the one being made, forwarded to the dialogs; the test acts in between.
class SteppingUi : public IFileOperationUi {
  public:
    explicit SteppingUi(IFileOperationUi& real) : real_(real) {}
    std::function<void(const FileOperationProgress&)> beforeUpdate;
    int updates = 0;

    bool ConfirmDelete(HWND o, const std::vector<std::string>& i, bool t) override {
        return real_.ConfirmDelete(o, i, t);
    }
    bool ConfirmPermanentDelete(HWND o, const std::string& i) override {
        return real_.ConfirmPermanentDelete(o, i);
    }
    OverwriteAnswer ConfirmOverwrite(HWND o, const OverwriteQuestion& q) override {
        return real_.ConfirmOverwrite(o, q);
    }
    void BeginProgress(HWND o, const FileOperationProgress& p) override { real_.BeginProgress(o, p); }
    bool UpdateProgress(const FileOperationProgress& p) override {
        ++updates;
        if (beforeUpdate)
            beforeUpdate(p);
        return real_.UpdateProgress(p);
    }
    void EndProgress() override { real_.EndProgress(); }
    void ShowError(HWND o, const FileOperationFailure& f) override { real_.ShowError(o, f); }

  private:
    IFileOperationUi& real_;
};

class FileOperationDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frame = new CFrameWnd;
        ASSERT_TRUE(
            frame->Create(nullptr, "Marlquin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 30, 840, 630)));
        ::SetActiveWindow(frame->GetSafeHwnd());
        driver.RunUntilIdle();
    }
    void TearDown() override {
        EXPECT_EQ(boxes.Count(), 0u) << "a question went to the sink instead of the screen";
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
    }

    // The operation as the programs run it: with the installed dialogs, over the frame.
    OpRun Run(UINT function, const std::vector<std::string>& from, const std::vector<std::string>& to,
              FILEOP_FLAGS flags, IFileOperationUi* ui = nullptr) {
        const std::string f = DoubleNull(from), t = DoubleNull(to);
        SHFILEOPSTRUCTA op;
        op.hwnd = frame->GetSafeHwnd();
        op.wFunc = function;
        op.pFrom = f.c_str();
        op.pTo = to.empty() ? nullptr : t.c_str();
        op.fFlags = flags;
        OpRun r;
        r.result = ui ? RunFileOperation(op, *ui, &r.report) : SHFileOperationA(&op);
        r.aborted = op.fAnyOperationsAborted != 0;
        return r;
    }

    // Runs `action` with the next window of `caption` when a modal loop waits for the user.
    void WhenAsked(const char* caption, std::function<void(HWND)> action) {
        desktop.WhenIdle([this, caption, action] {
            HWND w = ::FindWindow(nullptr, caption);
            asked.push_back(w ? GetDlgItemTextOf(w, COverwriteDlg::kTextId) + GetDlgItemTextOf(w, kBoxTextId)
                              : std::string("(no window)"));
            if (!w)
                return;
            owners.push_back(::GetWindow(w, GW_OWNER));
            action(w);
        });
    }
    // Queues a click on a button of `w` (handled by the loop that waits).
    void Click(HWND w, int id) {
        HWND b = ::GetDlgItem(w, id);
        ASSERT_NE(b, nullptr) << "no button " << id;
        RECT r{};
        ::GetClientRect(b, &r);
        driver.SetAutoRun(false);
        driver.ClickIn(b, r.right / 2, r.bottom / 2);
        driver.SetAutoRun(true);
    }

    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    // The program's other boxes may be answered by a sink; these are put on the screen.
    RecordingMessageBoxSink boxes;
    CFileOperationDialogs dialogs;
    CFrameWnd* frame = nullptr;
    std::vector<std::string> asked;
    std::vector<HWND> owners;
};

TEST_F(FileOperationDialogsTest, InstalledForTheEngineWhileItLives) {
    EXPECT_EQ(&GetFileOperationUi(), &dialogs);
    {
        CFileOperationDialogs inner;
        EXPECT_EQ(&GetFileOperationUi(), &inner);
    }
    EXPECT_EQ(&GetFileOperationUi(), &dialogs);
}

TEST_F(FileOperationDialogsTest, OverwriteAnsweredWithEachButton) {
    struct Case {
        const char* name;
        std::vector<int> clicks; // on the questions, in order
        bool aReplaced, bReplaced;
        int result;
        bool aborted;
    };
    const Case cases[] = {
        {"yes, then no", {COverwriteDlg::kYesId, COverwriteDlg::kNoId}, true, false, 0, false},
        {"yes to all", {COverwriteDlg::kYesToAllId}, true, true, 0, false},
        {"no, then yes", {COverwriteDlg::kNoId, COverwriteDlg::kYesId}, false, true, 0, false},
        {"no to all", {COverwriteDlg::kNoToAllId}, false, false, 0, false},
        {"cancel", {IDCANCEL}, false, false, ERROR_CANCELLED, true},
    };
    bool pictured = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder src, dst;
        const std::string a = src.Write("IM000001.JPG", RandomBytes(5000, 1));
        const std::string b = src.Write("IM000002.JPG", RandomBytes(7000, 2));
        const std::string oldA = RandomBytes(1234567, 3), oldB = RandomBytes(10, 4);
        dst.Write("IM000001.JPG", oldA);
        dst.Write("IM000002.JPG", oldB);
        asked.clear();
        owners.clear();
        for (int id : c.clicks)
            WhenAsked("ファイルの上書きの確認", [&, id](HWND w) {
                if (!pictured) {
                    desktop.WriteWindowPng(w, test::ArtifactPath("overwrite-question.png"));
                    pictured = true;
                }
                Click(w, id);
            });
        const OpRun r = Run(FO_COPY, {a, b}, {dst.path()}, FOF_ALLOWUNDO);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.aborted, c.aborted);
        EXPECT_EQ(desktop.PendingIdleActions(), 0u) << "fewer questions than answers";
        ASSERT_EQ(asked.size(), c.clicks.size());
        EXPECT_NE(asked[0].find("[ " + dst.path() + "/IM000001.JPG ]"), std::string::npos) << asked[0];
        EXPECT_NE(asked[0].find("1,234,567 バイト"), std::string::npos) << asked[0];
        EXPECT_NE(asked[0].find("5,000 バイト"), std::string::npos) << asked[0];
        // Asked over the progress window, not behind it.
        const HWND progress = owners.empty() ? nullptr : owners[0];
        EXPECT_NE(progress, frame->GetSafeHwnd());
        EXPECT_NE(progress, nullptr);
        EXPECT_EQ(ReadAll(dst.path() + "/IM000001.JPG"), c.aReplaced ? ReadAll(a) : oldA);
        EXPECT_EQ(ReadAll(dst.path() + "/IM000002.JPG"), c.bReplaced ? ReadAll(b) : oldB);
        EXPECT_EQ(ReadAll(a), RandomBytes(5000, 1));
        EXPECT_TRUE(Temporaries(dst.path()).empty());
        EXPECT_TRUE(::IsWindowEnabled(frame->GetSafeHwnd()));
        EXPECT_EQ(::FindWindow(nullptr, "コピー中"), nullptr) << "the progress window stayed";
    }
}

TEST_F(FileOperationDialogsTest, AFolderOfTheSameNameIsAskedAboutAsAFolder) {
    TempFolder src, dst;
    src.Write("DCIM/IM000001.JPG", "new");
    dst.Write("DCIM/IM000002.JPG", "kept");
    WhenAsked("フォルダの上書きの確認", [&](HWND w) { Click(w, COverwriteDlg::kYesId); });
    const OpRun r = Run(FO_COPY, {src.path() + "/DCIM"}, {dst.path()}, 0);
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("同じ名前のフォルダ"), std::string::npos) << asked[0];
    EXPECT_EQ(ReadAll(dst.path() + "/DCIM/IM000001.JPG"), "new");
    EXPECT_EQ(ReadAll(dst.path() + "/DCIM/IM000002.JPG"), "kept");
}

TEST_F(FileOperationDialogsTest, CancelInTheProgressWindowHalfwayThroughACopy) {
    for (const FILEOP_FLAGS flags : {FILEOP_FLAGS(0), FILEOP_FLAGS(FOF_SIMPLEPROGRESS)}) {
        SCOPED_TRACE(flags ? "simple progress" : "with names");
        TempFolder src, dst;
        for (int i = 0; i < 5; ++i)
            src.Write("DCIM/IM00000" + std::to_string(i) + ".JPG", RandomBytes(2 * 1024 * 1024, unsigned(i)));
        const auto before = Snapshot(src.path());
        SteppingUi ui(dialogs);
        bool clicked = false;
        std::string caption, source, target;
        bool namesShown = false, ownerDisabled = false;
        ui.beforeUpdate = [&](const FileOperationProgress& p) {
            if (clicked || p.bytesDone < 3 * 1024 * 1024)
                return;
            // Halfway through the second picture the user presses Cancel.
            HWND w = ::FindWindow(nullptr, "コピー中");
            ASSERT_NE(w, nullptr);
            caption = GetWindowTextOf(w);
            namesShown = ::GetDlgItem(w, CFileOperationProgressDlg::kSourceId) != nullptr;
            source = GetDlgItemTextOf(w, CFileOperationProgressDlg::kSourceId);
            target = GetDlgItemTextOf(w, CFileOperationProgressDlg::kTargetId);
            ownerDisabled = !::IsWindowEnabled(frame->GetSafeHwnd());
            if (!flags)
                desktop.WriteWindowPng(w, test::ArtifactPath("file-operation-progress.png"));
            Click(w, IDCANCEL);
            clicked = true;
        };
        const OpRun r = Run(FO_COPY, {src.path() + "/DCIM"}, {dst.path()}, flags, &ui);
        ASSERT_TRUE(clicked) << "the copy never got halfway";
        EXPECT_EQ(r.result, ERROR_CANCELLED);
        EXPECT_TRUE(r.aborted);
        EXPECT_EQ(caption, "コピー中");
        EXPECT_TRUE(ownerDisabled) << "the frame took input during the copy";
        if (flags) {
            EXPECT_FALSE(namesShown) << "a simple progress names no files";
        } else {
            EXPECT_TRUE(namesShown);
            EXPECT_EQ(source.rfind("元：　" + src.path() + "/DCIM/IM0000", 0), 0u) << source;
            EXPECT_EQ(target.rfind("先：　" + dst.path() + "/DCIM/IM0000", 0), 0u) << target;
        }
        // The sources are as they were; what was copied is complete, and not all was.
        EXPECT_EQ(SnapshotDiff(Snapshot(src.path()), before), "");
        const auto copied = Snapshot(dst.path());
        std::string bad;
        EXPECT_TRUE(AllComplete(copied, before, bad)) << bad;
        EXPECT_LT(copied.size(), before.size()) << "everything was copied: the cancel came too late";
        EXPECT_TRUE(Temporaries(dst.path()).empty());
        EXPECT_EQ(::FindWindow(nullptr, "コピー中"), nullptr);
        EXPECT_TRUE(::IsWindowEnabled(frame->GetSafeHwnd()));
    }
}

TEST_F(FileOperationDialogsTest, AQuitMessageStopsTheCopyAndIsLeftForTheProgram) {
    TempFolder src, dst;
    for (int i = 0; i < 3; ++i)
        src.Write("IM00000" + std::to_string(i) + ".JPG", RandomBytes(2 * 1024 * 1024, unsigned(i + 10)));
    const auto before = Snapshot(src.path());
    SteppingUi ui(dialogs);
    bool posted = false;
    ui.beforeUpdate = [&](const FileOperationProgress& p) {
        if (!posted && p.bytesDone > 0) {
            ::PostQuitMessage(7);
            posted = true;
        }
    };
    std::vector<std::string> from;
    for (const auto& [rel, bytes] : before)
        from.push_back(src.path() + "/" + rel);
    const OpRun r = Run(FO_COPY, from, {dst.path()}, 0, &ui);
    ASSERT_TRUE(posted);
    EXPECT_EQ(r.result, ERROR_CANCELLED);
    EXPECT_TRUE(r.aborted);
    EXPECT_EQ(SnapshotDiff(Snapshot(src.path()), before), "");
    std::string bad;
    EXPECT_TRUE(AllComplete(Snapshot(dst.path()), before, bad)) << bad;
    EXPECT_TRUE(Temporaries(dst.path()).empty());
    MSG msg{};
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit message was eaten";
    EXPECT_EQ(msg.wParam, WPARAM(7));
}

TEST_F(FileOperationDialogsTest, DeletionAnsweredByClicking) {
    struct Case {
        int click;
        bool gone;
    };
    for (const Case c : {Case{IDNO, false}, Case{IDYES, true}}) {
        SCOPED_TRACE(c.gone ? "yes" : "no");
        TempFolder dir;
        const std::string f = dir.Write("IM000001.JPG", "picture");
        asked.clear();
        WhenAsked("ファイルの削除の確認", [&](HWND w) { Click(w, c.click); });
        const OpRun r = Run(FO_DELETE, {f}, {}, 0);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], "[ " + f + " ]\nこのファイルを削除しますか？\n削除すると元に戻せません。");
        EXPECT_EQ(fs::exists(f), !c.gone);
        EXPECT_EQ(r.aborted, !c.gone);
        EXPECT_EQ(r.result, c.gone ? 0 : ERROR_CANCELLED);
    }
}

TEST_F(FileOperationDialogsTest, ADeletionForGoodIsAskedWithNoAsTheDefault) {
    // Asked when the volume of the item has no trash (the engine's tests make one).
    const std::string item = "/media/card/DCIM/100ABCDE/IM000001.JPG";
    struct Case {
        const char* name;
        std::function<void(HWND)> answer;
        bool yes;
    };
    const Case cases[] = {
        {"yes", [&](HWND w) { Click(w, IDYES); }, true},
        {"no", [&](HWND w) { Click(w, IDNO); }, false},
        {"enter",
         [&](HWND) {
             driver.SetAutoRun(false);
             driver.PressKey(VK_RETURN);
             driver.SetAutoRun(true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        WhenAsked("ファイルの削除の確認", c.answer);
        EXPECT_EQ(dialogs.ConfirmPermanentDelete(frame->GetSafeHwnd(), item), c.yes);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], CFileOperationDialogs::PermanentDeleteQuestionText(item));
        EXPECT_EQ(owners[0], frame->GetSafeHwnd());
        owners.clear();
    }
}

TEST_F(FileOperationDialogsTest, QuestionTexts) {
    TempFolder dir;
    const std::string folder = dir.Mkdir("DCIM");
    EXPECT_EQ(CFileOperationDialogs::DeleteQuestionText({folder}, true),
              "[ " + folder + " ]\nこのフォルダをごみ箱に移しますか？");
    EXPECT_EQ(CFileOperationDialogs::DeleteQuestionText({"/a", "/b", "/c"}, true),
              "これらの 3 個の項目をごみ箱に移しますか？");
    EXPECT_EQ(CFileOperationDialogs::DeleteQuestionText({"/a", "/b"}, false),
              "これらの 2 個の項目を削除しますか？\n削除すると元に戻せません。");
    EXPECT_EQ(CFileOperationDialogs::PermanentDeleteQuestionText("/card/a.jpg"),
              "[ /card/a.jpg ]\nこの項目はごみ箱に移せません。\n完全に削除しますか？");
}

TEST_F(FileOperationDialogsTest, AReadOnlyDestinationIsReportedWithTheFileAndTheReason) {
    TempFolder dir;
    ScratchVolume ro(8);
    std::string folder;
    if (geteuid() != 0) {
        folder = dir.Mkdir("ro");
        chmod(folder.c_str(), 0555);
    } else if (ro.ok() && ro.MakeReadOnly()) {
        folder = ro.path();
    } else {
        GTEST_SKIP() << "running as root without a read-only mount: " << ro.why();
    }
    const std::string f = dir.Write("IM000001.JPG", RandomBytes(4096, 9));
    WhenAsked("エラー", [&](HWND w) {
        desktop.WriteWindowPng(w, test::ArtifactPath("file-operation-error.png"));
        Click(w, IDOK);
    });
    const OpRun r = Run(FO_COPY, {f}, {folder}, 0);
    EXPECT_TRUE(r.result == ERROR_WRITE_PROTECT || r.result == ERROR_ACCESS_DENIED) << r.result;
    ASSERT_EQ(asked.size(), 1u);
    const std::string reason =
        r.result == ERROR_WRITE_PROTECT ? "書き込みが禁止されています。" : "アクセスが拒否されました。";
    EXPECT_EQ(asked[0].rfind("[ ", 0), 0u) << asked[0];
    EXPECT_NE(asked[0].find(folder), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("コピーできません。" + reason), std::string::npos) << asked[0];
    EXPECT_EQ(ReadAll(f), RandomBytes(4096, 9));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(::IsWindowEnabled(frame->GetSafeHwnd()));
    if (geteuid() != 0)
        chmod(folder.c_str(), 0755);
}

} // namespace
