// The layer's own font configuration (the alias file shipped beside the library) and the
// pango context that measures and draws with it. Pango is used under one lock.
#pragma once

#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/TextLayoutCache.h"

#include <map>
#include <mutex>
#include <pango/pango.h>
#include <string>

namespace gfx {

struct RealizedFont {
    PangoFontDescription* description = nullptr;
    int pixelSize = 0; // em size in device pixels
    int ascent = 0;
    int descent = 0;
    int averageWidth = 0;
    int maxWidth = 0;
    int internalLeading = 0;
    int height() const { return ascent + descent; }
};

class FontSystem {
  public:
    static FontSystem& instance();

    std::mutex& mutex() { return mutex_; }
    PangoContext* context() { return context_; }
    // The font of lf at the context's vertical scale (device pixels per logical unit).
    const RealizedFont& realize(const LOGFONT& lf, double scaleY);
    // Layouts of lines drawn before; use under mutex().
    TextLayoutCache& layouts() { return layouts_; }
    // Path of the alias file in use, empty when the machine's own configuration is used.
    const std::string& configPath() const { return configPath_; }

  private:
    FontSystem();
    RealizedFont measure(const LOGFONT& lf, int pixelSize);

    std::mutex mutex_;
    PangoContext* context_ = nullptr;
    std::string configPath_;
    std::map<std::string, RealizedFont> cache_;
    TextLayoutCache layouts_;
};

} // namespace gfx
