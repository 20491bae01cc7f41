// CBrowserBar: what the browser's own bars share: a window class of their own (arrow
// cursor, white background), a fixed size, borders inside the bar, the created flag, the
// fixed and dynamic layout, the tool-tip control and its relay, and the docked-row
// painting of the top-row bars. The status, action, mode, thumbnail-size, help and launch
// bars derive from it.
#pragma once

#include "platform/ui/classlib/ControlBar.h"

class CHoverButton;
class CMainFrame;
class IThumbListAccess;

// A button of a bar: its command id (also the string of its tool tip) and its pictures.
struct BarButtonSpec {
    UINT id, normal, pressed, focused, disabled;
};

class CBrowserBar : public CControlBar {
  public:
    // `fullRow`: the bar runs the whole width of its side (status and mode bar).
    CBrowserBar(int width, int height, bool fullRow) : m_width(width), m_height(height), m_fullRow(fullRow) {}
    ~CBrowserBar() override;

    // Makes the bar's window in `parent` with the id; the bar style is `style`'s bar bits,
    // the window style its window bits plus clipping of siblings and children. Then the
    // bar makes its contents (CreateContents). 1, or 0 when the window cannot be made.
    virtual BOOL Create(CWnd* parent, DWORD style, UINT id);

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    // The bars' buttons get no command-state updates.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    BOOL PreTranslateMessage(MSG* msg) override;

    // The client rectangle less the bar's borders.
    void CalcInsideRect(RECT& rect, BOOL horizontal) const;
    void SetBorders(int left, int top, int right, int bottom) { m_borders = RECT{left, top, right, bottom}; }
    BOOL IsCreated() const { return m_created; }
    HWND GetToolTip() const { return m_toolTip; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

  protected:
    // Runs after the window exists; FALSE fails the creation.
    virtual BOOL CreateContents() { return TRUE; }
    // The tool-tip control on the bar, activated.
    void CreateToolTip();
    // A tool for `window` whose text is string `stringId` of the resource module.
    void AddTool(HWND window, UINT stringId);
    // Sends WM_MOUSEMOVE, WM_LBUTTONDOWN and WM_LBUTTONUP to the tool tip first.
    BOOL RelayBarToolTip(MSG* msg);
    // Makes `button` in rectangle `index` of layout table `table` (moved 3 right, 2 down, and
    // kept in `rect`) with its pictures and its tool tip. FALSE when it cannot be made.
    BOOL CreateBarButton(CHoverButton& button, UINT table, int index, const BarButtonSpec& spec, RECT& rect);
    // The top-row bars' painting: the bar's surface in white (the buttons paint
    // themselves).
    void PaintDockedRow();
    // The frame the bar's commands go to, when it is the browser's main frame.
    CMainFrame* GetMainFrame() const;
    CWnd* GetCommandTarget() const;
    IThumbListAccess* GetThumbList() const;
    // WM_COMMAND `command` to the frame, sent.
    void SendToFrame(UINT command) const;

    void OnDestroy();

    HWND m_toolTip = nullptr;
    BOOL m_created = FALSE;
    int m_width;
    int m_height;
    bool m_fullRow;
    RECT m_borders{0, 0, 0, 0};

    DECLARE_MESSAGE_MAP()
};
