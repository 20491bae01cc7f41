// The slide list on the headless desktop: adding, the strip and its scroll bar, selection,
// cut, paste, moving by drag and undo, rotation, and the browser's notice after a turn.
#include "show/tests/ShowFixture.h"

#include "show/SlideWindow.h"

#include "platform/ui/system/DataObject.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace {

using showtest::ShowFixture;
using showtest::SlideName;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A window standing for the browser: it counts the commands it gets.
class CBrowserStandIn : public CWnd {
  public:
    std::vector<std::pair<WPARAM, LPARAM>> commands;

  protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.emplace_back(wParam, lParam);
        return TRUE;
    }
};

class SlideList : public ShowFixture {
  protected:
    // The view with `count` slides s0.bmp, s1.bmp, ...
    CRavendelView* WithSlides(int count, std::vector<std::string> args = {}) {
        CRavendelView* view = StartAndSettle(std::move(args));
        if (!view)
            return nullptr;
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(view->AddSlide(Bmp(SlideName("s", i)), -1));
        driver_.RunUntilIdle();
        return view;
    }
    std::vector<std::string> Names(const CRavendelView& view) {
        std::vector<std::string> out;
        for (const std::string& p : Paths(view))
            out.push_back(std::filesystem::path(p).stem().string());
        return out;
    }
    // The centre of slot `slot` in screen coordinates.
    POINT SlotCentre(CRavendelView& view, int slot) {
        const RECT r = CRavendelView::SlotRect(slot);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        view.ClientToScreen(&p);
        return p;
    }
};

TEST_F(SlideList, AddingMakesThumbnailsAndRefusesWhatCannotBeShown) {
    RecordingMessageBoxSink boxes;
    CRavendelView* view = StartAndSettle();
    ASSERT_NE(view, nullptr);
    // Wide, tall, and large (through the 640 x 640 step) pictures fit the 64 x 64 box.
    struct Case {
        int width, height;
        RECT fit;
    } cases[] = {
        {40, 30, {0, 8, 64, 56}},
        {30, 60, {16, 0, 48, 64}},
        {2000, 1500, {0, 8, 64, 56}},
        {2000, 800, {0, 19, 64, 44}},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".bmp";
        ASSERT_TRUE(view->AddSlide(Bmp(name, c.width, c.height), -1)) << name;
        const SlideRecord* s = view->GetSlide(view->GetSlideCount() - 1);
        EXPECT_EQ(s->width, c.width);
        EXPECT_EQ(s->height, c.height);
        EXPECT_EQ(s->pictureRect.left, c.fit.left) << name;
        EXPECT_EQ(s->pictureRect.top, c.fit.top) << name;
        EXPECT_EQ(s->pictureRect.right, c.fit.right) << name;
        EXPECT_EQ(s->pictureRect.bottom, c.fit.bottom) << name;
        CDib thumb;
        ASSERT_TRUE(thumb.Attach(s->thumbnail));
        EXPECT_EQ(thumb.GetWidth(), 64);
        EXPECT_EQ(thumb.GetHeight(), 64);
        EXPECT_EQ(thumb.GetBitCount(), 24);
        // Outside the picture the thumbnail is the grey it was filled with (row 0 is the
        // bottom row).
        if (c.fit.top > 0) {
            const BYTE* p = thumb.GetBits();
            EXPECT_EQ(p[0], 47);
            EXPECT_EQ(p[2], 47);
        }
        thumb.Detach();
    }
    EXPECT_EQ(boxes.Count(), 0u);
    ASSERT_TRUE(view->AddSlide(Bmp("timed.bmp"), 12));
    EXPECT_EQ(view->GetSlide(view->GetSlideCount() - 1)->duration, 12);

    const int count = view->GetSlideCount();
    const std::string missing = pictures_ / "gone.bmp";
    const std::string broken = pictures_ / "broken.jpg";
    fixtures::WriteFile(broken, {'n', 'o', 't'});
    // A bitmap whose header says it has no width.
    fixtures::Bytes flat = fixtures::MakeBmp(4, 4, 24);
    flat[18] = flat[19] = flat[20] = flat[21] = 0;
    const std::string empty = pictures_ / "empty.bmp";
    fixtures::WriteFile(empty, flat);
    const std::string other = pictures_ / "notes.txt";
    fixtures::WriteFile(other, {'x'});
    EXPECT_FALSE(view->AddSlide(missing, -1));
    EXPECT_FALSE(view->AddSlide(broken, -1));
    EXPECT_FALSE(view->AddSlide(empty, -1));
    EXPECT_FALSE(view->AddSlide(other, -1)) << "another extension: nothing, and no message";
    EXPECT_EQ(view->GetSlideCount(), count);
    auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "[ " + missing + " ] ファイルは存在しません。");
    EXPECT_EQ(shown[0].caption, "ファイル読み込みエラー");
    EXPECT_EQ(shown[0].type, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(shown[1].text,
              "[ " + broken + " ] ファイルは、\nサポートされている画像形式のファイルではありません。");
    EXPECT_EQ(shown[2].text.substr(0, empty.size() + 4), "[ " + empty + " ]");
}

