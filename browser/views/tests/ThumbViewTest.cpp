// The thumbnail view on the headless desktop: its folder scans with the real engine, the
// selection by mouse and keys, the rubber band, the right button, opening files, adding and
// refreshing items, and the setters of the main frame.
#include "ListFixture.h"

#include "browser/views/ThumbView.h"
#include "platform/base/Process.h"
#include "platform/base/ShellAssociations.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/system/MessageBox.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using listtest::CRecordingFrame;
using listtest::PictureRecord;

struct Started {
    std::vector<std::string> argv;
    std::string folder;
};

class ThumbViewTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 640, kHeight = 600;

    void SetUp() override {
        pictures_ = LoadResourceLibrary("Mossgrave.dll");
        menus_ = LoadResourceLibrary("Fenwright.dll");
        ASSERT_NE(pictures_, nullptr);
        ASSERT_NE(menus_, nullptr);
        AfxSetResourceHandle(menus_);
        frame_ = new CRecordingFrame;
        ASSERT_TRUE(frame_->Create(nullptr, "view", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight)));
        app_.m_pMainWnd = frame_;
        view_ = new CThumbView;
        view_->GetList().SetResourceModules(pictures_, menus_);
        ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), frame_,
                                  AFX_IDW_PANE_FIRST));
        frame_->SetActiveView(view_);
        renames_.clear();
        view_->SetRenameHandler([this](int index) { renames_.push_back(index); });
        SetProcessStarter([this](const ProcessStartRequest& request) {
            std::vector<std::string> argv{request.program};
            argv.insert(argv.end(), request.arguments.begin(), request.arguments.end());
            started_.push_back({argv, request.workingFolder});
            return ProcessStartResult::Started;
        });
        driver_.RunUntilIdle();
    }
    void TearDown() override {
        SetProcessStarter({});
        app_.m_pMainWnd = nullptr;
        if (::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow(); // the view goes with it
        driver_.RunUntilIdle();
    }

    COwnerDrawListCtrl& List() { return view_->GetList(); }
    // `count` records with thumbnails, shown in id order, without a scan.
    void AddRecords(int count) {
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "p%03d.jpg", i);
            List().GetStore().AddItem(PictureRecord(name), INT32_MAX);
        }
        List().UpdateScrollBar();
        List().Invalidate(FALSE);
        driver_.RunUntilIdle();
    }
    std::set<int> Selected() {
        std::set<int> out;
        for (int i = 0; i < List().GetItemCount(); ++i)
            if (List().GetItemFlags(i) & kItemSelected)
                out.insert(i);
        return out;
    }
    // Screen point of the centre of the picture of shown index `index` (visible).
    POINT PictureOf(int index) {
        const CRect r = List().GetImageRect(index - List().GetFirstVisibleIndex());
        return DesktopDriver::ScreenPointOf(List().GetSafeHwnd(), r.CenterPoint().x, r.CenterPoint().y);
    }
    POINT Client(int x, int y) { return DesktopDriver::ScreenPointOf(List().GetSafeHwnd(), x, y); }
    // A click that cannot pair with the one before into a double click.
    void Click(POINT p) {
        driver_.Advance(::GetDoubleClickTime() + 1);
        driver_.ClickAt(p.x, p.y);
    }
    void WithKeys(const std::vector<int>& keys, const std::function<void()>& act) {
        for (int k : keys)
            driver_.KeyDown(k);
        act();
        for (int k : keys)
            driver_.KeyUp(k);
    }
    // Runs the queue until the view has seen `scans` scan ends; the worker's post wakes it.
    void WaitForScans(int scans) {
        while (view_->GetFinishedScans() < scans) {
            MSG msg;
            if (!::GetMessage(&msg, nullptr, 0, 0))
                break;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        driver_.RunUntilIdle();
    }
    void WriteJpeg(const std::string& path, int w = 160, int h = 120) {
        ASSERT_TRUE(fixtures::WriteFile(path, fixtures::MakeJpeg(w, h)));
    }

    CWinApp app_{"ThumbViewTest"};
    HeadlessDesktop desktop_{1280, 1024, 32};
    DesktopDriver driver_{desktop_};
    HINSTANCE pictures_ = nullptr;
    HINSTANCE menus_ = nullptr;
    CRecordingFrame* frame_ = nullptr;
    CThumbView* view_ = nullptr;
    std::vector<int> renames_;
    std::vector<Started> started_;
};

