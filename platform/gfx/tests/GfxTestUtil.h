// A memory context with a colour bitmap of its own, for the pixel tests.
#pragma once

#include "platform/gfx/Gdi.h"
#include "platform/gfx/PngOutput.h"

#include <cstdlib>
#include <string>

struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    int width, height;

    Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255)) : width(w), height(h) {
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        DeleteDC(screen);
        old = SelectObject(dc, bitmap);
        Fill(fill);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void Fill(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, width, height};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // The box of every pixel that differs from background (empty when none).
    RECT Ink(COLORREF background = RGB(255, 255, 255)) const {
        RECT box{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        if (box.right == 0)
            return RECT{};
        return box;
    }
    int InkCount(COLORREF background = RGB(255, 255, 255)) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += At(x, y) != background;
        return n;
    }
    // Written when MQ_TEST_PNG_DIR is set, so that a person can look at what was drawn.
    void Save(const std::string& name) const {
        if (const char* dir = std::getenv("MQ_TEST_PNG_DIR"))
            WriteDCPng(dc, (std::string(dir) + "/" + name + ".png").c_str());
    }
};