TEST_F(SlideList, DroppedFilesAreTakenWhenTheFirstIsAPicture) {
    CRavendelView* view = StartAndSettle();
    ASSERT_NE(view, nullptr);
    const std::string a = Bmp("a.bmp"), text = pictures_ / "notes.txt", b = Jpeg("b.JPG");
    fixtures::WriteFile(text, {'x'});
    struct Case {
        std::vector<std::string> files;
        DROPEFFECT effect;
    } cases[] = {
        {{a, text, b}, DROPEFFECT_COPY},
        {{text, a}, DROPEFFECT_NONE},
        {{}, DROPEFFECT_NONE},
    };
    for (const Case& c : cases) {
        DataObject data;
        data.SetFiles(c.files);
        COleDataObject object;
        object.Attach(&data);
        EXPECT_EQ(view->OnDragEnter(&object, 0, CPoint(10, 10)), c.effect) << c.files.size();
        EXPECT_EQ(view->OnDragOver(&object, 0, CPoint(10, 10)), c.effect) << c.files.size();
        object.Detach();
    }
    DataObject data;
    data.SetFiles({a, text, b});
    COleDataObject object;
    object.Attach(&data);
    EXPECT_TRUE(view->OnDrop(&object, DROPEFFECT_COPY, CPoint(10, 10)));
    object.Detach();
    EXPECT_EQ(Paths(*view), (std::vector<std::string>{a, b}));
}

TEST_F(SlideList, TheStripScrollsAndItsRangeIsNeverNegative) {
    CRavendelView* view = WithSlides(2);
    ASSERT_NE(view, nullptr);
    int low = -1, high = -1;
    view->GetScrollBar()->GetRange(&low, &high);
    EXPECT_EQ(high, 0);
    // With fewer than four slides no scroll message moves the strip below 0.
    for (UINT code : {SB_LINERIGHT, SB_PAGERIGHT, SB_PAGELEFT, SB_LINELEFT, SB_THUMBTRACK}) {
        view->SendMessage(WM_HSCROLL, MAKEWPARAM(code, 3), 0);
        EXPECT_EQ(view->GetFirstVisible(), 0) << code;
    }
    for (int i = 2; i < 5; ++i)
        view->AddSlide(Bmp(SlideName("s", i)), -1);
    EXPECT_EQ(view->GetFirstVisible(), 0);
    // The sixth slide scrolls the strip so that slides 2 to 6 show.
    view->AddSlide(Bmp("s5.bmp"), -1);
    EXPECT_EQ(view->GetFirstVisible(), 1);
    view->AddSlide(Bmp("s6.bmp"), -1);
    view->AddSlide(Bmp("s7.bmp"), -1);
    EXPECT_EQ(view->GetFirstVisible(), 3);
    view->GetScrollBar()->GetRange(&low, &high);
    EXPECT_EQ(high, 4) << "count - 4: the last position shows four slides and the empty slot";
    struct Step {
        UINT code;
        int position;
        int first;
    } steps[] = {
        {SB_LINERIGHT, 0, 4}, {SB_LINERIGHT, 0, 4},  {SB_PAGELEFT, 0, 1},
        {SB_PAGELEFT, 0, 0},  {SB_LINELEFT, 0, 0},   {SB_PAGERIGHT, 0, 3},
        {SB_PAGERIGHT, 0, 4}, {SB_THUMBTRACK, 2, 2}, {SB_THUMBPOSITION, 9, 4},
    };
    for (const Step& s : steps) {
        view->SendMessage(WM_HSCROLL, MAKEWPARAM(s.code, s.position), 0);
        EXPECT_EQ(view->GetFirstVisible(), s.first) << s.code;
        EXPECT_EQ(view->GetScrollBar()->GetPos(), s.first);
    }
}

