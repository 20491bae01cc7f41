#include "platform/ui/classlib/CommandLineInfo.h"

#include <strings.h>

void CCommandLineInfo::ParseParam(const char* param, bool flag, bool) {
    if (!param)
        return;
    if (flag) {
        auto is = [&](const char* name) { return strcasecmp(param, name) == 0; };
        if (is("pt")) {
            m_nShellCommand = FilePrintTo;
            m_printToArgs = 0;
        } else if (is("p")) {
            m_nShellCommand = FilePrint;
        } else if (is("Register") || is("Regserver")) {
            m_nShellCommand = AppRegister;
        } else if (is("Unregister") || is("Unregserver")) {
            m_nShellCommand = AppUnregister;
        } else if (is("dde")) {
            m_nShellCommand = FileDDE;
        } else if (is("Embedding")) {
            m_bShowSplash = false;
            m_bRunEmbedded = true;
        } else if (is("Automation")) {
            m_bShowSplash = false;
            m_bRunAutomated = true;
        }
        return;
    }
    if (m_strFileName.empty()) {
        m_strFileName = param;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
        return;
    }
    if (m_nShellCommand == FilePrintTo) {
        // After the file: printer, driver, port.
        std::string* parts[] = {&m_strPrinterName, &m_strDriverName, &m_strPortName};
        if (m_printToArgs < 3)
            *parts[m_printToArgs++] = param;
    }
}
