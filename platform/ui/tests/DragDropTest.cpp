// Drags between our own windows on the headless desktop: real (injected) presses, moves,
// keys and releases, with the drag loop running inside the source's button handler.
#include "RecordingWindow.h"

#include "platform/base/Memory.h"
#include "platform/ui/system/DragDrop.h"
#include "platform/ui/system/ExternalDrag.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using Strings = std::vector<std::string>;

namespace {

// Answers as a file view does: move without keys, copy with Ctrl, link with Ctrl and
// Shift; logs what it is told, with the point in the window's client coordinates.
class LoggingTarget : public DropTarget {
  public:
    LoggingTarget(HWND hwnd, std::string name) : hwnd_(hwnd), name_(std::move(name)) {}
    HRESULT DragEnter(DataObject* data, DWORD keys, POINT pt, DWORD* effect) override {
        data_ = data;
        log.push_back(name_ + ":enter@" + Where(pt));
        *effect = Answer(keys, *effect);
        return S_OK;
    }
    HRESULT DragOver(DWORD keys, POINT, DWORD* effect) override {
        ++overs;
        lastKeys = keys;
        *effect = Answer(keys, *effect);
        if (onOver)
            onOver();
        return S_OK;
    }
    HRESULT DragLeave() override {
        log.push_back(name_ + ":leave");
        data_ = nullptr;
        return S_OK;
    }
    HRESULT Drop(DataObject* data, DWORD keys, POINT pt, DWORD* effect) override {
        log.push_back(name_ + ":drop@" + Where(pt));
        dropKeys = keys;
        files = data->Files();
        text = data->Text();
        *effect = Answer(keys, *effect);
        if (onDrop)
            onDrop();
        return S_OK;
    }

    DWORD Answer(DWORD keys, DWORD) const {
        if (wants != DROPEFFECT_NONE)
            return wants;
        if ((keys & MK_CONTROL) && (keys & MK_SHIFT))
            return DROPEFFECT_LINK;
        if (keys & MK_CONTROL)
            return DROPEFFECT_COPY;
        return DROPEFFECT_MOVE;
    }
    std::string Where(POINT pt) const {
        ScreenToClient(hwnd_, &pt);
        return std::to_string(pt.x) + "," + std::to_string(pt.y);
    }

    static inline Strings log;
    int overs = 0;
    DWORD lastKeys = 0, dropKeys = 0;
    DWORD wants = DROPEFFECT_NONE; // answer this instead of the keys' effect
    Strings files;
    std::string text;
    std::function<void()> onOver, onDrop;

  private:
    HWND hwnd_;
    std::string name_;
    DataObject* data_ = nullptr;
};

// The source: a press runs the drag with the test's data and effects.
struct Source {
    DataObject data;
    DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    HRESULT result = E_FAIL_NOT_RUN;
    DWORD effect = 0xFF;
    static constexpr HRESULT E_FAIL_NOT_RUN = -1;
};
Source* g_source = nullptr;

LRESULT SourceProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_LBUTTONDOWN && g_source) {
        SetCapture(h);
        test::Log().clear();
        g_source->result = DoDragDrop(&g_source->data, g_source->allowed, &g_source->effect);
        return 0;
    }
    return test::RecordingProc(h, m, w, l);
}

class DragDrop : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RegisterRecordingClass();
        WNDCLASS wc;
        wc.lpfnWndProc = SourceProc;
        wc.lpszClassName = "DragSource";
        RegisterClass(&wc);
        test::Log().clear();
        LoggingTarget::log.clear();
        source.data.SetFiles({"/card/DCIM/100XXXXX/A.JPG", "/card/DCIM/100XXXXX/B.JPG"});
        source.data.SetText("two pictures");
        source.data.Set(RegisterClipboardFormat("Test private format"), std::string("\x14\0\0\0", 4));
        g_source = &source;
        src = CreateWindowEx(0, "DragSource", "src", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                             nullptr, nullptr);
        left = test::MakeWindow("left", WS_POPUP | WS_VISIBLE, 300, 0, 200, 200);
        right = test::MakeWindow("right", WS_POPUP | WS_VISIBLE, 600, 0, 200, 200);
        inner = test::MakeWindow("inner", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, right);
        painter = test::MakeWindow("painter", WS_POPUP | WS_VISIBLE, 0, 400, 100, 100);
        leftTarget = std::make_unique<LoggingTarget>(left, "left");
        rightTarget = std::make_unique<LoggingTarget>(right, "right");
        EXPECT_EQ(RegisterDragDrop(left, leftTarget.get()), S_OK);
        EXPECT_EQ(RegisterDragDrop(right, rightTarget.get()), S_OK);
        driver.RunUntilIdle();
        test::Log().clear();
    }
    void TearDown() override { g_source = nullptr; }

    // Queues input for the loop that the press starts: each step runs when it waits.
    void Then(std::function<void()> step) { desktop.WhenIdle(std::move(step)); }
    void Move(int x, int y) {
        Then([x, y] { DesktopMouseMove(POINT{x, y}); });
    }
    void Release(int x, int y) {
        Then([x, y] { DesktopMouseButton(POINT{x, y}, MouseButton::Left, false); });
    }
    void Key(int vk, bool down) {
        Then([vk, down] { DesktopKey(vk, down); });
    }
    void Run() {
        driver.Press(50, 50);
        EXPECT_EQ(desktop.PendingIdleActions(), 0u);
        EXPECT_FALSE(IsDragInProgress());
    }

    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    Source source;
    HWND src = nullptr, left = nullptr, right = nullptr, inner = nullptr, painter = nullptr;
    std::unique_ptr<LoggingTarget> leftTarget, rightTarget;
};

