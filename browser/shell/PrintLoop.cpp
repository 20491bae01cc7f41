#include "browser/shell/PrintLoop.h"

#include "browser/images/ImageLoader.h"
#include "browser/shell/PrintStatusDlg.h"
#include "browser/views/ItemStore.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/AppMessageBox.h"
#include "platform/ui/classlib/WinApp.h"

#include <optional>

namespace {

constexpr UINT kProgramTitle = 21012;
std::optional<WPARAM> g_quit; // a quit message the abort procedure took from the queue

// Pumps one message; false for the quit message.
bool PumpOne() {
    if (CWinApp* app = AfxGetApp()) {
        if (app->PumpMessage())
            return true;
        g_quit = app->m_msgCur.wParam;
        return false;
    }
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
        g_quit = msg.wParam;
        return false;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
    return true;
}

bool UserAborted() {
    CPrintStatusDlg* dlg = CPrintStatusDlg::GetCurrent();
    return dlg && dlg->m_bUserAbort;
}

} // namespace

int CountSelectedPictures(CItemStore* store) {
    if (!store)
        return 0;
    CSingleLock lock(&store->GetLock(), TRUE);
    int count = 0;
    for (int32_t id : store->GetShown())
        if (const CItemInfo* item = store->GetItem(id);
            item && (item->flags & kItemSelected) && item->kind != kKindOther)
            ++count;
    return count;
}

BOOL PrintAbortProc(HDC, int) {
    MSG msg;
    while (!UserAborted() && !g_quit && ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        if (!PumpOne())
            return FALSE;
    return !UserAborted() && !g_quit;
}

void RepostPrintQuit() {
    if (g_quit) {
        ::PostQuitMessage(int(*g_quit));
        g_quit.reset();
    }
}

std::string LoadProgramTitle() {
    std::string title;
    if (!LoadString(AfxGetResourceHandle(), kProgramTitle, title) || title.empty())
        title = GetAppTitleForMessages();
    return title;
}
