#include "show/RavendelApp.h"

#include "show/AboutDlg.h"
#include "show/MainFrame.h"
#include "show/RavendelDoc.h"
#include "show/RavendelView.h"

#include "browser/skin/PictureModule.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/ResourceLibraries.h"
#include "platform/ui/classlib/SingleDocTemplate.h"
#include "platform/ui/system/ProcessWindows.h"

BEGIN_MESSAGE_MAP(CRavendelApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
END_MESSAGE_MAP()

CRavendelApp::CRavendelApp() : CWinApp("Ravendel") {}

CRavendelApp* GetRavendelApp() {
    return dynamic_cast<CRavendelApp*>(AfxGetApp());
}

BOOL CRavendelApp::InitInstance() {
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // Started to serve embedding or automation, which this system does not offer: the
    // program ends quietly.
    if (cmdInfo.m_bRunEmbedded || cmdInfo.m_bRunAutomated)
        return FALSE;

    if (!CheckSingleInstance())
        return FALSE;

    m_hResourceLibrary = BindResourceLibrary(kResourceLibrary, MB_ICONHAND);
    if (!m_hResourceLibrary)
        return FALSE;
    AfxSetResourceHandle(m_hResourceLibrary);
    SetPictureModule(m_hResourceLibrary);
    for (size_t i = 0; i < m_layoutTables.size(); ++i) {
        m_layoutTables[i] = CLayoutTable();
        m_layoutTables[i].Load(m_hResourceLibrary, kLayoutTables[i]); // a missing one stays empty
    }
    m_hOwnResources = LoadResourceLibrary("Ravendel.dll");

    SetRegistryKey(kRegistryKey);
    LoadStdProfileSettings(4);

    AddDocTemplate(new CSingleDocTemplate(kDocTemplateId, RUNTIME_CLASS(CRavendelDoc),
                                          &ravendel::CMainFrame::classCMainFrame,
                                          RUNTIME_CLASS(CRavendelView)));
    if (!ProcessShellCommand(cmdInfo) || !m_pMainWnd)
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    // What a later start (and the browser) looks for.
    ::SetProp(m_pMainWnd->GetSafeHwnd(), m_instanceName.c_str(), reinterpret_cast<HANDLE>(uintptr_t(1)));
    return TRUE;
}

int CRavendelApp::ExitInstance() {
    if (m_hResourceLibrary) {
        if (AfxGetResourceHandle() == m_hResourceLibrary)
            AfxSetResourceHandle(nullptr);
        if (GetPictureModule() == m_hResourceLibrary)
            SetPictureModule(nullptr);
        FreeResourceLibrary(m_hResourceLibrary);
        m_hResourceLibrary = nullptr;
    }
    if (m_hOwnResources) {
        FreeResourceLibrary(m_hOwnResources);
        m_hOwnResources = nullptr;
    }
    for (CLayoutTable& t : m_layoutTables)
        t = CLayoutTable();
    return CWinApp::ExitInstance();
}

RECT CRavendelApp::GetLayoutRecord(UINT table, int index) const {
    for (size_t i = 0; i < m_layoutTables.size(); ++i)
        if (kLayoutTables[i] == table)
            return m_layoutTables[i].GetRect(index);
    return RECT{0, 0, 0, 0};
}

BOOL CRavendelApp::CheckSingleInstance() {
    // Named after the executable, so a renamed program is an instance of its own.
    m_instanceName = m_pszExeName && *m_pszExeName ? m_pszExeName : "Ravendel";
    switch (m_instanceLock.Acquire(m_instanceName)) {
    case InstanceLockResult::Acquired:
        return TRUE;
    case InstanceLockResult::HeldElsewhere:
        // The first instance may still be starting or ending and have no window: then this
        // one ends silently.
        if (HWND other = FindWindowWithProperty(m_instanceName.c_str()))
            BringWindowToFrontAnywhere(other);
        return FALSE;
    default:
        return TRUE; // no lock can be had at all: run rather than refuse
    }
}

void CRavendelApp::OnAppAbout() {
    HINSTANCE previous = AfxGetResourceHandle();
    if (m_hOwnResources)
        AfxSetResourceHandle(m_hOwnResources);
    ravendel::CAboutDlg about(m_pMainWnd);
    about.DoModal();
    AfxSetResourceHandle(previous);
}
