// The browser's bars on real windows (GTK on a private X server), in the whole program:
// the start, then counts, a filter, a hovered and a pressed button, an assigned program
// and the size list rolled down. The pictures land in test-artifacts/bars-*.png; the
// buttons are checked against their pictures in the bundle.
#include "browser/skin/DesignComboBox.h"
#include "browser/skin/HoverButton.h"
#include "browser/shell/MainFrame.h"
#include "browser/shell/MarlquinApp.h"
#include "browser/skin/PictureModule.h"
#include "browser/shell/SplashWnd.h"
#include "browser/skin/StateIconButton.h"
#include "browser/shell/ThumbListCounts.h"
#include "browser/views/ItemStore.h"

#include "platform/base/Process.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/gfx/Gdi.h"
#include "platform/ui/backend/gtk/tests/GtkFixture.h"
#include "platform/ui/classlib/Bitmap.h"

#include <climits>
#include <cstdlib>
#include <fstream>

namespace {

class TestList : public IThumbListAccess, public IItemStoreOwner {
  public:
    TestList() { store.Init(this); }
    ThumbListCounts GetListCounts() override { return CountThumbList(store); }
    bool GetShownEntry(int position, std::string& name, bool& selected) override {
        return GetShownStoreEntry(store, position, name, selected);
    }
    std::string GetCurrentFolder() override { return "/card/DCIM/100TEST"; }
    BOOL GetCurrentFolder(std::string& f) override {
        f = "/card/DCIM/100TEST";
        return TRUE;
    }
    void SetDisplayType(int) override {}
    void SetThumbSize(int) override {}
    void SetFilter(int filter) override {
        static constexpr int kinds[8] = {kFilterAll, kFilterSupported, kFilterBmp,      kFilterJpg,
                                         kFilterDvf, kFilterTtl,       kFilterSelected, kFilterFound};
        store.ApplyFilter(kinds[filter - 1]);
    }
    CItemStore store;
};

class BarsGtk : public test::GtkBackend {
  protected:
    // Wrong pixels between `button` on the screen and bitmap `id`.
    int Differs(GdkPixbuf* shot, CWnd* button, UINT id) {
        CBitmap picture;
        if (!picture.LoadBitmap(GetPictureModule(), id))
            return -1;
        const SIZE s = picture.GetSize();
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, picture.GetSafeHandle());
        RECT r{};
        button->GetWindowRect(&r);
        int wrong = 0;
        for (int y = 0; y < s.cy; ++y)
            for (int x = 0; x < s.cx; ++x)
                wrong += (GetPixel(memory, x, y) & 0xFFFFFF) != Pixel(shot, r.left + x, r.top + y);
        SelectObject(memory, old);
        DeleteDC(memory);
        return wrong;
    }
};

TEST_F(BarsGtk, EveryBarInItsStates) {
    TempFolder config, runtime, programs;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    SetProcessStarter([](const ProcessStartRequest&) { return ProcessStartResult::Started; });
    CSplashWnd::EnableSplashScreen(FALSE);
    TestList list;
    {
        CMarlquinApp app;
        char* argv[] = {const_cast<char*>("Marlquin")};
        app.SetCommandLine(1, argv);
        ASSERT_TRUE(app.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        CSplashWnd::CloseSplash();
        frame->SetThumbList(&list);
        frame->UpdateBars();
        Pump(300);
        GdkPixbuf* shot = Screen();
        Save(shot, "bars-start.png");
        // At the start the first filter's button shows its pressed picture.
        EXPECT_EQ(Differs(shot, frame->ModeBar().GetButton(0), 334), 0);
        EXPECT_EQ(Differs(shot, frame->ModeBar().GetButton(1), 337), 0);
        EXPECT_EQ(Differs(shot, frame->ActionBar().GetButton(0), 402), 0);
        g_object_unref(shot);

        // Twelve files, the .jpg filter, two of the five shown selected.
        const char* names[] = {"A.JPG", "B.JPG", "C.JPG", "D.JPG", "E.JPG", "F.BMP",
                               "G.BMP", "H.DVF", "I.TXT", "J.TXT", "K.TXT", "L.TXT"};
        for (int i = 0; i < 12; ++i) {
            auto* r = new CItemInfo;
            r->name = names[i];
            r->flags = (i == 1 || i == 3) ? kItemSelected : 0;
            list.store.AddItem(r, INT_MAX);
        }
        frame->SendMessage(WM_COMMAND, 32803, 0);
        // A program on launch button 2, shown with its icon.
        const std::string tool = programs.path() + "/viewer";
        std::ofstream(tool) << "#!/bin/sh\n";
        ::chmod(tool.c_str(), 0755);
        frame->LaunchBar().SendMessage(WM_PARENTNOTIFY, CMainFrame::kLaunchPathButton2,
                                       LPARAM(reinterpret_cast<uintptr_t>(tool.c_str())));
        // The slide-show button hovered, the manual button held down.
        frame->ActionBar().GetButton(0)->SendMessage(WM_SETFOCUS);
        frame->HelpBar().GetButton(1)->SendMessage(BM_SETSTATE, TRUE);
        // The size list rolled down.
        CDesignComboBox* box = frame->ThumbSizeBar().GetSizeBox();
        RECT boxRect{};
        box->GetWindowRect(&boxRect);
        box->GetList()->ShowDropDown(box, boxRect.left, boxRect.bottom);
        ASSERT_TRUE(PumpUntil([&] { return !box->GetList()->IsRolling(); }));
        Pump(300);
        shot = Screen();
        Save(shot, "bars-states.png");
        EXPECT_EQ(frame->StatusBar().FieldText(2).substr(frame->StatusBar().FieldText(2).size() - 4), "2/ 5");
        EXPECT_EQ(Differs(shot, frame->ModeBar().GetButton(3), 346), 0);
        EXPECT_EQ(Differs(shot, frame->ModeBar().GetButton(0), 333), 0);
        EXPECT_EQ(Differs(shot, frame->ActionBar().GetButton(0), 404), 0);
        EXPECT_EQ(Differs(shot, frame->HelpBar().GetButton(1), 382), 0);
        EXPECT_NE(frame->LaunchBar().GetButton(1)->GetIcon(), nullptr);
        g_object_unref(shot);

        box->GetList()->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(-500, -500));
        frame->HelpBar().GetButton(1)->SendMessage(BM_SETSTATE, FALSE);
        frame->DestroyWindow();
        Pump(50);
        app.ExitInstance();
    }
    SetProcessStarter(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
