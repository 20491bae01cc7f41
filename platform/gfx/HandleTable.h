// Every drawing object lives behind a handle that is checked before use: a stale or
// foreign handle is refused instead of being followed.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>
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

  private:
    ObjectKind kind_;
    bool stock_ = false;
};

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
    // check for objects still in use never sees a half-made change from another thread.
    std::unique_lock<std::recursive_mutex> selectionLock() { return std::unique_lock(mutex_); }

    template <typename T> T* get(const void* handle, ObjectKind kind) {
        return static_cast<T*>(find(handle, kind));
    }

  private:
    bool isSelectedLocked(const GdiObject* object) const;

    std::recursive_mutex mutex_;
    std::unordered_map<const void*, GdiObject*> objects_;
    std::vector<GdiObject*> pending_;
};

template <typename H> inline H toHandle(GdiObject* object) {
    return static_cast<H>(HandleTable::instance().add(object));
}

} // namespace gfx
