#include "platform/ui/controls/Menus.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/controls/ControlLook.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

struct MenuItemData {
    UINT flags = 0;
    UINT id = 0;
    std::string text;
    HMENU sub = nullptr;
};

struct HMENU__ {
    bool popup = false;
    std::vector<MenuItemData> items;
};

namespace {

std::unordered_set<HMENU>& Menus() {
    static std::unordered_set<HMENU> menus;
    return menus;
}

HMENU__* Get(HMENU h) {
    return h && Menus().count(h) ? h : nullptr;
}

HMENU Make(bool popup) {
    auto* m = new HMENU__;
    m->popup = popup;
    Menus().insert(m);
    return m;
}

// The item an id or a position names; by command, submenus are searched too.
struct Found {
    HMENU__* menu = nullptr;
    size_t index = 0;
};

Found Find(HMENU h, UINT item, UINT flags) {
    HMENU__* m = Get(h);
    if (!m)
        return {};
    if (flags & MF_BYPOSITION) {
        if (item < m->items.size())
            return {m, item};
        return {};
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItemData& it = m->items[i];
        if (!(it.flags & MF_POPUP) && it.id == item)
            return {m, i};
        if (it.flags & MF_POPUP) {
            Found f = Find(it.sub, item, flags);
            if (f.menu)
                return f;
        }
    }
    return {};
}

HMENU Build(const std::vector<MenuItem>& items, bool popup, int depth) {
    HMENU h = Make(popup);
    if (depth > kMaxMenuDepth)
        return h;
    for (const MenuItem& it : items) {
        MenuItemData d;
        d.flags = it.flags;
        d.id = it.id;
        d.text = it.text;
        if (it.IsPopup())
            d.sub = Build(it.items, true, depth + 1);
        h->items.push_back(std::move(d));
    }
    return h;
}

MenuItemData MakeItem(UINT flags, UINT_PTR idOrPopup, const char* text) {
    MenuItemData d;
    d.flags = flags & ~(MF_BYPOSITION);
    if (flags & MF_POPUP) {
        d.sub = reinterpret_cast<HMENU>(idOrPopup);
        if (!Get(d.sub))
            d.sub = nullptr;
    } else {
        d.id = UINT(idOrPopup);
    }
    if (text && !(flags & MF_SEPARATOR))
        d.text = text;
    return d;
}

MenuDestroyedObserver g_destroyedObserver = nullptr;

} // namespace

HMENU CreateMenu() {
    return Make(false);
}

HMENU CreatePopupMenu() {
    return Make(true);
}

BOOL IsMenu(HMENU menu) {
    return Get(menu) != nullptr;
}

BOOL DestroyMenu(HMENU h) {
    HMENU__* m = Get(h);
    if (!m)
        return FALSE;
    for (MenuItemData& it : m->items)
        if (it.sub)
            DestroyMenu(it.sub);
    Menus().erase(m);
    if (g_destroyedObserver)
        g_destroyedObserver(m);
    delete m;
    return TRUE;
}

HMENU LoadMenuIndirect(const MenuTemplate& menu) {
    return Build(menu.items, false, 0);
}

HMENU LoadMenu(HINSTANCE module, UINT id) {
    const MenuTemplate* t = LoadMenuTemplate(module, id);
    return t ? LoadMenuIndirect(*t) : nullptr;
}

HMENU GetSubMenu(HMENU h, int position) {
    HMENU__* m = Get(h);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return nullptr;
    return m->items[size_t(position)].sub;
}

int GetMenuItemCount(HMENU h) {
    HMENU__* m = Get(h);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU h, int position) {
    HMENU__* m = Get(h);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return 0xFFFFFFFF;
    const MenuItemData& it = m->items[size_t(position)];
    return (it.flags & MF_POPUP) ? 0xFFFFFFFF : it.id;
}

UINT GetMenuState(HMENU h, UINT item, UINT flags) {
    Found f = Find(h, item, flags);
    if (!f.menu)
        return 0xFFFFFFFF;
    const MenuItemData& it = f.menu->items[f.index];
    UINT state = it.flags & ~UINT(MF_POPUP);
    if (it.flags & MF_POPUP)
        state |= MF_POPUP | (UINT(GetMenuItemCount(it.sub)) << 8);
    return state;
}

std::string GetMenuStringOf(HMENU h, UINT item, UINT flags) {
    Found f = Find(h, item, flags);
    return f.menu ? f.menu->items[f.index].text : std::string();
}

