#include "browser/shell/HelpBar.h"

#include "browser/skin/HoverButton.h"
#include "browser/shell/MainFrame.h"
#include "browser/shell/MarlquinApp.h"
#include "platform/gfx/Rects.h"

BEGIN_MESSAGE_MAP(CHelpBar, CBrowserBar)
ON_WM_PAINT()
ON_BN_CLICKED(kAboutId, OnAbout)
ON_BN_CLICKED(kManualId, OnManual)
END_MESSAGE_MAP()

namespace {

constexpr BarButtonSpec kButtons[2] = {
    {CHelpBar::kAboutId, 377, 378, 379, 380},
    {CHelpBar::kManualId, 381, 382, 383, 384},
};

} // namespace

CHelpBar::CHelpBar() : CBrowserBar(91, 40, false) {}

CHelpBar::~CHelpBar() {
    for (CHoverButton*& b : m_buttons) {
        delete b;
        b = nullptr;
    }
}

BOOL CHelpBar::CreateContents() {
    CreateToolTip();
    for (size_t i = 0; i < 2; ++i) {
        m_buttons[i] = new CHoverButton;
        if (!CreateBarButton(*m_buttons[i], kLayoutTable, int(i), kButtons[i], m_buttonRects[i]))
            return FALSE;
    }
    return TRUE;
}

void CHelpBar::OnPaint() {
    PaintDockedRow();
}

void CHelpBar::OnAbout() {
    if (CMarlquinApp* app = GetMarlquinApp())
        app->OnAppAbout();
}

void CHelpBar::OnManual() {
    SendToFrame(kManualCommand);
}
