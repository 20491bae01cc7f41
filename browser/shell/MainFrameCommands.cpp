// The main frame's commands: every menu, bar and key command arrives here and goes to the
// thumbnail view, the folder pane, the DV bar or one of the frame's dialogs; the update
// rules of the context menus; the undo of the last copy or move.
#include "browser/shell/MainFrame.h"

#include "platform/base/Process.h"

#include "browser/views/ThumbView.h"
#include "browser/views/ViewCommands.h"
#include "browser/views/ViewFileCommands.h"
#include "platform/base/Paths.h"
#include "platform/ui/classlib/CmdUI.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/system/Clipboard.h"

namespace {

// File-type filter commands: the frame's setting (1-8) and the store's filter kind.
struct FilterCommand {
    UINT id;
    int form;
    int kind;
};
constexpr FilterCommand kFilters[] = {
    {32800, 1, 0}, {32801, 2, 4}, {32802, 3, 1}, {32803, 4, 3}, {32804, 5, 2}, {32805, 6, 7}, {32806, 7, 5},
    {32807, 8, 6}, {32864, 1, 0}, {32865, 2, 4}, {32866, 4, 3}, {32867, 7, 5}, {32868, 8, 6},
};
constexpr int kThumbPixels[] = {128, 96, 64, 48, 32};

// Commands that work on the folder pane when its tree has the focus, else on the view.
bool TreeHasFocus(IFolderPaneCommands* pane) {
    return pane && (pane->GetPaneWord() & kPaneTreeFocus) != 0;
}

} // namespace

IViewCommands* CMainFrame::ViewCommands() {
    if (m_viewCommands)
        return m_viewCommands;
    return dynamic_cast<IViewCommands*>(GetActiveView());
}

CControlBar* CMainFrame::BarOfCommand(UINT command) {
    const struct {
        UINT command;
        CControlBar* bar;
    } bars[] = {{32782, &m_printBar},  {32826, &m_helpBar},   {32783, &m_thumbSizeBar},
                {32827, &m_actionBar}, {32785, &m_launchBar}, {32784, &m_modeBar},
                {59393, &m_statusBar}, {32786, &m_dvBar},     {32771, &m_folderPane}};
    for (const auto& b : bars)
        if (b.command == command)
            return b.bar;
    return nullptr;
}

void CMainFrame::InstallCommandServices() {
    ShellFileOpServices services = GetShellFileOpServices();
    services.mainWindow = m_hWnd;
    services.undo = &m_undo;
    // The frame's own view takes the new files and the clipboard's cleaning.
    m_viewLinks.SetFrame(this);
    services.thumbnails = &m_viewLinks;
    services.clipboard = &m_viewLinks;
    SetShellFileOpServices(&services);
    SetViewTransfer(&m_viewTransfer);
    // The view's print order and printing run the frame's dialogs and print manager.
    m_viewPrinting.Attach(dynamic_cast<CThumbView*>(GetDlgItem(int(AFX_IDW_PANE_FIRST))));
}

void CMainFrame::RemoveCommandServices() {
    m_viewPrinting.Detach();
    if (GetViewTransfer() == &m_viewTransfer)
        SetViewTransfer(nullptr);
    ShellFileOpServices services = GetShellFileOpServices();
    if (services.undo == &m_undo)
        services.undo = nullptr;
    if (services.thumbnails == &m_viewLinks)
        services.thumbnails = nullptr;
    if (services.clipboard == &m_viewLinks)
        services.clipboard = nullptr;
    m_viewLinks.SetFrame(nullptr);
    if (services.mainWindow == m_hWnd)
        services.mainWindow = nullptr;
    SetShellFileOpServices(&services);
    m_undo.ClearUndoInfo();
}

uint32_t CMainFrame::GetFolderPaneWord() {
    if (m_paneCommands)
        return m_paneCommands->GetPaneWord();
    return m_folderPane.GetSafeHwnd() ? m_folderPane.GetFocusWord() : 0;
}

void CMainFrame::OnEditUndo() {
    if (!m_undo.Undo())
        return;
    HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    if (m_paneCommands)
        m_paneCommands->RefreshDrives();
    ::SetCursor(old ? old : ::LoadCursor(nullptr, IDC_ARROW));
}

void CMainFrame::ToggleBar(UINT command) {
    CControlBar* bar = BarOfCommand(command);
    if (!bar || !bar->GetSafeHwnd())
        return;
    ShowControlBar(bar, bar->IsWindowVisible() ? FALSE : TRUE, FALSE);
    RecalcLayout();
}

