// Property sheets: a modal dialog of pages behind tabs, with OK, Cancel and Apply. Each
// page is a dialog template shown as a child of the sheet; a page is made when it is first
// shown, checks its values when it is left (OnKillActive) and applies them on OK or Apply.
#pragma once

#include "platform/ui/classlib/Dialog.h"

#include <vector>

constexpr int ID_APPLY_NOW = 0x3021;

class CPropertySheet;

class CPropertyPage : public CDialog {
  public:
    explicit CPropertyPage(UINT templateId, const char* caption = nullptr);
    explicit CPropertyPage(const DialogTemplate* dialogTemplate, const char* caption = nullptr);

    virtual BOOL OnSetActive() { return TRUE; }
    // Leaving the page: its values are checked (UpdateData); false keeps it showing.
    virtual BOOL OnKillActive() { return UpdateData(TRUE); }
    void OnOK() override {}
    void OnCancel() override {}
    virtual BOOL OnApply() {
        OnOK();
        return TRUE;
    }
    // Enables the sheet's Apply button.
    void SetModified(BOOL changed = TRUE);
    // OK and Cancel pressed inside the page belong to the sheet.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    std::string m_strCaption;

  private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
};

class CPropertySheet : public CDialog {
  public:
    explicit CPropertySheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const {
        return index >= 0 && index < int(m_pages.size()) ? m_pages[size_t(index)] : nullptr;
    }
    CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
    int GetActiveIndex() const { return m_nActive; }
    // Leaves the current page (which may refuse) and shows the other one.
    BOOL SetActivePage(int index);
    INT_PTR DoModal() override;
    // The tab of a page, in the sheet's client coordinates.
    RECT TabRect(int index) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

  private:
    friend class CPropertyPage;
    bool ShowPage(int index);
    void Apply();

    std::string m_caption;
    std::vector<CPropertyPage*> m_pages;
    std::vector<bool> m_created;
    int m_nActive = 0;
    RECT m_pageRect{};
    int m_tabHeight = 0;
    DialogTemplate m_frame;
};
