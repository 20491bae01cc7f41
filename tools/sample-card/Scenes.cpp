#include "tools/sample-card/Scenes.h"

#include <cairo.h>

#include <cmath>

namespace samplecard {

namespace {

// A small repeatable random source, so the card comes out the same every time.
struct Random {
    uint32_t state;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    }
    double Between(double a, double b) { return a + (b - a) * Next(); }
};

struct Palette {
    double skyTop[3], skyLow[3], hill[3], far[3], water[3], sun[3];
};

const Palette kPalettes[] = {
    {{0.25, 0.50, 0.85}, {0.70, 0.85, 0.98}, {0.30, 0.55, 0.25}, {0.45, 0.55, 0.70}, {0.25, 0.45, 0.70}, {1.0, 0.95, 0.7}},
    {{0.35, 0.20, 0.45}, {0.98, 0.60, 0.35}, {0.25, 0.30, 0.20}, {0.45, 0.35, 0.45}, {0.55, 0.35, 0.40}, {1.0, 0.70, 0.3}},
    {{0.55, 0.70, 0.85}, {0.92, 0.94, 0.96}, {0.85, 0.88, 0.92}, {0.60, 0.65, 0.75}, {0.40, 0.55, 0.65}, {1.0, 1.0, 0.9}},
    {{0.10, 0.40, 0.75}, {0.55, 0.80, 0.95}, {0.55, 0.60, 0.25}, {0.40, 0.50, 0.60}, {0.15, 0.50, 0.60}, {1.0, 0.98, 0.8}},
};

void Rgb(cairo_t* c, const double v[3], double shade = 1.0) {
    cairo_set_source_rgb(c, v[0] * shade, v[1] * shade, v[2] * shade);
}

void Tree(cairo_t* c, double x, double base, double h, Random& r) {
    cairo_set_source_rgb(c, 0.35, 0.22, 0.12);
    cairo_rectangle(c, x - h * 0.04, base - h * 0.3, h * 0.08, h * 0.3);
    cairo_fill(c);
    const double g = r.Between(0.6, 1.0);
    cairo_set_source_rgb(c, 0.10 * g, 0.40 * g, 0.15 * g);
    for (int i = 0; i < 3; ++i) {
        const double top = base - h * (0.25 + 0.25 * i) - h * 0.25, w = h * (0.42 - 0.09 * i);
        cairo_move_to(c, x, top);
        cairo_line_to(c, x - w, top + h * 0.45);
        cairo_line_to(c, x + w, top + h * 0.45);
        cairo_close_path(c);
        cairo_fill(c);
    }
}

void House(cairo_t* c, double x, double base, double w, Random& r) {
    const double h = w * 0.7;
    cairo_set_source_rgb(c, r.Between(0.75, 0.95), r.Between(0.70, 0.90), r.Between(0.55, 0.80));
    cairo_rectangle(c, x, base - h, w, h);
    cairo_fill(c);
    cairo_set_source_rgb(c, r.Between(0.5, 0.7), 0.15, 0.12);
    cairo_move_to(c, x - w * 0.1, base - h);
    cairo_line_to(c, x + w * 0.5, base - h - w * 0.45);
    cairo_line_to(c, x + w * 1.1, base - h);
    cairo_close_path(c);
    cairo_fill(c);
    cairo_set_source_rgb(c, 0.25, 0.30, 0.40);
    cairo_rectangle(c, x + w * 0.15, base - h * 0.75, w * 0.22, w * 0.2);
    cairo_rectangle(c, x + w * 0.62, base - h * 0.75, w * 0.22, w * 0.2);
    cairo_fill(c);
    cairo_set_source_rgb(c, 0.35, 0.22, 0.12);
    cairo_rectangle(c, x + w * 0.42, base - h * 0.45, w * 0.16, h * 0.45);
    cairo_fill(c);
}

} // namespace

