// A folder tree of the test on the headless desktop: a private home with a desktop folder,
// an injected volume table (a disk with a volume mounted inside it, a card, a CD drive),
// the tree inside a pane of a frame, a view that records what it is asked to open, and the
// shell operations' services recording what they are asked.
#pragma once

#include "browser/shell/FolderTree.h"
#include "browser/shell/FolderView.h"
#include "browser/skin/PictureModule.h"

#include "RecordingShellServices.h"
#include "platform/base/Memory.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The trash of every test of the program lives in one folder of its own: GLib reads
// XDG_DATA_HOME once.
inline const std::string& TestDataHome() {
    static TempFolder data;
    return data.path();
}

// The home folder too: GLib keeps the first one it sees, and the trash is found from it.
inline const std::string& TestHome() {
    static TempFolder home;
    return home.path();
}

// The clipboard's store too: tests never share the session's clipboard.
inline const std::string& TestRuntimeFolder() {
    static TempFolder runtime;
    return runtime.path();
}

class FolderTreeEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("XDG_DATA_HOME", TestDataHome().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", TestRuntimeFolder().c_str(), 1);
        setenv("HOME", TestHome().c_str(), 1);
    }
};

class RecordingFolderView : public IFolderView {
  public:
    std::vector<std::string> opened;
    void OpenFolder(const std::string& path) override { opened.push_back(path); }
};

// The owner of the tree, as the folder pane will be: it records the tree's notifications
// and, as the pane does, marks the tree as dragged over on 1530.
class CRecordingPane : public CWnd {
  public:
    struct Note {
        UINT code;
        LPARAM value;
    };
    std::vector<Note> notes;
    std::vector<std::string> pasted; // the files of a 57637 notification
    std::vector<UINT> commands;      // WM_COMMAND ids that reached the pane
    CFolderTree* tree = nullptr;

    std::vector<UINT> Codes() const {
        std::vector<UINT> out;
        for (const Note& n : notes)
            out.push_back(n.code);
        return out;
    }

  protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(UINT(LOWORD(wParam)));
        return CWnd::OnCommand(wParam, lParam);
    }
    void OnParentNotify(UINT code, LPARAM value) {
        notes.push_back({code, value});
        if (code == 1530 && tree)
            tree->SetDragging(TRUE);
        if (code == 57637) {
            HGLOBAL block = reinterpret_cast<HGLOBAL>(uintptr_t(value));
            const void* p = GlobalLock(block);
            pasted = ReadDropFilesBlock(p, GlobalSize(block));
            GlobalUnlock(block);
        }
    }
    DECLARE_MESSAGE_MAP()
};

class FolderTreeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test has a desktop folder of its own (the home folder is the program's).
        setenv("XDG_CONFIG_HOME", (t_ / "config").c_str(), 1);
        t_.Write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + t_ / "home/Desktop" + "\"\n");
        t_.Mkdir("home/Desktop/Notes");
        t_.Mkdir("disk/Photos/2024/Jan");
        t_.Mkdir("disk/Photos/2025");
        t_.Mkdir("disk/Empty");
        t_.Mkdir("disk/mnt/inner");
        t_.Write("disk/readme.txt");
        t_.Mkdir("card/DCIM/100ABCDE");
        t_.Mkdir("card/MISC");
        t_.Mkdir("cd");
        WriteTable(DefaultTable());

        AfxSetResourceHandle(LoadResourceLibrary("Fenwright.dll"));
        SetMainFolderView(&view_);
        services_.undo = &undo_;
        services_.printOrder = &printOrder_;
        services_.ui = &fileUi_;
        SetShellFileOpServices(&services_);

        frame_ = new CFrameWnd;
        ASSERT_TRUE(frame_->Create(nullptr, "tree", WS_POPUP | WS_VISIBLE, CRect(0, 0, 520, 720)));
        ASSERT_TRUE(pane_.CreateEx(0, nullptr, "pane", WS_CHILD | WS_VISIBLE, 0, 0, 500, 700,
                                   frame_->GetSafeHwnd(), nullptr));
        tree_ = std::make_unique<CFolderTree>();
        pane_.tree = tree_.get();
        ASSERT_TRUE(tree_->CreateEditable(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES,
                                          CRect(0, 0, 480, 680), &pane_, kFolderTreeId));
        ::SetActiveWindow(frame_->GetSafeHwnd());
        tree_->InitShellRoot();
        driver_.RunUntilIdle();
    }
    void TearDown() override {
        tree_.reset();
        if (frame_ && ::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow();
        SetShellFileOpServices(nullptr);
        SetMainFolderView(nullptr);
        AfxSetResourceHandle(nullptr);
        SetVolumeTableFile("");
        unsetenv("XDG_CONFIG_HOME");
    }

    std::vector<std::string> DefaultTable() const {
        return {"fixed\t" + t_ / "disk" + "\tDATA", "removable\t" + t_ / "card" + "\tCARD",
                "optical\t" + t_ / "cd", "fixed\t" + t_ / "disk/mnt" + "\tINNER"};
    }
    void WriteTable(const std::vector<std::string>& lines) {
        std::ofstream out(t_ / "table");
        for (const auto& l : lines)
            out << l << "\n";
        out.close();
        SetVolumeTableFile(t_ / "table");
    }

    CFolderTree& tree() { return *tree_; }
    HTREEITEM Child(HTREEITEM parent, const std::string& text) {
        for (HTREEITEM c = tree().GetChildItem(parent); c; c = tree().GetNextSiblingItem(c))
            if (tree().GetItemText(c) == text)
                return c;
        return nullptr;
    }
    std::vector<std::string> Texts(HTREEITEM parent) {
        std::vector<std::string> out;
        for (HTREEITEM c = tree().GetChildItem(parent); c; c = tree().GetNextSiblingItem(c))
            out.push_back(tree().GetItemText(c));
        return out;
    }
    HTREEITEM Computer() { return tree().FindComputerItem(); }
    std::string DiskText() const { return "DATA (" + t_ / "disk" + ")"; }
    std::string CardText() const { return "リムーバブル ディスク (" + t_ / "card" + ")"; }
    HTREEITEM Disk() {
        tree().Expand(Computer(), TVE_EXPAND);
        return Child(Computer(), DiskText());
    }
    // Expands the items down a chain of texts from the disk.
    HTREEITEM OnDisk(const std::vector<std::string>& texts) {
        HTREEITEM at = Disk();
        for (const auto& t : texts) {
            tree().Expand(at, TVE_EXPAND);
            at = Child(at, t);
            if (!at)
                return nullptr;
        }
        return at;
    }
    POINT LabelPoint(HTREEITEM item) {
        tree().EnsureVisible(item);
        driver_.RunUntilIdle();
        RECT r{};
        tree().GetItemRect(item, &r, TRUE);
        return DesktopDriver::ScreenPointOf(tree().GetSafeHwnd(), r.left + 4, (r.top + r.bottom) / 2);
    }
    bool HasButton(HTREEITEM item) { return tree().ItemHasChildren(item) != FALSE; }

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
    CRecordingPane pane_;
    std::unique_ptr<CFolderTree> tree_;
};
