// What the browser's menu bar asks of the main frame before a menu opens, and the frame's
// menu-active flag (while it is 0 no menu opens and the buttons stay as the frame set them).
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>

class IMenuBarView;

// The MainConfigInfo values the radio items show.
struct MenuBarSettings {
    int viewType = 1;      // display type 1-3
    int viewSize = 1;      // thumbnail size 1-5
    int viewOrder = 1;     // sort key 1-4
    int viewOrderMode = 0; // nonzero: reversed
    int viewForm = 1;      // file-type filter 1-8
};

class IMenuBarHost {
  public:
    virtual ~IMenuBarHost() = default;
    virtual BOOL IsMenuActive() = 0;
    // The thumbnail view; null before it exists.
    virtual IMenuBarView* GetMenuBarView() = 0;
    // The folder pane's word: bit 31 the tree has the focus, the rest the shell attributes
    // of the selected folder.
    virtual uint32_t GetFolderPaneWord() = 0;
    // The folder selected in the tree is a card picture folder.
    virtual BOOL IsInDcimFolder() = 0;
    // The kind of the undo record: 1 move, 2 copy, 3 delete, 0 none.
    virtual int GetUndoKind() = 0;
    // Whether the bar that `command` shows or hides is visible (32782, 32826, 32783, 32827,
    // 32785, 32784, 59393 and the folder pane's 32771).
    virtual BOOL IsBarVisible(UINT command) = 0;
    virtual MenuBarSettings GetMenuBarSettings() = 0;
};
