#include "platform/ui/classlib/WinApp.h"

#include "platform/base/Memory.h"
#include "platform/base/Settings.h"
#include "platform/ui/system/Backend.h"
#include "platform/ui/classlib/Desktop.h"
#include "platform/ui/classlib/DocTemplate.h"
#include "platform/ui/classlib/AppMessageBox.h"
#include "platform/ui/classlib/Wnd.h"

#include <cstring>
#include <sys/stat.h>

namespace {
CWinApp* g_app = nullptr;
} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp* AfxGetApp() {
    return g_app;
}
CWnd* AfxGetMainWnd() {
    return g_app ? g_app->m_pMainWnd : nullptr;
}
HINSTANCE AfxGetInstanceHandle() {
    return g_app ? g_app->m_hInstance : nullptr;
}

CWinApp::CWinApp(const char* appName) {
    if (appName) {
        m_appName = appName;
        m_pszAppName = m_appName.c_str();
    }
    g_app = this;
}

CWinApp::~CWinApp() {
    for (CDocTemplate* t : m_templates)
        delete t;
    m_templates.clear();
    if (m_hDevMode)
        GlobalFree(m_hDevMode);
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::SetCommandLine(int argc, char** argv) {
    m_args.clear();
    for (int i = 0; i < argc; ++i)
        m_args.push_back(argv[i] ? argv[i] : "");
    if (!m_args.empty()) {
        std::string base = m_args[0].substr(m_args[0].rfind('/') + 1);
        m_exeName = base;
        m_pszExeName = m_exeName.c_str();
        if (m_appName.empty()) {
            m_appName = base;
            m_pszAppName = m_appName.c_str();
        }
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    for (size_t i = 1; i < m_args.size(); ++i) {
        const std::string& a = m_args[i];
        // Switches start with '-' or '/'; an argument that starts with '/' and is a path (it
        // has a second '/' or names something that exists) is a file, not a switch.
        bool flag = !a.empty() && a[0] == '-';
        if (!a.empty() && a[0] == '/' && a.find('/', 1) == std::string::npos) {
            struct stat st;
            flag = a.size() > 1 && ::stat(a.c_str(), &st) != 0;
        }
        bool last = i + 1 == m_args.size();
        info.ParseParam(flag ? a.c_str() + 1 : a.c_str(), flag, last);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        // Registration, printing from the shell and DDE have no counterpart here.
        return FALSE;
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
    if (docTemplate)
        m_templates.push_back(docTemplate);
}

CDocument* CWinApp::OpenDocumentFile(const char* pathName) {
    return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(pathName);
}

void CWinApp::OnFileNew() {
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::PumpMessage() {
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    HWND main = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    if (CWnd::WalkPreTranslateTree(main, pMsg))
        return TRUE;
    // A message for a window outside the main window (a popup, say) still passes the
    // main window's filter, as the main window's accelerators apply everywhere.
    if (main && pMsg->hwnd && pMsg->hwnd != main && !::IsChild(main, pMsg->hwnd) &&
        m_pMainWnd->PreTranslateMessage(pMsg))
        return TRUE;
    return FALSE;
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg) {
    // Moves that do not move and paints do not restart idle processing.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (pMsg->pt.x == m_lastMousePos.x && pMsg->pt.y == m_lastMousePos.y)
            return FALSE;
        m_lastMousePos = pMsg->pt;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != WM_TIMER;
}

BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount <= 0 && m_pMainWnd && ::IsWindow(m_pMainWnd->GetSafeHwnd())) {
        // Bring every command's state up to date: bars, then the frame itself.
        if (m_pMainWnd->IsWindowVisible() && !m_pMainWnd->IsIconic()) {
            m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
            if (m_pMainWnd && ::IsWindow(m_pMainWnd->GetSafeHwnd()))
                m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        }
    }
    return lCount < 1;
}

int CWinApp::Run() {
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
        while (idle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

int CWinApp::ExitInstance() {
    return m_msgCur.message == WM_QUIT ? int(m_msgCur.wParam) : 0;
}

void CWinApp::SetRegistryKey(const char* key) {
    m_registryKey = key ? key : "";
    m_pszRegistryKey = m_registryKey.c_str();
    m_pszProfileName = m_pszAppName;
    m_settings.reset();
}

SettingsStore& CWinApp::Settings() {
    if (!m_settings) {
        std::string app = m_pszProfileName ? m_pszProfileName : (m_pszAppName ? m_pszAppName : "application");
        m_settings = std::make_unique<SettingsStore>(SettingsStore::PathFor(m_registryKey, app));
    }
    return *m_settings;
}

void CWinApp::LoadStdProfileSettings(UINT maxMRU) {
    m_nMaxMRU = maxMRU;
    m_recentFiles.clear();
    for (UINT i = 1; i <= maxMRU; ++i) {
        std::string f = GetProfileString("Recent File List", ("File" + std::to_string(i)).c_str(), "");
        if (!f.empty())
            m_recentFiles.push_back(f);
    }
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue) {
    if (!section || !entry)
        return UINT(defaultValue);
    return UINT(Settings().GetInt(section, entry, defaultValue));
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
    if (!section || !entry)
        return FALSE;
    return Settings().WriteInt(section, entry, value) ? TRUE : FALSE;
}

std::string CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue) {
    std::string d = defaultValue ? defaultValue : "";
    if (!section || !entry)
        return d;
    return Settings().GetString(section, entry, d);
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
    if (!section)
        return FALSE;
    if (!entry)
        return Settings().DeleteSection(section) ? TRUE : FALSE;
    if (!value)
        return Settings().DeleteKey(section, entry) ? TRUE : FALSE;
    return Settings().WriteString(section, entry, value) ? TRUE : FALSE;
}

BOOL CWinApp::GetProfileBinary(const char* section, const char* entry, std::vector<uint8_t>& data) {
    data.clear();
    if (!section || !entry)
        return FALSE;
    return Settings().GetBinary(section, entry, data) ? TRUE : FALSE;
}

BOOL CWinApp::WriteProfileBinary(const char* section, const char* entry, const void* data, UINT bytes) {
    if (!section || !entry || (!data && bytes))
        return FALSE;
    return Settings().WriteBinary(section, entry, data, bytes) ? TRUE : FALSE;
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    // A program started on its own gets the desktop it runs on: real windows where there
    // is a display, else the headless desktop on real time.
    std::unique_ptr<CDesktop> desktop;
    if (!GetWindowBackend())
        desktop = std::make_unique<CDesktop>();
    app->SetCommandLine(argc, argv);
    if (app->m_pszAppName)
        SetAppTitleForMessages(app->m_pszAppName);
    int result = 0;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && ::IsWindow(app->m_pMainWnd->GetSafeHwnd()))
            app->m_pMainWnd->DestroyWindow();
        result = app->ExitInstance();
    } else {
        result = app->Run();
    }
    return result;
}
