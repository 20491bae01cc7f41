#include "platform/ui/classlib/CmdUI.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/classlib/Wnd.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <gtest/gtest.h>

#include <memory>

using Strings = std::vector<std::string>;

namespace {

constexpr UINT kOpen = 32801, kFirstMode = 32810, kLastMode = 32814, kChild = 100;
constexpr UINT kCustomNotify = 0xFFFFFFF0; // a negative notification code, as controls send

class CBase : public CWnd {
  public:
    Strings log;

  protected:
    void OnOpen() { log.push_back("base open"); }
    void OnTimerBase() { log.push_back("base size"); }
    void OnSize(UINT, int cx, int cy) {
        log.push_back("base size " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnMode(UINT id) { log.push_back("base mode " + std::to_string(id - kFirstMode)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBase, CWnd)
ON_COMMAND(kOpen, OnOpen)
ON_WM_SIZE()
ON_COMMAND_RANGE(kFirstMode, kLastMode, OnMode)
END_MESSAGE_MAP()

class CDerived : public CBase {
  public:
    bool openEnabled = false;

  protected:
    void OnOpen() { log.push_back("derived open"); }
    void OnUpdateOpen(CCmdUI* ui) { ui->Enable(openEnabled); }
    void OnChildClicked() { log.push_back("child clicked"); }
    void OnChildNotify(NMHDR* nm, LRESULT* result) {
        log.push_back("notify " + std::to_string(nm->idFrom));
        *result = 7;
    }
    LRESULT OnPrivate(WPARAM w, LPARAM l) {
        log.push_back("private " + std::to_string(w) + " " + std::to_string(l));
        return LRESULT(w + l);
    }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) {
        log.push_back("wheel " + std::to_string(delta));
        return TRUE;
    }
    void OnLButtonDown(UINT flags, CPoint pt) {
        log.push_back("down " + std::to_string(pt.x) + "," + std::to_string(pt.y) +
                      ((flags & MK_SHIFT) ? " shift" : ""));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerived, CBase)
ON_COMMAND(kOpen, OnOpen)
ON_UPDATE_COMMAND_UI(kOpen, OnUpdateOpen)
ON_BN_CLICKED(kChild, OnChildClicked)
ON_NOTIFY(kCustomNotify, kChild, OnChildNotify)
ON_MESSAGE(WM_APP + 7, OnPrivate)
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// A control that handles its own click by reflection; the parent then never sees it.
class CReflecting : public CWnd {
  public:
    Strings* log = nullptr;

  protected:
    void OnReflectedClick() { log->push_back("reflected click"); }
    void OnReflectedNotify(NMHDR*, LRESULT* r) {
        log->push_back("reflected notify");
        *r = 3;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflecting, CWnd)
ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
ON_NOTIFY_REFLECT(kCustomNotify, OnReflectedNotify)
END_MESSAGE_MAP()

} // namespace

class MessageMaps : public ::testing::Test {
  protected:
    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
};

TEST_F(MessageMaps, EntriesAreFoundFromTheMostDerivedClass) {
    CDerived w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr));
    w.log.clear();
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        Strings expected;
    } cases[] = {
        {WM_COMMAND, kOpen, 0, {}}, // disabled by its update handler: not carried out
        {WM_COMMAND, kFirstMode + 2, 0, {"base mode 2"}},
        {WM_COMMAND, kLastMode + 1, 0, {}},
        {WM_SIZE, 0, MAKELPARAM(30, 40), {"base size 30x40"}},
        {WM_APP + 7, 2, 3, {"private 2 3"}},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, -240), 0, {"wheel -240"}},
        {WM_LBUTTONDOWN, MK_SHIFT, MAKELPARAM(-5, 9), {"down -5,9 shift"}},
    };
    for (const Case& c : cases) {
        w.SendMessage(c.message, c.wParam, c.lParam);
        EXPECT_EQ(w.log, c.expected) << c.message << " " << c.wParam;
        w.log.clear();
    }
    w.openEnabled = true;
    w.SendMessage(WM_COMMAND, kOpen, 0);
    EXPECT_EQ(w.log, (Strings{"derived open"}));
    EXPECT_EQ(w.SendMessage(WM_APP + 7, 40, 2), 42);
}

