#include "platform/ui/classlib/PreviewDC.h"

#include <algorithm>

namespace {

int MulDivRound(int value, long long num, long long den) {
    if (den == 0)
        return 0;
    long long p = (long long)value * num;
    return int(p >= 0 ? (p + den / 2) / den : (p - den / 2) / den);
}

} // namespace

CPreviewDC::~CPreviewDC() {
    if (m_hOutputDC)
        ReleaseOutputDC();
    Free();
}

void CPreviewDC::Free() {
    if (m_hDC) {
        if (m_hOldBitmap)
            ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteDC(m_hDC);
    }
    if (m_hPage)
        ::DeleteObject(m_hPage);
    m_hDC = nullptr;
    m_hPage = nullptr;
    m_hOldBitmap = nullptr;
}

void CPreviewDC::SetAttribDC(HDC printerDC) {
    if (printerDC == m_hAttribDC)
        return;
    Free();
    m_hAttribDC = printerDC;
    if (!printerDC)
        return;
    m_sizePrinterPPI = CSize(::GetDeviceCaps(printerDC, LOGPIXELSX), ::GetDeviceCaps(printerDC, LOGPIXELSY));
    m_sizePage = CSize(::GetDeviceCaps(printerDC, HORZRES), ::GetDeviceCaps(printerDC, VERTRES));
    HDC screen = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (screen) {
        m_sizeScreenPPI = CSize(::GetDeviceCaps(screen, LOGPIXELSX), ::GetDeviceCaps(screen, LOGPIXELSY));
        ::DeleteDC(screen);
    }
    // The page picture's context is compatible with the printer, so it answers for it.
    m_hDC = ::CreateCompatibleDC(printerDC);
    m_hPage =
        ::CreateCompatibleBitmap(printerDC, std::max<int>(1, m_sizePage.cx), std::max<int>(1, m_sizePage.cy));
    if (m_hDC && m_hPage)
        m_hOldBitmap = ::SelectObject(m_hDC, m_hPage);
}

void CPreviewDC::SetOutputDC(HDC outputDC) {
    if (m_hOutputDC)
        ReleaseOutputDC();
    m_hOutputDC = outputDC;
    m_sizeTopLeft = CSize(0, 0);
    m_bClipToPage = FALSE;
    m_bPlaced = FALSE;
    if (!m_hDC)
        return;
    m_nSavedState = ::SaveDC(m_hDC);
    ::PatBlt(m_hDC, 0, 0, m_sizePage.cx, m_sizePage.cy, WHITENESS);
}

void CPreviewDC::ReleaseOutputDC() {
    HDC out = m_hOutputDC;
    m_hOutputDC = nullptr;
    if (!m_hDC)
        return;
    // Whatever mapping the printing code left, the page picture is copied pixel for pixel.
    if (m_nSavedState > 0)
        ::RestoreDC(m_hDC, m_nSavedState);
    m_nSavedState = 0;
    if (!out || !m_bPlaced || m_nScaleDen == 0)
        return;
    CSize size = PrinterToScreen(m_sizePage);
    if (size.cx <= 0 || size.cy <= 0)
        return;
    int saved = ::SaveDC(out);
    if (m_bClipToPage)
        ::IntersectClipRect(out, m_sizeTopLeft.cx, m_sizeTopLeft.cy, m_sizeTopLeft.cx + size.cx,
                            m_sizeTopLeft.cy + size.cy);
    ::SetStretchBltMode(out, HALFTONE);
    ::StretchBlt(out, m_sizeTopLeft.cx, m_sizeTopLeft.cy, size.cx, size.cy, m_hDC, 0, 0, m_sizePage.cx,
                 m_sizePage.cy, SRCCOPY);
    ::RestoreDC(out, saved);
}

void CPreviewDC::SetScaleRatio(int num, int den) {
    m_nScaleNum = num;
    m_nScaleDen = den;
}

CSize CPreviewDC::PrinterToScreen(CSize size) const {
    const long long denX = (long long)m_nScaleDen * m_sizePrinterPPI.cx;
    const long long denY = (long long)m_nScaleDen * m_sizePrinterPPI.cy;
    return CSize(MulDivRound(size.cx, (long long)m_nScaleNum * m_sizeScreenPPI.cx, denX),
                 MulDivRound(size.cy, (long long)m_nScaleNum * m_sizeScreenPPI.cy, denY));
}

void CPreviewDC::PrinterDPtoScreenDP(POINT* point) const {
    CSize s = PrinterToScreen(CSize(point->x, point->y));
    point->x = s.cx;
    point->y = s.cy;
}
