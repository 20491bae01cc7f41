// The rename dialog on the headless desktop: names typed into it, accepted or refused with
// the message the user sees; the limit of its box; the view's rename through the shell file
// operations, which renames the file and the record.
#include "browser/views/RenameDlg.h"

#include "browser/shell/ShellViewFileServices.h"
#include "browser/views/tests/ViewDialogsFixture.h"
#include "platform/base/ShellAssociations.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/tests/Artifacts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace viewdlg_test;
namespace fs = std::filesystem;

class RenameDlgTest : public ViewDialogTest {
  protected:
    void SetUp() override {
        ViewDialogTest::SetUp();
        // The application registers its preview program for DV stills.
        SetOpenCommand(".dvf", "/usr/lib/marlquin/Hollisard %1");
        dir.Write("IMG_0001.JPG");
        dir.Write("taken.jpg");
        dir.Write("CAP00001.dvf");
        dir.Write("notes.zq7x");
    }
    void TearDown() override {
        SetOpenCommand(".dvf", "");
        ViewDialogTest::TearDown();
    }

    struct Outcome {
        INT_PTR result = 0;
        std::string newName;
        std::vector<MessageBoxRequest> boxes;
        bool stayedOpen = false; // the dialog was still up after Return
    };
    // Opens the dialog for `oldName`, types `typed` over the old name and presses Return;
    // a dialog that stays open is then cancelled with Escape.
    Outcome Enter(const std::string& oldName, const std::string& typed, std::vector<int> answers = {}) {
        boxes.Clear();
        for (int a : answers)
            boxes.QueueAnswer(a);
        CRenameDlg d(frame);
        d.m_strOldName = oldName;
        d.m_strFullPath = dir / oldName;
        Outcome out;
        Later({[&] {
                   EXPECT_EQ(Text(CRenameDlg::kNameId), oldName);
                   EXPECT_EQ(GetFocus(), Item(CRenameDlg::kNameId));
                   // Typed characters replace the whole name: it starts selected.
                   SetDlgItemText(dlg, CRenameDlg::kNameId, typed.c_str());
                   driver.PressKey(VK_RETURN);
               },
               [&] {
                   out.stayedOpen = IsWindow(dlg) && IsWindowVisible(dlg);
                   if (out.stayedOpen) {
                       // A refused name gets the focus back, all of it selected.
                       EXPECT_EQ(GetFocus(), Item(CRenameDlg::kNameId));
                       DWORD a = 0, b = 0;
                       SendMessage(Item(CRenameDlg::kNameId), EM_GETSEL,
                                   WPARAM(reinterpret_cast<uintptr_t>(&a)),
                                   LPARAM(reinterpret_cast<uintptr_t>(&b)));
                       EXPECT_EQ(a, 0u);
                       EXPECT_EQ(b, DWORD(Text(CRenameDlg::kNameId).size()));
                       driver.PressKey(VK_ESCAPE);
                   }
               }});
        out.result = d.DoModal();
        out.newName = d.m_strNewName;
        out.boxes = boxes.Shown();
        return out;
    }
};

