// CDesignComboBox: the drop-down box drawn from the bundle's pictures (the thumbnail-size
// choice). Its owner fills the list through GetList and hears of a choice as from a
// standard combo box: WM_COMMAND with CBN_SELCHANGE.
#pragma once

#include "browser/skin/DesignListBox.h"
#include "platform/ui/classlib/Bitmap.h"

#include <memory>
#include <string>

class CDesignComboBox : public CWnd {
  public:
    static constexpr UINT kItemChosen = 1727; // wParam the index; from the list
    static constexpr UINT kListId = 7005;
    static constexpr int kListHeight = 83;
    static constexpr UINT_PTR kHoverTimer = 100;
    static constexpr UINT kHoverPeriodMs = 100;
    enum ButtonState { kNormal = 0, kPressed = 1, kHover = 2 };

    ~CDesignComboBox() override;

    // Makes the box, and once its hidden popup and the list inside it. FALSE, with
    // nothing left behind, when any of them cannot be made.
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* owner, UINT id);
    // The box's face and its button's pictures (normal, pressed, hover and a fourth) from
    // `module`; the box takes the size of the face and the button side by side. FALSE when
    // the face or the button's normal picture is missing.
    BOOL SetBitmaps(HINSTANCE module, UINT face, UINT buttonNormal, UINT buttonPressed, UINT buttonHover,
                    UINT fourth);

    CDesignListBox* GetList() const { return m_list.get(); }
    int GetSelection() const { return m_selected; }
    // Shows the list's text at `index` without telling the owner.
    void SetSelection(int index);
    const std::string& GetShownText() const { return m_text; }
    int GetButtonState() const { return m_state; }
    HWND GetPopup() const { return m_popup ? m_popup->GetSafeHwnd() : nullptr; }
    RECT GetButtonRect() const { return m_buttonRect; }

  protected:
    void OnPaint();
    BOOL OnEraseBkgnd(HDC dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    LRESULT OnItemChosen(WPARAM index, LPARAM);
    void SetButtonState(int state);
    void DestroyPopup();

    CBitmap m_face;
    CBitmap m_button[4];
    int m_state = kNormal;
    CWnd* m_owner = nullptr;
    std::unique_ptr<CWnd> m_popup; // the hidden popup that carries the list
    std::unique_ptr<CDesignListBox> m_list;
    std::string m_text;
    RECT m_textRect{};
    HFONT m_font = nullptr;
    RECT m_buttonRect{};
    int m_hoverTimer = 0;
    int m_selected = -1;

    DECLARE_MESSAGE_MAP()
};