TEST_F(ThumbViewTest, ClicksWithCtrlAndShiftSelectAsTheirRulesSay) {
    AddRecords(9);
    enum Act { Plain, Ctrl, Shift, CtrlShift, Empty };
    struct Step {
        Act act;
        int index;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::set<int> want;
    };
    const Case cases[] = {
        {"a click selects one", {{Plain, 0}}, {0}},
        {"another click moves the selection", {{Plain, 0}, {Plain, 4}}, {4}},
        {"shift selects from the last plain click", {{Plain, 1}, {Shift, 4}}, {1, 2, 3, 4}},
        {"shift backwards", {{Plain, 5}, {Shift, 2}}, {2, 3, 4, 5}},
        {"ctrl adds an unselected cell", {{Plain, 1}, {Ctrl, 3}}, {1, 3}},
        {"ctrl on a selected cell takes it away on release", {{Plain, 1}, {Ctrl, 3}, {Ctrl, 3}}, {1}},
        {"ctrl+shift adds the range", {{Plain, 7}, {Ctrl, 0}, {CtrlShift, 2}}, {0, 1, 2, 7}},
        {"a plain click on one of several selected keeps only it", {{Plain, 1}, {Shift, 3}, {Plain, 2}}, {2}},
        {"a click on empty space deselects all", {{Plain, 1}, {Shift, 3}, {Empty, 0}}, {}},
    };
    const CRect last = List().GetCellRect(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view_->DeselectAll();
        for (const Step& s : c.steps) {
            const POINT p = s.act == Empty ? Client(last.right + 20, last.bottom + 40) : PictureOf(s.index);
            switch (s.act) {
            case Ctrl:
                WithKeys({VK_CONTROL}, [&] { Click(p); });
                break;
            case Shift:
                WithKeys({VK_SHIFT}, [&] { Click(p); });
                break;
            case CtrlShift:
                WithKeys({VK_CONTROL, VK_SHIFT}, [&] { Click(p); });
                break;
            default:
                Click(p);
            }
        }
        EXPECT_EQ(Selected(), c.want);
    }
    EXPECT_TRUE(renames_.empty());
    // A plain click on the name of the one selected cell asks for a rename; on its
    // picture it does not.
    Click(PictureOf(4));
    Click(PictureOf(4));
    EXPECT_TRUE(renames_.empty());
    const CRect label = List().GetTextRect(4);
    Click(Client(label.CenterPoint().x, label.CenterPoint().y));
    EXPECT_EQ(renames_, std::vector<int>{4});
    EXPECT_EQ(Selected(), std::set<int>{4});
}

TEST_F(ThumbViewTest, KeysDeleteGoesToTheFrameAndSelectAllNoneInvertCoverHiddenItems) {
    AddRecords(4);
    driver_.ClickAt(PictureOf(0).x, PictureOf(0).y); // the view takes the focus on release
    EXPECT_EQ(::GetFocus(), view_->GetSafeHwnd());
    frame_->commands.clear();
    driver_.PressKey('A');
    driver_.PressKey(VK_DELETE);
    EXPECT_EQ(frame_->commands, std::vector<UINT>{CThumbView::kCmdDelete});
    // Items the filter hides count too.
    List().GetStore().AddItem(PictureRecord("hidden.bmp"), -1);
    EXPECT_EQ(view_->SelectAll(), 1);
    EXPECT_EQ(List().GetSelectedCount(), 5);
    EXPECT_EQ(view_->InvertSelection(), 1);
    EXPECT_EQ(List().GetSelectedCount(), 0);
    view_->InvertSelection();
    EXPECT_EQ(view_->DeselectAll(), 1);
    EXPECT_EQ(List().GetSelectedCount(), 0);
}