TEST_F(DragDrop, DragBetweenTwoWindowsKeepsPaintsTimersAndPostsGoing) {
    Strings duringDrag;
    Then([&] {
        InvalidateRect(painter, nullptr, TRUE);
        SetTimer(painter, 7, 100, nullptr);
        DesktopMouseMove(POINT{350, 50});
    });
    Then([&] { desktop.AdvanceClock(150); });
    Move(420, 60);
    Move(700, 120); // over the child window: its parent's target takes it
    Release(700, 120);
    rightTarget->onDrop = [&] { duringDrag = test::Take(); };
    Run();
    EXPECT_EQ(source.result, DRAGDROP_S_DROP);
    EXPECT_EQ(source.effect, DROPEFFECT_MOVE);
    EXPECT_EQ(LoggingTarget::log, (Strings{"left:enter@50,50", "left:leave", "right:enter@100,120", "right:drop@100,120"}));
    EXPECT_EQ(rightTarget->files, (Strings{"/card/DCIM/100XXXXX/A.JPG", "/card/DCIM/100XXXXX/B.JPG"}));
    EXPECT_EQ(rightTarget->text, "two pictures");
    EXPECT_EQ(rightTarget->dropKeys, 0u) << "the button is up at the drop";
    // The queue ran while the drag did: a paint, the timer; the pointer's messages were the
    // drag's alone.
    auto has = [&](const std::string& e) { return std::find(duringDrag.begin(), duringDrag.end(), e) != duringDrag.end(); };
    EXPECT_TRUE(has("painter:PAINT"));
    EXPECT_TRUE(has("painter:TIMER"));
    for (const std::string& e : duringDrag)
        EXPECT_EQ(e.find("MOUSEMOVE"), std::string::npos) << e;
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_GT(leftTarget->overs + rightTarget->overs, 0);
}

TEST_F(DragDrop, KeysChooseTheEffectWithinTheAllowedOnes) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        DWORD allowed;
        HRESULT result;
        DWORD effect;
        DWORD keyState; // at the drop
    } cases[] = {
        {"no key: move", {}, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, DRAGDROP_S_DROP, DROPEFFECT_MOVE, 0},
        {"Ctrl: copy", {VK_CONTROL}, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, DRAGDROP_S_DROP,
         DROPEFFECT_COPY, MK_CONTROL},
        {"Ctrl and Shift: link", {VK_CONTROL, VK_SHIFT}, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
         DRAGDROP_S_DROP, DROPEFFECT_LINK, MK_CONTROL | MK_SHIFT},
        {"Shift: move", {VK_SHIFT}, DROPEFFECT_COPY | DROPEFFECT_MOVE, DRAGDROP_S_DROP, DROPEFFECT_MOVE, MK_SHIFT},
        {"move not allowed: refused", {}, DROPEFFECT_COPY, DRAGDROP_S_CANCEL, DROPEFFECT_NONE, 0},
    };
    for (const Case& c : cases) {
        LoggingTarget::log.clear();
        source.allowed = c.allowed;
        Move(350, 50);
        for (int vk : c.keys)
            Key(vk, true);
        Move(360, 60);
        Release(360, 60);
        Run();
        for (int vk : c.keys)
            DesktopKey(vk, false);
        driver.RunUntilIdle();
        EXPECT_EQ(source.result, c.result) << c.what;
        EXPECT_EQ(source.effect, c.effect) << c.what;
        if (c.result == DRAGDROP_S_DROP) {
            EXPECT_EQ(LoggingTarget::log.back(), "left:drop@60,60") << c.what;
            EXPECT_EQ(leftTarget->dropKeys, c.keyState) << c.what;
        } else {
            EXPECT_EQ(LoggingTarget::log, (Strings{"left:enter@50,50", "left:leave"})) << c.what;
        }
    }
}

