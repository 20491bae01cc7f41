// Opens one of the stand-in libraries from the test program's folder, as the programs do.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace testlib {

inline std::string BinFolder()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string p(buf, n > 0 ? size_t(n) : 0);
    return p.substr(0, p.rfind('/'));
}

class Library {
public:
    explicit Library(const std::string& file) : handle_(dlopen((BinFolder() + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~Library()
    {
        if (handle_)
            dlclose(handle_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    bool Loaded() const { return handle_ != nullptr; }
    template <class F> F Get(const char* name) const { return reinterpret_cast<F>(handle_ ? dlsym(handle_, name) : nullptr); }

private:
    void* handle_;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string t = (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + std::string("/mqcodec-XXXXXX");
        path_ = mkdtemp(t.data()) ? t : std::string();
    }
    ~TempFolder()
    {
        if (!path_.empty())
            (void)system(("rm -rf '" + path_ + "'").c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace testlib
