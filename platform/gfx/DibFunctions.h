// Bitmaps and packed-bitmap pixels: device bitmaps, DIB sections, and the calls that move
// pixels between a packed bitmap and a context or bitmap. Supported packed depths are 1, 4,
// 8, 16 (5-5-5), 24 and 32 bits, uncompressed, bottom-up (positive height) or top-down.
#pragma once

#include "platform/gfx/GdiDefs.h"

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// bitsPerPixel 1 gives a monochrome bitmap; bits (may be null) are rows padded to 16 bits.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// The section's pixels stay where *bits points, in the header's layout; drawing into the
// section through a context updates them at the end of every call.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD offset);

// ySrc counts from the bottom row for a bottom-up packed bitmap, as the originals do.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
// Reads scan lines of a bitmap in the layout the header asks for. With bits null only the
// header (biSizeImage, and the whole format when biBitCount is 0) is filled in. Depths of
// 8 bits or less get the layer's standard colour table.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
              UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT usage);
