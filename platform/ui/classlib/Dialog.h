// CDialog: a dialog built from a template of the resource bundle (or one given in memory):
// the controls in tab order, sized in dialog units of the template's font, the keyboard
// interface of the dialog manager, data exchange, and a modal loop of its own (DoModal)
// or a modeless life (Create).
#pragma once

#include "platform/resources/ResourceRecords.h"
#include "platform/ui/classlib/DataExchange.h"
#include "platform/ui/classlib/DialogNavigation.h"
#include "platform/ui/classlib/Wnd.h"

#include <string>

// A control of a template built in code: a visible child at (x, y), cx x cy dialog units.
DialogControl MakeDialogControl(const char* cls, int id, DWORD style, int x, int y, int cx, int cy,
                                const char* text = "");

class CDialog : public CWnd {
  public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDHelp(templateId), m_pParentWnd(parent) {}
    // A template the caller keeps alive for as long as the dialog may be created.
    explicit CDialog(const DialogTemplate* dialogTemplate, CWnd* parent = nullptr)
        : m_pTemplate(dialogTemplate), m_pParentWnd(parent) {}

    // Runs the dialog until EndDialog; returns its result, or -1 when the template is
    // missing or the dialog could not be made.
    virtual INT_PTR DoModal();
    // Modeless: the dialog lives until it is destroyed.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(const DialogTemplate* dialogTemplate, CWnd* parent = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void MapDialogRect(RECT* rect) const;

    // Conveniences over the dialog's controls.
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
    void SetDlgItemText(int id, const char* text) { ::SetDlgItemText(m_hWnd, id, text); }
    std::string GetDlgItemText(int id) const { return ::GetDlgItemTextOf(m_hWnd, id); }
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) {
        ::SetDlgItemInt(m_hWnd, id, value, isSigned);
    }
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const {
        return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
    }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDHelp = 0;

  protected:
    virtual void DoDataExchange(CDataExchange*) {}
    // Builds the window and its controls from the template (without showing it) and runs
    // WM_INITDIALOG; false when it could not.
    BOOL CreateFromTemplate(const DialogTemplate& t, HWND owner, bool asChild);
    const DialogTemplate* ResolveTemplate() const;
    void PaintCaptionText();

    const DialogTemplate* m_pTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;
    bool m_bModal = false;
    int m_nDefId = IDOK;
    HFONT m_hFont = nullptr;
    int m_baseX = 6;
    int m_baseY = 13;

    friend class CDialogBar;
};

// The window class every dialog of this library uses.
const char* DialogClassName();
// Makes a template's controls as children of `parent`, sized by the font's dialog units;
// `defId` receives the id of a default push button among them.
void CreateTemplateControls(HWND parent, const DialogTemplate& t, HFONT font, int baseX, int baseY,
                            int* defId);
void DialogBaseUnits(HFONT font, int& baseX, int& baseY);
