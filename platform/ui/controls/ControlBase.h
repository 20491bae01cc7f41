// Internal to platform_ui: what every standard control shares. Each control window has
// one state object, made on WM_NCCREATE and let go after WM_NCDESTROY; the class's window
// procedure hands every message to it. The object outlives a message during which a
// handler destroyed its window, so nothing is used after it is freed.
#pragma once

#include "platform/ui/controls/Controls.h"

#include <memory>
#include <string>

namespace ui {

class ControlBase {
  public:
    explicit ControlBase(HWND hwnd) : hwnd_(hwnd) {}
    virtual ~ControlBase() = default;
    ControlBase(const ControlBase&) = delete;
    ControlBase& operator=(const ControlBase&) = delete;

    // The control's own handling; what it does not take goes to Default.
    virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  protected:
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    // Draws the whole client area (the background is not erased separately).
    virtual void Paint(HDC) {}

    HWND Hwnd() const { return hwnd_; }
    DWORD Style() const { return DWORD(GetWindowLongPtr(hwnd_, GWL_STYLE)); }
    int Id() const { return GetDlgCtrlID(hwnd_); }
    HWND Parent() const;
    RECT Client() const;
    bool Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
    bool Focused() const { return GetFocus() == hwnd_; }
    HFONT Font() const;
    void Redraw() { InvalidateRect(hwnd_, nullptr, FALSE); }
    // WM_COMMAND with this control's id and the code to the parent.
    void NotifyCommand(int code);
    // WM_NOTIFY to the parent; fills the header's sender fields.
    LRESULT NotifyParent(NMHDR& header, UINT code);
    // The brush the parent picks for the control (WM_CTLCOLOR...), with the colours set.
    HBRUSH ControlColor(HDC dc, UINT message);

    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
};

using ControlFactory = std::unique_ptr<ControlBase> (*)(HWND);
// Registers a class whose windows are run by objects the factory makes.
void RegisterControlClass(const char* name, ControlFactory factory, UINT classStyle, const char* cursor);
// The state object of a control window of one of these classes (null for other windows).
ControlBase* ControlOf(HWND hwnd);

template <class T> std::unique_ptr<ControlBase> MakeControl(HWND hwnd) {
    return std::make_unique<T>(hwnd);
}

// Registration of each control family, called by InitCommonControls.
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterScrollBarClass();
void RegisterUpDownClass();
void RegisterProgressClass();
void RegisterHeaderClass();
void RegisterTreeViewClass();
void RegisterToolTipClass();
void RegisterListViewClass();

// UTF-8 helpers the text controls share.
size_t NextCharBoundary(const std::string& s, size_t pos);
size_t PrevCharBoundary(const std::string& s, size_t pos);
size_t SnapToCharBoundary(const std::string& s, size_t pos);
size_t CountChars(const std::string& s);
std::string EncodeCodePoint(uint32_t cp);

} // namespace ui
