#include "platform/gfx/Text.h"

#include "platform/gfx/FontSystem.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/Rects.h"

#include <algorithm>
#include <cstring>
#include <glib.h>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

using namespace gfx;

namespace {

std::string validText(const char* text, int count) {
    if (!text)
        return {};
    const size_t n = count < 0 ? std::strlen(text) : size_t(count);
    // Text that is not UTF-8 is shown with replacement characters rather than refused.
    gchar* valid = g_utf8_make_valid(text, gssize(n));
    std::string s(valid);
    g_free(valid);
    return s;
}

// One run of text to draw: the text and the byte range to underline (the & prefix).
struct Line {
    std::string text;
    int underlineStart = -1;
    int underlineEnd = -1;
    int width = 0; // device pixels
};

PangoLayout* makeLayout(const RealizedFont& font, const LOGFONT& lf, const Line& line) {
    PangoLayout* layout = pango_layout_new(FontSystem::instance().context());
    pango_layout_set_font_description(layout, font.description);
    pango_layout_set_text(layout, line.text.data(), int(line.text.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    if (lf.lfUnderline)
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (lf.lfStrikeOut)
        pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    if (line.underlineStart >= 0) {
        PangoAttribute* u = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        u->start_index = guint(line.underlineStart);
        u->end_index = guint(line.underlineEnd);
        pango_attr_list_insert(attrs, u);
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    return layout;
}

// The layout of a line as makeLayout gives it, kept for the next call with the same line
// and font (realized fonts are never freed, so their address names them).
PangoLayout* sharedLayout(const RealizedFont& font, const LOGFONT& lf, const Line& line) {
    struct Head {
        const RealizedFont* font;
        int underline, strikeOut, underlineStart, underlineEnd;
    } head{&font, lf.lfUnderline, lf.lfStrikeOut, line.underlineStart, line.underlineEnd};
    static_assert(sizeof(Head) == sizeof(void*) + 4 * sizeof(int), "no padding in the key");
    std::string key;
    key.reserve(sizeof head + line.text.size());
    key.append(reinterpret_cast<const char*>(&head), sizeof head).append(line.text);
    return FontSystem::instance().layouts().get(key, [&] { return makeLayout(font, lf, line); });
}

int measureWidth(const RealizedFont& font, const LOGFONT& lf, const Line& line) {
    PangoLayout* layout = sharedLayout(font, lf, line);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return logical.width;
}

// Draws one line with its top-left corner at (x, y) in surface pixels; the box of the pixels
// it may have changed.
RECT drawLine(DeviceContext& dc, cairo_t* cr, const RealizedFont& font, const LOGFONT& lf, const Line& line,
              int x, int y) {
    RECT touched{};
    if (dc.attrs().bkMode == OPAQUE && line.width > 0) {
        const uint32_t bk = toPixel(dc.attrs().bkColor);
        cairo_set_source_rgb(cr, ((bk >> 16) & 0xFF) / 255.0, ((bk >> 8) & 0xFF) / 255.0,
                             (bk & 0xFF) / 255.0);
        cairo_rectangle(cr, x, y, line.width, font.height());
        cairo_fill(cr);
        touched = RECT{x, y, x + line.width, y + font.height()};
    }
    PangoLayout* layout = sharedLayout(font, lf, line);
    const int baseline = pango_layout_get_baseline(layout) / PANGO_SCALE;
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    if (ink.width > 0 && ink.height > 0) {
        // A pixel more on each side for antialiased edges.
        const int ix = x + ink.x - 1, iy = y + font.ascent - baseline + ink.y - 1;
        const RECT inkBox{ix, iy, ix + ink.width + 2, iy + ink.height + 2};
        UnionRect(&touched, &touched, &inkBox);
    }
    const COLORREF c = dc.attrs().textColor;
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
    cairo_move_to(cr, x, y + font.ascent - baseline);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    return touched;
}

// A cairo context on the context's surface, clipped to its clip and optionally a rectangle.
cairo_t* clippedCairo(DeviceContext& dc, const RECT* limit) {
    cairo_t* cr = cairo_create(dc.surface());
    const PixelRegion clip = limit ? dc.surfaceClip(*limit) : dc.surfaceClip();
    if (clip.empty()) {
        cairo_rectangle(cr, 0, 0, 0, 0);
    } else {
        for (const RECT r : clip)
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    cairo_clip(cr);
    return cr;
}

const LOGFONT& fontOf(const DeviceContext& dc) {
    static const LOGFONT empty{};
    return dc.attrs().font ? dc.attrs().font->logFont : empty;
}

Line stripPrefix(const std::string& s, bool process) {
    Line line;
    if (!process) {
        line.text = s;
        return line;
    }
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                line.text += '&';
                ++i;
                continue;
            }
            if (i + 1 < s.size()) {
                // Underline the next character (whole UTF-8 sequence).
                size_t len = 1;
                while (i + 1 + len < s.size() && (static_cast<unsigned char>(s[i + 1 + len]) & 0xC0) == 0x80)
                    ++len;
                line.underlineStart = int(line.text.size());
                line.underlineEnd = int(line.text.size() + len);
            }
            continue;
        }
        line.text += s[i];
    }
    return line;
}

std::vector<std::string> splitParagraphs(const std::string& s, bool single) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        if (ch == '\r' || ch == '\n') {
            if (single)
                continue;
            out.push_back(cur);
            cur.clear();
            if (ch == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            continue;
        }
        cur += ch;
    }
    out.push_back(cur);
    return out;
}

// Cuts the line at a character boundary and ends it with "..." so that it fits maxWidth.
void addEllipsis(const RealizedFont& font, const LOGFONT& lf, Line& line, int maxWidth) {
    if (line.width <= maxWidth)
        return;
    std::vector<size_t> bounds;
    for (size_t i = 0; i <= line.text.size(); ++i)
        if (i == line.text.size() || (static_cast<unsigned char>(line.text[i]) & 0xC0) != 0x80)
            bounds.push_back(i);
    size_t lo = 0, hi = bounds.size() - 1; // bounds[lo] fits
    auto fits = [&](size_t k) {
        Line t;
        t.text = line.text.substr(0, bounds[k]) + "...";
        return measureWidth(font, lf, t) <= maxWidth;
    };
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    const size_t cut = bounds[lo];
    line.text = line.text.substr(0, cut) + "...";
    if (line.underlineStart >= int(cut))
        line.underlineStart = line.underlineEnd = -1;
    else if (line.underlineEnd > int(cut))
        line.underlineEnd = int(cut);
    line.width = measureWidth(font, lf, line);
}

// Wraps a paragraph at word (or, for Japanese, character) boundaries to width.
std::vector<Line> wrap(const RealizedFont& font, const LOGFONT& lf, const Line& para, int width) {
    PangoLayout* layout = makeLayout(font, lf, para);
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    std::vector<Line> lines;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        auto* pl = static_cast<PangoLayoutLine*>(l->data);
        Line line;
        const int start = pl->start_index, end = pl->start_index + pl->length;
        line.text = para.text.substr(size_t(start), size_t(end - start));
        // Spaces where the line broke are not drawn.
        while (!line.text.empty() && line.text.back() == ' ')
            line.text.pop_back();
        if (para.underlineStart >= start && para.underlineStart < end) {
            line.underlineStart = para.underlineStart - start;
            line.underlineEnd = std::min(para.underlineEnd, end) - start;
        }
        line.width = measureWidth(font, lf, line);
        lines.push_back(line);
    }
    g_object_unref(layout);
    if (lines.empty())
        lines.push_back(Line{});
    return lines;
}

} // namespace

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || !text)
        return FALSE;
    if (!dc->surface())
        return TRUE;
    DrawScope scope(dc);
    std::lock_guard lock(FontSystem::instance().mutex());
    const LOGFONT& lf = fontOf(*dc);
    const RealizedFont& font = FontSystem::instance().realize(lf, dc->scaleY());
    Line line;
    line.text = validText(text, count);
    line.width = measureWidth(font, lf, line);
    POINT d = dc->toDevice(POINT{x, y});
    cairo_surface_flush(dc->surface());
    cairo_t* cr = clippedCairo(*dc, nullptr);
    dc->noteDamage(drawLine(*dc, cr, font, lf, line, d.x + dc->origin().x, d.y + dc->origin().y));
    cairo_destroy(cr);
    return TRUE;
}

