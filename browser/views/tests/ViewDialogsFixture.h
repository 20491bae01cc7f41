// What the tests of the view's dialogs share: the headless desktop, the browser's bundle,
// a frame of the test standing in for the main frame (it shows the marked records on the
// search command, as the main frame has the view do), an item store over a folder made
// here, and a way to act while a dialog's own loop runs.
#pragma once

#include "browser/images/DibHolder.h"
#include "browser/images/ItemInfo.h"
#include "browser/images/ThumbnailEngine.h"
#include "browser/views/ItemStore.h"
#include "browser/views/SearchTarget.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/DialogNavigation.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/MessageMap.h"
#include "platform/ui/system/MessageBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace viewdlg_test {

struct StoreOwner : IItemStoreOwner {
    std::string folder;
    BOOL GetCurrentFolder(std::string& f) override {
        f = folder;
        return TRUE;
    }
};

// The main frame's part: command 32807 shows the marked records (filter kind 6).
class CTestFrame : public CFrameWnd {
  public:
    CItemStore* store = nullptr;
    int shown = 0;

  protected:
    void OnShowFound() {
        ++shown;
        if (store)
            store->ApplyFilter(kFilterFound);
    }
    DECLARE_MESSAGE_MAP()
};

// The browser's bundle as the module the dialogs come from.
struct BrowserBundle {
    BrowserBundle() : texts(LoadResourceLibrary("Fenwright.dll")) {
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(texts);
    }
    ~BrowserBundle() {
        AfxSetResourceHandle(previous);
        if (texts)
            FreeResourceLibrary(texts);
    }
    HINSTANCE texts = nullptr;
    HINSTANCE previous = nullptr;
};

// A record for the file `name` of `folder` as the thumbnail engine makes it (kind, size,
// time, the thumbnail with the picture's size and depth).
inline CItemInfo* MakeEngineRecord(const std::string& folder, const std::string& name) {
    CThumbnailEngine engine;
    ScanRequest request;
    request.folder = folder;
    request.cellWidth = 96;
    request.cellHeight = 96;
    auto* record = new CItemInfo;
    record->name = name;
    if (engine.MakeItem(name, 0, &request) == kItemMade) {
        ThumbItemInfo info;
        engine.GetItemInfo(info);
        record->kind = info.kind;
        record->SetSize(info.fileSize);
        record->lastWrite = info.lastWrite;
        record->thumbnail = new CDibHolder(info);
        engine.ResetItemInfo();
        record->state = kThumbDone;
    }
    return record;
}

class ViewDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(bundle.texts, nullptr) << LastResourceLibraryError();
        owner.folder = dir.path();
        store.Init(&owner);
        frame = new CTestFrame;
        frame->store = &store;
        ASSERT_TRUE(
            frame->Create(nullptr, "Marlquin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 30, 840, 630)));
        driver.RunUntilIdle();
    }
    void TearDown() override {
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
    }

    SearchTarget Target() {
        SearchTarget t;
        t.store = &store;
        t.folder = dir.path();
        t.frame = frame->GetSafeHwnd();
        return t;
    }

    // Runs each step when the dialog's loop next waits; the input a step queues is handled
    // by that loop before the next step. `dlg` is the dialog's window in every step; the
    // steps left when that window has closed are dropped (they would land in the next loop).
    void Later(std::vector<std::function<void()>> steps) {
        dlg = nullptr;
        auto run = std::make_shared<Run>();
        run->steps = std::move(steps);
        RunStep(run, 0);
    }
    struct Run {
        std::vector<std::function<void()>> steps;
        HWND window = nullptr;
    };
    void RunStep(std::shared_ptr<Run> run, size_t i) {
        if (i >= run->steps.size())
            return;
        desktop.WhenIdle([this, run, i] {
            driver.SetAutoRun(false);
            if (i == 0)
                run->window = dlg = GetActiveWindow();
            else if (!IsWindow(run->window) || !IsWindowVisible(run->window))
                return;
            dlg = run->window;
            run->steps[i]();
            RunStep(run, i + 1);
        });
    }

    HWND Item(int id) const { return GetDlgItem(dlg, id); }
    std::string Text(int id) const { return GetDlgItemTextOf(dlg, id); }
    void Click(int id) {
        RECT r{};
        GetClientRect(Item(id), &r);
        driver.ClickIn(Item(id), r.right / 2, r.bottom / 2);
    }
    void SelectAllAndType(const std::string& text) {
        driver.KeyDown(VK_CONTROL);
        driver.PressKey('A');
        driver.KeyUp(VK_CONTROL);
        driver.Type(text);
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (int32_t id : store.GetShown())
            if (CItemInfo* r = store.GetItem(id))
                out.push_back(r->name);
        return out;
    }
    std::vector<std::string> Marked() {
        std::vector<std::string> out;
        for (auto& [id, r] : store.GetItems())
            if (r->flags & kItemFound)
                out.push_back(r->name);
        return out;
    }
    int32_t Add(const std::string& name, uint32_t flags = 0) {
        auto* r = new CItemInfo;
        r->name = name;
        r->flags = flags;
        r->thumbnail = new CDibHolder;
        return store.AddItem(r, INT32_MAX);
    }

    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    BrowserBundle bundle;
    TempFolder dir;
    StoreOwner owner;
    CItemStore store;
    CTestFrame* frame = nullptr;
    RecordingMessageBoxSink boxes;
    HWND dlg = nullptr;
};

} // namespace viewdlg_test
