// CBitmap: an owned bitmap handle of the drawing layer, loaded from a bundle or attached.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/gfx/GdiDefs.h"

class CBitmap {
  public:
    CBitmap() = default;
    ~CBitmap() { DeleteObject(); }
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Bitmap `id` of the module of the user-interface pictures (AfxGetResourceHandle), or
    // of `module`; the bitmap held before is deleted first. FALSE when there is none.
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(HINSTANCE module, UINT id);
    BOOL Attach(HBITMAP bitmap);
    HBITMAP Detach();
    BOOL DeleteObject();
    // The bitmap's size and format; 0 when none is held.
    int GetBitmap(BITMAP* out) const;
    SIZE GetSize() const;

    HBITMAP GetSafeHandle() const { return m_hObject; }
    operator HBITMAP() const { return m_hObject; }

    HBITMAP m_hObject = nullptr;
};
