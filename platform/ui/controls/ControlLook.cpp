#include "platform/ui/controls/ControlLook.h"

#include "platform/gfx/Gdi.h"

#include <algorithm>
#include <cstring>

namespace look {

namespace {

const char* const kUiFace = "ＭＳ Ｐゴシック";

void HLine(HDC dc, int x1, int x2, int y, COLORREF c) {
    RECT r{x1, y, x2, y + 1};
    Fill(dc, r, c);
}

void VLine(HDC dc, int x, int y1, int y2, COLORREF c) {
    RECT r{x, y1, x + 1, y2};
    Fill(dc, r, c);
}

void Edge(HDC dc, const RECT& r, COLORREF outerTL, COLORREF outerBR, COLORREF innerTL, COLORREF innerBR) {
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return;
    HLine(dc, r.left, r.right - 1, r.top, outerTL);
    VLine(dc, r.left, r.top, r.bottom - 1, outerTL);
    HLine(dc, r.left, r.right, r.bottom - 1, outerBR);
    VLine(dc, r.right - 1, r.top, r.bottom, outerBR);
    if (r.right - r.left < 4 || r.bottom - r.top < 4)
        return;
    HLine(dc, r.left + 1, r.right - 2, r.top + 1, innerTL);
    VLine(dc, r.left + 1, r.top + 1, r.bottom - 2, innerTL);
    HLine(dc, r.left + 1, r.right - 1, r.bottom - 2, innerBR);
    VLine(dc, r.right - 2, r.top + 1, r.bottom - 1, innerBR);
}

} // namespace

HFONT UiFont() {
    static HFONT font = CreatePointFont(90, kUiFace);
    return font;
}

HFONT UiBoldFont() {
    static HFONT font = [] {
        LOGFONT lf{};
        GetObject(UiFont(), sizeof(lf), &lf);
        lf.lfWeight = FW_BOLD;
        return CreateFontIndirect(&lf);
    }();
    return font;
}

int LineHeight(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : UiFont());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return std::max<int>(1, tm.tmHeight);
}

void Fill(HDC dc, const RECT& r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void Frame(HDC dc, const RECT& r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    HLine(dc, r.left, r.right, r.top, color);
    HLine(dc, r.left, r.right, r.bottom - 1, color);
    VLine(dc, r.left, r.top, r.bottom, color);
    VLine(dc, r.right - 1, r.top, r.bottom, color);
}

void RaisedEdge(HDC dc, const RECT& r) {
    Edge(dc, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DHIGHLIGHT),
         GetSysColor(COLOR_3DSHADOW));
}

void SunkenEdge(HDC dc, const RECT& r) {
    Edge(dc, r, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW),
         GetSysColor(COLOR_3DLIGHT));
}

void PressedEdge(HDC dc, const RECT& r) {
    Frame(dc, r, GetSysColor(COLOR_3DDKSHADOW));
    RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    Frame(dc, in, GetSysColor(COLOR_3DSHADOW));
}

void EtchedFrame(HDC dc, const RECT& r) {
    RECT a{r.left, r.top, r.right - 1, r.bottom - 1};
    RECT b{r.left + 1, r.top + 1, r.right, r.bottom};
    Frame(dc, b, GetSysColor(COLOR_3DHIGHLIGHT));
    Frame(dc, a, GetSysColor(COLOR_3DSHADOW));
}

void Text(HDC dc, const char* text, RECT r, UINT format, COLORREF color, HFONT font) {
    if (!text || !*text)
        return;
    HGDIOBJ old = SelectObject(dc, font ? font : UiFont());
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, color);
    DrawText(dc, text, -1, &r, format);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, old);
}

