#include "tools/artwork/Artwork.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace {

struct Rgb {
    double r, g, b;
};
constexpr Rgb Hex(uint32_t v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

// The palette of the whole suite.
constexpr Rgb kFaceTop = Hex(0xFBFCFD), kFaceBottom = Hex(0xE6EAEF), kBorder = Hex(0xAAB4C0),
              kInk = Hex(0x354455);
constexpr Rgb kHoverTop = Hex(0xF3F8FE), kHoverBottom = Hex(0xD8E8FA), kAccent = Hex(0x2F7BC8),
              kAccentInk = Hex(0x1B62AD);
constexpr Rgb kPressTop = Hex(0x2A6FB6), kPressBottom = Hex(0x3C8AD8), kPressBorder = Hex(0x215C98);
constexpr Rgb kOffFace = Hex(0xF2F3F5), kOffBorder = Hex(0xD3D8DE), kOffInk = Hex(0xB3BAC2);
constexpr Rgb kDarkTop = Hex(0x3A4B5F), kDarkBottom = Hex(0x26323F), kDarkLine = Hex(0x4E6177),
              kDarkInk = Hex(0xE4EAF1);
constexpr Rgb kDanger = Hex(0xC8483F), kWhite = Hex(0xFFFFFF);
// The thumbnail list's background, RGB(47, 47, 47), and the lines drawn on it.
constexpr Rgb kList = Hex(0x2F2F2F), kListLine = Hex(0x4A4A4A);

enum class State { Normal, Pressed, Hover, Disabled };

struct Op {
    enum Kind { Fill, Stroke, Circle, Text } kind = Fill;
    std::vector<std::string> path; // M/L/C/Z and numbers
    double width = 2;
    double cx = 0, cy = 0, r = 0;
    bool filled = false;
    std::string text;
    double size = 10;
};

struct Glyph {
    std::vector<Op> ops;
};

void SetColour(cairo_t* cr, const Rgb& c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Gradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Text in the suite's faces: a Japanese gothic for Japanese, a sans face otherwise.
void DrawText(cairo_t* cr, const std::string& text, double size, bool bold, double x, double y, double w,
              double h, const char* align) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* fd = pango_font_description_from_string("IPAPGothic, Liberation Sans");
    pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
    pango_font_description_set_weight(fd, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, fd);
    pango_layout_set_text(layout, text.c_str(), -1);
    if (!std::strcmp(align, "left")) {
        // Left-aligned texts are captions that must stay inside their cell.
        pango_layout_set_width(layout, int(w * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
    int tw = 0, th = 0;
    pango_layout_get_pixel_size(layout, &tw, &th);
    double tx = x + (w - tw) / 2;
    if (!std::strcmp(align, "left"))
        tx = x;
    else if (!std::strcmp(align, "right"))
        tx = x + w - tw;
    cairo_move_to(cr, std::round(tx), std::round(y + (h - th) / 2));
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(fd);
    g_object_unref(layout);
}

// Draws a glyph's 24 x 24 design into the square at (x, y) of side `side`.
void DrawGlyph(cairo_t* cr, const Glyph& g, double x, double y, double side, const Rgb& ink) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, side / 24.0, side / 24.0);
    SetColour(cr, ink);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Op& op : g.ops) {
        cairo_new_path(cr);
        if (op.kind == Op::Text) {
            DrawText(cr, op.text, op.size, true, 0, 0, 24, 24, "center");
            continue;
        }
        if (op.kind == Op::Circle) {
            cairo_arc(cr, op.cx, op.cy, op.r, 0, 2 * M_PI);
        } else {
            for (size_t i = 0; i < op.path.size();) {
                const std::string& c = op.path[i++];
                auto num = [&](size_t k) { return std::atof(op.path[i + k].c_str()); };
                if (c == "M" && i + 2 <= op.path.size()) {
                    cairo_move_to(cr, num(0), num(1));
                    i += 2;
                } else if (c == "L" && i + 2 <= op.path.size()) {
                    cairo_line_to(cr, num(0), num(1));
                    i += 2;
                } else if (c == "C" && i + 6 <= op.path.size()) {
                    cairo_curve_to(cr, num(0), num(1), num(2), num(3), num(4), num(5));
                    i += 6;
                } else if (c == "Z") {
                    cairo_close_path(cr);
                }
            }
        }
        if (op.kind == Op::Fill || (op.kind == Op::Circle && op.filled)) {
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, op.width);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

struct ItemSpec {
    enum Kind { Button, Panel } kind = Button;
    std::vector<unsigned> ids; // button: normal, pressed, hover, disabled
    int width = 0, height = 0;
    std::string glyph;
    std::string label;
    double labelSize = 0;
    std::string style = "light"; // light, dark, danger (dark with a red hover), accent
    std::string align = "center";
    std::string edge; // panels: "left", "right", "both", "" (a separator line at that edge)
    std::string note;
    int line = 0;
};

std::vector<uint32_t> Draw(const ItemSpec& s, State st, const std::map<std::string, Glyph>& glyphs) {
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.width, s.height);
    cairo_t* cr = cairo_create(surf);
    const double w = s.width, h = s.height;
    // Buttons sit on white bars; dark ones on the caption's slate.
    const bool dark = s.style == "dark" || s.style == "danger";
    if (s.kind == ItemSpec::Panel) {
        if (s.style == "light") {
            Gradient(cr, 0, h, kFaceTop, kFaceBottom);
            cairo_paint(cr);
        } else if (s.style == "white") {
            SetColour(cr, kWhite);
            cairo_paint(cr);
        } else if (s.style == "list") {
            SetColour(cr, kList);
            cairo_paint(cr);
        } else if (s.style == "shadow") {
            // A soft shadow falling onto the list's grey: darkest at the picture's edge.
            // A tall strip falls to the right, a wide one downwards, with the 7 x 7 corner
            // at its right end.
            const bool tall = h > w;
            const double depth = tall ? w : h;
            SetColour(cr, kList);
            cairo_paint(cr);
            cairo_pattern_t* p =
                tall ? cairo_pattern_create_linear(0, 0, w, 0) : cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.55);
            cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, 0, 0, tall ? w : w - depth, h);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            if (!tall) {
                cairo_pattern_t* c = cairo_pattern_create_radial(w - depth, 0, 0, w - depth, 0, depth);
                cairo_pattern_add_color_stop_rgba(c, 0, 0, 0, 0, 0.55);
                cairo_pattern_add_color_stop_rgba(c, 1, 0, 0, 0, 0);
                cairo_set_source(cr, c);
                cairo_rectangle(cr, w - depth, 0, depth, h);
                cairo_fill(cr);
                cairo_pattern_destroy(c);
            }
        } else {
            Gradient(cr, 0, h, kDarkTop, kDarkBottom);
            cairo_paint(cr);
            SetColour(cr, kDarkLine);
            cairo_rectangle(cr, 0, 0, w, 1);
            cairo_fill(cr);
        }
        if (s.edge == "left" || s.edge == "both") {
            SetColour(cr, s.style == "light" ? kBorder : s.style == "list" ? kListLine : kDarkLine);
            cairo_rectangle(cr, 0, 2, 1, h - 4);
            cairo_fill(cr);
        }
        if (s.edge == "right" || s.edge == "both") {
            SetColour(cr, s.style == "light" ? kBorder : s.style == "list" ? kListLine : kDarkLine);
            cairo_rectangle(cr, w - 1, 2, 1, h - 4);
            cairo_fill(cr);
        }
    } else {
        SetColour(cr, dark ? kDarkBottom : kWhite);
        cairo_paint(cr);
        Rgb top = kFaceTop, bottom = kFaceBottom, border = kBorder;
        if (dark) {
            top = bottom = border = kDarkBottom;
        }
        switch (st) {
        case State::Normal:
            break;
        case State::Hover:
            top = dark ? (s.style == "danger" ? kDanger : kDarkLine) : kHoverTop;
            bottom = dark ? top : kHoverBottom;
            border = dark ? top : kAccent;
            break;
        case State::Pressed:
            top = kPressTop;
            bottom = kPressBottom;
            border = kPressBorder;
            if (s.style == "danger")
                top = bottom = border = Hex(0xA63A32);
            break;
        case State::Disabled:
            top = bottom = dark ? kDarkBottom : kOffFace;
            border = dark ? kDarkBottom : kOffBorder;
            break;
        }
        const double r = std::min(4.0, std::min(w, h) / 4);
        RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
        Gradient(cr, 0, h, top, bottom);
        cairo_fill_preserve(cr);
        SetColour(cr, border);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }

    Rgb ink = kInk;
    if (s.kind == ItemSpec::Panel)
        ink = s.style == "light" || s.style == "white" ? kInk : s.style == "list" ? kListLine : kDarkInk;
    else if (st == State::Pressed)
        ink = kWhite;
    else if (st == State::Hover)
        ink = dark ? kWhite : kAccentInk;
    else if (st == State::Disabled)
        ink = dark ? Hex(0x66778A) : kOffInk;
    else if (dark)
        ink = kDarkInk;
    const double shift = st == State::Pressed ? 1 : 0;

    auto it = glyphs.find(s.glyph);
    const bool hasGlyph = it != glyphs.end();
    const bool hasLabel = !s.label.empty();
    const double labelSize = s.labelSize > 0 ? s.labelSize : std::min(12.0, h * 0.5);
    if (hasGlyph && hasLabel && w >= h * 1.6) {
        // Glyph on the left, label beside it.
        double side = std::min(h - 6, 20.0);
        double textW = w - side - 12;
        DrawGlyph(cr, it->second, 6 + shift, (h - side) / 2 + shift, side, ink);
        SetColour(cr, ink);
        DrawText(cr, s.label, labelSize, false, side + 8 + shift, shift, textW, h, "center");
    } else if (hasGlyph && hasLabel) {
        // Glyph above, label below (tall buttons).
        double side = std::min(w - 8, h - labelSize - 8);
        DrawGlyph(cr, it->second, (w - side) / 2 + shift, 3 + shift, side, ink);
        SetColour(cr, ink);
        DrawText(cr, s.label, labelSize, false, shift, h - labelSize - 5 + shift, w, labelSize + 2, "center");
    } else if (hasGlyph) {
        // Small pictures (scroll arrows) keep a proportionally smaller margin.
        const double m = std::min(w, h);
        double side = m - std::min(s.kind == ItemSpec::Panel ? 4.0 : 8.0, m * 0.2);
        DrawGlyph(cr, it->second, (w - side) / 2 + shift, (h - side) / 2 + shift, side, ink);
    } else if (hasLabel) {
        SetColour(cr, ink);
        double pad = s.align == "center" ? 0 : 8;
        DrawText(cr, s.label, labelSize, s.kind == ItemSpec::Panel, pad + shift, shift, w - 2 * pad, h,
                 s.align.c_str());
    }

    cairo_surface_flush(surf);
    std::vector<uint32_t> px(size_t(s.width) * size_t(s.height));
    const unsigned char* data = cairo_image_surface_get_data(surf);
    const int stride = cairo_image_surface_get_stride(surf);
    for (int y = 0; y < s.height; ++y)
        std::memcpy(&px[size_t(y) * size_t(s.width)], data + size_t(y) * size_t(stride), size_t(s.width) * 4);
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
    return px;
}

