#include "platform/ui/classlib/PrintDialogBase.h"

#include "platform/base/Memory.h"
#include "platform/gfx/PrinterDC.h"
#include "platform/print/DevMode.h"
#include "platform/print/PrintDestinations.h"
#include "platform/print/PrintDocument.h"

#include <cstring>

namespace {

PrintDialogFactory g_factory = nullptr;

struct KeptSettings {
    HGLOBAL block = nullptr;
    ~KeptSettings() {
        if (block)
            GlobalFree(block);
    }
};

} // namespace

HGLOBAL& AfxDefaultPrintSettings() {
    static KeptSettings kept;
    return kept.block;
}

INT_PTR AfxRunPrintDialog(HGLOBAL& kept, CPrintDialogBase* dialog) {
    if (!dialog)
        return IDCANCEL;
    HGLOBAL theirs = dialog->m_pd.hDevMode;
    if (!theirs)
        dialog->m_pd.hDevMode = kept;
    const INT_PTR answer = dialog->DoModal();
    if (!theirs && dialog->m_pd.hDevMode != kept) {
        // The dialog put the settings into a new block: that one is kept now.
        if (kept)
            GlobalFree(kept);
        kept = dialog->m_pd.hDevMode;
    }
    return answer;
}

void AfxSetPrintDialogFactory(PrintDialogFactory factory) {
    g_factory = factory;
}

CPrintDialogBase* AfxNewPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) {
    if (g_factory)
        return g_factory(printSetupOnly, flags, parent);
    return new CPrintDialogBase(printSetupOnly, flags, parent);
}

CPrintDialogBase::CPrintDialogBase(BOOL printSetupOnly, DWORD flags, CWnd* parent)
    : CDialog(static_cast<const DialogTemplate*>(nullptr), parent), m_bPrintSetupOnly(printSetupOnly) {
    m_pd.Flags = flags;
    if (printSetupOnly)
        m_pd.Flags |= PD_PRINTSETUP;
    else
        m_pd.Flags |= PD_RETURNDC;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
}

PrintSettings CPrintDialogBase::GetSettings() const {
    PrintSettings s;
    if (m_pd.hDevMode)
        SettingsFromDevMode(m_pd.hDevMode, s);
    return s;
}

BOOL CPrintDialogBase::SetSettings(const PrintSettings& settings) {
    HGLOBAL fresh = DevModeFromSettings(settings);
    if (!fresh)
        return FALSE;
    const size_t need = GlobalSize(fresh);
    if (m_pd.hDevMode && GlobalSize(m_pd.hDevMode) >= need) {
        void* to = GlobalLock(m_pd.hDevMode);
        const void* from = GlobalLock(fresh);
        if (to && from) {
            std::memset(to, 0, GlobalSize(m_pd.hDevMode));
            std::memcpy(to, from, need);
        }
        GlobalUnlock(fresh);
        GlobalUnlock(m_pd.hDevMode);
        GlobalFree(fresh);
        return to && from;
    }
    m_pd.hDevMode = fresh;
    return TRUE;
}

int CPrintDialogBase::GetCopies() const {
    if (m_pd.Flags & PD_USEDEVMODECOPIES)
        return GetSettings().copies;
    return m_pd.nCopies;
}

std::string CPrintDialogBase::GetDeviceName() const {
    PrintSettings s = GetSettings();
    if (!s.printer.empty())
        return s.printer;
    PrintDestination d;
    return GetPrintDestination("", d).ok() ? d.name : std::string();
}

std::string CPrintDialogBase::GetPortName() const {
    PrintDestination d;
    if (!GetPrintDestination(GetSettings().printer, d).ok())
        return std::string();
    return d.location.empty() ? d.name : d.location;
}

HDC CPrintDialogBase::CreatePrinterDC(PrintResult* why) {
    if (m_pd.hDC) {
        ::DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    m_pd.hDC = ::CreatePrintDC(GetSettings(), why);
    return m_pd.hDC;
}

HDC CPrintDialogBase::CreatePreviewDC() {
    if (m_pd.hDC) {
        ::DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    PrinterPageSetup setup;
    PrintPageSetupOrDefault(GetSettings(), setup);
    m_pd.hDC = CreatePrinterInfoDC(setup);
    return m_pd.hDC;
}

BOOL CPrintDialogBase::GetDefaults() {
    PrintSettings s = GetSettings();
    PrintDestination d;
    if (!GetPrintDestination(s.printer, d).ok())
        return FALSE;
    if (!m_pd.hDevMode) {
        s.printer = d.name;
        if (!SetSettings(s))
            return FALSE;
    }
    if (m_pd.Flags & PD_RETURNDC)
        return CreatePrinterDC() != nullptr;
    return TRUE;
}
