#include "browser/images/DibDraw.h"

#include "browser/images/Dib.h"

#include <cstring>

HGLOBAL DibFromIcon(HDC dc, HICON icon, SIZE size) {
    if (!icon || size.cx <= 0 || size.cy <= 0)
        return nullptr;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, size.cx, size.cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* sectionBits = nullptr;
    HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &sectionBits, nullptr, 0);
    HGLOBAL result = nullptr;
    if (section) {
        HGDIOBJ old = SelectObject(memory, section);
        RECT all{0, 0, size.cx, size.cy};
        FillRect(memory, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawIconEx(memory, 0, 0, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
        SelectObject(memory, old);
        // Ask for the size of the bits, then read them behind the header and the table.
        BITMAPINFO query{};
        query.bmiHeader = BITMAPINFOHEADER{40, size.cx, size.cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        if (GetDIBits(memory, section, 0, UINT(size.cy), nullptr, &query, DIB_RGB_COLORS) &&
            query.bmiHeader.biSizeImage) {
            const size_t table = size_t(query.bmiHeader.biClrUsed) * 4;
            result = GlobalAlloc(GHND, 40 + table + query.bmiHeader.biSizeImage);
            if (auto* p = static_cast<BYTE*>(result ? GlobalLock(result) : nullptr)) {
                const int lines =
                    GetDIBits(memory, section, 0, UINT(size.cy), p + 40 + table, &query, DIB_RGB_COLORS);
                std::memcpy(p, &query.bmiHeader, 40);
                GlobalUnlock(result);
                if (lines != size.cy) {
                    GlobalFree(result);
                    result = nullptr;
                }
            } else if (result) {
                GlobalFree(result);
                result = nullptr;
            }
        }
        DeleteObject(section);
    }
    DeleteDC(memory);
    return result;
}

HBITMAP CreateDdbFromDib(const CDibHolder& holder) {
    CDib dib;
    if (!holder.dib || !dib.Attach(holder.dib))
        return nullptr;
    // The header is trusted only once the block is known to hold what it describes.
    if (!dib.IsValid()) {
        dib.Detach();
        return nullptr;
    }
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP bitmap = display ? CreateCompatibleBitmap(display, dib.GetWidth(), dib.GetHeight()) : nullptr;
    if (bitmap && SetDIBits(display, bitmap, 0, UINT(dib.GetHeight()), dib.GetBits(),
                            reinterpret_cast<const BITMAPINFO*>(dib.GetHeader()), DIB_RGB_COLORS) == 0) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    if (display)
        DeleteDC(display);
    dib.Detach();
    return bitmap;
}

void DrawDibScaled(const CDibHolder& holder, HDC dc, int destX, int destY, int destWidth, int destHeight,
                   int srcX, int srcY, int srcWidth, int srcHeight) {
    CDib picture;
    if (!holder.dib || !picture.Attach(holder.dib))
        return;
    if (!picture.IsValid()) {
        picture.Detach();
        return;
    }
    const int32_t width = picture.GetWidth(), height = picture.GetHeight();
    RECT fit{};
    if (CalcFitRect(&fit, destWidth, destHeight, width, height, TRUE) != 0) {
        picture.Detach();
        return;
    }
    const int fitWidth = fit.right - fit.left, fitHeight = fit.bottom - fit.top;
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    if (fitWidth == width && fitHeight == height) {
        // The picture already has the fitted size: drawn straight into the fitted rectangle
        // (which is the whole box whenever the box has the picture's proportions).
        StretchDIBits(dc, destX + fit.left, destY + fit.top, fitWidth, fitHeight, srcX, srcY, srcWidth,
                      srcHeight, picture.GetBits(), reinterpret_cast<const BITMAPINFO*>(picture.GetHeader()),
                      DIB_RGB_COLORS, SRCCOPY);
    } else if (HGLOBAL scaled = DibCreate(fitWidth, fitHeight, 24)) {
        CDib target;
        if (target.Attach(scaled)) {
            if (DibStretch(target, 0, 0, fitWidth, fitHeight, picture, 0, 0, width, height, FALSE) == 0)
                StretchDIBits(dc, destX + fit.left, destY + fit.top, fitWidth, fitHeight, 0, 0, fitWidth,
                              fitHeight, target.GetBits(),
                              reinterpret_cast<const BITMAPINFO*>(target.GetHeader()), DIB_RGB_COLORS,
                              SRCCOPY);
            target.Detach();
        }
        DibFree(scaled);
    }
    if (oldMode)
        SetStretchBltMode(dc, oldMode);
    picture.Detach();
}