TEST_F(RenameDlgTest, NamesAcceptedAndRefused) {
    using namespace rename_text;
    struct Case {
        const char* old;
        std::string typed;
        const char* accepted; // the new name, or null when refused
        const char* message;  // the box shown, or null
        std::vector<int> answers;
    } cases[] = {
        {"IMG_0001.JPG", "holiday.JPG", "holiday.JPG", nullptr, {}},
        {"IMG_0001.JPG", "holiday.JPG...", "holiday.JPG", nullptr, {}}, // trailing dots go
        {"IMG_0001.JPG", "IMG_0001.JPG", "IMG_0001.JPG", nullptr, {}},  // unchanged
        {"IMG_0001.JPG", "写真 1.JPG", "写真 1.JPG", nullptr, {}},
        {"IMG_0001.JPG", "IMG_0001.jpg", "IMG_0001.jpg", nullptr, {}}, // case of the extension only
        {"IMG_0001.JPG", "a/b.JPG", nullptr, kBadCharacters, {}},
        {"IMG_0001.JPG", "a\\b.JPG", nullptr, kBadCharacters, {}},
        {"IMG_0001.JPG", "a:b.JPG", nullptr, kBadCharacters, {}},
        {"IMG_0001.JPG", "a,b.JPG", nullptr, kBadCharacters, {}},
        {"IMG_0001.JPG", "a;b.JPG", nullptr, kBadCharacters, {}},
        {"IMG_0001.JPG", "a*b.JPG", nullptr, kBadCharacters, {}},
        {"IMG_0001.JPG", "a?b.JPG", nullptr, kBadCharacters, {}},
        {"IMG_0001.JPG", "a\"b.JPG", nullptr, kBadCharacters, {}},
        {"IMG_0001.JPG", "a<b.JPG", nullptr, kBadCharacters, {}},
        {"IMG_0001.JPG", "a>b.JPG", nullptr, kBadCharacters, {}},
        {"IMG_0001.JPG", "a|b.JPG", nullptr, kBadCharacters, {}},
        {"IMG_0001.JPG", ".JPG", nullptr, kEnterName, {}}, // a dot and an extension only
        {"IMG_0001.JPG", "", nullptr, kEnterName, {}},
        {"IMG_0001.JPG", "...", nullptr, kEnterName, {}},
        {"IMG_0001.JPG", "..", nullptr, kEnterName, {}},
        {"IMG_0001.JPG", "taken.jpg", nullptr, kNameTaken, {}},  // another file has it
        {"IMG_0001.JPG", "TAKEN.jpg", "TAKEN.jpg", nullptr, {}}, // this folder tells case apart
        // A registered extension asks before it changes; No keeps the dialog open.
        {"CAP00001.dvf", "CAP00001.bmp", nullptr, kExtensionChange, {IDNO}},
        {"CAP00001.dvf", "CAP00001.bmp", "CAP00001.bmp", kExtensionChange, {IDYES}},
        {"CAP00001.dvf", "CAP00001", "CAP00001", kExtensionChange, {IDYES}}, // no dot at all
        {"CAP00001.dvf", "clip.DVF", "clip.DVF", nullptr, {}},
        // An extension no program opens is changed without a question.
        {"notes.zq7x", "notes.txt", "notes.txt", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old + std::string(" -> ") + c.typed);
        const Outcome o = Enter(c.old, c.typed, c.answers);
        if (c.accepted) {
            EXPECT_EQ(o.result, IDOK);
            EXPECT_FALSE(o.stayedOpen);
            EXPECT_EQ(o.newName, c.accepted);
        } else {
            EXPECT_TRUE(o.stayedOpen);
            EXPECT_EQ(o.result, IDCANCEL);
            EXPECT_EQ(o.newName, c.old); // Cancel gives the old name back
        }
        ASSERT_EQ(o.boxes.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(o.boxes[0].text, c.message);
            EXPECT_EQ(o.boxes[0].caption, kCaption);
            const UINT expectedType =
                c.message == kExtensionChange ? (MB_ICONWARNING | MB_YESNO) : MB_ICONERROR;
            EXPECT_EQ(o.boxes[0].type, expectedType);
        }
    }
    // Nothing on disk changed: the dialog only asks.
    EXPECT_TRUE(fs::exists(dir / "IMG_0001.JPG"));
    EXPECT_TRUE(fs::exists(dir / "taken.jpg"));
}

TEST_F(RenameDlgTest, NameChecksRefuseNulAndEveryForbiddenCharacter) {
    EXPECT_FALSE(CRenameDlg::IsValidName(std::string("a\0b.jpg", 7)));
    for (char c : std::string("\\/:,;*?\"<>|"))
        EXPECT_FALSE(CRenameDlg::IsValidName(std::string("a") + c + "b")) << c;
    EXPECT_TRUE(CRenameDlg::IsValidName("a b-c_d(1)[2]{3}'~!@#$%^&+=.jpg"));
    EXPECT_TRUE(CRenameDlg::HasBaseName("noext"));
    EXPECT_TRUE(CRenameDlg::HasBaseName("a.b.c"));
    EXPECT_FALSE(CRenameDlg::HasBaseName(".jpg"));
    EXPECT_TRUE(CRenameDlg::SameExtension("a.JPG", "b.jpg"));
    EXPECT_FALSE(CRenameDlg::SameExtension("a.jpg", "a"));
    EXPECT_TRUE(CRenameDlg::SameExtension("a", "b"));
}

