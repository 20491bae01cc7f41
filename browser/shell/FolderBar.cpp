#include "browser/shell/FolderBar.h"

#include "browser/images/ImageLibraries.h"
#include "browser/images/ImageMessages.h"
#include "browser/images/PathUtil.h"
#include "browser/shell/DpofCard.h"
#include "browser/shell/DriveMonitor.h"
#include "browser/shell/FolderView.h"
#include "browser/shell/ProgressDlg.h"
#include "browser/shell/ShellFileOp.h"
#include "browser/skin/HoverButton.h"
#include "browser/skin/PictureModule.h"

#include "platform/base/FileOperation.h"
#include "platform/base/Files.h"
#include "platform/base/Strings.h"
#include "platform/base/VerifiedCopy.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/resources/LayoutTable.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/OleDataObject.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr UINT kLayoutTable = 151;
constexpr int kButtonRecord = 7, kTreeRecord = 22;
constexpr UINT kButtonBitmaps[4] = {300, 301, 302, 303};
constexpr UINT kCaptionLeft = 167, kCaptionStrip = 168, kUnderTree = 430;
constexpr UINT kCardProgressText = 20033;
constexpr UINT kNoCardMessage = 20402, kNoCardCaption = 20400;
constexpr UINT kTitlePrefix = 21010;
constexpr const char* kConverterMissingText = "Trellic.dll がありません。";
constexpr const char* kConverterCaption = "DLL読み込みエラー";
constexpr WORD kConvertCancelled = 10, kConvertRenamed = 8;

std::string ResString(UINT id) {
    std::string text;
    LoadString(id, text);
    return text;
}

std::string NameOfPath(const std::string& path) {
    std::string name;
    GetFileNameOfPath(path, name);
    return name;
}

std::string FolderPart(const std::string& path) {
    std::string folder;
    GetFolderOfPath(path, folder);
    return folder;
}

bool IsCardPicture(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string ext = name.substr(dot);
    for (const char* e : {".bmp", ".jpg", ".dvf", ".ttl"})
        if (CompareNoCase(ext, e) == 0)
            return true;
    return false;
}

// A card's file system ignores case: IMGA0001.JPG is taken when imga0001.jpg exists.
bool NameTaken(const std::string& folder, const std::string& name) {
    return PathExists(JoinPath(folder, name)) || ResolveNoCase(folder, name).has_value();
}

void RemoveFile(const std::string& path) {
    if (!path.empty())
        ::unlink(path.c_str());
}

std::string DefaultCardScan(HWND pane) {
    CDriveMonitor monitor(pane, 1528);
    std::string buffer;
    monitor.Start(buffer, FALSE, 0, 0, 1);
    monitor.Stop();
    return buffer;
}

// Serves what waits in the queue (the progress window's button, painting).
bool PumpWaiting(HWND dialog) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(int(msg.wParam));
            return false;
        }
        const bool inDialog = dialog && (msg.hwnd == dialog || ::IsChild(dialog, msg.hwnd));
        // Clicks and keys meant for other windows are dropped: nothing else may start
        // while files are being converted into the card.
        const bool input = (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                           (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST);
        if (input && !inDialog)
            continue;
        if (inDialog && CWnd::WalkPreTranslateTree(dialog, &msg))
            continue;
        ::PumpRetrievedMessage(msg);
    }
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(CFolderBar, CControlBar)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_TIMER()
ON_WM_PARENTNOTIFY()
ON_WM_KEYDOWN()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CFolderBar::CFolderBar() {
    if (CWinApp* app = AfxGetApp()) {
        m_width = int(app->GetProfileInt(kSizeSection, "DvFolderSize.cx", kDefaultWidth));
        m_height = int(app->GetProfileInt(kSizeSection, "DvFolderSize.cy", kDefaultHeight));
    }
    if (m_width < kMinWidth)
        m_width = kMinWidth;
}

