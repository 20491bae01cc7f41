#include "platform/gfx/FontSystem.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <string>
#include <sys/stat.h>

namespace gfx {

namespace {

std::string libraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) && info.dli_fname) {
        std::string path = info.dli_fname;
        const auto slash = path.rfind('/');
        if (slash != std::string::npos)
            return path.substr(0, slash);
    }
    return {};
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

FontSystem& FontSystem::instance() {
    static FontSystem* fs = new FontSystem;
    return *fs;
}

FontSystem::FontSystem() {
    // The configuration is made before the font map exists: the map starts a thread of its
    // own that reads the font library's state, and that state must be complete by then.
    FcInit();
    FcConfig* config = nullptr;
    const std::string conf = libraryFolder() + "/fonts/fonts.conf";
    if (fileExists(conf)) {
        config = FcConfigCreate();
        if (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(conf.c_str()), FcTrue) &&
            FcConfigBuildFonts(config)) {
            configPath_ = conf;
        } else {
            FcConfigDestroy(config);
            config = nullptr;
        }
    }
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (map && config)
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    if (config)
        FcConfigDestroy(config);
    if (!map)
        map = pango_cairo_font_map_new();
    context_ = pango_font_map_create_context(map);
    g_object_unref(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_language(context_, pango_language_from_string("ja"));
}

RealizedFont FontSystem::measure(const LOGFONT& lf, int pixelSize) {
    RealizedFont f;
    f.pixelSize = std::max(1, pixelSize);
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, lf.lfFaceName[0] ? lf.lfFaceName : "sans-serif");
    pango_font_description_set_absolute_size(d, double(f.pixelSize) * PANGO_SCALE);
    const int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp(int(lf.lfWeight), 100, 1000);
    pango_font_description_set_weight(d, PangoWeight(weight));
    pango_font_description_set_style(d, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    PangoFontMetrics* m = pango_context_get_metrics(context_, d, pango_language_from_string("ja"));
    f.ascent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(m));
    f.descent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(m));
    f.averageWidth = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(m));
    f.maxWidth = std::max(f.averageWidth, PANGO_PIXELS(pango_font_metrics_get_approximate_digit_width(m)));
    f.maxWidth = std::max(f.maxWidth, f.pixelSize);
    f.internalLeading = std::max(0, f.height() - f.pixelSize);
    pango_font_metrics_unref(m);
    f.description = d;
    return f;
}

const RealizedFont& FontSystem::realize(const LOGFONT& lf, double scaleY) {
    const double s = std::fabs(scaleY) > 0 ? std::fabs(scaleY) : 1.0;
    // Height 0 asks for the default size.
    const LONG h = lf.lfHeight == 0 ? -12 : lf.lfHeight;
    const int requested = std::max(1, int(std::lround(std::fabs(double(h)) * s)));
    std::string key = std::string(lf.lfFaceName) + '|' + std::to_string(h < 0 ? -requested : requested) +
                      '|' + std::to_string(lf.lfWeight) + '|' + std::to_string(lf.lfItalic);
    auto it = cache_.find(key);
    if (it != cache_.end())
        return it->second;
    RealizedFont f = measure(lf, requested);
    if (h > 0) {
        // A positive height is the cell height (ascent plus descent): find the em size that
        // gives it.
        const int cell = std::max(1, f.height());
        const int em = std::max(1, int(std::lround(double(requested) * requested / cell)));
        pango_font_description_free(f.description);
        f = measure(lf, em);
        if (f.height() > requested && em > 1) {
            pango_font_description_free(f.description);
            f = measure(lf, em - 1);
        }
    }
    return cache_.emplace(key, f).first->second;
}

} // namespace gfx

#if defined(__SANITIZE_ADDRESS__)
// The font library keeps its caches until the process ends, and so does GIO its MIME
// database once a content type was looked up; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango\nleak:libgio-2.0.so\n";
}
#endif
