#include "show/SlideImages.h"

#include "browser/images/Dib.h"
#include "browser/images/ImageLibraries.h"
#include "browser/images/ScopedLibrary.h"
#include "outside/include/Pemberlex.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

BOOL ExifOutputFromDib(const std::string& path, HGLOBAL dib) {
    CScopedLibrary library("Pemberlex.dll"); // freed on every way out
    auto output = library.Find<ExifOutputFromDibProc>(kExifOutputFromDibName);
    if (!output || path.empty() || !dib)
        return FALSE;
    // A name of our own beside the target: the target is replaced only by a whole picture,
    // and a failed write removes only the file made here.
    std::vector<char> temp(path.begin(), path.end());
    for (char c : std::string(".XXXXXX"))
        temp.push_back(c);
    temp.push_back('\0');
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return FALSE;
    struct stat original {};
    if (::stat(path.c_str(), &original) == 0)
        fchmod(fd, original.st_mode & 07777);
    ::close(fd);
    ExifExchangeRecord record;
    record.primary = dib; // lent for the call; the caller keeps and frees it
    DWORD result = 0;
    const int code = output(&record, temp.data(), &result);
    if (code != kExifOk || std::rename(temp.data(), path.c_str()) != 0) {
        ::unlink(temp.data());
        return FALSE;
    }
    return TRUE;
}

HBITMAP CreateDibSection24(HDC dc, int width, int height, void** bits) {
    if (width <= 0 || height <= 0)
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* ignored = nullptr;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits ? bits : &ignored, nullptr, 0);
}

HGLOBAL DibFromBitmap(HBITMAP bitmap, HPALETTE palette) {
    if (!bitmap)
        return nullptr;
    BITMAP bm{};
    if (!GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return nullptr;
    int bits = bm.bmPlanes * bm.bmBitsPixel;
    bits = bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24;
    const DWORD colours = bits <= 8 ? (1u << bits) : 0;
    const size_t stride = ((size_t(bits) * size_t(bm.bmWidth) + 31) / 32) * 4;
    const size_t head = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD);
    const size_t total = head + stride * size_t(bm.bmHeight);
    HGLOBAL block = GlobalAlloc(GHND, total);
    if (!block)
        return nullptr;
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(block));
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = bm.bmWidth;
    info->bmiHeader.biHeight = bm.bmHeight;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = WORD(bits);
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biSizeImage = DWORD(stride * size_t(bm.bmHeight));
    info->bmiHeader.biClrUsed = colours;
    HDC screen = GetDC(nullptr);
    HPALETTE chosen = palette ? palette : reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    HPALETTE old = chosen ? SelectPalette(screen, chosen, FALSE) : nullptr;
    if (chosen)
        RealizePalette(screen);
    const int lines = GetDIBits(screen, bitmap, 0, UINT(bm.bmHeight), reinterpret_cast<BYTE*>(info) + head,
                                info, DIB_RGB_COLORS);
    if (old)
        SelectPalette(screen, old, FALSE);
    ReleaseDC(nullptr, screen);
    GlobalUnlock(block);
    if (lines <= 0) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

HGLOBAL ConvertDibTo24(HGLOBAL dib) {
    CDib source;
    if (!source.Attach(dib) || !source.IsValid())
        return nullptr;
    const LONG width = source.GetWidth(), height = source.GetHeight();
    HGLOBAL block = DibCreate(width, height, 24); // a 40-byte header, no colour table
    if (!block)
        return nullptr;
    CDib target;
    if (!target.Attach(block) ||
        DibStretch(target, 0, 0, width, height, source, 0, 0, width, height, FALSE) != 0) {
        target.Detach();
        DibFree(block);
        return nullptr;
    }
    target.Detach();
    return block;
}

void SetDibSectionColours(HDC dc, HPALETTE palette) {
    if (!dc || !palette)
        return;
    PALETTEENTRY entries[256];
    const UINT count = GetPaletteEntries(palette, 0, 256, entries);
    RGBQUAD table[256];
    for (UINT i = 0; i < count && i < 256; ++i)
        table[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    if (count)
        SetDIBColorTable(dc, 0, count, table);
}

HPALETTE CreateDibPalette(HGLOBAL dib) {
    CDib source;
    if (!source.Attach(dib) || !source.IsValid())
        return nullptr;
    const WORD count = DibGetColorCount(source.GetHeader());
    if (count == 0 || !source.GetPalette())
        return nullptr;
    std::vector<BYTE> bytes(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
    auto* logical = reinterpret_cast<LOGPALETTE*>(bytes.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = count;
    const RGBQUAD* table = source.GetPalette();
    for (WORD i = 0; i < count; ++i)
        logical->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    return CreatePalette(logical);
}

HGLOBAL ScaleDib(HGLOBAL dib, int width, int height) {
    CDib source;
    if (width <= 0 || height <= 0 || !source.Attach(dib) || !source.IsValid())
        return nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HPALETTE palette = CreateDibPalette(dib);
    HBITMAP section = CreateDibSection24(memory, width, height, nullptr);
    HGLOBAL result = nullptr;
    if (section) {
        HGDIOBJ oldBitmap = SelectObject(memory, section);
        SetDibSectionColours(memory, palette);
        HPALETTE oldPalette = palette ? SelectPalette(memory, palette, FALSE) : nullptr;
        if (palette)
            RealizePalette(memory);
        const int oldMode = SetStretchBltMode(memory, HALFTONE);
        auto* info = reinterpret_cast<const BITMAPINFO*>(source.GetHeader());
        StretchDIBits(memory, 0, 0, width, height, 0, 0, source.GetWidth(), source.GetHeight(),
                      source.GetBits(), info, DIB_RGB_COLORS, SRCCOPY);
        SetStretchBltMode(memory, oldMode);
        if (oldPalette)
            SelectPalette(memory, oldPalette, FALSE);
        SelectObject(memory, oldBitmap);
        result = DibFromBitmap(section, palette);
        DeleteObject(section);
    }
    if (palette)
        DeleteObject(palette);
    DeleteDC(memory);
    return result;
}

WORD GetImageFormat(const std::string& path) {
    WORD code = 0;
    return ProbeImageFormat(path.c_str(), &code);
}
