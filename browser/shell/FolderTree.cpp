#include "browser/shell/FolderTree.h"

#include "browser/images/PathUtil.h"
#include "browser/shell/FileNameList.h"
#include "browser/shell/FolderDropSource.h"
#include "browser/shell/FolderView.h"
#include "browser/shell/ShellFileOp.h"
#include "browser/shell/ShellFileOpServices.h"
#include "browser/shell/ShellImageList.h"
#include "platform/base/ShellChangeNotify.h"
#include "platform/base/Strings.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/Menu.h"
#include "platform/ui/classlib/OleDataSource.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/system/Beep.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/Keys.h"
#include "platform/ui/system/MessageBox.h"

#include <cerrno>
#include <set>
#include <sys/stat.h>

namespace {

// What InsertShellItem asks of an item: capabilities, shared, folder, file system, has
// subfolders.
constexpr uint32_t kInsertMask = 0xE0020177;
constexpr uint32_t kListAll = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;

// Resource texts of the tree.
constexpr UINT kNewFolderCaption = 20030;
constexpr UINT kNewFolderDenied = 20034;
constexpr UINT kNewFolderFailed = 20014;
constexpr UINT kDiskFull = 20257;
constexpr UINT kRenameNotFound = 20035;
constexpr UINT kRenameCaption = 20036;
constexpr int kMaxNewFolderNumber = 10000;

std::string Text(UINT id) {
    std::string s;
    LoadString(id, s);
    return s;
}

void ShowResourceMessage(HWND owner, UINT text, UINT caption, UINT type) {
    ::MessageBox(owner, Text(text).c_str(), Text(caption).c_str(), type);
}

// The wait cursor for as long as an object lives.
class WaitCursor {
  public:
    WaitCursor() : previous_(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { ::SetCursor(previous_ ? previous_ : ::LoadCursor(nullptr, IDC_ARROW)); }

  private:
    HCURSOR previous_;
};

// One item of a listing by its own identity: volumes by their root, entries by their
// exact name (folders whose names differ only in case are two folders).
std::string ItemKey(const ItemIdList& id) {
    return std::to_string(int(id.Kind())) + ":" +
           (id.Kind() == ShellItemKind::Special ? std::to_string(int(id.SpecialKind())) : id.Text());
}

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

} // namespace

int CompareShellItems(LPARAM record1, LPARAM record2, LPARAM folder) {
    const auto* a = reinterpret_cast<const FolderItemData*>(record1);
    const auto* b = reinterpret_cast<const FolderItemData*>(record2);
    const auto* f = reinterpret_cast<const ShellFolder*>(folder);
    if (!a || !b || !f)
        return 0;
    return int(int16_t(f->CompareIds(a->relativeId, b->relativeId) & 0xFFFF));
}

BEGIN_MESSAGE_MAP(CFolderTree, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemExpanding)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndLabelEdit)
ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteItem)
ON_WM_KEYDOWN()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_CONTEXTMENU()
ON_WM_TIMER()
END_MESSAGE_MAP()

CFolderTree::~CFolderTree() {
    // The window goes while this object is whole, so its records are freed here.
    if (::IsWindow(GetSafeHwnd()))
        DestroyWindow();
    m_owner = nullptr;
    if (m_changeToken)
        RemoveShellChangeListener(m_changeToken);
}

BOOL CFolderTree::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    m_owner = parent;
    if (!CTreeCtrl::Create(style, rect, parent, id))
        return FALSE;
    SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL,
                LPARAM(reinterpret_cast<uintptr_t>(m_images.GetSafeHandle())));
    CheckVolumeChanges(); // takes the table in as it is now
    if (!m_changeToken)
        m_changeToken = AddShellChangeListener([this](const ShellChange& c) { OnShellChange(c.event); });
    SetTimer(kVolumeCheckTimer, kVolumeCheckMs);
    return TRUE;
}

BOOL CFolderTree::CreateEditable(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return Create(style | TVS_EDITLABELS, rect, parent, id);
}

void CFolderTree::Notify(UINT code, LPARAM value) {
    if (m_owner && ::IsWindow(m_owner->GetSafeHwnd()))
        m_owner->SendMessage(WM_PARENTNOTIFY, code, value);
}

