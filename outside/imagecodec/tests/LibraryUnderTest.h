// Helpers for the stand-in tests: the libraries are opened by name from the test program's
// folder through the platform loader, as the programs open them.
#pragma once

#include "platform/base/Library.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

namespace testlib {

class Library {
  public:
    explicit Library(const char* name) : handle_(LoadLibrary(name)) {}
    ~Library() {
        if (handle_)
            FreeLibrary(handle_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    bool Loaded() const { return handle_ != nullptr; }
    template <class F> F Get(const char* name) const {
        return reinterpret_cast<F>(handle_ ? GetProcAddress(handle_, name) : nullptr);
    }

  private:
    HMODULE handle_;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        std::string t = (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + std::string("/mqcodec-XXXXXX");
        path_ = mkdtemp(t.data()) ? t : std::string();
    }
    ~TempFolder() {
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

// While alive, no file of this process can grow beyond `bytes`: writes past it fail as on
// a full disk (EFBIG; the signal that would otherwise end the process is ignored).
class FullDisk {
  public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = saved_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

} // namespace testlib
