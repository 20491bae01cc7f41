// The in-memory forms of the resources a bundle holds. Menus, dialog templates,
// accelerators, icons and cursors are parsed once when a bundle is opened and handed out
// as these read-only records; the window system builds its menus and dialogs from them.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Numeric resource types, with the values the originals use.
constexpr UINT RT_CURSOR = 1;
constexpr UINT RT_BITMAP = 2;
constexpr UINT RT_ICON = 3;
constexpr UINT RT_MENU = 4;
constexpr UINT RT_DIALOG = 5;
constexpr UINT RT_STRING = 6;
constexpr UINT RT_ACCELERATOR = 9;
constexpr UINT RT_RCDATA = 10;

// Menu item flags (the originals' values).
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_HELP = 0x4000;

// One item of a menu. `text` keeps its '&' mnemonic marks and a "\t" before the shortcut
// text exactly as written; a popup has `flags & MF_POPUP`, id 0 and its items in `items`.
struct MenuItem {
    UINT flags = MF_STRING;
    UINT id = 0;
    std::string text;
    std::vector<MenuItem> items;

    bool IsPopup() const { return (flags & MF_POPUP) != 0; }
    bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
};

// A menu: the items of its top level (for a menu bar, its popups in order).
struct MenuTemplate {
    std::vector<MenuItem> items;
};

// Menus nest at most this deep; deeper data is refused as corrupt.
constexpr int kMaxMenuDepth = 8;

// One control of a dialog template. The rectangle is in dialog units: x, y of the top left
// corner, cx, cy the size. `id` is signed because static texts use -1.
struct DialogControl {
    std::string
        className; // "Button", "Edit", "Static", "ListBox", "ComboBox", "ScrollBar", or a registered class
    int32_t id = -1;
    int16_t x = 0;
    int16_t y = 0;
    int16_t cx = 0;
    int16_t cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    // Entries a list or combo box starts with, in order (empty for other controls).
    std::vector<std::string> items;
};

// A dialog template: position and size in dialog units, caption, font (point size and
// face name, empty face for the system font) and the controls in tab order.
struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t cx = 0;
    int16_t cy = 0;
    std::string caption;
    WORD pointSize = 0;
    std::string fontName;
    std::vector<DialogControl> controls;
};

// Accelerator flags and entry, as the originals define them.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

// One picture of an icon or cursor: a 32-bit packed bitmap (header, no colour table,
// bottom-up rows of blue, green, red, alpha; alpha not premultiplied) and the hot spot
// in pixels from the top left corner (the centre for icons).
struct IconImage {
    LONG width = 0;
    LONG height = 0;
    POINT hotSpot;
    std::vector<uint8_t> packedBitmap;
};

// An icon or cursor with its pictures, largest first as written in the source.
struct IconResource {
    bool isCursor = false;
    std::vector<IconImage> images;
};
