// CMarlquinApp: the browser's application object. It binds the two resource bundles,
// refuses a second running instance, loads the bars' layout tables, sets the key the
// settings live under and makes the document template of the frame and its view.
#pragma once

#include "platform/base/InstanceLock.h"
#include "platform/resources/LayoutTable.h"
#include "platform/ui/classlib/WinApp.h"

#include <array>

class CMarlquinApp : public CWinApp {
  public:
    static constexpr const char* kInstanceName = "Tovarex Marlquin1 Application Mutex";
    static constexpr const char* kRegistryKey = "Tovarex\\Marlquin Ver1.0J";
    static constexpr UINT kDocTemplateId = 130;
    static constexpr UINT kFirstLayoutTable = 150;
    static constexpr int kLayoutTableCount = 11;

    CMarlquinApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void LoadLayoutData(HINSTANCE module);
    // TRUE when no other instance runs; otherwise the other one's main window is restored
    // and brought to the front.
    BOOL CheckSingleInstance();
    // Table `id` (150 to 160); an empty table for a missing one or another id.
    const CLayoutTable& GetLayoutTable(UINT id) const;

    HINSTANCE hFenwright = nullptr;
    HINSTANCE hMossgrave = nullptr;
    std::array<CLayoutTable, kLayoutTableCount> m_layoutTables;
    char m_instanceName[256] = {};

    // The About box (the help bar's first button and the menu's command).
    void OnAppAbout();

  protected:

    CInstanceLock m_instanceLock;

    DECLARE_MESSAGE_MAP()
};

// The browser's application object, when the program is the browser.
CMarlquinApp* GetMarlquinApp();
