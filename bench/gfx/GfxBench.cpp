#include "browser/images/Dib.h"
#include "browser/images/DibDraw.h"
#include "platform/gfx/Gdi.h"

#include <benchmark/benchmark.h>

namespace {

// A 24-bit picture with some variation in it, so that no path can take a shortcut.
HGLOBAL Picture(int w, int h) {
    HGLOBAL dib = DibCreate(w, h, 24);
    CDib d;
    d.Attach(dib);
    for (int y = 0; y < h; ++y)
        for (DWORD x = 0; x < d.GetStride(); ++x)
            d.GetBits()[size_t(y) * d.GetStride() + x] = BYTE(x * 7 + y * 3);
    d.Detach();
    return dib;
}

struct Screen {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ old;
    Screen(int w, int h) {
        HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        bitmap = CreateCompatibleBitmap(display, w, h);
        DeleteDC(display);
        old = SelectObject(dc, bitmap);
    }
    ~Screen() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// A 128 x 96 thumbnail drawn into its cell: at its own size (range 1) and enlarged (2).
void BM_DrawDibScaledThumbnail(benchmark::State& state) {
    const int scale = int(state.range(0));
    CDibHolder holder;
    holder.dib = Picture(128, 96);
    holder.owned = TRUE;
    Screen screen(1024, 768);
    for (auto _ : state)
        DrawDibScaled(holder, screen.dc, 10, 10, 128 * scale, 96 * scale, 0, 0, 128, 96);
    state.SetItemsProcessed(state.iterations());
    holder.Free();
}
BENCHMARK(BM_DrawDibScaledThumbnail)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A 3000 x 2000 picture drawn over a whole 1920 x 1080 screen, smooth and nearest.
void BM_StretchDIBitsFullScreen(benchmark::State& state) {
    HGLOBAL dib = Picture(3000, 2000);
    CDib d;
    d.Attach(dib);
    Screen screen(1920, 1080);
    SetStretchBltMode(screen.dc, int(state.range(0)));
    for (auto _ : state)
        StretchDIBits(screen.dc, 0, 0, 1920, 1080, 0, 0, 3000, 2000, d.GetBits(),
                      reinterpret_cast<const BITMAPINFO*>(d.GetHeader()), DIB_RGB_COLORS, SRCCOPY);
    state.SetItemsProcessed(state.iterations());
    d.Detach();
    DibFree(dib);
}
BENCHMARK(BM_StretchDIBitsFullScreen)->Arg(HALFTONE)->Arg(COLORONCOLOR)->Unit(benchmark::kMillisecond);

// One file name under a thumbnail, as the grid draws it for every visible cell.
void BM_DrawTextFileName(benchmark::State& state) {
    Screen screen(256, 64);
    HFONT font = CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    SelectObject(screen.dc, font);
    SetBkMode(screen.dc, TRANSPARENT);
    const UINT format = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | (state.range(0) ? DT_END_ELLIPSIS : 0);
    for (auto _ : state) {
        RECT r{13, 10, 141, 24};
        DrawText(screen.dc, "運動会の写真_2001年10月_IMG0001.JPG", -1, &r, format);
    }
    state.SetItemsProcessed(state.iterations());
    SelectObject(screen.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}
BENCHMARK(BM_DrawTextFileName)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
