// The thumbnail view's commands, as the main frame calls them.
#include "browser/views/ThumbView.h"

#include "browser/images/ImageFiles.h"
#include "browser/images/ImageLibraries.h"
#include "browser/images/PathUtil.h"
#include "browser/views/FilePropSheet.h"
#include "platform/base/DesktopWallpaper.h"
#include "platform/base/Files.h"
#include "platform/base/Memory.h"
#include "platform/base/Strings.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PrintInfo.h"
#include "platform/ui/system/MessageBox.h"

#include "platform/ui/system/Window.h"
#include <cstring>

int CThumbView::OnEditCopy() {
    return m_commands.Copy();
}

int CThumbView::OnEditCut() {
    return m_commands.Cut();
}

void CThumbView::OnEditPaste() {
    m_commands.Paste();
}

void CThumbView::DeleteSelected() {
    m_commands.DeleteSelected();
}

int CThumbView::CountSelected() {
    return m_commands.CountSelected();
}

void CThumbView::ClearSearchMarks() {
    CItemStore& store = m_list.GetStore();
    store.ClearMarks();
    if (GetFilter() == kFilterFound)
        store.ApplyFilter(kFilterFound);
    ListChanged();
}

void CThumbView::StartRavendel(int type) {
    m_commands.StartRavendel(type, GetMainWindow());
}

void CThumbView::ReopenFolder() {
    OpenFolder(GetCurrentFolder());
}

HWND CThumbView::GetMainWindow() {
    CWnd* frame = GetParentFrame();
    return frame ? frame->GetSafeHwnd() : GetSafeHwnd();
}

void CThumbView::ListChanged() {
    if (!m_list.GetSafeHwnd())
        return;
    m_list.UpdateScrollBar();
    m_list.Redraw();
}

void CThumbView::PauseEngine() {
    if (!m_enginePaused && m_engine.IsRunning()) {
        m_engine.Pause(TRUE);
        m_enginePaused = TRUE;
    }
}

void CThumbView::ResumeEngine() {
    if (m_enginePaused) {
        m_engine.Pause(FALSE);
        m_enginePaused = FALSE;
    }
}

// The first selected item in the shown order, opened as a double click opens it, except
// that the program is started without the item's folder as its working folder.
void CThumbView::OpenWithProgram() {
    const int first = FirstSelectedShown(false);
    if (first != -1)
        OpenItem(first, false);
}

void CThumbView::ShowPrintOrder() {
    if (m_printing)
        m_printing->ShowPrintOrder();
}

void CThumbView::OnPrintCommand(UINT id) {
    if (m_printing)
        m_printing->OnPrintCommand(id);
}

BOOL CThumbView::OnPreparePrinting(CPrintInfo* info) {
    if (info && info->m_bPreview && info->m_pPD && m_printing && m_printing->GetPrintDevMode())
        info->m_pPD->m_pd.hDevMode = m_printing->GetPrintDevMode();
    return DoPreparePrinting(info);
}

void CThumbView::OnEndPrinting(HDC, CPrintInfo* info) {
    // The kept block is the print manager's, not the print information's.
    if (info && info->m_pPD && m_printing && info->m_pPD->m_pd.hDevMode == m_printing->GetPrintDevMode())
        info->m_pPD->m_pd.hDevMode = nullptr;
}

BOOL CThumbView::CanSetWallpaper() {
    return CanSetDesktopWallpaper() ? TRUE : FALSE;
}

// The shown index of the first selected item, or -1; `deselectOthers`: the items selected
// after it are deselected.
int CThumbView::FirstSelectedShown(bool deselectOthers) {
    int first = -1;
    CItemStore& store = m_list.GetStore();
    CSingleLock lock(&store.GetLock(), TRUE);
    int index = 0;
    for (int32_t id : store.GetShown()) {
        CItemInfo* item = store.GetItem(id);
        if (item && (item->flags & kItemSelected)) {
            if (first == -1)
                first = index;
            else if (deselectOthers)
                item->flags &= ~kItemSelected;
            else
                break;
        }
        ++index;
    }
    return first;
}

void CThumbView::RenameFirstSelected() {
    // The first selected item stays selected, the others are deselected.
    const int first = FirstSelectedShown(true);
    m_list.Redraw();
    if (first == -1)
        return;
    if (m_rename)
        m_rename(first);
    else
        RenameAt(first);
    m_renameIndex = -1;
}

namespace {

// The last four characters of a name, lower-cased ("" when shorter).
std::string Extension4(const std::string& name) {
    if (name.size() < 4)
        return {};
    std::string e = name.substr(name.size() - 4);
    for (char& c : e)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return e;
}

std::string ResourceText(UINT id) {
    std::string text;
    LoadString(AfxGetResourceHandle(), id, text);
    return text;
}

} // namespace

std::vector<std::pair<int, std::string>> CThumbView::SelectedItems() {
    std::vector<std::pair<int, std::string>> out;
    CItemStore& store = m_list.GetStore();
    CSingleLock lock(&store.GetLock(), TRUE);
    int index = 0;
    for (int32_t id : store.GetShown()) {
        if (CItemInfo* item = store.GetItem(id); item && (item->flags & kItemSelected))
            out.emplace_back(index, item->name);
        ++index;
    }
    return out;
}

