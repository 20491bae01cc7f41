// The choose-folder dialog on the headless desktop over the folder tree of the test: the
// start-up selection, OK on a selected or a typed folder and its refusals, Cancel with a
// starting folder that is gone, the new-folder button and the keys in the tree.
#include "FolderTreeFixture.h"

#include "browser/shell/FolderSelectDlg.h"
#include "platform/base/tests/ScratchVolume.h"
#include "platform/ui/classlib/Edit.h"
#include "platform/ui/system/DesktopInput.h"
#include "platform/ui/system/Keys.h"

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

class FolderSelectDlgTest : public FolderTreeTest {
  protected:
    // Runs the dialog: `steps` run one after another, each when the dialog's loop waits,
    // after the start-up timer has run.
    INT_PTR Run(CFolderSelectDlg& d, std::vector<std::function<void(CFolderSelectDlg&)>> steps) {
        steps_ = std::move(steps);
        desktop_.WhenIdle([this, &d] {
            driver_.SetAutoRun(false);
            desktop_.AdvanceClock(kFolderSelectDelayMs + 10);
            Next(d, 0);
        });
        return d.DoModal();
    }
    void Next(CFolderSelectDlg& d, size_t i) {
        desktop_.WhenIdle([this, &d, i] {
            if (i < steps_.size()) {
                steps_[i](d);
                Next(d, i + 1);
            }
        });
    }
    static std::string Edit(CFolderSelectDlg& d) { return d.GetDlgItemText(kFolderPathEdit); }
    static void Click(CFolderSelectDlg& d, int id) {
        ::SendMessage(d.GetDlgItem(id)->GetSafeHwnd(), BM_CLICK, 0, 0);
    }
    HTREEITEM Find(CFolderTree& t, HTREEITEM parent, const std::string& text) {
        t.Expand(parent, TVE_EXPAND);
        for (HTREEITEM c = t.GetChildItem(parent); c; c = t.GetNextSiblingItem(c))
            if (t.GetItemText(c) == text)
                return c;
        return nullptr;
    }
    std::vector<std::function<void(CFolderSelectDlg&)>> steps_;
};

TEST_F(FolderSelectDlgTest, OkReturnsTheSelectedFolder) {
    CFolderSelectDlg d(frame_);
    d.m_path = t_ / "disk/Photos";
    bool readyAtStart = true;
    std::string shown, afterSelect;
    const INT_PTR result = Run(d, {
                                      [&](CFolderSelectDlg& d) {
                                          readyAtStart = false;
                                          EXPECT_TRUE(d.IsReady());
                                          CFolderTree& t = *d.GetTree();
                                          EXPECT_EQ(t.GetItemText(t.GetSelectedItem()), "Photos");
                                          shown = Edit(d);
                                          t.SelectItem(Find(t, t.GetSelectedItem(), "2024"));
                                          afterSelect = Edit(d);
                                          EXPECT_TRUE(d.GetDlgItem(kNewFolderButton)->IsWindowEnabled());
                                          Click(d, IDOK);
                                      },
                                  });
    EXPECT_FALSE(readyAtStart);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, t_ / "disk/Photos");
    EXPECT_EQ(afterSelect, t_ / "disk/Photos/2024");
    EXPECT_EQ(d.m_path, t_ / "disk/Photos/2024");
    EXPECT_EQ(boxes_.Count(), 0u);
}

TEST_F(FolderSelectDlgTest, StartingOnTheDesktopShowsItsFolderName) {
    CFolderSelectDlg d(frame_);
    d.m_path = t_ / "home/Desktop";
    std::string shown, selected;
    const INT_PTR result = Run(d, {[&](CFolderSelectDlg& d) {
                                   shown = Edit(d);
                                   CFolderTree& t = *d.GetTree();
                                   selected = t.GetItemText(t.GetSelectedItem());
                                   Click(d, IDOK);
                               }});
    EXPECT_EQ(shown, "Desktop");
    EXPECT_EQ(selected, "デスクトップ");
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(d.m_path, t_ / "home/Desktop");
}

