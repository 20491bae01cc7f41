// The thumbnail list on real windows (GTK on a private X server) with thumbnails that the
// engine made from JPEG files: one picture per view mode and thumbnail size lands in
// test-artifacts/list-*.png, and a few of its pixels are checked against the bundle.
#include "browser/images/ThumbnailEngine.h"
#include "browser/views/OwnerDrawListCtrl.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/gtk/tests/GtkFixture.h"
#include "platform/ui/classlib/WinApp.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class CDoneCounter : public CWnd {
  public:
    int done = 0;

  protected:
    LRESULT OnDone(WPARAM, LPARAM) {
        ++done;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDoneCounter, CWnd)
ON_MESSAGE(WM_THUMBNAILS_DONE, OnDone)
END_MESSAGE_MAP()

class ListGallery : public test::GtkBackend {};

TEST_F(ListGallery, EachModeAndSizeWithRealThumbnails) {
    CWinApp app("ListGallery");
    HINSTANCE pictures = LoadResourceLibrary("Mossgrave.dll");
    HINSTANCE menus = LoadResourceLibrary("Fenwright.dll");
    ASSERT_NE(pictures, nullptr);
    ASSERT_NE(menus, nullptr);
    AfxSetResourceHandle(menus);

    // Camera-like pictures in landscape and portrait, a file that is no picture, and a
    // picture that cannot be read.
    const fs::path folder = fs::temp_directory_path() / ("mq-list-gallery-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const struct {
        const char* name;
        int width, height;
    } files[] = {
        {"IMG_0001.JPG", 1600, 1200}, {"IMG_0002.JPG", 1200, 1600}, {"IMG_0003.JPG", 1920, 1080},
        {"IMG_0004.JPG", 800, 800},   {"IMG_0005.JPG", 2000, 1000}, {"IMG_0006.JPG", 1024, 768},
        {"IMG_0007.JPG", 640, 480},   {"IMG_0008.JPG", 480, 640},   {"運動会_2001年10月.JPG", 1600, 900},
        {"IMG_0010.JPG", 1280, 960},  {"IMG_0011.JPG", 900, 1600},  {"IMG_0012.JPG", 1500, 1000},
    };
    fixtures::JpegOptions options;
    options.exifVersion = 2;
    options.noise = 6;
    for (const auto& f : files)
        ASSERT_TRUE(
            fixtures::WriteFile((folder / f.name).string(), fixtures::MakeJpeg(f.width, f.height, options)));
    ASSERT_TRUE(fixtures::WriteFile((folder / "memo.txt").string(), fixtures::Bytes{'h', 'i', '\n'}));
    ASSERT_TRUE(
        fixtures::WriteFile((folder / "broken.jpg").string(), fixtures::Bytes{0xFF, 0xD8, 0xFF, 0x00}));

    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "list", WS_POPUP | WS_VISIBLE, 0, 0, 760, 560,
                               nullptr, nullptr));
    COwnerDrawListCtrl list;
    list.SetResourceModules(pictures, menus);
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 760, 560), &frame, 1001));
    list.SetFolder(folder.string());

    CDoneCounter receiver;
    ASSERT_TRUE(receiver.CreateEx(0, AfxRegisterWndClass(0), "done", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    CThumbnailStoreAdapter<CItemStore> adapter(list.GetStore());
    CThumbnailEngine engine;
    ScanRequest request;
    request.folder = folder.string();
    request.view = receiver.GetSafeHwnd();
    request.store = &adapter;
    request.cellWidth = request.cellHeight = 128;
    request.listWindow = list.GetSafeHwnd();
    ASSERT_EQ(engine.Start(request), kEngineStarted);
    ASSERT_TRUE(PumpUntil([&] { return receiver.done > 0; }, 30000));
    engine.Stop();
    list.UpdateScrollBar();
    ASSERT_EQ(list.GetItemCount(), int(std::size(files)) + 2);
    list.SetItemFlags(1, kItemSelected, 2);
    list.SetItemFlags(4, kItemSelected, 2);

    struct Shot {
        int mode;
        int size;
    };
    const Shot shots[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {2, 0}};
    for (const Shot& s : shots) {
        SCOPED_TRACE("mode " + std::to_string(s.mode) + " size " + std::to_string(s.size));
        list.SetViewMode(0);
        const int side = COwnerDrawListCtrl::kThumbSides[s.size];
        list.SetThumbnailSize(side, side);
        list.LoadFrameBitmap(COwnerDrawListCtrl::kFrameBitmaps[s.size]);
        list.SetViewMode(s.mode);
        list.Invalidate(FALSE);
        Pump(300);
        GdkPixbuf* shot = Screen();
        const std::string name = s.mode == 0   ? "list-thumbnails-" + std::to_string(side) + ".png"
                                 : s.mode == 1 ? "list-information.png"
                                               : "list-details.png";
        Save(shot, name);
        // The background between cells, and the frame picture of an unselected cell.
        const CRect cell = list.GetCellRect(0);
        if (s.mode == 0) {
            CBitmap framePicture;
            ASSERT_TRUE(framePicture.LoadBitmap(pictures, COwnerDrawListCtrl::kFrameBitmaps[s.size]));
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, framePicture.GetSafeHandle());
            EXPECT_EQ(Pixel(shot, cell.left + 2, cell.bottom - 2),
                      GetPixel(dc, 2, cell.Height() - 2) & 0xFFFFFF);
            SelectObject(dc, old);
            DeleteDC(dc);
            EXPECT_EQ(Pixel(shot, cell.left + 20, cell.bottom + 7), COwnerDrawListCtrl::kBackground);
        } else {
            EXPECT_EQ(Pixel(shot, cell.left + 2, cell.bottom - 2), RGB(47, 47, 47));
        }
        g_object_unref(shot);
    }
    list.DestroyWindow();
    frame.DestroyWindow();
    receiver.DestroyWindow();
    list.GetStore().RemoveAll(1);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
