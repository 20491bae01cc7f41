// The three renderers and the drawn header: their texts (times, sizes, the information
// lines and the detail rows) and what they draw, compared with reference pixels.
#include "ListFixture.h"

#include "browser/views/ListTexts.h"
#include "browser/views/RenderDetail.h"
#include "browser/views/RenderThumbInfo.h"
#include "platform/base/FileTime.h"
#include "platform/base/ShellInfo.h"
#include "platform/ui/controls/HeaderControl.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace listtest;
namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// The desktop's type database and the font libraries keep their caches until the end.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgio-2.0.so\nleak:libfontconfig.so\nleak:libpango\n";
}
#endif

namespace {

// A folder of the test's own, removed at the end.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("mq-list-" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string File(const std::string& name, uint64_t size) {
        const fs::path p = path / name;
        std::ofstream(p, std::ios::binary).put('x');
        fs::resize_file(p, size); // sparse: no disk space for the big one
        return p.string();
    }
};

FILETIME Utc(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME st{};
    st.wYear = WORD(year);
    st.wMonth = WORD(month);
    st.wDay = WORD(day);
    st.wHour = WORD(hour);
    st.wMinute = WORD(minute);
    st.wSecond = WORD(second);
    FILETIME ft{};
    SystemTimeToFileTime(&st, &ft);
    return ft;
}

} // namespace

TEST(ListTexts, SizesAndTimes) {
    struct SizeCase {
        uint64_t bytes;
        const char* text;
    };
    const SizeCase sizes[] = {
        {0, "1 KB"},
        {500, "1 KB"},
        {1023, "1 KB"},
        {1024, "1 KB"},
        {2047, "1 KB"},
        {2048, "2 KB"},
        {5000000000ULL, "4882812 KB"}, // no thousands separators
        {UINT64_MAX, "18014398509481983 KB"},
    };
    for (const SizeCase& c : sizes)
        EXPECT_EQ(FormatKilobytes(c.bytes), c.text) << c.bytes;

    // The tests run in Asia/Tokyo (UTC+9).
    struct TimeCase {
        FILETIME utc;
        const char* longForm;
        const char* shortForm;
    };
    const TimeCase times[] = {
        {Utc(2001, 10, 5, 1, 2, 3), "2001年10月05日  10:02:03", "2001/10/05 10:02:03"},
        {Utc(1999, 12, 31, 20, 0, 0), "2000年01月01日  05:00:00", "2000/01/01 05:00:00"},
        {FILETIME{}, "(不明)", "(不明)"},
    };
    for (const TimeCase& c : times) {
        EXPECT_EQ(FormatListTime(c.utc, true), c.longForm);
        EXPECT_EQ(FormatListTime(c.utc, false), c.shortForm);
    }
}