void CMainFrame::OnFrameCommand(UINT id) {
    IViewCommands* view = ViewCommands();
    IFolderPaneCommands* pane = m_paneCommands;
    const bool tree = TreeHasFocus(pane);
    auto toView = [&](auto&& f) {
        if (view)
            f(*view);
    };
    auto toPane = [&](auto&& f) {
        if (pane)
            f(*pane);
    };

    // A list the frame was given in place of the view's own (SetThumbList) takes the view
    // settings; else the view does.
    if (id >= 32788 && id <= 32790) {
        m_config.viewType = int(id - 32787);
        if (m_thumbList)
            m_thumbList->SetDisplayType(m_config.viewType);
        else
            toView([&](IViewCommands& v) { v.SetViewMode(int(id - 32788)); });
        UpdateBars();
        return;
    }
    if (id >= 32791 && id <= 32795) {
        m_config.viewSize = int(id - 32790);
        if (m_thumbList)
            m_thumbList->SetThumbSize(m_config.viewSize);
        else
            toView([&](IViewCommands& v) { v.SetThumbSize(kThumbPixels[id - 32791]); });
        m_thumbSizeBar.SyncSizeCombo();
        UpdateBars();
        return;
    }
    if (id >= 32796 && id <= 32799) {
        m_config.viewOrder = int(id - 32795);
        toView([&](IViewCommands& v) { v.SortBy(int(id - 32796)); });
        return;
    }
    for (const FilterCommand& f : kFilters)
        if (f.id == id) {
            m_config.viewForm = f.form;
            if (m_thumbList)
                m_thumbList->SetFilter(f.form);
            else
                toView([&](IViewCommands& v) { v.SetFilter(f.kind); });
            UpdateBars();
            return;
        }
    if (BarOfCommand(id)) {
        ToggleBar(id);
        return;
    }

    switch (id) {
    case 57600:
    case 32838:
        toPane([](IFolderPaneCommands& p) { p.NewFolder(); });
        break;
    case 32774:
        if (m_dialogs) {
            std::string folder;
            if (m_dialogs->ChooseFolder(folder)) {
                while (folder.size() > 1 && folder.back() == '/')
                    folder.pop_back();
                toView([&](IViewCommands& v) { v.OpenFolder(folder); });
                // The DV bar takes the view's new folder as its capture folder.
                if (m_dvBar.GetSafeHwnd())
                    m_dvBar.OnChangeFolder();
            }
        }
        break;
    case 32775:
    case 32846:
        if (tree)
            pane->RenameSelected();
        else
            toView([](IViewCommands& v) { v.RenameFirstSelected(); });
        break;
    case 32839:
        toPane([](IFolderPaneCommands& p) { p.RenameSelected(); });
        break;
    case 32776:
    case 32847:
        toView([](IViewCommands& v) { v.ShowProperties(); });
        break;
    case 57607:
    case 32777:
    case 57609:
    case 57606:
        toView([&](IViewCommands& v) { v.OnPrintCommand(id); });
        break;
    case 57634:
    case 32849:
        m_lastClipboardSource = 1;
        if (tree)
            pane->CopySelected();
        else
            toView([](IViewCommands& v) { v.OnEditCopy(); });
        break;
    case 57635:
    case 32848:
        m_lastClipboardSource = 2;
        if (tree)
            pane->CutSelected();
        else
            toView([](IViewCommands& v) { v.OnEditCut(); });
        break;
    case 32843:
        m_lastClipboardSource = 1;
        toPane([](IFolderPaneCommands& p) { p.CopySelected(); });
        break;
    case 32842:
        m_lastClipboardSource = 2;
        toPane([](IFolderPaneCommands& p) { p.CutSelected(); });
        break;
    case 32778:
    case 32850:
        if (tree)
            pane->DeleteSelected();
        else
            toView([](IViewCommands& v) { v.DeleteSelected(); });
        break;
    case 32840:
        toPane([](IFolderPaneCommands& p) { p.DeleteSelected(); });
        break;
    case 57637:
    case 32851:
    case 32841:
        toPane([](IFolderPaneCommands& p) { p.ClearPasteTarget(); });
        if (tree || id == 32841)
            toPane([](IFolderPaneCommands& p) { p.Paste(); });
        else
            toView([](IViewCommands& v) { v.OnEditPaste(); });
        m_lastClipboardSource = 0;
        break;
    case 32779:
        toView([](IViewCommands& v) { v.SelectAll(); });
        if (view)
            ActiveViewFocus();
        break;
    case 32780:
        toView([](IViewCommands& v) { v.DeselectAll(); });
        if (view)
            ActiveViewFocus();
        break;
    case 32781:
        toView([](IViewCommands& v) { v.InvertSelection(); });
        if (view)
            ActiveViewFocus();
        break;
    case 32819:
        m_config.viewOrderMode = m_config.viewOrderMode ? 0 : 1;
        toView([](IViewCommands& v) { v.ToggleSortOrder(); });
        break;
    case 32823:
        if (m_dialogs && view) {
            const int type = m_dialogs->ChooseSlideShowType();
            if (type >= 0 && type <= 3)
                view->StartRavendel(type);
        }
        break;
    case 32808: {
        if (tree)
            pane->Refresh();
        else
            toView([](IViewCommands& v) { v.ReopenFolder(); });
        // What the user pressed while the refresh ran is dropped.
        MSG msg{};
        while (::PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        }
        while (::PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        }
        break;
    }
    case 32809:
        toView([](IViewCommands& v) { v.SearchByName(); });
        break;
    case 32810:
        toView([](IViewCommands& v) { v.SearchByDate(); });
        break;
    case 32811:
        toView([](IViewCommands& v) { v.ClearSearchMarks(); });
        break;
    case 32813:
    case 32855:
        toView([](IViewCommands& v) { v.RotateSelected(0); });
        break;
    case 32828:
    case 32856:
        toView([](IViewCommands& v) { v.RotateSelected(1); });
        break;
    case 32829:
    case 32857:
        toView([](IViewCommands& v) { v.RotateSelected(2); });
        break;
    case 32816:
    case 32852:
        toView([](IViewCommands& v) { v.ConvertFormat(0); });
        break;
    case 32817:
    case 32853:
        toView([](IViewCommands& v) { v.ConvertFormat(1); });
        break;
    case 32818:
    case 32854:
        toView([](IViewCommands& v) { v.ConvertFormat(2); });
        break;
    case 32858:
        toView([](IViewCommands& v) { v.OpenWithProgram(); });
        break;
    case 32861:
        toView([](IViewCommands& v) { v.SetAsWallpaper(); });
        break;
    case 32814:
        if (m_dvCommands)
            m_dvCommands->ShowLevelDialog(m_config.toolDvFilterMode);
        break;
    case 32815:
    case 32822:
    case 32859:
        if (m_dvCommands)
            m_dvCommands->OnDvCommand(id);
        else if (id == 32815)
            m_dvBar.OnChooseSpeed();
        else if (id == 32822)
            m_dvBar.Connect();
        break;
    case 32845:
        if (m_dvCommands)
            m_dvCommands->ToggleDvFlag();
        break;
    case 32862:
        if (m_dialogs) {
            std::string folder = m_config.backupFolder;
            if (m_dialogs->RunCardBackup(pane ? pane->GetCardFolder() : std::string(), folder))
                m_config.backupFolder = folder;
        }
        break;
    case 32772:
    case 32860:
        toView([](IViewCommands& v) { v.ShowPrintOrder(); });
        break;
    case 32773:
        toPane([](IFolderPaneCommands& p) { p.RecheckCurrentFolder(); });
        break;
    case 32824:
        if (m_dialogs)
            m_dialogs->OpenDocument(GetExecutableFolder() + "/" + kManualPath);
        else
            OpenWithDefaultApplication(GetExecutableFolder() + "/" + kManualPath);
        break;
    default:
        break;
    }
}

