#include "platform/base/ShellAssociations.h"

#include "platform/base/Strings.h"

#include <gio/gio.h>

#include <map>
#include <mutex>

namespace {

std::mutex& TableLock() {
    static std::mutex m;
    return m;
}

std::map<std::string, std::string>& Table() {
    static std::map<std::string, std::string> t;
    return t;
}

std::string Key(const std::string& extension) {
    std::string k = ToLowerAscii(extension);
    if (!k.empty() && k[0] != '.')
        k.insert(k.begin(), '.');
    return k;
}

} // namespace

void SetOpenCommand(const std::string& extension, const std::string& command) {
    const std::string key = Key(extension);
    if (key.size() < 2)
        return;
    std::lock_guard<std::mutex> lock(TableLock());
    if (command.empty())
        Table().erase(key);
    else
        Table()[key] = command;
}

std::string GetOpenCommand(const std::string& extension) {
    const std::string key = Key(extension);
    if (key.size() < 2)
        return {};
    {
        std::lock_guard<std::mutex> lock(TableLock());
        auto it = Table().find(key);
        if (it != Table().end())
            return it->second;
    }
    // The type is guessed from a name alone; nothing is read.
    gboolean uncertain = FALSE;
    gchar* type = g_content_type_guess(("file" + key).c_str(), nullptr, 0, &uncertain);
    if (!type)
        return {};
    std::string command;
    // A name the database does not know gets the generic type, which is no association.
    if (!g_content_type_is_unknown(type)) {
        if (GAppInfo* app = g_app_info_get_default_for_type(type, FALSE)) {
            if (const char* c = g_app_info_get_commandline(app))
                command = c;
            else if (const char* e = g_app_info_get_executable(app))
                command = e;
            g_object_unref(app);
        }
    }
    g_free(type);
    return command;
}

bool HasOpenCommand(const std::string& extension) {
    return !GetOpenCommand(extension).empty();
}