int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || !text || !rect)
        return 0;
    DrawScope scope(dc);
    std::lock_guard lock(FontSystem::instance().mutex());
    const LOGFONT& lf = fontOf(*dc);
    const RealizedFont& font = FontSystem::instance().realize(lf, dc->scaleY());
    const RECT box = dc->toDevice(*rect);
    const int boxWidth = box.right - box.left;
    const bool single = format & DT_SINGLELINE;

    std::vector<Line> lines;
    for (const std::string& p : splitParagraphs(validText(text, count), single)) {
        Line para = stripPrefix(p, !(format & DT_NOPREFIX));
        para.width = measureWidth(font, lf, para);
        // A box wider than any surface does not wrap (the layout counts in 1/1024 pixels).
        if ((format & DT_WORDBREAK) && !single && boxWidth > 0 && boxWidth < 1000000 &&
            para.width > boxWidth) {
            for (Line& l : wrap(font, lf, para, boxWidth))
                lines.push_back(l);
        } else {
            if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT))
                addEllipsis(font, lf, para, boxWidth);
            lines.push_back(para);
        }
    }
    const int lineHeight = font.height();
    const int total = lineHeight * int(lines.size());
    int widest = 0;
    for (const Line& l : lines)
        widest = std::max(widest, l.width);

    auto toLogicalHeight = [&](int pixels) {
        const POINT a = dc->toLogical(POINT{0, 0}), b = dc->toLogical(POINT{0, pixels});
        return std::abs(b.y - a.y);
    };
    if (format & DT_CALCRECT) {
        const POINT a = dc->toLogical(POINT{box.left, box.top});
        const POINT b = dc->toLogical(POINT{box.left + widest, box.top + total});
        rect->right = rect->left + (b.x - a.x);
        rect->bottom = rect->top + (b.y - a.y);
        return toLogicalHeight(total);
    }
    if (!dc->surface())
        return toLogicalHeight(total);

    int y = box.top;
    if (single && (format & DT_VCENTER))
        y = box.top + (box.bottom - box.top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        y = box.bottom - lineHeight;
    const RECT surfaceBox = dc->toSurface(box);
    cairo_surface_flush(dc->surface());
    cairo_t* cr = clippedCairo(*dc, (format & DT_NOCLIP) ? nullptr : &surfaceBox);
    RECT touched{};
    for (const Line& l : lines) {
        int x = box.left;
        if (format & DT_CENTER)
            x = box.left + (boxWidth - l.width) / 2;
        else if (format & DT_RIGHT)
            x = box.right - l.width;
        const RECT lineBox = drawLine(*dc, cr, font, lf, l, x + dc->origin().x, y + dc->origin().y);
        UnionRect(&touched, &touched, &lineBox);
        y += lineHeight;
    }
    cairo_destroy(cr);
    dc->noteDamage((format & DT_NOCLIP) ? touched : intersect(touched, surfaceBox));
    return toLogicalHeight(total);
}

