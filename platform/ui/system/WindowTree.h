// The window tree's own helpers, shared by the files that create, destroy and move windows.
#pragma once

#include "platform/ui/system/WindowSystem.h"

#include <cstdint>
#include <vector>

namespace ui {

// The desktop is a pseudo-window: handle value 0x10000, the parent of top-level windows.
constexpr uintptr_t kDesktopHandle = 0x10000;

// Puts a window into its siblings' z-order: a child below its older siblings, a top-level
// window on top of the non-topmost ones.
void LinkIntoZOrder(WindowRecord& w);
void UnlinkFromZOrder(WindowRecord& w);
// The window and all its descendants, parents before children.
void CollectTree(HWND hwnd, std::vector<HWND>& out);

} // namespace ui
