// The thumbnail view on real windows (GTK on a private X server) over a folder of camera
// pictures: while the engine scans, after the scan, and with a rubber band being dragged. The
// pictures land in test-artifacts/thumbview-*.png.
#include "browser/views/ThumbView.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/gtk/tests/GtkFixture.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/WinApp.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ThumbViewGallery : public test::GtkBackend {};

TEST_F(ThumbViewGallery, ScanningScannedAndABand) {
    CWinApp app("ThumbViewGallery");
    HINSTANCE pictures = LoadResourceLibrary("Mossgrave.dll");
    HINSTANCE menus = LoadResourceLibrary("Fenwright.dll");
    ASSERT_NE(pictures, nullptr);
    ASSERT_NE(menus, nullptr);
    AfxSetResourceHandle(menus);
    const fs::path folder =
        fs::temp_directory_path() / ("mq-thumbview-gallery-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fixtures::JpegOptions options;
    options.exifVersion = 2;
    options.noise = 6;
    const int count = 12;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", i + 1);
        const bool portrait = i % 4 == 1;
        ASSERT_TRUE(
            fixtures::WriteFile((folder / name).string(),
                                fixtures::MakeJpeg(portrait ? 1200 : 1600, portrait ? 1600 : 1200, options)));
    }
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 760, 560)));
    app.m_pMainWnd = frame;
    auto* view = new CThumbView;
    view->GetList().SetResourceModules(pictures, menus);
    ASSERT_TRUE(
        view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 760, 560), frame, AFX_IDW_PANE_FIRST));
    frame->SetActiveView(view);
    COwnerDrawListCtrl& list = view->GetList();
    ASSERT_EQ(view->OpenFolder(folder.string()), kEngineStarted);

    // During the scan: the first thumbnails are in, others still to come.
    auto made = [&] {
        int n = 0;
        CItemStore& store = list.GetStore();
        store.Lock();
        for (auto& [id, record] : store.GetItems())
            n += record->state == kThumbDone;
        store.Unlock();
        return n;
    };
    ASSERT_TRUE(PumpUntil([&] { return made() >= 2; }, 30000));
    Pump(50);
    GdkPixbuf* shot = Screen();
    Save(shot, "thumbview-scanning.png");
    g_object_unref(shot);

    ASSERT_TRUE(PumpUntil([&] { return view->GetFinishedScans() > 0; }, 60000));
    Pump(200);
    ASSERT_EQ(list.GetItemCount(), count);
    shot = Screen();
    Save(shot, "thumbview-scanned.png");
    // Every visible cell shows its picture, not the background.
    for (int slot = 0; slot < 6; ++slot) {
        const CRect image = list.GetImageRect(slot);
        EXPECT_NE(Pixel(shot, image.CenterPoint().x, image.CenterPoint().y), COwnerDrawListCtrl::kBackground)
            << slot;
    }
    g_object_unref(shot);

    // A band from the top margin to the gap right of the first cell of row 1: the first
    // cell of rows 0 and 1.
    const int columns = list.GetGridSize().cx;
    const CRect below = list.GetCellRect(columns);
    const CPoint from(4, list.GetCellRect(0).top - 7), to(below.right + 2, below.bottom + 7);
    view->OnListMouse(WM_LBUTTONDOWN, MK_LBUTTON, from);
    view->OnListMouse(WM_MOUSEMOVE, MK_LBUTTON, to);
    Pump(200);
    ASSERT_TRUE(view->IsBandRunning());
    shot = Screen();
    Save(shot, "thumbview-band.png");
    int white = 0;
    for (int x = from.x; x <= to.x; ++x)
        white += Pixel(shot, x, from.y) == RGB(255, 255, 255);
    EXPECT_GT(white, (to.x - from.x) / 2) << "the outline shows on the list";
    g_object_unref(shot);
    EXPECT_EQ(list.GetSelectedCount(), 2);
    EXPECT_TRUE(list.GetItemFlags(0) & kItemSelected);
    EXPECT_TRUE(list.GetItemFlags(columns) & kItemSelected);
    view->OnListMouse(WM_LBUTTONUP, 0, to);
    Pump(100);

    frame->DestroyWindow();
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
