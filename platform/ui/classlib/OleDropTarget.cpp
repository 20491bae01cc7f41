#include "platform/ui/classlib/OleDropTarget.h"

#include "platform/ui/classlib/View.h"
#include "platform/ui/classlib/Wnd.h"
#include "platform/ui/system/Window.h"

// What the window system's drag calls, turned into the virtuals.
class COleDropTarget::Adapter : public DropTarget {
  public:
    explicit Adapter(COleDropTarget& t) : t_(t) {}

    HRESULT DragEnter(DataObject* data, DWORD keys, POINT pt, DWORD* effect) override {
        t_.data_.Attach(data);
        CWnd* wnd = Wnd();
        *effect = wnd ? t_.OnDragEnter(wnd, &t_.data_, keys, Client(pt)) & *effect : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT DragOver(DWORD keys, POINT pt, DWORD* effect) override {
        CWnd* wnd = Wnd();
        *effect = wnd && t_.data_.Data() ? t_.OnDragOver(wnd, &t_.data_, keys, Client(pt)) & *effect
                                        : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT DragLeave() override {
        if (CWnd* wnd = Wnd())
            t_.OnDragLeave(wnd);
        t_.data_.Release();
        return S_OK;
    }
    HRESULT Drop(DataObject* data, DWORD keys, POINT pt, DWORD* effect) override {
        t_.data_.Attach(data);
        CWnd* wnd = Wnd();
        const DWORD allowed = *effect;
        DWORD result = DROPEFFECT_NONE;
        if (wnd) {
            const CPoint at = Client(pt);
            const DROPEFFECT dropDefault = t_.OnDragOver(wnd, &t_.data_, keys, at) & allowed;
            const DROPEFFECT taken = t_.OnDropEx(wnd, &t_.data_, dropDefault, allowed, at);
            if (taken != DROPEFFECT(-1))
                result = taken & allowed;
            else if (dropDefault != DROPEFFECT_NONE && t_.OnDrop(wnd, &t_.data_, dropDefault, at))
                result = dropDefault;
        }
        t_.data_.Release();
        *effect = result;
        return S_OK;
    }

  private:
    CWnd* Wnd() const { return ::IsWindow(t_.m_hWnd) ? CWnd::FromHandle(t_.m_hWnd) : nullptr; }
    CPoint Client(POINT pt) const {
        ::ScreenToClient(t_.m_hWnd, &pt);
        return CPoint(pt.x, pt.y);
    }
    COleDropTarget& t_;
};

COleDropTarget::COleDropTarget() : adapter_(std::make_unique<Adapter>(*this)) {}

COleDropTarget::~COleDropTarget() {
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* wnd) {
    if (!wnd || !::IsWindow(wnd->GetSafeHwnd()) || m_hWnd)
        return FALSE;
    if (::RegisterDragDrop(wnd->GetSafeHwnd(), adapter_.get()) != S_OK)
        return FALSE;
    m_hWnd = wnd->GetSafeHwnd();
    return TRUE;
}

void COleDropTarget::Revoke() {
    if (m_hWnd && ::IsWindow(m_hWnd) && ::GetDropTarget(m_hWnd) == adapter_.get())
        ::RevokeDragDrop(m_hWnd);
    m_hWnd = nullptr;
    data_.Release();
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) {
    if (auto* view = dynamic_cast<CView*>(wnd))
        return view->OnDragEnter(data, keyState, point);
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) {
    if (auto* view = dynamic_cast<CView*>(wnd))
        return view->OnDragOver(data, keyState, point);
    return DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd* wnd) {
    if (auto* view = dynamic_cast<CView*>(wnd))
        view->OnDragLeave();
}

BOOL COleDropTarget::OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) {
    if (auto* view = dynamic_cast<CView*>(wnd))
        return view->OnDrop(data, effect, point);
    return FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                    CPoint point) {
    if (auto* view = dynamic_cast<CView*>(wnd))
        return view->OnDropEx(data, dropDefault, dropList, point);
    return DROPEFFECT(-1);
}