void CFolderTree::InitShellRoot() {
    std::shared_ptr<ShellFolder> desktop = SHGetDesktopFolder();
    HTREEITEM root = InsertShellItem(nullptr, ItemIdList(), desktop, TVI_ROOT, TVI_LAST);
    if (!root || root == TVI_LAST)
        return;
    Expand(root, TVE_EXPAND);
    SelectItem(root);
}

HTREEITEM CFolderTree::InsertShellItem(const ItemIdList* parentAbsoluteId, const ItemIdList& relativeId,
                                       const std::shared_ptr<ShellFolder>& parentFolder, HTREEITEM parentItem,
                                       HTREEITEM insertAfter) {
    if (!parentFolder)
        return insertAfter;
    const uint32_t attributes = parentFolder->GetAttributesOf(relativeId, kInsertMask);
    if (!(attributes & SFGAO_FOLDER))
        return insertAfter;
    std::string name;
    if (!parentFolder->GetDisplayNameOf(relativeId, SHGDN_NORMAL, name))
        return insertAfter;
    auto record = std::make_unique<FolderItemData>();
    record->absoluteId = parentAbsoluteId ? parentAbsoluteId->Concat(relativeId) : relativeId;
    record->relativeId = relativeId.First();
    record->attributes = attributes;
    record->parentFolder = parentFolder;
    record->folder = parentAbsoluteId ? parentFolder->BindToObject(relativeId) : parentFolder;
    if (!record->folder)
        return insertAfter;

    TVINSERTSTRUCT is;
    is.hParent = parentItem;
    is.hInsertAfter = insertAfter;
    is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    is.item.pszText = name.data();
    is.item.iImage = m_images.IndexOf(parentFolder->IconNameOf(relativeId, false));
    is.item.iSelectedImage = m_images.IndexOf(parentFolder->IconNameOf(relativeId, true));
    is.item.cChildren = (attributes & SFGAO_HASSUBFOLDER) ? 1 : 0;
    is.item.lParam = LPARAM(reinterpret_cast<uintptr_t>(record.get()));
    if (attributes & SFGAO_SHARE) {
        is.item.mask |= TVIF_STATE;
        is.item.state = INDEXTOOVERLAYMASK(1);
        is.item.stateMask = TVIS_OVERLAYMASK;
    }
    HTREEITEM item = InsertItem(&is);
    if (!item)
        return insertAfter;
    record.release(); // the item's from now on
    return item;
}

int CFolderTree::SetChildrenCount(HTREEITEM item, int count) {
    TVITEM it;
    it.mask = TVIF_CHILDREN | TVIF_HANDLE;
    it.hItem = item;
    it.cChildren = count;
    return SetItem(&it);
}

int CFolderTree::FillChildren(const ItemIdList& absoluteId, const std::shared_ptr<ShellFolder>& folder,
                              HTREEITEM item) {
    WaitCursor wait;
    std::vector<ItemIdList> ids;
    if (!folder || !folder->EnumObjects(kListAll, ids))
        return 1;
    bool inserted = false;
    for (const ItemIdList& id : ids) {
        // Appending keeps the listing's order until the sort; TVI_LAST is the item
        // inserted last without a search for it.
        HTREEITEM made = InsertShellItem(&absoluteId, id, folder, item, TVI_LAST);
        if (made && made != TVI_LAST)
            inserted = true;
    }
    if (!inserted)
        SetChildrenCount(item, 0);
    return 1;
}

void CFolderTree::SortItemChildren(HTREEITEM item) {
    FolderItemData* record = GetRecord(item);
    if (!record)
        return;
    TVSORTCB sort;
    sort.hParent = item;
    sort.lpfnCompare = CompareShellItems;
    sort.lParam = LPARAM(reinterpret_cast<uintptr_t>(record->folder.get()));
    SortChildrenCB(&sort);
}

