#include "browser/shell/PrintJob.h"

#include "browser/images/Dib.h"
#include "browser/images/PathUtil.h"
#include "browser/images/ThumbnailEngine.h"
#include "browser/shell/PrintJobView.h"
#include "browser/views/ItemStore.h"
#include "platform/base/FileAttributes.h"

namespace {
constexpr int32_t kProbeBox = 64;
} // namespace

CPrintJob::CPrintJob(const PrintJobParams& params)
    : m_pStore(params.view ? params.view->GetItemStore() : nullptr), m_folder(params.folder),
      m_pView(params.view) {}

void CPrintJob::SetPrintMapping(HDC dc) {
    m_nOldMapMode = ::SetMapMode(dc, MM_ISOTROPIC);
    ::SetWindowExtEx(dc, 3000, 3000, nullptr);
    ::SetViewportExtEx(dc, 3000, 3000, nullptr);
    ::SetWindowOrgEx(dc, 0, 0, nullptr);
    ::SetViewportOrgEx(dc, 0, 0, nullptr);
}

BOOL CPrintJob::LoadFullPicture(CThumbnailEngine& engine, const CItemInfo& item, ThumbItemInfo& out) {
    if (item.name.empty())
        return FALSE;
    const DWORD attributes = ::GetFileAttributes(JoinPath(m_folder, item.name));
    ScanRequest request;
    request.folder = m_folder;
    request.cellWidth = item.thumbnail ? item.thumbnail->width : 0;
    request.cellHeight = item.thumbnail ? item.thumbnail->height : 0;
    if (request.cellWidth <= 0 || request.cellHeight <= 0) {
        // The picture's size is not recorded yet (its thumbnail is still to be made): a
        // first load into a small box tells the size the loader reports.
        request.cellWidth = request.cellHeight = kProbeBox;
        if (engine.MakeItem(item.name, attributes, &request) != kItemMade)
            return FALSE;
        ThumbItemInfo probe;
        engine.GetItemInfo(probe);
        if (probe.thumbnail)
            DibFree(probe.thumbnail);
        engine.ResetItemInfo();
        request.cellWidth = probe.width;
        request.cellHeight = probe.height;
        if (request.cellWidth <= 0 || request.cellHeight <= 0)
            return FALSE;
    }
    if (engine.MakeItem(item.name, attributes, &request) != kItemMade)
        return FALSE;
    engine.GetItemInfo(out);
    if (!out.thumbnail) {
        engine.ResetItemInfo();
        return FALSE;
    }
    return TRUE;
}
