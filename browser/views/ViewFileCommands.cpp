#include "browser/views/ViewFileCommands.h"

#include "browser/views/ItemStore.h"
#include "browser/views/ViewTransfer.h"
#include "platform/base/Files.h"
#include "platform/base/Memory.h"
#include "platform/base/Paths.h"
#include "platform/base/Process.h"
#include "platform/base/ShellChangeNotify.h"
#include "platform/ui/classlib/OleDataObject.h"
#include "platform/ui/classlib/OleDataSource.h"
#include "platform/ui/system/Clipboard.h"

#include <cstring>

namespace {

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

HGLOBAL DwordBlock(uint32_t value) {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return GlobalOfBytes(bytes);
}

} // namespace

std::vector<std::string> CViewFileCommands::SelectedPaths() {
    std::vector<std::string> out;
    CItemStore* store = m_site.GetItemStore();
    if (!store)
        return out;
    const std::string folder = m_site.GetCurrentFolder();
    CSingleLock lock(&store->GetLock(), TRUE);
    auto& shown = store->GetShown();
    for (auto it = shown.begin(); it != shown.end();) {
        CItemInfo* item = store->GetItem(*it);
        if (!item) {
            it = shown.erase(it);
            continue;
        }
        if (item->flags & kItemSelected)
            out.push_back(Join(folder, item->name));
        ++it;
    }
    return out;
}

int CViewFileCommands::CountSelected() {
    CItemStore* store = m_site.GetItemStore();
    if (!store)
        return 0;
    CSingleLock lock(&store->GetLock(), TRUE);
    int n = 0;
    for (int32_t id : store->GetShown())
        if (CItemInfo* item = store->GetItem(id); item && (item->flags & kItemSelected))
            ++n;
    return n;
}

bool CViewFileCommands::PutOnClipboard(const std::vector<std::string>& files, bool cut, bool flush) {
    HGLOBAL drop = MakeDropFilesBlock(files);
    HGLOBAL own = MakeDropFilesBlock(files);
    if (!drop || !own) {
        ::GlobalFree(drop);
        ::GlobalFree(own);
        return false;
    }
    COleDataSource source;
    source.CacheGlobalData(CF_HDROP, drop);
    source.CacheGlobalData(CLIPFORMAT(RegisterClipboardFormat(kThumbnailInfoFormat)), own);
    // Whether the files were cut travels with them, so a paste here or in another program
    // moves or copies by what the clipboard says.
    source.CacheGlobalData(CLIPFORMAT(RegisterClipboardFormat(CFSTR_PREFERREDDROPEFFECT)),
                           DwordBlock(cut ? DROPEFFECT_MOVE : DROPEFFECT_COPY));
    source.SetClipboard();
    if (flush)
        COleDataSource::FlushClipboard();
    return true;
}

bool CViewFileCommands::ReadClipboard(ClipboardFileList& out) {
    out = ClipboardFileList{};
    COleDataObject data;
    if (!data.AttachClipboard() || !data.IsDataAvailable(CF_HDROP))
        return false;
    HGLOBAL drop = data.GetGlobalData(CF_HDROP);
    if (!drop)
        return false;
    out.files = ReadDropFilesBlock(::GlobalLock(drop), ::GlobalSize(drop));
    ::GlobalUnlock(drop);
    ::GlobalFree(drop);
    const CLIPFORMAT effectFormat = CLIPFORMAT(RegisterClipboardFormat(CFSTR_PREFERREDDROPEFFECT));
    if (HGLOBAL effect = data.GetGlobalData(effectFormat)) {
        const std::string bytes = BytesOfGlobal(effect);
        uint32_t value = 0;
        if (bytes.size() >= sizeof value) {
            std::memcpy(&value, bytes.data(), sizeof value);
            out.cut = (value & DROPEFFECT_MOVE) != 0;
        }
        ::GlobalFree(effect);
    }
    return true;
}

int CViewFileCommands::PutSelection(bool cut) {
    const uint32_t flag = cut ? kItemCut : kItemCopied;
    CItemStore* store = m_site.GetItemStore();
    if (!store)
        return 0;
    std::vector<std::string> files;
    {
        CSingleLock lock(&store->GetLock(), TRUE);
        store->ModifyAllFlags(0, kItemCopied | kItemCut);
        const std::string folder = m_site.GetCurrentFolder();
        auto& shown = store->GetShown();
        for (auto it = shown.begin(); it != shown.end();) {
            CItemInfo* item = store->GetItem(*it);
            if (!item) {
                it = shown.erase(it);
                continue;
            }
            if (item->flags & kItemSelected) {
                item->flags |= flag;
                files.push_back(Join(folder, item->name));
            }
            ++it;
        }
    }
    m_site.ListChanged();
    if (files.empty())
        return 0;
    if (!PutOnClipboard(files, cut, true))
        return 0;
    m_clipboardMode = cut ? 2 : 1;
    return 1;
}

