#include "platform/ui/controls/HeaderControl.h"

// The header class: a row of column items with text, format and lParam, owner-drawn items,
// clicks (HDS_BUTTONS) and dividers the user drags to resize a column or double-clicks.
// Every change of an item is offered with HDN_ITEMCHANGING (a nonzero answer refuses it)
// and reported with HDN_ITEMCHANGED.
#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlBase.h"
#include "platform/ui/controls/ControlLook.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace ui {

namespace {

constexpr int kDividerGrip = 4;

struct Column {
    int width = 100;
    std::string text;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM lParam = 0;
    int image = 0;
    HBITMAP bitmap = nullptr;
};

class HeaderControl : public ControlBase {
  public:
    using ControlBase::ControlBase;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case HDM_GETITEMCOUNT:
            return LRESULT(columns_.size());
        case HDM_INSERTITEM: {
            auto* item = reinterpret_cast<const HDITEM*>(lParam);
            if (!item)
                return -1;
            int at = std::clamp(int(int32_t(wParam)), 0, int(columns_.size()));
            Column c;
            Apply(c, *item);
            columns_.insert(columns_.begin() + at, c);
            Redraw();
            return at;
        }
        case HDM_DELETEITEM: {
            int i = int(int32_t(wParam));
            if (!Valid(i))
                return FALSE;
            columns_.erase(columns_.begin() + i);
            Redraw();
            return TRUE;
        }
        case HDM_GETITEM: {
            int i = int(int32_t(wParam));
            auto* item = reinterpret_cast<HDITEM*>(lParam);
            if (!Valid(i) || !item)
                return FALSE;
            Fill(columns_[size_t(i)], *item, i);
            return TRUE;
        }
        case HDM_SETITEM: {
            int i = int(int32_t(wParam));
            auto* item = reinterpret_cast<const HDITEM*>(lParam);
            if (!Valid(i) || !item)
                return FALSE;
            HDITEM offered = *item;
            if (NotifyItem(HDN_ITEMCHANGING, i, &offered))
                return FALSE;
            if (!Valid(i))
                return FALSE;
            Apply(columns_[size_t(i)], *item);
            Redraw();
            HDITEM done = *item;
            NotifyItem(HDN_ITEMCHANGED, i, &done);
            return TRUE;
        }
        case HDM_GETITEMRECT: {
            int i = int(int32_t(wParam));
            if (!Valid(i) || !lParam)
                return FALSE;
            *reinterpret_cast<RECT*>(lParam) = ItemRect(i);
            return TRUE;
        }
        case HDM_LAYOUT: {
            auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
            if (!layout || !layout->prc || !layout->pwpos)
                return FALSE;
            int h = (Style() & HDS_HIDDEN) ? 0 : look::LineHeight(Font()) + 8;
            RECT* r = layout->prc;
            layout->pwpos->hwnd = hwnd_;
            layout->pwpos->hwndInsertAfter = nullptr;
            layout->pwpos->x = r->left;
            layout->pwpos->y = r->top;
            layout->pwpos->cx = r->right - r->left;
            layout->pwpos->cy = h;
            layout->pwpos->flags = SWP_NOZORDER;
            r->top += h;
            return TRUE;
        }
        case HDM_HITTEST: {
            auto* hit = reinterpret_cast<HDHITTESTINFO*>(lParam);
            if (!hit)
                return -1;
            int divider = DividerAt(hit->pt.x);
            int item = ItemAt(hit->pt.x);
            RECT c = Client();
            if (hit->pt.y < 0 || hit->pt.y >= c.bottom) {
                hit->flags = HHT_NOWHERE;
                hit->iItem = -1;
            } else if (divider >= 0) {
                hit->flags = HHT_ONDIVIDER;
                hit->iItem = divider;
            } else if (item >= 0) {
                hit->flags = HHT_ONHEADER;
                hit->iItem = item;
            } else {
                hit->flags = HHT_NOWHERE;
                hit->iItem = -1;
            }
            return hit->iItem;
        }
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                POINT p;
                GetCursorPos(&p);
                ScreenToClient(hwnd_, &p);
                if (tracking_ >= 0 || DividerAt(p.x) >= 0) {
                    SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
                    return TRUE;
                }
            }
            return Default(message, wParam, lParam);
        case WM_LBUTTONDOWN: {
            int x = GET_X_LPARAM(lParam);
            int divider = DividerAt(x);
            if (divider >= 0) {
                HDITEM item;
                item.mask = HDI_WIDTH;
                item.cxy = columns_[size_t(divider)].width;
                if (NotifyItem(HDN_BEGINTRACK, divider, &item))
                    return 0;
                tracking_ = divider;
                trackStartWidth_ = columns_[size_t(divider)].width;
                trackGrab_ = x - ItemRect(divider).right;
                SetCapture(hwnd_);
                return 0;
            }
            int i = ItemAt(x);
            if (i >= 0 && (Style() & HDS_BUTTONS)) {
                pressed_ = i;
                pressedInside_ = true;
                SetCapture(hwnd_);
                Redraw();
            }
            return 0;
        }
        case WM_MOUSEMOVE: {
            int x = GET_X_LPARAM(lParam);
            if (tracking_ >= 0 && Valid(tracking_)) {
                int width = std::max(0, x - trackGrab_ - ItemRect(tracking_).left);
                if (width != columns_[size_t(tracking_)].width) {
                    HDITEM item;
                    item.mask = HDI_WIDTH;
                    item.cxy = width;
                    if (!NotifyItem(HDN_TRACK, tracking_, &item) && Valid(tracking_)) {
                        columns_[size_t(tracking_)].width = width;
                        Redraw();
                    }
                }
            } else if (pressed_ >= 0) {
                bool inside = ItemAt(x) == pressed_ && GET_Y_LPARAM(lParam) >= 0 &&
                              GET_Y_LPARAM(lParam) < Client().bottom;
                if (inside != pressedInside_) {
                    pressedInside_ = inside;
                    Redraw();
                }
            }
            return 0;
        }
        case WM_LBUTTONUP:
            if (tracking_ >= 0)
                EndTrack(true);
            else if (pressed_ >= 0) {
                int i = pressed_;
                bool click = pressedInside_;
                pressed_ = -1;
                if (GetCapture() == hwnd_)
                    ReleaseCapture();
                Redraw();
                if (click && Valid(i))
                    NotifyItem(HDN_ITEMCLICK, i, nullptr);
            }
            return 0;
        case WM_LBUTTONDBLCLK: {
            int x = GET_X_LPARAM(lParam);
            int divider = DividerAt(x);
            if (divider >= 0) {
                NotifyItem(HDN_DIVIDERDBLCLICK, divider, nullptr);
                return 0;
            }
            int i = ItemAt(x);
            if (i >= 0)
                NotifyItem(HDN_ITEMDBLCLICK, i, nullptr);
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (HandleFromValue(uintptr_t(lParam)) != hwnd_) {
                if (tracking_ >= 0)
                    EndTrack(false);
                if (pressed_ >= 0) {
                    pressed_ = -1;
                    Redraw();
                }
            }
            return 0;
        case WM_CANCELMODE:
            if (GetCapture() == hwnd_)
                ReleaseCapture();
            return 0;
        default:
            return Default(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc) override {
        RECT c = Client();
        look::Fill(dc, c, GetSysColor(COLOR_BTNFACE));
        int x = 0;
        for (size_t i = 0; i < columns_.size(); ++i) {
            const Column& col = columns_[i];
            RECT r{x, 0, x + col.width, c.bottom};
            x += col.width;
            if (r.right <= r.left)
                continue;
            bool down = int(i) == pressed_ && pressedInside_;
            if (col.fmt & HDF_OWNERDRAW) {
                DRAWITEMSTRUCT dis;
                dis.CtlType = ODT_HEADER;
                dis.CtlID = UINT(Id());
                dis.itemID = UINT(i);
                dis.itemAction = ODA_DRAWENTIRE;
                dis.itemState = down ? ODS_SELECTED : 0;
                dis.hwndItem = hwnd_;
                dis.hDC = dc;
                dis.rcItem = r;
                dis.itemData = ULONG_PTR(col.lParam);
                if (HWND p = Parent())
                    SendMessage(p, WM_DRAWITEM, WPARAM(Id()), LPARAM(reinterpret_cast<uintptr_t>(&dis)));
                continue;
            }
            if (down)
                look::PressedEdge(dc, r);
            else
                look::RaisedEdge(dc, r);
            RECT t{r.left + 6, r.top, r.right - 6, r.bottom};
            if (down)
                OffsetRect(&t, 1, 1);
            UINT align = (col.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                         : (col.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                     : DT_LEFT;
            look::Text(dc, col.text.c_str(), t,
                       align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX,
                       GetSysColor(COLOR_BTNTEXT), Font());
        }
        if (x < c.right)
            look::RaisedEdge(dc, RECT{x, 0, c.right + 2, c.bottom});
    }

  private:
    bool Valid(int i) const { return i >= 0 && i < int(columns_.size()); }

    RECT ItemRect(int i) const {
        int x = 0;
        for (int k = 0; k < i; ++k)
            x += columns_[size_t(k)].width;
        return RECT{x, 0, x + columns_[size_t(i)].width, Client().bottom};
    }

    int ItemAt(int x) const {
        int left = 0;
        for (size_t i = 0; i < columns_.size(); ++i) {
            int right = left + columns_[i].width;
            if (x >= left && x < right)
                return int(i);
            left = right;
        }
        return -1;
    }

    // The item whose right edge (divider) is under x; the last of several zero-width items.
    int DividerAt(int x) const {
        int right = 0, found = -1;
        for (size_t i = 0; i < columns_.size(); ++i) {
            right += columns_[i].width;
            if (x >= right - kDividerGrip && x < right + kDividerGrip)
                found = int(i);
        }
        return found;
    }

    static void Apply(Column& c, const HDITEM& item) {
        if (item.mask & HDI_WIDTH)
            c.width = std::max(0, item.cxy);
        if ((item.mask & HDI_TEXT) && item.pszText)
            c.text = item.pszText;
        if (item.mask & HDI_FORMAT)
            c.fmt = item.fmt;
        if (item.mask & HDI_LPARAM)
            c.lParam = item.lParam;
        if (item.mask & HDI_IMAGE)
            c.image = item.iImage;
        if (item.mask & HDI_BITMAP)
            c.bitmap = item.hbm;
    }

    static void Fill(const Column& c, HDITEM& item, int index) {
        if (item.mask & HDI_WIDTH)
            item.cxy = c.width;
        if ((item.mask & HDI_TEXT) && item.pszText && item.cchTextMax > 0) {
            size_t n = SnapToCharBoundary(c.text, std::min(c.text.size(), size_t(item.cchTextMax - 1)));
            std::memcpy(item.pszText, c.text.data(), n);
            item.pszText[n] = 0;
        }
        if (item.mask & HDI_FORMAT)
            item.fmt = c.fmt;
        if (item.mask & HDI_LPARAM)
            item.lParam = c.lParam;
        if (item.mask & HDI_IMAGE)
            item.iImage = c.image;
        if (item.mask & HDI_BITMAP)
            item.hbm = c.bitmap;
        if (item.mask & HDI_ORDER)
            item.iOrder = index;
    }

    LRESULT NotifyItem(UINT code, int index, HDITEM* item) {
        NMHEADER nm;
        nm.iItem = index;
        nm.iButton = 0;
        nm.pitem = item;
        return NotifyParent(nm.hdr, code);
    }

    void EndTrack(bool commit) {
        int i = tracking_;
        tracking_ = -1;
        if (GetCapture() == hwnd_)
            ReleaseCapture();
        if (!Valid(i))
            return;
        HDITEM item;
        item.mask = HDI_WIDTH;
        item.cxy = columns_[size_t(i)].width;
        NotifyItem(HDN_ENDTRACK, i, &item);
        if (!Valid(i))
            return;
        int finalWidth = columns_[size_t(i)].width;
        columns_[size_t(i)].width = trackStartWidth_;
        if (commit && finalWidth != trackStartWidth_) {
            HDITEM change;
            change.mask = HDI_WIDTH;
            change.cxy = finalWidth;
            SendMessage(hwnd_, HDM_SETITEM, WPARAM(i), LPARAM(reinterpret_cast<uintptr_t>(&change)));
        }
        Redraw();
    }

    std::vector<Column> columns_;
    int pressed_ = -1;
    bool pressedInside_ = false;
    int tracking_ = -1;
    int trackStartWidth_ = 0;
    int trackGrab_ = 0;
};

} // namespace

void RegisterHeaderClass() {
    RegisterControlClass(WC_HEADER, MakeControl<HeaderControl>, CS_DBLCLKS | CS_PARENTDC, nullptr);
}

} // namespace ui