CFolderBar::~CFolderBar() {
    if (m_hideButton && m_hideButton->GetSafeHwnd())
        m_hideButton->DestroyWindow();
    delete m_hideButton;
    m_hideButton = nullptr;
    if (GetShellFileOpServices().folderPane == this) {
        ShellFileOpServices s = GetShellFileOpServices();
        s.folderPane = nullptr;
        SetShellFileOpServices(&s);
    }
}

BOOL CFolderBar::Create(CWnd* parent, UINT id, DWORD style) {
    static const char* const kClass = "MqFolderBar";
    WNDCLASS wc;
    if (!::GetClassInfo(nullptr, kClass, &wc)) {
        wc = WNDCLASS{};
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = kClass;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        ::RegisterClass(&wc);
    }
    if (!CreateBar(parent, (style & 0xFFBF0000u) | (style & CBRS_ALL) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, id,
                   CRect(0, 0, m_width, 400), kClass))
        return FALSE;
    CLayoutTable table;
    table.Load(GetPictureModule(), kLayoutTable);
    m_buttonRect = table.GetRect(kButtonRecord);
    m_buttonRect.OffsetRect(0, 2);
    m_treeRect = table.GetRect(kTreeRecord);
    m_treeRect.OffsetRect(0, 2);

    m_hideButton = new CHoverButton;
    if (!m_hideButton->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, m_buttonRect, this, kHideButton))
        return FALSE;
    m_hideButton->LoadBitmaps(kButtonBitmaps[0], kButtonBitmaps[1], kButtonBitmaps[2], kButtonBitmaps[3]);
    if (!m_tree.CreateEditable(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, m_treeRect, this,
                               kTreeId))
        return FALSE;
    m_tree.InitShellRoot();
    SetTimer(kCardCheckTimer, kCardCheckMs, nullptr);
    m_dropTarget.Register(this, &m_tree);

    // The shell file operations take their card-folder rules and target lists from here.
    ShellFileOpServices s = GetShellFileOpServices();
    s.folderPane = this;
    SetShellFileOpServices(&s);

    m_created = 1;
    CRect client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    return TRUE;
}

CSize CFolderBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    if (stretch)
        return horizontal ? CSize(32767, m_height) : CSize(m_width, 32767);
    if (!m_nDockBarID)
        return CSize(m_width, kFloatExtra + m_height);
    // Docked on a side: the dock layout gives the pane the side's whole height.
    return CSize(m_width, 32767);
}

CSize CFolderBar::CalcDynamicLayout(int, DWORD) {
    return CalcFixedLayout(FALSE, FALSE);
}

// ---- the card-folder test and the target lists ----

