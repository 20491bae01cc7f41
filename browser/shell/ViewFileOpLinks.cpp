#include "browser/shell/ViewFileOpLinks.h"

#include "browser/views/ItemStore.h"
#include "browser/views/ViewFileCommands.h"
#include "platform/base/Strings.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/system/Clipboard.h"

IViewCommandSite* CViewFileOpLinks::View() const {
    return m_frame ? dynamic_cast<IViewCommandSite*>(m_frame->GetActiveView()) : nullptr;
}

std::string CViewFileOpLinks::GetCurrentFolder() {
    IViewCommandSite* view = View();
    return view ? view->GetCurrentFolder() : std::string();
}

bool CViewFileOpLinks::HasItemNamed(const std::string& name) {
    IViewCommandSite* view = View();
    CItemStore* store = view ? view->GetItemStore() : nullptr;
    if (!store)
        return false;
    CSingleLock lock(&store->GetLock(), TRUE);
    for (auto& [id, item] : store->GetItems())
        if (item && CompareNoCase(item->name, name) == 0)
            return true;
    return false;
}

void CViewFileOpLinks::AddFile(const std::string& name) {
    if (IViewCommandSite* view = View())
        view->AddFileItem(name);
}

std::vector<std::string> CViewFileOpLinks::GetFileList() {
    ClipboardFileList list;
    CViewFileCommands::ReadClipboard(list);
    return list.files;
}

void CViewFileOpLinks::Empty(HWND owner) {
    if (::OpenClipboard(owner)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}
