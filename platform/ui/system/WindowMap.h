// A test aid: the program's visible windows as a text file that tests driving the real
// program from outside read to find where each control is on the screen (only top-level
// windows are windows of the desktop; child windows are drawn inside them). The GTK desktop
// keeps <folder>/<pid>.map up to date when MQ_WINDOW_MAP names a folder (docs/ui.md).
#pragma once

#include <string>

namespace ui {

constexpr const char* kWindowMapEnv = "MQ_WINDOW_MAP";

// One line per visible window, parents before their children, front of each z-order
// first, tab-separated: handle, parent handle (0 for a top-level window), class name,
// control id, window text (backslash, tab, newline and return escaped as \\ \t \n \r), and
// the window's left, top, right and bottom on the screen. UI thread only.
std::string DescribeVisibleWindows();

// Writes the description to one file whenever it changed since the last write: a temporary
// file beside it renamed over it, so a reader never sees half a map.
class WindowMapWriter {
  public:
    explicit WindowMapWriter(std::string path) : path_(std::move(path)) {}
    ~WindowMapWriter(); // removes the file: the windows are gone
    WindowMapWriter(const WindowMapWriter&) = delete;
    WindowMapWriter& operator=(const WindowMapWriter&) = delete;

    // True when the file was (re)written.
    bool Update();
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::string written_;
    bool any_ = false;
};

} // namespace ui