TEST_F(DragDrop, KeyChangesAskTheTargetAgainWithoutAMove) {
    Move(350, 50);
    Then([&] {
        leftTarget->overs = 0;
        DesktopKey(VK_CONTROL, true);
    });
    Then([&] {
        EXPECT_GT(leftTarget->overs, 0);
        EXPECT_EQ(leftTarget->lastKeys, DWORD(MK_LBUTTON | MK_CONTROL));
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
        DesktopMouseButton(POINT{350, 50}, MouseButton::Left, false);
    });
    Run();
    EXPECT_EQ(test::Take("KEY"), Strings{}) << "keys during the drag are the drag's";
    DesktopKey(VK_CONTROL, false);
    driver.RunUntilIdle();
    EXPECT_EQ(source.effect, DROPEFFECT_COPY);
}

TEST_F(DragDrop, ATargetUnderAStillPointerIsAskedAgainAsTimeGoesOn) {
    // So that a target can scroll while the pointer rests at its edge.
    int before = 0;
    Move(350, 50);
    Then([&] {
        before = leftTarget->overs;
        desktop.AdvanceClock(kDragOverRepeatMs * 4);
    });
    Then([&] { desktop.AdvanceClock(kDragOverRepeatMs); });
    Then([&] {
        EXPECT_GE(leftTarget->overs - before, 2);
        DesktopMouseButton(POINT{350, 50}, MouseButton::Left, false);
    });
    Run();
    EXPECT_EQ(source.effect, DROPEFFECT_MOVE);
}

TEST_F(DragDrop, EscapeCancelsAndTheTargetIsLeft) {
    SetFocus(painter);
    Move(350, 50);
    Then([&] {
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
        DesktopKey(VK_ESCAPE, true);
    });
    Run();
    DesktopKey(VK_ESCAPE, false);
    DesktopMouseButton(POINT{350, 50}, MouseButton::Left, false);
    EXPECT_EQ(source.result, DRAGDROP_S_CANCEL);
    EXPECT_EQ(source.effect, DROPEFFECT_NONE);
    EXPECT_EQ(LoggingTarget::log, (Strings{"left:enter@50,50", "left:leave"}));
    EXPECT_EQ(test::Take("painter:KEY"), Strings{});
}

TEST_F(DragDrop, ReleasedOverNoTargetOrTheBareDesktopIsCancelled) {
    for (POINT at : {POINT{100, 420} /* the painter has no target */, POINT{900, 600} /* no window */}) {
        LoggingTarget::log.clear();
        Move(350, 50);
        Move(at.x, at.y);
        Then([&] {
            EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_NO)) << "the no-drop cursor";
        });
        Release(at.x, at.y);
        Run();
        EXPECT_EQ(source.result, DRAGDROP_S_CANCEL);
        EXPECT_EQ(source.effect, DROPEFFECT_NONE);
        EXPECT_EQ(LoggingTarget::log, (Strings{"left:enter@50,50", "left:leave"}));
    }
}

TEST_F(DragDrop, ATargetRevokedMidDragIsCalledNoMore) {
    // The target goes away (revoked, then deleted) while the pointer is over it; a new one
    // registered on the same window takes the next move.
    Move(350, 50);
    Then([&] {
        EXPECT_EQ(RevokeDragDrop(left), S_OK);
        leftTarget.reset();
    });
    Move(360, 60);
    Then([&] { EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_NO)); });
    auto second = std::make_unique<LoggingTarget>(left, "second");
    Then([&] { EXPECT_EQ(RegisterDragDrop(left, second.get()), S_OK); });
    Move(370, 70);
    Release(370, 70);
    Run();
    EXPECT_EQ(LoggingTarget::log, (Strings{"left:enter@50,50", "second:enter@70,70", "second:drop@70,70"}));
    EXPECT_EQ(source.result, DRAGDROP_S_DROP);
    RevokeDragDrop(left);
}

