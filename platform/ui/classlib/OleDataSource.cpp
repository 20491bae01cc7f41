#include "platform/ui/classlib/OleDataSource.h"

#include "platform/base/Memory.h"
#include "platform/ui/classlib/OleDropSource.h"
#include "platform/ui/classlib/Wnd.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/Window.h"
#include "platform/ui/system/WindowStyles.h"

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block, LPFORMATETC formatEtc) {
    if (!block)
        return;
    if (formatEtc && (!(formatEtc->tymed & TYMED_HGLOBAL) || formatEtc->dwAspect != DVASPECT_CONTENT))
        return;
    if (data_.SetGlobal(format, block))
        GlobalFree(block);
}

void COleDataSource::Empty() {
    data_ = DataObject();
}

namespace {

// The drop source's answers, asked by the window system's drag loop.
class SourceAdapter : public DropSource {
  public:
    explicit SourceAdapter(COleDropSource& s) : s_(s) {}
    HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override { return s_.QueryContinueDrag(escape, keys); }
    HRESULT GiveFeedback(DWORD effect) override { return s_.GiveFeedback(effect); }

  private:
    COleDropSource& s_;
};

} // namespace

DROPEFFECT COleDataSource::DoDragDrop(DWORD effects, const RECT* startRect, COleDropSource* dropSource) {
    COleDropSource defaultSource;
    COleDropSource& source = dropSource ? *dropSource : defaultSource;
    POINT at{};
    ::GetCursorPos(&at);
    if (startRect) {
        source.m_rectStartDrag = *startRect;
    } else {
        const int dx = ::GetSystemMetrics(SM_CXDRAG), dy = ::GetSystemMetrics(SM_CYDRAG);
        source.m_rectStartDrag = RECT{at.x - dx, at.y - dy, at.x + dx + 1, at.y + dy + 1};
    }
    HWND from = ::GetCapture() ? ::GetCapture() : ::WindowFromPoint(at);
    if (!source.OnBeginDrag(from ? CWnd::FromHandle(from) : nullptr))
        return DROPEFFECT_NONE;
    SourceAdapter adapter(source);
    DWORD effect = DROPEFFECT_NONE;
    if (::DoDragDrop(&data_, &adapter, effects, &effect) != DRAGDROP_S_DROP)
        return DROPEFFECT_NONE;
    return effect;
}

void COleDataSource::SetClipboard() {
    if (!::OpenClipboard(nullptr))
        return;
    ::EmptyClipboard();
    for (UINT f : data_.Formats())
        if (HGLOBAL h = data_.GetGlobal(f); h && !::SetClipboardData(f, h))
            GlobalFree(h);
    ::CloseClipboard();
}

void COleDataSource::FlushClipboard() {
    ::FlushClipboard();
}