TEST_F(RenameDlgTest, TheBoxKeepsFolderAndNameWithinTheLimitAndNeverGoesNegative) {
    struct Case {
        std::string fullPath;
        int limit;
    } cases[] = {
        {"/a/IMG.JPG", 252},
        {"/写真/x.jpg", 251}, // the folder counts in characters, not bytes
        {"/" + std::string(252, 'f') + "/x.jpg", 1},
        {"/" + std::string(253, 'f') + "/x.jpg", 0},
        {"/" + std::string(400, 'f') + "/x.jpg", 0},
        {"x.jpg", 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRenameDlg::NameLimitFor(c.fullPath), c.limit) << c.fullPath.size();

    // In the dialog: a folder of 250 characters leaves four for the name.
    const std::string folder = "/" + std::string(249, 'f');
    CRenameDlg d(frame);
    d.m_strOldName = "x.jpg";
    d.m_strFullPath = folder + "/x.jpg";
    Later({[&] {
               EXPECT_EQ(SendMessage(Item(CRenameDlg::kNameId), EM_GETLIMITTEXT, 0, 0), 4);
               SelectAllAndType("abcdefgh");
           },
           [&] {
               EXPECT_EQ(Text(CRenameDlg::kNameId), "abcd");
               driver.PressKey(VK_ESCAPE);
           }});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(d.m_strNewName, "x.jpg");

    // A folder that leaves no room: the box still holds a limit (0 would mean none).
    CRenameDlg longer(frame);
    longer.m_strOldName = "x.jpg";
    longer.m_strFullPath = "/" + std::string(300, 'f') + "/x.jpg";
    Later({[&] {
        EXPECT_EQ(SendMessage(Item(CRenameDlg::kNameId), EM_GETLIMITTEXT, 0, 0), 1);
        EXPECT_EQ(Text(CRenameDlg::kNameId), "x.jpg");
        driver.PressKey(VK_ESCAPE);
    }});
    EXPECT_EQ(longer.DoModal(), IDCANCEL);
}

TEST_F(RenameDlgTest, TheViewsRenameRenamesTheFileAndTheRecord) {
    CShellViewFileServices shellServices;
    IViewFileServices* previous = SetViewFileServices(&shellServices);
    const int32_t id = Add("IMG_0001.JPG");
    const int32_t other = Add("taken.jpg");

    // Typed keys over the selected name, then OK.
    Later({[&] {
               desktop.WriteWindowPng(dlg, test::ArtifactPath("rename-dialog.png"));
               SelectAllAndType("beach");
           },
           [&] { driver.Type(".JPG"); }, [&] { Click(IDOK); }});
    EXPECT_TRUE(CRenameDlg::RenameItem(store, dir.path(), id, frame));
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(store.GetItem(id)->name, "beach.JPG");
    EXPECT_TRUE(fs::exists(dir / "beach.JPG"));
    EXPECT_FALSE(fs::exists(dir / "IMG_0001.JPG"));

    // Cancel: nothing happens.
    Later({[&] {
        SelectAllAndType("other");
        driver.PressKey(VK_ESCAPE);
    }});
    EXPECT_FALSE(CRenameDlg::RenameItem(store, dir.path(), id, frame));
    EXPECT_EQ(store.GetItem(id)->name, "beach.JPG");

    // The name of another file is refused; cancelling then leaves both files.
    Later({[&] {
               SetDlgItemText(dlg, CRenameDlg::kNameId, "taken.jpg");
               driver.PressKey(VK_RETURN);
           },
           [&] {
               EXPECT_TRUE(IsWindowVisible(dlg));
               driver.PressKey(VK_ESCAPE);
           }});
    EXPECT_FALSE(CRenameDlg::RenameItem(store, dir.path(), id, frame));
    EXPECT_EQ(ReadAll(dir / "taken.jpg"), "x");
    EXPECT_TRUE(fs::exists(dir / "beach.JPG"));
    EXPECT_EQ(store.GetItem(other)->name, "taken.jpg");

    // The same name: OK renames nothing.
    Later({[&] { driver.PressKey(VK_RETURN); }});
    EXPECT_FALSE(CRenameDlg::RenameItem(store, dir.path(), id, frame));
    EXPECT_TRUE(fs::exists(dir / "beach.JPG"));

    // A record that is not there opens nothing.
    EXPECT_FALSE(CRenameDlg::RenameItem(store, dir.path(), 999, frame));
    SetViewFileServices(previous);
}

} // namespace
