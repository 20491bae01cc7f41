// The basic types, handles and records that the system's code is written against.
// Widths follow the originals where callers rely on them (LONG and DWORD are 32 bits).
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using UINT = unsigned int;
using SHORT = int16_t;
using USHORT = uint16_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using WPARAM = uint64_t;
using LPARAM = int64_t;
using LRESULT = int64_t;
using UINT_PTR = uintptr_t;
using INT_PTR = intptr_t;
using COLORREF = uint32_t; // 0x00BBGGRR

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr int MAX_PATH = 260;

// Opaque handle types: distinct pointer types so they cannot be mixed up, convertible to
// and from their numeric value where a handle crosses a process boundary.
#define MQ_DECLARE_HANDLE(name)                                                                        \
    struct name##__;                                                                                   \
    using name = name##__*
MQ_DECLARE_HANDLE(HGLOBAL);
MQ_DECLARE_HANDLE(HWND);
MQ_DECLARE_HANDLE(HINSTANCE);
MQ_DECLARE_HANDLE(HDC);
MQ_DECLARE_HANDLE(HGDIOBJ);
MQ_DECLARE_HANDLE(HBITMAP);
MQ_DECLARE_HANDLE(HBRUSH);
MQ_DECLARE_HANDLE(HPEN);
MQ_DECLARE_HANDLE(HFONT);
MQ_DECLARE_HANDLE(HRGN);
MQ_DECLARE_HANDLE(HPALETTE);
MQ_DECLARE_HANDLE(HICON);
MQ_DECLARE_HANDLE(HCURSOR);
MQ_DECLARE_HANDLE(HMENU);
MQ_DECLARE_HANDLE(HACCEL);
MQ_DECLARE_HANDLE(HRSRC);
#undef MQ_DECLARE_HANDLE
using HMODULE = HINSTANCE;
using HLOCAL = HGLOBAL;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }

constexpr WORD LOWORD(uint64_t v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(uint64_t v) { return WORD((v >> 16) & 0xFFFF); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return DWORD(lo) | (DWORD(hi) << 16); }

// Small integers in the place of a name (resource ids, export ordinals).
inline const char* MAKEINTRESOURCE(WORD id) { return reinterpret_cast<const char*>(uintptr_t(id)); }
inline bool IS_INTRESOURCE(const void* p) { return (reinterpret_cast<uintptr_t>(p) >> 16) == 0; }

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

// 100 ns intervals since 1601-01-01 UTC, split as the originals store it.
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

// Packed-bitmap records: their layout is a file format and is kept byte for byte.
#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;