std::string CFolderBar::SelectedFolder() {
    if (!m_tree.GetSafeHwnd())
        return {};
    std::string path = m_tree.GetItemPath(m_tree.GetSelectedItem());
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string CFolderBar::GetSelectedPath() {
    return SelectedFolder();
}

std::string CFolderBar::CardFolderOf(const std::string& path) const {
    return FindCardRoot(path);
}

BOOL CFolderBar::IsInDcimFolder() {
    const std::string path = SelectedFolder();
    if (path.empty() || path[0] != '/')
        return FALSE;
    const std::string root = CardFolderOf(path);
    const std::string below = PathBelowRoot(root, path); // "/DCIM/100ABCDE"
    if (below.size() < 2)
        return FALSE;
    std::vector<std::string> parts;
    for (size_t at = 1; at <= below.size();) {
        const size_t slash = std::min(below.find('/', at), below.size());
        parts.push_back(below.substr(at, slash - at));
        at = slash + 1;
    }
    if (parts.size() == 2 && CompareNoCase(parts[0], "DCIM") == 0)
        return IsDcfFolderName(parts[1]) ? TRUE : FALSE;
    return parts.size() == 1 && IsOldStyleFolderName(parts[0]) ? TRUE : FALSE;
}

std::string CFolderBar::MakeUniqueName(const std::string& pattern) {
    const size_t at = pattern.find("%lu");
    if (at == std::string::npos)
        return pattern;
    static std::mt19937 random{std::random_device{}()};
    for (;;) {
        const std::string name =
            pattern.substr(0, at) + std::to_string(random() & 0x7FFF) + pattern.substr(at + 3);
        if (!PathExists(name))
            return name;
    }
}

void CFolderBar::BuildTargetList(const char* source, UINT function, CFileNameList& out) {
    out.RemoveAll();
    const std::string dest = SelectedFolder();
    for (const std::string& name : SplitDoubleNullList(source)) {
        const std::string component = NameOfPath(name);
        std::string target = JoinPath(dest, component);
        if (function == FO_COPY && target == name) {
            for (unsigned long i = 1; PathExists(target) && i < 0xFFFFFFFEul; ++i)
                target = i == 1 ? JoinPath(dest, "コピー ～ " + component)
                                : JoinPath(dest, "コピー (" + std::to_string(i) + ") ～ " + component);
        }
        out.Add(target.c_str());
    }
}

// ---- converting pictures into the card folder ----

CardConvertResult CFolderBar::ConvertIntoCardFolder(const std::string& source, std::string& target) {
    char buffer[kConvertPathBytes] = {};
    if (target.size() >= sizeof buffer)
        return CardConvertResult::Failed;
    memcpy(buffer, target.c_str(), target.size());
    WORD r = ConvertImage(source, buffer, 1, nullptr);
    if (r == kConvertCancelled)
        return CardConvertResult::Cancelled;
    if (r == kConvertLibraryMissing || r == kConvertEntryMissing) {
        m_cardError = -int(r);
        return CardConvertResult::Failed;
    }
    if (r == kConvertRenamed)
        target = std::string(buffer, strnlen(buffer, sizeof buffer));
    else if (r != 0)
        return CardConvertResult::Failed;

    const std::string temp = MakeUniqueName(JoinPath(FolderPart(target), "MARLQUINDSC%lu.jpg"));
    char second[kConvertPathBytes] = {};
    if (temp.size() >= sizeof second)
        return CardConvertResult::Failed;
    memcpy(second, temp.c_str(), temp.size());
    r = ConvertImage(target, second, 2, nullptr);
    if (r == kConvertCancelled)
        return CardConvertResult::Cancelled;
    if (r == kConvertRenamed) {
        const std::string written(second, strnlen(second, sizeof second));
        if (written != temp && RenameNoReplace(written, temp).error != FileError::None) {
            RemoveFile(written);
            return CardConvertResult::Failed;
        }
    } else if (r != 0) {
        RemoveFile(temp);
        return CardConvertResult::Failed;
    }
    RemoveFile(target);
    target = temp;
    return CardConvertResult::Done;
}

bool CFolderBar::PumpProgress(CProgressDlg* dlg) {
    if (!dlg)
        return true;
    if (!PumpWaiting(dlg->GetSafeHwnd()))
        return false;
    return !dlg->IsCancelled();
}

CardTargetResult CFolderBar::BuildCardTargetList(const char* source, CFileNameList& newSource,
                                                 CFileNameList& finalNames, UINT function) {
    m_cardError = 0;
    newSource.RemoveAll();
    const std::string folder = SelectedFolder();
    const std::vector<std::string> names = SplitDoubleNullList(source);
    std::unique_ptr<CProgressDlg> progress;
    const ShellFileOpServices& services = GetShellFileOpServices();
    IFileOperationUi& ui = services.ui ? *services.ui : GetFileOperationUi();

    // Converted files are made in a folder of this transfer's own, never shared with other
    // users or programs, and removed with everything in it at the end.
    std::string tmpRoot = getenv("TMPDIR") && *getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp";
    std::string pattern = JoinPath(tmpRoot, "marlquin-card-XXXXXX");
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    std::string workFolder;
    auto finish = [&](CardTargetResult result) {
        if (progress && progress->GetSafeHwnd())
            progress->DestroyWindow();
        progress.reset();
        if (!workFolder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(workFolder, ec);
        }
        m_lastWorkFolder = workFolder;
        return result;
    };

    int i = 1;
    int done = 0;
    const int pictures = int(std::count_if(names.begin(), names.end(), IsCardPicture));
    for (const std::string& name : names) {
        if (progress && !PumpProgress(progress.get()))
            return finish(CardTargetResult::Cancelled);
        const std::string component = NameOfPath(name);
        if (!IsCardPicture(component)) {
            std::string target = JoinPath(folder, component);
            if (function == FO_COPY && target == name) {
                CFileNameList one(name.c_str()), dest;
                BuildTargetList(one.GetBlock(), function, dest);
                target = dest.GetAt(0) ? dest.GetAt(0) : target;
            }
            newSource.Add(name.c_str());
            finalNames.Add(target.c_str());
            continue;
        }
        if (!progress) {
            progress = std::make_unique<CProgressDlg>();
            CWnd* owner = GetParentFrame() ? static_cast<CWnd*>(GetParentFrame()) : this;
            if (progress->Create(owner)) {
                progress->SetWindowText(ResString(kCardProgressText).c_str());
                progress->SetMessageId(kCardProgressText);
                progress->ShowWindow(SW_SHOW);
            }
        }
        if (progress->GetSafeHwnd()) {
            progress->SetMessage(component.c_str());
            progress->SetProgress(pictures ? done * 100 / pictures : 0, 100);
            if (m_progressHook)
                m_progressHook(*progress, done, m_progressContext);
            if (!PumpProgress(progress.get()))
                return finish(CardTargetResult::Cancelled);
        }
        char imga[32];
        while (i <= 9999) {
            snprintf(imga, sizeof imga, "IMGA%04d.JPG", i);
            if (!NameTaken(folder, imga))
                break;
            ++i;
        }
        if (i > 9999) {
            ::MessageBox(GetSafeHwnd(), kCardFullText, "", MB_OK);
            return finish(CardTargetResult::DirectoryNotFound);
        }
        const std::string cardName = JoinPath(folder, imga);
        if (workFolder.empty()) {
            if (!mkdtemp(buf.data())) {
                m_cardError = ERROR_ACCESS_DENIED;
                return finish(CardTargetResult::Failed);
            }
            workFolder = buf.data();
            m_lastWorkFolder = workFolder;
            ::chmod(workFolder.c_str(), 0700);
        }
        // The picture is converted from a writable copy of its own.
        const std::string copy = JoinPath(workFolder, component);
        std::error_code ec;
        std::filesystem::remove(copy, ec);
        if (!std::filesystem::copy_file(name, copy, ec)) {
            ++done;
            continue; // a file that cannot be read is passed over, as one that cannot be converted
        }
        ::chmod(copy.c_str(), 0600);
        const size_t dot = component.rfind('.');
        std::string converted = JoinPath(workFolder, component.substr(0, dot) + ".jpg");
        const CardConvertResult r = ConvertIntoCardFolder(copy, converted);
        if (r == CardConvertResult::Cancelled)
            return finish(CardTargetResult::Cancelled);
        if (r == CardConvertResult::Failed) {
            RemoveFile(copy);
            if (m_cardError < 0) {
                // No converter: no picture can be converted; say so once and stop.
                ::MessageBox(GetSafeHwnd(), kConverterMissingText, kConverterCaption,
                             MB_OK | MB_ICONEXCLAMATION);
                m_cardError = ERROR_FILE_NOT_FOUND;
                return finish(CardTargetResult::Failed);
            }
            ++done;
            continue;
        }
        // Into the card under its card name, by the file operation (so that it can be undone).
        CShellFileOp op;
        CFileNameList from(converted.c_str()), to(cardName.c_str());
        op.hwnd = services.mainWindow;
        op.wFunc = FO_MOVE;
        op.pFrom = from.GetBlock();
        op.pTo = to.GetBlock();
        op.fFlags = FOF_ALLOWUNDO | FOF_SILENT;
        op.fAnyOperationsAborted = FALSE;
        op.hNameMappings = nullptr;
        op.lpszProgressTitle = nullptr;
        const int moved = RunFileOperation(op, ui, nullptr);
        RemoveFile(copy);
        RemoveFile(converted);
        if (op.fAnyOperationsAborted)
            return finish(CardTargetResult::Cancelled);
        if (moved != 0) {
            m_cardError = moved > 1 ? moved : kShellFileOpCardFailed;
            return finish(CardTargetResult::Failed);
        }
        finalNames.Add(cardName.c_str());
        ++done;
        ++i;
    }
    return finish(newSource.GetCount() ? CardTargetResult::List : CardTargetResult::Nothing);
}

// ---- the transfer of dropped and pasted files ----

void CFolderBar::OpenSelectedInView() {
    const std::string path = SelectedFolder();
    if (IFolderView* view = GetMainFolderView(); view && !path.empty())
        view->OpenFolder(path);
}

void CFolderBar::SyncPrintOrder(const std::string& folder) {
    if (IPrintOrderSync* sync = GetShellFileOpServices().printOrder)
        sync->SyncWithCard(folder);
}

void CFolderBar::ForgetCut() {
    m_tree.ClearCutMark();
    m_cutItem = nullptr;
}

TransferResult CFolderBar::TransferFiles(HGLOBAL dropFiles) {
    std::vector<std::string> names;
    if (const void* p = dropFiles ? GlobalLock(dropFiles) : nullptr) {
        names = ReadDropFilesBlock(p, GlobalSize(dropFiles));
        GlobalUnlock(dropFiles);
    }
    CFileNameList original;
    for (const std::string& n : names)
        if (!n.empty() && n[0] == '/')
            original.Add(n.c_str());
    if (original.GetCount() == 0)
        return TransferResult::Done;
    const UINT function = GetClipboardSourceCode() == 2 ? FO_MOVE : FO_COPY;
    const ShellFileOpServices& services = GetShellFileOpServices();

    CFileNameList cardSource, finalNames, targets;
    const char* from = original.GetBlock();
    bool perform = true;
    if (IsInDcimFolder()) {
        switch (BuildCardTargetList(original.GetBlock(), cardSource, finalNames, function)) {
        case CardTargetResult::DirectoryNotFound:
            OpenSelectedInView();
            return TransferResult::Refused;
        case CardTargetResult::Cancelled:
            ForgetCut();
            OpenSelectedInView();
            SyncPrintOrder(SelectedFolder());
            return TransferResult::Cancelled;
        case CardTargetResult::Failed:
            ForgetCut();
            OpenSelectedInView();
            SyncPrintOrder(SelectedFolder());
            return TransferResult::Failed;
        case CardTargetResult::Nothing:
            perform = false;
            break;
        case CardTargetResult::List:
            from = cardSource.GetBlock();
            break;
        }
    }
    BuildTargetList(perform ? from : "\0", function, targets);

    int result = 0;
    if (perform) {
        CShellFileOp op;
        op.hwnd = services.mainWindow;
        op.wFunc = function;
        op.pFrom = from;
        op.pTo = targets.GetBlock();
        op.fFlags = FOF_MULTIDESTFILES | FOF_WANTMAPPINGHANDLE | FOF_ALLOWUNDO;
        op.fAnyOperationsAborted = FALSE;
        op.hNameMappings = nullptr;
        op.lpszProgressTitle = nullptr;
        IFileOperationUi& ui = services.ui ? *services.ui : GetFileOperationUi();
        result = RunFileOperation(op, ui, nullptr);
        SHFreeNameMappings(op.hNameMappings);
        if (op.fAnyOperationsAborted) {
            ForgetCut();
            OpenSelectedInView();
            SyncPrintOrder(SelectedFolder());
            return TransferResult::Cancelled;
        }
    }
    if (services.undo) {
        if (function == FO_COPY)
            services.undo->SetUndoInfo(FO_COPY, original, finalNames.GetCount() ? finalNames : targets);
        else
            services.undo->ClearUndoInfo();
    }
    ForgetCut();
    if (function == FO_MOVE)
        m_tree.RefreshDrives();
    else
        m_tree.RefreshItem(m_tree.GetSelectedItem());
    OpenSelectedInView();
    if (function == FO_MOVE && ::OpenClipboard(services.mainWindow ? services.mainWindow : GetSafeHwnd())) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    SyncPrintOrder(SelectedFolder());
    return result == 0 ? TransferResult::Done : TransferResult::Failed;
}

void CFolderBar::CopyFolderToClipboard(BOOL cut) {
    if (m_tree.CopyFolderToClipboard(cut) && cut)
        m_cutItem = m_tree.GetCutItem();
}

void CFolderBar::PasteFiles() {
    if (HWND edit = m_tree.GetEditControl()) {
        if (::IsClipboardFormatAvailable(CF_TEXT))
            ::SendMessage(edit, WM_PASTE, 0, 0);
        return;
    }
    COleDataObject data;
    if (!data.AttachClipboard())
        return;
    if (data.IsDataAvailable(CF_HDROP)) {
        if (HGLOBAL block = data.GetGlobalData(CF_HDROP)) {
            TransferFiles(block);
            ::GlobalFree(block);
        }
    }
    data.Release();
}

void CFolderBar::UpdateTitle() {
    if (!GetSafeHwnd())
        return;
    const std::string path = m_tree.GetSelectedPath();
    std::string name = NameOfPath(path);
    if (name.empty())
        name = path;
    if (CWnd* frame = GetParentFrame())
        frame->SetWindowText((ResString(kTitlePrefix) + name).c_str());
}

void CFolderBar::HidePane() {
    if (CFrameWnd* frame = GetParentFrame())
        frame->ShowControlBar(this, FALSE, TRUE);
}

void CFolderBar::CheckCurrentFolder() {
    KillTimer(kCardCheckTimer);
    m_tree.EnableWindow(FALSE);
    m_busy = 1;
    const std::string found = m_cardScan ? m_cardScan() : DefaultCardScan(GetSafeHwnd());
    m_tree.EnableWindow(TRUE);
    m_busy = 0;
    if (found.empty() || found == kNotFound) {
        ::MessageBox(GetSafeHwnd(), ResString(kNoCardMessage).c_str(), ResString(kNoCardCaption).c_str(),
                     MB_OK | MB_ICONINFORMATION);
        if (!m_cardRoot.empty())
            m_tree.RefreshDrives();
        OpenSelectedInView();
        m_cardRoot.clear();
        return;
    }
    HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    m_cardRoot = FindCardRoot(found);
    m_tree.RefreshDrives();
    m_tree.SelectPath(found);
    ::SetCursor(old);
}

// ---- window messages ----

BOOL CFolderBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    HWND edit = m_tree.GetSafeHwnd() ? m_tree.GetEditControl() : nullptr;
    switch (id) {
    case kHideButton:
        HidePane();
        return TRUE;
    case 57600:
        m_tree.CreateNewFolder();
        return TRUE;
    case 32839:
        if (HTREEITEM item = m_tree.GetSelectedItem())
            m_tree.EditLabel(item);
        return TRUE;
    case 57635:
    case 32848:
        if (edit)
            ::SendMessage(edit, WM_CUT, 0, 0);
        else
            CopyFolderToClipboard(TRUE);
        return TRUE;
    case 57634:
    case 32849:
        if (edit)
            ::SendMessage(edit, WM_COPY, 0, 0);
        else
            CopyFolderToClipboard(FALSE);
        return TRUE;
    case 32778:
    case 32850:
        if (edit)
            ::SendMessage(edit, WM_CLEAR, 0, 0);
        else
            m_tree.DeleteFolder();
        return TRUE;
    case 57637:
    case 32851:
        PasteFiles();
        return TRUE;
    default:
        return CControlBar::OnCommand(wParam, lParam);
    }
}

