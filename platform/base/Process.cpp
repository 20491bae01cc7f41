#include "platform/base/Process.h"

#include <cerrno>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

std::mutex g_mutex;
ProcessStartHook g_hook;
std::vector<pid_t> g_children;

// Collects the programs started earlier that have ended since.
void ReapEnded() {
    for (auto it = g_children.begin(); it != g_children.end();) {
        int status = 0;
        const pid_t r = ::waitpid(*it, &status, WNOHANG);
        if (r == *it || (r < 0 && errno == ECHILD))
            it = g_children.erase(it);
        else
            ++it;
    }
}

} // namespace

ProcessStartHook SetProcessStartHook(ProcessStartHook hook) {
    std::lock_guard<std::mutex> lock(g_mutex);
    ProcessStartHook old = std::move(g_hook);
    g_hook = std::move(hook);
    return old;
}

bool StartProcess(const std::string& program, const std::vector<std::string>& args) {
    ProcessStartHook hook;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        hook = g_hook;
    }
    if (hook)
        return hook(program, args);
    if (program.empty() || program[0] != '/')
        return false;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::lock_guard<std::mutex> lock(g_mutex);
    ReapEnded();
    pid_t pid = 0;
    // posix_spawn (not posix_spawnp): the path is taken as it is, never searched.
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    g_children.push_back(pid);
    return true;
}
