#include "browser/shell/ActionBar.h"

#include "browser/skin/HoverButton.h"
#include "browser/shell/MainFrame.h"
#include "browser/shell/ThumbListAccess.h"
#include "platform/gfx/Rects.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/AppMessageBox.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/system/ProcessWindows.h"

BEGIN_MESSAGE_MAP(CActionBar, CBrowserBar)
ON_WM_PAINT()
ON_BN_CLICKED(kSlideShowId, OnSlideShow)
ON_BN_CLICKED(kBackupId, OnBackup)
ON_BN_CLICKED(kRefreshId, OnRefresh)
ON_BN_CLICKED(kRecheckId, OnRecheck)
END_MESSAGE_MAP()

namespace {

constexpr BarButtonSpec kButtons[4] = {
    {CActionBar::kSlideShowId, 402, 403, 404, 405},
    {CActionBar::kBackupId, 406, 407, 408, 409},
    {CActionBar::kRefreshId, 410, 411, 412, 413},
    {CActionBar::kRecheckId, 414, 415, 416, 417},
};

} // namespace

CActionBar::CActionBar() : CBrowserBar(160, 40, false) {}

CActionBar::~CActionBar() {
    for (CHoverButton*& b : m_buttons) {
        delete b;
        b = nullptr;
    }
}

BOOL CActionBar::CreateContents() {
    CreateToolTip();
    for (size_t i = 0; i < 4; ++i) {
        m_buttons[i] = new CHoverButton;
        if (!CreateBarButton(*m_buttons[i], kLayoutTable, int(i), kButtons[i], m_buttonRects[i]))
            return FALSE;
    }
    return TRUE;
}

void CActionBar::OnPaint() {
    PaintDockedRow();
}

void CActionBar::OnSlideShow() {
    // A slide show that runs already comes to the front (restored when minimised, then
    // its last active pop-up), in whichever process it runs.
    if (HWND show = FindWindowWithProperty(kSlideShowProperty)) {
        BringWindowToFrontAnywhere(show);
        return;
    }
    IThumbListAccess* list = GetThumbList();
    const ThumbListCounts c = list ? list->GetListCounts() : ThumbListCounts{};
    if (c.total < 1 || c.shown < 1) {
        std::string text, title;
        LoadString(AfxGetResourceHandle(), kNothingToShowText, text);
        LoadString(AfxGetResourceHandle(), kTitleText, title);
        ::MessageBox(m_hWnd, text.c_str(), title.c_str(), MB_ICONERROR);
        return;
    }
    SendToFrame(kSlideShowCommand);
    AfterCommand();
}

void CActionBar::OnBackup() {
    SendToFrame(kBackupCommand);
}

void CActionBar::OnRefresh() {
    SendToFrame(kRefreshCommand);
    AfterCommand();
}

void CActionBar::OnRecheck() {
    SendToFrame(kRecheckCommand);
    AfterCommand();
}

void CActionBar::AfterCommand() {
    AfxGetMainWnd();
}
