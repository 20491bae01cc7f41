#include "platform/ui/controls/ControlBase.h"

#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlLook.h"

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ui {

namespace {

struct Entry {
    std::unique_ptr<ControlBase> control;
    int depth = 0;
    bool dead = false;
};

// Every window of the control classes, keyed by handle (user-interface thread only).
std::unordered_map<HWND, Entry>& Controls() {
    static std::unordered_map<HWND, Entry> table;
    return table;
}

std::map<std::string, ControlFactory>& Factories() {
    static std::map<std::string, ControlFactory> table;
    return table;
}

std::string Fold(const char* s) {
    std::string r(s ? s : "");
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return r;
}

LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& table = Controls();
    auto it = table.find(hwnd);
    if (it == table.end()) {
        if (message != WM_NCCREATE)
            return ::DefWindowProc(hwnd, message, wParam, lParam);
        auto f = Factories().find(Fold(GetClassNameOf(hwnd).c_str()));
        if (f == Factories().end())
            return ::DefWindowProc(hwnd, message, wParam, lParam);
        it = table.emplace(hwnd, Entry{f->second(hwnd)}).first;
    }
    Entry& e = it->second;
    ControlBase* control = e.control.get();
    ++e.depth;
    LRESULT r = control->Handle(message, wParam, lParam);
    auto again = table.find(hwnd);
    if (again == table.end())
        return r;
    Entry& after = again->second;
    --after.depth;
    if (message == WM_NCDESTROY)
        after.dead = true;
    if (after.dead && after.depth == 0)
        table.erase(again);
    return r;
}

} // namespace

void RegisterControlClass(const char* name, ControlFactory factory, UINT classStyle, const char* cursor) {
    Factories()[Fold(name)] = factory;
    WNDCLASS wc;
    if (GetClassInfo(nullptr, name, &wc))
        return;
    wc = WNDCLASS{};
    wc.style = classStyle | CS_GLOBALCLASS;
    wc.lpfnWndProc = ControlProc;
    wc.hCursor = LoadCursor(nullptr, cursor ? cursor : IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

ControlBase* ControlOf(HWND hwnd) {
    auto it = Controls().find(hwnd);
    return it == Controls().end() || it->second.dead ? nullptr : it->second.control.get();
}

LRESULT ControlBase::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    return Default(message, wParam, lParam);
}

LRESULT ControlBase::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(uintptr_t(wParam));
        if (LOWORD(lParam))
            Redraw();
        return 0;
    case WM_GETFONT:
        return LRESULT(uintptr_t(font_));
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        if (dc) {
            HGDIOBJ old = SelectObject(dc, Font());
            Paint(dc);
            SelectObject(dc, old);
        }
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: {
        HDC dc = reinterpret_cast<HDC>(uintptr_t(wParam));
        if (dc)
            Paint(dc);
        return 0;
    }
    case WM_ENABLE:
        Redraw();
        return 0;
    default:
        return ::DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

HWND ControlBase::Parent() const {
    HWND p = GetParent(hwnd_);
    if (!p)
        p = GetWindow(hwnd_, GW_OWNER);
    return p;
}

RECT ControlBase::Client() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return r;
}

HFONT ControlBase::Font() const {
    return font_ ? font_ : look::UiFont();
}

void ControlBase::NotifyCommand(int code) {
    HWND p = Parent();
    if (p)
        SendMessage(p, WM_COMMAND, MAKEWPARAM(Id(), code), LPARAM(HandleValue(hwnd_)));
}

LRESULT ControlBase::NotifyParent(NMHDR& header, UINT code) {
    header.hwndFrom = hwnd_;
    header.idFrom = UINT_PTR(Id());
    header.code = code;
    HWND p = Parent();
    return p ? SendMessage(p, WM_NOTIFY, WPARAM(Id()), LPARAM(reinterpret_cast<uintptr_t>(&header))) : 0;
}

HBRUSH ControlBase::ControlColor(HDC dc, UINT message) {
    bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    SetTextColor(dc, GetSysColor(field ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(field ? COLOR_WINDOW : COLOR_BTNFACE));
    HWND p = Parent();
    HBRUSH b = nullptr;
    if (p)
        b = reinterpret_cast<HBRUSH>(uintptr_t(
            SendMessage(p, message, WPARAM(reinterpret_cast<uintptr_t>(dc)), LPARAM(HandleValue(hwnd_)))));
    if (!b)
        b = GetSysColorBrush(field ? COLOR_WINDOW : COLOR_BTNFACE);
    return b;
}

size_t NextCharBoundary(const std::string& s, size_t pos) {
    if (pos >= s.size())
        return s.size();
    ++pos;
    while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80)
        ++pos;
    return pos;
}

size_t PrevCharBoundary(const std::string& s, size_t pos) {
    if (pos == 0)
        return 0;
    pos = std::min(pos, s.size());
    --pos;
    while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80)
        --pos;
    return pos;
}

size_t SnapToCharBoundary(const std::string& s, size_t pos) {
    pos = std::min(pos, s.size());
    while (pos > 0 && pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80)
        --pos;
    return pos;
}

size_t CountChars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string EncodeCodePoint(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp < 0xE000)
            return {};
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace ui

void InitCommonControls() {
    using namespace ui;
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
    RegisterScrollBarClass();
    RegisterUpDownClass();
    RegisterProgressClass();
    RegisterHeaderClass();
    RegisterTreeViewClass();
    RegisterToolTipClass();
    RegisterListViewClass();
}
