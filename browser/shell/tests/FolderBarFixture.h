// The folder pane on the headless desktop over folders of the test, one of them presented
// as a memory card (a removable volume of the injected volume table), with the shell
// operations' services recording what they are asked.
#pragma once

#include "FolderTreeFixture.h"

#include "browser/shell/FolderBar.h"
#include "browser/shell/ProgressDlg.h"
#include "browser/shell/ShellFileOp.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include "platform/base/Library.h"

#include <filesystem>

inline std::string Bytes(const fixtures::Bytes& b) {
    return std::string(b.begin(), b.end());
}

// Every file below `folder` (relative paths, sorted), hidden ones included.
inline std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            out.push_back(std::filesystem::relative(it->path(), folder).string());
    std::sort(out.begin(), out.end());
    return out;
}

class FolderBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (t_ / "config").c_str(), 1);
        setenv("TMPDIR", t_.Mkdir("tmp").c_str(), 1);
        t_.Write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + t_ / "home/Desktop" + "\"\n");
        t_.Mkdir("home/Desktop");
        t_.Mkdir("disk/Photos");
        t_.Mkdir("disk/Other");
        t_.Mkdir("card/DCIM/100ABCDE");
        t_.Mkdir("card/MISC");
        jpeg_ = Bytes(fixtures::MakeJpeg(64, 48));
        WriteTable({"fixed\t" + t_ / "disk" + "\tDATA", "removable\t" + t_ / "card" + "\tCARD"});

        AfxSetResourceHandle(LoadResourceLibrary("Fenwright.dll"));
        SetPictureModule(LoadResourceLibrary("Mossgrave.dll"));
        SetMainFolderView(&view_);
        services_.undo = &undo_;
        services_.printOrder = &printOrder_;
        services_.ui = &fileUi_;
        SetShellFileOpServices(&services_);

        frame_ = new CFrameWnd;
        ASSERT_TRUE(frame_->Create(nullptr, "pane", WS_POPUP | WS_VISIBLE, CRect(0, 0, 780, 550)));
        pane_ = std::make_unique<CFolderBar>();
        ASSERT_TRUE(pane_->Create(frame_, CFolderBar::kBarId, WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        pane_->MoveWindow(0, 0, 258, 500, TRUE);
        ::SetActiveWindow(frame_->GetSafeHwnd());
        driver_.RunUntilIdle();
    }
    void TearDown() override {
        pane_.reset();
        if (frame_ && ::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow();
        SetShellFileOpServices(nullptr);
        SetMainFolderView(nullptr);
        SetLibrarySearchFolder("");
        AfxSetResourceHandle(nullptr);
        SetVolumeTableFile("");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("TMPDIR");
    }
    void WriteTable(const std::vector<std::string>& lines) {
        std::ofstream out(t_ / "table");
        for (const auto& l : lines)
            out << l << "\n";
        out.close();
        SetVolumeTableFile(t_ / "table");
    }

    CFolderTree& tree() { return pane_->Tree(); }
    std::string Card() const { return t_ / "card/DCIM/100ABCDE"; }
    bool Select(const std::string& path) {
        const BOOL ok = tree().SelectPath(path);
        driver_.RunUntilIdle();
        return ok && pane_->GetSelectedPath() == path;
    }
    std::string Picture(const std::string& rel) { return t_.Write(rel, jpeg_); }
    // A dropped-file block of the names, freed by the caller.
    struct Block {
        HGLOBAL h;
        explicit Block(const std::vector<std::string>& names) : h(MakeDropFilesBlock(names)) {}
        ~Block() { GlobalFree(h); }
    };
    TransferResult Transfer(const std::vector<std::string>& names, int code = 1) {
        pane_->SetClipboardSourceCode(&code_);
        code_ = code;
        Block b(names);
        return pane_->TransferFiles(b.h);
    }
    static bool IsJpeg(const std::string& path) {
        const std::string s = ReadAll(path);
        return s.size() > 4 && uint8_t(s[0]) == 0xFF && uint8_t(s[1]) == 0xD8;
    }

    TempFolder t_;
    HeadlessDesktop desktop_;
    DesktopDriver driver_{desktop_};
    RecordingMessageBoxSink boxes_;
    RecordingFolderView view_;
    RecordingUndo undo_;
    RecordingPrintOrder printOrder_;
    RecordingFileOperationUi fileUi_;
    ShellFileOpServices services_;
    CFrameWnd* frame_ = nullptr;
    std::unique_ptr<CFolderBar> pane_;
    std::string jpeg_;
    int code_ = 1;
};
