// The drawn message box: its buttons, keys and answers, boxes asked for by a worker
// thread, and a picture of each kind.
#include "platform/ui/tests/Artifacts.h"
#include "platform/ui/tests/ControlHost.h"

#include "platform/ui/classlib/DialogNavigation.h"
#include "platform/ui/classlib/DrawnMessageBox.h"
#include "platform/ui/system/ModalLoop.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

struct Answer {
    const char* name;
    UINT type;
    std::function<void(DesktopDriver&, HWND)> act;
    int expected;
};

void ClickButton(DesktopDriver& d, HWND box, int id) {
    HWND b = GetDlgItem(box, id);
    ASSERT_TRUE(b) << id;
    POINT p = DesktopDriver::ScreenPointOf(b, 10, 10);
    d.ClickAt(p.x, p.y);
}

TEST(DrawnMessageBox, ButtonsAndKeysGiveTheDocumentedAnswers) {
    const Answer cases[] = {
        {"ok by return", MB_OK, [](DesktopDriver& d, HWND) { d.PressKey(VK_RETURN); }, IDOK},
        {"ok by escape", MB_OK | MB_ICONINFORMATION, [](DesktopDriver& d, HWND) { d.PressKey(VK_ESCAPE); },
         IDOK},
        {"cancel by escape", MB_OKCANCEL, [](DesktopDriver& d, HWND) { d.PressKey(VK_ESCAPE); }, IDCANCEL},
        {"yes by return", MB_YESNO | MB_ICONQUESTION, [](DesktopDriver& d, HWND) { d.PressKey(VK_RETURN); },
         IDYES},
        {"second default", MB_YESNO | MB_DEFBUTTON2, [](DesktopDriver& d, HWND) { d.PressKey(VK_RETURN); },
         IDNO},
        {"no by click", MB_YESNOCANCEL | MB_ICONWARNING,
         [](DesktopDriver& d, HWND b) { ClickButton(d, b, IDNO); }, IDNO},
        {"tab then return", MB_YESNOCANCEL,
         [](DesktopDriver& d, HWND) {
             d.PressKey(VK_TAB);
             d.PressKey(VK_TAB);
             d.PressKey(VK_RETURN);
         },
         IDCANCEL},
        {"retry", MB_RETRYCANCEL | MB_ICONERROR, [](DesktopDriver& d, HWND b) { ClickButton(d, b, IDRETRY); },
         IDRETRY},
        {"escape ignored without cancel", MB_YESNO,
         [](DesktopDriver& d, HWND b) {
             d.PressKey(VK_ESCAPE);
             EXPECT_TRUE(IsWindow(b)) << "still open";
             ClickButton(d, b, IDYES);
         },
         IDYES},
    };
    for (const Answer& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessDesktop desktop;
        DesktopDriver driver(desktop);
        HWND owner = test::MakeHost();
        desktop.WhenIdle([&] {
            driver.SetAutoRun(false); // the box's own loop handles the input
            HWND box = GetActiveWindow();
            EXPECT_NE(owner, box);
            EXPECT_FALSE(IsWindowEnabled(owner));
            c.act(driver, box);
        });
        MessageBoxRequest r{owner, "フォルダ [ /media/card/DCIM ] を削除しますか？", "Marlquin", c.type};
        EXPECT_EQ(c.expected, ShowDrawnMessageBox(r));
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

TEST(DrawnMessageBox, AWorkerThreadsBoxIsShownByTheInterfaceThread) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    test::MakeHost();
    DrawnMessageBoxSink sink;
    std::atomic<int> answer{0};
    std::atomic<bool> done{false};
    std::thread::id shownOn;
    desktop.WhenIdle([&] {}); // let the loop below start waiting
    std::thread worker([&] {
        answer = MessageBox(nullptr, "カードの読み込みに失敗しました。", "Marlquin",
                            MB_RETRYCANCEL | MB_TASKMODAL);
        done = true;
        PostThreadMessage(GetUiThreadId(), WM_NULL, 0, 0);
    });
    std::function<void()> pressWhenShown = [&] {
        HWND box = GetActiveWindow();
        if (box && GetDlgItem(box, IDRETRY)) {
            shownOn = std::this_thread::get_id();
            driver.SetAutoRun(false);
            driver.PressKey(VK_ESCAPE);
            return;
        }
        desktop.WhenIdle(pressWhenShown);
    };
    desktop.WhenIdle(pressWhenShown);
    RunNestedLoop([&] { return !done.load(); });
    worker.join();
    EXPECT_EQ(IDCANCEL, answer.load());
    EXPECT_EQ(std::this_thread::get_id(), shownOn);
}

TEST(DrawnMessageBox, GalleryOfEveryKind) {
    struct Kind {
        const char* file;
        UINT type;
        const char* text;
    };
    const Kind kinds[] = {
        {"messagebox-error.png", MB_OK | MB_ICONERROR, "Not Found Fenwright.dll"},
        {"messagebox-warning.png", MB_OKCANCEL | MB_ICONWARNING,
         "メモリーカードの空き容量が不足しています。\nコピーを続けますか？"},
        {"messagebox-information.png", MB_OK | MB_ICONINFORMATION, "バックアップが完了しました。"},
        {"messagebox-question.png", MB_YESNOCANCEL | MB_ICONQUESTION,
         "[ IM000123.JPG ]は既に存在します。上書きしますか？"},
        {"messagebox-retry.png", MB_RETRYCANCEL, "カメラとの通信に失敗しました。"},
        {"messagebox-yesno.png", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
         "選択したファイルを削除しますか？"},
    };
    for (const Kind& k : kinds) {
        HeadlessDesktop desktop(640, 360);
        DesktopDriver driver(desktop);
        HWND owner = test::MakeHost(0, 0, 640, 328);
        desktop.WhenIdle([&] {
            EXPECT_TRUE(desktop.WriteScreenPng(test::ArtifactPath(k.file)));
            HWND box = GetActiveWindow();
            HWND first = GetWindow(box, GW_CHILD);
            while (first && GetClassNameOf(first) != WC_BUTTON)
                first = GetWindow(first, GW_HWNDNEXT);
            ASSERT_TRUE(first);
            PostMessage(first, BM_CLICK, 0, 0);
        });
        ShowDrawnMessageBox(MessageBoxRequest{owner, k.text, "Marlquin", k.type});
    }
}

} // namespace
