#include "browser/skin/DesignScrollBar.h"

#include "platform/gfx/Gdi.h"
#include "platform/gfx/Rects.h"
#include "platform/ui/classlib/PaintDC.h"

#include <algorithm>
#include <vector>

namespace {

// Every bar watches its owner's size through one hook on the user-interface thread; each
// bar has an entry of its own, so several bars may live at once.
struct Watch {
    HWND bar;
    HWND owner;
};
std::vector<Watch> g_watches;
HHOOK g_hook = nullptr;

LRESULT WatchOwners(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(uintptr_t(lParam));
        if (sent->message == WM_SIZE) {
            std::vector<HWND> bars;
            for (const Watch& w : g_watches)
                if (w.owner == sent->hwnd)
                    bars.push_back(w.bar);
            for (HWND bar : bars)
                if (::IsWindow(bar))
                    ::SendMessage(bar, CDesignScrollBar::kOwnerResized, sent->wParam, sent->lParam);
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

bool StartWatching(HWND bar, HWND owner) {
    if (!g_hook) {
        g_hook = SetWindowsHookEx(WH_CALLWNDPROC, &WatchOwners, nullptr, GetUiThreadId());
        if (!g_hook)
            return false;
    }
    g_watches.push_back(Watch{bar, owner});
    return true;
}

void StopWatching(HWND bar) {
    g_watches.erase(std::remove_if(g_watches.begin(), g_watches.end(), [&](const Watch& w) { return w.bar == bar; }),
                    g_watches.end());
    if (g_watches.empty() && g_hook) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
}

RECT ChildRect(HWND child, HWND parent) {
    RECT r{};
    ::GetWindowRect(child, &r);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ::ScreenToClient(parent, &tl);
    ::ScreenToClient(parent, &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}

} // namespace

BEGIN_MESSAGE_MAP(CDesignScrollBar, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_MOUSEWHEEL()
ON_MESSAGE(kThumbDragged, OnThumbDragged)
ON_MESSAGE(kThumbReleased, OnThumbReleased)
ON_MESSAGE(kOwnerResized, OnOwnerResized)
END_MESSAGE_MAP()

CDesignScrollBar::~CDesignScrollBar() {
    if (m_watching)
        StopWatching(m_hWnd);
    DestroyParts();
}

BOOL CDesignScrollBar::Create(UINT styleFlags, const RECT& rect, CWnd* owner, UINT id) {
    if (!owner)
        return FALSE;
    m_owner = owner;
    m_styleFlags = styleFlags;
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, owner, id);
}

void CDesignScrollBar::DestroyParts() {
    for (CDesignButton* part : {static_cast<CDesignButton*>(m_first.get()), static_cast<CDesignButton*>(m_second.get()),
                                static_cast<CDesignButton*>(m_thumb.get())})
        if (part && ::IsWindow(part->GetSafeHwnd()))
            part->DestroyWindow();
    m_first.reset();
    m_second.reset();
    m_thumb.reset();
}

BOOL CDesignScrollBar::CreateParts(HINSTANCE module, UINT track, const UINT firstArrow[4],
                                   const UINT secondArrow[4], const UINT thumb[4]) {
    if (!GetSafeHwnd() || m_first)
        return FALSE;
    const RECT start{0, 0, 69, 16};
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    auto make = [&](CDesignButton& b, UINT id, const UINT ids[4]) {
        if (!b.Create("", style, start, this, id) || !b.LoadBitmaps(module, ids))
            return false;
        b.SizeToContent();
        return true;
    };
    m_first = std::make_unique<CDesignButton>();
    m_second = std::make_unique<CDesignButton>();
    m_thumb = std::make_unique<CDesignThumb>();
    m_thumb->m_bar = this;
    m_thumb->m_hoverHighlight = m_slideShowStyle;
    // A bar whose parts cannot all be made keeps none: the caller gets FALSE and may
    // destroy the bar as usual.
    if (!make(*m_first, kFirstArrowId, firstArrow) || !make(*m_second, kSecondArrowId, secondArrow) ||
        !make(*m_thumb, kThumbId, thumb) || !m_track.LoadBitmap(module, track)) {
        DestroyParts();
        m_track.DeleteObject();
        return FALSE;
    }
    Layout();
    if (!m_watching)
        m_watching = StartWatching(m_hWnd, m_owner->GetSafeHwnd());
    return TRUE;
}

void CDesignScrollBar::SetSlideShowStyle(bool on) {
    m_slideShowStyle = on;
    if (m_thumb)
        m_thumb->m_hoverHighlight = on;
}

void CDesignScrollBar::Layout() {
    if (!m_first || !m_second || !m_thumb)
        return;
    m_firstRect = ChildRect(m_first->GetSafeHwnd(), m_hWnd);
    m_secondRect = ChildRect(m_second->GetSafeHwnd(), m_hWnd);
    m_thumbRect = ChildRect(m_thumb->GetSafeHwnd(), m_hWnd);
    const int firstW = m_firstRect.right - m_firstRect.left, firstH = m_firstRect.bottom - m_firstRect.top;
    const int secondW = m_secondRect.right - m_secondRect.left, secondH = m_secondRect.bottom - m_secondRect.top;
    const int thumbW = m_thumbRect.right - m_thumbRect.left, thumbH = m_thumbRect.bottom - m_thumbRect.top;
    RECT bar = ChildRect(m_hWnd, m_owner->GetSafeHwnd());
    if (m_styleFlags & kAttachToOwner) {
        RECT owner{};
        m_owner->GetClientRect(&owner);
        if (Vertical())
            bar = RECT{owner.right - firstW, 0, owner.right, owner.bottom};
        else
            bar = RECT{0, owner.bottom - firstH, owner.right, owner.bottom};
        m_attached = true;
    }
    if (Vertical()) {
        bar.right = bar.left + firstW;
        const int height = bar.bottom - bar.top;
        m_thumbMin = firstH;
        m_thumbMax = height - secondH - thumbH;
        m_secondRect = RECT{0, height - secondH, secondW, height};
    } else {
        bar.bottom = bar.top + firstH;
        const int width = bar.right - bar.left;
        m_thumbMin = firstW;
        m_thumbMax = width - secondW - thumbW;
        m_secondRect = RECT{width - secondW, 0, width, secondH};
    }
    // A bar too short for its thumb draws the thumb at the start, as a full bar.
    m_thumbMax = std::max(m_thumbMax, m_thumbMin);
    SetWindowPos(nullptr, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    m_second->SetWindowPos(nullptr, m_secondRect.left, m_secondRect.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetPos(m_pos, FALSE);
}

void CDesignScrollBar::PlaceThumb(int along) {
    const int w = m_thumbRect.right - m_thumbRect.left, h = m_thumbRect.bottom - m_thumbRect.top;
    if (Vertical())
        m_thumbRect = RECT{m_thumbRect.left, along, m_thumbRect.left + w, along + h};
    else
        m_thumbRect = RECT{along, m_thumbRect.top, along + w, m_thumbRect.top + h};
    if (m_thumb)
        m_thumb->SetWindowPos(nullptr, m_thumbRect.left, m_thumbRect.top, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDesignScrollBar::SetRange(int minimum, int maximum, BOOL redraw) {
    m_min = minimum;
    m_max = std::max(maximum, minimum);
    Layout();
    if (redraw)
        Invalidate(TRUE);
}

void CDesignScrollBar::GetRange(int* minimum, int* maximum) const {
    if (minimum)
        *minimum = m_min;
    if (maximum)
        *maximum = m_max;
}

int CDesignScrollBar::SetPos(int position, BOOL redraw) {
    if (position < 0)
        return position;
    const int previous = m_pos;
    m_pos = std::clamp(position, m_min, m_max);
    const RECT before = m_thumbRect;
    int along = m_thumbMin;
    if (m_max != m_min)
        along += int(int64_t(m_pos) * (m_thumbMax - m_thumbMin) / (m_max - m_min));
    PlaceThumb(along);
    if (m_slideShowStyle && GetSafeHwnd()) {
        InvalidateRect(&before, TRUE);
        UpdateWindow();
    } else if (redraw) {
        Invalidate(TRUE);
    }
    return previous;
}

void CDesignScrollBar::Show(BOOL show) {
    ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDesignScrollBar::Notify(int code, int position) {
    if (!m_owner)
        return;
    m_owner->SendMessage(Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
                         LPARAM(uintptr_t(m_hWnd)));
}

void CDesignScrollBar::NotifyPart(int part) {
    switch (part) {
    case kFirstArrow:
        Notify(SB_LINEUP);
        break;
    case kSecondArrow:
        Notify(SB_LINEDOWN);
        break;
    case kTrackBefore:
        Notify(SB_PAGEUP);
        break;
    case kTrackAfter:
        Notify(SB_PAGEDOWN);
        break;
    }
}

BOOL CDesignScrollBar::PreTranslateMessage(MSG* msg) {
    const bool press = msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK;
    if ((press || msg->message == WM_LBUTTONUP) && m_first && m_second && m_thumb) {
        HWND target = msg->hwnd;
        if (target == m_hWnd || target == m_first->GetSafeHwnd() || target == m_second->GetSafeHwnd() ||
            target == m_thumb->GetSafeHwnd()) {
            if (!press) {
                m_pressed = kNone;
                if (m_repeatTimer) {
                    KillTimer(kRepeatTimer);
                    m_repeatTimer = 0;
                }
            } else if (target == m_thumb->GetSafeHwnd()) {
                Notify(SB_THUMBPOSITION, m_pos);
            } else {
                if (target == m_first->GetSafeHwnd()) {
                    m_pressed = kFirstArrow;
                } else if (target == m_second->GetSafeHwnd()) {
                    m_pressed = kSecondArrow;
                } else {
                    POINT p{short(LOWORD(msg->lParam)), short(HIWORD(msg->lParam))};
                    const bool before = Vertical() ? p.y < m_thumbRect.top : p.x < m_thumbRect.left;
                    m_pressed = before ? kTrackBefore : kTrackAfter;
                }
                NotifyPart(m_pressed);
                if (!m_repeatTimer)
                    m_repeatTimer = int(SetTimer(kRepeatTimer, kRepeatPeriodMs));
            }
        }
    }
    return CWnd::PreTranslateMessage(msg);
}

void CDesignScrollBar::OnTimer(UINT_PTR id) {
    if (id != kRepeatTimer) {
        CWnd::OnTimer(id);
        return;
    }
    RECT bar{};
    GetWindowRect(&bar);
    RECT thumb = m_thumbRect;
    ClientToScreen(&thumb);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (m_pressed == kNone || !::PtInRect(&bar, cursor) || ::PtInRect(&thumb, cursor)) {
        KillTimer(kRepeatTimer);
        m_repeatTimer = 0;
        return;
    }
    NotifyPart(m_pressed);
}

LRESULT CDesignScrollBar::OnThumbDragged(WPARAM, LPARAM lParam) {
    if (!m_thumb)
        return 0;
    const int thumbW = m_thumbRect.right - m_thumbRect.left, thumbH = m_thumbRect.bottom - m_thumbRect.top;
    // Points left of or above the thumb arrive as large unsigned numbers: they count as 0.
    unsigned x = LOWORD(lParam), y = HIWORD(lParam);
    if (x > unsigned(thumbW + CDesignThumb::kDragSlack))
        x = 0;
    if (y > unsigned(thumbH + CDesignThumb::kDragSlack))
        y = 0;
    POINT p{int(x), int(y)};
    m_thumb->ClientToScreen(&p);
    p.x -= m_thumb->m_press.x;
    p.y -= m_thumb->m_press.y;
    ScreenToClient(&p);
    const int along = std::clamp(int(Vertical() ? p.y : p.x), m_thumbMin, m_thumbMax);
    PlaceThumb(along);
    int position = m_min;
    // An empty thumb range leaves nothing to drag: the position is the minimum.
    if (m_thumbMax > m_thumbMin)
        position = int(double(along - m_thumbMin) / double(m_thumbMax - m_thumbMin) * double(m_max - m_min));
    position = std::clamp(position, m_min, m_max);
    if (position != m_pos) {
        m_pos = position;
        Notify(SB_THUMBTRACK, m_pos);
    }
    return 0;
}

LRESULT CDesignScrollBar::OnThumbReleased(WPARAM, LPARAM) {
    Notify(SB_THUMBPOSITION, m_pos);
    return 0;
}

LRESULT CDesignScrollBar::OnOwnerResized(WPARAM, LPARAM) {
    if (m_first && m_second && m_thumb)
        Layout();
    return 0;
}

BOOL CDesignScrollBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The parts' own clicks mean nothing: the presses were seen before they reached them.
    UINT id = LOWORD(wParam);
    if (id == kFirstArrowId || id == kSecondArrowId || id == kThumbId)
        return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

void CDesignScrollBar::OnPaint() {
    CPaintDC dc(this);
    if (!m_track.GetSafeHandle())
        return;
    RECT r{};
    GetClientRect(&r);
    SIZE s = m_track.GetSize();
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, m_track.GetSafeHandle());
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, r.right, r.bottom, memory, 0, 0, s.cx, s.cy, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
    SelectObject(memory, old);
    DeleteDC(memory);
}

BOOL CDesignScrollBar::OnEraseBkgnd(HDC) {
    return TRUE;
}

BOOL CDesignScrollBar::OnMouseWheel(UINT flags, short delta, CPoint point) {
    if (m_slideShowStyle && m_owner) {
        m_owner->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(flags, WORD(delta)), MAKELPARAM(point.x, point.y));
        return TRUE;
    }
    return CWnd::OnMouseWheel(flags, delta, point);
}

void CDesignScrollBar::OnDestroy() {
    if (m_watching) {
        StopWatching(m_hWnd);
        m_watching = false;
    }
    if (m_repeatTimer) {
        KillTimer(kRepeatTimer);
        m_repeatTimer = 0;
    }
    CWnd::OnDestroy();
}