std::vector<uint8_t> DrawScene(int width, int height, int seed) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* c = cairo_create(s);
    Random r{uint32_t(seed) * 2654435761u + 17u};
    const Palette& p = kPalettes[seed % 4];
    const double horizon = height * r.Between(0.45, 0.62);

    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, horizon);
    cairo_pattern_add_color_stop_rgb(sky, 0, p.skyTop[0], p.skyTop[1], p.skyTop[2]);
    cairo_pattern_add_color_stop_rgb(sky, 1, p.skyLow[0], p.skyLow[1], p.skyLow[2]);
    cairo_set_source(c, sky);
    cairo_paint(c);
    cairo_pattern_destroy(sky);

    // The sun, with a soft glow.
    const double sx = width * r.Between(0.15, 0.85), sy = horizon * r.Between(0.2, 0.6), sr = height * 0.05;
    cairo_pattern_t* glow = cairo_pattern_create_radial(sx, sy, sr * 0.5, sx, sy, sr * 4);
    cairo_pattern_add_color_stop_rgba(glow, 0, p.sun[0], p.sun[1], p.sun[2], 0.6);
    cairo_pattern_add_color_stop_rgba(glow, 1, p.sun[0], p.sun[1], p.sun[2], 0.0);
    cairo_set_source(c, glow);
    cairo_paint(c);
    cairo_pattern_destroy(glow);
    Rgb(c, p.sun);
    cairo_arc(c, sx, sy, sr, 0, 2 * M_PI);
    cairo_fill(c);

    // Clouds.
    for (int i = 0, n = int(r.Between(2, 6)); i < n; ++i) {
        const double cx = width * r.Next(), cy = horizon * r.Between(0.1, 0.5), cw = width * r.Between(0.05, 0.12);
        cairo_set_source_rgba(c, 1, 1, 1, 0.8);
        for (int k = 0; k < 5; ++k) {
            cairo_arc(c, cx + cw * (k - 2) * 0.5, cy + cw * 0.1 * std::sin(k * 1.7), cw * r.Between(0.35, 0.6), 0,
                      2 * M_PI);
            cairo_fill(c);
        }
    }

    // Far mountains, then near hills.
    Rgb(c, p.far);
    cairo_move_to(c, 0, horizon);
    for (double x = 0; x <= width; x += width / 12.0)
        cairo_line_to(c, x, horizon - height * r.Between(0.04, 0.18));
    cairo_line_to(c, width, horizon);
    cairo_close_path(c);
    cairo_fill(c);

    const bool lake = r.Next() < 0.5;
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, horizon, 0, height);
    cairo_pattern_add_color_stop_rgb(ground, 0, p.hill[0], p.hill[1], p.hill[2]);
    cairo_pattern_add_color_stop_rgb(ground, 1, p.hill[0] * 0.6, p.hill[1] * 0.6, p.hill[2] * 0.6);
    cairo_set_source(c, ground);
    cairo_move_to(c, 0, horizon + height * 0.02);
    cairo_curve_to(c, width * 0.3, horizon - height * r.Between(0.02, 0.08), width * 0.6,
                   horizon + height * r.Between(0.0, 0.06), width, horizon - height * 0.02);
    cairo_line_to(c, width, height);
    cairo_line_to(c, 0, height);
    cairo_close_path(c);
    cairo_fill(c);
    cairo_pattern_destroy(ground);

    if (lake) {
        const double top = horizon + height * 0.12, w = width * r.Between(0.35, 0.6), x = width * r.Between(0.05, 0.4);
        Rgb(c, p.water);
        cairo_save(c);
        cairo_translate(c, x + w / 2, top + height * 0.07);
        cairo_scale(c, w / 2, height * 0.07);
        cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(c);
        cairo_fill(c);
        cairo_set_source_rgba(c, 1, 1, 1, 0.35);
        cairo_set_line_width(c, 2);
        for (int k = 0; k < 6; ++k) {
            const double y = top + height * (0.03 + 0.018 * k);
            cairo_move_to(c, x + w * (0.25 + 0.05 * k), y);
            cairo_line_to(c, x + w * (0.45 + 0.05 * k), y);
        }
        cairo_stroke(c);
    }

    // Houses and trees, farther ones smaller, drawn back to front.
    for (int i = 0, n = int(r.Between(1, 4)); i < n; ++i)
        House(c, width * r.Between(0.05, 0.8), horizon + height * r.Between(0.05, 0.12), width * r.Between(0.06, 0.1), r);
    for (int i = 0, n = int(r.Between(4, 12)); i < n; ++i) {
        const double depth = r.Next();
        Tree(c, width * r.Next(), horizon + height * (0.04 + 0.4 * depth), height * (0.08 + 0.3 * depth), r);
    }
    // Flowers in the foreground.
    for (int i = 0; i < 80; ++i) {
        const double fx = width * r.Next(), fy = height * r.Between(0.85, 0.99);
        cairo_set_source_rgb(c, r.Between(0.8, 1.0), r.Between(0.2, 0.9), r.Between(0.2, 0.6));
        cairo_arc(c, fx, fy, height * 0.006, 0, 2 * M_PI);
        cairo_fill(c);
    }

    cairo_destroy(c);
    cairo_surface_flush(s);
    std::vector<uint8_t> bgr(size_t(width) * size_t(height) * 3);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    uint32_t grain = uint32_t(seed) + 99u;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            // A little sensor grain, as a camera's pictures have.
            grain = grain * 1103515245u + 12345u;
            const int n = int((grain >> 16) % 7u) - 3;
            uint8_t* out = &bgr[(size_t(y) * size_t(width) + size_t(x)) * 3];
            for (int k = 0; k < 3; ++k) {
                const int v = int((row[x] >> (8 * k)) & 0xFF) + n;
                out[k] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    }
    cairo_surface_destroy(s);
    return bgr;
}

} // namespace samplecard
