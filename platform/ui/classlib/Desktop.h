// The desktop a program runs on: real windows when there is a display and the GTK backend
// (libplatform_ui_gtk.so beside the program) opens it, else the headless desktop on real
// time. Creating one installs it; it lives as long as the program's
// windows do.
#pragma once

#include <memory>

class WindowBackend;
class HeadlessDesktop;

class CDesktop {
  public:
    CDesktop();
    ~CDesktop();
    CDesktop(const CDesktop&) = delete;
    CDesktop& operator=(const CDesktop&) = delete;

    bool IsReal() const { return m_real != nullptr; }
    WindowBackend* Backend() const;

  private:
    WindowBackend* m_real = nullptr;
    std::unique_ptr<HeadlessDesktop> m_headless;
};