void CFolderBar::OnParentNotify(UINT code, LPARAM value) {
    CControlBar::Default();
    switch (code) {
    case kTreeGotFocus:
        m_focusWord |= 0x80000000u;
        break;
    case kTreeLostFocus:
        m_focusWord &= ~0x80000000u;
        break;
    case kTreeSelChanged:
        m_focusWord = (m_focusWord & 0x80000000u) | (uint32_t(value) & 0x7FFFFFFFu);
        UpdateTitle();
        break;
    case kTreeDragBegins:
        m_dragSource = reinterpret_cast<HTREEITEM>(uintptr_t(value));
        m_dropItem = nullptr;
        break;
    case kDropOverItem:
        m_tree.SetDragging(TRUE);
        break;
    case kDropPending:
        *m_clipboardSource = int(value);
        break;
    case kDropOnItem:
        m_dropItem = reinterpret_cast<HTREEITEM>(uintptr_t(value));
        break;
    case kTreeDragEnded:
        m_dragSource = m_dropItem = nullptr;
        break;
    case kDropAsCopy:
        *m_clipboardSource = 1;
        m_cutItem = nullptr;
        break;
    case kDropAsCut:
        *m_clipboardSource = 2;
        m_cutItem = m_dragSource;
        break;
    case kDropAsPaste:
        if (m_dragSource && m_dragSource == m_dropItem)
            break;
        TransferFiles(reinterpret_cast<HGLOBAL>(uintptr_t(value)));
        break;
    default:
        break;
    }
}

