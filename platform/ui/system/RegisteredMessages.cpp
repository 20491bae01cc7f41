// Messages registered by name: the same name gives the same number for the life of the
// process, case folded.
#include "platform/ui/system/WindowSystem.h"

using namespace ui;

UINT RegisterWindowMessage(const char* name) {
    static std::map<std::string, UINT> registered;
    if (!name || !*name)
        return 0;
    std::string key = FoldCase(name);
    auto it = registered.find(key);
    if (it != registered.end())
        return it->second;
    UINT id = 0xC000 + UINT(registered.size());
    registered[key] = id;
    return id;
}
