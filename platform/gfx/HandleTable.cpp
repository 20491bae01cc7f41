#include "platform/gfx/HandleTable.h"

#include "platform/gfx/DeviceContext.h"

#include <algorithm>

namespace gfx {

HandleTable& HandleTable::instance() {
    // Never destroyed: objects may be released from destructors of other statics.
    static HandleTable* table = new HandleTable;
    return *table;
}

void* HandleTable::add(GdiObject* object) {
    if (!object)
        return nullptr;
    std::lock_guard lock(mutex_);
    objects_[object] = object;
    return object;
}

GdiObject* HandleTable::find(const void* handle, ObjectKind kind) {
    GdiObject* o = findAny(handle);
    return o && o->kind() == kind ? o : nullptr;
}

GdiObject* HandleTable::findAny(const void* handle) {
    if (!handle)
        return nullptr;
    std::lock_guard lock(mutex_);
    auto it = objects_.find(handle);
    if (it == objects_.end())
        return nullptr;
    if (std::find(pending_.begin(), pending_.end(), it->second) != pending_.end()) {
        // Still selected somewhere and already deleted: usable by the contexts that hold it,
        // but no longer as a handle.
        return nullptr;
    }
    return it->second;
}

static bool attrsHold(const DcAttributes& a, const GdiObject* o) {
    return a.pen == o || a.brush == o || a.font == o || a.bitmap == o || a.palette == o;
}

bool HandleTable::isSelectedLocked(const GdiObject* object) const {
    for (const auto& [h, o] : objects_) {
        if (o->kind() != ObjectKind::Dc)
            continue;
        const auto* dc = static_cast<const DeviceContext*>(o);
        if (attrsHold(dc->attrs(), object))
            return true;
        for (const auto& s : dc->saved())
            if (attrsHold(s, object))
                return true;
    }
    return false;
}

bool HandleTable::destroy(const void* handle) {
    GdiObject* victim = nullptr;
    {
        std::lock_guard lock(mutex_);
        auto it = objects_.find(handle);
        if (it == objects_.end() || it->second->kind() == ObjectKind::Dc)
            return false;
        GdiObject* o = it->second;
        if (o->isStock())
            return true;
        if (std::find(pending_.begin(), pending_.end(), o) != pending_.end())
            return false;
        if (isSelectedLocked(o)) {
            pending_.push_back(o);
            return true;
        }
        objects_.erase(it);
        victim = o;
    }
    delete victim;
    return true;
}

bool HandleTable::removeDc(const void* handle) {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(handle);
    if (it == objects_.end() || it->second->kind() != ObjectKind::Dc)
        return false;
    objects_.erase(it);
    return true;
}

void HandleTable::collectPending() {
    std::vector<GdiObject*> victims;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty())
            return;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (!isSelectedLocked(*it)) {
                objects_.erase(*it);
                victims.push_back(*it);
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (GdiObject* o : victims)
        delete o;
}

} // namespace gfx
