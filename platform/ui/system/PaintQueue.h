// The windows that have something to paint, in the order WM_PAINT goes to them: the window
// tree in z-order, each parent before its children, top-level windows front first. Finding
// the next one looks only at windows that wait for a paint, not at every window.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace ui {

class WindowSystem;
struct WindowRecord;

class PaintQueue {
  public:
    // The window's update region, internal paint or frame paint changed.
    void Update(const WindowRecord& w);
    // A window was added to the tree, removed from it or restacked.
    void TreeChanged() { ++treeVersion_; }
    // The window is going: nothing of it waits any more.
    void Forget(HWND hwnd);
    // The first window that may be painted now (within filter's subtree when filter is set).
    HWND Next(const WindowSystem& system, HWND filter);
    // Windows looked at so far, for tests that check how the search grows.
    uint64_t Visits() const { return visits_; }

    static bool HasSomethingToPaint(const WindowRecord& w);

  private:
    struct Span {
        uint64_t first = 0; // the window's place in the tree walk
        uint64_t end = 0;   // one past its last descendant's place
    };
    void Renumber(const WindowSystem& system);
    bool Current() const { return orderVersion_ == treeVersion_; }

    std::unordered_set<uintptr_t> waiting_;
    std::set<std::pair<uint64_t, uintptr_t>> ordered_; // waiting_ by place; valid when Current()
    std::unordered_map<uintptr_t, Span> places_;
    uint64_t treeVersion_ = 0;
    uint64_t orderVersion_ = UINT64_MAX;
    uint64_t visits_ = 0;
};

} // namespace ui
