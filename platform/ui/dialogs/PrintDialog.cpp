#include "platform/ui/dialogs/PrintDialog.h"

#include "platform/base/Memory.h"
#include "platform/print/PrintDestinations.h"
#include "platform/print/PrintDocument.h"
#include "platform/ui/classlib/AppMessageBox.h"

#include <cstdlib>

const char* const CPrintDialog::kNoServerText =
    "印刷サーバーに接続できないため、印刷できません。\n印刷サーバーが動いているか確かめてください。";
const char* const CPrintDialog::kNoPrinterText =
    "プリンタがないため、印刷できません。\nプリンタを追加してから、やり直してください。";

namespace {

CPrintDialogBase* MakePrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) {
    return new CPrintDialog(printSetupOnly, flags, parent);
}

// The class library makes its print dialogs through the common dialogs once they are loaded.
const bool g_registered = (AfxSetPrintDialogFactory(MakePrintDialog), true);

std::string PrinterLabel(const PrintDestination& d) {
    return d.info.empty() || d.info == d.name ? d.name : d.info + " (" + d.name + ")";
}

const char* StateText(const PrintDestination& d) {
    if (!d.acceptingJobs)
        return "ジョブを受け付けていません";
    switch (d.state) {
    case PrinterState::Processing:
        return "印刷中";
    case PrinterState::Stopped:
        return "停止中";
    default:
        return "待機中";
    }
}

// A whole number of the text, or -1 when it is not one (empty, signs, other characters).
int NumberOf(const std::string& text) {
    if (text.empty() || text.size() > 6)
        return -1;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

} // namespace

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent)
    : CPrintDialogBase(printSetupOnly, flags, parent) {
    (void)g_registered;
    m_pTemplate = &m_frame;
}

INT_PTR CPrintDialog::DoModal() {
    m_destinations.clear();
    PrintResult listed = ListPrintDestinations(m_destinations);
    if (!listed.ok() || m_destinations.empty()) {
        std::string text = listed.error == PrintError::NoServer ? kNoServerText
                           : listed.error == PrintError::NoDestination
                               ? kNoPrinterText
                               : "プリンタの一覧を取得できませんでした。";
        if (listed.error != PrintError::NoServer && listed.error != PrintError::NoDestination &&
            !listed.text.empty())
            text += "\n" + listed.text;
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return IDCANCEL;
    }
    m_settings = GetSettings();
    m_nPrinter = -1;
    for (size_t i = 0; i < m_destinations.size(); ++i)
        if (!m_settings.printer.empty() && m_destinations[i].name == m_settings.printer)
            m_nPrinter = int(i);
    for (size_t i = 0; m_nPrinter < 0 && i < m_destinations.size(); ++i)
        if (m_destinations[i].isDefault)
            m_nPrinter = int(i);
    if (m_nPrinter < 0)
        m_nPrinter = 0;
    if (m_pd.Flags & PD_RETURNDEFAULT) {
        m_settings.printer = m_destinations[size_t(m_nPrinter)].name;
        if (!SetSettings(m_settings))
            return IDCANCEL;
        if ((m_pd.Flags & PD_RETURNDC) && !CreatePrinterDC())
            return IDCANCEL;
        return IDOK;
    }
    BuildTemplate();
    return CDialog::DoModal();
}