TEST_F(FolderSelectDlgTest, WhatIsNoWritableFolderIsRefused) {
    CFolderSelectDlg d(frame_);
    d.m_path = t_ / "disk";
    std::vector<std::string> afterRefusal;
    const INT_PTR result =
        Run(d, {
                   [&](CFolderSelectDlg& d) {
                       // The computer: refused, and the selection moves one item up.
                       CFolderTree& t = *d.GetTree();
                       t.SelectItem(t.FindComputerItem());
                       EXPECT_FALSE(d.GetDlgItem(kNewFolderButton)->IsWindowEnabled());
                       Click(d, IDOK);
                       EXPECT_TRUE(::IsWindow(d.GetSafeHwnd()));
                       afterRefusal.push_back(t.GetItemText(t.GetSelectedItem()));
                   },
                   [&](CFolderSelectDlg& d) {
                       // Typed paths that are no folder, or not absolute.
                       for (const std::string& typed : {std::string("disk/Photos"), t_ / "disk/missing",
                                                        t_ / "disk/readme.txt", std::string("")}) {
                           d.SetDlgItemText(kFolderPathEdit, typed.c_str());
                           Click(d, IDOK);
                           EXPECT_TRUE(::IsWindow(d.GetSafeHwnd())) << typed;
                       }
                       Click(d, IDCANCEL);
                   },
               });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(afterRefusal, std::vector<std::string>{"デスクトップ"});
    ASSERT_EQ(boxes_.Count(), 5u);
    EXPECT_EQ(boxes_.Shown()[0].text,
              "このフォルダは選択できません。\n書き込みのできるフォルダを選択してください。");
    EXPECT_EQ(boxes_.Shown()[0].caption, "エラー");
    EXPECT_EQ(boxes_.Shown()[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(d.m_path, t_ / "disk") << "cancel gives the starting folder back";
}

TEST_F(FolderSelectDlgTest, ATypedFolderIsTakenAsItStands) {
    CFolderSelectDlg d(frame_);
    d.m_path = t_ / "disk";
    const INT_PTR result = Run(d, {[&](CFolderSelectDlg& d) {
                                   d.SetDlgItemText(kFolderPathEdit, (t_ / "card/DCIM").c_str());
                                   Click(d, IDOK);
                               }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(d.m_path, t_ / "card/DCIM");
    EXPECT_EQ(boxes_.Count(), 0u);
}

TEST_F(FolderSelectDlgTest, CancelShortensAStartingFolderThatIsGone) {
    struct Case {
        const char* name;
        std::string start;
        std::string remove;
        std::string expected;
    } cases[] = {
        {"its parent", t_ / "disk/Photos/2024/Jan", t_ / "disk/Photos/2024", t_ / "disk/Photos"},
        {"as it was", t_ / "disk/Photos", "", t_ / "disk/Photos"},
        {"down to a card's root that is gone too", t_ / "card/DCIM/100ABCDE", t_ / "card", t_ / "card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFolderSelectDlg d(frame_);
        d.m_path = c.start;
        const INT_PTR result = Run(d, {[&](CFolderSelectDlg& d) {
                                       if (!c.remove.empty())
                                           fs::remove_all(c.remove);
                                       Click(d, IDCANCEL);
                                   }});
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(d.m_path, c.expected);
    }
}

TEST_F(FolderSelectDlgTest, TheNewFolderButtonMakesAFolderInTheSelectedOne) {
    CFolderSelectDlg d(frame_);
    d.m_path = t_ / "disk/Empty";
    bool editing = false;
    Run(d, {[&](CFolderSelectDlg& d) {
            Click(d, kNewFolderButton);
            editing = d.GetTree()->GetEditControl() != nullptr;
            Click(d, IDCANCEL);
        }});
    EXPECT_TRUE(fs::is_directory(t_ / "disk/Empty/新しいフォルダ"));
    EXPECT_TRUE(editing);
}

TEST_F(FolderSelectDlgTest, AWriteProtectedCardCannotBeChosen) {
    ScratchVolume card(4);
    if (!card.ok())
        GTEST_SKIP() << card.why();
    fs::create_directories(card / "DCIM");
    ASSERT_TRUE(card.MakeReadOnly());
    WriteTable({"fixed\t" + t_ / "disk" + "\tDATA", "removable\t" + card.path()});
    CFolderSelectDlg d(frame_);
    d.m_path = card / "DCIM";
    bool buttonEnabled = true;
    std::string selected;
    const INT_PTR result = Run(d, {
                                      [&](CFolderSelectDlg& d) {
                                          CFolderTree& t = *d.GetTree();
                                          // The start-up selection came before the dialog listened: select it
                                          // again.
                                          HTREEITEM dcim = t.GetSelectedItem();
                                          t.SelectItem(t.GetParentItem(dcim));
                                          t.SelectItem(dcim);
                                          selected = t.GetItemText(t.GetSelectedItem());
                                          buttonEnabled =
                                              d.GetDlgItem(kNewFolderButton)->IsWindowEnabled() != FALSE;
                                          Click(d, IDOK);
                                      },
                                      [&](CFolderSelectDlg& d) { Click(d, IDCANCEL); },
                                  });
    EXPECT_EQ(selected, "DCIM");
    EXPECT_FALSE(buttonEnabled);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(boxes_.Count(), 1u);
}

TEST_F(FolderSelectDlgTest, ReturnAndEscapeInTheTreeDoNotEndTheDialog) {
    CFolderSelectDlg d(frame_);
    d.m_path = t_ / "disk/Photos";
    bool open = false;
    const INT_PTR result = Run(d, {
                                      [&](CFolderSelectDlg& d) {
                                          d.GetTree()->SetFocus();
                                          DesktopKey(VK_ESCAPE, true);
                                          DesktopKey(VK_ESCAPE, false);
                                          DesktopKey(VK_RETURN, true);
                                          DesktopKey(VK_RETURN, false);
                                      },
                                      [&](CFolderSelectDlg& d) {
                                          open = ::IsWindow(d.GetSafeHwnd()) != FALSE;
                                          Click(d, IDCANCEL);
                                      },
                                  });
    EXPECT_TRUE(open);
    EXPECT_EQ(result, IDCANCEL);
}

} // namespace
