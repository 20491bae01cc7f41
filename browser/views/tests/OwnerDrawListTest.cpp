// The owner-drawn list on the headless desktop: its layout for every mode and size, hit
// tests at the edges of cells and in the gaps, focus, the counts and flags, the scroll
// range and scroll codes, what it hands on to the view, the header's sort commands, the
// context menu, and painting only what must be painted.
#include "ListFixture.h"

#include "browser/views/RenderDetail.h"
#include "platform/ui/controls/HeaderControl.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/ScrollBarControl.h"
#include "platform/ui/system/Keys.h"

#include <memory>

using namespace listtest;

namespace {

struct LayoutCase {
    int mode;
    int sizeIndex;
    int width;
    int columns;
    int rows; // at a client height of 600
    RECT cell0;
    RECT cell1; // slot 1 (the second column, or the second row with one column)
    RECT image0;
    RECT text0; // where the name editor goes
};

} // namespace

TEST_F(ListTest, LayoutForEachModeAndSizeAtSeveralWidths) {
    const LayoutCase cases[] = {
        {0, 0, 1280, 7, 3, {14, 14, 168, 168}, {172, 14, 326, 168}, {27, 18, 155, 146}, {27, 151, 155, 165}},
        {0, 1, 1280, 9, 4, {14, 14, 136, 136}, {140, 14, 262, 136}, {27, 18, 123, 114}, {27, 119, 123, 133}},
        {0, 2, 1280, 13, 5, {14, 14, 104, 104}, {108, 14, 198, 104}, {27, 18, 91, 82}, {27, 87, 91, 101}},
        {0, 3, 1280, 16, 6, {14, 14, 88, 88}, {92, 14, 166, 88}, {27, 18, 75, 66}, {27, 71, 75, 85}},
        {0, 4, 1280, 20, 8, {14, 14, 72, 72}, {76, 14, 134, 72}, {27, 18, 59, 50}, {27, 55, 59, 69}},
        {0, 0, 640, 3, 3, {14, 14, 168, 168}, {172, 14, 326, 168}, {27, 18, 155, 146}, {27, 151, 155, 165}},
        {0, 4, 640, 9, 8, {14, 14, 72, 72}, {76, 14, 134, 72}, {27, 18, 59, 50}, {27, 55, 59, 69}},
        {0, 0, 100, 1, 3, {14, 14, 168, 168}, {14, 183, 168, 337}, {27, 18, 155, 146}, {27, 151, 155, 165}},
        {1,
         2,
         1280,
         1,
         3,
         {14, 14, 1247, 168},
         {14, 183, 1247, 337},
         {27, 27, 155, 155},
         {247, 27, 1199, 39}},
        {1, 0, 640, 1, 3, {14, 14, 607, 168}, {14, 183, 607, 337}, {27, 27, 155, 155}, {247, 27, 559, 39}},
        {2, 1, 1280, 1, 30, {0, 20, 1280, 36}, {0, 39, 1280, 55}, {0, 20, 0, 20}, {18, 21, 150, 33}},
        {2, 0, 640, 1, 30, {0, 20, 640, 36}, {0, 39, 640, 55}, {0, 20, 0, 20}, {18, 21, 150, 33}},
    };
    AddPictures(40);
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " size " + std::to_string(c.sizeIndex) + " width " +
                     std::to_string(c.width));
        Resize(c.width, 600);
        list_.SetViewMode(0);
        list_.SetThumbnailSize(COwnerDrawListCtrl::kThumbSides[c.sizeIndex],
                               COwnerDrawListCtrl::kThumbSides[c.sizeIndex]);
        list_.SetViewMode(c.mode);
        EXPECT_EQ(list_.GetSizeIndex(), c.sizeIndex);
        EXPECT_EQ(list_.GetGridSize().cx, c.columns);
        EXPECT_EQ(list_.GetGridSize().cy, c.rows);
        EXPECT_EQ(list_.GetCellRect(0), CRect(c.cell0));
        EXPECT_EQ(list_.GetCellRect(1), CRect(c.cell1));
        if (c.mode != 2) {
            EXPECT_EQ(list_.GetImageRect(0), CRect(c.image0));
        }
        EXPECT_EQ(list_.GetTextRect(0), CRect(c.text0));
        EXPECT_EQ(list_.GetVisibleCount(), std::min(40, c.columns * (c.rows + 1)));
    }
}