void CFolderTree::OnItemExpanding(NMHDR* nm, LRESULT* result) {
    auto* tv = reinterpret_cast<NMTREEVIEW*>(nm);
    *result = 0;
    HTREEITEM item = tv->itemNew.hItem;
    if (tv->action != TVE_EXPAND || (GetItemState(item, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE))
        return;
    FolderItemData* record = GetRecord(item);
    if (!record)
        return;
    FillChildren(record->absoluteId, record->folder, item);
    SortItemChildren(item);
}

std::string CFolderTree::ParsingNameWithDesktopRule(HTREEITEM item) const {
    FolderItemData* record = GetRecord(item);
    std::string name;
    if (!record || !record->parentFolder->GetDisplayNameOf(record->relativeId, SHGDN_FORPARSING, name))
        return {};
    std::string desktop;
    GetDesktopPath(desktop);
    const std::string last = LastComponent(desktop);
    if (!last.empty() && name == last)
        return desktop;
    return name;
}

std::string CFolderTree::GetItemPath(HTREEITEM item) const {
    std::string path = ParsingNameWithDesktopRule(item);
    if (path.empty() || path[0] != '/')
        return {};
    return path;
}

uint32_t CFolderTree::GetCurrentAttributes(HTREEITEM item) const {
    FolderItemData* record = GetRecord(item);
    return record ? record->parentFolder->GetAttributesOf(record->relativeId, 0xFFFFFFFF) : 0;
}

void CFolderTree::OpenInView(const std::string& path) {
    if (IFolderView* view = GetMainFolderView())
        view->OpenFolder(path);
}

void CFolderTree::SyncPrintOrder() {
    if (IPrintOrderSync* sync = GetShellFileOpServices().printOrder)
        sync->SyncWithCard("");
}

void CFolderTree::OnSelChanged(NMHDR* nm, LRESULT* result) {
    *result = 0;
    SelectDropTarget(nullptr);
    if (m_dragging)
        return;
    HTREEITEM item = reinterpret_cast<NMTREEVIEW*>(nm)->itemNew.hItem;
    if (!item)
        return;
    const uint32_t attributes = GetCurrentAttributes(item);
    const std::string path = ParsingNameWithDesktopRule(item);
    // The owner hears of every selection (the choose-folder dialog follows it even where no
    // folder view exists); the view opens the folder when there is one.
    if (m_owner)
        Notify(kTreeSelChanged, LPARAM(attributes & 0x7FFFFFFF));
    OpenInView(path);
    SetFocus();
}

std::string CFolderTree::GetSelectedPath() {
    HTREEITEM item = GetSelectedItem();
    FolderItemData* record = GetRecord(item);
    std::string name;
    if (!record || !record->parentFolder->GetDisplayNameOf(record->relativeId, SHGDN_FORPARSING, name))
        return {};
    if (name.rfind("::", 0) == 0) {
        std::string out;
        return LookupShellClassName(name.substr(name.rfind(':') + 1), out) ? out : std::string();
    }
    if (name.rfind(";;", 0) == 0) {
        std::string key = name.substr(name.rfind(';') + 1);
        const size_t cut = key.rfind('/');
        key = cut == std::string::npos ? std::string() : key.substr(0, cut);
        const size_t cut2 = key.rfind('/');
        key = cut2 == std::string::npos ? std::string() : key.substr(0, cut2 + 1);
        std::string out;
        return LookupShellClassName(key, out) ? out : std::string();
    }
    return name;
}

HTREEITEM CFolderTree::FindComputerItem() const {
    HTREEITEM root = GetRootItem();
    for (HTREEITEM c = root ? GetChildItem(root) : nullptr; c; c = GetNextSiblingItem(c)) {
        FolderItemData* r = GetRecord(c);
        if (r && r->relativeId.Kind() == ShellItemKind::Special &&
            r->relativeId.SpecialKind() == ShellSpecial::Computer)
            return c;
    }
    return nullptr;
}

BOOL CFolderTree::SelectPath(const std::string& path) {
    VolumeInfo volume;
    std::vector<std::string> below;
    if (!ShellVolumeOfPath(path, volume, below))
        return FALSE;
    HTREEITEM root = GetRootItem();
    if (!root)
        return FALSE;
    Expand(root, TVE_EXPAND);
    HTREEITEM computer = FindComputerItem();
    if (!computer)
        return FALSE;
    Expand(computer, TVE_EXPAND);
    HTREEITEM drive = nullptr;
    for (HTREEITEM c = GetChildItem(computer); c && !drive; c = GetNextSiblingItem(c)) {
        FolderItemData* r = GetRecord(c);
        if (r && r->relativeId.Kind() == ShellItemKind::Volume && r->relativeId.Text() == volume.root)
            drive = c;
    }
    if (!drive)
        return FALSE;
    Expand(drive, TVE_EXPAND);
    SelectItem(drive);
    HTREEITEM at = drive;
    for (const std::string& component : below) {
        Expand(at, TVE_EXPAND);
        HTREEITEM found = nullptr, folded = nullptr;
        for (HTREEITEM c = GetChildItem(at); c && !found; c = GetNextSiblingItem(c)) {
            const std::string text = GetItemText(c);
            if (text == component)
                found = c;
            else if (!folded && EqualsNoCase(text, component))
                folded = c;
        }
        if (!found)
            found = folded;
        if (!found)
            return FALSE; // components are left: the deepest folder found stays selected
        Expand(found, TVE_EXPAND);
        SelectItem(found);
        at = found;
    }
    return TRUE;
}

void CFolderTree::RefreshDrives() {
    {
        WaitCursor wait;
        if (HTREEITEM root = GetRootItem())
            RefreshTree(root);
    }
    if (!GetSelectedItem())
        if (HTREEITEM root = GetRootItem())
            SelectItem(root);
    OpenInView(ParsingNameWithDesktopRule(GetSelectedItem()));
}

void CFolderTree::RefreshTree(HTREEITEM item) {
    while (item) {
        HTREEITEM next = GetNextSiblingItem(item);
        FolderItemData* record = GetRecord(item);
        // Drive items are known by their record, never by their text.
        if (record && record->relativeId.Kind() == ShellItemKind::Volume) {
            VolumeInfo volume;
            std::vector<std::string> below;
            const std::string root = record->relativeId.Text();
            if (ShellVolumeOfPath(root, volume, below) && volume.root == root &&
                (volume.kind == VolumeKind::Removable || volume.kind == VolumeKind::Optical)) {
                if (UpdateDriveItem(volume, item) == 0) {
                    item = next;
                    continue;
                }
            }
        }
        if (HTREEITEM child = GetChildItem(item))
            RefreshTree(child);
        RefreshItem(item);
        item = next;
    }
}

int CFolderTree::CheckMedia(HTREEITEM item) {
    FolderItemData* record = GetRecord(item);
    std::vector<ItemIdList> ids;
    if (record && record->folder->EnumObjects(kListAll, ids))
        return 1;
    Expand(item, TVE_COLLAPSE);
    while (HTREEITEM child = GetChildItem(item))
        DeleteItemTree(child, TRUE);
    SetItemState(item, 0, TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    SetChildrenCount(item, 1);
    return 0;
}

int CFolderTree::UpdateDriveItem(const VolumeInfo& volume, HTREEITEM item) {
    const std::string text = VolumeDisplayName(volume);
    if (!EqualsNoCase(text, GetItemText(item))) {
        Expand(item, TVE_COLLAPSE);
        while (HTREEITEM child = GetChildItem(item))
            DeleteItemTree(child, TRUE);
        SetItemState(item, 0, TVIS_EXPANDEDONCE);
    }
    SetItemText(item, text.c_str());
    if (FolderItemData* record = GetRecord(item))
        SetItemImage(item, m_images.IndexOf(record->parentFolder->IconNameOf(record->relativeId, false)),
                     m_images.IndexOf(record->parentFolder->IconNameOf(record->relativeId, true)));
    return CheckMedia(item);
}

void CFolderTree::RefreshItem(HTREEITEM item) {
    FolderItemData* record = GetRecord(item);
    if (!record)
        return;
    std::vector<ItemIdList> ids;
    if (!record->folder->EnumObjects(kListAll, ids))
        return;
    // One listing serves both directions: the folders it holds, and the children shown.
    std::set<std::string> listed;
    std::vector<ItemIdList> folders;
    for (const ItemIdList& id : ids)
        if (record->folder->GetAttributesOf(id, SFGAO_FOLDER) & SFGAO_FOLDER) {
            listed.insert(ItemKey(id));
            folders.push_back(id);
        }
    std::set<std::string> shown;
    for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c))
        if (FolderItemData* r = GetRecord(c))
            shown.insert(ItemKey(r->relativeId));
    bool added = false;
    for (const ItemIdList& id : folders) {
        if (shown.count(ItemKey(id)))
            continue;
        if (GetItemState(item, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE)
            InsertShellItem(&record->absoluteId, id, record->folder, item, TVI_LAST);
        added = true;
    }
    if (added) {
        SetChildrenCount(item, 1);
        SortItemChildren(item);
    }
    for (HTREEITEM c = GetChildItem(item); c;) {
        HTREEITEM next = GetNextSiblingItem(c);
        FolderItemData* r = GetRecord(c);
        if (r && !listed.count(ItemKey(r->relativeId)))
            DeleteItemTree(c, FALSE);
        c = next;
    }
}

BOOL CFolderTree::CopyFolderToClipboard(BOOL cut) {
    HTREEITEM item = GetSelectedItem();
    const std::string path = GetItemPath(item);
    if (path.empty() || (cut && !(GetCurrentAttributes(item) & SFGAO_CANMOVE))) {
        ::MessageBeep(MB_OK);
        return FALSE;
    }
    COleDataSource source;
    source.CacheGlobalData(CF_HDROP, MakeDropFilesBlock({path}));
    source.SetClipboard();
    if (cut) {
        ClearCutMark();
        m_cutItem = item;
        SetItemState(item, TVIS_CUT, TVIS_CUT);
    }
    return TRUE;
}

void CFolderTree::ClearCutMark() {
    if (m_cutItem)
        SetItemState(m_cutItem, 0, TVIS_CUT);
    m_cutItem = nullptr;
}

void CFolderTree::FreeRecord(HTREEITEM item) {
    FolderItemData* record = GetRecord(item);
    if (!record)
        return;
    SetItemData(item, 0);
    delete record;
}

void CFolderTree::DeleteItemTree(HTREEITEM item, BOOL keepParentButton) {
    if (!item)
        return;
    while (HTREEITEM child = GetChildItem(item))
        DeleteItemTree(child, FALSE);
    HTREEITEM parent = GetParentItem(item);
    if (item == m_cutItem)
        m_cutItem = nullptr;
    FreeRecord(item);
    DeleteItem(item);
    if (parent && !GetChildItem(parent) && !keepParentButton)
        SetChildrenCount(parent, 0);
}

void CFolderTree::OnDeleteItem(NMHDR* nm, LRESULT* result) {
    // Items the control removes by itself (a collapse that resets them, the window going)
    // free their records here; DeleteItemTree has freed its own already.
    *result = 0;
    const NMTREEVIEW* tv = reinterpret_cast<NMTREEVIEW*>(nm);
    if (tv->itemOld.hItem == m_cutItem)
        m_cutItem = nullptr;
    delete reinterpret_cast<FolderItemData*>(tv->itemOld.lParam);
}

void CFolderTree::OnBeginLabelEdit(NMHDR* nm, LRESULT* result) {
    HTREEITEM item = reinterpret_cast<NMTVDISPINFO*>(nm)->item.hItem;
    FolderItemData* record = GetRecord(item);
    const bool renamable =
        record && record->relativeId.Kind() == ShellItemKind::Entry &&
        (record->parentFolder->GetAttributesOf(record->relativeId, SFGAO_CANRENAME) & SFGAO_CANRENAME);
    if (!renamable) {
        ::Beep(100, 100);
        *result = 1;
        return;
    }
    *result = 0;
}

void CFolderTree::RebindChildren(HTREEITEM item) {
    FolderItemData* record = GetRecord(item);
    if (!record)
        return;
    // Identifiers name items by their names, so only the folders above them changed.
    for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c)) {
        FolderItemData* r = GetRecord(c);
        if (!r)
            continue;
        r->parentFolder = record->folder;
        r->absoluteId = record->absoluteId.Concat(r->relativeId);
        if (auto bound = record->folder->BindToObject(r->relativeId))
            r->folder = bound;
        else
            r->folder = std::make_shared<ShellFolder>(r->absoluteId);
        RebindChildren(c);
    }
}

