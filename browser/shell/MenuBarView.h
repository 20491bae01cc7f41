// What the browser's menu bar needs of the thumbnail view: the item store the view shows,
// whose shown records it counts (under the store's lock) before a menu opens.
#pragma once

class CItemStore;

class IMenuBarView {
  public:
    virtual ~IMenuBarView() = default;
    // The view's store; null while the view has none.
    virtual CItemStore* GetItemStore() = 0;
};
