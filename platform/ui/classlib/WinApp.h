// The application object: one per program, made before the program's entry runs. It owns
// the document templates and the settings store behind the profile calls, runs the message
// loop with idle processing, and ends with ExitInstance.
#pragma once

#include "platform/ui/classlib/CmdTarget.h"
#include "platform/ui/classlib/CommandLineInfo.h"
#include "platform/ui/system/Window.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;
class CDocTemplate;
class CDocument;
class SettingsStore;
class CPrintDialogBase;

constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
  public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int Run();
    virtual int ExitInstance();
    // lCount counts the idle calls since the last message; TRUE asks for more.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    virtual BOOL IsIdleMessage(MSG* pMsg);

    // The command line (set by AfxWinMain, or by a test).
    void SetCommandLine(int argc, char** argv);
    void ParseCommandLine(CCommandLineInfo& info);
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    void AddDocTemplate(CDocTemplate* docTemplate);
    const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
    virtual CDocument* OpenDocumentFile(const char* pathName);
    void OnFileNew();
    void OnAppExit();
    // Printing (WinAppPrinting.cpp): the print dialog runs with the settings the program
    // keeps (m_hDevMode) and leaves the chosen ones there; the print set-up command runs it
    // in its set-up form.
    virtual INT_PTR DoPrintDialog(CPrintDialogBase* dialog);
    void OnFilePrintSetup();
    HGLOBAL m_hDevMode = nullptr; // the kept print settings (DevMode.h), owned

    // Profile: under the registry key once SetRegistryKey was called, else in a file named
    // after the application.
    void SetRegistryKey(const char* key);
    void LoadStdProfileSettings(UINT maxMRU = 4);
    UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    std::string GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr);
    // A null value deletes the entry; a null entry deletes the section.
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);
    BOOL GetProfileBinary(const char* section, const char* entry, std::vector<uint8_t>& data);
    BOOL WriteProfileBinary(const char* section, const char* entry, const void* data, UINT bytes);
    SettingsStore& Settings();

    const char* m_pszAppName = nullptr;
    const char* m_pszExeName = nullptr;
    const char* m_pszRegistryKey = nullptr;
    const char* m_pszProfileName = nullptr;
    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    std::vector<std::string> m_args;
    MSG m_msgCur;
    UINT m_nMaxMRU = 0;
    std::vector<std::string> m_recentFiles;

  protected:
    DECLARE_MESSAGE_MAP()

  private:
    std::string m_appName;
    std::string m_exeName;
    std::string m_registryKey;
    std::vector<CDocTemplate*> m_templates;
    std::unique_ptr<SettingsStore> m_settings;
    POINT m_lastMousePos{-1, -1};
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// The program's entry: runs the application object's InitInstance, Run and ExitInstance on
// the installed desktop (a headless one when none is installed) and returns the exit code.
int AfxWinMain(int argc, char** argv);
