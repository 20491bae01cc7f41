#include "browser/shell/SlideMenuBar.h"

#include "browser/shell/SlideMenuBarHost.h"

#include "platform/resources/Resources.h"
#include "platform/ui/controls/Menus.h"

#include <string>

namespace {

constexpr UINT kLoadDpof = 32774, kSaveDpof = 32773, kUndo = 57643, kCut = 57635, kDelete = 32778,
               kPaste = 57637;

const CMenuBar::Look& SlideLook() {
    static const CMenuBar::Look look{4,
                                     1117,
                                     128,
                                     1100,
                                     CSize(399, 26),
                                     {{1010, 1011, 1012, 1013, 0},
                                      {1014, 1015, 1016, 1017, 0},
                                      {1018, 1019, 1020, 1021, 0},
                                      {1022, 1023, 1024, 1025, 0}}};
    return look;
}

bool EndsWithNoCase(const std::string& text, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = text[text.size() - n + i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != tail[i])
            return false;
    }
    return true;
}

} // namespace

CSlideMenuBar::CSlideMenuBar() : CMenuBar(SlideLook()) {}

BOOL CSlideMenuBar::Create(CWnd* parent, DWORD style, UINT id) {
    return CMenuBar::Create(parent, style, id);
}

BOOL CSlideMenuBar::IsMenuActive() {
    return m_slideHost ? m_slideHost->IsMenuActive() : TRUE;
}

void CSlideMenuBar::UpdateMenuItems(HMENU menu) {
    if (!m_slideHost || !menu)
        return;
    if (m_slideHost->IsStartedByBrowser()) {
        std::string load, save;
        if (LoadString(AfxGetResourceHandle(), 500, load))
            ModifyMenu(menu, kLoadDpof, MF_BYCOMMAND | MF_STRING, kLoadDpof, load.c_str());
        if (LoadString(AfxGetResourceHandle(), 501, save))
            ModifyMenu(menu, kSaveDpof, MF_BYCOMMAND | MF_STRING, kSaveDpof, save.c_str());
    } else {
        DeleteMenu(menu, kLoadDpof, MF_BYCOMMAND);
        DeleteMenu(menu, kSaveDpof, MF_BYCOMMAND);
        // The separator that goes with them.
        if (HMENU file = ::GetSubMenu(menu, 0); file && (GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR))
            DeleteMenu(file, 1, MF_BYPOSITION);
    }
    const bool slide = m_slideHost->IsSlideSelected() != 0;
    EnableMenuItem(menu, kUndo, MF_BYCOMMAND | (m_slideHost->IsUndoAvailable() ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, kCut, MF_BYCOMMAND | (slide ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, kDelete, MF_BYCOMMAND | (slide ? MF_ENABLED : MF_GRAYED));
    const bool paste = m_slideHost->IsSlotSelected() && m_slideHost->CutBufferHoldsSlide();
    EnableMenuItem(menu, kPaste, MF_BYCOMMAND | (paste ? MF_ENABLED : MF_GRAYED));
    if (HMENU edit = ::GetSubMenu(menu, 1)) {
        const std::string path = slide ? m_slideHost->GetSelectedSlidePath() : std::string();
        const bool rotate = slide && (EndsWithNoCase(path, "bmp") || EndsWithNoCase(path, "jpg"));
        EnableMenuItem(edit, 6, MF_BYPOSITION | (rotate ? MF_ENABLED : MF_GRAYED));
    }
}