TEST_F(DragDrop, ATargetRevokedFromItsOwnCallAndAWindowDestroyedUnderTheDrag) {
    leftTarget->onOver = [&] { RevokeDragDrop(left); };
    Move(350, 50);
    Move(355, 55); // revokes itself in the move
    Move(360, 60);
    Move(700, 20);
    Then([&] { DestroyWindow(right); });
    Move(710, 30);
    Release(710, 30);
    Run();
    EXPECT_EQ(LoggingTarget::log, (Strings{"left:enter@50,50", "right:enter@100,20"}));
    EXPECT_EQ(source.result, DRAGDROP_S_CANCEL);
}

TEST_F(DragDrop, RegistrationIsCheckedAndFilesGoToAWindowThatTakesThemWithoutATarget) {
    EXPECT_EQ(RegisterDragDrop(left, rightTarget.get()), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(RegisterDragDrop(painter, nullptr), E_INVALIDARG);
    EXPECT_EQ(RevokeDragDrop(painter), DRAGDROP_E_NOTREGISTERED);
    EXPECT_EQ(RegisterDragDrop(HandleFromValue(0x7777777), leftTarget.get()), DRAGDROP_E_INVALIDHWND);
    DWORD effect = 5;
    EXPECT_EQ(DoDragDrop(nullptr, DROPEFFECT_COPY, &effect), E_INVALIDARG);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(DoDragDrop(&source.data, DROPEFFECT_NONE, &effect), E_INVALIDARG);

    // A window that accepts files and has no target gets them as WM_DROPFILES.
    WNDCLASS wc;
    wc.lpszClassName = "TakesFiles";
    static std::string got;
    got.clear();
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m != WM_DROPFILES)
            return DefWindowProc(h, m, w, l);
        HGLOBAL drop = reinterpret_cast<HGLOBAL>(w);
        POINT p{};
        DragQueryPoint(drop, &p);
        got = std::to_string(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0)) + " files at " + std::to_string(p.x) +
              "," + std::to_string(p.y);
        DragFinish(drop);
        return 0;
    };
    RegisterClass(&wc);
    CreateWindowEx(WS_EX_ACCEPTFILES, "TakesFiles", "files", WS_POPUP | WS_VISIBLE, 300, 400, 200, 200, nullptr,
                   nullptr, nullptr, nullptr);
    Move(350, 450);
    Then([&] { DesktopKey(VK_CONTROL, true); });
    Release(360, 460);
    Run();
    DesktopKey(VK_CONTROL, false);
    driver.RunUntilIdle();
    EXPECT_EQ(got, "2 files at 60,60");
    EXPECT_EQ(source.result, DRAGDROP_S_DROP);
    EXPECT_EQ(source.effect, DROPEFFECT_COPY);
}

TEST_F(DragDrop, QuitDuringTheDragCancelsItAndStaysForTheOuterLoop) {
    Move(350, 50);
    Then([] { PostQuitMessage(3); });
    Run();
    EXPECT_EQ(source.result, DRAGDROP_S_CANCEL);
    EXPECT_EQ(LoggingTarget::log, (Strings{"left:enter@50,50", "left:leave"}));
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    DesktopMouseButton(POINT{350, 50}, MouseButton::Left, false);
}

TEST(DataObject, FormatsAreKeptAsTheClipboardKeepsThem) {
    HeadlessDesktop desktop;
    DataObject d;
    const UINT priv = RegisterClipboardFormat("Test private format");
    const UINT shell = RegisterClipboardFormat(CFSTR_SHELLIDLIST);
    d.SetFiles({"/a b/c.jpg"});
    d.Set(priv, std::string("\x01\0\x02", 3));
    d.Promise(shell);
    d.Promise(CF_HDROP); // already there with its bytes: stays so
    EXPECT_EQ(d.Formats(), (std::vector<UINT>{CF_HDROP, priv, shell}));
    EXPECT_TRUE(d.Has(shell));
    EXPECT_FALSE(d.HasBytes(shell));
    EXPECT_EQ(d.GetGlobal(shell), nullptr);
    EXPECT_EQ(d.Files(), Strings{"/a b/c.jpg"});
    HGLOBAL h = d.GetGlobal(priv);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(BytesOfGlobal(h), std::string("\x01\0\x02", 3));
    GlobalFree(h);
    EXPECT_EQ(d.Items()[0].format, ClipboardFormatKey(CF_HDROP));
    d.SetText(std::string("abc\0def", 7));
    EXPECT_EQ(d.Text(), "abc");
    EXPECT_FALSE(d.Set(0, "x"));
    EXPECT_FALSE(d.Has(CF_UNICODETEXT));
}

} // namespace
