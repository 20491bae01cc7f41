// CExternalToolBar: the launch bar at the right end of the top row. Each of its two
// buttons stands for a program the user chose (the frame keeps the paths): a program
// dropped on a button is assigned to it and its icon shown, a document dropped on it is
// opened with the program, and a click starts the program once for every selected file of
// the shown list, or once without a file when none is selected.
#pragma once

#include "browser/shell/BrowserBar.h"
#include "browser/shell/ToolDropTarget.h"

#include <array>
#include <string>

class CStateIconButton;

class CExternalToolBar : public CBrowserBar {
  public:
    static constexpr UINT kLayoutTable = 160;
    static constexpr UINT kFirstButtonId = 1153; // 1153, 1154
    static constexpr UINT kFirstCode = 1524, kSecondCode = 1525;
    static constexpr UINT kCannotStartText = 20014, kTitleText = 21012;

    CExternalToolBar();
    ~CExternalToolBar() override;

    // A program for button `index` is assigned to it; any other file is opened with the
    // button's program. The program already assigned to the button (the frame's start-up
    // notification) is only shown again, never started.
    void AssignOrOpen(int index, const std::string& path);
    // Starts button `index`'s program for each selected file of the shown list.
    void LaunchForSelection(int index);
    // The shortcut's target; false (and `buffer` the link path) when it leads nowhere.
    static bool ResolveShortcut(const std::string& link, std::string& buffer);
    // The name of the first selected entry at or after `position` of the shown list;
    // empty, and `position` -1, at the end.
    std::string NextSelectedName(int& position);
    // True when `path` names a program: a desktop entry, a file whose name ends in "exe"
    // or "lnk" (any case), or an executable file with a program's header.
    static bool IsProgramPath(const std::string& path);

    CStateIconButton* GetButton(int index) const {
        return index >= 0 && index < 2 ? m_buttons[size_t(index)] : nullptr;
    }

  protected:
    BOOL CreateContents() override;
    void OnPaint();
    void OnParentNotify(UINT message, LPARAM lParam);
    void OnButton(UINT id);
    // Starts `program` with `arguments`; a program that cannot be started is reported.
    bool Start(const std::string& program, const std::vector<std::string>& arguments);
    std::string ProgramOf(int index) const;

    std::array<CStateIconButton*, 2> m_buttons{};
    std::array<RECT, 2> m_buttonRects{};
    CToolDropTarget m_dropTarget;

    DECLARE_MESSAGE_MAP()
};