void CFolderTree::OnEndLabelEdit(NMHDR* nm, LRESULT* result) {
    *result = 0;
    auto* info = reinterpret_cast<NMTVDISPINFO*>(nm);
    if (!info->item.pszText || !*info->item.pszText)
        return;
    const std::string text = info->item.pszText;
    HTREEITEM item = info->item.hItem;
    FolderItemData* record = GetRecord(item);
    if (!record || record->relativeId.Kind() != ShellItemKind::Entry)
        return;
    std::string oldPath, newPath;
    SHGetPathFromIDList(record->absoluteId, oldPath);
    ItemIdList newId;
    const FileError error = record->parentFolder->SetNameOf(record->relativeId, text, newId);
    if (error != FileError::None) {
        if (error == FileError::NotFound)
            ShowResourceMessage(nullptr, kRenameNotFound, kRenameCaption, MB_ICONERROR);
        return; // the old label stays
    }
    HTREEITEM parent = GetParentItem(item);
    FolderItemData* parentRecord = GetRecord(parent);
    record->relativeId = newId;
    record->absoluteId = parentRecord ? parentRecord->absoluteId.Concat(newId) : newId;
    record->folder = record->parentFolder->BindToObject(newId);
    if (!record->folder)
        record->folder = std::make_shared<ShellFolder>(record->absoluteId);
    SHGetPathFromIDList(record->absoluteId, newPath);
    SHChangeNotify(SHCNE_RENAMEFOLDER, oldPath, newPath);
    SetItemText(item, text.c_str());
    RebindChildren(item);
    if (parent)
        SortItemChildren(parent);
    SelectItem(item);
    OpenInView(GetSelectedPath());
    SyncPrintOrder();
}

