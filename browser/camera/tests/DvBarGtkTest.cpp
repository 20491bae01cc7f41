// The DV bar on real windows (GTK on a private X server) against the simulated camcorder:
// pictures of the bar connected in card mode, in the middle of a capture, and with no
// camera, in test-artifacts/; the buttons are checked against their pictures.
#include "browser/camera/DvBar.h"
#include "browser/camera/DvStandInProgress.h"

#include "browser/skin/PictureModule.h"
#include "platform/base/Settings.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/gtk/tests/GtkFixture.h"
#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/ResourceLibraries.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/system/MessageBox.h"
#include "tools/dvcam-sim/Camcorder.h"
#include "tools/dvcam-sim/PseudoTerminal.h"

#include <functional>
#include <memory>

namespace {

// The plain progress dialog that also takes a picture half-way through a transfer.
class SnapshotProgress : public CDvStandInProgress {
  public:
    std::function<void()> atHalf;
    void SetProgress(int done, int total) override {
        CDvStandInProgress::SetProgress(done, total);
        if (atHalf && done >= 50) {
            auto f = std::move(atHalf);
            atHalf = nullptr;
            f();
        }
    }
};

class DvBarGtk : public test::GtkBackend {
  protected:
    void SetUp() override {
        test::GtkBackend::SetUp();
        for (int i = 0; i < DV_PORT_COUNT; ++i)
            SetSerialPortDevice(i, "/nonexistent/port" + std::to_string(i));
        module_ = LoadResourceLibrary("Mossgrave.dll");
        SetPictureModule(module_);
        AfxSetResourceHandle(LoadResourceLibrary("Fenwright.dll"));
    }
    void TearDown() override {
        for (int i = 0; i < DV_PORT_COUNT; ++i)
            SetSerialPortDevice(i, "");
        SetPictureModule(nullptr);
        AfxSetResourceHandle(nullptr);
        test::GtkBackend::TearDown();
    }
    // Pixels of the bar's button `i` that differ from picture `id`.
    int Differs(GdkPixbuf* shot, CDvBar& bar, int i, UINT id) {
        CBitmap picture;
        if (!picture.LoadBitmap(module_, id))
            return -1;
        const SIZE s = picture.GetSize();
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, picture.GetSafeHandle());
        RECT r{};
        bar.Button(i).GetWindowRect(&r);
        int wrong = 0;
        for (int y = 0; y < s.cy; ++y)
            for (int x = 0; x < s.cx; ++x)
                wrong += (GetPixel(memory, x, y) & 0xFFFFFF) != Pixel(shot, r.left + x, r.top + y);
        SelectObject(memory, old);
        DeleteDC(memory);
        return wrong;
    }
    HINSTANCE module_ = nullptr;
    RecordingMessageBoxSink boxes_;
    TempFolder folder_, config_;
};

TEST_F(DvBarGtk, ConnectedCapturingAndDisconnected) {
    CWinApp app("DvBarGtk");
    dvcam::PseudoTerminal pty;
    dvcam::Scenario s;
    s.mode = 4;
    s.stillSize = 1500; // a short transfer at the line's first rate
    s.card = {{0x020316, 0x093000, ""}};
    dvcam::Camcorder camera(s);
    camera.Start(pty.master(), [&] { pty.HangUp(); });
    SetSerialPortDevice(2, pty.slavePath());

    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "dv", WS_POPUP | WS_VISIBLE, CRect(20, 20, 300, 440)));
    app.m_pMainWnd = frame;
    SettingsStore store(config_.path() + "/settings.ini");
    SnapshotProgress progress;
    auto bar = std::make_unique<CDvBar>();
    bar->UseSettings(&store);
    bar->Settings().defaultFolder = folder_.path();
    bar->SetProgress(&progress);
    ASSERT_TRUE(bar->CreateBar(frame, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 130));
    bar->MoveWindow(0, 0, 258, 400);
    ASSERT_TRUE(
        PumpUntil([&] { return bar->IsConnected() && bar->CameraMode() == CDvBar::kModeCard; }, 10000));
    Pump(300);

    GdkPixbuf* shot = Screen();
    Save(shot, "dvbar-connected.png");
    // The card group shows its pictures; the capture row is enabled (normal picture).
    EXPECT_EQ(Differs(shot, *bar, 13, 252), 0);
    EXPECT_EQ(Differs(shot, *bar, 17, 260), 0);
    EXPECT_EQ(Differs(shot, *bar, 18, 264), 0);
    g_object_unref(shot);

    bool took = false;
    progress.atHalf = [&] {
        Pump(100);
        GdkPixbuf* mid = Screen();
        Save(mid, "dvbar-capturing.png");
        // Every button is disabled while the bar is busy.
        EXPECT_EQ(Differs(mid, *bar, 13, 255), 0);
        g_object_unref(mid);
        took = true;
    };
    bar->SendMessage(WM_COMMAND, CDvBar::kFirstButton + 18, 0);
    EXPECT_TRUE(took);
    EXPECT_EQ(bar->Records().size(), 1u);

    // The camera goes: the bar shows it is not connected.
    camera.Stop();
    pty.HangUp();
    ASSERT_TRUE(PumpUntil([&] { return !bar->IsConnected() && bar->StatusId() == 10001; }, 10000));
    Pump(300);
    shot = Screen();
    Save(shot, "dvbar-disconnected.png");
    EXPECT_EQ(Differs(shot, *bar, 18, 267), 0) << "disabled";
    g_object_unref(shot);

    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    Pump(50);
    bar.reset();
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
