#include "browser/shell/ShellFileOpServices.h"

namespace {
// Used on the user-interface thread only, like the objects it points to.
ShellFileOpServices g_services;
} // namespace

void SetShellFileOpServices(const ShellFileOpServices* services) {
    g_services = services ? *services : ShellFileOpServices{};
}

const ShellFileOpServices& GetShellFileOpServices() {
    return g_services;
}