BOOL CFolderTree::PreTranslateMessage(MSG* msg) {
    // Return and Escape end a label edit here, before a dialog's keyboard handling can
    // take them as its default and cancel buttons.
    if (msg->message == WM_KEYDOWN &&
        (msg->wParam == WPARAM(VK_RETURN) || msg->wParam == WPARAM(VK_ESCAPE))) {
        HWND edit = GetEditControl();
        if (edit)
            ::SendMessage(edit, WM_KEYDOWN, msg->wParam, msg->lParam);
        else if (m_owner)
            m_owner->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
    }
    return CTreeCtrl::PreTranslateMessage(msg);
}

void CFolderTree::CreateNewFolder() {
    HTREEITEM selected = GetSelectedItem();
    FolderItemData* record = GetRecord(selected);
    const std::string base = GetItemPath(selected);
    // Only a real folder of the file system can take a new folder.
    if (!record || base.empty() || !(GetCurrentAttributes(selected) & SFGAO_FILESYSTEM) || !IsFolder(base)) {
        ::MessageBeep(MB_OK);
        return;
    }
    const std::string folder = WithSlash(base);
    const std::string first = Text(kNewFolderNameId);
    std::string name;
    bool made = false;
    for (int i = 1; i < kMaxNewFolderNumber; ++i) {
        name = i == 1 ? first : first + " (" + std::to_string(i) + ")";
        const std::string path = folder + name;
        if (mkdir(path.c_str(), 0777) == 0) {
            SHChangeNotify(SHCNE_MKDIR, path);
            made = true;
            break;
        }
        const int err = errno;
        if (err == EEXIST)
            continue; // the name is taken: the next number
        if (err == EACCES || err == EPERM || err == EROFS)
            ShowResourceMessage(GetSafeHwnd(), kNewFolderDenied, kNewFolderCaption, MB_ICONWARNING);
        else if (err == ENOSPC || err == EDQUOT)
            ShowResourceMessage(GetSafeHwnd(), kDiskFull, kNewFolderCaption, MB_ICONWARNING);
        else
            ShowResourceMessage(GetSafeHwnd(), kNewFolderFailed, kNewFolderCaption, MB_ICONWARNING);
        return;
    }
    (void)made; // every number taken: the last name is selected for editing
    WaitCursor wait;
    std::vector<ItemIdList> ids;
    if (!record->folder->EnumObjects(SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN, ids))
        return;
    HTREEITEM target = nullptr;
    for (const ItemIdList& id : ids) {
        if (id.Kind() != ShellItemKind::Entry || id.Text() != name)
            continue;
        Expand(selected, TVE_EXPAND);
        for (HTREEITEM c = GetChildItem(selected); c && !target; c = GetNextSiblingItem(c))
            if (GetItemText(c) == name)
                target = c;
        if (!target) {
            HTREEITEM made = InsertShellItem(&record->absoluteId, id, record->folder, selected, TVI_LAST);
            if (made && made != TVI_LAST)
                target = made;
            SetChildrenCount(selected, 1);
            SetItemState(selected, TVIS_EXPANDEDONCE, TVIS_EXPANDEDONCE);
            Expand(selected, TVE_EXPAND);
            SortItemChildren(selected);
        }
        break;
    }
    SetFocus();
    if (target) {
        SelectItem(target);
        EditLabel(target);
    }
}

