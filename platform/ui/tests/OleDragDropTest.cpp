// The class library's drag source, data source, data object and drop target, driven by
// injected input on the headless desktop as a file view and a tool bar use them.
#include "platform/base/Memory.h"
#include "platform/ui/classlib/OleDataObject.h"
#include "platform/ui/classlib/OleDataSource.h"
#include "platform/ui/classlib/OleDropSource.h"
#include "platform/ui/classlib/OleDropTarget.h"
#include "platform/ui/classlib/View.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

namespace {

const Strings kFiles = {"/card/DCIM/100XXXXX/A.JPG", "/card/DCIM/100XXXXX/B.JPG"};
const char* const kPrivate = "Test thumbnail info";

Strings FilesOf(HGLOBAL h) {
    Strings out = h ? ReadDropFilesBlock(GlobalLock(h), GlobalSize(h)) : Strings{};
    if (h) {
        GlobalUnlock(h);
        GlobalFree(h);
    }
    return out;
}

// Cancels on Escape or the right button, goes on while the left one is down, else drops.
class CFileSource : public COleDropSource {
  public:
    SCODE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape || (keys & MK_RBUTTON))
            return DRAGDROP_S_CANCEL;
        if (keys & MK_LBUTTON)
            return S_OK;
        return DRAGDROP_S_DROP;
    }
};

// A press offers the files under CF_HDROP and a private format, each its own block.
class CSourceWnd : public CWnd {
  public:
    DROPEFFECT effect = 0xFF;
    Strings seen;
    CFileSource source;