TEST_F(ListTest, InformationLinesAndDetailRows) {
    TempFolder folder;
    folder.File("small.jpg", 500);
    folder.File("huge.jpg", 5000000000ULL);
    list_.SetFolder(folder.path.string());
    ShellFileInfo info;
    ASSERT_TRUE(GetShellFileInfo((folder.path / "huge.jpg").string(), info));
    const std::string type = info.typeName;

    CItemInfo* huge = PictureRecord("huge.jpg", 160, 120);
    huge->thumbnail->width = 4000;
    huge->thumbnail->height = 3000;
    huge->lastWrite = Utc(2001, 10, 5, 1, 2, 3);
    CItemInfo* other = PictureRecord("gone.txt");
    other->kind = -1;
    other->flags = kItemSelected;
    CItemInfo* small = PictureRecord("small.jpg");
    small->thumbnail->bitCount = 8;
    // Kept out of the store: freed here with their holders.
    struct Owned {
        CItemInfo* r;
        ~Owned() {
            r->thumbnail->Free();
            delete r->thumbnail;
            delete r;
        }
    } owned[] = {{huge}, {other}, {small}};

    std::string lines[7];
    CRenderThumbInfo::FormatLines(*huge, list_.GetFullPath("huge.jpg"), "huge.jpg", type, lines);
    EXPECT_EQ(lines[0], "ファイル名      huge.jpg");
    EXPECT_EQ(lines[1], "種類              " + type);
    EXPECT_EQ(lines[2], "ファイルサイズ  5000000000 バイト");
    EXPECT_EQ(lines[3].rfind("作成日（撮影日）  ", 0), 0u);
    EXPECT_EQ(lines[4], "最終更新日        2001年10月05日  10:02:03");
    EXPECT_EQ(lines[5], "画像のサイズ    W: 4000 x H: 3000");
    EXPECT_EQ(lines[6], "画像の使用色数  24 bit color");
    CRenderThumbInfo::FormatLines(*other, list_.GetFullPath("gone.txt"), "gone.txt", "", lines);
    EXPECT_EQ(lines[2], "ファイルサイズ  (不明)");
    EXPECT_EQ(lines[3], "作成日（撮影日）  (不明)");
    EXPECT_EQ(lines[5], "画像のサイズ    W: - x H: -");
    EXPECT_EQ(lines[6], "画像の使用色数  - bit color");

    list_.SetViewMode(2);
    auto* detail = static_cast<CRenderDetail*>(list_.GetRenderer());
    struct RowCase {
        CItemInfo* record;
        const char* size;
        const char* date;
        const char* image;
        bool selected;
    };
    const RowCase rows[] = {
        {huge, "4882812 KB", "2001/10/05 10:02:03", "W: 4000 x H: 3000  24 bit color", false},
        {other, "(不明)", "(不明)", "W: - x H: -  - bit color", true},
        {small, "1 KB", "(不明)", "W: 128 x H: 96  8 bit color", false},
    };
    for (const RowCase& c : rows) {
        SCOPED_TRACE(c.record->name);
        CRenderDetail::Row row;
        detail->FormatRow(*c.record, list_.GetFullPath(c.record->name), row);
        EXPECT_EQ(row.name, c.record->name);
        EXPECT_EQ(row.size, c.size);
        EXPECT_EQ(row.date, c.date);
        EXPECT_EQ(row.image, c.image);
        EXPECT_EQ(row.selected, c.selected);
    }
}

