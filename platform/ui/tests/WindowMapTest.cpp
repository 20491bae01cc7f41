// The window map that tests driving a real program from outside read: the visible windows
// with their screen rectangles and escaped texts, written only when it changed, and
// removed with the writer.
#include "RecordingWindow.h"

#include "platform/base/tests/TempFolder.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/system/WindowMap.h"

#include <gtest/gtest.h>

#include <filesystem>

using test::MakeWindow;

namespace {

std::string Line(HWND h, HWND parent, const std::string& cls, int id, const std::string& text, int l, int t,
                 int r, int b) {
    return std::to_string(HandleValue(h)) + "\t" + std::to_string(HandleValue(parent)) + "\t" + cls + "\t" +
           std::to_string(id) + "\t" + text + "\t" + std::to_string(l) + "\t" + std::to_string(t) + "\t" +
           std::to_string(r) + "\t" + std::to_string(b) + "\n";
}

class WindowMap : public ::testing::Test {
  protected:
    void SetUp() override { test::RegisterRecordingClass(); }
    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
};

TEST_F(WindowMap, ListsVisibleWindowsOnTheScreenWithTheirTextsEscaped) {
    HWND top = MakeWindow("Top\tone", WS_POPUP | WS_VISIBLE, 10, 20, 300, 200);
    HWND child = MakeWindow("a\nb\\c\r", WS_CHILD | WS_VISIBLE, 5, 6, 50, 40, top, 7);
    HWND grand = MakeWindow("grand", WS_CHILD | WS_VISIBLE, 1, 2, 10, 10, child, 9);
    HWND hidden = MakeWindow("hidden", WS_CHILD, 100, 100, 20, 20, top, 8);
    MakeWindow("under hidden", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, hidden, 10);
    MakeWindow("hidden top", WS_POPUP, 0, 0, 5, 5);
    const std::string expected = Line(top, nullptr, "Recording", 0, "Top\\tone", 10, 20, 310, 220) +
                                 Line(child, top, "Recording", 7, "a\\nb\\\\c\\r", 15, 26, 65, 66) +
                                 Line(grand, child, "Recording", 9, "grand", 16, 28, 26, 38);
    EXPECT_EQ(ui::DescribeVisibleWindows(), expected);

    // A move, a new text and a window shown all show in the next description.
    SetWindowPos(top, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowText(grand, "moved");
    ShowWindow(hidden, SW_SHOWNA);
    const std::string after = ui::DescribeVisibleWindows();
    EXPECT_NE(after.find(Line(grand, child, "Recording", 9, "moved", 46, 58, 56, 68)), std::string::npos) << after;
    EXPECT_NE(after.find("\tunder hidden\t"), std::string::npos) << after;
    EXPECT_EQ(after.find("hidden top"), std::string::npos) << after;
}

TEST_F(WindowMap, TheWriterReplacesTheFileOnlyWhenTheTreeChangedAndRemovesItAtTheEnd) {
    TempFolder dir;
    const std::string path = dir / "1234.map";
    HWND top = MakeWindow("one", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    {
        ui::WindowMapWriter writer(path);
        EXPECT_TRUE(writer.Update()) << "the first look writes";
        EXPECT_EQ(ReadAll(path), ui::DescribeVisibleWindows());
        EXPECT_FALSE(writer.Update()) << "nothing changed";
        SetWindowText(top, "two");
        EXPECT_TRUE(writer.Update());
        EXPECT_NE(ReadAll(path).find("\ttwo\t"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(path + ".new")) << "no temporary file stays";
        DestroyWindow(top);
        EXPECT_TRUE(writer.Update());
        EXPECT_EQ(ReadAll(path), "") << "no window, an empty map";
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "the writer took its map away";

    ui::WindowMapWriter nowhere(dir / "missing/1.map");
    EXPECT_FALSE(nowhere.Update()) << "a folder that is not there is no failure of the program";
}

} // namespace