void CFolderTree::DeleteFolder() {
    HTREEITEM item = GetSelectedItem();
    const std::string path = GetItemPath(item);
    // Volumes, mount points, the desktop, the user's own folders and virtual items are not
    // the user's to delete from here.
    if (!item || path.empty() || !(GetCurrentAttributes(item) & SFGAO_CANDELETE) ||
        !(GetCurrentAttributes(item) & SFGAO_FILESYSTEM)) {
        ::MessageBeep(MB_OK);
        SyncPrintOrder();
        return;
    }
    CFileNameList list(path.c_str());
    CShellFileOp op;
    const int result = op.Delete(list.GetBlock(), TRUE, FALSE);
    if (result == 0 && !op.fAnyOperationsAborted && !PathExists(path)) {
        SHChangeNotify(SHCNE_RMDIR, path);
        DeleteItemTree(item, FALSE);
        SetFocus();
        if (IFileOpUndoRecord* undo = GetShellFileOpServices().undo)
            undo->ClearUndoInfo();
    }
    SyncPrintOrder();
}

void CFolderTree::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    if (ch == UINT(VK_DELETE)) {
        DeleteFolder();
        SyncPrintOrder();
    }
    Default();
    (void)repeat;
    (void)flags;
}

void CFolderTree::OnDestroy() {
    m_owner = nullptr;
    KillTimer(kVolumeCheckTimer);
    if (m_changeToken) {
        RemoveShellChangeListener(m_changeToken);
        m_changeToken = 0;
    }
    DeleteItemTree(GetRootItem(), FALSE);
    Default();
}