TEST_F(SlideList, ClicksSelectSlotsAndTheEmptySlotAfterTheLast) {
    CRavendelView* view = WithSlides(3);
    ASSERT_NE(view, nullptr);
    driver_.ClickAt(SlotCentre(*view, 1).x, SlotCentre(*view, 1).y);
    EXPECT_EQ(view->GetSelection(), 1);
    EXPECT_EQ(view->GetDragState(), CRavendelView::kDragIdle);
    driver_.ClickAt(SlotCentre(*view, 3).x, SlotCentre(*view, 3).y);
    EXPECT_EQ(view->GetSelection(), 3) << "the empty slot right after the last slide";
    driver_.ClickAt(SlotCentre(*view, 4).x, SlotCentre(*view, 4).y);
    EXPECT_EQ(view->GetSelection(), 3) << "beyond it nothing is selected";
    EXPECT_EQ(view->GetSelectedPath(), "");
    // Cut the first slide and paste it into the empty slot: it goes to the end.
    view->SetSelection(0);
    view->CutSlide();
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"s1", "s2"}));
    driver_.ClickAt(SlotCentre(*view, 2).x, SlotCentre(*view, 2).y);
    EXPECT_EQ(view->GetSelection(), 2);
    view->PasteSlide();
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"s1", "s2", "s0"}));
}

TEST_F(SlideList, EveryEditUndoesToWhereItWas) {
    const std::vector<std::string> all{"s0", "s1", "s2", "s3"};
    struct Case {
        const char* what;
        std::function<void(CRavendelView&)> edit;
        std::vector<std::string> after;
        std::vector<std::string> undone;
        bool heldAfterUndo;
    } cases[] = {
        {"cut",
         [](CRavendelView& v) {
             v.SetSelection(1);
             v.CutSlide();
         },
         {"s0", "s2", "s3"},
         all,
         false},
        // Undoing a paste puts the slide back into the cut buffer.
        {"paste",
         [](CRavendelView& v) {
             v.SetSelection(3);
             v.CutSlide();
             v.SetSelection(0);
             v.PasteSlide();
         },
         {"s3", "s0", "s1", "s2"},
         {"s0", "s1", "s2"},
         true},
        {"delete key",
         [this](CRavendelView& v) {
             v.SetSelection(2);
             driver_.PressKey(VK_DELETE);
         },
         {"s0", "s1", "s3"},
         all,
         false},
        {"shift+delete",
         [this](CRavendelView& v) {
             v.SetSelection(0);
             driver_.KeyDown(VK_SHIFT);
             driver_.PressKey(VK_DELETE);
             driver_.KeyUp(VK_SHIFT);
         },
         {"s1", "s2", "s3"},
         all,
         false},
        {"nothing selected",
         [](CRavendelView& v) {
             v.SetSelection(-1);
             v.CutSlide();
             v.PasteSlide();
         },
         all, all, false},
    };
    for (const Case& c : cases) {
        CRavendelView* view = WithSlides(4);
        ASSERT_NE(view, nullptr);
        view->SetFocus();
        c.edit(*view);
        driver_.RunUntilIdle();
        EXPECT_EQ(Names(*view), c.after) << c.what;
        Frame()->SendMessage(WM_COMMAND, ravendel::CMainFrame::kCmdUndo, 0);
        EXPECT_EQ(Names(*view), c.undone) << c.what;
        EXPECT_EQ(bool(view->HasCutSlide()), c.heldAfterUndo) << c.what;
        End();
    }
}

