#include "browser/shell/ThumbSizeBar.h"

#include "browser/skin/DesignComboBox.h"
#include "browser/skin/HoverButton.h"
#include "browser/shell/MainFrame.h"
#include "browser/skin/PictureModule.h"
#include "platform/gfx/Rects.h"

BEGIN_MESSAGE_MAP(CThumbSizeBar, CBrowserBar)
ON_WM_PAINT()
ON_COMMAND_RANGE(kFirstTypeButtonId, kFirstTypeButtonId + 2, OnTypeButton)
ON_CONTROL(CBN_SELCHANGE, kSizeBoxId, OnSizeChosen)
ON_MESSAGE(kReturnFocus, OnReturnFocus)
END_MESSAGE_MAP()

namespace {

struct ButtonSpec {
    UINT id, normal, pressed, focused, disabled;
};
constexpr ButtonSpec kButtons[4] = {
    {CThumbSizeBar::kSizeBoxId, 386, 387, 388, 389},
    {1146, 390, 391, 392, 393},
    {1147, 394, 395, 396, 397},
    {1148, 398, 399, 400, 401},
};

} // namespace

CThumbSizeBar::CThumbSizeBar() : CBrowserBar(229, 40, false) {}

CThumbSizeBar::~CThumbSizeBar() {
    delete m_sizeBox;
    m_sizeBox = nullptr;
    for (CHoverButton*& b : m_buttons) {
        delete b;
        b = nullptr;
    }
}

BOOL CThumbSizeBar::CreateContents() {
    CreateToolTip();
    for (size_t i = 0; i < 4; ++i) {
        RECT r = CMainFrame::GetLayoutRect(kLayoutTable, int(i) + 1);
        ::OffsetRect(&r, 3, 2);
        m_buttonRects[i] = r;
        auto* button = new CHoverButton;
        m_buttons[i] = button;
        if (!button->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, this, kButtons[i].id))
            return FALSE;
        button->LoadBitmaps(kButtons[i].normal, kButtons[i].pressed, kButtons[i].focused,
                            kButtons[i].disabled);
        if (i == 0)
            button->ShowWindow(SW_HIDE); // its place goes to the size box's drop button
        AddTool(button->GetSafeHwnd(), kButtons[i].id);
    }
    // The box takes record 0 and the hidden button's width; its list hangs below it.
    RECT box = CMainFrame::GetLayoutRect(kLayoutTable, 0);
    const RECT hidden = CMainFrame::GetLayoutRect(kLayoutTable, 1);
    box.right += hidden.right - hidden.left;
    box.bottom = box.top + kSizeBoxListHeight;
    m_buttonRects[0] = box;
    if (!m_sizeBox) {
        auto* sizeBox = new CDesignComboBox;
        if (!sizeBox->Create(kSizeNames[0], WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, box, this,
                             kSizeBoxId)) {
            delete sizeBox;
            return FALSE;
        }
        m_sizeBox = sizeBox;
        m_sizeBox->SetBitmaps(GetPictureModule(), 385, 386, 387, 388, 389);
        if (CDesignListBox* list = m_sizeBox->GetList())
            for (const char* name : kSizeNames)
                list->AddString(name);
        const CMainFrame* frame = GetMainFrame();
        m_sizeBox->SetSelection(frame ? frame->GetConfig().viewSize - 1 : 0);
        AddTool(m_sizeBox->GetSafeHwnd(), kSizeBoxId);
    }
    return TRUE;
}

void CThumbSizeBar::SyncSizeCombo() {
    CMainFrame* frame = GetMainFrame();
    if (!frame || !GetSafeHwnd() || !m_sizeBox)
        return;
    m_sizeBox->SetSelection(frame->GetConfig().viewSize - 1);
}

void CThumbSizeBar::OnTypeButton(UINT id) {
    SendToFrame(kFirstTypeCommand + (id - kFirstTypeButtonId));
    SyncSizeCombo();
}

void CThumbSizeBar::OnSizeChosen() {
    const int chosen = m_sizeBox ? m_sizeBox->GetSelection() : -1;
    SendToFrame(chosen >= 0 && chosen <= 3 ? kFirstSizeCommand + UINT(chosen) : kFirstSizeCommand + 4);
    // The box gives the focus to its owner once this notification returns; the frame
    // takes it after that.
    PostMessage(kReturnFocus, 0, 0);
}

LRESULT CThumbSizeBar::OnReturnFocus(WPARAM, LPARAM) {
    if (CWnd* frame = GetCommandTarget()) {
        frame->SetFocus();
        frame->SetActiveWindow();
    }
    return 0;
}

void CThumbSizeBar::OnPaint() {
    PaintDockedRow();
}