int CThumbView::ShownIndexOf(const std::string& name) {
    CItemStore& store = m_list.GetStore();
    CSingleLock lock(&store.GetLock(), TRUE);
    int index = 0;
    for (int32_t id : store.GetShown()) {
        if (CItemInfo* item = store.GetItem(id); item && item->name == name)
            return index;
        ++index;
    }
    return -1;
}

void CThumbView::ConvertFormat(int mode) {
    const std::string caption = ResourceText(21012);
    const DvFilterRecord filter;
    for (const auto& [ignored, name] : SelectedItems()) {
        const std::string ext = Extension4(name);
        if (ext != ".bmp" && ext != ".jpg" && ext != ".dvf" && ext != ".ttl")
            continue;
        const std::string source = JoinPath(m_folder, name);
        const std::string target = source.substr(0, source.size() - 4) + (mode == 0 ? ".bmp" : ".jpg");
        char buffer[kConvertPathBytes] = {};
        if (target.size() >= sizeof buffer)
            continue;
        std::memcpy(buffer, target.c_str(), target.size());
        // What was there before the converter ran is the user's, whatever the result.
        const bool targetExisted = PathExists(target);
        const WORD result = ConvertImage(source, buffer, mode, &filter);
        buffer[sizeof buffer - 1] = '\0';
        const std::string written = buffer;
        if (result == 0) {
            // A picture converted onto itself is the item it was.
            const std::string newName = LastComponent(written);
            if (written != source && ParentFolder(written) == m_folder && ShownIndexOf(newName) == -1) {
                const int at = ShownIndexOf(name);
                AddFile(newName, TRUE, at < 0 ? -1 : at + 1);
            }
            ListChanged();
        } else if (result == 2 || result == 3) {
            ::MessageBox(GetMainWindow(), "ファイルフォーマットが不正です。", caption.c_str(), MB_OK);
        } else if (result == kConvertLibraryMissing) {
            ::MessageBox(GetMainWindow(), ResourceText(mode == 1 ? 20037 : 20031).c_str(), caption.c_str(),
                         MB_OK);
            if (!targetExisted && target != source)
                RemoveOwnFile(target);
            break;
        }
    }
    ListChanged();
}

void CThumbView::RotateSelected(int turn) {
    for (const auto& [index, name] : SelectedItems()) {
        const std::string ext = Extension4(name);
        const std::string path = JoinPath(m_folder, name);
        if (ext == ".bmp") {
            HGLOBAL dib = DibLoadBmpFile(path);
            if (!dib)
                return; // the file cannot be read: the command stops here
            HGLOBAL turned = RotateDib(dib, turn);
            // The writer replaces the file only with a complete picture: a full disk leaves
            // the original as it was.
            if (turned && DibSaveBmpFile(path, turned, TRUE, nullptr))
                RefreshFiles(ShownIndexOf(name), path, kRefreshPicture);
            ::GlobalFree(turned);
            ::GlobalFree(dib);
        } else if (ext == ".jpg") {
            HGLOBAL rotated = nullptr, decoded = nullptr;
            const std::string done = RotateJpegFile(path, turn, &rotated, &decoded);
            ::GlobalFree(rotated);
            ::GlobalFree(decoded);
            if (!done.empty())
                RefreshFiles(ShownIndexOf(name), done, kRefreshPicture);
        }
        (void)index;
    }
    ListChanged();
}

void CThumbView::SetAsWallpaper() {
    const auto selected = SelectedItems();
    if (selected.empty()) {
        m_list.Redraw();
        return;
    }
    const std::string name = selected.front().second;
    const std::string ext = Extension4(name);
    const std::string source = JoinPath(m_folder, name);
    const std::string folder = GetProgramDataFolder();
    const std::string wallpaper = folder + "/ZBK_WALL.BMP";
    if (ext == ".bmp") {
        std::vector<uint8_t> bytes;
        if (ReadFileBytes(source, bytes, size_t(1) << 30) == FileError::None)
            ReplaceFileAtomically(wallpaper, bytes);
    } else if (ext == ".jpg" || ext == ".dvf" || ext == ".ttl") {
        // Converted beside the wallpaper under a name of its own, then put in its place: a
        // conversion that fails keeps the old wallpaper file.
        const std::string target = folder + "/ZBK_WALL_NEW.bmp";
        char buffer[kConvertPathBytes] = {};
        std::memcpy(buffer, target.c_str(), target.size());
        const DvFilterRecord filter;
        if (ConvertImage(source, buffer, 0, &filter) == 0) {
            buffer[sizeof buffer - 1] = '\0';
            const std::string written = buffer;
            if (ParentFolder(written) == folder && ::rename(written.c_str(), wallpaper.c_str()) != 0)
                RemoveOwnFile(written);
        }
    } else {
        return;
    }
    if (PathExists(wallpaper))
        SetDesktopWallpaper(wallpaper);
    ListChanged();
}

void CThumbView::SearchByName() {
    RunListSearch(1);
}

void CThumbView::SearchByDate() {
    RunListSearch(0);
}

void CThumbView::ShowProperties() {
    // The first selected item in shown order.
    int32_t id = -1;
    {
        CItemStore& store = m_list.GetStore();
        CSingleLock lock(&store.GetLock(), TRUE);
        for (int32_t shown : store.GetShown())
            if (CItemInfo* item = store.GetItem(shown); item && (item->flags & kItemSelected)) {
                id = shown;
                break;
            }
    }
    if (id != -1)
        CFilePropSheet::ShowFileProperties(m_list.GetStore(), m_folder, id, this);
}