int GetMenuString(HMENU h, UINT item, char* buffer, int size, UINT flags) {
    Found f = Find(h, item, flags);
    if (!f.menu)
        return 0;
    const std::string& t = f.menu->items[f.index].text;
    if (!buffer || size <= 0)
        return int(t.size());
    size_t n = std::min(t.size(), size_t(size - 1));
    while (n > 0 && n < t.size() && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, t.data(), n);
    buffer[n] = 0;
    return int(n);
}

UINT EnableMenuItem(HMENU h, UINT item, UINT flags) {
    Found f = Find(h, item, flags);
    if (!f.menu)
        return 0xFFFFFFFF;
    UINT& fl = f.menu->items[f.index].flags;
    UINT old = fl & (MF_GRAYED | MF_DISABLED);
    fl = (fl & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

DWORD CheckMenuItem(HMENU h, UINT item, UINT flags) {
    Found f = Find(h, item, flags);
    if (!f.menu)
        return 0xFFFFFFFF;
    UINT& fl = f.menu->items[f.index].flags;
    DWORD old = fl & MF_CHECKED;
    fl = (fl & ~(MF_CHECKED | MFT_RADIOCHECK)) | (flags & MF_CHECKED);
    return old;
}

BOOL CheckMenuRadioItem(HMENU h, UINT first, UINT last, UINT check, UINT flags) {
    bool any = false;
    if (flags & MF_BYPOSITION) {
        HMENU__* m = Get(h);
        if (!m)
            return FALSE;
        for (UINT p = first; p <= last && p < m->items.size(); ++p) {
            UINT& fl = m->items[p].flags;
            fl = (fl & ~(MF_CHECKED | MFT_RADIOCHECK)) | (p == check ? MF_CHECKED | MFT_RADIOCHECK : 0);
            any = true;
        }
        return any;
    }
    for (UINT id = first; id <= last; ++id) {
        Found f = Find(h, id, MF_BYCOMMAND);
        if (!f.menu)
            continue;
        UINT& fl = f.menu->items[f.index].flags;
        fl = (fl & ~(MF_CHECKED | MFT_RADIOCHECK)) | (id == check ? MF_CHECKED | MFT_RADIOCHECK : 0);
        any = true;
    }
    return any;
}

BOOL AppendMenu(HMENU h, UINT flags, UINT_PTR idOrPopup, const char* text) {
    HMENU__* m = Get(h);
    if (!m)
        return FALSE;
    m->items.push_back(MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL InsertMenu(HMENU h, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text) {
    HMENU__* m = Get(h);
    if (!m)
        return FALSE;
    if (flags & MF_BYPOSITION) {
        size_t at = position == 0xFFFFFFFF || position > m->items.size() ? m->items.size() : position;
        m->items.insert(m->items.begin() + long(at), MakeItem(flags, idOrPopup, text));
        return TRUE;
    }
    Found f = Find(h, position, MF_BYCOMMAND);
    if (!f.menu) {
        m->items.push_back(MakeItem(flags, idOrPopup, text));
        return TRUE;
    }
    f.menu->items.insert(f.menu->items.begin() + long(f.index), MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL ModifyMenu(HMENU h, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text) {
    Found f = Find(h, position, flags);
    if (!f.menu)
        return FALSE;
    MenuItemData& it = f.menu->items[f.index];
    HMENU oldSub = it.sub;
    it = MakeItem(flags, idOrPopup, text);
    if (oldSub && oldSub != it.sub)
        DestroyMenu(oldSub);
    return TRUE;
}

BOOL RemoveMenu(HMENU h, UINT position, UINT flags) {
    Found f = Find(h, position, flags);
    if (!f.menu)
        return FALSE;
    f.menu->items.erase(f.menu->items.begin() + long(f.index));
    return TRUE;
}

BOOL DeleteMenu(HMENU h, UINT position, UINT flags) {
    Found f = Find(h, position, flags);
    if (!f.menu)
        return FALSE;
    HMENU sub = f.menu->items[f.index].sub;
    f.menu->items.erase(f.menu->items.begin() + long(f.index));
    if (sub)
        DestroyMenu(sub);
    return TRUE;
}

MenuDestroyedObserver SetMenuDestroyedObserver(MenuDestroyedObserver observer) {
    MenuDestroyedObserver previous = g_destroyedObserver;
    g_destroyedObserver = observer;
    return previous;
}