void CFolderBar::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    if (m_cutItem && ::OpenClipboard(GetSafeHwnd())) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    if (m_cutItem)
        ForgetCut();
    CControlBar::OnKeyDown(ch, repeat, flags);
}

void CFolderBar::OnTimer(UINT_PTR id) {
    if (id != kCardCheckTimer) {
        CControlBar::OnTimer(id);
        return;
    }
    CheckCurrentFolder();
    m_tree.SetFocus();
    if (!m_cardRoot.empty())
        SyncPrintOrder(m_cardRoot);
}

void CFolderBar::OnDestroy() {
    KillTimer(kCardCheckTimer);
    SyncPrintOrder("");
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kSizeSection, "DvFolderSize.cx", m_width);
        app->WriteProfileInt(kSizeSection, "DvFolderSize.cy", m_height);
    }
    m_dropTarget.Revoke();
    if (GetShellFileOpServices().folderPane == this) {
        ShellFileOpServices s = GetShellFileOpServices();
        s.folderPane = nullptr;
        SetShellFileOpServices(&s);
    }
    CControlBar::OnDestroy();
}

void CFolderBar::OnSize(UINT type, int cx, int cy) {
    CControlBar::OnSize(type, cx, cy);
    if (!m_created)
        return;
    CRect inside;
    GetClientRect(&inside);
    inside.right -= kEdge + 2; // the shaded edge is not inside
    if (m_hideButton && m_hideButton->GetSafeHwnd()) {
        const int w = m_buttonRect.Width(), h = m_buttonRect.Height();
        m_hideButton->MoveWindow(inside.right + 1 - w, inside.top, w, h, TRUE);
    }
    int h = inside.bottom - inside.top;
    if (h >= kTreeMinHeight)
        h = h < kTreeMinHeight + kBottomReserve ? kTreeMinHeight : h - kBottomReserve;
    if (m_tree.GetSafeHwnd())
        m_tree.MoveWindow(inside.left + 5, inside.top + kCaptionHeight + 5, inside.right - inside.left - 5,
                          std::max(0, h - kCaptionHeight - 5), TRUE);
    Invalidate(FALSE);
    UpdateWindow();
}

