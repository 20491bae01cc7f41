// What the printing tests share: a view that prints through the print manager (standing in
// for the thumbnail view), its frame, item stores filled from a folder the way the
// thumbnail worker fills them, and small pictures with four coloured quarters.
#pragma once

#include "browser/images/Dib.h"
#include "browser/images/ImageLoader.h"
#include "browser/images/ThumbnailEngine.h"
#include "browser/shell/CustomPreviewView.h"
#include "browser/shell/PrintJobView.h"
#include "browser/shell/PrintManager.h"
#include "browser/skin/PictureModule.h"
#include "browser/views/ItemStore.h"

#include "platform/base/FileAttributes.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PrintInfo.h"
#include "platform/ui/classlib/WinApp.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace printtest {

// The quarters of the test pictures: top left, top right, bottom left, bottom right.
constexpr uint32_t kQuarters[4] = {0xFF0000, 0x00A000, 0x0000FF, 0xFFD000};

// A 24-bit BMP of width x height whose quarters have the colours above, each mixed
// towards `tint` by one eighth so pictures can be told apart.
inline void WriteQuarterBmp(const std::string& path, int width, int height) {
    const int stride = (width * 3 + 3) & ~3;
    const uint32_t image = uint32_t(stride * height);
    std::vector<uint8_t> b(54 + image, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    b[26] = 1;
    b[28] = 24;
    put32(34, image);
    for (int y = 0; y < height; ++y) {
        const int top = height - 1 - y; // rows are stored from the bottom
        for (int x = 0; x < width; ++x) {
            const uint32_t c = kQuarters[(top < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
            uint8_t* p = &b[54 + size_t(y) * size_t(stride) + size_t(x) * 3];
            p[0] = uint8_t(c);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c >> 16);
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Each channel within `tolerance`.
inline bool Near(uint32_t a, uint32_t b, int tolerance = 40) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

inline uint32_t FromColorRef(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// The picture `name` of `folder` decoded at full size, as 0xRRGGBB rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};
inline Picture Decode(const std::string& folder, const std::string& name) {
    Picture out;
    CThumbnailEngine engine;
    ScanRequest r;
    r.folder = folder;
    r.cellWidth = r.cellHeight = 64;
    if (engine.MakeItem(name, GetFileAttributes(folder + "/" + name), &r) != kItemMade)
        return out;
    ThumbItemInfo probe;
    engine.GetItemInfo(probe);
    DibFree(probe.thumbnail);
    engine.ResetItemInfo();
    r.cellWidth = probe.width;
    r.cellHeight = probe.height;
    if (engine.MakeItem(name, GetFileAttributes(folder + "/" + name), &r) != kItemMade)
        return out;
    ThumbItemInfo info;
    engine.GetItemInfo(info);
    CDib dib;
    if (dib.Attach(info.thumbnail)) {
        out.width = dib.GetWidth();
        const int h = dib.GetHeight();
        out.height = h < 0 ? -h : h;
        const size_t stride = (size_t(out.width) * 3 + 3) & ~size_t(3);
        out.rgb.resize(size_t(out.width) * size_t(out.height));
        for (int y = 0; y < out.height; ++y) {
            const BYTE* row = dib.GetBits() + stride * size_t(h < 0 ? y : out.height - 1 - y);
            for (int x = 0; x < out.width; ++x)
                out.rgb[size_t(y) * size_t(out.width) + size_t(x)] =
                    (uint32_t(row[x * 3 + 2]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3];
        }
        dib.Detach();
    }
    DibFree(info.thumbnail);
    engine.ResetItemInfo();
    return out;
}

// How a record is stored.
struct StoredItem {
    std::string name;
    bool selected = false;
    bool keepThumbnail = true; // false: as a record whose thumbnail is still to be made
};

// Fills `store` with the files and folders of `folder` in the given order, the way the
// thumbnail worker does (128-pixel thumbnails; folders and other files as icon records).
inline void FillStore(CItemStore& store, const std::string& folder, const std::vector<StoredItem>& items) {
    CThumbnailEngine engine;
    for (const StoredItem& it : items) {
        auto* record = new CItemInfo;
        record->name = it.name;
        record->thumbnail = new CDibHolder;
        record->state = kThumbDone;
        ScanRequest r;
        r.folder = folder;
        r.cellWidth = r.cellHeight = 128;
        const std::string path = folder + "/" + it.name;
        if (engine.MakeItem(it.name, GetFileAttributes(path), &r) == kItemMade) {
            ThumbItemInfo info;
            engine.GetItemInfo(info);
            record->kind = info.kind;
            if (it.keepThumbnail)
                record->thumbnail->Assign(info);
            else if (info.thumbnail)
                DibFree(info.thumbnail);
            engine.ResetItemInfo();
        } else {
            record->kind = kKindOther;
        }
        if (!it.keepThumbnail) {
            delete record->thumbnail;
            record->thumbnail = nullptr;
            record->state = kThumbPending;
        }
        if (it.selected)
            record->flags |= kItemSelected;
        store.AddItem(record, INT_MAX);
    }
}

// Every file of `folder` (no folders), sorted by name.
inline std::vector<StoredItem> FilesOf(const std::string& folder) {
    std::vector<StoredItem> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file())
            out.push_back({e.path().filename().string()});
    std::sort(out.begin(), out.end(),
              [](const StoredItem& a, const StoredItem& b) { return a.name < b.name; });
    return out;
}

// Stands in for the thumbnail view: it owns the store and the print manager, and prints
// and previews through them as the thumbnail view does.
class CPrintTestView : public CView, public IPrintJobView, public IItemStoreOwner {
  public:
    CPrintTestView() : manager(this) { store.Init(this); }
    ~CPrintTestView() override { store.RemoveAll(1); }

    CItemStore store;
    CPrintManager manager;
    std::string folder;
    int filterKind = kFilterAll;
    int refreshed = 0;

    PrintJobParams Params() { return PrintJobParams{&store, folder, this}; }

    CItemStore* GetItemStore() override { return &store; }
    int GetFilterKind() override { return filterKind; }
    void RefreshList() override { ++refreshed; }
    CView* GetPrintView() override { return this; }
    BOOL DoCustomPreview(const CRuntimeClass* previewClass, CPrintPreviewState* state,
                         const PrintJobParams* params) override {
        return OpenCustomPreview(this, previewClass, state, params);
    }
    BOOL GetCurrentFolder(std::string& out) override {
        out = folder;
        return TRUE;
    }
    // The preview lays out on the printer the manager keeps.
    BOOL OnPreparePrinting(CPrintInfo* info) override {
        if (info->m_bPreview && manager.GetDevMode())
            info->m_pPD->m_pd.hDevMode = manager.GetDevMode();
        return DoPreparePrinting(info);
    }
    void OnEndPrinting(HDC, CPrintInfo* info) override {
        // The kept block is the manager's, not the print information's.
        if (info && info->m_pPD && info->m_pPD->m_pd.hDevMode == manager.GetDevMode())
            info->m_pPD->m_pd.hDevMode = nullptr;
    }
    void OnDraw(HDC dc) override {
        CRect r;
        GetClientRect(&r);
        FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
};

// The main window: the view in its pane; records the commands it receives.
class CPrintTestFrame : public CFrameWnd {
  public:
    CPrintTestView* view = nullptr;
    std::vector<UINT> commands;
    std::function<void(UINT)> onCommand;
    // Runs when kPokeMessage arrives (posted by a test to act while a print loop pumps).
    static constexpr UINT kPokeMessage = WM_APP + 7;
    std::function<void()> onPoke;

    BOOL Make(const char* title = "Marlquin - index") {
        if (!CreateEx(0, nullptr, title, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 780, 550, nullptr,
                      nullptr))
            return FALSE;
        view = new CPrintTestView;
        if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this,
                          AFX_IDW_PANE_FIRST))
            return FALSE;
        SetActiveView(view);
        RecalcLayout();
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const UINT id = LOWORD(wParam);
        if (id == 32777 || id == 57607 || id == 32776) {
            commands.push_back(id);
            if (onCommand)
                onCommand(id);
            return TRUE;
        }
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kPokeMessage) {
            if (onPoke)
                onPoke();
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// The resource modules the browser reads its pictures, templates and texts from.
struct Modules {
    Modules() {
        pictures = LoadResourceLibrary("Mossgrave.dll");
        texts = LoadResourceLibrary("Fenwright.dll");
        SetPictureModule(pictures);
        AfxSetResourceHandle(texts);
    }
    ~Modules() {
        SetPictureModule(nullptr);
        AfxSetResourceHandle(nullptr);
        if (pictures)
            FreeResourceLibrary(pictures);
        if (texts)
            FreeResourceLibrary(texts);
    }
    HINSTANCE pictures = nullptr;
    HINSTANCE texts = nullptr;
};

} // namespace printtest
