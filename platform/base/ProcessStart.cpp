#include "platform/base/ProcessStart.h"

#include <glib.h>

#include <mutex>
#include <unistd.h>

namespace {

std::mutex& StarterLock() {
    static std::mutex m;
    return m;
}

ProcessStarter& Starter() {
    static ProcessStarter s;
    return s;
}

} // namespace

void SetProcessStarter(ProcessStarter starter) {
    std::lock_guard<std::mutex> lock(StarterLock());
    Starter() = std::move(starter);
}

bool StartProcess(const std::vector<std::string>& argv, const std::string& workingFolder) {
    if (argv.empty() || argv[0].empty())
        return false;
    ProcessStarter starter;
    {
        std::lock_guard<std::mutex> lock(StarterLock());
        starter = Starter();
    }
    if (starter)
        return starter(argv, workingFolder);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    GError* error = nullptr;
    // Without DO_NOT_REAP_CHILD the child is started through an intermediate process and
    // leaves no zombie behind.
    const gboolean ok = g_spawn_async(workingFolder.empty() ? nullptr : workingFolder.c_str(), args.data(),
                                      nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error);
    if (error)
        g_error_free(error);
    return ok != FALSE;
}

std::vector<std::string> BuildOpenArguments(const std::string& command, const std::string& path) {
    if (command.empty())
        return {};
    if (::access(command.c_str(), X_OK) == 0)
        return {command, path};
    gint argc = 0;
    gchar** parts = nullptr;
    if (!g_shell_parse_argv(command.c_str(), &argc, &parts, nullptr) || argc < 1)
        return {};
    std::vector<std::string> out;
    bool placed = false;
    for (gint i = 0; i < argc; ++i) {
        const std::string part = parts[i];
        if (i > 0 && (part == "%f" || part == "%F" || part == "%u" || part == "%U" || part == "%1")) {
            if (!placed)
                out.push_back(path);
            placed = true;
        } else if (i > 0 && part.size() == 2 && part[0] == '%') {
            if (part == "%%")
                out.push_back("%");
            // other field codes (%i, %c, %k ...) carry nothing for a file
        } else {
            out.push_back(part);
        }
    }
    g_strfreev(parts);
    if (!placed)
        out.push_back(path);
    return out;
}
