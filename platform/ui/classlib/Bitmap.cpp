#include "platform/ui/classlib/Bitmap.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/system/ResourceImages.h"

BOOL CBitmap::LoadBitmap(UINT id) {
    return LoadBitmap(AfxGetResourceHandle(), id);
}

BOOL CBitmap::LoadBitmap(HINSTANCE module, UINT id) {
    DeleteObject();
    m_hObject = ::LoadBitmap(module, id);
    return m_hObject ? TRUE : FALSE;
}

BOOL CBitmap::Attach(HBITMAP bitmap) {
    if (m_hObject || !bitmap)
        return FALSE;
    m_hObject = bitmap;
    return TRUE;
}

HBITMAP CBitmap::Detach() {
    HBITMAP h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CBitmap::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    return ::DeleteObject(Detach());
}

int CBitmap::GetBitmap(BITMAP* out) const {
    return m_hObject ? GetObject(m_hObject, sizeof(BITMAP), out) : 0;
}

SIZE CBitmap::GetSize() const {
    BITMAP bm{};
    if (!GetBitmap(&bm))
        return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}
