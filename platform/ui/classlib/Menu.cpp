#include "platform/ui/classlib/Menu.h"

#include "platform/resources/Resources.h"
#include "platform/ui/classlib/Wnd.h"

#include <map>
#include <memory>

namespace {

std::map<HMENU, std::unique_ptr<CMenu>>& Wrappers() {
    static std::map<HMENU, std::unique_ptr<CMenu>> wrappers;
    return wrappers;
}

// A destroyed menu's wrapper goes with it; the observer is set once the first wrapper
// of a handle is made.
void ForgetWrapper(HMENU menu) {
    if (auto w = Wrappers().find(menu); w != Wrappers().end()) {
        w->second->m_hMenu = nullptr;
        Wrappers().erase(w);
    }
}

} // namespace

IMPLEMENT_DYNCREATE(CMenu, CObject)

BOOL CMenu::LoadMenu(UINT id) {
    return Attach(::LoadMenu(AfxGetResourceHandle(), id));
}

BOOL CMenu::Attach(HMENU menu) {
    if (m_hMenu || !IsMenu(menu))
        return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu)
        return FALSE;
    HMENU h = Detach();
    return ::DestroyMenu(h);
}

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!IsMenu(menu))
        return nullptr;
    static const bool observing = (SetMenuDestroyedObserver(&ForgetWrapper), true);
    (void)observing;
    auto& w = Wrappers()[menu];
    if (!w) {
        w = std::make_unique<CMenu>();
        w->m_hMenu = menu;
    }
    return w.get();
}

CMenu* CMenu::GetSubMenu(int position) const {
    return FromHandle(::GetSubMenu(m_hMenu, position));
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