void CPrintDialog::BuildTemplate() {
    const bool setup = m_bPrintSetupOnly || (m_pd.Flags & PD_PRINTSETUP);
    m_frame = DialogTemplate{};
    m_frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    m_frame.cx = 260;
    m_frame.caption = setup ? "プリンタの設定" : "印刷";
    auto add = [&](const char* cls, int id, DWORD style, int x, int y, int cx, int cy,
                   const char* text = "") {
        m_frame.controls.push_back(MakeDialogControl(cls, id, style, x, y, cx, cy, text));
    };
    add("Button", -1, BS_GROUPBOX, 7, 4, 246, 46, "プリンタ");
    add("Static", -1, SS_LEFT, 14, 19, 30, 10, "名前:");
    add("ComboBox", kPrinter, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL | WS_GROUP, 46, 17, 200, 80);
    add("Static", kPrinterInfo, SS_LEFT | SS_NOPREFIX, 46, 33, 200, 10);
    int y = 56;
    add("Button", -1, BS_GROUPBOX, 7, y, 120, 46, "用紙");
    add("Static", -1, SS_LEFT, 14, y + 16, 26, 10, "サイズ:");
    add("ComboBox", kPaper, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL | WS_GROUP, 42, y + 14, 80, 80);
    add("Button", -1, BS_GROUPBOX, 133, y, 120, 46, "印刷の向き");
    add("Button", kPortrait, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 140, y + 14, 100, 10, "縦(&O)");
    add("Button", kLandscape, BS_AUTORADIOBUTTON, 140, y + 28, 100, 10, "横(&L)");
    y += 52;
    if (!setup) {
        add("Button", -1, BS_GROUPBOX, 7, y, 120, 62, "印刷範囲");
        add("Button", kAll, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, y + 14, 100, 10, "すべて(&A)");
        add("Button", kSelection, BS_AUTORADIOBUTTON, 14, y + 28, 100, 10, "選択した部分(&S)");
        add("Button", kPages, BS_AUTORADIOBUTTON, 14, y + 43, 34, 10, "ﾍﾟｰｼﾞ(&G)");
        add("Edit", kFrom, WS_BORDER | WS_TABSTOP | ES_NUMBER | WS_GROUP, 50, y + 42, 24, 12);
        add("Static", -1, SS_CENTER, 76, y + 44, 10, 10, "-");
        add("Edit", kTo, WS_BORDER | WS_TABSTOP | ES_NUMBER, 88, y + 42, 24, 12);
        add("Button", -1, BS_GROUPBOX, 133, y, 120, 62, "印刷部数");
        add("Static", -1, SS_LEFT, 140, y + 16, 30, 10, "部数:");
        add("Edit", kCopies, WS_BORDER | WS_TABSTOP | ES_NUMBER | WS_GROUP, 172, y + 14, 40, 12);
        add("msctls_updown32", kCopiesSpin, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
            212, y + 14, 10, 12);
        add("Button", kCollate, BS_AUTOCHECKBOX | WS_TABSTOP, 140, y + 32, 100, 10, "部単位で印刷(&C)");
        y += 68;
        if (!(m_pd.Flags & PD_HIDEPRINTTOFILE)) {
            add("Button", kPrintToFile, BS_AUTOCHECKBOX | WS_TABSTOP, 7, y + 2, 120, 10,
                "ファイルへ出力(&L)");
        }
    }
    add("Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 146, y, 50, 14, "OK");
    add("Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 203, y, 50, 14, "キャンセル");
    m_frame.cy = int16_t(y + 20);
}

BOOL CPrintDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const PrintDestination& d : m_destinations) {
        const std::string label = PrinterLabel(d);
        SendDlgItemMessage(kPrinter, CB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(label.c_str())));
    }
    SendDlgItemMessage(kPrinter, CB_SETCURSEL, WPARAM(m_nPrinter));
    FillPapers(m_settings.paper);
    ShowPrinterInfo();
    CheckRadioButton(kPortrait, kLandscape,
                     m_settings.orientation == PrintOrientation::Landscape ? kLandscape : kPortrait);
    if (::GetDlgItem(m_hWnd, kCopies)) {
        const int copies =
            (m_pd.Flags & PD_USEDEVMODECOPIES) ? m_settings.copies : std::max<int>(1, m_pd.nCopies);
        SetDlgItemInt(kCopies, UINT(copies), FALSE);
        ::SendDlgItemMessage(m_hWnd, kCopiesSpin, UDM_SETRANGE32, 1, PrintSettings::kMaxCopies);
        CheckDlgButton(kCollate, m_settings.collate ? BST_CHECKED : BST_UNCHECKED);
        const DWORD f = m_pd.Flags;
        int range = kAll;
        if ((f & PD_SELECTION) && !(f & PD_NOSELECTION))
            range = kSelection;
        else if ((f & PD_PAGENUMS) && !(f & PD_NOPAGENUMS))
            range = kPages;
        CheckRadioButton(kAll, kPages, range);
        ::EnableWindow(::GetDlgItem(m_hWnd, kSelection), !(f & PD_NOSELECTION));
        for (int id : {kPages, kFrom, kTo})
            ::EnableWindow(::GetDlgItem(m_hWnd, id), !(f & PD_NOPAGENUMS));
        if (!(f & PD_NOPAGENUMS)) {
            SetDlgItemInt(kFrom, m_pd.nFromPage ? m_pd.nFromPage : m_pd.nMinPage, FALSE);
            SetDlgItemInt(kTo, m_pd.nToPage && m_pd.nToPage != 0xFFFF ? m_pd.nToPage : m_pd.nMaxPage, FALSE);
        }
        if (HWND file = ::GetDlgItem(m_hWnd, kPrintToFile)) {
            CheckDlgButton(kPrintToFile, (f & PD_PRINTTOFILE) ? BST_CHECKED : BST_UNCHECKED);
            ::EnableWindow(file, !(f & PD_DISABLEPRINTTOFILE));
        }
    }
    return TRUE;
}

int CPrintDialog::ChosenPrinter() const {
    int i = int(::SendDlgItemMessage(m_hWnd, kPrinter, CB_GETCURSEL, 0, 0));
    return i >= 0 && i < int(m_destinations.size()) ? i : m_nPrinter;
}

void CPrintDialog::FillPapers(const std::string& keep) {
    HWND box = ::GetDlgItem(m_hWnd, kPaper);
    ::SendMessage(box, CB_RESETCONTENT, 0, 0);
    const PrintDestination& d = m_destinations[size_t(ChosenPrinter())];
    int chosen = -1, fallback = 0;
    for (size_t i = 0; i < d.media.size(); ++i) {
        const std::string& label = d.media[i].displayName.empty() ? d.media[i].name : d.media[i].displayName;
        ::SendMessage(box, CB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(label.c_str())));
        if (d.media[i].name == keep)
            chosen = int(i);
        if (d.media[i].name == d.defaultMedia.name)
            fallback = int(i);
    }
    ::SendMessage(box, CB_SETCURSEL, WPARAM(chosen >= 0 ? chosen : fallback), 0);
}