// An icon: a rounded blue tile with the glyph in white; a cursor: the glyph in the ink
// colour with a white outline so that it shows on any background.
ArtworkBitmap DrawIconPicture(const Glyph& g, int size, bool cursor) {
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surf);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    const double s = size;
    if (cursor) {
        // The outline: the glyph drawn wider in white under the ink.
        Glyph outline = g;
        for (Op& op : outline.ops) {
            if (op.kind == Op::Fill)
                op.kind = Op::Stroke, op.width = 2.5;
            else if (op.kind == Op::Circle && op.filled)
                op.filled = false, op.width = 2.5;
            else
                op.width += 2.5;
        }
        cairo_save(cr);
        DrawGlyph(cr, outline, 0, 0, s, kWhite);
        cairo_restore(cr);
        DrawGlyph(cr, g, 0, 0, s, kInk);
    } else {
        RoundedRect(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.18);
        Gradient(cr, 0, s, kPressBottom, kPressTop);
        cairo_fill(cr);
        DrawGlyph(cr, g, s * 0.16, s * 0.16, s * 0.68, kWhite);
    }
    cairo_surface_flush(surf);
    ArtworkBitmap b;
    b.width = b.height = size;
    b.alpha = true;
    b.pixels.resize(size_t(size) * size_t(size));
    const unsigned char* data = cairo_image_surface_get_data(surf);
    const int stride = cairo_image_surface_get_stride(surf);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint32_t p;
            std::memcpy(&p, data + size_t(y) * size_t(stride) + size_t(x) * 4, 4);
            // cairo keeps premultiplied colour; icons store it straight.
            uint32_t a = p >> 24;
            auto un = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
            b.pixels[size_t(y) * size_t(size) + size_t(x)] =
                (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
    return b;
}

} // namespace