TEST_F(ThumbViewTest, TheBandSelectsTheCellsWhoseCentresItCoversFromEveryCorner) {
    AddRecords(12);
    // Rows 1 and 2, columns 0 and 1: from the left margin in the gap above row 1 to the gap
    // right of column 1 below row 2. The cells' centres decide; rows count in pitches.
    const CRect c3 = List().GetCellRect(3), c7 = List().GetCellRect(7);
    const int left = 4, right = c7.right + 2, top = c3.top - 7, bottom = c7.bottom + 7;
    ASSERT_EQ(List().HitTest(CPoint(left, top), FALSE), -1);
    ASSERT_EQ(List().HitTest(CPoint(right, bottom), FALSE), -1);
    const std::set<int> want{3, 4, 6, 7};
    struct Corner {
        const char* what;
        POINT from, to;
        std::vector<int> keys;
    } corners[] = {
        {"top left to bottom right", {left, top}, {right, bottom}, {}},
        {"bottom right to top left", {right, bottom}, {left, top}, {}},
        {"top right to bottom left", {right, top}, {left, bottom}, {}},
        {"bottom left to top right", {left, bottom}, {right, top}, {}},
        {"with ctrl the band still starts afresh", {left, top}, {right, bottom}, {VK_CONTROL}},
        {"with shift likewise", {left, top}, {right, bottom}, {VK_SHIFT}},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.what);
        view_->DeselectAll();
        List().SetItemFlags(0, kItemSelected, 2);
        WithKeys(c.keys, [&] {
            driver_.Advance(::GetDoubleClickTime() + 1);
            driver_.Drag(Client(c.from.x, c.from.y), Client(c.to.x, c.to.y));
        });
        EXPECT_EQ(Selected(), want);
        EXPECT_FALSE(view_->IsBandRunning());
    }
}

TEST_F(ThumbViewTest, TheBandIsDrawnOnTheListAndGoesAwayOnRelease) {
    AddRecords(12);
    const CRect c3 = List().GetCellRect(3), c7 = List().GetCellRect(7);
    const int left = 4, right = c7.right + 2, top = c3.top - 7, bottom = c7.bottom + 7;
    auto whiteOnTopEdge = [&] {
        int n = 0;
        for (int x = left; x <= right; ++x) {
            const POINT p = Client(x, top);
            n += (desktop_.ScreenPixel(p.x, p.y) & 0xFFFFFF) == 0xFFFFFF;
        }
        return n;
    };
    EXPECT_EQ(whiteOnTopEdge(), 0);
    driver_.Press(Client(left, top).x, Client(left, top).y);
    driver_.MoveTo(Client(right, bottom).x, Client(right, bottom).y);
    ASSERT_TRUE(view_->IsBandRunning());
    // A dash-dot line: more than half of the edge is white.
    EXPECT_GT(whiteOnTopEdge(), (right - left) / 2);
    // A repaint of the list keeps it.
    List().Invalidate(FALSE);
    driver_.RunUntilIdle();
    EXPECT_GT(whiteOnTopEdge(), (right - left) / 2);
    driver_.Release(Client(right, bottom).x, Client(right, bottom).y);
    EXPECT_EQ(whiteOnTopEdge(), 0);
    ::mkdir("test-artifacts", 0755);
    desktop_.WriteScreenPng("test-artifacts/thumbview-headless-band.png");
}