BOOL GetTextExtentPoint32(HDC hdc, const char* text, int count, SIZE* out) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || !text || !out)
        return FALSE;
    std::lock_guard lock(FontSystem::instance().mutex());
    const LOGFONT& lf = fontOf(*dc);
    const RealizedFont& font = FontSystem::instance().realize(lf, dc->scaleY());
    Line line;
    line.text = validText(text, count);
    const int w = measureWidth(font, lf, line);
    const POINT a = dc->toLogical(POINT{0, 0}), b = dc->toLogical(POINT{w, font.height()});
    *out = SIZE{std::abs(b.x - a.x), std::abs(b.y - a.y)};
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || !out)
        return FALSE;
    std::lock_guard lock(FontSystem::instance().mutex());
    const LOGFONT& lf = fontOf(*dc);
    const RealizedFont& f = FontSystem::instance().realize(lf, dc->scaleY());
    const double sy = std::fabs(dc->scaleY()) > 0 ? std::fabs(dc->scaleY()) : 1.0;
    const double sx = std::fabs(dc->scaleX()) > 0 ? std::fabs(dc->scaleX()) : 1.0;
    auto ly = [&](int v) { return LONG(std::lround(v / sy)); };
    auto lx = [&](int v) { return LONG(std::lround(v / sx)); };
    *out = TEXTMETRIC{};
    out->tmAscent = ly(f.ascent);
    out->tmDescent = ly(f.descent);
    out->tmHeight = out->tmAscent + out->tmDescent;
    out->tmInternalLeading = ly(f.internalLeading);
    out->tmAveCharWidth = lx(f.averageWidth);
    out->tmMaxCharWidth = lx(f.maxWidth);
    out->tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    out->tmItalic = lf.lfItalic;
    out->tmUnderlined = lf.lfUnderline;
    out->tmStruckOut = lf.lfStrikeOut;
    out->tmCharSet = lf.lfCharSet;
    out->tmDigitizedAspectX = out->tmDigitizedAspectY = dc->dpi();
    out->tmFirstChar = 0x20;
    out->tmLastChar = 0x7E;
    out->tmDefaultChar = '?';
    out->tmBreakChar = ' ';
    out->tmPitchAndFamily = VARIABLE_PITCH;
    return TRUE;
}

int GetTextFace(HDC hdc, int size, char* out) {
    DeviceContext* dc = findDc(hdc);
    if (!dc)
        return 0;
    const std::string face = fontOf(*dc).lfFaceName;
    if (!out)
        return int(face.size() + 1);
    if (size <= 0)
        return 0;
    const size_t n = std::min(face.size(), size_t(size - 1));
    std::memcpy(out, face.data(), n);
    out[n] = 0;
    return int(n);
}