  protected:
    void OnLButtonDown(UINT, CPoint point) {
        COleDataSource data;
        data.CacheGlobalData(CF_HDROP, MakeDropFilesBlock(kFiles));
        data.CacheGlobalData(CLIPFORMAT(RegisterClipboardFormat(kPrivate)), MakeDropFilesBlock(kFiles));
        ClientToScreen(&point);
        const RECT start{point.x - 5, point.y - 5, point.x + 5, point.y + 5};
        SetCapture();
        effect = data.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &start, &source);
    }
    void OnLButtonUp(UINT, CPoint) { seen.push_back("LBUTTONUP"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSourceWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// A view that takes files as the file view does: nothing on entering, move without keys,
// copy with Ctrl, link with Ctrl and Shift.
class CFilesView : public CView {
  public:
    COleDropTarget target;
    Strings log;
    Strings dropped;

    DROPEFFECT OnDragEnter(COleDataObject*, DWORD, CPoint p) override {
        log.push_back("enter " + Where(p));
        return DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keys, CPoint) override {
        if (!data->IsDataAvailable(CF_HDROP))
            return DROPEFFECT_NONE;
        if ((keys & MK_CONTROL) && (keys & MK_SHIFT))
            return DROPEFFECT_LINK;
        return keys & MK_CONTROL ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    void OnDragLeave() override { log.push_back("leave"); }
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint p) override {
        log.push_back("drop " + std::to_string(effect) + " " + Where(p));
        dropped = FilesOf(data->GetGlobalData(CF_HDROP));
        const Strings priv = FilesOf(data->GetGlobalData(CLIPFORMAT(RegisterClipboardFormat(kPrivate))));
        EXPECT_EQ(priv, kFiles) << "the private format has its own copy of the block";
        return TRUE;
    }

  private:
    static std::string Where(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
};

// A tool bar's target: copy over its button rectangle for a global-memory file list.
class CToolTarget : public COleDropTarget {
  public:
    RECT button{10, 10, 60, 60};
    Strings dropped;
    DROPEFFECT OnDragEnter(CWnd* w, COleDataObject* d, DWORD k, CPoint p) override { return OnDragOver(w, d, k, p); }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint p) override {
        FORMATETC fe;
        fe.cfFormat = CF_HDROP;
        const bool in = p.x >= button.left && p.x < button.right && p.y >= button.top && p.y < button.bottom;
        return in && data->IsDataAvailable(CF_HDROP, &fe) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
        dropped = FilesOf(data->GetGlobalData(CF_HDROP));
        return TRUE;
    }
};

class OleDragDrop : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(source.CreateEx(0, nullptr, "source", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
        view = new CFilesView; // views delete themselves
        ASSERT_TRUE(view->CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, 300, 0, 200, 200, nullptr, nullptr));
        ASSERT_TRUE(view->target.Register(view));
        ASSERT_TRUE(bar.CreateEx(0, nullptr, "bar", WS_POPUP | WS_VISIBLE, 0, 300, 200, 100, nullptr, nullptr));
        ASSERT_TRUE(tool.Register(&bar));
        driver.RunUntilIdle();
    }
    void Then(std::function<void()> step) { desktop.WhenIdle(std::move(step)); }
    void Move(int x, int y) {
        Then([x, y] { DesktopMouseMove(POINT{x, y}); });
    }
    void Release(int x, int y) {
        Then([x, y] { DesktopMouseButton(POINT{x, y}, MouseButton::Left, false); });
    }

    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    CSourceWnd source;
    CFilesView* view = nullptr;
    CWnd bar;
    CToolTarget tool;
};

TEST_F(OleDragDrop, AReleaseInsideTheStartSquareStartsNoDrag) {
    Move(53, 52);
    Release(53, 52);
    driver.Press(50, 50);
    EXPECT_EQ(source.effect, DROPEFFECT_NONE);
    EXPECT_EQ(view->log, Strings{});
    EXPECT_EQ(source.seen, Strings{}) << "the release was the drag's";
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(OleDragDrop, FilesGoToTheViewWithTheEffectOfTheKeys) {
    struct Case {
        std::vector<int> keys;
        DROPEFFECT effect;
    } cases[] = {{{}, DROPEFFECT_MOVE}, {{VK_CONTROL}, DROPEFFECT_COPY}, {{VK_CONTROL, VK_SHIFT}, DROPEFFECT_LINK}};
    for (const Case& c : cases) {
        view->log.clear();
        driver.Advance(1000); // no double click
        Move(60, 60); // leaves the start square
        Move(350, 40);
        Then([&] {
            for (int vk : c.keys)
                DesktopKey(vk, true);
        });
        Move(360, 50);
        Release(360, 50);
        driver.Press(50, 50);
        for (int vk : c.keys)
            DesktopKey(vk, false);
        driver.RunUntilIdle();
        EXPECT_EQ(source.effect, c.effect);
        EXPECT_EQ(view->log, (Strings{"enter 50,40", "drop " + std::to_string(c.effect) + " 60,50"}));
        EXPECT_EQ(view->dropped, kFiles);
    }
}

TEST_F(OleDragDrop, TheToolBarTakesFilesOnItsButtonOnly) {
    for (bool onButton : {false, true}) {
        tool.dropped.clear();
        driver.Advance(1000); // no double click
        const int x = onButton ? 30 : 120, y = 330;
        Move(60, 60);
        Move(x, y);
        Release(x, y);
        driver.Press(50, 50);
        EXPECT_EQ(source.effect, onButton ? DROPEFFECT_COPY : DROPEFFECT_NONE);
        EXPECT_EQ(tool.dropped, onButton ? kFiles : Strings{});
    }
}

TEST_F(OleDragDrop, TheRightButtonCancelsAndARevokedViewIsLeftAlone) {
    Move(60, 60);
    Move(350, 40);
    Then([] { DesktopMouseButton(POINT{350, 40}, MouseButton::Right, true); });
    driver.Press(50, 50);
    DesktopMouseButton(POINT{350, 40}, MouseButton::Right, false);
    DesktopMouseButton(POINT{350, 40}, MouseButton::Left, false);
    driver.RunUntilIdle();
    EXPECT_EQ(source.effect, DROPEFFECT_NONE);
    EXPECT_EQ(view->log, (Strings{"enter 50,40", "leave"}));

    view->log.clear();
    driver.Advance(1000); // no double click
    Move(60, 60);
    Move(350, 40);
    Then([&] { view->target.Revoke(); });
    Move(360, 50);
    Release(360, 50);
    driver.Press(50, 50);
    EXPECT_EQ(source.effect, DROPEFFECT_NONE);
    EXPECT_EQ(view->log, (Strings{"enter 50,40"}));
    EXPECT_TRUE(view->target.Register(view)) << "registered again once revoked";
}

TEST(OleDataSource, TheClipboardTakesEveryFormatAndGivesThemBack) {
    char tmpl[] = "/tmp/mqoleclip.XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string oldValue = old ? old : "";
    setenv("XDG_RUNTIME_DIR", tmpl, 1);
    {
        HeadlessDesktop desktop;
        COleDataSource data;
        const CLIPFORMAT priv = CLIPFORMAT(RegisterClipboardFormat(kPrivate));
        data.CacheGlobalData(CF_HDROP, MakeDropFilesBlock(kFiles));
        data.CacheGlobalData(priv, MakeDropFilesBlock({"/x.jpg"}));
        FORMATETC other;
        other.tymed = 4; // not global memory: refused, the block stays ours
        HGLOBAL kept = MakeDropFilesBlock({"/y.jpg"});
        data.CacheGlobalData(CF_TEXT, kept, &other);
        GlobalFree(kept);
        data.SetClipboard();
        COleDataSource::FlushClipboard();

        COleDataObject got;
        ASSERT_TRUE(got.AttachClipboard());
        EXPECT_TRUE(got.IsDataAvailable(CF_HDROP));
        EXPECT_FALSE(got.IsDataAvailable(CF_TEXT));
        EXPECT_FALSE(got.IsDataAvailable(CF_HDROP, &other));
        EXPECT_EQ(FilesOf(got.GetGlobalData(CF_HDROP)), kFiles);
        EXPECT_EQ(FilesOf(got.GetGlobalData(priv)), Strings{"/x.jpg"});
        Strings formats;
        FORMATETC fe;
        got.BeginEnumFormats();
        while (got.GetNextFormat(&fe))
            formats.push_back(std::to_string(fe.cfFormat));
        EXPECT_EQ(formats, (Strings{std::to_string(CF_HDROP), std::to_string(priv)}));
    }
    if (old)
        setenv("XDG_RUNTIME_DIR", oldValue.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    (void)!system((std::string("rm -rf '") + tmpl + "'").c_str());
}

} // namespace
