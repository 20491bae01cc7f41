#include "platform/ui/controls/StaticControl.h"

// The static class: text (left, centred, right), icon, bitmap, filled rectangles, frames
// and etched lines. Statics take no input (clicks fall through to the parent) unless they
// have SS_NOTIFY.
#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlBase.h"
#include "platform/ui/controls/ControlLook.h"

namespace ui {

namespace {

class StaticControl : public ControlBase {
  public:
    using ControlBase::ControlBase;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_NCHITTEST:
            return (Style() & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_LBUTTONDOWN:
            if (Style() & SS_NOTIFY)
                NotifyCommand(STN_CLICKED);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (Style() & SS_NOTIFY)
                NotifyCommand(STN_DBLCLK);
            return 0;
        case STM_SETICON:
            return SetImage(IMAGE_ICON, reinterpret_cast<HANDLE>(uintptr_t(wParam)));
        case STM_GETICON:
            return imageType_ == IMAGE_ICON ? LRESULT(reinterpret_cast<uintptr_t>(image_)) : 0;
        case STM_SETIMAGE:
            return SetImage(UINT(wParam), reinterpret_cast<HANDLE>(uintptr_t(lParam)));
        case STM_GETIMAGE:
            return UINT(wParam) == imageType_ ? LRESULT(reinterpret_cast<uintptr_t>(image_)) : 0;
        case WM_SETTEXT: {
            LRESULT r = Default(message, wParam, lParam);
            Redraw();
            return r;
        }
        default:
            return Default(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc) override {
        RECT r = Client();
        DWORD style = Style();
        DWORD type = style & SS_TYPEMASK;
        switch (type) {
        case SS_BLACKRECT:
            look::Fill(dc, r, GetSysColor(COLOR_WINDOWFRAME));
            return;
        case SS_GRAYRECT:
            look::Fill(dc, r, GetSysColor(COLOR_3DSHADOW));
            return;
        case SS_WHITERECT:
            look::Fill(dc, r, GetSysColor(COLOR_3DHIGHLIGHT));
            return;
        case SS_OWNERDRAW: {
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_STATIC;
            dis.CtlID = UINT(Id());
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = Enabled() ? 0 : ODS_DISABLED;
            dis.hwndItem = hwnd_;
            dis.hDC = dc;
            dis.rcItem = r;
            if (HWND p = Parent())
                SendMessage(p, WM_DRAWITEM, WPARAM(Id()), LPARAM(reinterpret_cast<uintptr_t>(&dis)));
            return;
        }
        default:
            break;
        }
        HBRUSH bg = ControlColor(dc, WM_CTLCOLORSTATIC);
        FillRect(dc, &r, bg);
        switch (type) {
        case SS_BLACKFRAME:
            look::Frame(dc, r, GetSysColor(COLOR_WINDOWFRAME));
            break;
        case SS_GRAYFRAME:
            look::Frame(dc, r, GetSysColor(COLOR_3DSHADOW));
            break;
        case SS_WHITEFRAME:
            look::Frame(dc, r, GetSysColor(COLOR_3DHIGHLIGHT));
            break;
        case SS_ETCHEDFRAME:
            look::EtchedFrame(dc, r);
            break;
        case SS_ETCHEDHORZ:
            look::Fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, GetSysColor(COLOR_3DSHADOW));
            look::Fill(dc, RECT{r.left, r.top + 1, r.right, r.top + 2}, GetSysColor(COLOR_3DHIGHLIGHT));
            break;
        case SS_ETCHEDVERT:
            look::Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, GetSysColor(COLOR_3DSHADOW));
            look::Fill(dc, RECT{r.left + 1, r.top, r.left + 2, r.bottom}, GetSysColor(COLOR_3DHIGHLIGHT));
            break;
        case SS_ICON:
            if (image_) {
                HICON icon = reinterpret_cast<HICON>(image_);
                SIZE s = GetIconSize(icon);
                int x = (style & SS_CENTERIMAGE) ? (r.right - s.cx) / 2 : 0;
                int y = (style & SS_CENTERIMAGE) ? (r.bottom - s.cy) / 2 : 0;
                DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
            }
            break;
        case SS_BITMAP:
            if (image_) {
                HBITMAP bmp = reinterpret_cast<HBITMAP>(image_);
                BITMAP info{};
                GetObject(bmp, sizeof(info), &info);
                HDC mem = CreateCompatibleDC(dc);
                HGDIOBJ old = SelectObject(mem, bmp);
                int x = (style & SS_CENTERIMAGE) ? (r.right - info.bmWidth) / 2 : 0;
                int y = (style & SS_CENTERIMAGE) ? (r.bottom - info.bmHeight) / 2 : 0;
                BitBlt(dc, x, y, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY);
                SelectObject(mem, old);
                DeleteDC(mem);
            }
            break;
        default: {
            std::string text = GetWindowTextOf(hwnd_);
            UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
            if (type == SS_CENTER)
                format |= DT_CENTER | DT_WORDBREAK;
            else if (type == SS_RIGHT)
                format |= DT_RIGHT | DT_WORDBREAK;
            else if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)
                format |= DT_LEFT | DT_SINGLELINE;
            else
                format |= DT_LEFT | DT_WORDBREAK;
            if (style & SS_CENTERIMAGE)
                format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
            COLORREF color = Enabled() ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
            look::Text(dc, text.c_str(), r, format, color, Font());
            break;
        }
        }
        if (style & SS_SUNKEN)
            look::SunkenEdge(dc, r);
    }

  private:
    LRESULT SetImage(UINT type, HANDLE image) {
        HANDLE old = image_;
        image_ = image;
        imageType_ = type;
        Redraw();
        return LRESULT(reinterpret_cast<uintptr_t>(old));
    }

    HANDLE image_ = nullptr;
    UINT imageType_ = IMAGE_BITMAP;
};

} // namespace

void RegisterStaticClass() {
    RegisterControlClass(WC_STATIC, MakeControl<StaticControl>, CS_DBLCLKS | CS_PARENTDC, nullptr);
}

} // namespace ui