void CFolderBar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    HBRUSH white = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(dc, &client, white);
    auto blit = [&](UINT id, int x, int y, int w) {
        CBitmap picture;
        if (!picture.LoadBitmap(GetPictureModule(), id))
            return;
        const SIZE s = picture.GetSize();
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, picture.GetSafeHandle());
        if (w > 0 && w != s.cx)
            StretchBlt(dc, x, y, w, s.cy, memory, 0, 0, s.cx, s.cy, SRCCOPY);
        else
            BitBlt(dc, x, y, s.cx, s.cy, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    };
    // The caption strip: its stretched middle, then its left end with the title.
    blit(kCaptionStrip, 0, 2, client.Width() - kEdge);
    blit(kCaptionLeft, 0, 2, 0);
    if (m_tree.GetSafeHwnd()) {
        CRect tree;
        m_tree.GetWindowRect(&tree);
        ScreenToClient(&tree);
        blit(kUnderTree, tree.left, tree.bottom + 4, 0);
    }
    // The shaded edge the splitter is dragged by, lightest inside.
    static const COLORREF kEdgeColours[] = {RGB(0x64, 0x64, 0x64), RGB(0x88, 0x88, 0x88),
                                            RGB(0xB8, 0xB8, 0xB8), RGB(0xDC, 0xDC, 0xDC),
                                            RGB(0xF4, 0xF4, 0xF4)};
    for (int k = 0; k < 5; ++k) {
        CRect line(client.right - 1 - k, client.top, client.right - k, client.bottom);
        HBRUSH b = CreateSolidBrush(kEdgeColours[k]);
        FillRect(dc, &line, b);
        DeleteObject(b);
    }
    CRect last(client.right - 6, client.top, client.right - 5, client.bottom);
    HBRUSH b = CreateSolidBrush(RGB(0xB0, 0xB0, 0xB0));
    FillRect(dc, &last, b);
    DeleteObject(b);
}

