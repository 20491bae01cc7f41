// CRavendelApp: the slide-show program's application object. It lets one instance run per
// user, binds the resource library Ostrafen with the four layout tables, and makes the
// document template of the frame and the slide list.
#pragma once

#include "platform/base/InstanceLock.h"
#include "platform/resources/LayoutTable.h"
#include "platform/ui/classlib/WinApp.h"

#include <array>
#include <string>

class CRavendelApp : public CWinApp {
  public:
    static constexpr UINT kDocTemplateId = 128;
    static constexpr UINT kLayoutTables[4] = {1000, 1100, 1200, 1300};
    static constexpr const char* kResourceLibrary = "Ostrafen.dll";
    static constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";

    CRavendelApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Record `index` of table 1000, 1100, 1200 or 1300; zeros when it is missing.
    RECT GetLayoutRecord(UINT table, int index) const;
    // The name of the instance lock and of the window property: the executable's base name.
    const std::string& GetInstanceName() const { return m_instanceName; }
    // The program's own bundle, which holds its dialogs (null when it is missing).
    HINSTANCE GetOwnResources() const { return m_hOwnResources; }

    HINSTANCE m_hResourceLibrary = nullptr; // Ostrafen
    WORD m_reserved = 0;
    std::array<CLayoutTable, 4> m_layoutTables;

  protected:
    // TRUE when this is the only instance; otherwise the first one's window comes to the
    // front.
    BOOL CheckSingleInstance();
    void OnAppAbout();

    CInstanceLock m_instanceLock;
    std::string m_instanceName;
    HINSTANCE m_hOwnResources = nullptr; // the program's own bundle (its about box)

    DECLARE_MESSAGE_MAP()
};

CRavendelApp* GetRavendelApp();