// The description language: glyph, button and panel statements, one per line (a glyph's
// drawing operations inside braces, one per line).
class ArtworkParser {
  public:
    ArtworkParser(ArtworkRenderer& out, const std::string& file) : out_(out), file_(file) {}

    void Run(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        int line = 0;
        std::vector<std::pair<int, std::vector<std::string>>> lines;
        while (std::getline(in, raw)) {
            ++line;
            std::vector<std::string> words;
            if (!Split(raw, line, words))
                continue;
            if (!words.empty())
                lines.push_back({line, words});
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            auto& [ln, w] = lines[i];
            if (w[0] == "glyph") {
                if (w.size() != 3 || w[2] != "{") {
                    Error(ln, "glyph NAME {");
                    continue;
                }
                Glyph g;
                size_t j = i + 1;
                for (; j < lines.size() && lines[j].second[0] != "}"; ++j)
                    GlyphOp(lines[j].first, lines[j].second, g);
                if (j == lines.size())
                    Error(ln, "glyph " + w[1] + " is not closed");
                if (!glyphs_.emplace(w[1], g).second)
                    Error(ln, "glyph " + w[1] + " is defined twice");
                i = j;
            } else if (w[0] == "button" || w[0] == "panel") {
                Item(ln, w);
            } else if (w[0] == "icon" || w[0] == "cursor") {
                IconItem(ln, w);
            } else {
                Error(ln, "unknown statement \"" + w[0] + "\"");
            }
        }
        for (const IconSpec& s : iconItems_) {
            auto g = glyphs_.find(s.glyph);
            if (g == glyphs_.end()) {
                Error(s.line, "unknown glyph \"" + s.glyph + "\"");
                continue;
            }
            if (!ids_.insert(s.id + (s.isCursor ? 0x100000u : 0x200000u)).second) {
                Error(s.line, std::string(s.isCursor ? "cursor " : "icon ") + std::to_string(s.id) +
                                  " is drawn twice");
                continue;
            }
            ArtworkIcon icon;
            icon.id = s.id;
            icon.isCursor = s.isCursor;
            icon.hotX = s.hotX;
            icon.hotY = s.hotY;
            for (int size : s.sizes) {
                ArtworkBitmap b = DrawIconPicture(g->second, size, s.isCursor);
                b.id = s.id;
                b.note = s.note.empty() ? (s.isCursor ? "cursor" : "icon") : s.note;
                icon.images.push_back(std::move(b));
            }
            out_.icons_.push_back(std::move(icon));
        }
        for (const ItemSpec& s : items_) {
            if (!s.glyph.empty() && !glyphs_.count(s.glyph)) {
                Error(s.line, "unknown glyph \"" + s.glyph + "\"");
                continue;
            }
            if (s.kind == ItemSpec::Panel) {
                Add(s, s.ids[0], Draw(s, State::Normal, glyphs_), "");
                continue;
            }
            static const char* names[] = {"normal", "pressed", "hover", "disabled"};
            const State states[] = {State::Normal, State::Pressed, State::Hover, State::Disabled};
            for (int k = 0; k < 4; ++k) {
                // An id given for several states (a disabled picture that is the normal
                // one) is drawn once, in its first state.
                bool seen = false;
                for (int q = 0; q < k; ++q)
                    seen |= s.ids[size_t(q)] == s.ids[size_t(k)];
                if (!seen)
                    Add(s, s.ids[size_t(k)], Draw(s, states[k], glyphs_), names[k]);
            }
        }
    }

