// The rename, search and properties dialogs on real windows: GTK on a private X server.
// While each dialog runs, a timer takes screenshots of the X server's screen
// (test-artifacts/*-gtk.png) before it cancels the dialog; a few pixels of each are checked:
// the face of the dialog, the white of its edit boxes, the thumbnail on the picture page.
#include "browser/views/DateSearchDlg.h"
#include "browser/views/FilePropSheet.h"
#include "browser/views/NameSearchDlg.h"
#include "browser/views/RenameDlg.h"

#include "browser/views/tests/ViewDialogsFixture.h"
#include "platform/gfx/SysColors.h"
#include "platform/ui/backend/gtk/tests/XvfbSession.h"
#include "platform/ui/classlib/Desktop.h"
#include "platform/ui/controls/Controls.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include "platform/ui/backend/gtk/tests/ScreenCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace viewdlg_test;

using test::RunQuiet;
using test::Screenshot;

// Takes the screen into test-artifacts/<name>-gtk.png and loads it.
bool Shoot(const std::string& name, Screenshot& shot) {
    mkdir("test-artifacts", 0755);
    const std::string display = test::XvfbSession::Display();
    const std::string png = "test-artifacts/" + name + "-gtk.png";
    const std::string ppm = "test-artifacts/" + name + "-gtk.ppm";
    const bool ok = RunQuiet("import -display " + display + " -window root " + png) &&
                    RunQuiet("import -display " + display + " -window root -depth 8 " + ppm) &&
                    shot.Load(ppm);
    std::remove(ppm.c_str());
    return ok;
}

// The steps run one per timer tick while a dialog's loop runs; the timer goes with the
// last of them, so that no tick of it lands in the next dialog.
std::vector<std::function<void()>> g_steps;
size_t g_next = 0;
UINT_PTR g_timer = 0;

void CALLBACK_Step(HWND, UINT, UINT_PTR id, DWORD) {
    if (id != g_timer || g_next >= g_steps.size())
        return;
    if (g_next + 1 == g_steps.size()) {
        KillTimer(nullptr, g_timer);
        g_timer = 0;
    }
    g_steps[g_next++]();
}

void RunSteps(std::vector<std::function<void()>> steps) {
    if (g_timer)
        KillTimer(nullptr, g_timer);
    g_steps = std::move(steps);
    g_next = 0;
    g_timer = SetTimer(nullptr, 0, 700, CALLBACK_Step);
}

