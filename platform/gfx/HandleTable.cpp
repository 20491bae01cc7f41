#include "platform/gfx/HandleTable.h"

#include <algorithm>

namespace gfx {

static_assert(sizeof(void*) == 8, "handles keep a mark, a generation and a slot in 64 bits");

namespace {
// Bits 48-63 hold the mark, 24-47 the generation, 0-23 the slot index.
constexpr uint64_t kMark = 0x4D51ull << 48;
constexpr uint64_t kMarkMask = 0xFFFFull << 48;
constexpr uint32_t kGenerationMask = 0xFFFFFF;
constexpr uint32_t kMaxSlots = 1u << 24;

void* encode(uint32_t slot, uint32_t generation) {
    return reinterpret_cast<void*>(
        static_cast<uintptr_t>(kMark | (uint64_t(generation & kGenerationMask) << 24) | slot));
}
} // namespace

HandleTable& HandleTable::instance() {
    // Never destroyed: objects may be released from destructors of other statics.
    static HandleTable* table = new HandleTable;
    return *table;
}

void* HandleTable::add(GdiObject* object) {
    if (!object)
        return nullptr;
    std::lock_guard lock(mutex_);
    if (object->handle_)
        return object->handle_;
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        if (slots_.size() >= kMaxSlots)
            return nullptr;
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.object = object;
    object->handle_ = encode(index, s.generation);
    ++live_;
    return object->handle_;
}

HandleTable::Slot* HandleTable::slotOf(const void* handle) {
    const auto value = uint64_t(reinterpret_cast<uintptr_t>(handle));
    if ((value & kMarkMask) != kMark)
        return nullptr;
    const uint32_t index = uint32_t(value & (kMaxSlots - 1));
    const uint32_t generation = uint32_t(value >> 24) & kGenerationMask;
    if (index >= slots_.size())
        return nullptr;
    Slot& s = slots_[index];
    if (!s.object || s.generation != generation)
        return nullptr;
    return &s;
}

void HandleTable::freeSlot(Slot& s) {
    s.object = nullptr;
    // Generation 0 is never handed out, so a wrapped counter cannot name a live object
    // with a handle made before the wrap as easily.
    s.generation = (s.generation + 1) & kGenerationMask;
    if (s.generation == 0)
        s.generation = 1;
    free_.push_back(uint32_t(&s - slots_.data()));
    --live_;
}

GdiObject* HandleTable::find(const void* handle, ObjectKind kind) {
    GdiObject* o = findAny(handle);
    return o && o->kind() == kind ? o : nullptr;
}

GdiObject* HandleTable::findAny(const void* handle) {
    if (!handle)
        return nullptr;
    std::lock_guard lock(mutex_);
    Slot* s = slotOf(handle);
    // Still selected somewhere and already deleted: usable by the contexts that hold it,
    // but no longer as a handle.
    if (!s || s->object->pendingDelete_)
        return nullptr;
    return s->object;
}

bool HandleTable::destroy(const void* handle) {
    GdiObject* victim = nullptr;
    {
        std::lock_guard lock(mutex_);
        Slot* s = slotOf(handle);
        if (!s || s->object->kind() == ObjectKind::Dc)
            return false;
        GdiObject* o = s->object;
        if (o->isStock())
            return true;
        if (o->pendingDelete_)
            return false;
        if (o->selections_ > 0) {
            o->pendingDelete_ = true;
            pending_.push_back(o);
            return true;
        }
        freeSlot(*s);
        victim = o;
    }
    delete victim;
    return true;
}

bool HandleTable::removeDc(const void* handle) {
    std::lock_guard lock(mutex_);
    Slot* s = slotOf(handle);
    if (!s || s->object->kind() != ObjectKind::Dc)
        return false;
    freeSlot(*s);
    return true;
}

void HandleTable::collectPending() {
    std::vector<GdiObject*> victims;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty())
            return;
        for (auto it = pending_.begin(); it != pending_.end();) {
            GdiObject* o = *it;
            if (o->selections_ <= 0) {
                if (Slot* s = slotOf(o->handle_))
                    freeSlot(*s);
                victims.push_back(o);
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (GdiObject* o : victims)
        delete o;
}

size_t HandleTable::liveCount() {
    std::lock_guard lock(mutex_);
    return live_;
}

} // namespace gfx
