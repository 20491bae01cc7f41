#include "platform/base/Process.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_starterLock;
ProcessStarter g_starter;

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

// The real path of `path` (links followed); empty when it leads nowhere.
std::string RealPath(const std::string& path) {
    char buffer[PATH_MAX];
    if (path.empty() || !::realpath(path.c_str(), buffer))
        return {};
    return buffer;
}

ProcessStartResult Hand(const ProcessStartRequest& request) {
    ProcessStarter starter;
    {
        std::lock_guard<std::mutex> lock(g_starterLock);
        starter = g_starter;
    }
    return starter ? starter(request) : StartProcessNow(request);
}

// The program of that name in PATH; empty when there is none.
std::string FindInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (name.empty() || !path)
        return {};
    std::string list = path;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string folder = list.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/') {
            const std::string candidate = folder + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

ProcessStartResult SpawnArgv(const std::vector<std::string>& argv, const std::string& workingFolder = {}) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    GError* error = nullptr;
    // No child pid asked for: GLib starts the program through an intermediate child it
    // reaps at once, so the program is never our zombie. Descriptors are not inherited,
    // no path search, no shell.
    const gboolean ok =
        g_spawn_async(workingFolder.empty() ? nullptr : workingFolder.c_str(), args.data(), nullptr,
                      G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error);
    if (error)
        g_error_free(error);
    return ok ? ProcessStartResult::Started : ProcessStartResult::Failed;
}

ProcessStartResult LaunchDesktopEntry(const ProcessStartRequest& request) {
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(request.program.c_str());
    if (!info)
        return ProcessStartResult::NotExecutable;
    GList* files = nullptr;
    for (const std::string& f : request.arguments)
        files = g_list_append(files, g_file_new_for_path(f.c_str()));
    GError* error = nullptr;
    const gboolean ok = g_app_info_launch(G_APP_INFO(info), files, nullptr, &error);
    if (error)
        g_error_free(error);
    g_list_free_full(files, g_object_unref);
    g_object_unref(info);
    return ok ? ProcessStartResult::Started : ProcessStartResult::Failed;
}

ProcessStartResult OpenDocument(const ProcessStartRequest& request) {
    GFile* file = g_file_new_for_path(request.program.c_str());
    char* uri = g_file_get_uri(file);
    g_object_unref(file);
    GError* error = nullptr;
    gboolean ok = g_app_info_launch_default_for_uri(uri, nullptr, &error);
    if (error)
        g_error_free(error);
    g_free(uri);
    if (ok)
        return ProcessStartResult::Started;
    // Desktops without a MIME database entry for the type still have xdg-open.
    for (const char* folder : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
        const std::string opener = std::string(folder) + "xdg-open";
        if (::access(opener.c_str(), X_OK) == 0)
            return SpawnArgv({opener, request.program});
    }
    return ProcessStartResult::Failed;
}

} // namespace

ProcessStarter SetProcessStarter(ProcessStarter starter) {
    std::lock_guard<std::mutex> lock(g_starterLock);
    ProcessStarter old = std::move(g_starter);
    g_starter = std::move(starter);
    return old;
}

ProcessStartResult StartProcessNow(const ProcessStartRequest& request) {
    switch (request.kind) {
    case ProcessStartKind::Program: {
        std::vector<std::string> argv{request.program};
        argv.insert(argv.end(), request.arguments.begin(), request.arguments.end());
        return SpawnArgv(argv, request.workingFolder);
    }
    case ProcessStartKind::DesktopEntry:
        return LaunchDesktopEntry(request);
    case ProcessStartKind::Document:
        return OpenDocument(request);
    }
    return ProcessStartResult::Failed;
}

ProcessStartResult StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& workingFolder) {
    const std::string path = RealPath(program.find('/') == std::string::npos ? FindInPath(program) : program);
    if (path.empty())
        return ProcessStartResult::NotFound;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return ProcessStartResult::NotFound;
    if (!S_ISREG(st.st_mode))
        return ProcessStartResult::NotExecutable;
    ProcessStartRequest request;
    request.program = path;
    request.arguments = arguments;
    request.workingFolder = workingFolder;
    if (EndsWithNoCase(path, ".desktop")) {
        // A desktop entry is started by GIO from its own fields, never read as a command.
        request.kind = ProcessStartKind::DesktopEntry;
    } else {
        if (::access(path.c_str(), X_OK) != 0)
            return ProcessStartResult::NotExecutable;
        request.kind = ProcessStartKind::Program;
    }
    return Hand(request);
}

ProcessStartResult OpenWithDefaultApplication(const std::string& document) {
    const std::string path = RealPath(document);
    if (path.empty())
        return ProcessStartResult::NotFound;
    ProcessStartRequest request;
    request.kind = ProcessStartKind::Document;
    request.program = path;
    return Hand(request);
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