TEST_F(MessageMaps, ControlNotificationsReachTheParentUnlessReflected) {
    CDerived parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr));
    CWnd plain;
    ASSERT_TRUE(plain.Create(nullptr, "plain", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, kChild));
    parent.log.clear();
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(kChild, BN_CLICKED), LPARAM(HandleValue(plain.m_hWnd)));
    NMHDR nm{plain.m_hWnd, kChild, kCustomNotify};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, kChild, LPARAM(&nm)), 7);
    EXPECT_EQ(parent.log, (Strings{"child clicked", "notify 100"}));

    plain.DestroyWindow();
    CReflecting control;
    control.log = &parent.log;
    ASSERT_TRUE(control.Create(nullptr, "c", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, kChild));
    parent.log.clear();
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(kChild, BN_CLICKED), LPARAM(HandleValue(control.m_hWnd)));
    NMHDR nm2{control.m_hWnd, kChild, kCustomNotify};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, kChild, LPARAM(&nm2)), 3);
    EXPECT_EQ(parent.log, (Strings{"reflected click", "reflected notify"}));
}

TEST_F(MessageMaps, UpdateHandlersAndCommandsWithoutHandlers) {
    CDerived w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    struct Case {
        UINT id;
        bool openEnabled;
        BOOL expected;
    } cases[] = {
        {kOpen, true, TRUE},
        {kOpen, false, FALSE},         // the update handler decides
        {kFirstMode, false, TRUE},     // a handler but no update handler: enabled
        {kLastMode + 1, false, FALSE}, // no handler at all: disabled
    };
    for (const Case& c : cases) {
        w.openEnabled = c.openEnabled;
        CCmdUIState state;
        state.m_nID = c.id;
        state.DoUpdate(&w, TRUE);
        EXPECT_EQ(state.enabled, c.expected) << c.id;
    }
}

namespace {

class CCreatable : public CWnd {
    DECLARE_DYNCREATE(CCreatable)
};
IMPLEMENT_DYNCREATE(CCreatable, CWnd)

class CFilter : public CWnd {
  public:
    Strings* log = nullptr;
    bool eat = false;
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN)
            log->push_back(GetWindowText());
        return eat;
    }
};

class CTestApp : public CWinApp {
  public:
    Strings* log = nullptr;
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN)
            log->push_back("app");
        return CWinApp::PreTranslateMessage(msg);
    }
};

} // namespace

TEST_F(MessageMaps, ClassesAreCreatedByName) {
    const CRuntimeClass* cls = CRuntimeClass::FromName("CCreatable");
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
    CObject* o = cls->CreateObject();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CCreatable)));
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    delete o;
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    std::unique_ptr<CObject> plain(RUNTIME_CLASS(CWnd)->CreateObject());
    EXPECT_EQ(plain->GetRuntimeClass(), RUNTIME_CLASS(CWnd));
}

TEST_F(MessageMaps, PreTranslateWalksFromTheTargetUpToTheApplication) {
    Strings log;
    CTestApp app;
    app.log = &log;
    CFilter top, middle, inner;
    top.log = middle.log = inner.log = &log;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(middle.Create(nullptr, "middle", WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, &top, 1));
    ASSERT_TRUE(inner.Create(nullptr, "inner", WS_CHILD | WS_VISIBLE, RECT{0, 0, 20, 20}, &middle, 2));
    app.m_pMainWnd = &top;
    inner.SetFocus();
    driver.RunUntilIdle();
    driver.PressKey('A');
    EXPECT_EQ(log, (Strings{"app", "inner", "middle", "top"}));
    log.clear();
    middle.eat = true;
    driver.PressKey('A');
    EXPECT_EQ(log, (Strings{"app", "inner", "middle"}));
    app.m_pMainWnd = nullptr;
}

namespace {

// Deletes itself when its window goes, like frames and views; a click closes it.
class CSelfDeleting : public CWnd {
  public:
    static int alive;
    CSelfDeleting() { ++alive; }
    ~CSelfDeleting() override { --alive; }

  protected:
    void OnLButtonDown(UINT, CPoint) { DestroyWindow(); }
    void OnTimer(UINT_PTR) { ::PostMessage(m_hWnd, WM_APP + 1, 0, 0); }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
int CSelfDeleting::alive = 0;

BEGIN_MESSAGE_MAP(CSelfDeleting, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
END_MESSAGE_MAP()

} // namespace

TEST_F(MessageMaps, AWindowMayDestroyItselfInItsOwnHandler) {
    auto* w = new CSelfDeleting;
    ASSERT_TRUE(w->CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    HWND h = w->m_hWnd;
    w->SetCapture();
    w->SetTimer(1, 100);
    ::PostMessage(h, WM_APP + 2, 0, 0);
    driver.Advance(100); // the timer posts one more message for it
    // Press and release in one go: the release is queued for a window that is gone.
    DesktopMouseButton(POINT{10, 10}, MouseButton::Left, true);
    DesktopMouseButton(POINT{10, 10}, MouseButton::Left, false);
    driver.RunUntilIdle();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(CSelfDeleting::alive, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(::PostMessage(h, WM_APP, 0, 0)); // no window, no message
    driver.Advance(500);                          // and its timer went with it
}
