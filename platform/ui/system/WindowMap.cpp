// The visible window tree as text, and its file kept up to date.
#include "platform/ui/system/WindowMap.h"

#include "platform/ui/system/WindowSystem.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace ui {
namespace {

void Escape(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

void Describe(const WindowSystem& s, const WindowRecord& w, std::string& out) {
    if (!(w.style & WS_VISIBLE) || w.destroying || (!w.parent && w.minimized))
        return;
    const POINT o = s.WindowOriginOnScreen(w);
    const LONG width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    out += std::to_string(HandleValue(w.handle));
    out += '\t';
    out += std::to_string(HandleValue(w.parent));
    out += '\t';
    Escape(out, w.cls ? w.cls->name : std::string());
    out += '\t';
    // Only child windows have a control id; a top-level window's id field is its menu.
    out += std::to_string(w.parent ? w.id : 0);
    out += '\t';
    Escape(out, w.text);
    for (LONG v : {LONG(o.x), LONG(o.y), LONG(o.x + width), LONG(o.y + height)}) {
        out += '\t';
        out += std::to_string(v);
    }
    out += '\n';
    for (HWND c : w.children)
        if (const WindowRecord* child = s.Find(c))
            Describe(s, *child, out);
}

} // namespace

std::string DescribeVisibleWindows() {
    const WindowSystem& s = WindowSystem::Get();
    std::string out;
    for (HWND t : s.topLevels)
        if (const WindowRecord* w = s.Find(t))
            Describe(s, *w, out);
    return out;
}

WindowMapWriter::~WindowMapWriter() {
    if (any_)
        unlink(path_.c_str());
}

bool WindowMapWriter::Update() {
    std::string now = DescribeVisibleWindows();
    if (any_ && now == written_)
        return false;
    const std::string temporary = path_ + ".new";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < now.size()) {
        const ssize_t n = write(fd, now.data() + done, now.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    const bool whole = done == now.size();
    if (close(fd) != 0 || !whole || std::rename(temporary.c_str(), path_.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    written_ = std::move(now);
    any_ = true;
    return true;
}

} // namespace ui
