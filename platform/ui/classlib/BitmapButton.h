// CBitmapButton: an owner-drawn button that shows one of four bitmaps: normal, pressed
// (selected), focused and disabled.
#pragma once

#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/classlib/Button.h"

class CBitmapButton : public CButton {
  public:
    // Deletes the four bitmaps held, then loads the normal one; when that fails nothing
    // else is loaded and FALSE is returned. Each other id that is not 0 is loaded too;
    // TRUE only when every requested load succeeded.
    BOOL LoadBitmaps(UINT normal, UINT selected = 0, UINT focus = 0, UINT disabled = 0);
    // The same from another module's pictures.
    BOOL LoadBitmaps(HINSTANCE module, UINT normal, UINT selected, UINT focus, UINT disabled);
    // Resizes the button to its normal bitmap.
    void SizeToContent();

    // Pressed and a pressed bitmap: pressed; else focused and a focused bitmap: focused;
    // else the disabled bitmap when disabled and there is one, else the normal bitmap; the
    // bitmap is copied unscaled to the item rectangle.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;

  protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Copies `bitmap` unscaled to (x, y) of `dc`.
    static void CopyBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height);
};
