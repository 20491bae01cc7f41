#include "browser/shell/ToolDropTarget.h"

#include "platform/base/Memory.h"
#include "platform/gfx/Rects.h"
#include "platform/ui/classlib/Wnd.h"
#include "platform/ui/system/Clipboard.h"

BOOL CToolDropTarget::Register(CWnd* owner) {
    m_owner = owner;
    return COleDropTarget::Register(owner);
}

void CToolDropTarget::SetRect(int index, const RECT& rect) {
    if (index >= 0 && index < kMaxRects)
        m_rects[size_t(index)] = rect;
}

int CToolDropTarget::RectAt(CPoint point) const {
    for (int i = 0; i < kMaxRects; ++i) {
        const RECT& r = m_rects[size_t(i)];
        if (::IsRectEmpty(&r))
            break;
        if (::PtInRect(&r, point))
            return i;
    }
    return -1;
}

DROPEFFECT CToolDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) {
    return OnDragOver(wnd, data, keyState, point);
}

DROPEFFECT CToolDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint point) {
    if (!data || !data->IsDataAvailable(CF_HDROP) || RectAt(point) < 0)
        return DROPEFFECT_NONE;
    return DROPEFFECT_COPY;
}

BOOL CToolDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint point) {
    const int index = RectAt(point);
    if (index < 0 || !data || !m_owner)
        return FALSE;
    HGLOBAL drop = data->GetGlobalData(CF_HDROP);
    if (!drop)
        return FALSE;
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    const UINT code = index == 0 ? kFirstCode : kOtherCode;
    for (UINT i = 0; i < count; ++i) {
        // The whole name: a path cut to a fixed length would name another file.
        const UINT length = DragQueryFile(drop, i, nullptr, 0);
        std::string path(size_t(length) + 1, '\0');
        DragQueryFile(drop, i, path.data(), length + 1);
        path.resize(length);
        if (!path.empty())
            m_owner->SendMessage(WM_PARENTNOTIFY, code, LPARAM(reinterpret_cast<uintptr_t>(path.c_str())));
    }
    ::GlobalFree(drop);
    return TRUE;
}