  private:
    void Error(int line, const std::string& what) {
        out_.errors_.push_back(file_ + ":" + std::to_string(line) + ": " + what);
    }

    bool Split(const std::string& s, int line, std::vector<std::string>& words) {
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '#')
                break;
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '"') {
                size_t end = s.find('"', i + 1);
                if (end == std::string::npos) {
                    Error(line, "a text is not closed");
                    return false;
                }
                words.push_back("\"" + s.substr(i + 1, end - i - 1));
                i = end + 1;
            } else {
                size_t end = s.find_first_of(" \t\r\"#", i);
                if (end == std::string::npos)
                    end = s.size();
                words.push_back(s.substr(i, end - i));
                i = end;
            }
        }
        return true;
    }

    static bool IsText(const std::string& w) { return !w.empty() && w[0] == '"'; }
    static std::string TextOf(const std::string& w) { return w.substr(1); }

    bool Number(int line, const std::string& w, double& v) {
        char* end = nullptr;
        v = std::strtod(w.c_str(), &end);
        if (w.empty() || *end) {
            Error(line, "a number expected, found \"" + w + "\"");
            return false;
        }
        return true;
    }

    void GlyphOp(int line, const std::vector<std::string>& w, Glyph& g) {
        Op op;
        size_t k = 1;
        if (w[0] == "fill") {
            op.kind = Op::Fill;
        } else if (w[0] == "stroke") {
            op.kind = Op::Stroke;
            if (w.size() > 1 && w[1] != "M" && !Number(line, w[1], op.width))
                return;
            if (w.size() > 1 && w[1] != "M")
                k = 2;
        } else if (w[0] == "circle") {
            op.kind = Op::Circle;
            if (w.size() < 5 || !Number(line, w[1], op.cx) || !Number(line, w[2], op.cy) ||
                !Number(line, w[3], op.r)) {
                Error(line, "circle CX CY R fill|stroke [WIDTH]");
                return;
            }
            op.filled = w[4] == "fill";
            if (w.size() > 5 && !Number(line, w[5], op.width))
                return;
            g.ops.push_back(op);
            return;
        } else if (w[0] == "text") {
            op.kind = Op::Text;
            if (w.size() != 3 || !IsText(w[1]) || !Number(line, w[2], op.size)) {
                Error(line, "text \"TEXT\" SIZE");
                return;
            }
            op.text = TextOf(w[1]);
            g.ops.push_back(op);
            return;
        } else {
            Error(line, "fill, stroke, circle or text expected, found \"" + w[0] + "\"");
            return;
        }
        // Path: M x y, L x y, C x1 y1 x2 y2 x y, Z.
        for (; k < w.size(); ++k) {
            const std::string& c = w[k];
            int args = c == "M" || c == "L" ? 2 : c == "C" ? 6 : c == "Z" ? 0 : -1;
            if (args < 0 || k + size_t(args) >= w.size() + (args == 0 ? 1 : 0)) {
                Error(line, "bad path at \"" + c + "\"");
                return;
            }
            op.path.push_back(c);
            for (int a = 0; a < args; ++a) {
                double v = 0;
                if (!Number(line, w[++k], v))
                    return;
                op.path.push_back(w[k]);
            }
        }
        g.ops.push_back(op);
    }

    void Item(int line, const std::vector<std::string>& w) {
        ItemSpec s;
        s.line = line;
        s.kind = w[0] == "button" ? ItemSpec::Button : ItemSpec::Panel;
        const size_t ids = s.kind == ItemSpec::Button ? 4 : 1;
        if (w.size() < ids + 3) {
            Error(line, s.kind == ItemSpec::Button ? "button NORMAL PRESSED HOVER DISABLED WIDTH HEIGHT ..."
                                                   : "panel ID WIDTH HEIGHT ...");
            return;
        }
        for (size_t k = 0; k < ids; ++k) {
            double v = 0;
            if (!Number(line, w[1 + k], v) || v < 1 || v > 65535 || v != std::floor(v)) {
                Error(line, "bad id \"" + w[1 + k] + "\"");
                return;
            }
            s.ids.push_back(unsigned(v));
        }
        double wd = 0, ht = 0;
        if (!Number(line, w[ids + 1], wd) || !Number(line, w[ids + 2], ht))
            return;
        if (wd < 1 || ht < 1 || wd > 2000 || ht > 2000) {
            Error(line, "size out of range");
            return;
        }
        s.width = int(wd);
        s.height = int(ht);
        for (size_t k = ids + 3; k < w.size(); ++k) {
            const std::string& key = w[k];
            if (k + 1 >= w.size()) {
                Error(line, "\"" + key + "\" needs a value");
                return;
            }
            const std::string& v = w[++k];
            if (key == "glyph")
                s.glyph = v;
            else if (key == "label" && IsText(v))
                s.label = TextOf(v);
            else if (key == "note" && IsText(v))
                s.note = TextOf(v);
            else if (key == "size") {
                if (!Number(line, v, s.labelSize))
                    return;
            } else if (key == "style" && (v == "light" || v == "dark" || v == "danger" || v == "white" ||
                                          v == "list" || v == "shadow"))
                s.style = v;
            else if (key == "align" && (v == "left" || v == "center" || v == "right"))
                s.align = v;
            else if (key == "edge" && (v == "left" || v == "right" || v == "both"))
                s.edge = v;
            else {
                Error(line, "unknown option \"" + key + " " + v + "\"");
                return;
            }
        }
        items_.push_back(s);
    }

    struct IconSpec {
        unsigned id = 0;
        bool isCursor = false;
        std::vector<int> sizes;
        int hotX = -1, hotY = -1;
        std::string glyph, note;
        int line = 0;
    };

    // icon ID SIZE [SIZE...] glyph NAME [note "T"]
    // cursor ID SIZE hotspot X Y glyph NAME [note "T"]
    void IconItem(int line, const std::vector<std::string>& w) {
        IconSpec s;
        s.line = line;
        s.isCursor = w[0] == "cursor";
        double v = 0;
        if (w.size() < 2 || !Number(line, w[1], v) || v < 1 || v > 65535) {
            Error(line, w[0] + " needs an id");
            return;
        }
        s.id = unsigned(v);
        size_t k = 2;
        for (; k < w.size() && !w[k].empty() && std::isdigit(uint8_t(w[k][0])); ++k) {
            if (!Number(line, w[k], v) || v < 8 || v > 256) {
                Error(line, "picture size out of range");
                return;
            }
            s.sizes.push_back(int(v));
        }
        for (; k < w.size(); ++k) {
            const std::string& key = w[k];
            if (key == "hotspot" && k + 2 < w.size()) {
                double x = 0, y = 0;
                if (!Number(line, w[k + 1], x) || !Number(line, w[k + 2], y))
                    return;
                s.hotX = int(x);
                s.hotY = int(y);
                k += 2;
            } else if (key == "glyph" && k + 1 < w.size()) {
                s.glyph = w[++k];
            } else if (key == "note" && k + 1 < w.size() && IsText(w[k + 1])) {
                s.note = TextOf(w[++k]);
            } else {
                Error(line, "unknown option \"" + key + "\"");
                return;
            }
        }
        if (s.sizes.empty() || s.glyph.empty()) {
            Error(line, w[0] + " needs at least one size and a glyph");
            return;
        }
        if (s.isCursor && (s.sizes.size() != 1 || s.hotX < 0 || s.hotY < 0 || s.hotX >= s.sizes[0] ||
                           s.hotY >= s.sizes[0])) {
            Error(line, "a cursor has one size and a hot spot inside it");
            return;
        }
        iconItems_.push_back(s);
    }

    void Add(const ItemSpec& s, unsigned id, std::vector<uint32_t> px, const char* state) {
        if (!ids_.insert(id).second) {
            Error(s.line, "bitmap " + std::to_string(id) + " is drawn twice");
            return;
        }
        std::string note = s.note;
        if (*state)
            note += note.empty() ? state : std::string(", ") + state;
        out_.bitmaps_.push_back({id, s.width, s.height, std::move(px), note});
    }

    ArtworkRenderer& out_;
    std::string file_;
    std::map<std::string, Glyph> glyphs_;
    std::vector<ItemSpec> items_;
    std::vector<IconSpec> iconItems_;
    std::set<unsigned> ids_;
};

