#include "platform/ui/classlib/Desktop.h"

#include "platform/base/Library.h"
#include "platform/ui/backend/headless/HeadlessDesktop.h"

#include <cstdlib>

namespace {
using OpenFn = WindowBackend* (*)();
using CloseFn = void (*)(WindowBackend*);
} // namespace

CDesktop::CDesktop() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x && *x) || (wayland && *wayland)) {
        // Loaded for good: GTK cannot be unloaded once it ran.
        if (HMODULE gtk = LoadLibrary("platform_ui_gtk"))
            if (auto open = reinterpret_cast<OpenFn>(GetProcAddress(gtk, "mq_gtk_desktop_open")))
                m_real = open();
    }
    if (!m_real) {
        m_headless = std::make_unique<HeadlessDesktop>(1024, 768, 32, HeadlessDesktop::Time::Real);
    }
}

CDesktop::~CDesktop() {
    if (m_real)
        if (HMODULE gtk = LoadLibrary("platform_ui_gtk")) {
            if (auto close = reinterpret_cast<CloseFn>(GetProcAddress(gtk, "mq_gtk_desktop_close")))
                close(m_real);
            FreeLibrary(gtk); // the load just made; the first stays
        }
}

WindowBackend* CDesktop::Backend() const {
    return m_real ? m_real : static_cast<WindowBackend*>(m_headless.get());
}
