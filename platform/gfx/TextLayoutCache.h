// Shaped text kept between calls: the views measure and draw the same labels on every paint,
// and shaping is most of what drawing a short line costs. Used under the font lock.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <pango/pango.h>
#include <string>
#include <unordered_map>

namespace gfx {

class TextLayoutCache {
  public:
    TextLayoutCache() = default;
    ~TextLayoutCache();
    TextLayoutCache(const TextLayoutCache&) = delete;
    TextLayoutCache& operator=(const TextLayoutCache&) = delete;

    // A reference to the layout kept for key (the caller unrefs it), made by make when none
    // is kept. The least recently used layout goes when the cache is full.
    PangoLayout* get(const std::string& key, const std::function<PangoLayout*()>& make);

  private:
    static constexpr size_t kCapacity = 512;
    struct Entry {
        PangoLayout* layout;
        std::list<std::string>::iterator age;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> order_; // most recently used first
};

} // namespace gfx