bool ArtworkRenderer::RenderText(const std::string& text, const std::string& fileName) {
    const size_t before = errors_.size();
    ArtworkParser(*this, fileName).Run(text);
    return errors_.size() == before;
}

bool ArtworkRenderer::RenderFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors_.push_back(path + ": cannot be read");
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return RenderText(ss.str(), path);
}

std::string EncodeBmp24(const ArtworkBitmap& b) {
    const size_t stride = ((size_t(b.width) * 3) + 3) & ~size_t(3);
    const size_t pixels = stride * size_t(b.height);
    std::string out(54 + pixels, '\0');
    auto put16 = [&](size_t at, uint32_t v) {
        out[at] = char(v & 0xFF);
        out[at + 1] = char((v >> 8) & 0xFF);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, uint32_t(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(b.width));
    put32(22, uint32_t(b.height));
    put16(26, 1);
    put16(28, 24);
    put32(34, uint32_t(pixels));
    put32(38, 2835);
    put32(42, 2835);
    for (int y = 0; y < b.height; ++y) {
        // Bottom-up: the file's first row is the picture's last.
        const uint32_t* src = &b.pixels[size_t(b.height - 1 - y) * size_t(b.width)];
        char* dst = &out[54 + size_t(y) * stride];
        for (int x = 0; x < b.width; ++x) {
            dst[3 * x] = char(src[x] & 0xFF);
            dst[3 * x + 1] = char((src[x] >> 8) & 0xFF);
            dst[3 * x + 2] = char((src[x] >> 16) & 0xFF);
        }
    }
    return out;
}

std::string EncodeBmp32(const ArtworkBitmap& b) {
    const size_t pixels = size_t(b.width) * size_t(b.height) * 4;
    std::string out(54 + pixels, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out[at + size_t(k)] = char((v >> (8 * k)) & 0xFF);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, uint32_t(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(b.width));
    put32(22, uint32_t(b.height));
    out[26] = 1;
    out[28] = 32;
    put32(34, uint32_t(pixels));
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            put32(54 + (size_t(y) * size_t(b.width) + size_t(x)) * 4,
                  b.pixels[size_t(b.height - 1 - y) * size_t(b.width) + size_t(x)]);
    return out;
}

bool ArtworkRenderer::WriteBitmaps(const std::string& folder, std::string& error) const {
    std::string rc = "# Drawn by mqart from the artwork description; do not edit.\n";
    for (const ArtworkBitmap& b : bitmaps_) {
        const std::string name = std::to_string(b.id) + ".bmp";
        std::ofstream f(folder + "/" + name, std::ios::binary);
        f << EncodeBmp24(b);
        if (!f) {
            error = folder + "/" + name + ": cannot be written";
            return false;
        }
        rc += "bitmap " + std::to_string(b.id) + " \"" + name + "\"\n";
    }
    for (const ArtworkIcon& icon : icons_) {
        rc += std::string(icon.isCursor ? "cursor " : "icon ") + std::to_string(icon.id);
        for (const ArtworkBitmap& b : icon.images) {
            const std::string name = std::to_string(icon.id) + (icon.isCursor ? "-cursor-" : "-icon-") +
                                     std::to_string(b.width) + ".bmp";
            std::ofstream f(folder + "/" + name, std::ios::binary);
            f << EncodeBmp32(b);
            if (!f) {
                error = folder + "/" + name + ": cannot be written";
                return false;
            }
            rc += " \"" + name + "\"";
        }
        if (icon.isCursor)
            rc += " hotspot " + std::to_string(icon.hotX) + " " + std::to_string(icon.hotY);
        rc += "\n";
    }
    std::ofstream f(folder + "/artwork.rsrc", std::ios::binary);
    f << rc;
    if (!f) {
        error = folder + "/artwork.rsrc: cannot be written";
        return false;
    }
    return true;
}

bool ArtworkRenderer::WriteContactSheet(const std::string& path, const std::string& title,
                                        std::string& error) const {
    // Cells in id order, each bitmap twice its size (pixels kept sharp), a row a band.
    std::vector<const ArtworkBitmap*> order;
    for (const ArtworkBitmap& b : bitmaps_)
        order.push_back(&b);
    for (const ArtworkIcon& icon : icons_)
        for (const ArtworkBitmap& b : icon.images)
            order.push_back(&b);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->id < b->id; });
    const int sheetW = 1600, pad = 14, scale = 2, caption = 30;
    struct Place {
        const ArtworkBitmap* b;
        int x, y;
    };
    std::vector<Place> places;
    int x = pad, y = 50, rowH = 0;
    for (const ArtworkBitmap* b : order) {
        int cw = std::max(b->width * scale, 116), ch = b->height * scale + caption;
        if (x + cw + pad > sheetW) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        places.push_back({b, x, y});
        x += cw + pad;
        rowH = std::max(rowH, ch);
    }
    const int sheetH = y + rowH + pad;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheetW, sheetH);
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 0.86, 0.87, 0.89);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.15, 0.18, 0.22);
    DrawText(cr, title + " — " + std::to_string(order.size()) + " bitmaps", 18, true, pad, 8, sheetW, 30,
             "left");
    for (const Place& p : places) {
        const ArtworkBitmap& b = *p.b;
        // Pictures with alpha are shown over a checkerboard.
        std::vector<uint32_t> shown = b.pixels;
        if (b.alpha)
            for (int yy = 0; yy < b.height; ++yy)
                for (int xx = 0; xx < b.width; ++xx) {
                    uint32_t& p = shown[size_t(yy) * size_t(b.width) + size_t(xx)];
                    const uint32_t a = p >> 24, bg = ((xx / 4 + yy / 4) % 2) ? 0xFF : 0xCC;
                    auto mix = [&](uint32_t c) { return (c * a + bg * (255 - a)) / 255; };
                    p = 0xFF000000u | (mix((p >> 16) & 0xFF) << 16) | (mix((p >> 8) & 0xFF) << 8) |
                        mix(p & 0xFF);
                }
        cairo_surface_t* img =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(shown.data()),
                                                CAIRO_FORMAT_RGB24, b.width, b.height, b.width * 4);
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(img);
        cairo_set_source_rgb(cr, 0.15, 0.18, 0.22);
        std::string label =
            std::to_string(b.id) + "  " + std::to_string(b.width) + "×" + std::to_string(b.height);
        DrawText(cr, label, 11, true, p.x, p.y + b.height * scale + 2, std::max(b.width * scale, 116), 14,
                 "left");
        cairo_set_source_rgb(cr, 0.35, 0.38, 0.42);
        DrawText(cr, b.note, 10, false, p.x, p.y + b.height * scale + 15, std::max(b.width * scale, 116), 13,
                 "left");
    }
    cairo_surface_flush(surf);
    cairo_status_t st = cairo_surface_write_to_png(surf, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = path + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}