TEST_F(ThumbViewTest, TheBandCountsContentRowsAcrossScrollingAndScrollsAtTheBottomEdge) {
    AddRecords(30);
    const int columns = List().GetGridSize().cx;
    ASSERT_EQ(columns, 3);
    // One row scrolled away: the band over the first two visible rows is rows 1 and 2.
    driver_.Wheel(Client(100, 100).x, Client(100, 100).y, -1);
    ASSERT_EQ(List().GetFirstVisibleIndex(), 3);
    const CRect a = List().GetCellRect(0), b = List().GetCellRect(4);
    driver_.Drag(Client(4, a.top - 7), Client(b.right + 2, b.bottom + 7));
    EXPECT_EQ(Selected(), (std::set<int>{3, 4, 6, 7}));
    // Held within 10 pixels of the bottom edge, the list scrolls a row every 500 ms and
    // the band grows with it.
    view_->DeselectAll();
    CRect client;
    List().GetClientRect(&client);
    const POINT start = Client(4, a.top - 7);
    driver_.Advance(::GetDoubleClickTime() + 1);
    driver_.Press(start.x, start.y);
    driver_.MoveTo(Client(b.right + 2, client.bottom - 3).x, Client(b.right + 2, client.bottom - 3).y);
    const int firstBefore = List().GetFirstVisibleIndex();
    const std::set<int> before = Selected();
    driver_.Advance(499);
    EXPECT_EQ(List().GetFirstVisibleIndex(), firstBefore);
    driver_.Advance(1);
    EXPECT_EQ(List().GetFirstVisibleIndex(), firstBefore + columns);
    driver_.Advance(500);
    EXPECT_EQ(List().GetFirstVisibleIndex(), firstBefore + 2 * columns);
    const std::set<int> after = Selected();
    EXPECT_GT(after.size(), before.size());
    EXPECT_EQ(*after.begin(), 3); // the band still starts at the row it was pressed on
    // Back in the middle the timer stops.
    driver_.MoveTo(Client(b.right + 2, 200).x, Client(b.right + 2, 200).y);
    const int held = List().GetFirstVisibleIndex();
    driver_.Advance(1500);
    EXPECT_EQ(List().GetFirstVisibleIndex(), held);
    driver_.Release(Client(b.right + 2, 200).x, Client(b.right + 2, 200).y);
}

TEST_F(ThumbViewTest, TheRightButtonSelectsAndOnEmptySpaceDeselectsAll) {
    AddRecords(6);
    struct Case {
        const char* what;
        int index; // -1: empty space
        std::set<int> want;
    } cases[] = {
        {"an unselected cell becomes the only selection", 4, {4}},
        {"a selected cell keeps the selection", 1, {0, 1}},
        {"empty space deselects all", -1, {}},
    };
    const CRect last = List().GetCellRect(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view_->DeselectAll();
        List().SetItemFlags(0, kItemSelected, 2);
        List().SetItemFlags(1, kItemSelected, 2);
        const POINT p = c.index < 0 ? Client(last.right + 30, last.bottom + 30) : PictureOf(c.index);
        bool menu = false;
        desktop_.WhenIdle([&] {
            driver_.SetAutoRun(false);
            menu = CurrentMenuPopup() != nullptr;
            driver_.PressKey(VK_ESCAPE);
        });
        driver_.Advance(::GetDoubleClickTime() + 1);
        driver_.ClickAt(p.x, p.y, MouseButton::Right);
        driver_.SetAutoRun(true);
        driver_.RunUntilIdle();
        EXPECT_TRUE(menu) << "the release shows the list's context menu";
        EXPECT_EQ(Selected(), c.want);
    }
}