void CMainFrame::ActiveViewFocus() {
    if (CView* v = GetActiveView())
        v->SetFocus();
}

void CMainFrame::OnUpdateFrameCommand(CCmdUI* ui) {
    const UINT id = ui->m_nID;
    const uint32_t word = GetFolderPaneWord();
    IViewCommands* view = ViewCommands();
    switch (id) {
    case 32838:
    case 32841:
        ui->Enable(m_paneCommands && (word & kPaneFileSystem) && !(word & kPaneReadOnly));
        break;
    case 32839:
        ui->Enable((word & kPaneCanRename) != 0);
        break;
    case 32840:
        ui->Enable((word & kPaneCanDelete) != 0);
        break;
    case 32842:
        ui->Enable((word & kPaneCanMove) != 0);
        break;
    case 32843:
        ui->Enable((word & kPaneCanCopy) != 0);
        break;
    case 32851:
        ui->Enable(::IsClipboardFormatAvailable(CF_HDROP));
        break;
    case 32846:
    case 32847:
    case 32848:
    case 32849:
    case 32850:
    case 32858:
        ui->Enable(view && view->CountSelected() > 0);
        break;
    case 32861:
        ui->Enable(view && view->CanSetWallpaper() && view->CountSelected() > 0);
        break;
    case 57643:
        ui->Enable(m_undo.GetKind() != 0);
        break;
    default:
        break;
    }
}

LRESULT CMainFrame::OnInitCommandMenu(WPARAM wParam, LPARAM) {
    // Context menus the frame owns take the update rules item by item.
    HMENU menu = reinterpret_cast<HMENU>(uintptr_t(wParam));
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT id = ::GetMenuItemID(menu, i);
        if (id == 0 || id == UINT(-1))
            continue;
        CCmdUIState state;
        state.m_nID = id;
        state.m_nIndex = UINT(i);
        state.m_nIndexMax = UINT(count);
        state.DoUpdate(this, FALSE);
        if (state.m_bEnableChanged)
            ::EnableMenuItem(menu, id, MF_BYCOMMAND | (state.enabled ? MF_ENABLED : MF_GRAYED));
    }
    return 0;
}
