// Files dragged from the thumbnail view onto the folder tree on the headless desktop: the
// tree's target hands them to its pane as a copy with Ctrl and as a move without.
#include "FolderTreeFixture.h"

#include "browser/shell/FolderDropTarget.h"
#include "browser/views/ThumbView.h"
#include "platform/ui/classlib/ResourceLibraries.h"
#include "platform/ui/system/DesktopInput.h"
#include "platform/ui/system/Keys.h"

#include <climits>

BEGIN_MESSAGE_MAP(CRecordingPane, CWnd)
ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

namespace {

::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FolderTreeEnvironment);

class ViewToTreeDragTest : public FolderTreeTest {
  protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        ASSERT_TRUE(target_.Register(&pane_, tree_.get()));
        pictures_ = LoadResourceLibrary("Mossgrave.dll");
        ASSERT_NE(pictures_, nullptr);
        viewFrame_ = new CFrameWnd;
        ASSERT_TRUE(viewFrame_->Create(nullptr, "view", WS_POPUP | WS_VISIBLE, CRect(560, 0, 1000, 400)));
        view_ = new CThumbView;
        view_->GetList().SetResourceModules(pictures_, AfxGetResourceHandle());
        ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 440, 400), viewFrame_,
                                  AFX_IDW_PANE_FIRST));
        viewFrame_->SetActiveView(view_);
        t_.Write("disk/pics/a.jpg");
        t_.Write("disk/pics/b.jpg");
        driver_.RunUntilIdle();
    }
    void TearDown() override {
        if (viewFrame_ && ::IsWindow(viewFrame_->GetSafeHwnd()))
            viewFrame_->DestroyWindow();
        driver_.RunUntilIdle();
        FolderTreeTest::TearDown();
    }
    // Shows the two files without a scan, a.jpg selected.
    void ShowPictures() {
        CItemStore& store = view_->GetList().GetStore();
        store.RemoveAll(1);
        view_->StopScan();
        for (const char* name : {"a.jpg", "b.jpg"}) {
            auto* item = new CItemInfo;
            item->name = name;
            if (std::string(name) == "a.jpg")
                item->flags |= kItemSelected;
            store.AddItem(item, INT_MAX);
        }
        view_->GetList().UpdateScrollBar();
        driver_.RunUntilIdle();
    }
    void Then(std::function<void()> step) { desktop_.WhenIdle(std::move(step)); }

    CFolderDropTarget target_;
    HINSTANCE pictures_ = nullptr;
    CFrameWnd* viewFrame_ = nullptr;
    CThumbView* view_ = nullptr;
};

TEST_F(ViewToTreeDragTest, FilesFromTheViewReachThePaneWithTheEffectOfTheKeys) {
    HTREEITEM empty = OnDisk({"Empty"});
    ASSERT_NE(empty, nullptr);
    const struct {
        std::vector<int> keys;
        LPARAM pending;
        UINT command;
    } cases[] = {{{}, 2, kDropAsCut}, {{VK_CONTROL}, 1, kDropAsCopy}};
    for (const auto& c : cases) {
        view_->OpenFolder(t_ / "disk/pics");
        ShowPictures();
        const POINT to = LabelPoint(empty);
        const CRect cell = view_->GetList().GetImageRect(0);
        const POINT from = DesktopDriver::ScreenPointOf(view_->GetList().GetSafeHwnd(), cell.CenterPoint().x,
                                                        cell.CenterPoint().y);
        pane_.notes.clear();
        pane_.pasted.clear();
        driver_.Advance(1000);
        Then([from] { DesktopMouseMove(POINT{from.x - 20, from.y + 10}); });
        Then([&, to] {
            for (int vk : c.keys)
                DesktopKey(vk, true);
            DesktopMouseMove(to);
        });
        Then([to] { DesktopMouseMove(POINT{to.x + 1, to.y}); });
        Then([to] { DesktopMouseButton(POINT{to.x + 1, to.y}, MouseButton::Left, false); });
        driver_.Press(from.x, from.y);
        for (int vk : c.keys)
            DesktopKey(vk, false);
        driver_.RunUntilIdle();
        const std::vector<UINT> codes = pane_.Codes();
        EXPECT_NE(std::find(codes.begin(), codes.end(), kDropOnItem), codes.end());
        EXPECT_NE(std::find(codes.begin(), codes.end(), c.command), codes.end()) << c.pending;
        for (const auto& n : pane_.notes)
            if (n.code == kDropPending) {
                EXPECT_EQ(n.value, c.pending);
            }
        EXPECT_EQ(pane_.pasted, std::vector<std::string>{t_ / "disk/pics/a.jpg"});
    }
}

} // namespace