TEST_F(ThumbViewTest, ADoubleClickOpensWithTheAssociationAsOneArgumentOrSaysWhyNot) {
    TempFolder folder;
    WriteJpeg(folder / "a b;$(x).jpg");
    WriteJpeg(folder / "still.dvf");
    WriteJpeg(folder / "still.dcf");
    WriteJpeg(folder / "data.zq9qz");
    view_->OpenFolder(folder.path());
    WaitForScans(1);
    // A record whose file went since the scan.
    List().GetStore().AddItem(PictureRecord("gone.jpg"), INT32_MAX);
    List().UpdateScrollBar();
    // The programs of the associations exist (only a program that is there is started).
    TempFolder programs;
    const std::string viewer = programs / "viewer", preview = programs / "Hollisard";
    for (const std::string& p : {viewer, preview}) {
        std::ofstream(p) << "#!/bin/sh\n";
        ::chmod(p.c_str(), 0755);
    }
    SetOpenCommand(".jpg", viewer + " --new %U");
    RecordingMessageBoxSink boxes;
    auto indexOf = [&](const std::string& name) {
        for (int i = 0; i < List().GetItemCount(); ++i) {
            CItemStore& s = List().GetStore();
            if (s.GetItem(*s.GetPosition(i, s.GetShown()))->name == name)
                return i;
        }
        return -1;
    };
    struct Case {
        const char* what;
        std::string name;
        std::string dvf; // the .dvf association; empty: none
        std::vector<std::string> argv;
        std::string message;
    } cases[] = {
        {"a picture with its viewer, the name one argument",
         "a b;$(x).jpg",
         "",
         {viewer, "--new", folder / "a b;$(x).jpg"},
         ""},
        {"a still with the preview program",
         "still.dvf",
         preview,
         {preview, folder / "still.dvf"},
         ""},
        {"a still without an association runs nothing",
         "still.dvf",
         "",
         {},
         "アプリケーションの起動に失敗しました。"},
        {"a .dcf does nothing", "still.dcf", preview, {}, ""},
        {"a file that went", "gone.jpg", "", {}, "指定されたファイルは見つかりませんでした。"},
        {"a type no program opens", "data.zq9qz", "", {}, "アプリケーションの起動に失敗しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOpenCommand(".dvf", c.dvf);
        started_.clear();
        boxes.Clear();
        const int index = indexOf(c.name);
        ASSERT_GE(index, 0);
        List().EnsureVisible(index);
        driver_.RunUntilIdle();
        driver_.Advance(::GetDoubleClickTime() + 1);
        driver_.DoubleClickAt(PictureOf(index).x, PictureOf(index).y);
        if (c.argv.empty()) {
            EXPECT_TRUE(started_.empty());
        } else {
            ASSERT_EQ(started_.size(), 1u);
            EXPECT_EQ(started_[0].argv, c.argv);
        }
        if (c.message.empty()) {
            EXPECT_EQ(boxes.Count(), 0u);
        } else {
            ASSERT_EQ(boxes.Count(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, c.message);
        }
    }
    SetOpenCommand(".jpg", "");
    SetOpenCommand(".dvf", "");
}

// The open-with command takes the first selected item in the shown order and, unlike the
// double click, gives the program no working folder.
TEST_F(ThumbViewTest, OpenWithProgramOpensTheFirstSelectedItemWithoutAWorkingFolder) {
    TempFolder folder, programs;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        WriteJpeg(folder / name);
    view_->OpenFolder(folder.path());
    WaitForScans(1);
    const std::string viewer = programs / "viewer";
    std::ofstream(viewer) << "#!/bin/sh\n";
    ::chmod(viewer.c_str(), 0755);
    SetOpenCommand(".jpg", viewer + " %1");
    view_->OpenWithProgram();
    EXPECT_TRUE(started_.empty()) << "nothing selected, nothing opened";

    List().SetItemFlags(2, kItemSelected, 2);
    List().SetItemFlags(1, kItemSelected, 2);
    view_->OpenWithProgram();
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].argv, (std::vector<std::string>{viewer, folder / "b.jpg"}));
    EXPECT_EQ(started_[0].folder, "");

    started_.clear();
    driver_.Advance(::GetDoubleClickTime() + 1);
    driver_.DoubleClickAt(PictureOf(1).x, PictureOf(1).y);
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].folder, folder.path()) << "a double click opens in the folder";
    SetOpenCommand(".jpg", "");
}

