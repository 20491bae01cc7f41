#include "platform/ui/controls/EditControl.h"

// The single-line edit class. Positions (EM_SETSEL, EM_GETSEL) are byte offsets into the
// UTF-8 text, always moved to a character boundary; the limit (EM_LIMITTEXT) counts
// characters, so a Japanese name gets as many characters as an English one. Every change
// the user makes sends EN_UPDATE then EN_CHANGE; setting the text sends them too.
#include "platform/base/Memory.h"
#include "platform/gfx/Gdi.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/controls/ControlBase.h"
#include "platform/ui/controls/ControlLook.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace ui {

namespace {

// Cut and copied text goes to the clipboard as NUL-ended UTF-8 text, where other
// programs find it too.
void PutTextOnClipboard(HWND owner, const std::string& text) {
    if (!OpenClipboard(owner))
        return;
    EmptyClipboard();
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        if (!SetClipboardData(CF_TEXT, block))
            GlobalFree(block);
    }
    CloseClipboard();
}

// The clipboard's text, read within its block (a text without its NUL ends at the block).
std::string TextFromClipboard(HWND owner) {
    std::string text;
    if (!OpenClipboard(owner))
        return text;
    if (HGLOBAL block = GetClipboardData(CF_TEXT)) {
        if (const auto* p = static_cast<const char*>(GlobalLock(block))) {
            text.assign(p, strnlen(p, GlobalSize(block)));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

constexpr size_t kDefaultLimit = 30000;
constexpr int kMargin = 4;

class EditControl : public ControlBase {
  public:
    using ControlBase::ControlBase;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_NCCREATE: {
            // A bordered edit draws its border as a sunken edge inside its client area.
            DWORD style = Style();
            DWORD ex = DWORD(GetWindowLongPtr(hwnd_, GWL_EXSTYLE));
            bordered_ = (style & WS_BORDER) || (ex & WS_EX_CLIENTEDGE);
            SetWindowLongPtr(hwnd_, GWL_STYLE, LONG_PTR(style & ~WS_BORDER));
            SetWindowLongPtr(hwnd_, GWL_EXSTYLE, LONG_PTR(ex & ~WS_EX_CLIENTEDGE));
            return Default(message, wParam, lParam);
        }
        case WM_CREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
            if (cs && cs->lpszName)
                text_ = Filter(cs->lpszName);
            return Default(message, wParam, lParam);
        }
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETTEXT: {
            const char* t = reinterpret_cast<const char*>(lParam);
            text_ = t ? t : "";
            ::DefWindowProc(hwnd_, WM_SETTEXT, 0, LPARAM(reinterpret_cast<uintptr_t>(text_.c_str())));
            start_ = end_ = 0;
            scroll_ = 0;
            modified_ = false;
            undo_.reset();
            Redraw();
            NotifyCommand(EN_UPDATE);
            NotifyCommand(EN_CHANGE);
            return TRUE;
        }
        case WM_GETTEXT: {
            if (wParam == 0 || !lParam)
                return 0;
            size_t n = std::min(text_.size(), size_t(wParam - 1));
            n = SnapToCharBoundary(text_, n);
            char* out = reinterpret_cast<char*>(lParam);
            text_.copy(out, n);
            out[n] = 0;
            return LRESULT(n);
        }
        case WM_GETTEXTLENGTH:
            return LRESULT(text_.size());
        case EM_GETSEL: {
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = DWORD(std::min(start_, end_));
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = DWORD(std::max(start_, end_));
            return MAKELONG(WORD(std::min(start_, end_)), WORD(std::max(start_, end_)));
        }
        case EM_SETSEL: {
            long s = long(int32_t(wParam)), e = long(int32_t(lParam));
            if (s == -1) {
                // -1 as the start removes the selection, leaving the caret where it is.
                start_ = end_;
            } else {
                size_t len = text_.size();
                size_t a = (s < 0 || size_t(s) > len) ? len : size_t(s);
                size_t b = (e < 0 || size_t(e) > len) ? len : size_t(e);
                start_ = SnapToCharBoundary(text_, a);
                end_ = SnapToCharBoundary(text_, b);
            }
            ScrollToCaret();
            Redraw();
            return 0;
        }
        case EM_EXLIMITTEXT:
            limit_ = lParam ? size_t(lParam) : 0x7FFFFFFE;
            return 0;
        case EM_EXGETSEL:
            if (auto* r = reinterpret_cast<CHARRANGE*>(lParam)) {
                r->cpMin = LONG(std::min(start_, end_));
                r->cpMax = LONG(std::max(start_, end_));
            }
            return 0;
        case EM_EXSETSEL:
            if (auto* r = reinterpret_cast<const CHARRANGE*>(lParam))
                return Handle(EM_SETSEL, WPARAM(intptr_t(r->cpMin)), LPARAM(r->cpMax));
            return 0;
        case EM_SETCHARFORMAT: {
            auto* cf = reinterpret_cast<const CHARFORMAT*>(lParam);
            if (!cf)
                return FALSE;
            // One format for the whole line, whichever part it is given for.
            if (cf->dwMask & CFM_COLOR)
                format_.dwEffects = (format_.dwEffects & ~CFE_AUTOCOLOR) | (cf->dwEffects & CFE_AUTOCOLOR);
            if ((cf->dwMask & CFM_COLOR) && !(cf->dwEffects & CFE_AUTOCOLOR))
                format_.crTextColor = cf->crTextColor;
            if (cf->dwMask & CFM_SIZE)
                format_.yHeight = cf->yHeight;
            if (cf->dwMask & CFM_OFFSET)
                format_.yOffset = cf->yOffset;
            if (cf->dwMask & CFM_CHARSET)
                format_.bCharSet = cf->bCharSet;
            if (cf->dwMask & CFM_FACE) {
                std::memcpy(format_.szFaceName, cf->szFaceName, sizeof(format_.szFaceName));
                format_.szFaceName[sizeof(format_.szFaceName) - 1] = 0;
            }
            format_.dwMask |= cf->dwMask;
            if ((format_.dwMask & (CFM_SIZE | CFM_FACE)) && format_.yHeight > 0) {
                if (ownFont_)
                    DeleteObject(ownFont_);
                const char* face = format_.szFaceName[0] ? format_.szFaceName : "ＭＳ Ｐゴシック";
                ownFont_ = CreatePointFont(int(format_.yHeight / 2), face);
                font_ = ownFont_;
            }
            Redraw();
            return TRUE;
        }
        case EM_GETCHARFORMAT:
            if (auto* cf = reinterpret_cast<CHARFORMAT*>(lParam))
                *cf = format_;
            return LRESULT(format_.dwMask);
        case EM_SETBKGNDCOLOR: {
            COLORREF old = background_;
            useSysBackground_ = wParam != 0;
            background_ = COLORREF(lParam);
            Redraw();
            return LRESULT(old);
        }
        case WM_NCDESTROY:
            if (ownFont_) {
                if (font_ == ownFont_)
                    font_ = nullptr;
                DeleteObject(ownFont_);
                ownFont_ = nullptr;
            }
            return Default(message, wParam, lParam);
        case EM_REPLACESEL:
            Replace(Filter(reinterpret_cast<const char*>(lParam)), wParam != 0);
            return 0;
        case EM_LIMITTEXT:
            limit_ = wParam ? size_t(wParam) : 0x7FFFFFFE;
            return 0;
        case EM_GETLIMITTEXT:
            return LRESULT(limit_);
        case EM_GETMODIFY:
            return modified_;
        case EM_SETMODIFY:
            modified_ = wParam != 0;
            return 0;
        case EM_SETREADONLY: {
            DWORD style = Style();
            style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
            SetWindowLongPtr(hwnd_, GWL_STYLE, LONG_PTR(style));
            Redraw();
            return TRUE;
        }
        case EM_CANUNDO:
            return undo_.has_value();
        case EM_UNDO:
        case WM_UNDO:
            if (undo_ && !ReadOnly()) {
                std::string prev = *undo_;
                undo_ = text_;
                text_ = prev;
                start_ = end_ = text_.size();
                Changed();
            }
            return TRUE;
        case WM_COPY:
            if (start_ != end_ && !(Style() & ES_PASSWORD))
                PutTextOnClipboard(Hwnd(), Selected());
            return 0;
        case WM_CUT:
            if (start_ != end_ && !ReadOnly() && !(Style() & ES_PASSWORD)) {
                PutTextOnClipboard(Hwnd(), Selected());
                Replace("", true);
            }
            return 0;
        case WM_PASTE:
            if (!ReadOnly())
                Replace(Filter(TextFromClipboard(Hwnd())), true);
            return 0;
        case WM_CLEAR:
            if (!ReadOnly())
                Replace("", true);
            return 0;
        case WM_SETFOCUS:
            Redraw();
            NotifyCommand(EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            if (GetCapture() == hwnd_)
                ReleaseCapture();
            Redraw();
            NotifyCommand(EN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN: {
            if (GetFocus() != hwnd_)
                SetFocus(hwnd_);
            size_t at = PositionAt(GET_X_LPARAM(lParam));
            if (GetKeyState(VK_SHIFT) < 0)
                end_ = at;
            else
                start_ = end_ = at;
            selecting_ = true;
            SetCapture(hwnd_);
            Redraw();
            return 0;
        }
        case WM_LBUTTONDBLCLK:
            start_ = 0;
            end_ = text_.size();
            Redraw();
            return 0;
        case WM_MOUSEMOVE:
            if (selecting_ && GetCapture() == hwnd_) {
                end_ = PositionAt(GET_X_LPARAM(lParam));
                ScrollToCaret();
                Redraw();
            }
            return 0;
        case WM_LBUTTONUP:
            if (selecting_) {
                selecting_ = false;
                if (GetCapture() == hwnd_)
                    ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            selecting_ = false;
            return 0;
        case WM_KEYDOWN:
            KeyDown(int(wParam));
            return 0;
        case WM_CHAR:
        case WM_IME_CHAR:
            Char(uint32_t(wParam));
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursor(nullptr, IDC_IBEAM));
                return TRUE;
            }
            return Default(message, wParam, lParam);
        default:
            return Default(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc) override {
        RECT r = Client();
        bool readOnly = ReadOnly();
        HBRUSH bg = ControlColor(dc, readOnly || !Enabled() ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
        COLORREF textColor = Enabled() ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
        FillRect(dc, &r, bg);
        if (!useSysBackground_)
            look::Fill(dc, r, background_);
        if ((format_.dwMask & CFM_COLOR) && !(format_.dwEffects & CFE_AUTOCOLOR) && Enabled())
            textColor = format_.crTextColor;
        std::string shown = Shown();
        int lh = look::LineHeight(Font());
        int y = (r.bottom - r.top - lh) / 2;
        int x0 = TextOrigin() - scroll_;
        size_t a = std::min(start_, end_), b = std::max(start_, end_);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, textColor);
        TextOut(dc, x0, y, shown.c_str(), int(shown.size()));
        bool focused = Focused();
        if (a != b && (focused || (Style() & ES_NOHIDESEL))) {
            int xa = x0 + Width(shown, ShownPos(a)), xb = x0 + Width(shown, ShownPos(b));
            RECT sel{xa, y, xb, y + lh};
            look::Fill(dc, sel, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_3DFACE));
            std::string part = shown.substr(ShownPos(a), ShownPos(b) - ShownPos(a));
            SetTextColor(dc, GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            TextOut(dc, xa, y, part.c_str(), int(part.size()));
        }
        if (focused) {
            int xc = x0 + Width(shown, ShownPos(end_));
            look::Fill(dc, RECT{xc, y, xc + 1, y + lh}, GetSysColor(COLOR_WINDOWTEXT));
        }
        if (bordered_)
            look::SunkenEdge(dc, r);
    }

  private:
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }

    std::string Selected() const {
        size_t a = std::min(start_, end_), b = std::max(start_, end_);
        return text_.substr(a, b - a);
    }

    // What the user may type or paste into this edit: one line, case folded as the style
    // says; for number-only edits the digits alone.
    std::string Filter(const std::string& in) const {
        std::string out;
        DWORD style = Style();
        for (size_t i = 0; i < in.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(in[i]);
            if (c == '\r' || c == '\n')
                break;
            if (c < 0x20 && c != '\t')
                continue;
            if ((style & ES_NUMBER) && !(c >= '0' && c <= '9'))
                continue;
            if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z')
                c = static_cast<unsigned char>(c - 'a' + 'A');
            if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z')
                c = static_cast<unsigned char>(c - 'A' + 'a');
            out += char(c);
        }
        return out;
    }

    // Replaces the selection, as far as the limit lets it; the text that does not fit is
    // dropped at a character boundary and EN_MAXTEXT says so.
    void Replace(const std::string& insert, bool canUndo) {
        size_t a = std::min(start_, end_), b = std::max(start_, end_);
        std::string rest = text_.substr(0, a) + text_.substr(b);
        size_t room = CountChars(rest) >= limit_ ? 0 : limit_ - CountChars(rest);
        std::string fit;
        size_t chars = 0;
        for (size_t i = 0; i < insert.size() && chars < room; i = NextCharBoundary(insert, i), ++chars)
            fit.append(insert, i, NextCharBoundary(insert, i) - i);
        bool truncated = fit.size() < insert.size();
        if (fit.empty() && a == b) {
            if (truncated)
                NotifyCommand(EN_MAXTEXT);
            return;
        }
        if (canUndo)
            undo_ = text_;
        text_ = text_.substr(0, a) + fit + text_.substr(b);
        start_ = end_ = a + fit.size();
        Changed();
        if (truncated)
            NotifyCommand(EN_MAXTEXT);
    }

    void Changed() {
        modified_ = true;
        ::DefWindowProc(hwnd_, WM_SETTEXT, 0, LPARAM(reinterpret_cast<uintptr_t>(text_.c_str())));
        ScrollToCaret();
        Redraw();
        NotifyCommand(EN_UPDATE);
        NotifyCommand(EN_CHANGE);
    }

    void KeyDown(int vk) {
        bool shift = GetKeyState(VK_SHIFT) < 0;
        bool ctrl = GetKeyState(VK_CONTROL) < 0;
        size_t caret = end_;
        switch (vk) {
        case VK_LEFT:
            if (!shift && start_ != end_)
                caret = std::min(start_, end_);
            else
                caret = PrevCharBoundary(text_, end_);
            break;
        case VK_RIGHT:
            if (!shift && start_ != end_)
                caret = std::max(start_, end_);
            else
                caret = NextCharBoundary(text_, end_);
            break;
        case VK_HOME:
            caret = 0;
            break;
        case VK_END:
            caret = text_.size();
            break;
        case VK_DELETE:
            if (ReadOnly())
                return;
            if (shift) {
                SendMessage(hwnd_, WM_CUT, 0, 0);
                return;
            }
            if (start_ == end_)
                end_ = NextCharBoundary(text_, end_);
            Replace("", true);
            return;
        case VK_INSERT:
            if (ctrl)
                SendMessage(hwnd_, WM_COPY, 0, 0);
            else if (shift)
                SendMessage(hwnd_, WM_PASTE, 0, 0);
            return;
        default:
            return;
        }
        end_ = caret;
        if (!shift)
            start_ = caret;
        ScrollToCaret();
        Redraw();
    }

    void Char(uint32_t cp) {
        bool ctrl = GetKeyState(VK_CONTROL) < 0;
        switch (cp) {
        case 0x01: // Ctrl+A
            start_ = 0;
            end_ = text_.size();
            Redraw();
            return;
        case 0x03:
            SendMessage(hwnd_, WM_COPY, 0, 0);
            return;
        case 0x16:
            SendMessage(hwnd_, WM_PASTE, 0, 0);
            return;
        case 0x18:
            SendMessage(hwnd_, WM_CUT, 0, 0);
            return;
        case 0x1A:
            SendMessage(hwnd_, WM_UNDO, 0, 0);
            return;
        case 0x08:
            if (ReadOnly())
                return;
            if (start_ == end_)
                start_ = PrevCharBoundary(text_, end_);
            Replace("", true);
            return;
        default:
            break;
        }
        if (cp < 0x20 || ReadOnly())
            return;
        if (ctrl && cp < 0x80 && GetKeyState(VK_MENU) >= 0) {
            // Ctrl with a letter arrives as a control character above; what remains of Ctrl
            // combinations is not text.
            if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'))
                return;
        }
        if ((Style() & ES_NUMBER) && !(cp >= '0' && cp <= '9')) {
            return;
        }
        std::string s = Filter(EncodeCodePoint(cp));
        if (!s.empty())
            Replace(s, true);
    }

    std::string Shown() const {
        if (!(Style() & ES_PASSWORD))
            return text_;
        return std::string(CountChars(text_), '*');
    }

    size_t ShownPos(size_t pos) const {
        if (!(Style() & ES_PASSWORD))
            return pos;
        return CountChars(text_.substr(0, pos));
    }

    int Width(const std::string& s, size_t bytes) const {
        if (bytes == 0)
            return 0;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, Font());
        SIZE ext{};
        GetTextExtentPoint32(dc, s.c_str(), int(std::min(bytes, s.size())), &ext);
        SelectObject(dc, old);
        DeleteDC(dc);
        return ext.cx;
    }

    int TextOrigin() const {
        RECT r = Client();
        DWORD align = Style() & 3;
        if (align == ES_LEFT)
            return kMargin;
        std::string shown = Shown();
        int w = Width(shown, shown.size());
        int avail = r.right - 2 * kMargin;
        if (w >= avail)
            return kMargin;
        return align == ES_CENTER ? kMargin + (avail - w) / 2 : kMargin + avail - w;
    }

    size_t PositionAt(int x) const {
        std::string shown = Shown();
        int rel = x - (TextOrigin() - scroll_);
        size_t best = 0;
        int prevW = 0;
        for (size_t i = 0; i < text_.size();) {
            size_t next = NextCharBoundary(text_, i);
            int w = Width(shown, ShownPos(next));
            if (rel < (prevW + w) / 2)
                return i;
            prevW = w;
            best = next;
            i = next;
        }
        return best;
    }

    void ScrollToCaret() {
        RECT r = Client();
        std::string shown = Shown();
        int visible = std::max(1, int(r.right) - 2 * kMargin);
        int xc = Width(shown, ShownPos(end_));
        if (xc - scroll_ > visible)
            scroll_ = xc - visible;
        if (xc < scroll_)
            scroll_ = xc;
        if (scroll_ < 0)
            scroll_ = 0;
    }

    std::string text_;
    size_t start_ = 0;
    size_t end_ = 0; // the caret
    size_t limit_ = kDefaultLimit;
    int scroll_ = 0;
    bool modified_ = false;
    bool bordered_ = false;
    bool selecting_ = false;
    std::optional<std::string> undo_;
    CHARFORMAT format_;
    HFONT ownFont_ = nullptr;
    bool useSysBackground_ = true;
    COLORREF background_ = 0;
};

} // namespace

void RegisterEditClass() {
    RegisterControlClass(WC_EDIT, MakeControl<EditControl>, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM);
    RegisterControlClass(RICHEDIT_CLASS, MakeControl<EditControl>, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM);
}

} // namespace ui