void CFolderTree::OnSetFocus(CWnd* oldWnd) {
    Default();
    Notify(kTreeGotFocus, LPARAM(reinterpret_cast<uintptr_t>(oldWnd ? oldWnd->GetSafeHwnd() : nullptr)));
}

void CFolderTree::OnKillFocus(CWnd* newWnd) {
    Default();
    Notify(kTreeLostFocus, LPARAM(reinterpret_cast<uintptr_t>(newWnd ? newWnd->GetSafeHwnd() : nullptr)));
}

void CFolderTree::OnLButtonDown(UINT flags, CPoint point) {
    UINT hit = 0;
    HTREEITEM item = HitTest(point, &hit);
    const std::string path = (item && (hit & TVHT_ONITEM)) ? GetItemPath(item) : std::string();
    if (path.empty()) {
        // No item, or one without a file-system path (the computer): nothing to drag.
        Default();
        m_dragging = 0;
        return;
    }
    COleDataSource* source = new COleDataSource;
    // The data source owns the block from here on and frees it with itself.
    source->CacheGlobalData(CF_HDROP, MakeDropFilesBlock({path}));
    m_dragging = 1;
    SetFocus();
    Notify(kTreeDragBegins, LPARAM(reinterpret_cast<uintptr_t>(item)));
    CFolderDropSource dropSource;
    CPoint screen = point;
    ClientToScreen(&screen);
    dropSource.m_start = screen;
    source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, &dropSource);
    COleDataSource::FlushClipboard();
    delete source;
    m_dragging = 0;
    Notify(kTreeDragEnded, 0);
    if (::IsWindow(GetSafeHwnd())) {
        PostMessage(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
        Default();
    }
}

void CFolderTree::OnRButtonDown(UINT flags, CPoint point) {
    UINT hit = 0;
    HTREEITEM item = HitTest(point, &hit);
    if (item && (hit & TVHT_ONITEMLABEL)) {
        SetFocus();
        SelectItem(item);
        ShowContextMenu(point);
    }
    Default();
    (void)flags;
}

void CFolderTree::ShowContextMenu(CPoint point) {
    CMenu menu;
    if (!menu.LoadMenu(kFolderMenuId))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    CPoint screen = point;
    ClientToScreen(&screen);
    CWnd* target = AfxGetMainWnd();
    if (!target)
        target = m_owner;
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, target);
}

void CFolderTree::OnContextMenu(CWnd*, CPoint) {
    // The control's own context-menu handling stays off: the right button shows the menu.
}

void CFolderTree::OnTimer(UINT_PTR id) {
    if (id == kVolumeCheckTimer) {
        CheckVolumeChanges();
        return;
    }
    Default();
}

void CFolderTree::OnShellChange(uint32_t event) {
    if (!::IsWindow(GetSafeHwnd()) || !(event & (SHCNE_DRIVEADD | SHCNE_DRIVEREMOVED)))
        return;
    HTREEITEM computer = FindComputerItem();
    if (!computer)
        return;
    HTREEITEM before = GetSelectedItem();
    RefreshItem(computer);
    // The selected folder went with its volume: the computer is shown instead.
    if (before && !GetSelectedItem())
        SelectItem(computer);
}