TEST_F(ListTest, ThumbnailRendererPixels) {
    list_.GetStore().AddItem(PictureRecord("red.jpg"), INT32_MAX); // selected below
    CItemInfo* made = PictureRecord("made-but-empty.jpg");
    DibFree(made->thumbnail->dib);
    made->thumbnail->dib = nullptr; // the loader gave up: state 2 and no bitmap
    list_.GetStore().AddItem(made, INT32_MAX);
    CItemInfo* pending = PictureRecord("pending.jpg");
    pending->state = kThumbPending;
    list_.GetStore().AddItem(pending, INT32_MAX);
    list_.GetStore().AddItem(PictureRecord("narrow.jpg", 5, 100, RGB(10, 200, 10)), INT32_MAX);
    list_.UpdateScrollBar();
    list_.SetItemFlags(0, kItemSelected, 2);
    Repaint();

    const CRect c0 = list_.GetCellRect(0), c1 = list_.GetCellRect(1), c3 = list_.GetCellRect(3);
    struct Case {
        const char* what;
        int x, y;
        COLORREF expected;
    };
    const Case cases[] = {
        {"cell frame picture", c0.left + 5, c0.top + 150, PicturePixel(500, 5, 150)},
        {"thumbnail, fitted and centred", c0.left + 13 + 64, c0.top + 4 + 64, RGB(200, 30, 30)},
        {"above the fitted thumbnail", c0.left + 13 + 64, c0.top + 4 + 8, PicturePixel(500, 13 + 64, 12)},
        {"shadow at its right", c0.left + 141 + 3, c0.top + 20 + 40, PicturePixel(450, 3, 40)},
        {"shadow under it", c0.left + 13 + 64, c0.top + 4 + 112 + 3, PicturePixel(451, 64, 3)},
        {"selection frame", c0.left - 2, c0.top + 50, RGB(0, 0, 255)},
        {"selection frame above", c0.left + 50, c0.top - 3, RGB(0, 0, 255)},
        {"no frame on an unselected cell", c1.right + 2, c1.top + 50, COwnerDrawListCtrl::kBackground},
        {"border corner", 1, 1, PicturePixel(449, 1, 1)},
        {"top border", 300, 2, PicturePixel(449, 4 + (300 - 4) % 124, 2)},
        {"left border", 2, 300, PicturePixel(448, 2, 4 + (300 - 4) % 124)},
        {"gap", c1.left + 50, c1.bottom + 7, COwnerDrawListCtrl::kBackground},
        {"a picture too narrow for a shadow", c3.left + 13 + 64 + 4, c3.top + 40,
         PicturePixel(500, 13 + 64 + 4, 40)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.what;

    // The records without a picture show the file's icon in the middle of the image box.
    CBitmap frame;
    ASSERT_TRUE(frame.LoadBitmap(pictures_, 500));
    HDC frameDC = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFrame = SelectObject(frameDC, frame.GetSafeHandle());
    for (int slot : {1, 2}) {
        const CRect image = list_.GetImageRect(slot);
        const CRect cell = list_.GetCellRect(slot);
        RECT box{image.left + 48, image.top + 48, image.left + 80, image.top + 80};
        ::MapWindowPoints(list_.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&box), 2);
        const std::vector<COLORREF> shown = desktop_.ScreenPixels(box);
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int cx = image.left + 48 + x - cell.left, cy = image.top + 48 + y - cell.top;
                differing += (shown[size_t(y * 32 + x)] & 0xFFFFFF) != (GetPixel(frameDC, cx, cy) & 0xFFFFFF);
            }
        EXPECT_GT(differing, 100) << "slot " << slot;
    }
    SelectObject(frameDC, oldFrame);
    DeleteDC(frameDC);
}

TEST_F(ListTest, InformationAndDetailRendererPixels) {
    for (int i = 0; i < 4; ++i)
        list_.GetStore().AddItem(PictureRecord("p" + std::to_string(i) + ".jpg"), INT32_MAX);
    list_.UpdateScrollBar();
    list_.SetItemFlags(0, kItemSelected, 2);

    list_.SetViewMode(1);
    Repaint();
    CRect c0 = list_.GetCellRect(0);
    EXPECT_EQ(Pixel(c0.left + 5, c0.top + 150), CRenderThumbInfo::kCellFill);
    EXPECT_EQ(Pixel(c0.right - 5, c0.top + 150), CRenderThumbInfo::kCellFill);
    EXPECT_EQ(Pixel(c0.left + 13 + 64, c0.top + 13 + 64), RGB(200, 30, 30));
    EXPECT_EQ(Pixel(c0.left - 2, c0.top + 50), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(c0.left + 50, c0.bottom + 7), COwnerDrawListCtrl::kBackground);
    // Text in the list's colour beside the picture (some of the first line's pixels).
    RECT line{c0.left + 157, c0.top + 13, c0.left + 300, c0.top + 33};
    ::MapWindowPoints(list_.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&line), 2);
    int green = 0;
    for (COLORREF p : desktop_.ScreenPixels(line))
        green += (p & 0xFFFFFF) != CRenderThumbInfo::kCellFill;
    EXPECT_GT(green, 20);
    // Too narrow for the information: the fill covers the picture column and 19 pixels.
    // (It lies under the scroll bar, so the list is drawn into a memory context.)
    Resize(180, 600);
    list_.SetViewMode(1);
    c0 = list_.GetCellRect(0);
    EXPECT_EQ(c0.right, 14 + 133);
    HDC screen = list_.GetDC();
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 180, 600);
    HGDIOBJ old = SelectObject(memory, bitmap);
    list_.ReleaseDC(screen);
    EXPECT_EQ(list_.Redraw(memory), 1);
    EXPECT_EQ(GetPixel(memory, 14 + 141 + 10, c0.top + 150) & 0xFFFFFF, CRenderThumbInfo::kCellFill);
    EXPECT_EQ(GetPixel(memory, 14 + 141 + 19, c0.top + 150) & 0xFFFFFF, COwnerDrawListCtrl::kBackground);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);

    Resize(kWidth, kHeight);
    list_.SetViewMode(2);
    Repaint();
    c0 = list_.GetCellRect(0);
    const CRect c1 = list_.GetCellRect(1);
    EXPECT_EQ(c0, CRect(0, 20, kWidth, 36));
    EXPECT_EQ(Pixel(600, 28), CRenderDetail::kRowFill);
    EXPECT_EQ(Pixel(600, 18), RGB(0, 0, 255)); // the selected row's 2-pixel frame
    EXPECT_EQ(Pixel(600, c1.top - 1), COwnerDrawListCtrl::kBackground);
    EXPECT_EQ(Pixel(600, c1.top + 5), CRenderDetail::kRowFill);
    // The header's items in the button face colour.
    EXPECT_EQ(Pixel(100, 14), GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
}

