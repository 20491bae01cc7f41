// Helpers for the stand-in tests: the libraries are opened by name from the test program's
// folder through the platform loader, as the programs open them.
#pragma once

#include "platform/base/Library.h"
#include "platform/base/tests/FullDisk.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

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

using ::FullDisk;

} // namespace testlib