void CPrintDialog::ShowPrinterInfo() {
    const PrintDestination& d = m_destinations[size_t(ChosenPrinter())];
    std::string text = StateText(d);
    if (!d.location.empty())
        text += "  場所: " + d.location;
    SetDlgItemText(kPrinterInfo, text.c_str());
}

BOOL CPrintDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kPrinter && HIWORD(wParam) == CBN_SELCHANGE) {
        // The paper stays when the new printer offers it too.
        const PrintDestination& before = m_destinations[size_t(m_nPrinter)];
        int paper = int(SendDlgItemMessage(kPaper, CB_GETCURSEL));
        std::string keep =
            paper >= 0 && paper < int(before.media.size()) ? before.media[size_t(paper)].name : "";
        m_nPrinter = ChosenPrinter();
        FillPapers(keep);
        ShowPrinterInfo();
        return TRUE;
    }
    if ((LOWORD(wParam) == kFrom || LOWORD(wParam) == kTo) && HIWORD(wParam) == EN_CHANGE &&
        ::GetFocus() == ::GetDlgItem(m_hWnd, LOWORD(wParam)))
        CheckRadioButton(kAll, kPages, kPages); // typing a range chooses it
    return CPrintDialogBase::OnCommand(wParam, lParam);
}

void CPrintDialog::Refuse(const char* text, int focusId) {
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    if (HWND f = ::GetDlgItem(m_hWnd, focusId)) {
        ::SetFocus(f);
        ::SendMessage(f, EM_SETSEL, 0, -1);
    }
}

void CPrintDialog::OnOK() {
    const PrintDestination& d = m_destinations[size_t(ChosenPrinter())];
    PrintSettings s = m_settings;
    s.printer = d.name;
    const int paper = int(SendDlgItemMessage(kPaper, CB_GETCURSEL));
    s.paper = paper >= 0 && paper < int(d.media.size()) ? d.media[size_t(paper)].name : std::string();
    s.orientation = IsDlgButtonChecked(kLandscape) ? PrintOrientation::Landscape : PrintOrientation::Portrait;
    // The program draws the chosen pages itself: the settings keep all pages.
    s.fromPage = s.toPage = 0;
    DWORD flags = m_pd.Flags & ~(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE | PD_COLLATE);
    WORD from = m_pd.nFromPage, to = m_pd.nToPage;
    if (::GetDlgItem(m_hWnd, kCopies)) {
        const int copies = NumberOf(GetDlgItemText(kCopies));
        if (copies < 1 || copies > PrintSettings::kMaxCopies) {
            Refuse("部数には 1 から 999 までの数を入力してください。", kCopies);
            return;
        }
        s.copies = copies;
        s.collate = IsDlgButtonChecked(kCollate) == BST_CHECKED;
        if (s.collate)
            flags |= PD_COLLATE;
        if (IsDlgButtonChecked(kSelection))
            flags |= PD_SELECTION;
        else if (IsDlgButtonChecked(kPages)) {
            const int a = NumberOf(GetDlgItemText(kFrom)), b = NumberOf(GetDlgItemText(kTo));
            if (a < int(m_pd.nMinPage) || b < a || b > int(m_pd.nMaxPage)) {
                const std::string text = "ページ範囲には " + std::to_string(m_pd.nMinPage) + " から " +
                                         std::to_string(m_pd.nMaxPage) + " までのページを指定してください。";
                Refuse(text.c_str(), kFrom);
                return;
            }
            flags |= PD_PAGENUMS;
            from = WORD(a);
            to = WORD(b);
        }
        if (IsDlgButtonChecked(kPrintToFile) == BST_CHECKED)
            flags |= PD_PRINTTOFILE;
        m_pd.nCopies = (m_pd.Flags & PD_USEDEVMODECOPIES) ? 1 : WORD(copies);
    }
    const PrintSettings kept = GetSettings();
    HGLOBAL before = m_pd.hDevMode;
    if (!SetSettings(s)) {
        Refuse("この設定では印刷できません。", kPrinter);
        return;
    }
    const bool setup = m_bPrintSetupOnly || (m_pd.Flags & PD_PRINTSETUP);
    if (!setup && (m_pd.Flags & PD_RETURNDC)) {
        PrintResult why;
        if (!CreatePrinterDC(&why)) {
            // Nothing changes until the user says OK to settings that print.
            if (m_pd.hDevMode != before) {
                GlobalFree(m_pd.hDevMode);
                m_pd.hDevMode = before;
            } else if (before)
                SetSettings(kept);
            std::string text = "プリンタ " + d.name + " に接続できません。";
            if (!why.text.empty())
                text += "\n" + why.text;
            Refuse(text.c_str(), kPrinter);
            return;
        }
    }
    m_pd.Flags = flags;
    m_pd.nFromPage = from;
    m_pd.nToPage = to;
    m_settings = s;
    EndDialog(IDOK);
}