TEST_F(ListTest, AnEmptyListHasNoGridAndHitsNothing) {
    EXPECT_EQ(list_.GetGridSize(), CSize(0, 0));
    EXPECT_EQ(list_.GetVisibleCount(), 0);
    EXPECT_EQ(list_.HitTest(CPoint(20, 20), FALSE), -1);
    EXPECT_EQ(list_.HitTest(CPoint(20, 20), TRUE), -1);
    EXPECT_TRUE(list_.GetCellRect(0).IsRectEmpty());
    Repaint();
    // Only the background and the border.
    EXPECT_EQ(Pixel(300, 300), COwnerDrawListCtrl::kBackground);
    EXPECT_EQ(Pixel(80, 80), COwnerDrawListCtrl::kBackground);
}

TEST_F(ListTest, HitTestsAtCellEdgesAndInTheGaps) {
    AddPictures(10); // three columns at 640: rows of cells 14-168, 183-337, ...
    struct Case {
        int x, y;
        int exact, extended;
    };
    const Case cases[] = {
        {14, 14, 0, 0},     {167, 167, 0, 0},   {168, 100, -1, 0}, // the right edge is outside
        {169, 100, -1, 0},  {170, 100, -1, 1},  {172, 100, 1, 1},  // half the gap goes to each side
        {100, 168, -1, 0},  {100, 175, -1, -1}, {100, 176, -1, 3},
        {100, 183, 3, 3},   {5, 5, -1, 0},      {0, 0, -1, 0}, // the first row and column reach the edges
        {639, 100, -1, 2},  {500, 100, -1, 2},                 // the last column reaches the right edge
        {20, 599, 9, 9},    {200, 599, -1, -1},                // the last row reaches the bottom
        {620, 599, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(list_.HitTest(CPoint(c.x, c.y), FALSE), c.exact);
        EXPECT_EQ(list_.HitTest(CPoint(c.x, c.y), TRUE), c.extended);
    }
}

TEST_F(ListTest, ViewModeKeepsTheChosenSizeAndRefusesUnknownModes) {
    AddPictures(5);
    list_.SetThumbnailSize(64, 64);
    list_.SetViewMode(1);
    EXPECT_EQ(list_.GetSizeIndex(), 2);
    EXPECT_EQ(list_.GetCellBox().Height(), 154);
    list_.SetViewMode(2);
    EXPECT_EQ(list_.GetSizeIndex(), 2);
    EXPECT_EQ(list_.GetCellBox().Height(), 16);
    list_.SetViewMode(0);
    EXPECT_EQ(list_.GetSizeIndex(), 2);
    EXPECT_EQ(list_.GetCellBox(), CRect(0, 0, 90, 90));
    EXPECT_EQ(list_.GetImageBox(), CRect(13, 4, 77, 68));
    // Mode 3 changes nothing; a width that is no size keeps the index.
    list_.SetViewMode(3);
    EXPECT_EQ(list_.GetViewMode(), 0);
    EXPECT_STREQ(list_.GetRenderer()->GetRuntimeClass()->m_lpszClassName, "CRenderThumb");
    list_.SetThumbnailSize(100, 100);
    EXPECT_EQ(list_.GetSizeIndex(), 2);
    list_.SetViewMode(2);
    EXPECT_STREQ(list_.GetRenderer()->GetRuntimeClass()->m_lpszClassName, "CRenderDetail");
    EXPECT_NE(list_.GetDlgItem(COwnerDrawListCtrl::kHeaderId), nullptr);
    list_.SetViewMode(1);
    EXPECT_EQ(list_.GetDlgItem(COwnerDrawListCtrl::kHeaderId), nullptr);
}

TEST_F(ListTest, FocusCountsFlagsAndRanges) {
    AddPictures(10);
    list_.SetFocusIndex(4);
    EXPECT_EQ(list_.GetFocusIndex(FALSE), 4);
    list_.SetFocusIndex(7);
    list_.SetFocusIndex(-1);
    EXPECT_EQ(list_.GetFocusIndex(FALSE), -1);
    EXPECT_EQ(list_.GetFocusIndex(TRUE), 0); // clearing forgets the previous one too
    list_.SetFocusIndex(5);
    list_.SetFocusIndex(2);
    EXPECT_EQ(list_.GetFocusIndex(TRUE), 2);

    struct FlagCase {
        int index;
        uint32_t value;
        int operation;
        int result;
        uint32_t flags;
    };
    list_.SetItemFlags(3, 0x30, 0);
    const FlagCase cases[] = {
        {3, 0x11, 1, 1, 0x10}, {3, 0x03, 2, 1, 0x13}, {3, 0x11, 3, 1, 0x02},
        {3, 0x81, 7, 1, 0x81}, {10, 1, 0, 0, 0},      {-1, 1, 0, 0, 0},
    };
    for (const FlagCase& c : cases) {
        EXPECT_EQ(list_.SetItemFlags(c.index, c.value, c.operation), c.result);
        EXPECT_EQ(list_.GetItemFlags(c.index), c.flags);
    }
    list_.SetItemFlags(3, 0, 0);
    list_.SelectRange(-1, 4);
    EXPECT_EQ(list_.GetSelectedCount(), 0);
    list_.SelectRange(8, 6);
    EXPECT_EQ(list_.GetSelectedCount(), 3);
    list_.SelectRange(9, 30); // stops at the end
    EXPECT_EQ(list_.GetSelectedCount(), 4);
    // The second count only sees the shown list.
    list_.GetStore().ApplyFilter(kFilterSelected);
    list_.SetItemFlags(0, 0, 0);
    EXPECT_EQ(list_.GetSelectedCount(), 3);
    EXPECT_EQ(list_.GetShownSelectedCount(), 3);
    list_.GetStore().ClearFilteredList();
    EXPECT_EQ(list_.GetShownSelectedCount(), 0);
    EXPECT_EQ(list_.GetSelectedCount(), 3);
}

TEST_F(ListTest, AddFileTakesTheEnginesResult) {
    struct Case {
        int isImage;
        int kind;
        int32_t state;
    };
    const Case cases[] = {{1, 1, kThumbDone}, {0, -1, kThumbPending}};
    for (const Case& c : cases) {
        ThumbItemInfo result;
        result.isImage = c.isImage;
        result.kind = c.kind;
        result.fileName = "x" + std::to_string(c.kind) + ".jpg";
        result.thumbnail = c.kind == -1 ? nullptr : SolidDib(40, 30, RGB(1, 2, 3));
        result.width = 4000;
        result.height = 3000;
        result.bitDepth = 24;
        result.fileSize = 123456789012ULL;
        result.lastWrite = FILETIME{5, 6};
        const int32_t id = list_.AddFile(result, -2);
        ASSERT_GE(id, 0);
        EXPECT_EQ(result.thumbnail, nullptr); // moved into the record
        CItemInfo* r = list_.GetStore().GetItem(id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->name, result.fileName);
        EXPECT_EQ(r->kind, c.kind);
        EXPECT_EQ(r->state, c.state);
        EXPECT_EQ(r->GetSize(), 123456789012ULL);
        EXPECT_EQ(r->lastWrite.dwLowDateTime, 5u);
        EXPECT_EQ(r->flags, 0u);
        ASSERT_NE(r->thumbnail, nullptr);
        EXPECT_EQ(r->thumbnail->width, 4000);
        EXPECT_EQ(list_.GetStore().GetShown().front(), id); // a negative position puts it first
    }
}

TEST_F(ListTest, ScrollRangeKeepsItsProportion) {
    Resize(700, 600); // four columns
    AddPictures(10);
    int minimum = -1, maximum = -1;
    list_.GetScrollBar()->GetRange(&minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 1);

    AddPictures(90); // 100 items: rows 0..24
    EXPECT_EQ(list_.GetScrollMax(), 24);
    list_.Scroll(SB_THUMBPOSITION, 12);
    EXPECT_EQ(list_.GetScrollPos(), 12);
    Resize(1280, 600); // seven columns: (100 - 7) / 7 = 13
    EXPECT_EQ(list_.GetScrollMax(), 13);
    EXPECT_EQ(list_.GetScrollPos(), 6);
    EXPECT_EQ(list_.GetFirstVisibleIndex(), 42);
}

TEST_F(ListTest, ScrollCodes) {
    Resize(700, 600); // four columns, three rows
    AddPictures(100); // max 24
    struct Case {
        const char* what;
        int from;
        int code;
        int position;
        int to;
    };
    const Case cases[] = {
        {"line up at the top", 0, SB_LINEUP, 0, 0},
        {"line down", 0, SB_LINEDOWN, 0, 1},
        {"line down at the end", 24, SB_LINEDOWN, 0, 24},
        {"line up", 5, SB_LINEUP, 0, 4},
        {"page down", 5, SB_PAGEDOWN, 0, 8},
        {"page down near the end", 23, SB_PAGEDOWN, 0, 24},
        {"page up near the top", 2, SB_PAGEUP, 0, 0},
        {"thumb position", 2, SB_THUMBPOSITION, 20, 20},
        {"thumb position past the end", 2, SB_THUMBPOSITION, 25, 2},
        {"thumb track", 2, SB_THUMBTRACK, 7, 7},
        {"end scroll", 2, SB_ENDSCROLL, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list_.Scroll(SB_THUMBPOSITION, c.from);
        ASSERT_EQ(list_.GetScrollPos(), c.from);
        list_.Scroll(UINT(c.code), c.position);
        EXPECT_EQ(list_.GetScrollPos(), c.to);
    }
    // The scroll bar's own arrows scroll the list.
    list_.Scroll(SB_THUMBPOSITION, 3);
    RECT arrow{};
    list_.GetScrollBar()->SecondArrow()->GetWindowRect(&arrow);
    driver_.ClickAt(arrow.left + 5, arrow.top + 5);
    EXPECT_EQ(list_.GetScrollPos(), 4);
    // The wheel goes to the view, which scrolls by the list's wheel step.
    driver_.Wheel(DesktopDriver::ScreenPointOf(list_.GetSafeHwnd(), 100, 100).x,
                  DesktopDriver::ScreenPointOf(list_.GetSafeHwnd(), 100, 100).y, -1);
    ASSERT_EQ(site_.wheel.size(), 1u);
    EXPECT_LT(site_.wheel[0], 0);
    list_.WheelScroll(site_.wheel[0]);
    EXPECT_EQ(list_.GetScrollPos(), 5);
    list_.WheelScroll(120);
    EXPECT_EQ(list_.GetScrollPos(), 4);

    // EnsureVisible shows the row before the index's row.
    struct Visible {
        int index;
        int row;
    };
    for (const Visible& v : {Visible{0, 0}, Visible{3, 0}, Visible{4, 0}, Visible{41, 9}, Visible{99, 23}}) {
        list_.EnsureVisible(v.index);
        EXPECT_EQ(list_.GetScrollPos(), v.row) << v.index;
    }
    const CRect content = list_.GetContentRect(list_.GetFirstVisibleIndex());
    EXPECT_EQ(content.top, -169 * 23);
    EXPECT_EQ(content.bottom, 14 + 169 * (25 - 23));
}

TEST_F(ListTest, MouseGoesToTheViewAndKeysAreSwallowed) {
    AddPictures(10);
    Repaint();
    struct Case {
        const char* what;
        std::function<void()> act;
        UINT message;
        int focus;
    };
    auto at = [&](int x, int y) { return DesktopDriver::ScreenPointOf(list_.GetSafeHwnd(), x, y); };
    const Case cases[] = {
        {"left press on a cell", [&] { driver_.Press(at(200, 50).x, at(200, 50).y); }, WM_LBUTTONDOWN, 1},
        {"left release", [&] { driver_.Release(at(200, 50).x, at(200, 50).y); }, WM_LBUTTONUP, 1},
        {"right press in a gap", [&] { driver_.Press(at(170, 50).x, at(170, 50).y, MouseButton::Right); },
         WM_RBUTTONDOWN, -1},
        {"right release", [&] { driver_.Release(at(170, 50).x, at(170, 50).y, MouseButton::Right); },
         WM_RBUTTONUP, -1},
        {"move", [&] { driver_.MoveTo(at(30, 200).x, at(30, 200).y); }, WM_MOUSEMOVE, -1},
        {"right press on a cell", [&] { driver_.Press(at(30, 200).x, at(30, 200).y, MouseButton::Right); },
         WM_RBUTTONDOWN, 3},
        {"right release again", [&] { driver_.Release(at(30, 200).x, at(30, 200).y, MouseButton::Right); },
         WM_RBUTTONUP, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        site_.mouse.clear();
        c.act();
        driver_.RunUntilIdle();
        ASSERT_FALSE(site_.mouse.empty());
        EXPECT_EQ(site_.mouse.back().message, c.message);
        EXPECT_EQ(list_.GetFocusIndex(FALSE), c.focus);
    }
    site_.mouse.clear();
    driver_.DoubleClickAt(at(30, 30).x, at(30, 30).y);
    bool sawDouble = false;
    for (auto& m : site_.mouse)
        sawDouble = sawDouble || m.message == WM_LBUTTONDBLCLK;
    EXPECT_TRUE(sawDouble);
    EXPECT_EQ(site_.mouse.back().point, CPoint(30, 30));

    // Keys change nothing in the list: no scrolling, no focus change, nothing for the frame.
    list_.SetFocus();
    const int pos = list_.GetScrollPos(), focus = list_.GetFocusIndex(FALSE);
    frame_->commands.clear();
    for (int vk : {VK_DOWN, VK_NEXT, VK_END, VK_RETURN, VK_DELETE, int('A')})
        driver_.PressKey(vk);
    EXPECT_EQ(list_.GetScrollPos(), pos);
    EXPECT_EQ(list_.GetFocusIndex(FALSE), focus);
    EXPECT_TRUE(frame_->commands.empty());
    EXPECT_EQ(list_.SendMessage(WM_KEYDOWN, VK_DOWN, 0), 0);
}

TEST_F(ListTest, HeaderClicksSendSortCommandsThatSortTheStore) {
    const char* names[] = {"b.jpg", "c.bmp", "a.png"};
    const uint64_t sizes[] = {300, 100, 200};
    for (int i = 0; i < 3; ++i)
        list_.GetStore().AddItem(PictureRecord(names[i], 128, 96, RGB(9, 9, 9), sizes[i]), INT32_MAX);
    list_.SetViewMode(2);
    driver_.RunUntilIdle();
    auto* header = static_cast<CHeaderCtrl*>(list_.GetDlgItem(COwnerDrawListCtrl::kHeaderId));
    ASSERT_NE(header, nullptr);
    RECT hr{};
    header->GetWindowRect(&hr);
    EXPECT_EQ(hr.bottom - hr.top, 16);
    EXPECT_EQ(hr.right - hr.left, kWidth - 19);
    // The frame sorts as the main frame would.
    frame_->onCommand = [&](UINT id) {
        int key = -1;
        if (id >= COwnerDrawListCtrl::kCmdSortByName && id <= COwnerDrawListCtrl::kCmdSortByDate) {
            const int keys[] = {kSortByName, kSortByExtension, kSortBySize, kSortByDate};
            key = keys[id - COwnerDrawListCtrl::kCmdSortByName];
            site_.sortKey = key;
            SortRequest r;
            r.key = key;
            r.direction = kSortAscending;
            list_.GetStore().Sort(r);
        } else if (id == COwnerDrawListCtrl::kCmdReverseOrder) {
            SortRequest r;
            r.key = site_.sortKey;
            r.direction = GetSortDirection() ? kSortDescending : kSortAscending;
            list_.GetStore().Sort(r);
        }
        list_.GetStore().ApplyFilter(kFilterAll);
    };
    auto names_ = [&] {
        std::string out;
        list_.GetStore().Lock();
        for (int32_t id : list_.GetStore().GetShown())
            out += list_.GetStore().GetItem(id)->name + " ";
        list_.GetStore().Unlock();
        return out;
    };
    struct Case {
        const char* what;
        int column;
        std::vector<UINT> commands;
        std::string order;
    };
    site_.sortKey = kSortByDate;
    const Case cases[] = {
        {"name", 0, {COwnerDrawListCtrl::kCmdSortByName}, "a.png b.jpg c.bmp "},
        {"name again reverses", 0, {COwnerDrawListCtrl::kCmdReverseOrder}, "c.bmp b.jpg a.png "},
        {"size", 1, {COwnerDrawListCtrl::kCmdSortBySize}, "c.bmp a.png b.jpg "},
        {"type is the extension", 2, {COwnerDrawListCtrl::kCmdSortByExtension}, "c.bmp b.jpg a.png "},
        {"date", 3, {COwnerDrawListCtrl::kCmdSortByDate}, ""},
        {"picture information has no sort", 4, {}, ""},
    };
    int left = 0;
    const int* widths = CRenderDetail::ColumnWidths();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        left = 0;
        for (int i = 0; i < c.column; ++i)
            left += widths[i];
        frame_->commands.clear();
        driver_.Advance(2000); // not a double click
        driver_.ClickAt(hr.left + left + 20, hr.top + 8);
        EXPECT_EQ(frame_->commands, c.commands);
        if (!c.order.empty()) {
            EXPECT_EQ(names_(), c.order);
        }
    }
}

TEST_F(ListTest, ContextMenuIsTheFirstPopupOfMenu137WithoutTheStillSearch) {
    AddPictures(3);
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {"the first item", {VK_DOWN, VK_RETURN}, {32858}},
        {"the last item is the wallpaper one", {VK_UP, VK_RETURN}, {32861}},
        {"the still search's mnemonic finds nothing", {'E', VK_ESCAPE}, {}},
        {"escape", {VK_ESCAPE}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame_->commands.clear();
        bool shown = false;
        auto steps = std::make_shared<std::vector<int>>(c.keys);
        desktop_.WhenIdle([&, steps] {
            driver_.SetAutoRun(false);
            shown = CurrentMenuPopup() != nullptr;
            for (int vk : *steps)
                driver_.PressKey(vk);
        });
        // The view shows it on a right-button release, at the point in screen coordinates.
        list_.ShowContextMenu(DesktopDriver::ScreenPointOf(list_.GetSafeHwnd(), 50, 50));
        driver_.SetAutoRun(true);
        driver_.RunUntilIdle();
        EXPECT_TRUE(shown);
        EXPECT_EQ(frame_->commands, c.commands);
        EXPECT_EQ(CurrentMenuPopup(), nullptr);
    }
}

TEST_F(ListTest, DropFilesBlock) {
    const char list[] = "/a/b.jpg\0/c.bmp\0"; // with both terminators: 17 bytes
    HGLOBAL block = COwnerDrawListCtrl::BuildDropFiles(list, 17);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(GlobalSize(block), 20u + 17u + 2u);
    const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
    uint32_t header[5];
    std::memcpy(header, p, 20);
    EXPECT_EQ(header[0], 20u);
    EXPECT_EQ(header[1], 0u);
    EXPECT_EQ(header[2], 0u);
    EXPECT_EQ(header[3], 0u);
    EXPECT_EQ(header[4], 0u); // narrow characters
    EXPECT_EQ(std::memcmp(p + 20, list, 17), 0);
    EXPECT_EQ(p[37], 0);
    EXPECT_EQ(p[38], 0);
    GlobalUnlock(block);
    GlobalFree(block);
}

// A renderer that asks for a paint from inside its own.
class CNestingRenderer : public CListRenderer {
  public:
    int nested = -1;
    int draws = 0;
    void Draw(HDC dc, const RECT* clip, int itemIndex) override {
        ++draws;
        nested = m_list->Redraw();
    }
};

TEST_F(ListTest, APaintAskedForDuringAPaintIsSkipped) {
    auto renderer = std::make_unique<CNestingRenderer>();
    CNestingRenderer* r = renderer.get();
    list_.SetRenderer(std::move(renderer));
    EXPECT_EQ(list_.Redraw(), 1);
    EXPECT_EQ(r->draws, 1);
    EXPECT_EQ(r->nested, 0);
    EXPECT_GE(site_.painted, 1);
}

TEST_F(ListTest, PaintingRedrawsOnlyTheCellsThatMeetTheUpdateRegion) {
    AddPictures(9);
    Repaint();
    // Marks on the window itself: a paint that covered them would draw them over.
    HDC dc = list_.GetDC();
    HBRUSH mark = CreateSolidBrush(RGB(0, 255, 0));
    const RECT marks[] = {{300, 40, 310, 50}, {40, 200, 50, 210}};
    for (const RECT& m : marks)
        FillRect(dc, &m, mark);
    DeleteObject(mark);
    list_.ReleaseDC(dc);
    const CRect cell0 = list_.GetCellRect(0);
    list_.InvalidateRect(&cell0, FALSE);
    FillRect(dc = list_.GetDC(), &cell0, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    list_.ReleaseDC(dc);
    driver_.RunUntilIdle();
    EXPECT_EQ(Pixel(305, 45), RGB(0, 255, 0));
    EXPECT_EQ(Pixel(45, 205), RGB(0, 255, 0));
    EXPECT_EQ(Pixel(90, 80), RGB(200, 30, 30)); // cell 0 painted again
}

TEST_F(ListTest, ScrollingMovesThePixelsAndPaintsOnlyTheBandThatComesIn) {
    Resize(700, 600);
    for (int i = 0; i < 40; ++i)
        list_.GetStore().AddItem(
            PictureRecord("p" + std::to_string(i) + ".jpg", 128, 96, RGB(20 + 5 * i, 100, 255 - 5 * i)),
            INT32_MAX);
    list_.UpdateScrollBar();
    list_.SetItemFlags(4, kItemSelected, 2); // row 1: its frame comes up to the top
    list_.SetItemFlags(17, kItemSelected, 2);
    struct Case {
        const char* what;
        int code;
        int position;
    };
    const Case cases[] = {
        {"one row down", SB_LINEDOWN, 0},
        {"one row up", SB_LINEUP, 0},
        {"three rows down", SB_THUMBTRACK, 3},
        {"two rows up", SB_THUMBTRACK, 1},
    };
    const int pitch = 169;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Repaint();
        const int before = list_.GetScrollPos();
        // A mark inside row 2's first cell, where only moved pixels would carry it.
        HDC dc = list_.GetDC();
        HBRUSH mark = CreateSolidBrush(RGB(0, 255, 0));
        RECT m{100, 14 + 2 * pitch + 100, 104, 14 + 2 * pitch + 104};
        FillRect(dc, &m, mark);
        DeleteObject(mark);
        list_.ReleaseDC(dc);
        list_.Scroll(UINT(c.code), c.position);
        const int moved = list_.GetScrollPos() - before;
        ASSERT_NE(moved, 0);
        driver_.RunUntilIdle();
        const int y = 14 + 2 * pitch + 100 - moved * pitch;
        if (y >= 14 && y < kHeight) {
            EXPECT_EQ(Pixel(101, y + 1), RGB(0, 255, 0)) << "the mark moved with the pixels";
        }
        // Apart from the mark, what the scroll left is what a full paint draws.
        RECT all{0, 0, 700 - 19, kHeight};
        ::MapWindowPoints(list_.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&all), 2);
        const std::vector<COLORREF> scrolled = desktop_.ScreenPixels(all);
        Repaint();
        const std::vector<COLORREF> painted = desktop_.ScreenPixels(all);
        ASSERT_EQ(scrolled.size(), painted.size());
        size_t wrong = 0;
        for (size_t i = 0; i < scrolled.size(); ++i) {
            const int xx = int(i % size_t(700 - 19)), yy = int(i / size_t(700 - 19));
            if (scrolled[i] != painted[i] && !(xx >= 100 && xx < 104 && yy >= y && yy < y + 4))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0u);
    }
}