TEST_F(SlideList, DraggingASlideMovesItAndUndoRestoresBothPlaces) {
    CRavendelView* view = WithSlides(4);
    ASSERT_NE(view, nullptr);
    // Slide 1 onto slot 3.
    driver_.Drag(SlotCentre(*view, 0), SlotCentre(*view, 2), 4);
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"s1", "s2", "s0", "s3"}));
    EXPECT_EQ(view->GetUndoKind(), CRavendelView::kUndoMove);
    EXPECT_EQ(view->GetSelection(), 2);
    EXPECT_FALSE(view->HasCutSlide());
    view->Undo();
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"s0", "s1", "s2", "s3"}));
    EXPECT_FALSE(view->HasCutSlide()) << "no slide left behind in the cut buffer";
    EXPECT_EQ(view->GetUndoKind(), CRavendelView::kUndoNone);
    // Dropped outside every slot, the slide goes back to its place.
    POINT outside = SlotCentre(*view, 1);
    outside.y += 200;
    driver_.Drag(SlotCentre(*view, 1), outside, 4);
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"s0", "s1", "s2", "s3"}));
    EXPECT_EQ(view->GetDragState(), CRavendelView::kDragIdle);
}

TEST_F(SlideList, DraggingToTheRightEdgeScrollsOnTheTimer) {
    CRavendelView* view = WithSlides(8);
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    ASSERT_EQ(view->GetFirstVisible(), 0);
    RECT edge = CRavendelView::SlotRect(4);
    POINT p{edge.right + 4, (edge.top + edge.bottom) / 2};
    view->ClientToScreen(&p);
    POINT start = SlotCentre(*view, 0);
    driver_.Press(start.x, start.y);
    driver_.MoveTo(start.x + 5, start.y);
    driver_.MoveTo(p.x, p.y);
    EXPECT_EQ(view->GetFirstVisible(), 1) << "one step at once";
    EXPECT_EQ(view->GetDragState(), CRavendelView::kDragScrollRight);
    driver_.Advance(CRavendelView::kDragScrollMs);
    EXPECT_EQ(view->GetFirstVisible(), 2);
    driver_.Advance(CRavendelView::kDragScrollMs);
    EXPECT_EQ(view->GetFirstVisible(), 3) << "up to count - 4 (one slide is in the cut buffer)";
    driver_.Advance(CRavendelView::kDragScrollMs * 3);
    EXPECT_EQ(view->GetFirstVisible(), 3);
    driver_.MoveTo(SlotCentre(*view, 3).x, SlotCentre(*view, 3).y);
    driver_.Release(SlotCentre(*view, 3).x, SlotCentre(*view, 3).y);
    EXPECT_EQ(view->GetSlideCount(), 8);
    EXPECT_EQ(Names(*view)[6], "s0");
}