POINT Middle(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class ViewDialogsOnGtk : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(test::XvfbSession::Display().empty()) << "no X server";
        if (!RunQuiet("command -v import"))
            GTEST_SKIP() << "import (ImageMagick) is missing: no screenshot can be taken";
        ASSERT_NE(bundle.texts, nullptr) << LastResourceLibraryError();
        desktop = std::make_unique<CDesktop>();
        ASSERT_TRUE(desktop->IsReal()) << "GTK did not open the X server";
        owner.folder = dir.path();
        store.Init(&owner);
        frame = new CTestFrame;
        frame->store = &store;
        ASSERT_TRUE(
            frame->Create(nullptr, "Marlquin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 40, 860, 640)));
    }
    void TearDown() override {
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        desktop.reset();
    }

    BrowserBundle bundle;
    std::unique_ptr<CDesktop> desktop;
    RecordingMessageBoxSink boxes;
    TempFolder dir;
    StoreOwner owner;
    CItemStore store;
    CTestFrame* frame = nullptr;
};

TEST_F(ViewDialogsOnGtk, TheThreeDialogsOnRealWindows) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF window = GetSysColor(COLOR_WINDOW);

    // Rename.
    dir.Write("IMG_0001.JPG");
    Screenshot rename;
    POINT renameEdit{};
    bool shot = false;
    RunSteps({[&] {
        HWND dlg = GetActiveWindow();
        HWND edit = GetDlgItem(dlg, CRenameDlg::kNameId);
        RECT r{};
        GetWindowRect(edit, &r);
        renameEdit = POINT{r.right - 8, (r.top + r.bottom) / 2}; // past the end of the name
        shot = Shoot("rename-dialog", rename);
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }});
    CRenameDlg renameDlg(frame);
    renameDlg.m_strOldName = "IMG_0001.JPG";
    renameDlg.m_strFullPath = dir / "IMG_0001.JPG";
    EXPECT_EQ(renameDlg.DoModal(), IDCANCEL);
    ASSERT_TRUE(shot);
    EXPECT_EQ(rename.At(renameEdit.x, renameEdit.y), window) << "the name's box";

    // Name search.
    Screenshot nameShot;
    POINT nameEdit{}, nameFace{};
    shot = false;
    RunSteps({[&] {
        HWND dlg = GetActiveWindow();
        nameEdit = Middle(GetDlgItem(dlg, CNameSearchDlg::kTextId));
        RECT r{};
        GetWindowRect(GetDlgItem(dlg, IDOK), &r);
        nameFace = POINT{r.left - 4, r.top + 2}; // beside the search button
        shot = Shoot("name-search-dialog", nameShot);
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }});
    SearchTarget target;
    target.store = &store;
    target.folder = dir.path();
    target.frame = frame->GetSafeHwnd();
    EXPECT_EQ(CNameSearchDlg::SearchByName(target, frame), IDCANCEL);
    ASSERT_TRUE(shot);
    EXPECT_EQ(nameShot.At(nameEdit.x, nameEdit.y), window);
    EXPECT_EQ(nameShot.At(nameFace.x, nameFace.y), face);

    // Date search.
    Screenshot dateShot;
    POINT dayEdit{};
    shot = false;
    RunSteps({[&] {
        HWND dlg = GetActiveWindow();
        RECT r{};
        GetWindowRect(GetDlgItem(dlg, CDateSearchDlg::kToYearId + 2), &r);
        dayEdit = POINT{r.right - 4, r.bottom - 4};
        shot = Shoot("date-search-dialog", dateShot);
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }});
    EXPECT_EQ(CDateSearchDlg::SearchByDate(target, frame), IDCANCEL);
    ASSERT_TRUE(shot);
    EXPECT_EQ(dateShot.At(dayEdit.x, dayEdit.y), window);

    // File properties of a JPEG picture: both pages.
    fixtures::JpegOptions o;
    o.exifVersion = 2;
    ASSERT_TRUE(fixtures::WriteFile(dir / "IM000001.JPG", fixtures::MakeJpeg(160, 120, o)));
    const int32_t id = store.AddItem(MakeEngineRecord(dir.path(), "IM000001.JPG"), INT32_MAX);
    CFilePropSheet sheet(frame);
    ASSERT_TRUE(sheet.Load(store, dir.path(), id));
    Screenshot general, picture;
    POINT thumb{}, besideThumb{};
    bool shotGeneral = false, shotPicture = false;
    RunSteps({[&] { shotGeneral = Shoot("properties-general", general); }, [&] { sheet.SetActivePage(1); },
              [&] {
                  HWND pic = GetDlgItem(sheet.m_picture.GetSafeHwnd(), CFilePicturePage::kPictureId);
                  thumb = Middle(pic);
                  RECT r{};
                  GetWindowRect(pic, &r);
                  besideThumb = POINT{r.right + 4, thumb.y};
                  shotPicture = Shoot("properties-picture", picture);
                  sheet.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
              }});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ASSERT_TRUE(shotGeneral);
    ASSERT_TRUE(shotPicture);
    EXPECT_NE(picture.At(thumb.x, thumb.y), face) << "no thumbnail on the picture page";
    EXPECT_EQ(picture.At(besideThumb.x, besideThumb.y), face);
    EXPECT_EQ(boxes.Count(), 0u);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
