// Drawing a loader's kept picture.
#include "browser/images/Dib.h"
#include "browser/images/ImageLoader.h"
#include "platform/gfx/DcState.h"
#include "platform/gfx/DibFunctions.h"

int DrawPicture(HDC dc, HGLOBAL picture, int width, int height) {
    if (!dc || !DibValidateHandle(picture))
        return 1;
    CDib dib;
    if (!dib.Attach(picture))
        return 1;
    RECT fit{};
    int result = 1;
    if (CalcFitRect(&fit, width, height, dib.GetWidth(), dib.GetHeight(), FALSE) == 0) {
        const int previous = SetStretchBltMode(dc, GetLoaderStretchMode());
        const int lines = StretchDIBits(
            dc, 0, 0, fit.right - fit.left, fit.bottom - fit.top, 0, 0, dib.GetWidth(), dib.GetHeight(),
            dib.GetBits(), reinterpret_cast<const BITMAPINFO*>(dib.GetHeader()), DIB_RGB_COLORS, SRCCOPY);
        SetStretchBltMode(dc, previous);
        result = lines > 0 ? 0 : 1;
    }
    dib.Detach();
    return result;
}