TEST_F(ListTest, DividerDoubleClicksFitTheColumnAndWidthsLastTheRun) {
    int* widths = CRenderDetail::ColumnWidths();
    const std::vector<int> saved(widths, widths + CRenderDetail::kColumnCount);
    const char* names[] = {"a.jpg", "a much longer file name than the others.jpg", "mid length name.jpg"};
    for (const char* n : names)
        list_.GetStore().AddItem(PictureRecord(n), INT32_MAX);
    list_.UpdateScrollBar();
    list_.SetViewMode(2);
    driver_.RunUntilIdle();
    auto* header = static_cast<CHeaderCtrl*>(list_.GetDlgItem(COwnerDrawListCtrl::kHeaderId));
    ASSERT_NE(header, nullptr);

    auto widest = [&](const std::vector<std::string>& texts) {
        HDC dc = list_.GetDC();
        HGDIOBJ old = SelectObject(dc, list_.GetListFont());
        int w = 0;
        for (const std::string& t : texts) {
            SIZE s{};
            GetTextExtentPoint32(dc, t.c_str(), int(t.size()), &s);
            w = std::max(w, int(s.cx));
        }
        SelectObject(dc, old);
        list_.ReleaseDC(dc);
        return w;
    };
    struct Case {
        int column;
        int expected;
    };
    const Case cases[] = {
        {0, widest({names[0], names[1], names[2]}) + 20}, {1, widest({"(不明)"}) + 4}, // no such files
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        int right = 0;
        for (int i = 0; i <= c.column; ++i)
            right += widths[i];
        POINT p = DesktopDriver::ScreenPointOf(header->GetSafeHwnd(), right, 8);
        driver_.Advance(2000);
        driver_.DoubleClickAt(p.x, p.y);
        HDITEM item;
        item.mask = HDI_WIDTH;
        ASSERT_TRUE(header->GetItem(c.column, &item));
        EXPECT_EQ(item.cxy, c.expected);
        EXPECT_EQ(widths[c.column], c.expected); // the table follows the header
    }
    // The widths survive a switch to thumbnails and back.
    const int first = widths[0];
    list_.SetViewMode(0);
    list_.SetViewMode(2);
    header = static_cast<CHeaderCtrl*>(list_.GetDlgItem(COwnerDrawListCtrl::kHeaderId));
    ASSERT_NE(header, nullptr);
    HDITEM item;
    item.mask = HDI_WIDTH;
    ASSERT_TRUE(header->GetItem(0, &item));
    EXPECT_EQ(item.cxy, first);
    EXPECT_EQ(list_.GetTextRect(0).right, first);
    std::copy(saved.begin(), saved.end(), widths);
}
