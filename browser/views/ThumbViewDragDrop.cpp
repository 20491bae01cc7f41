// Dragging files out of the thumbnail view and dropping files onto it.
#include "browser/views/ThumbView.h"

#include "browser/views/ViewTransfer.h"
#include "platform/base/Memory.h"
#include "platform/base/ShellFolder.h"
#include "platform/base/ShellItemId.h"
#include "platform/ui/classlib/OleDataObject.h"
#include "platform/ui/classlib/OleDataSource.h"
#include "platform/ui/classlib/OleDropSource.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/DataObject.h"

#include <cstring>

namespace {

// The drag begins once the pointer leaves this many pixels around the press.
constexpr int kDragStartDistance = 5;

// Answers cancel on Escape or the right button, goes on while the left button is down and
// drops when it comes up.
class CFileDropSource : public COleDropSource {
  public:
    SCODE GiveFeedback(DROPEFFECT) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
    SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
        if (escapePressed || (keyState & MK_RBUTTON))
            return DRAGDROP_S_CANCEL;
        if (keyState & MK_LBUTTON)
            return S_OK;
        return DRAGDROP_S_DROP;
    }
};

uint32_t ReadU32(const std::string& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

// The files of a shell item-list block: a count, then count + 1 offsets from the block's
// start, the first to the parent folder's list, the others to each item's list relative to
// that parent. Anything that points outside the block ends the reading.
std::vector<std::string> FilesOfShellIdList(const std::string& b) {
    std::vector<std::string> files;
    if (b.size() < 8)
        return files;
    const uint32_t count = ReadU32(b, 0);
    if (count == 0 || count > (b.size() - 4) / 4 - 1)
        return files;
    auto listAt = [&](uint32_t offset, ItemIdList& out) {
        return offset < b.size() && ItemIdList::FromBytes(reinterpret_cast<const uint8_t*>(b.data()) + offset,
                                                          b.size() - offset, out);
    };
    ItemIdList parent;
    if (!listAt(ReadU32(b, 4), parent))
        return files;
    for (uint32_t i = 0; i < count; ++i) {
        ItemIdList child;
        if (!listAt(ReadU32(b, 8 + 4 * size_t(i)), child))
            return {};
        std::string path;
        if (SHGetPathFromIDList(parent.Concat(child), path) && !path.empty())
            files.push_back(path);
    }
    return files;
}

CLIPFORMAT ShellIdListFormat() {
    return CLIPFORMAT(RegisterClipboardFormat(CFSTR_SHELLIDLIST));
}

} // namespace

DROPEFFECT CThumbView::DragSelection(CPoint point, UINT keys) {
    const std::vector<std::string> files = m_commands.SelectedPaths();
    if (files.empty())
        return DROPEFFECT_NONE;
    // The ids of what is dragged, to take them out after a move.
    std::vector<int32_t> dragged;
    {
        CItemStore& store = m_list.GetStore();
        CSingleLock lock(&store.GetLock(), TRUE);
        for (int32_t id : store.GetShown())
            if (CItemInfo* item = store.GetItem(id); item && (item->flags & kItemSelected))
                dragged.push_back(id);
    }
    m_folderReopened = FALSE;
    COleDataSource source;
    source.CacheGlobalData(CF_HDROP, MakeDropFilesBlock(files));
    source.CacheGlobalData(CLIPFORMAT(RegisterClipboardFormat(kThumbnailInfoFormat)),
                           MakeDropFilesBlock(files));
    COleDataSource::FlushClipboard();
    m_dragging = TRUE; // the view is the source: it refuses its own files
    CPoint screen = point;
    ClientToScreen(&screen);
    RECT start{screen.x - kDragStartDistance, screen.y - kDragStartDistance, screen.x + kDragStartDistance,
               screen.y + kDragStartDistance};
    CFileDropSource dropSource;
    const DROPEFFECT effect =
        source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &start, &dropSource);
    if (effect == DROPEFFECT_MOVE && !m_folderReopened) {
        // Only files that really left: a move the other side refused in part keeps the rest.
        m_commands.RemoveGoneItems(dragged);
        ListChanged();
    }
    POINT now{};
    ::GetCursorPos(&now);
    ScreenToClient(&now);
    PostMessage(WM_LBUTTONUP, keys & ~MK_LBUTTON, MAKELPARAM(now.x, now.y));
    return effect;
}

DROPEFFECT CThumbView::OnDragEnter(COleDataObject*, DWORD, CPoint) {
    return DROPEFFECT_NONE; // the first move decides
}

DROPEFFECT CThumbView::OnDragOver(COleDataObject* data, DWORD keys, CPoint) {
    if (m_dragging || !data ||
        (!data->IsDataAvailable(CF_HDROP) && !data->IsDataAvailable(ShellIdListFormat())))
        return DROPEFFECT_NONE;
    if (!(keys & MK_CONTROL))
        return DROPEFFECT_MOVE;
    return (keys & MK_SHIFT) ? DROPEFFECT_LINK : DROPEFFECT_COPY;
}

void CThumbView::OnDragLeave() {}

BOOL CThumbView::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint) {
    // Everything is checked before anything changes.
    if (m_dragging || !data)
        return FALSE;
    std::vector<std::string> files;
    if (HGLOBAL drop = data->GetGlobalData(CF_HDROP)) {
        files = ReadDropFilesBlock(::GlobalLock(drop), ::GlobalSize(drop));
        ::GlobalUnlock(drop);
        ::GlobalFree(drop);
    } else if (HGLOBAL ids = data->GetGlobalData(ShellIdListFormat())) {
        files = FilesOfShellIdList(BytesOfGlobal(ids));
        ::GlobalFree(ids);
    } else {
        return FALSE;
    }
    if (files.empty())
        return FALSE;
    ViewTransferKind kind;
    switch (effect) {
    case DROPEFFECT_COPY:
        kind = ViewTransferKind::Copy;
        break;
    case DROPEFFECT_MOVE:
        kind = ViewTransferKind::Move;
        break;
    case DROPEFFECT_LINK:
        kind = ViewTransferKind::Link;
        break;
    default:
        return TRUE;
    }
    IViewTransfer* transfer = GetViewTransfer();
    if (!transfer)
        return FALSE;
    PauseEngine();
    const int result = transfer->Transfer(kind, files, GetCurrentFolder(), true);
    if (result == 0)
        transfer->RefreshTree(kind == ViewTransferKind::Move);
    ResumeEngine();
    ListChanged();
    return TRUE;
}