TEST_F(ThumbViewTest, TheScanFillsTheListAndItsEndRepaintsTheCells) {
    TempFolder folder;
    for (int i = 0; i < 5; ++i)
        WriteJpeg(folder / ("IM00000" + std::to_string(i) + ".JPG"), 200 + 10 * i, 150);
    ASSERT_EQ(view_->OpenFolder(folder.path()), kEngineStarted);
    EXPECT_EQ(view_->GetCurrentFolder(), folder.path());
    WaitForScans(1);
    ASSERT_EQ(List().GetItemCount(), 5);
    {
        CItemStore& s = List().GetStore();
        for (auto& [id, r] : s.GetItems()) {
            EXPECT_EQ(r->state, kThumbDone) << r->name;
            EXPECT_EQ(r->kind, 1);
        }
    }
    // The cells show pictures: the middle of the first picture is neither the list's
    // background nor one flat colour across the picture.
    const CRect image = List().GetImageRect(0);
    std::set<COLORREF> colours;
    for (int x = image.left + 10; x < image.right - 10; x += 7) {
        const POINT p = Client(x, image.CenterPoint().y);
        colours.insert(desktop_.ScreenPixel(p.x, p.y) & 0xFFFFFF);
    }
    EXPECT_EQ(colours.count(COwnerDrawListCtrl::kBackground), 0u);
    EXPECT_GT(colours.size(), 3u);

    // The same folder again: the records stay (no second copy of each), marks go.
    List().GetStore().GetItems().begin()->second->flags |= kItemFound;
    WriteJpeg(folder / "IM000009.JPG");
    view_->OpenFolder(folder.path());
    WaitForScans(2);
    EXPECT_EQ(List().GetItemCount(), 6);
    EXPECT_EQ(List().GetTotalCount(), 6);
    for (auto& [id, r] : List().GetStore().GetItems())
        EXPECT_EQ(r->flags & kItemFound, 0u);

    // Another folder drops every record first; the "selected" filter goes back to all.
    TempFolder other;
    WriteJpeg(other / "x.jpg");
    view_->SetFilter(kFilterSelected);
    frame_->commands.clear();
    view_->OpenFolder(other.path());
    EXPECT_EQ(frame_->commands, std::vector<UINT>{CThumbView::kCmdFilterAll});
    EXPECT_EQ(view_->GetFilter(), kFilterAll);
    WaitForScans(3);
    EXPECT_EQ(List().GetTotalCount(), 1);
    EXPECT_EQ(List().GetItemCount(), 1);
    ::mkdir("test-artifacts", 0755);
    desktop_.WriteScreenPng("test-artifacts/thumbview-headless-scan.png");
}

TEST_F(ThumbViewTest, AddFileAndRefreshFilesMakeRecordsFromTheFiles) {
    TempFolder folder;
    WriteJpeg(folder / "a.jpg", 200, 100);
    view_->OpenFolder(folder.path());
    WaitForScans(1);
    ASSERT_EQ(List().GetItemCount(), 1);
    WriteJpeg(folder / "b.jpg", 100, 200);
    EXPECT_EQ(view_->AddFile("", TRUE, -1), 1);
    EXPECT_EQ(List().GetTotalCount(), 1);
    const int id = view_->AddFile("b.jpg", TRUE, -1);
    ASSERT_GE(id, 0);
    CItemStore& s = List().GetStore();
    ASSERT_EQ(List().GetItemCount(), 2);
    CItemInfo* b = s.GetItem(id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "b.jpg");
    EXPECT_EQ(b->kind, 1);
    ASSERT_NE(b->thumbnail, nullptr);
    EXPECT_NE(b->thumbnail->dib, nullptr);
    EXPECT_GT(b->thumbnail->height, b->thumbnail->width);
    // A file that cannot be made into a record still gets its name, as an icon item.
    const int gone = view_->AddFile("missing.jpg", FALSE, 0);
    ASSERT_GE(gone, 0);
    EXPECT_EQ(s.GetItem(gone)->name, "missing.jpg");
    EXPECT_EQ(s.GetItem(gone)->kind, -1);
    EXPECT_EQ(*s.GetShown().begin(), gone);

    // RefreshFiles: out of range and a missing file for the name change fail.
    EXPECT_EQ(view_->RefreshFiles(3, folder / "b.jpg", -1), 0);
    EXPECT_EQ(view_->RefreshFiles(-1, folder / "b.jpg", -1), 0);
    EXPECT_EQ(view_->RefreshFiles(2, folder / "nothere.jpg", CThumbView::kRefreshName), 0);
    // b.jpg (index 2) was renamed and rewritten wider and larger.
    ASSERT_EQ(::rename((folder / "b.jpg").c_str(), (folder / "c.jpg").c_str()), 0);
    WriteJpeg(folder / "c.jpg", 400, 100);
    EXPECT_EQ(view_->RefreshFiles(2, folder / "c.jpg", CThumbView::kRefreshName), 1);
    EXPECT_EQ(b->name, "c.jpg");
    EXPECT_GT(b->thumbnail->height, b->thumbnail->width) << "the picture is only reloaded with bit 1";
    EXPECT_EQ(
        view_->RefreshFiles(2, folder / "c.jpg", CThumbView::kRefreshPicture | CThumbView::kRefreshFileData),
        1);
    EXPECT_GT(b->thumbnail->width, b->thumbnail->height);
    EXPECT_EQ(b->GetSize(), uint64_t(std::filesystem::file_size(folder / "c.jpg")));
    // A paint after the swap shows the new holder.
    List().Invalidate(FALSE);
    driver_.RunUntilIdle();
    // A picture that can no longer be read leaves an icon item, not a stale picture.
    ASSERT_EQ(::unlink((folder / "c.jpg").c_str()), 0);
    EXPECT_EQ(view_->RefreshFiles(2, folder / "c.jpg", CThumbView::kRefreshPicture), 1);
    EXPECT_EQ(b->kind, -1);
    ASSERT_NE(b->thumbnail, nullptr);
    EXPECT_EQ(b->thumbnail->dib, nullptr);
    List().Invalidate(FALSE);
    driver_.RunUntilIdle();
}

