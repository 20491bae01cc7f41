#include "platform/base/Paths.h"

#include "platform/base/Files.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <unistd.h>
#include <vector>

std::string GetExecutableFolder() {
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return std::string();
    return ParentFolder(std::string(buf.data(), size_t(n)));
}

std::string GetHomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    struct passwd pw {};
    struct passwd* res = nullptr;
    std::vector<char> buf(16384);
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &res) == 0 && res && res->pw_dir)
        return res->pw_dir;
    return "/";
}

namespace {

std::string absolute_env(const char* name) {
    const char* v = std::getenv(name);
    return (v && v[0] == '/') ? std::string(v) : std::string();
}

// Reads KEY="value" from the user-dirs file, expanding a leading $HOME. Empty when absent.
std::string user_dir(const std::string& key) {
    std::ifstream in(GetConfigFolder() + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size() + 1, key + "=") != 0)
            continue;
        std::string v = line.substr(key.size() + 1);
        if (v.size() < 2 || v.front() != '"' || v.back() != '"')
            continue;
        v = v.substr(1, v.size() - 2);
        std::string out;
        if (v.compare(0, 5, "$HOME") == 0) {
            out = GetHomeFolder();
            v = v.substr(5);
            if (!v.empty() && v[0] != '/')
                continue;
        } else if (v.empty() || v[0] != '/') {
            continue; // only absolute or $HOME-relative paths are allowed there
        }
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i] == '\\' && i + 1 < v.size())
                ++i;
            out += v[i];
        }
        while (out.size() > 1 && out.back() == '/')
            out.pop_back();
        return out;
    }
    return std::string();
}

} // namespace

std::string GetConfigFolder() {
    std::string c = absolute_env("XDG_CONFIG_HOME");
    return c.empty() ? GetHomeFolder() + "/.config" : c;
}

std::string GetDesktopFolder() {
    std::string d = user_dir("XDG_DESKTOP_DIR");
    return d.empty() ? GetHomeFolder() + "/Desktop" : d;
}

std::string GetDocumentsFolder() {
    std::string d = user_dir("XDG_DOCUMENTS_DIR");
    return d.empty() ? GetHomeFolder() : d;
}

std::string GetRuntimeFolder() {
    return absolute_env("XDG_RUNTIME_DIR");
}
