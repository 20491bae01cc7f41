#include "browser/shell/ExternalToolBar.h"

#include "browser/shell/MainFrame.h"
#include "browser/skin/StateIconButton.h"
#include "browser/shell/ThumbListAccess.h"
#include "platform/base/Process.h"
#include "platform/base/ShellInfo.h"
#include "platform/base/Shortcut.h"
#include "platform/gfx/Icons.h"
#include "platform/gfx/Rects.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/system/MessageBox.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

BEGIN_MESSAGE_MAP(CExternalToolBar, CBrowserBar)
ON_WM_PAINT()
ON_WM_PARENTNOTIFY()
ON_COMMAND_RANGE(kFirstButtonId, kFirstButtonId + 1, OnButton)
END_MESSAGE_MAP()

namespace {

constexpr BarButtonSpec kButtons[2] = {
    {1153, 418, 419, 420, 421},
    {1154, 422, 423, 424, 425},
};

bool EndsWithNoCase(const std::string& s, const char* tail) {
    const std::string t(tail);
    if (s.size() < t.size())
        return false;
    for (size_t i = 0; i < t.size(); ++i) {
        char a = s[s.size() - t.size() + i];
        if (a >= 'A' && a <= 'Z')
            a = char(a - 'A' + 'a');
        if (a != t[i])
            return false;
    }
    return true;
}

// An executable file that starts as a program does (an ELF header or "#!"). Files on
// memory cards often carry execute bits, so the bits alone do not make a program.
bool IsExecutableProgram(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(path.c_str(), X_OK) != 0)
        return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    unsigned char head[4] = {};
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got >= 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F')
        return true;
    return got >= 2 && head[0] == '#' && head[1] == '!';
}

HICON ShellIconOf(const std::string& path) {
    ShellFileInfo info;
    if (!GetShellFileInfo(path, info) || info.icon.argb.empty())
        return nullptr;
    return CreateIconFromArgb(info.icon.width, info.icon.height, info.icon.argb.data());
}

} // namespace

CExternalToolBar::CExternalToolBar() : CBrowserBar(128, 58, false) {}

CExternalToolBar::~CExternalToolBar() {
    m_dropTarget.Revoke();
    for (CStateIconButton*& b : m_buttons) {
        delete b;
        b = nullptr;
    }
}

BOOL CExternalToolBar::CreateContents() {
    CreateToolTip();
    for (size_t i = 0; i < 2; ++i) {
        m_buttons[i] = new CStateIconButton;
        if (!CreateBarButton(*m_buttons[i], kLayoutTable, int(i), kButtons[i], m_buttonRects[i]))
            return FALSE;
    }
    m_dropTarget.Register(this);
    m_dropTarget.SetRect(0, m_buttonRects[0]);
    m_dropTarget.SetRect(1, m_buttonRects[1]);
    return TRUE;
}

void CExternalToolBar::OnPaint() {
    PaintDockedRow();
}

void CExternalToolBar::OnParentNotify(UINT message, LPARAM lParam) {
    CBrowserBar::OnParentNotify(message, lParam);
    if ((message != kFirstCode && message != kSecondCode) || !lParam)
        return;
    const char* path = reinterpret_cast<const char*>(static_cast<uintptr_t>(lParam));
    AssignOrOpen(message == kFirstCode ? 0 : 1, path);
}

bool CExternalToolBar::IsProgramPath(const std::string& path) {
    return EndsWithNoCase(path, "exe") || EndsWithNoCase(path, "lnk") || EndsWithNoCase(path, ".desktop") ||
           IsExecutableProgram(path);
}

std::string CExternalToolBar::ProgramOf(int index) const {
    const CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetLaunchProgram(index) : std::string();
}

void CExternalToolBar::AssignOrOpen(int index, const std::string& path) {
    if (index < 0 || index > 1 || path.empty())
        return;
    CMainFrame* frame = GetMainFrame();
    const bool assigned = frame && frame->GetLaunchProgram(index) == path;
    if (assigned || IsProgramPath(path)) {
        if (m_buttons[size_t(index)])
            m_buttons[size_t(index)]->SetIcon(ShellIconOf(path));
        std::string program = path;
        if (EndsWithNoCase(path, "lnk"))
            ResolveShortcut(path, program);
        if (frame)
            frame->SetLaunchProgram(index, program);
        return;
    }
    const std::string program = ProgramOf(index);
    if (program.empty())
        return;
    Start(program, {path});
}

bool CExternalToolBar::ResolveShortcut(const std::string& link, std::string& buffer) {
    const std::string target = ::ResolveShortcut(link);
    if (target.empty()) {
        buffer = link;
        return false;
    }
    buffer = target;
    return true;
}

std::string CExternalToolBar::NextSelectedName(int& position) {
    IThumbListAccess* list = GetThumbList();
    if (list && position >= 0) {
        std::string name;
        bool selected = false;
        while (list->GetShownEntry(position, name, selected)) {
            if (selected)
                return name;
            ++position;
        }
    }
    position = -1;
    return {};
}

void CExternalToolBar::LaunchForSelection(int index) {
    const std::string program = ProgramOf(index);
    if (program.empty())
        return;
    int position = 0;
    std::string name = NextSelectedName(position);
    if (name.empty()) {
        Start(program, {});
        return;
    }
    IThumbListAccess* list = GetThumbList();
    std::string folder = list ? list->GetCurrentFolder() : std::string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    while (!name.empty()) {
        // A program that cannot be started is reported once, not once per file.
        if (!Start(program, {folder + name}))
            return;
        ++position;
        name = NextSelectedName(position);
    }
}

void CExternalToolBar::OnButton(UINT id) {
    LaunchForSelection(int(id - kFirstButtonId));
}

bool CExternalToolBar::Start(const std::string& program, const std::vector<std::string>& arguments) {
    const ProcessStartResult result = StartProgram(program, arguments);
    if (result == ProcessStartResult::NotFound || result == ProcessStartResult::NotExecutable) {
        std::string text, title;
        LoadString(AfxGetResourceHandle(), kCannotStartText, text);
        LoadString(AfxGetResourceHandle(), kTitleText, title);
        const std::string message = "[ " + program + " ]" + text;
        ::MessageBox(m_hWnd, message.c_str(), title.c_str(), MB_ICONERROR);
        return false;
    }
    // A start the system refuses is not reported, as a program that ends at once is not.
    return true;
}