int CViewFileCommands::Paste() {
    ClipboardFileList list;
    if (!ReadClipboard(list) || list.files.empty())
        return 1;
    IViewTransfer* transfer = GetViewTransfer();
    if (!transfer)
        return 1;
    m_site.PauseEngine();
    const int result = transfer->Transfer(list.cut ? ViewTransferKind::Move : ViewTransferKind::Copy,
                                          list.files, m_site.GetCurrentFolder(), m_clipboardMode == 1);
    if (result != 0) {
        m_site.ResumeEngine();
        return result;
    }
    transfer->RefreshTree(list.cut);
    m_site.ListChanged();
    m_site.ResumeEngine();
    m_clipboardMode = 0;
    return 0;
}

void CViewFileCommands::DeleteSelected() {
    CItemStore* store = m_site.GetItemStore();
    IViewTransfer* transfer = GetViewTransfer();
    if (!store || !transfer)
        return;
    m_site.PauseEngine();
    const std::vector<std::string> files = SelectedPaths();
    if (files.empty()) {
        m_site.ResumeEngine();
        return;
    }
    transfer->DeleteFiles(files);
    SHChangeNotify(SHCNE_DELETE, files.front());
    {
        // Items whose file is gone leave the store (the engine is paused: it holds none of
        // them); files the user kept or that could not be deleted stay.
        CSingleLock lock(&store->GetLock(), TRUE);
        const std::string folder = m_site.GetCurrentFolder();
        std::vector<int32_t> gone;
        for (int32_t id : store->GetShown()) {
            CItemInfo* item = store->GetItem(id);
            if (item && (item->flags & kItemSelected) && !PathExists(Join(folder, item->name))) {
                item->flags |= kItemDeleted;
                gone.push_back(id);
            }
        }
        for (int32_t id : gone)
            store->RemoveItem(id);
    }
    m_site.ResumeEngine();
    m_site.ReopenFolder();
}

void CViewFileCommands::SelectAll() {
    if (CItemStore* store = m_site.GetItemStore()) {
        CSingleLock lock(&store->GetLock(), TRUE);
        for (int32_t id : store->GetShown())
            if (CItemInfo* item = store->GetItem(id))
                item->flags |= kItemSelected;
    }
    m_site.ListChanged();
}

void CViewFileCommands::DeselectAll() {
    if (CItemStore* store = m_site.GetItemStore())
        store->ModifyAllFlags(0, kItemSelected);
    m_site.ListChanged();
}

void CViewFileCommands::InvertSelection() {
    if (CItemStore* store = m_site.GetItemStore()) {
        CSingleLock lock(&store->GetLock(), TRUE);
        for (int32_t id : store->GetShown())
            if (CItemInfo* item = store->GetItem(id))
                item->flags ^= kItemSelected;
    }
    m_site.ListChanged();
}

void CViewFileCommands::StartRavendel(int type, HWND frame) {
    std::vector<std::string> files;
    CItemStore* store = m_site.GetItemStore();
    if (store) {
        const std::string folder = m_site.GetCurrentFolder();
        CSingleLock lock(&store->GetLock(), TRUE);
        auto take = [&](CItemInfo* item, bool selectedOnly) {
            if (item && (!selectedOnly || (item->flags & kItemSelected)))
                files.push_back(Join(folder, item->name));
        };
        if (type == 0 || type == 2) {
            for (int32_t id : store->GetShown())
                take(store->GetItem(id), type == 0);
        } else {
            for (auto& [id, item] : store->GetItems())
                take(item, type == 1);
        }
    }
    // The list goes to the slide show on the clipboard (an empty list too); the slide show
    // reads it and empties the clipboard, so it is not kept after this program ends.
    if (HGLOBAL drop = MakeDropFilesBlock(files)) {
        COleDataSource source;
        source.CacheGlobalData(CF_HDROP, drop);
        source.SetClipboard();
    }
    const uint64_t handle = uint64_t(reinterpret_cast<uintptr_t>(frame));
    // An argument vector with the program's absolute path: no shell reads a file name.
    StartProgram(GetExecutableFolder() + "/Ravendel", {"/mqn", "/h" + std::to_string(handle)});
}

void CViewFileCommands::RemoveGoneItems(const std::vector<int32_t>& ids) {
    CItemStore* store = m_site.GetItemStore();
    if (!store)
        return;
    m_site.PauseEngine();
    {
        CSingleLock lock(&store->GetLock(), TRUE);
        const std::string folder = m_site.GetCurrentFolder();
        for (int32_t id : ids) {
            CItemInfo* item = store->GetItem(id);
            if (item && !PathExists(Join(folder, item->name)))
                store->RemoveItem(id);
        }
    }
    m_site.ResumeEngine();
}
