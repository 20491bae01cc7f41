// The standard command line of an application: the switches the class library knows and
// the file to open. Programs read switches of their own by overriding ParseParam.
#pragma once

#include <string>

class CCommandLineInfo {
  public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

    virtual ~CCommandLineInfo() = default;
    // One argument, without its leading '/' or '-' when `flag`.
    virtual void ParseParam(const char* param, bool flag, bool last);

    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    int m_nShellCommand = FileNew;
    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;

  private:
    int m_printToArgs = 0;
};
