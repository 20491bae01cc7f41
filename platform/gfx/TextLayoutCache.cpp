#include "platform/gfx/TextLayoutCache.h"

#include <glib-object.h>

namespace gfx {

TextLayoutCache::~TextLayoutCache() {
    for (auto& [key, e] : entries_)
        g_object_unref(e.layout);
}

PangoLayout* TextLayoutCache::get(const std::string& key, const std::function<PangoLayout*()>& make) {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        order_.splice(order_.begin(), order_, it->second.age);
        return static_cast<PangoLayout*>(g_object_ref(it->second.layout));
    }
    PangoLayout* layout = make();
    if (!layout)
        return nullptr;
    if (entries_.size() >= kCapacity) {
        auto last = entries_.find(order_.back());
        g_object_unref(last->second.layout);
        entries_.erase(last);
        order_.pop_back();
    }
    order_.push_front(key);
    entries_.emplace(key, Entry{layout, order_.begin()});
    return static_cast<PangoLayout*>(g_object_ref(layout));
}

} // namespace gfx
