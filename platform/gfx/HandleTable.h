// Every drawing object lives behind a handle that is checked before use: a stale or
// foreign handle is refused instead of being followed.
//
// A handle is a slot of the table and the generation of that slot, with a mark in the
// high bits that no address has: deleting an object bumps its slot's generation, so the
// handle of a deleted pen never names the pen made next in the same slot, in any build.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace gfx {

enum class ObjectKind { Pen, Brush, Font, Bitmap, Region, Icon, Dc, Palette };

class GdiObject {
  public:
    explicit GdiObject(ObjectKind kind) : kind_(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind kind() const { return kind_; }
    bool isStock() const { return stock_; }
    void markStock() { stock_ = true; }
    // The handle the table gave the object (null until it is added).
    void* handle() const { return handle_; }
    template <typename H> H handleAs() const { return static_cast<H>(handle_); }
    // How many contexts (and saved states) hold the object; changed under the table's
    // selection lock.
    int selections() const { return selections_; }

  private:
    friend class HandleTable;
    ObjectKind kind_;
    bool stock_ = false;
    bool pendingDelete_ = false;
    int selections_ = 0;
    void* handle_ = nullptr;
};

// The handle of an object that may be null.
template <typename H> inline H handleOf(const GdiObject* object) {
    return object ? object->handleAs<H>() : nullptr;
}

class HandleTable {
  public:
    static HandleTable& instance();

    void* add(GdiObject* object);
    // The object behind handle when it is alive and of the kind, else null.
    GdiObject* find(const void* handle, ObjectKind kind);
    GdiObject* findAny(const void* handle);
    // Destroys the object now, or once no context has it selected any more.
    bool destroy(const void* handle);
    // Takes a context out of the table (its own destructor runs outside the lock).
    bool removeDc(const void* handle);
    // Destroys the objects whose deletion waited for them to be deselected.
    void collectPending();

    // Held while a context changes what it has selected (or its saved states), so that the
    // selection counts never see a half-made change from another thread.
    std::unique_lock<std::recursive_mutex> selectionLock() { return std::unique_lock(mutex_); }
    // Counts a selection in (delta +1) or out (-1); call with selectionLock held.
    static void countSelection(GdiObject* object, int delta) {
        if (object)
            object->selections_ += delta;
    }

    template <typename T> T* get(const void* handle, ObjectKind kind) {
        return static_cast<T*>(find(handle, kind));
    }

    // Live objects in the table (stock objects included).
    size_t liveCount();

  private:
    struct Slot {
        GdiObject* object = nullptr;
        uint32_t generation = 1;
    };
    // The slot the handle names when its generation is current, else null.
    Slot* slotOf(const void* handle);
    void freeSlot(Slot& slot);

    std::recursive_mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<GdiObject*> pending_;
    size_t live_ = 0;
};

template <typename H> inline H toHandle(GdiObject* object) {
    return static_cast<H>(HandleTable::instance().add(object));
}

} // namespace gfx
