// What the thumbnail engine needs from the item store it fills. The store lives with the
// list control, above this library; the engine sees it only through this interface, and
// CThumbnailStoreAdapter turns any store with the item store's operations into one.
#pragma once

#include "browser/images/ItemInfo.h"
#include "platform/base/Sync.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

class IThumbnailStore {
  public:
    virtual ~IThumbnailStore() = default;

    // The store's recursive lock: held by the worker for a whole folder scan and for each
    // result it stores.
    virtual CCriticalSection& GetLock() = 0;
    // TRUE when the next scan must be a full one (the thumbnails are not worth keeping).
    virtual BOOL GetReload() = 0;
    // Takes ownership of the record (freed when it cannot be stored); position -1 keeps it
    // out of the shown list. The new id, or -1.
    virtual int32_t AddItem(CItemInfo* record, int position) = 0;
    // Drops every record; their holders are freed only when freeThumbnails is non-zero.
    virtual void RemoveAll(int freeThumbnails) = 0;
    // The ids in the store's iteration order (the order of its last sort).
    virtual void GetIds(std::vector<int32_t>& out) = 0;
    // The record of an id, or none.
    virtual CItemInfo* GetItem(int32_t id) = 0;
    // Sorts the store and rebuilds its shown list the way the view currently wants it.
    virtual void ApplyViewOrder() = 0;
};

// Any store with the item store's operations as an IThumbnailStore. `order` applies the
// view's sort and filter; it runs on the engine's worker thread, so what it reads of the view
// must be safe to read from there. Without one every record is shown in the store's order.
template <class Store> class CThumbnailStoreAdapter final : public IThumbnailStore {
  public:
    using OrderHook = std::function<void(Store&)>;

    explicit CThumbnailStoreAdapter(Store& store, OrderHook order = {})
        : m_store(store), m_order(std::move(order)) {}

    CCriticalSection& GetLock() override { return m_store.GetLock(); }
    BOOL GetReload() override { return m_store.GetReload(); }
    int32_t AddItem(CItemInfo* record, int position) override { return m_store.AddItem(record, position); }
    void RemoveAll(int freeThumbnails) override { m_store.RemoveAll(freeThumbnails); }
    void GetIds(std::vector<int32_t>& out) override {
        CCriticalSectionLock lock(m_store.GetLock());
        out.clear();
        for (const auto& entry : m_store.GetItems())
            out.push_back(entry.first);
    }
    CItemInfo* GetItem(int32_t id) override { return m_store.GetItem(id); }
    void ApplyViewOrder() override {
        if (m_order)
            m_order(m_store);
        else
            m_store.ApplyFilter(0);
    }

    Store& GetStore() { return m_store; }

  private:
    Store& m_store;
    OrderHook m_order;
};
