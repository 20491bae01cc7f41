// Helpers for the stand-in tests: the libraries are opened by name from the test program's
// folder through the platform loader, as the programs open them.
#pragma once

#include "platform/base/Library.h"
#include "platform/base/tests/FullDisk.h"
#include "platform/base/tests/TempFolder.h"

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

// The shared temporary folder, with the names these tests use.
class TempFolder {
  public:
    const std::string& Path() const { return folder_.path(); }
    std::string File(const std::string& name) const { return folder_ / name; }

  private:
    ::TempFolder folder_;
};

using ::FullDisk;

} // namespace testlib
