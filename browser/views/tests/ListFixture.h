// What the list control's tests share: the headless desktop with the browser's bundles, a
// frame that records the commands it gets, a view stand-in that records what the list hands
// on, and records with solid-colour thumbnails.
#pragma once

#include "browser/images/Dib.h"
#include "browser/views/OwnerDrawListCtrl.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/WinApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace listtest {

// A frame that records WM_COMMAND ids and can act on them.
class CRecordingFrame : public CFrameWnd {
  public:
    std::vector<UINT> commands;
    std::function<void(UINT)> onCommand;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const UINT id = LOWORD(wParam);
        commands.push_back(id);
        if (onCommand)
            onCommand(id);
        return TRUE;
    }
};

// The view's part: records the mouse messages and serves the sort key.
class CRecordingSite : public IListControlSite {
  public:
    struct Mouse {
        UINT message;
        CPoint point;
    };
    std::vector<Mouse> mouse;
    std::vector<short> wheel;
    int sortKey = 0;
    int painted = 0;
    std::function<void(UINT, CPoint)> onMouse;
    void OnListMouse(UINT message, UINT, CPoint point) override {
        mouse.push_back({message, point});
        if (onMouse)
            onMouse(message, point);
    }
    void OnListMouseWheel(UINT, short delta, CPoint) override { wheel.push_back(delta); }
    int GetListSortKey() override { return sortKey; }
    void OnListPainted() override { ++painted; }
};

// A 24-bit packed bitmap of one colour.
inline HGLOBAL SolidDib(int width, int height, COLORREF color) {
    HGLOBAL dib = DibCreate(width, height, 24);
    CDib d;
    d.Attach(dib);
    const DWORD stride = d.GetStride();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = d.GetBits() + size_t(y) * stride + size_t(x) * 3;
            p[0] = GetBValue(color);
            p[1] = GetGValue(color);
            p[2] = GetRValue(color);
        }
    d.Detach();
    return dib;
}

// A record with a made thumbnail (kind 1) of `width` x `height` in `color`.
inline CItemInfo* PictureRecord(const std::string& name, int width = 128, int height = 96,
                                COLORREF color = RGB(200, 30, 30), uint64_t size = 1000) {
    auto* r = new CItemInfo;
    r->name = name;
    r->kind = 1;
    r->state = kThumbDone;
    r->SetSize(size);
    r->thumbnail = new CDibHolder;
    r->thumbnail->dib = SolidDib(width, height, color);
    r->thumbnail->width = width;
    r->thumbnail->height = height;
    r->thumbnail->bitCount = 24;
    r->thumbnail->owned = TRUE;
    return r;
}

class ListTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 600;

    void SetUp() override {
        pictures_ = LoadResourceLibrary("Mossgrave.dll");
        menus_ = LoadResourceLibrary("Fenwright.dll");
        ASSERT_NE(pictures_, nullptr);
        ASSERT_NE(menus_, nullptr);
        AfxSetResourceHandle(menus_);
        frame_ = new CRecordingFrame;
        ASSERT_TRUE(frame_->Create(nullptr, "list", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight)));
        app_.m_pMainWnd = frame_;
        list_.SetResourceModules(pictures_, menus_);
        list_.SetSite(&site_);
        ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), frame_, 1001));
        list_.SetFocus();
        driver_.RunUntilIdle();
    }
    void TearDown() override {
        app_.m_pMainWnd = nullptr;
        if (::IsWindow(list_.GetSafeHwnd()))
            list_.DestroyWindow();
        if (::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow();
    }

    // Adds `count` picture records named a000.jpg ... shown in id order.
    void AddPictures(int count, COLORREF color = RGB(200, 30, 30)) {
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "a%03d.jpg", int(list_.GetStore().GetTotalCount()));
            list_.GetStore().AddItem(PictureRecord(name, 128, 96, color), INT32_MAX);
        }
        list_.UpdateScrollBar();
    }
    void Resize(int width, int height) {
        frame_->MoveWindow(0, 0, width, height);
        list_.MoveWindow(0, 0, width, height);
        list_.UpdateScrollBar();
        driver_.RunUntilIdle();
    }
    void Repaint() {
        list_.Invalidate(FALSE);
        driver_.RunUntilIdle();
    }
    COLORREF Pixel(int x, int y) {
        POINT p = DesktopDriver::ScreenPointOf(list_.GetSafeHwnd(), x, y);
        return desktop_.ScreenPixel(p.x, p.y) & 0xFFFFFF;
    }
    // The pixel (x, y) of a picture of the user-interface bundle.
    COLORREF PicturePixel(UINT id, int x, int y) {
        CBitmap b;
        if (!b.LoadBitmap(pictures_, id))
            return CLR_INVALID;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, b.GetSafeHandle());
        const COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
        SelectObject(dc, old);
        DeleteDC(dc);
        return c;
    }

    CWinApp app_{"ListTest"};
    HeadlessDesktop desktop_{1280, 1024, 32};
    DesktopDriver driver_{desktop_};
    HINSTANCE pictures_ = nullptr;
    HINSTANCE menus_ = nullptr;
    CRecordingFrame* frame_ = nullptr;
    CRecordingSite site_;
    COwnerDrawListCtrl list_;
};

} // namespace listtest