TEST_F(ThumbViewTest, TheSettersReachTheListAndTheSettingsRecord) {
    AddRecords(3);
    List().GetStore().AddItem(PictureRecord("z.bmp"), INT32_MAX);
    struct Case {
        int side, sizeIndex;
    } sizes[] = {{128, 0}, {96, 1}, {64, 2}, {48, 3}, {32, 4}, {100, 4}};
    for (const Case& c : sizes) {
        view_->SetThumbSize(c.side);
        EXPECT_EQ(List().GetSizeIndex(), c.sizeIndex) << c.side;
    }
    struct Mode {
        int mode, want;
    } modes[] = {{2, 2}, {1, 1}, {0, 0}, {3, 0}, {-1, 0}};
    for (const Mode& m : modes) {
        view_->SetViewMode(m.mode);
        EXPECT_EQ(List().GetViewMode(), m.want) << m.mode;
    }
    view_->SetFilter(kFilterBmp);
    EXPECT_EQ(List().GetItemCount(), 1);
    view_->SetFilter(9);
    EXPECT_EQ(view_->GetFilter(), kFilterBmp);
    view_->SetFilter(kFilterAll);
    EXPECT_EQ(List().GetItemCount(), 4);
    view_->SortBy(kSortByExtension);
    view_->SetSortDirection(0);
    EXPECT_EQ(view_->GetListSortKey(), kSortByExtension);
    {
        CItemStore& s = List().GetStore();
        EXPECT_EQ(s.GetItem(*s.GetShown().begin())->name, "p002.jpg"); // descending by extension
    }
    view_->ToggleSortOrder();
    EXPECT_EQ(view_->GetSortAscending(), 1);
    ThumbViewSettings settings;
    view_->GetViewSettings(settings);
    EXPECT_EQ(settings.width, kWidth);
    EXPECT_EQ(settings.height, kHeight);
    EXPECT_NE(settings.background, nullptr);
    EXPECT_EQ(settings.sortKey, kSortByExtension);
    EXPECT_EQ(settings.ascending, 1);
    EXPECT_EQ(settings.filter, kFilterAll);
    EXPECT_EQ(settings.viewMode, 0);
    // The private messages are answered 0.
    for (UINT m : {0x8100u, 0x8102u, 0x8103u})
        EXPECT_EQ(view_->SendMessage(m, 1, 2), 0);
}

} // namespace