// ---- the splitter of the pane's edge ----

int CFolderBar::HitTestEdge(CPoint point) const {
    CRect client;
    GetClientRect(&client);
    if (point.x > client.right - kEdge)
        return 4;
    return client.PtInRect(point) ? 1 : 0;
}

BOOL CFolderBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    POINT p{};
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    if (HitTestEdge(CPoint(p.x, p.y)) == 4) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
    }
    return CControlBar::OnSetCursor(wnd, hitTest, message);
}

void CFolderBar::DrawTracker(int size) {
    CFrameWnd* frame = GetParentFrame();
    CWnd* dock = GetParent();
    if (!frame || !dock)
        return;
    CRect r;
    dock->GetWindowRect(&r);
    CRect band(r.left + size - 4, r.top, r.left + size, r.bottom);
    frame->ScreenToClient(&band);
    HDC dc = ::GetWindowDC(frame->GetSafeHwnd());
    HGDIOBJ old = SelectObject(dc, GetHalftoneBrush());
    PatBlt(dc, band.left, band.top, band.Width(), band.Height(), PATINVERT);
    SelectObject(dc, old);
    ::ReleaseDC(frame->GetSafeHwnd(), dc);
}

void CFolderBar::OnLButtonDown(UINT flags, CPoint point) {
    if (HitTestEdge(point) == 4) {
        m_dragPos = m_width;
        DrawTracker(m_dragPos);
        SetCapture();
    }
    CControlBar::OnLButtonDown(flags, point);
}

void CFolderBar::OnMouseMove(UINT flags, CPoint point) {
    if (::GetCapture() != GetSafeHwnd() || m_dragPos < 0) {
        CControlBar::OnMouseMove(flags, point);
        return;
    }
    CRect client;
    GetClientRect(&client);
    int size = 2 + point.x - client.left;
    size = std::max(size, kMinWidth);
    if (CFrameWnd* frame = GetParentFrame()) {
        CRect fr;
        frame->GetWindowRect(&fr);
        size = std::min(size, std::max(kMinWidth, fr.Width() - 60));
    }
    if (size != m_dragPos) {
        DrawTracker(m_dragPos);
        DrawTracker(size);
        m_dragPos = size;
    }
}

void CFolderBar::OnLButtonUp(UINT flags, CPoint point) {
    if (::GetCapture() == GetSafeHwnd() && m_dragPos >= 0) {
        ::ReleaseCapture();
        DrawTracker(m_dragPos);
        if (m_dragPos != m_width) {
            m_width = m_dragPos;
            if (CFrameWnd* frame = GetParentFrame())
                frame->RecalcLayout(TRUE);
        }
        m_dragPos = -1;
    }
    CControlBar::OnLButtonUp(flags, point);
}
