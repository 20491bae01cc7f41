#include "browser/shell/MarlquinApp.h"

#include "browser/shell/AboutDlg.h"
#include "browser/shell/MainFrame.h"
#include "browser/skin/PictureModule.h"
#include "browser/shell/SplashWnd.h"
#include "browser/shell/Zembrook3Doc.h"
#include "browser/views/ThumbView.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/ResourceLibraries.h"
#include "platform/ui/classlib/SingleDocTemplate.h"
#include "platform/ui/system/ProcessWindows.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CMarlquinApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

CMarlquinApp::CMarlquinApp() : CWinApp("Marlquin") {}

CMarlquinApp* GetMarlquinApp() {
    return dynamic_cast<CMarlquinApp*>(AfxGetApp());
}

BOOL CMarlquinApp::InitInstance() {
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    CSplashWnd::EnableSplashScreen(cmdInfo.m_bShowSplash);
    // Started to serve embedding or automation, which this system does not offer: the
    // program ends quietly.
    if (cmdInfo.m_bRunEmbedded || cmdInfo.m_bRunAutomated)
        return FALSE;

    hFenwright = BindResourceLibrary("Fenwright.dll", MB_OK);
    if (!hFenwright)
        return FALSE;
    AfxSetResourceHandle(hFenwright);
    hMossgrave = BindResourceLibrary("Mossgrave.dll", MB_OK);
    if (!hMossgrave)
        return FALSE;
    SetPictureModule(hMossgrave);

    if (!CheckSingleInstance())
        return FALSE;
    LoadLayoutData(hMossgrave);

    SetRegistryKey(kRegistryKey);
    LoadStdProfileSettings(5);

    AddDocTemplate(new CSingleDocTemplate(kDocTemplateId, RUNTIME_CLASS(CZembrook3Doc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CThumbView)));
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    if (!m_pMainWnd)
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    // What a later start looks for to bring this instance to the front.
    ::SetProp(m_pMainWnd->GetSafeHwnd(), m_instanceName, reinterpret_cast<HANDLE>(uintptr_t(1)));
    return TRUE;
}

int CMarlquinApp::ExitInstance() {
    if (hFenwright) {
        if (AfxGetResourceHandle() == hFenwright)
            AfxSetResourceHandle(nullptr);
        FreeResourceLibrary(hFenwright);
        hFenwright = nullptr;
    }
    if (hMossgrave) {
        SetPictureModule(nullptr);
        FreeResourceLibrary(hMossgrave);
        hMossgrave = nullptr;
    }
    return CWinApp::ExitInstance();
}

BOOL CMarlquinApp::PreTranslateMessage(MSG* msg) {
    CSplashWnd::PreTranslateAppMessage(msg); // the message goes on whatever it did
    return CWinApp::PreTranslateMessage(msg);
}

void CMarlquinApp::LoadLayoutData(HINSTANCE module) {
    for (int i = 0; i < kLayoutTableCount; ++i) {
        m_layoutTables[size_t(i)] = CLayoutTable();
        m_layoutTables[size_t(i)].Load(module, kFirstLayoutTable + UINT(i));
    }
}

const CLayoutTable& CMarlquinApp::GetLayoutTable(UINT id) const {
    static const CLayoutTable none;
    if (id < kFirstLayoutTable || id >= kFirstLayoutTable + UINT(kLayoutTableCount))
        return none;
    return m_layoutTables[id - kFirstLayoutTable];
}

BOOL CMarlquinApp::CheckSingleInstance() {
    std::strncpy(m_instanceName, kInstanceName, sizeof m_instanceName - 1);
    switch (m_instanceLock.Acquire(m_instanceName)) {
    case InstanceLockResult::Acquired:
        return TRUE;
    case InstanceLockResult::HeldElsewhere:
        // Another instance runs: its window comes to the front (it may still be starting
        // and have none, and then nothing is shown), and this one ends silently.
        if (HWND other = FindWindowWithProperty(m_instanceName))
            BringWindowToFrontAnywhere(other);
        return FALSE;
    default:
        // The lock cannot be had at all (no runtime folder): run rather than refuse.
        return TRUE;
    }
}

void CMarlquinApp::OnAppAbout() {
    CAboutDlg about(m_pMainWnd);
    about.DoModal();
}
