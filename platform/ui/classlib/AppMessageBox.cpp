#include "platform/ui/classlib/AppMessageBox.h"

#include <cerrno>
#include <mutex>

namespace {

std::mutex g_titleMutex;
std::string g_appTitle;

} // namespace

int AfxMessageBox(const char* text, UINT type, UINT)
{
    std::string title = GetAppTitleForMessages();
    return MessageBox(nullptr, text, title.c_str(), type);
}

std::string GetAppTitleForMessages()
{
    std::lock_guard<std::mutex> lock(g_titleMutex);
    if (g_appTitle.empty())
        return program_invocation_short_name;
    return g_appTitle;
}

void SetAppTitleForMessages(const std::string& title)
{
    std::lock_guard<std::mutex> lock(g_titleMutex);
    g_appTitle = title;
}