TEST_F(SlideList, TurningAPictureRewritesItAndTellsTheBrowser) {
    CBrowserStandIn browser;
    ASSERT_TRUE(browser.CreateEx(0, nullptr, "browser", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const std::string handle = "/h" + std::to_string(reinterpret_cast<uintptr_t>(browser.GetSafeHwnd()));
    CRavendelView* view = StartAndSettle({"/mqn", handle});
    ASSERT_NE(view, nullptr);
    const std::string bmp = Bmp("wide.bmp", 40, 20), jpg = Jpeg("wide.jpg", 48, 32);
    ASSERT_TRUE(view->AddSlide(bmp, -1));
    ASSERT_TRUE(view->AddSlide(jpg, -1));
    struct Case {
        int index;
        UINT command;
        int width, height;
    } cases[] = {
        {0, ravendel::CMainFrame::kCmdRotateLeft, 20, 40},
        {0, ravendel::CMainFrame::kCmdRotateHalf, 20, 40},
        {1, ravendel::CMainFrame::kCmdRotateRight, 32, 48},
    };
    size_t expected = 0;
    for (const Case& c : cases) {
        view->SetSelection(c.index);
        Frame()->SendMessage(WM_COMMAND, c.command, 0);
        const SlideRecord* s = view->GetSlide(c.index);
        EXPECT_EQ(s->width, c.width) << c.command;
        EXPECT_EQ(s->height, c.height) << c.command;
        HGLOBAL onDisk = CRavendelView::LoadPicture(s->path);
        CDib d;
        ASSERT_TRUE(d.Attach(onDisk));
        EXPECT_EQ(d.GetWidth(), c.width) << "the file itself is turned";
        d.Detach();
        DibFree(onDisk);
        ++expected;
        ASSERT_EQ(browser.commands.size(), expected);
        EXPECT_EQ(browser.commands.back(), (std::pair<WPARAM, LPARAM>{32808, 0}));
    }
    // A cut is forgotten after a turn.
    view->SetSelection(0);
    view->CutSlide();
    view->Undo();
    view->SetSelection(1);
    view->CutSlide();
    view->SetSelection(0);
    view->PasteSlide();
    view->SetSelection(0);
    view->RotateSlide(CRavendelView::kTurnHalf);
    EXPECT_EQ(view->GetUndoKind(), CRavendelView::kUndoNone);
    browser.DestroyWindow();
}

TEST_F(SlideList, AFailingWriterLeavesTheFileAndTheSlideAsTheyWere) {
    CBrowserStandIn browser;
    ASSERT_TRUE(browser.CreateEx(0, nullptr, "browser", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const std::string handle = "/h" + std::to_string(reinterpret_cast<uintptr_t>(browser.GetSafeHwnd()));
    RecordingMessageBoxSink boxes;
    CRavendelView* view = StartAndSettle({"/mqn", handle});
    ASSERT_NE(view, nullptr);
    const std::string bmp = Bmp("keep.bmp", 40, 20), jpg = Jpeg("keep.jpg", 48, 32);
    ASSERT_TRUE(view->AddSlide(bmp, -1));
    ASSERT_TRUE(view->AddSlide(jpg, -1));
    const std::string bmpBefore = ReadAll(bmp), jpgBefore = ReadAll(jpg);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 256; // no writer gets a whole picture out
    setrlimit(RLIMIT_FSIZE, &small);
    for (int i : {0, 1}) {
        view->SetSelection(i);
        view->RotateSlide(CRavendelView::kTurnRight);
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(ReadAll(bmp), bmpBefore);
    EXPECT_EQ(ReadAll(jpg), jpgBefore) << "the original is never deleted";
    EXPECT_EQ(view->GetSlide(0)->width, 40);
    EXPECT_EQ(view->GetSlide(1)->width, 48);
    EXPECT_TRUE(browser.commands.empty()) << "nothing changed, nothing to tell";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures_.path()), {}), 2)
        << "no partial file";
    // A turn of a slide scrolled out of sight repaints nothing and changes the file.
    for (int i = 0; i < 6; ++i)
        view->AddSlide(Bmp(SlideName("more", i)), -1);
    ASSERT_GT(view->GetFirstVisible(), 0);
    view->SetSelection(0);
    view->RotateSlide(CRavendelView::kTurnLeft);
    EXPECT_EQ(view->GetSlide(0)->width, 20);
    browser.DestroyWindow();
}

TEST_F(SlideList, WithoutTheBrowserNoNoticeIsSent) {
    CRavendelView* view = WithSlides(1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Frame()->GetCallerWindow(), nullptr);
    view->SetSelection(0);
    view->RotateSlide(CRavendelView::kTurnLeft); // must not send anywhere
    EXPECT_EQ(view->GetSlide(0)->width, 30);
}

} // namespace
