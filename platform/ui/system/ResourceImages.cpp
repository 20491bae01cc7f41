#include "platform/ui/system/ResourceImages.h"

#include "platform/base/Memory.h"
#include "platform/gfx/DibLayout.h"
#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"

HBITMAP LoadBitmap(HINSTANCE module, UINT id) {
    HGLOBAL block = LoadPackedBitmap(module, id);
    if (!block)
        return nullptr;
    HBITMAP bitmap = nullptr;
    const size_t size = GlobalSize(block);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes);
    if (bytes && size >= sizeof(BITMAPINFOHEADER) && info->bmiHeader.biSize <= size) {
        gfx::DibLayout layout(info);
        const size_t bitsOffset = size_t(info->bmiHeader.biSize) + size_t(layout.colorCount()) * sizeof(RGBQUAD);
        // The pixels are read only when the block holds every row the header describes.
        if (layout.ok() && bitsOffset <= size && layout.imageSize() <= size - bitsOffset) {
            HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
            if (display) {
                bitmap = CreateCompatibleBitmap(display, layout.width(), layout.height());
                if (bitmap && SetDIBits(display, bitmap, 0, UINT(layout.height()), bytes + bitsOffset, info,
                                        DIB_RGB_COLORS) == 0) {
                    DeleteObject(bitmap);
                    bitmap = nullptr;
                }
                DeleteDC(display);
            }
        }
    }
    GlobalUnlock(block);
    GlobalFree(block);
    return bitmap;
}