void PushButton(HDC dc, const RECT& r, const char* text, bool pressed, bool isDefault, bool focused,
                bool enabled, HFONT font) {
    Fill(dc, r, GetSysColor(COLOR_BTNFACE));
    RECT e = r;
    if (isDefault) {
        Frame(dc, e, GetSysColor(COLOR_WINDOWFRAME));
        InflateRect(&e, -1, -1);
    }
    if (pressed)
        PressedEdge(dc, e);
    else
        RaisedEdge(dc, e);
    RECT t = e;
    if (pressed)
        OffsetRect(&t, 1, 1);
    COLORREF c = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    if (!enabled) {
        RECT s = t;
        OffsetRect(&s, 1, 1);
        Text(dc, text, s, DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetSysColor(COLOR_3DHIGHLIGHT), font);
    }
    Text(dc, text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, c, font);
    if (focused) {
        RECT f = e;
        InflateRect(&f, -4, -4);
        FocusRect(dc, f);
    }
}

void CheckBox(HDC dc, const RECT& box, UINT checkState, bool enabled) {
    Fill(dc, box, enabled && checkState != 2 ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE));
    SunkenEdge(dc, box);
    if (!checkState)
        return;
    COLORREF c = enabled && checkState == 1 ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    // A tick of three-pixel-thick strokes, scaled to the box.
    int w = box.right - box.left;
    int x0 = box.left + w / 4, y0 = box.top + w / 2 - 1;
    int n1 = std::max(2, w / 5), n2 = std::max(3, w / 2 - 1);
    for (int i = 0; i < n1; ++i)
        VLine(dc, x0 + i, y0 + i, y0 + i + 3, c);
    for (int i = 0; i < n2; ++i)
        VLine(dc, x0 + n1 + i, y0 + n1 - i - 2, y0 + n1 - i + 1, c);
}

void RadioDot(HDC dc, const RECT& box, bool checked, bool enabled) {
    // A circle drawn row by row, so it looks the same at every size.
    int d = std::min(box.right - box.left, box.bottom - box.top);
    double rad = d / 2.0;
    double cx = box.left + rad, cy = box.top + rad;
    COLORREF fill = enabled ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE);
    for (int y = 0; y < d; ++y) {
        for (int x = 0; x < d; ++x) {
            double dx = box.left + x + 0.5 - cx, dy = box.top + y + 0.5 - cy;
            double dist = dx * dx + dy * dy;
            if (dist > rad * rad)
                continue;
            COLORREF c = fill;
            if (dist > (rad - 1.2) * (rad - 1.2))
                c = (dx + dy < 0) ? GetSysColor(COLOR_3DSHADOW) : GetSysColor(COLOR_3DHIGHLIGHT);
            else if (checked && dist <= (rad * 0.45) * (rad * 0.45))
                c = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
            SetPixel(dc, box.left + x, box.top + y, c);
        }
    }
}

void ArrowGlyph(HDC dc, const RECT& r, Arrow direction, bool enabled) {
    int w = r.right - r.left, h = r.bottom - r.top;
    int size = std::max(2, std::min(w, h) / 4);
    int cx = r.left + w / 2, cy = r.top + h / 2;
    COLORREF c = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    for (int i = 0; i < size; ++i) {
        switch (direction) {
        case Arrow::Up:
            HLine(dc, cx - i, cx + i + 1, cy - size / 2 + i, c);
            break;
        case Arrow::Down:
            HLine(dc, cx - (size - 1 - i), cx + (size - 1 - i) + 1, cy - size / 2 + i, c);
            break;
        case Arrow::Left:
            VLine(dc, cx - size / 2 + i, cy - i, cy + i + 1, c);
            break;
        case Arrow::Right:
            VLine(dc, cx - size / 2 + i, cy - (size - 1 - i), cy + (size - 1 - i) + 1, c);
            break;
        }
    }
}

void ArrowButton(HDC dc, const RECT& r, Arrow direction, bool pressed, bool enabled) {
    Fill(dc, r, GetSysColor(COLOR_BTNFACE));
    if (pressed)
        Frame(dc, r, GetSysColor(COLOR_3DSHADOW));
    else
        RaisedEdge(dc, r);
    RECT g = r;
    if (pressed)
        OffsetRect(&g, 1, 1);
    ArrowGlyph(dc, g, direction, enabled);
}

void FocusRect(HDC dc, const RECT& r) {
    if (r.right > r.left && r.bottom > r.top)
        DrawFocusRect(dc, &r);
}

} // namespace look
